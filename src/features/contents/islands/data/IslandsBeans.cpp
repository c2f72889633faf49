/*
 * Turns the islands' JSON, from config tables and server replies alike, into typed records. The
 * setdata overrides share one path: the base call fills the declared fields, and the override then
 * reads again what needs more care, such as enum names, nested records, lists and alternative
 * keys. That order matters, because several overrides parse a text the base call has just stored.
 * The const table and the party slots are built by their own Parse functions instead. Unreadable
 * input mostly ends in a default, and the small helpers at the top decide what counts as readable.
 */
#include "features/contents/islands/data/IslandsBeans.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "features/captain/data/PlayerCaptain.h"
#include "features/contents/islands/data/ConcentrateTables.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::ResultItem;
using foundation::ZUtil;

namespace {

// Returns a view into the caller's text, which must outlive it. The cast to unsigned char is
// needed because std::isspace is undefined for negative values, which bytes of UTF-8 text can be.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The common reading of a loose value: texts as they are, numbers and booleans by their text.
// Null, absent, arrays and objects give nothing, which callers can tell from an empty text.
std::optional<std::string> textOf(const Json& v) {
    if (v.isAbsent() || v.isNull()) return std::nullopt;
    if (v.isText()) return std::string(v.text());
    if (v.isNumber() || v.isBool()) return v.asText();
    return std::nullopt;
}

/// A member named by a table text, in any case; the fallback for an empty text, an unknown name or a number: the
/// stage tables name their kinds, they do not number them.
template <class E>
E byName(std::string_view text, E fallback) {
    return ZUtil::parseEnumName<E>(text).value_or(fallback);
}

// An empty or unknown rarity reads as NONE rather than failing the row.
EquipRarity rarityOf(const std::string& name) { return byName(name, EquipRarity::NONE); }

/// Whether a text, blanks aside, is a whole number.
bool isNumberText(std::string_view s) {
    // The whole text must be digits with an optional sign: " +7 " passes, "7.5" and "7a" don't.
    // Digits too many for a long long fail as well and count as no number.
    s = ZUtil::withoutPlusSign(trim(s));
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

/// A reward column's target: nothing (−1) for null, empty or a "None" spelling.
IslandsTarget passTarget(const Json& json, const char* key) {
    // Unlike islands_json::target, there is no caller's fallback here: an empty column means the
    // track gives nothing at that level.
    if (!json.contains(key)) return IslandsTarget::None;
    auto t = textOf(json[key]);
    if (!t || t->empty() || *t == "NONE" || *t == "None") return IslandsTarget::None;
    return ResultItem::parseTarget(*t);
}

std::vector<Ref<IslandsBattleLogHero>> heroesOf(const Json& arr) {
    return islands_json::beans<IslandsBattleLogHero>(arr);
}

}  // namespace

// The fallback covers a missing key, null, an empty text and also a text that parses to None. A
// caller with a real fallback therefore can't receive None: a shop row whose cost_type names
// nothing still costs IslOccupyPoint.
IslandsTarget islands_json::target(const Json& parent, std::string_view key, IslandsTarget fallback) {
    if (!parent.isObject() || !parent.contains(key)) return fallback;
    auto t = textOf(parent[key]);
    if (!t || t->empty()) return fallback;
    auto parsed = ResultItem::parseTarget(*t);
    return parsed == IslandsTarget::None ? fallback : parsed;
}

// ---------------------------------------------------------------------------------------------------------------

int IslandsConstModel::ParseInt(std::string_view text) { return Bean::TryTextInt(text).value_or(0); }

// Reads the complete text or gives 0: "+0.5" is 0.5, while "0.5x" leaves a rest and is 0.
// Infinities and NaN, which std::from_chars would accept, are turned into 0 as well, so no such
// value enters the battle ratios.
float IslandsConstModel::ParseFloat(std::string_view text) {
    auto s = ZUtil::withoutPlusSign(trim(text));
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return 0;
    return v;
}

// Routes one field/value row to its member through a table of setters. A name the table doesn't
// hold is ignored, so config may carry rows this model has no member for. A name that comes twice
// keeps the later value.
void IslandsConstModel::ApplyEntry(std::string_view field, std::string_view value) {
    using Setter = std::function<void(IslandsConstModel&, std::string_view)>;
    // Wraps a pointer to member, so each table row states only its key and its field; this one is
    // for whole numbers, the next for fractions. The kind must match the member's type or the row
    // won't compile.
    auto i = [](int IslandsConstModel::* m) {
        return Setter([m](IslandsConstModel& c, std::string_view v) { c.*m = ParseInt(v); });
    };
    auto f = [](float IslandsConstModel::* m) {
        return Setter([m](IslandsConstModel& c, std::string_view v) { c.*m = ParseFloat(v); });
    };
    using C = IslandsConstModel;
    // Built once, on the first call. The setters take the model as an argument and capture just
    // the member pointer, which lets one table serve different instances. Keys are matched
    // exactly, so a corrected spelling here would stop matching rows written the old way.
    static const std::unordered_map<std::string_view, Setter> setters{
        {"default_max_hero_battle", i(&C::default_max_hero_battle)},
        {"default_max_team_battle", i(&C::default_max_team_battle)},
        {"dying_init_hp_ratio", f(&C::dying_init_hp_ratio)},
        {"dying_hp_recovery_seconds", i(&C::dying_hp_recovery_seconds)},
        {"dying_hp_recovery_ratio", f(&C::dying_hp_recovery_ratio)},
        {"dying_hp_recovery_limit", f(&C::dying_hp_recovery_limit)},
        {"dying_hp_recovery_hard_cap", f(&C::dying_hp_recovery_hard_cap)},
        {"dying_damage_mul", f(&C::dying_damage_mul)},
        {"hero_attack_island_req_hp_ratio", f(&C::hero_attack_island_req_hp_ratio)},
        {"heal_pill_recover_ratio", f(&C::heal_pill_recover_ratio)},
        {"fire_beat_wind", f(&C::fire_beat_wind)},
        {"wind_beat_earth", f(&C::wind_beat_earth)},
        {"earth_beat_water", f(&C::earth_beat_water)},
        {"water_beat_fire", f(&C::water_beat_fire)},
        {"meleedealer_deat_supporter", f(&C::meleedealer_deat_supporter)},
        {"supporter_deat_tanker", f(&C::supporter_deat_tanker)},
        {"tanker_deat_rangedealer", f(&C::tanker_deat_rangedealer)},
        {"rangedealer_deat_meleedealer", f(&C::rangedealer_deat_meleedealer)},
        {"peerless_byssz_rune_num_for_islundyingitem", i(&C::peerless_byssz_rune_num_for_islundyingitem)},
        {"offline_income_max_hour", i(&C::offline_income_max_hour)},
        {"offline_income_tick_interval", i(&C::offline_income_tick_interval)},
        {"vip_offline_income_max_hour", i(&C::vip_offline_income_max_hour)},
        {"vip_income_percentage_increase", f(&C::vip_income_percentage_increase)},
        {"defender_instant_hp_recover", i(&C::defender_instant_hp_recover)},
        {"defender_hp_recover_cd_sec", i(&C::defender_hp_recover_cd_sec)},
        {"defender_hp_recover_percent", f(&C::defender_hp_recover_percent)},
        {"attack_duration", i(&C::attack_duration)},
        {"daily_refresh_ticket_num", i(&C::daily_refresh_ticket_num)},
        {"daily_buy_ticket_need_cash", i(&C::daily_buy_ticket_need_cash)},
        {"daily_buy_ticket_max_count", i(&C::daily_buy_ticket_max_count)},
        {"isl_skip_battle_need_second", i(&C::isl_skip_battle_need_second)},
        {"isl_pass_weekly_exp_limit", i(&C::isl_pass_weekly_exp_limit)},
        {"isl_pass_add_exp", i(&C::isl_pass_add_exp)},
        {"isl_pass_add_exp_cash", i(&C::isl_pass_add_exp_cash)},
        {"max_team_battle", i(&C::max_team_battle)},
        {"default_max_hero_per_team", i(&C::default_max_hero_per_team)},
        {"battle_log_keep_seasons", i(&C::battle_log_keep_seasons)},
        {"season_first_start_at", Setter([](C& c, std::string_view v) { c.season_first_start_at = std::string(v); })},
        {"season_settle_lead_hours", i(&C::season_settle_lead_hours)},
        {"season_duration_days", i(&C::season_duration_days)},
        {"hero_concentrate_collect_cash_reward", i(&C::hero_concentrate_collect_cash_reward)},
        {"isl_hero_atkspd_max", f(&C::isl_hero_atkspd_max)},
        {"isl_hero_skill_prob_max", f(&C::isl_hero_skill_prob_max)},
        {"island_in_test", i(&C::island_in_test)},
        {"reset_hero_used_each", i(&C::reset_hero_used_each)},
        {"swap_daily_max_times", i(&C::swap_daily_max_times)},
        {"swap_cost_cash", i(&C::swap_cost_cash)},
        {"free_heal_daily_max_times", i(&C::free_heal_daily_max_times)},
        {"immune_to_the_same_type_of_control", i(&C::immune_to_the_same_type_of_control)},
    };
    if (auto it = setters.find(field); it != setters.end()) it->second(*this, value);
}

// Always returns a model: a token that is no array gives one with its defaults, so callers need no
// null check.
Ref<IslandsConstModel> IslandsConstModel::Parse(const Json& token) {
    auto row = engine::makeRef<IslandsConstModel>();
    if (!token.isArray()) return row;
    for (Json e : token.elements()) {
        if (!e.isObject()) continue;
        auto field = textOf(e["field"]);
        auto value = textOf(e["value"]);
        // A row with a null value is skipped and the member keeps its default. An empty text is a
        // value, though, and sets a fraction to 0.
        if (field && value) row->ApplyEntry(*field, *value);
    }
    return row;
}

void IslandsPveStageModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Cleared so that a second setdata on the same record doesn't append to the first one's list.
    monsterList.clear();
    // A view into the text the base call has just filled; the ids in it are separated by blanks.
    std::string_view s = monster_list;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j]))) ++j;
        if (j > i)
            if (auto v = Bean::TryTextInt(s.substr(i, j - i))) monsterList.push_back(*v);
        i = j;
    }
    // The rarity's name stays in its text field, and the enum is kept beside it for the code to
    // compare.
    equipmentRarity = rarityOf(monster_equipment_rarity);
}

