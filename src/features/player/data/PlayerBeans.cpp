/*
 * Gives the player records the behaviour that plain field reading cannot: nested JSON parts, the
 * signed-in player's own profile, resource look-ups and buff sums. Each setdata override lets
 * Bean::setdata read the listed fields first and then fills in the rest. Much of what is answered
 * here lives in static data sets, PlayerDataSet above all, so their tables and records have to be
 * loaded first. Mana and metal are passed on to the stage progress held there, and their changes
 * are announced over MM.
 */
#include "features/player/data/PlayerBeans.h"

#include <algorithm>

#include "features/captain/data/PlayerCaptain.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using T = foundation::ResultItemTarget;

// Looks among the tags owned, not at the one worn. A timed tag counts too, because
// SetPlayerTagLimit also files it as an owned tag.
bool Player::isHaveTag(int tagId) const { return static_cast<bool>(PlayerDataSet::getTag(tagId)); }

// Gives the name of the worn tag, or empty text when that tag has no table row.
std::string Player::getTagname() const {
    auto model = PlayerDataSet::getTagModel(tag);
    return model ? model->name() : "";
}

// Compares calendar days, not elapsed hours: an account made ten minutes before the day changes is
// in its second day ten minutes later, and stays so until that day ends.
bool Player::IsSecondDay() const {
    return TimeControl::isSameDay(TimeControl::getCurrentServerTime(), create_at + 86400);
}

void PlayerInfo::setdata(const Json& json) {
    Bean::setdata(json);
    // A new view is made even when the reply has no captain, so readers find an empty view instead
    // of null and nothing of an earlier reading remains.
    captainView = engine::makeRef<CaptainView>();
    if (json["captain_view"].isObject()) captainView->setdata(json["captain_view"]);
    // Follows the same rule for each party: a missing or malformed part gives an empty PartyView,
    // not null.
    auto party = [&](const char* key) {
        auto view = engine::makeRef<PartyView>();
        if (json[key].isObject()) view->setdata(json[key]);
        return view;
    };
    stagePartyView = party("stage_party_view");
    arenaPartyView = party("arena_party_view");
    wastelandPartyView = party("wasteland_party_view");
    // The map is not among the bean fields, so it is emptied and refilled by hand. A count that is
    // not a whole number is skipped: of {"a": 3, "b": "x"} only a = 3 is kept.
    abyss_rune_quality_count.clear();
    Json counts = json["abyss_rune_quality_count"];
    if (counts.isObject())
        for (auto [quality, count] : counts.members())
            if (count.isInteger()) abyss_rune_quality_count[std::string(quality)] = count.asInt();
}

// False for every profile while no player is signed in.
bool PlayerInfo::isMyPlayerInfo() const {
    auto p = PlayerDataSet::getPlayer();
    return p && p->id == player_id;
}

// Copies only the identity fields; guild, parties, counts and rankings keep their values.
// CreatePlayerInfo starts with it and then gathers those from the data sets.
void PlayerInfo::ChangePlayerInfo(const Player& player) {
    player_id = player.id;
    player_name = player.name;
    player_level = player.level;
    tag_id = player.tag;
}

void PlayerInfo::CreatePlayerInfo(const Player& player) {
    ChangePlayerInfo(player);
    if (auto guild = GuildDataSet::getGuild()) {
        guild_name = guild->name;
        guild_level = guild->level;
    } else {
        // The guild is cleared explicitly because the same object may be filled again after the
        // player has left one.
        guild_name.clear();
        guild_level = 0;
    }
    // Without a captain record the view already held is left as it is.
    if (auto captain = PlayerDataSet::GetPlayerCaptain()) captainView = engine::makeRef<CaptainView>(*captain);
    {
        using features::PartyDataSet;
        using features::PartyType;
        // A line-up not stored yet is replaced by an empty Party, so the view is always built from
        // a real object.
        auto own = [](PartyType type) {
            auto party = PartyDataSet::GetParty(type);
            return features::PartyView::GetPlayerPartyView(party ? party : engine::makeRef<features::Party>(),
                                                           PlayerDataSet::GetPlayerCaptain());
        };
        stagePartyView = own(PartyType::Basic);
        arenaPartyView = own(PartyType::Arena);
        wastelandPartyView = own(PartyType::Wasteland);
    }
    auto heroes = features::HeroDataSet::getHeroList();
    hero_count = static_cast<int>(heroes.size());
    // A null entry is counted in hero_count but not here; the check also keeps the lambda from
    // reading through it.
    hero_awake_count =
        static_cast<int>(std::count_if(heroes.begin(), heroes.end(), [](const auto& h) { return h && h->awake > 0; }));
    return_count = player.return_count;
    best_stage = player.max_stage;
    tag_count = static_cast<int>(PlayerDataSet::getTagList().size());
    auto arena = ArenaDataSet::getPlayerArena();
    current_arena_league = arena ? arena->league_id : 0;
    current_arena_ranking = arena ? arena->ranking : -1;
    // None of the records read here carries these ranks, so they get -1, the value the arena rank
    // also takes without an arena record. A freshly made PlayerInfo holds 0 instead.
    current_tower_ranking = current_stage_ranking = current_hero_ranking = -1;
    auto abyss = AbyssDungeonDataSet::GetPlayerAbyss();
    abyss_max_floor = abyss ? abyss->best_floor : 0;
    current_abyss_ranking = -1;
    abyss_hide_rune = AbyssDungeonDataSet::IsHideAbyssRune() ? 1 : 0;
    abyss_rune_quality_count.clear();
    for (auto& rune : AbyssDungeonDataSet::GetPlayerAbyssRuneList()) {
        auto row = rune ? AbyssDungeonDataSet::GetRuneModel(rune->rune_id) : nullptr;
        // Several runes can share a quality, so their counts add up: two runes of one quality held
        // 2 and 3 times give 5. Runes without a table row or a quality are left out.
        if (row && !row->quality.empty()) abyss_rune_quality_count[row->quality] += rune->count;
    }
    // While another player's collection is loaded, the main record is theirs.
    auto collection = UniversalCollectionDataSet::GetMain();
    bool own = collection && UniversalCollectionDataSet::IsViewingSelf();
    collector_level = own ? collection->collector_level : 0;
    collector_exp = own ? collection->collector_exp : 0;
}

