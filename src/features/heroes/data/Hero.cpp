/*
 * Builds heroes and their smaller companion beans from server JSON or bare values, and answers
 * questions about them by looking up rows in the shared data sets. The main path is Hero::setdata:
 * the base class fills the plain fields, level, skins and battle power are then read by hand, and
 * UpdateEquipStat fills the three stat caches that the battle stats draw on. The constructors that
 * take values skip that last step, so their caches start empty. Another player's hero needs
 * UseOwnerGear first and UpdateEquipStat after it, because the former only stores the gear. A
 * fighting level comes from GetApplyLevel and then passes through the party rule, which can
 * override even a linked level.
 */
#include "features/heroes/data/Hero.h"

#include <sstream>

#include "features/captain/data/TestUnitData.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/social/collections/data/CollectionBeans.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;

namespace {

// The party type numbers whose heroes fight at level 1.
constexpr int kPartyTower = 4, kPartyAbyssDungeon = 22, kPartyFarm = 23, kPartyIslandsBattle = 24;

// Splits on whitespace and keeps order, zeros and duplicates: "3 0 7" gives {3, 0, 7}, and blank
// text gives an empty list. `what` names the field in the failure message.
std::vector<int> parseIds(const std::string& text, const char* what) {
    std::vector<int> out;
    std::istringstream in(text);
    for (std::string piece; in >> piece;) {
        size_t used = 0;
        int n = 0;
        try {
            n = std::stoi(piece, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoi stops at the first character it can't use, so the count it read must equal the
        // length of the piece: "12a" reads 2 of 3 characters and is refused. Text that is no
        // number, or one too large for an int, leaves the count at 0, which cannot match because a
        // piece has at least one character.
        if (used != piece.size()) engine::fail(std::string(what) + " holds a piece that is no number: " + piece);
        out.push_back(n);
    }
    return out;
}

// The farm locks the level only while its data set says so; a party type not listed here passes
// the level through. A level 80 hero enters a tower at 1 and an unlisted party at 80.
int levelForParty(int partyType, int levelInEffect) {
    switch (partyType) {
        case kPartyTower:
        case kPartyAbyssDungeon:
        case kPartyIslandsBattle:
            return 1;
        case kPartyFarm:
            return FarmDataSet::ShouldLockFarmBattlePartyLevelToOne() ? 1 : levelInEffect;
        default:
            return levelInEffect;
    }
}

}  // namespace

// Skin 0 is both worn and owned here, so IsHaveSkin(0) holds without a skin list from the server.
Hero::Hero(int heroId, int grade_, int soul_) : hero_id(heroId), level(1), grade(grade_), soul(soul_) {
    set_skin = 0;
    skinList = {0};
}

Hero::Hero(const std::string& data) {
    std::vector<std::string> parts;
    std::stringstream in(data);
    for (std::string piece; std::getline(in, piece, '\t');) parts.push_back(piece);
    // Missing trailing pieces count as 0: "12\t40\t3" gives hero 12 at level 40, grade 3 and
    // awakening 0. A piece that is present must start with a number, or stoi throws.
    auto at = [&](size_t i) { return i < parts.size() ? std::stoi(parts[i]) : 0; };
    hero_id = at(0);
    level = at(1);
    grade = at(2);
    awake = at(3);
    set_skin = 0;
    skinList = {0};
}

Hero::Hero(const TestUnitData& data) : hero_id(data.modelId), level(data.level), grade(data.grade), awake(data.awake) {
    set_skin = 0;
    skinList = {0};
}

void Hero::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (!json.contains("level")) engine::fail("a hero without level");
    level = json["level"].asInt();
    // The list holds just what the server text names; empty text leaves no skins at all, not even
    // skin 0 as in the constructors.
    skinList = skin_list.empty() ? std::vector<int>{} : parseIds(skin_list, "skin_list");
    if (!json.contains("battle_power")) engine::fail("a hero without battle_power");
    battle_power = BBNumber(json["battle_power"].asText());
    // Must come after the fields are filled, since the gear is looked up by hero_id.
    UpdateEquipStat();
}

Ref<HeroModel> Hero::heroModel() const {
    // The row is looked up on first use and then kept, so later calls cost nothing. A failed
    // lookup is not remembered and is tried again on the next call.
    if (!_heroModel) _heroModel = HeroDataSet::getHeroModel(hero_id);
    return _heroModel;
}

Ref<HeroGradeModel> Hero::getHeroGradeModel() const { return HeroDataSet::getHeroGradeModel(grade); }
Ref<HeroSkinModel> Hero::heroSkinModel() const { return HeroDataSet::getHeroSkin(hero_id, set_skin); }

std::string Hero::GetPrefabKey() const {
    auto skin = heroSkinModel();
    if (!skin) engine::fail("no skin row for hero " + std::to_string(hero_id) + " skin " + std::to_string(set_skin));
    return skin->prefab_key;
}

std::string Hero::GetSkeletonKey() const {
    auto skin = heroSkinModel();
    if (!skin) engine::fail("no skin row for hero " + std::to_string(hero_id) + " skin " + std::to_string(set_skin));
    return skin->skeleton_key;
}

bool Hero::IsHaveSkin(int skinId) const {
    for (int id : skinList)
        if (id == skinId) return true;
    return false;
}

int Hero::GetApplyLevel() const { return is_soul_link ? HeroDataSet::GetPlayerSoulLinkLevel() : level; }
int Hero::GetHeroLevel(int partyType) const { return levelForParty(partyType, GetApplyLevel()); }
int Hero::GetEnemyHeroLevel(int partyType) const { return levelForParty(partyType, level); }

// Each point of grade or awakening allows ten reveal levels: grade 3 with awakening 1 caps a
// reveal level of 55 at 40. The inner max keeps the upper bound from falling below 0, which
// std::clamp requires.
int Hero::GetApplyRevealLevel() const { return std::clamp(reveal_level, 0, std::max(0, (grade + awake) * 10)); }

// Each full 100 hero levels raise all four skills by one, and within a hundred skills 0 to 3 step
// up at 20, 40, 60 and 80. At level 250 the base is 2 with 50 left over, so skills 0 and 1 are at
// 3 and skills 2 and 3 at 2. Other indexes get the base alone.
int Hero::CalcNormalSkillLevel(int skillIdx, int heroLevel) {
    int b = heroLevel / 100, r = heroLevel % 100;
    if (skillIdx < 0 || skillIdx > 3) return b;
    return r >= 20 * (skillIdx + 1) ? b + 1 : b;
}

std::string Hero::GetDisplayLevelStr() const {
    auto text = Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(GetApplyLevel()));
    return is_soul_link ? HeroDataSet::WrapLinkLevelStr(text) : text;
}