void IslandsPveStageEquipmentModel::setdata(const Json& json) {
    Bean::setdata(json);
    equipmentRarity = rarityOf(monster_equipment_rarity);
}

// Makes a fresh view on each call, so a caller may change it without touching the stage's row. The
// looks are copied from the row, while grade and awake are fixed at 1 and 0. A gender that names
// no member becomes Male.
Ref<CaptainView> IslandsPveCaptainModel::MakeCaptainView() const {
    auto view = engine::makeRef<CaptainView>();
    view->gender = byName(gender, CaptainGender::Male);
    view->set_skin = set_skin;
    view->hair_idx = hair_idx;
    view->hair_color = hair_color;
    view->eye_idx = eye_idx;
    view->eye_color = eye_color;
    view->grade = 1;
    view->awake = 0;
    return view;
}

void IslandsPveStageAtkModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The effect stays unset when the row has none, so "no effect" differs from an empty name;
    // both give the stat type None.
    effect = json.contains("effect") ? textOf(json["effect"]) : std::nullopt;
    // Just a JSON number counts: a value sent as the text "5" reads as 0.
    value = json.contains("value") && json["value"].isNumber() ? json["value"].asFloat() : 0.f;
    statType = byName(effect.value_or(""), foundation::StatType::None);
}

void IslandsPveStageRewardContentModel::setdata(const Json& json) {
    Bean::setdata(json);
    auto named = json.contains("reward_type") ? textOf(json["reward_type"]) : std::nullopt;
    // A target must be given by name here. A number, whether bare or as a text like "12", gives
    // None instead of being taken for an enum value.
    rewardType = named && !isNumberText(*named) ? islands_json::target(json, "reward_type", IslandsTarget::None)
                                                : IslandsTarget::None;
}