// Also used for partial updates: PlayerDataSet::SetPlayerResource calls it on the existing record,
// so the contains checks keep the big amounts that a reply leaves out.
void PlayerResource::setdata(const Json& json) {
    Bean::setdata(json);
    if (json.contains("magicite")) magicite = BBNumber(json["magicite"].asText());
    if (json.contains("familiar_magicite")) familiar_magicite = BBNumber(json["familiar_magicite"].asText());
    // The amount can come under a second name besides the listed abyssstone field. It is read
    // after Bean::setdata, so it wins when a reply has both.
    if (json.contains("abyssstone_amount")) abyssstone = json["abyssstone_amount"].asInt();
}

// Gives the held amount of one reward kind. Cash and coast coins come from other data sets and
// read as 0 until their records exist. A kind without a case also gives 0, so a new resource needs
// its own case or it will look as if the player had none.
BBNumber PlayerResource::GetResource(T target) const {
    switch (target) {
        case T::Cash:
            return PlayerDataSet::playerCash() ? PlayerDataSet::playerCash()->totalCash() : 0;
        case T::BlackCash:
            return black_cash;
        case T::AbyssStone:
            return abyssstone;
        case T::Magicite:
            return magicite;
        case T::AwakenStone:
            // Plain stones only; totalAwakenStone adds the mutated ones.
            return awaken_stone;
        case T::Essence:
            return essence;
        case T::PureSoul:
            return pure_soul;
        case T::PowerStar:
            return power_star;
        case T::MutateAwakenStone:
            return mutate_awaken_stone;
        case T::FriendPoint:
            return friend_point;
        case T::FireMaterial:
            return fire_material;
        case T::WaterMaterial:
            return water_material;
        case T::EarthMaterial:
            return earth_material;
        case T::WindMaterial:
            return wind_material;
        case T::ChaosMaterial:
            return chaos_material;
        case T::Cube:
            return cube;
        case T::EquipmentOrb:
            return equipment_orb;
        case T::GuildCoin:
            return guild_coin;
        case T::HonorCoin:
            return honor_coin;
        case T::RaidPoint:
            return raid_point;
        case T::GachaTicket:
            return gacha_ticket;
        case T::Core:
            return core;
        case T::Mileage:
            return mileage;
        case T::CoastCoin:
            return StarryCoastDataSet::Player ? StarryCoastDataSet::Player->coast_coin : 0;
        case T::CorvaneComponentMetal:
            return corvane_component_metal;
        case T::AwakenOrb:
            return awaken_orb;
        case T::SkinTicket:
            return skin_ticket;
        case T::FamiliarMagicite:
            return familiar_magicite;
        default:
            return 0;
    }
}

BBNumber PlayerResource::mana() const {
    auto s = PlayerDataSet::getPlayerStageInfo();
    return s ? s->getMana() : BBNumber::Zero;
}

// The value is stored before the notice goes out, so a subscriber that reads mana() gets the new
// amount. The notice is sent on every call, even if the value is unchanged.
void PlayerResource::setMana(const BBNumber& v) {
    if (auto s = PlayerDataSet::getPlayerStageInfo()) s->setMana(v);
    MM::pub(MMKey::ChangeMana);
}