std::string Hero::GetDisplayLevelStrWithoutLocale() const {
    auto text = ZUtil::commaNotation(GetApplyLevel());
    return is_soul_link ? HeroDataSet::WrapLinkLevelStr(text) : text;
}

Ref<PlayerEmblem> Hero::getEmblem() const {
    // The flag decides, not the pointer, so an opponent without an emblem gets none instead of the
    // local player's.
    return _ownerGear ? _ownerEmblem : EmblemDataSet::GetPlayerEmblem(hero_id);
}

Dict<foundation::EquipPart, Ref<PlayerEquipment>> Hero::GetEquipmentDic() const {
    return EquipmentDataSet::GetHeroCurrentEquipment(hero_id);
}

Ref<PlayerEquipment> Hero::getEquipment(foundation::EquipPart part) const { return GetEquipmentDic().get(part, {}); }

void Hero::MakeEquipStatByData(int weaponTier, int armorTier, int accTier) {
    using foundation::EquipPart;
    const std::pair<EquipPart, int> parts[] = {
        {EquipPart::Weapon, weaponTier}, {EquipPart::Armor, armorTier}, {EquipPart::Accessory, accTier}};
    Dict<StatType, BBNumber> stats;
    for (auto [part, tier] : parts) {
        if (tier <= 0) continue;
        auto model = EquipmentDataSet::GetModel(hero_id, part);
        if (!model) continue;
        // One line: the log would join separate items with tabs.
        foundation::Log::w(fmt::format("{} / {} / {}", model->hero_id, model->id, engine::enumName(part)));
        auto row = EquipmentDataSet::TempGetTierModel(part, tier);
        for (auto stat : {model->statMain(), model->statSub1(), model->statSub2()})
            if (!stats.contains(stat)) stats.set(stat, BBNumber(0));
        if (!row) continue;
        addStat(stats, model->statMain(), BBNumber(row->stat_main));
        addStat(stats, model->statSub1(), BBNumber(row->stat_sub_1));
        addStat(stats, model->statSub2(), BBNumber(row->stat_sub_2));
    }
    equipStatDict = std::move(stats);
}