void IslandsShopModel::setdata(const Json& json) {
    Bean::setdata(json);
    // A shop type sent as a number is kept by its text, so 3 becomes "3" and comparisons work on
    // one kind.
    shopType = json.contains("shop_type") ? textOf(json["shop_type"]).value_or("") : "";
    rewardType = islands_json::target(json, "reward_type", IslandsTarget::None);
    rewardValue = Bean::GetJsonInt(json, "reward_value", 0);
    // A row that names no currency is priced in occupy points.
    costType = islands_json::target(json, "cost_type", IslandsTarget::IslOccupyPoint);
}

// Parsed from the text at each call and not cached; Always is the fallback.
ShopTokenRefreshType IslandsShopModel::RefreshType() const {
    return ZUtil::stringToEnum<ShopTokenRefreshType>(refresh_type, ShopTokenRefreshType::Always);
}

void IslandsPassModel::setdata(const Json& json) {
    Bean::setdata(json);
    reward1_type = passTarget(json, "reward1_type");
    reward2_type = passTarget(json, "reward2_type");
    reward3_type = passTarget(json, "reward3_type");
}

// Slots count from 0 while the columns count from 1, so slot 0 reads the reward1 columns. The same
// slot numbers are used by GetClaimedLevel and IsTrackUnlocked.
IslandsPassModel::Reward IslandsPassModel::GetReward(int slot) const {
    switch (slot) {
        case 0:
            return {reward1_type, reward1_id, reward1_value};
        case 1:
            return {reward2_type, reward2_id, reward2_value};
        case 2:
            return {reward3_type, reward3_id, reward3_value};
        default:
            return {};
    }
}