// Publishes ChangeMana through setMana, then PlusMana for a gain only. From 100, adding 20 stores
// 120 and sends both; adding -30 stores 70 and sends just ChangeMana. No balance is checked here.
void PlayerResource::addMana(const BBNumber& amount) {
    setMana(mana() + amount);
    if (amount > BBNumber::Zero) MM::pub(MMKey::PlusMana, {std::any(amount)});
}

BBNumber PlayerResource::Metal() const {
    auto s = PlayerDataSet::getPlayerStageInfo();
    return s ? s->getMetal() : BBNumber::Zero;
}

void PlayerResource::setMetal(const BBNumber& v) {
    if (auto s = PlayerDataSet::getPlayerStageInfo()) s->setMetal(v);
    MM::pub(MMKey::ChangeMetal);
}

void PlayerResource::AddMetal(const BBNumber& amount) {
    setMetal(Metal() + amount);
    // The payload is a BBNumber holding the gain, not the new total; a subscriber must cast the
    // std::any to exactly that type.
    if (amount > BBNumber::Zero) MM::pub(MMKey::PlusMetal, {std::any(amount)});
}

// Maps two buff types to combat stats, attack speed and attack. For any other pairing the row adds
// 0, so the mana, metal and ship speed buffs have to be asked for through GetStageBuffStat.
float PlayerBuffModel::GetCombatStatBuff(foundation::StatType stat) const {
    using S = foundation::StatType;
    if ((stat == S::AtkSpd && buff_type == PlayerBuffType::StageAtkSpdBuff) ||
        (stat == S::Atk && buff_type == PlayerBuffType::StageAtkBuff))
        return value;
    return 0;
}

void PlayerBuff::setdata(const Json& json) {
    Bean::setdata(json);
    // Has to follow Bean::setdata, which supplies buff_id. The effect rows are looked up once, at
    // reading, so the buff tables must be loaded by then; an id without rows gives an empty list
    // and sums of 0.
    buffList = PlayerDataSet::GetPlayerBuffModel(buff_id);
}

bool PlayerBuff::CheckBuffAvailable() const { return !TimeControl::nowIsAfter(end_at); }

foundation::DateTime PlayerBuff::endTime() const { return TimeControl::ConvertFromunixTimestamp(end_at); }

engine::Ref<PlayerBuffBaseModel> PlayerBuff::BaseModel() const {
    // Only a row that was found is remembered. A null result is looked up again at the next call,
    // so asking before the table is loaded does no lasting harm.
    if (!_baseModel) _baseModel = PlayerDataSet::GetPlayerBuffBaseModel(buff_id);
    return _baseModel;
}

// The moment the next advert may be watched: with adv_at 1000 and adv_tick 300 it is 1300. Without
// a base row there is no wait, and adv_at itself is returned.
int64_t PlayerBuff::AdvRefreshAt() const {
    auto base = BaseModel();
    return adv_at + (base ? base->adv_tick : 0);
}

// Adds up all rows of one type, so rows of 0.1 and 0.2 give 0.3. A buff that has run out stays in
// the player's list, hence the check of its end before summing.
float PlayerBuff::GetStageBuffStat(PlayerBuffType type) const {
    if (!CheckBuffAvailable()) return 0;
    float sum = 0;
    for (auto& row : buffList)
        if (row->buff_type == type) sum += row->value;
    return sum;
}

float PlayerBuff::GetCombatBuffStat(foundation::StatType stat) const {
    if (!CheckBuffAvailable()) return 0;
    float sum = 0;
    for (auto& row : buffList) sum += row->GetCombatStatBuff(stat);
    return sum;
}

// Leaves end_at alone, so a running buff goes on. The step starts from the stored time, not from
// now, which keeps the reset at the same time of day. Each call moves it a day, so
// PlayerDataSet::initModel takes care to subscribe its caller only once.
void PlayerBuff::Refresh() {
    adv_count = 0;
    refresh_at += 86400;
}

// Reading this bean changes the account: each buff present goes straight into PlayerDataSet,
// replacing the one with the same buff_id. The records replace and do not add, so reading the same
// reply twice does not lengthen a buff.
void PlayerBuffSetView::setdata(const Json& json) {
    Bean::setdata(json);
    for (const char* key : {"player_buff_1", "player_buff_2", "player_buff_3"})
        if (json.contains(key)) PlayerDataSet::SetPlayerBuff(json[key]);
}

// The text is looked up by id, as DB_TAG_NAME_7 for tag 7, with the row's own text passed along. A
// row made by PlayerDataSet::setTag for an unknown tag has only its id, so its own text is empty.
std::string TagModel::name() const { return Locale::get("DB_TAG_NAME_" + std::to_string(id), tag_name); }
std::string TagModel::desc() const { return Locale::get("DB_TAG_DESC_" + std::to_string(id), tag_desc); }

}  // namespace features