// Starts from empty caches, so calling it again does not count gear twice.
void Hero::UpdateEquipStat() {
    equipStatDict = {};
    crestStatDict = {};
    equipOwnStatDict = {};
    auto add = [](Dict<StatType, BBNumber>& into, const Dict<StatType, BBNumber>& from) {
        for (auto& [stat, value] : from) addStat(into, stat, value);
    };
    for (auto& piece : _ownerGear ? _ownerPieces : EquipmentDataSet::GetHeroPlayerEquipmentList(hero_id)) {
        add(equipOwnStatDict, piece->GetEquipOwnStat());
        // The owning bonus above counts for unworn pieces too; from here on a piece must be worn.
        if (!piece->is_equip) continue;
        add(equipStatDict, piece->GetEquipmentStats());
        add(crestStatDict, piece->GetCrestStats());
    }
    if (auto emblem = getEmblem()) {
        add(equipStatDict, emblem->GetEmblemMainStat());
        add(equipStatDict, emblem->GetEmblemSubStat());
        add(crestStatDict, emblem->GetCrestStats());
    }
}

void Hero::UseOwnerGear(std::vector<Ref<PlayerEquipment>> pieces, Ref<PlayerEmblem> emblem) {
    _ownerGear = true;
    _ownerPieces = std::move(pieces);
    _ownerEmblem = std::move(emblem);
}

Ref<HeroModel> Hero::GetCombatHeroModel(bool islandsBattleStat) const {
    // A hero without an islands row falls back to its ordinary one, so a null result means that
    // neither table has it.
    if (islandsBattleStat)
        if (auto row = IslandsDataSet::GetHeroModel(hero_id)) return row;
    return heroModel();
}

BBNumber Hero::GetHeroRevealBaseStatBonus(StatType type, bool islandsBattleStat) const {
    auto model = GetCombatHeroModel(islandsBattleStat);
    if (!model) return BBNumber::Zero;
    return model->GetHeroRevealStatBonus(type, GetApplyRevealLevel());
}

void HeroView::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Cleared first so that a reused bean keeps nothing from an earlier line when the key is
    // absent or no array.
    player_relationship_list.clear();
    if (json.contains("player_relationship_list") && json["player_relationship_list"].isArray())
        player_relationship_list = makeBeanList<PlayerRelationship>(json["player_relationship_list"]);
}

void HeroSkinView::setdata(const engine::Json& json) {
    Bean::setdata(json);
    hero = makeBean<Hero>(json["hero"]);
}

// The count of conversions already made picks the row, so the price and reward can change with
// each one. A count without a row gives 0.
int PlayerHeroConvert::needCount() const {
    auto row = HeroDataSet::getConvertModel(convert_count);
    return row ? row->need_count : 0;
}
int PlayerHeroConvert::rewardCount() const {
    auto row = HeroDataSet::getConvertModel(convert_count);
    return row ? row->reward_count : 0;
}
int PlayerHeroConvert::awakenNeedCount() const {
    auto row = HeroDataSet::getConvertAwakenStoneModel(awaken_convert_count);
    return row ? row->need_count : 0;
}
int PlayerHeroConvert::awakenRewardCount() const {
    auto row = HeroDataSet::getConvertAwakenStoneModel(awaken_convert_count);
    return row ? row->reward_count : 0;
}

void PlayerSoulLink::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Position in the text is the slot number, so "5 0 9" means that slot 1 is empty.
    if (auto text = GetJsonText(json, "origin_list"))
        for (int id : parseIds(*text, "origin_list")) originList.push_back(id);
}

// A list shorter than the slot count has open slots: {5, 9} with three slots is not full. Entries
// past the slot count are not looked at, and with no slots the link counts as full.
bool PlayerSoulLink::IsFull() const {
    int n = HeroDataSet::GetOriginSlotCount();
    if (n < 1) return true;
    for (int i = 0; i < n; ++i)
        if (static_cast<size_t>(i) >= originList.size() || originList[static_cast<size_t>(i)] == 0) return false;
    return true;
}

SoulLinkSlotState PlayerSoulLinkMember::State() const {
    // A hero in the slot wins over any wait time still stored with it.
    if (hero_id != 0) return SoulLinkSlotState::Filled;
    return foundation::TimeControl::getRemainTimeValue(can_link_at).whole() > 0 ? SoulLinkSlotState::CoolTime
                                                                                : SoulLinkSlotState::Empty;
}

bool HeroRedDotData::GetCanEquip() const {
    for (const auto& [part, can] : _canEquipDic)
        if (can) return true;
    return false;
}

void HeroRedDotData::ClearCanEquip() {
    for (auto part : {foundation::EquipPart::NONE, foundation::EquipPart::Weapon, foundation::EquipPart::Armor,
                      foundation::EquipPart::Accessory})
        _canEquipDic.set(part, false);
}

}  // namespace features