bool IslandsPassModel::HasReward(int slot) const {
    // Both a target and a positive amount are needed; a named target with amount 0 counts as no
    // reward.
    auto r = GetReward(slot);
    return r.target != IslandsTarget::None && r.amount > 0;
}

void IslandsMissionModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The empty text is caught here, so the parser is asked only about a real name.
    rewardType = reward_type.empty() ? IslandsTarget::None : ResultItem::parseTarget(reward_type);
}

// Fills each "{0}" of the title with the steps still to do. currentStep counts from 1 and names
// the step in progress: with 5 steps and step 3 current, 2 are done and 3 is shown. A cleared
// objective shows 0 whatever the step.
std::string IslandsMissionModel::FormatObjectiveName(const std::string& title, int stepCount, int currentStep,
                                                     bool cleared) {
    if (title.empty()) return {};
    // A negative count becomes 0, which also keeps the bounds of std::clamp in order; its
    // behaviour is undefined when the upper one is below the lower.
    int total = std::max(0, stepCount);
    int done = std::clamp(currentStep - 1, 0, total);
    std::string value = std::to_string(cleared ? 0 : total - done);
    std::string out = title;
    // The search resumes behind the inserted number, so replaced text isn't scanned again and the
    // loop always moves forward.
    for (size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

// ---------------------------------------------------------------------------------------------------------------

void IslandsMapModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Normalized in place, so later readers see the rule's spelling of the status and not the
    // server's.
    npc_status = IslandsNpcStatusRules::Normalize(npc_status);
    HpEntries.clear();
    // Full health is the starting point and stays when no list comes or when no total can be
    // worked out from its entries.
    npc_hp_ratio = 1;
    Json list = islands_json::array(json, "hp_list");
    // The list is looked for on the row itself first and under "npc" second.
    if (list.isAbsent()) list = islands_json::array(islands_json::object(json, "npc"), "hp_list");
    if (list.isArray())
        for (Json e : list.elements())
            if (auto entry = IslandsBattleHpRules::TryParseNpcHpEntry(e)) HpEntries.push_back(*entry);
    if (auto total = IslandsBattleHpRules::TryGetIslandNpcTotalRatio(nullptr, HpEntries)) npc_hp_ratio = *total;
    // Presence is remembered apart from the value, since a status that wasn't sent would otherwise
    // look like a status that was sent with the field's default.
    HasMapStatus = json.contains("status");
    HasStationPartySlot = json.contains("station_party_slot");
    // The id may come under other names: map_island_id is asked before small_island_id, and the
    // first key present decides even if its value is 0.
    if (small_islands_id < 1) {
        small_islands_id = json.contains("map_island_id")     ? Bean::GetJsonInt(json, "map_island_id", 0)
                           : json.contains("small_island_id") ? Bean::GetJsonInt(json, "small_island_id", 0)
                                                              : 0;
    }
    if (big_islands_id < 1) big_islands_id = Bean::GetJsonInt(json, "big_island_id", 0);
    // A status overrules the two flags. Without one, they keep what the base call read from their
    // own keys.
    if (HasMapStatus) {
        occupied = status == 2;
        can_attack = status == 1;
    }
    // Both nested records are set only when an object came, so a row without them leaves these
    // members alone.
    if (auto o = islands_json::object(json, "occupy"); o.isObject()) occupy = Bean::makeBean<PlayerIslandsIsland>(o);
    if (auto c = islands_json::object(json, "captain"); c.isObject())
        captain = Bean::makeBean<IslandsPveCaptainModel>(c);
}

// The sent status decides alone when there was one: 1 is open to attack, 2 is held by the player,
// and anything else is locked. Otherwise the flags decide, with occupied checked before
// can_attack. OtherOccupied is not produced here.
IslandsStatus IslandsMapModel::ToIslandStatus() const {
    if (HasMapStatus)
        return status == 1   ? IslandsStatus::Unoccupied
               : status == 2 ? IslandsStatus::SelfOccupied
                             : IslandsStatus::Locked;
    return occupied ? IslandsStatus::SelfOccupied : can_attack ? IslandsStatus::Unoccupied : IslandsStatus::Locked;
}

std::string IslandsInfo::GetResourceName(ResourceType type) {
    switch (type) {
        case ResourceType::Gold:
            return "金币";
        case ResourceType::Wood:
            return "木材";
        case ResourceType::Iron:
            return "铁矿";
        case ResourceType::Stone:
            return "石材";
    }
    // Reached by a value outside the named cases, which is then shown by its enum name. The switch
    // has no default, so a compiler can warn when a new resource has no label.
    return engine::enumName(type);
}

std::string IslandsInfo::GetStatusName(Status status) {
    switch (status) {
        case Status::Unoccupied:
            return "未占领";
        case Status::SelfOccupied:
            return "已占领";
        case Status::OtherOccupied:
            return "他人占领";
        case Status::Locked:
            return "未解锁";
    }
    // The same fallback as for resources: a status without a label shows its enum name.
    return engine::enumName(status);
}

// ---------------------------------------------------------------------------------------------------------------

void IslandsPartyStatus::setdata(const Json& json) {
    Bean::setdata(json);
    // hasHeroList tells an empty list from one that wasn't sent; without an array, neither the
    // heroes nor the flag is touched.
    if (auto arr = islands_json::array(json, "heroes"); arr.isArray()) {
        heroes = islands_json::beans<IslandsPartyStatusHero>(arr);
        hasHeroList = true;
    }
}

// Gives a slot even for a token that is no object, with its default values. Since hero_ids is
// expected as one comma-separated text, an array there reads as no text and yields empty places.
Ref<IslandsPartySlot> IslandsPartySlot::Parse(const Json& token) {
    auto slot = engine::makeRef<IslandsPartySlot>();
    if (!token.isObject()) return slot;
    slot->playerId = Bean::GetJsonInt(token, "player_id", 0);
    slot->seasonId = Bean::GetJsonInt(token, "season_id", 0);
    slot->slot = Bean::GetJsonInt(token, "slot", 0);
    slot->updateAt = Bean::GetJsonLong(token, "update_at", 0);
    slot->heroIds = ParseHeroIds(textOf(token["hero_ids"]).value_or(""));
    return slot;
}

// The result has MAX_HERO places whatever the text holds, with 0 for an empty one, and pieces
// beyond that are ignored. An empty piece takes no place, so "101,,103" fills the first two; an
// unreadable one does, so "101,x,103" gives 101, 0, 103.
std::vector<int> IslandsPartySlot::ParseHeroIds(std::string_view text) {
    std::vector<int> ids(MAX_HERO, 0);
    if (trim(text).empty()) return ids;
    int pos = 0;
    size_t i = 0;
    // The bound includes the text's size because a trailing comma leaves i exactly there, where
    // substr still gives an empty piece. The next step goes one past it and ends the loop before
    // substr could throw.
    while (i <= text.size() && pos < MAX_HERO) {
        size_t j = text.find(',', i);
        if (j == std::string_view::npos) j = text.size();
        auto piece = text.substr(i, j - i);
        if (!piece.empty()) {
            ids[pos] = Bean::TryTextInt(piece).value_or(0);
            ++pos;
        }
        i = j + 1;
    }
    return ids;
}

// Zeros are written out, not skipped, so the heroes keep their places on the way back: 101, 0, 103
// becomes "101,0,103", and ParseHeroIds reads the same places again.
std::string IslandsPartySlot::ToHeroIdsString(const std::vector<int>& heroIds) {
    std::string out;
    for (size_t i = 0; i < heroIds.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(heroIds[i]);
    }
    return out;
}

std::string IslandsPartySlot::DisplayName(int slot) {
    return Locale::format(Locale::get("ISLANDS.PARTY_SLOT_NAME", "编队{0}"), {std::to_string(slot)});
}

bool IslandsPartySlot::HasAnyHero() const {
    // The list is padded with zeros, so its size says nothing about whether the party is empty;
    // the ids must be looked at.
    for (int id : heroIds)
        if (id >= 1) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------------------

// The reward lines decide which targets patch the wallet; the wallet reads the same range.
bool PlayerIslandsWallet::IsWalletItem(IslandsTarget target) { return ResultItem::IsWalletItem(target); }

// itemId matters just for meteor stones, which have three separate balances, and an id outside 1
// to 3 gives 0. A target the wallet doesn't hold also gives 0, so the result alone doesn't tell
// "none left" from "not a wallet item".
int PlayerIslandsWallet::GetAmount(IslandsTarget target, int itemId) const {
    switch (target) {
        case IslandsTarget::IslHealPill:
            return isl_heal_pill;
        case IslandsTarget::IslUndyingItem:
            return isl_undying_item;
        case IslandsTarget::IslLgCoin:
            return isl_lg_coin;
        case IslandsTarget::IslRarePowerStar:
            return isl_rare_power_star;
        case IslandsTarget::IslShell:
            return isl_shell;
        case IslandsTarget::IslMeteorStone:
            return itemId == 1   ? isl_meteor_stone_1
                   : itemId == 2 ? isl_meteor_stone_2
                   : itemId == 3 ? isl_meteor_stone_3
                                 : 0;
        case IslandsTarget::IslConcCrystal:
            return isl_conc_crystal;
        case IslandsTarget::IslOccupyPoint:
            return isl_occupy_point;
        case IslandsTarget::IslPearlOrb:
            return isl_pearl_orb;
        case IslandsTarget::IslTicket:
            return isl_ticket;
        default:
            return 0;
    }
}

// Merges a partial wallet: a balance whose key is missing stays as it was, where setdata on a new
// record would begin from defaults. The values written are new totals, not differences to add.
void PlayerIslandsWallet::Patch(const Json& json) {
    if (!json.isObject()) return;
    for (const auto& field : beanFields()) {
        if (!json.contains(field.name)) continue;
        Json v = json[field.name];
        if (!v.isNumber()) continue;  // a value that reads as no number leaves its amount as it was
        field.write(*this, v, field.member);
    }
}

// A paid track that isn't unlocked reports 0, whatever level is stored for it. The base track has
// no such condition, matching IsTrackUnlocked.
int PlayerIslandsPass::GetClaimedLevel(int slot) const {
    switch (slot) {
        case 0:
            return base_level;
        case 1:
            return is_advanced ? advanced_level : 0;
        case 2:
            return is_premium ? premium_level : 0;
        default:
            return 0;
    }
}

// Slot 0 is open to everyone; an unknown slot is locked, so it offers nothing to claim.
bool PlayerIslandsPass::IsTrackUnlocked(int slot) const {
    switch (slot) {
        case 0:
            return true;
        case 1:
            return is_advanced;
        case 2:
            return is_premium;
        default:
            return false;
    }
}

void IslandsMissionView::setdata(const Json& json) {
    // Goes through the mission model's own setdata, which fills the table fields and the parsed
    // reward type, before adding the player's state.
    IslandsMissionModel::setdata(json);
    state = json.contains("state") ? textOf(json["state"]).value_or("Ready") : "Ready";
    // An empty text counts as no state and reads "Ready", like a missing or null one.
    if (state.empty()) state = "Ready";
}

void PlayerIslandsMission::setdata(const Json& json) {
    Bean::setdata(json);
    // A mission without a state is taken as "Ready".
    state = json.contains("state") ? textOf(json["state"]).value_or("Ready") : "Ready";
}

// ---------------------------------------------------------------------------------------------------------------

void RankingItemIslands::setdata(const Json& json) {
    Bean::setdata(json);
    // The view is replaced only when the row carries one as an object.
    if (auto v = islands_json::object(json, "captain_view"); v.isObject())
        captain_view = Bean::makeBean<CaptainView>(v);
}

void IslandsRankInfo::setdata(const Json& json) {
    Bean::setdata(json);
    auto s = islands_json::object(json, "islands_season");
    // Set to null when the reply has no season, so a record that is filled again doesn't keep the
    // old one. The player's own rank is handled alike, and readers must expect null in both.
    season = s.isObject() ? Bean::makeBean<IslandsSeason>(s) : nullptr;
    auto me = islands_json::object(json, "rank_islands_player");
    playerRank = me.isObject() ? Bean::makeBean<RankingItemIslands>(me) : nullptr;
    rankList = islands_json::beans<RankingItemIslands>(islands_json::array(json, "rank_islands_all"));
}

void IslandsRankingRewardModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The four reward pairs are read column by column. An unused pair ends as target None with
    // amount 0.
    reward_target1 = islands_json::target(json, "reward_target1", IslandsTarget::None);
    reward_target2 = islands_json::target(json, "reward_target2", IslandsTarget::None);
    reward_target3 = islands_json::target(json, "reward_target3", IslandsTarget::None);
    reward_target4 = islands_json::target(json, "reward_target4", IslandsTarget::None);
    reward_amount1 = Bean::GetJsonInt(json, "reward_amount1", 0);
    reward_amount2 = Bean::GetJsonInt(json, "reward_amount2", 0);
    reward_amount3 = Bean::GetJsonInt(json, "reward_amount3", 0);
    reward_amount4 = Bean::GetJsonInt(json, "reward_amount4", 0);
}

void IslandsRewardItem::setdata(const Json& json) {
    Bean::setdata(json);
    // Read again through the shared helper, so that a missing or unknown name becomes None.
    reward_target = islands_json::target(json, "reward_target", IslandsTarget::None);
}

void IslandsRewardInfo::setdata(const Json& json) {
    Bean::setdata(json);
    // Read explicitly with 0 as the default, then the two reward lists are built from their own
    // arrays.
    small_islands_id = Bean::GetJsonInt(json, "small_islands_id", 0);
    first_capture = islands_json::beans<IslandsRewardItem>(islands_json::array(json, "first_capture"));
    continue_capture = islands_json::beans<IslandsRewardItem>(islands_json::array(json, "continue_capture"));
}

void IslandsRewardInfoResponse::setdata(const Json& json) {
    Bean::setdata(json);
    reward_info = islands_json::beans<IslandsRewardInfo>(islands_json::array(json, "reward_info"));
    // The group and the global ranking share one row type, so a change to that model affects both
    // lists.
    ranking_group_reward =
        islands_json::beans<IslandsRankingRewardModel>(islands_json::array(json, "ranking_group_reward"));
    ranking_global_reward =
        islands_json::beans<IslandsRankingRewardModel>(islands_json::array(json, "ranking_global_reward"));
}

void IslandsBattleLogHero::setdata(const Json& json) {
    Bean::setdata(json);
    // Damage given and taken must be JSON numbers; a text, even one holding digits, counts as 0.
    damage = json.contains("damage") && json["damage"].isNumber() ? json["damage"].asFloat() : 0.f;
    taken = json.contains("taken") && json["taken"].isNumber() ? json["taken"].asFloat() : 0.f;
}

void IslandsBattleSide::setdata(const Json& json) {
    Bean::setdata(json);
    // The list stays unset when no array came, which is why the two sums below test it before they
    // loop.
    if (auto arr = islands_json::array(json, "heroes"); arr.isArray()) heroes = heroesOf(arr);
}

// Each float is turned into a BBNumber before it is added, so the total isn't held in a float. A
// side without a hero list sums to zero.
BBNumber IslandsBattleSide::SumDamage() const {
    BBNumber sum = BBNumber::Zero;
    if (heroes)
        for (auto& h : *heroes) sum = sum + BBNumber(h->damage);
    return sum;
}

// Works as SumDamage does, over the damage taken.
BBNumber IslandsBattleSide::SumTaken() const {
    BBNumber sum = BBNumber::Zero;
    if (heroes)
        for (auto& h : *heroes) sum = sum + BBNumber(h->taken);
    return sum;
}

void PlayerIslandsBattleLog::setdata(const Json& json) {
    Bean::setdata(json);
    if (json.contains("detail_json")) {
        Json d = json["detail_json"];
        // The detail is kept as text whatever its kind: a text as it came, null as empty, and an
        // object or array written back to JSON, so a later reader parses one form.
        detail_json = d.isText() ? std::string(d.text()) : d.isNull() ? std::string() : d.dump();
    }
    auto a = islands_json::object(json, "attacker");
    // A side that isn't an object becomes null, so code that sums a side must check for it first.
    attacker = a.isObject() ? Bean::makeBean<IslandsBattleSide>(a) : nullptr;
    auto d = islands_json::object(json, "defender");
    defender = d.isObject() ? Bean::makeBean<IslandsBattleSide>(d) : nullptr;
    // Some logs carry heroes at the top level, outside the two sides; without an array the member
    // stays as it was.
    if (auto arr = islands_json::array(json, "heroes"); arr.isArray()) heroes = heroesOf(arr);
}

void IslandsBattleLogInfo::setdata(const Json& json) {
    Bean::setdata(json);
    battleLogList = islands_json::beans<PlayerIslandsBattleLog>(islands_json::array(json, "battle_log_list"));
    battle_log_source =
        json.isObject() && json["battle_log_source"].isText() ? std::string(json["battle_log_source"].text()) : "";
    battle_log_role =
        json.isObject() && json["battle_log_role"].isText() ? std::string(json["battle_log_role"].text()) : "";
}

// ---------------------------------------------------------------------------------------------------------------

void HeroConcentrateStageModel::setdata(const Json& json) {
    Bean::setdata(json);
    // A row that names no item type asks for IslConcCrystal.
    stageAscendItemType = islands_json::target(json, "stage_ascend_item_type", IslandsTarget::IslConcCrystal);
}

void HeroConcentrateStarModel::setdata(const Json& json) {
    Bean::setdata(json);
    star_resource = Bean::GetJsonInt(json, "star_resource", 0);
    // Integer division drops the last five digits, leaving the type in front: star id 300012 gives
    // type 3. An id below 100000 gives 0.
    concentrateTypeId = star_id / 100000;
}

void HeroConcentrateStarItemModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The fallback is the meteor stone, whose kind is chosen by item id in the wallet's GetAmount.
    itemType = islands_json::target(json, "item_type", IslandsTarget::IslMeteorStone);
}

void HeroConcentrateCollectModel::setdata(const Json& json) {
    Bean::setdata(json);
    // A missing key, null or a text reads as 0, so a bonus that wasn't given adds nothing.
    auto f = [&](const char* key) { return json.contains(key) && json[key].isNumber() ? json[key].asFloat() : 0.f; };
    atk_value = f("atk_value");
    isl_atk_value = f("isl_atk_value");
    isl_hp_value = f("isl_hp_value");
}

void PlayerIslandsConcentrateCollectAtk::setdata(const Json& json) {
    Bean::setdata(json);
    // Accepts a number or a text, and the text form carries values too large for a plain number.
    // Missing, null or empty input gives the fallback.
    auto big = [&](const char* key, const BBNumber& fallback) {
        auto t = json.isObject() && json.contains(key) ? textOf(json[key]) : std::nullopt;
        return t && !t->empty() ? BBNumber(*t) : fallback;
    };
    // The defaults are the neutral values: a multiplier of one and a bonus of zero leave an attack
    // as it was, while a multiplier defaulting to zero would wipe it out.
    total_mult = big("total_mult", BBNumber::One);
    total_atk_bonus = big("total_atk_bonus", BBNumber::Zero);
}

void IslandsConcentrateCollectInfo::setdata(const Json& json) {
    Bean::setdata(json);
    // Kept as raw JSON instead of being turned into records, so whoever uses the list must check
    // its kind.
    collectList = islands_json::array(json, "collect_list");
    cashReward = Bean::GetJsonInt(json, "cash_reward", 0);
    auto atk = islands_json::object(json, "player_islands_concentrate_collect_atk");
    // Null when the reply has no such object, which readers must allow for.
    collectAtk = atk.isObject() ? Bean::makeBean<PlayerIslandsConcentrateCollectAtk>(atk) : nullptr;
}

}  // namespace features
