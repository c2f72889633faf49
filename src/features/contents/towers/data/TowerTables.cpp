/*
 * Turns the towers' JSON rows and player records into typed objects, and works out season state,
 * try bonus, ticket wait and a floor's enemy from them. The setdata overrides let Bean::setdata
 * fill the listed fields first, then read by hand what that list leaves out, such as enumerations,
 * big numbers and split lists; some of those later steps use fields the first one filled, so the
 * order matters. Player records look up floor and boss rows through TowerDataSet, so the tables
 * have to be loaded before the records are filled or asked for an enemy.
 */
#include "features/contents/towers/data/TowerTables.h"

#include <charconv>
#include <cmath>

#include "engine/core/Clock.h"
#include "features/battle/battle/records/BossRecord.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Log;
using foundation::ResultItemTarget;
using foundation::StatType;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {

/// A big number written as a number or a text; zero when the key is absent.
BBNumber bigOf(const Json& json, const char* key) {
    return foundation::Bean::GetJsonBigNumber(json, key, BBNumber::Zero);
}

/// An enumeration named under a key; an absent or empty text is the fallback without a word, an unknown name is
/// the fallback with the parser's.
template <class E>
E enumOf(const Json& json, const char* key, E fallback) {
    auto text = Bean::GetJsonText(json, key);
    if (!text || text->empty()) return fallback;
    return ZUtil::stringToEnum<E>(text, fallback);
}

ResultItemTarget targetOf(const Json& json, const char* key) { return enumOf(json, key, ResultItemTarget::None); }

/// A flag that a record must carry; a missing one counts as not met.
bool flagOf(const Json& json, const std::string& key) {
    Json v = json.isObject() ? json[key] : Json();
    if (v.isAbsent() || v.isNull()) {
        Log::w("[TowerTables] a record lacks " + key + "; taken as false");
        return false;
    }
    return v.asBool();
}

/// The device clock's Unix time, not corrected by the server clock: the season tests read it as they always have.
int64_t deviceUnixTime() { return engine::Clock::current().wallMillis() / 1000; }

}  // namespace

// A piece counts when from_chars consumes the whole of it: "12 x7 9" gives 12 and 9. Two spaces in
// a row or one at the end make an empty piece, which is logged and skipped, as is a number too
// large for int. An empty text gives an empty list without a log line.
std::vector<int> SplitIdList(std::string_view text, std::string_view what) {
    std::vector<int> out;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        int id = 0;
        auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, id);
        if (ec == std::errc() && ptr == text.data() + end)
            out.push_back(id);
        else
            Log::w("[TowerTables] " + std::string(what) + ": the piece \"" +
                   std::string(text.substr(start, end - start)) + "\" is not a number and is skipped");
        if (end == text.size()) break;
        start = end + 1;
    }
    return out;
}

void TowerModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = targetOf(json, "reward_type");
    rewardValue = bigOf(json, "reward_value");
}

void TowerBossStats::readCommon(const Json& json) {
    attribute = enumOf(json, "attribute", foundation::Attribute::Fire);
    atk = bigOf(json, "atk");
    // The row may now name another monster, so the resource cached for the old monster_id is
    // dropped and GetResourceModel looks it up again.
    _resourceModel = nullptr;
}

// Looks the resource up on first use and keeps it; as long as the lookup finds none, the next call
// tries again.
Ref<MonsterResourceModel> TowerBossStats::GetResourceModel() {
    if (!_resourceModel) _resourceModel = StageDataSet::GetMonsterResourceModel(monster_id);
    return _resourceModel;
}

std::string TowerBossStats::GetName() {
    auto resource = GetResourceModel();
    return resource ? foundation::Locale::get(resource->monster_name) : std::string();
}

// The row is handed on without const because its resource getters are not const: the first use
// fills the cache. Health is a parameter since the two towers keep it in different fields, maxHp
// and base_hp.
UnitInfoRef TowerBossStats::MakeUnitInfo(CombatUnitType type, const BBNumber& maxHp) const {
    auto& row = const_cast<TowerBossStats&>(*this);
    return MakeBossRecord(row, BossLook::Of(row, type), atk, BBNumber(def), maxHp, BBNumber(penetration));
}

void TowerBossModel::setdata(const Json& json) {
    Bean::setdata(json);
    readCommon(json);
    maxHp = bigOf(json, "max_hp");
}

void TowerInfiniteBossModel::setdata(const Json& json) {
    Bean::setdata(json);
    readCommon(json);
    base_hp = bigOf(json, "base_hp");
}

void TowerInfiniteModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = targetOf(json, "reward_type");
    rewardValue = bigOf(json, "reward_value");
}

// After this, slots 1 to 3 are present whatever the row holds, with 0 for a missing grade id.
// Bean::setdata has to run before the loop, because the log line names floor.
void TowerInfiniteFloorModel::setdata(const Json& json) {
    Bean::setdata(json);
    gradeIdMap.clear();
    for (int slot = 1; slot <= 3; ++slot) {
        std::string key = "grade_id_" + std::to_string(slot);
        if (!json.isObject() || !json.contains(key))
            Log::w("[TowerTables] infinite floor " + std::to_string(floor) + " lacks " + key + "; taken as 0");
        gradeIdMap[slot] = GetJsonInt(json, key, 0);
    }
    groupIdList = SplitIdList(GetJsonText(json, "group_effect_id").value_or(""), "group_effect_id");
}

void TowerInfiniteGradeModel::setdata(const Json& json) {
    Bean::setdata(json);
    gradeType = enumOf(json, "grade_type", GradeType::Clear);
}

void TowerInfiniteLeagueModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardList =
        SplitIdList(GetJsonText(json, "tower_infinite_reward_list").value_or(""), "tower_infinite_reward_list");
}

void TowerInfiniteRewardModel::setdata(const Json& json) {
    Bean::setdata(json);
    reward_type = targetOf(json, "reward_type");
}

void TowerInfiniteShopModel::setdata(const Json& json) {
    Bean::setdata(json);
    rewardType = targetOf(json, "reward_type");
    rewardAmount = bigOf(json, "reward_amount");
    objective = enumOf(json, "objective", MissionObjective::NONE);
}

void TowerSeasonBase::setdata(const Json& json) {
    Bean::setdata(json);
    // Needs the state text that Bean::setdata has just filled. An unknown text ends as undone, so
    // isSeasonClosed reports such a season as closed.
    auto parsed = ZUtil::parseEnum<SeasonState>(state);
    if (!parsed) Log::w("[TowerSeason] the season state \"" + state + "\" is unknown; taken as undone");
    cur_state = parsed.value_or(SeasonState::undone);
}

// A season in a state other than running is closed whatever its times; a running one closes once
// the device clock reaches end_at, that second included.
bool TowerSeasonBase::isSeasonClosed() const {
    if (cur_state != SeasonState::running) return true;
    return deviceUnixTime() >= end_at;
}

// The time test applies in any state. For a running season with close_at 1000 and end_at 2000, at
// 1500 this is true while isSeasonClosed is still false.
bool TowerSeasonBase::IsCalculating() const {
    if (cur_state == SeasonState::calculating) return true;
    return deviceUnixTime() >= close_at;
}

// Exactly DAY_SECONDS left is still false, which is the same boundary where getRemainTimeStr
// changes from the format with days to the one without.
bool TowerSeasonBase::isSeasonRemainDay() const {
    return cur_state == SeasonState::running && TimeControl::getRemainTime(close_at) < TimeControl::DAY_SECONDS;
}

std::string TowerSeasonBase::getRemainTimeStr() const {
    if (cur_state != SeasonState::running) return {};
    auto type = TimeControl::getRemainTime(close_at) >= TimeControl::DAY_SECONDS ? foundation::TimeStrType::d_HH_mm_ss
                                                                                 : foundation::TimeStrType::HH_mm_ss;
    return foundation::Locale::get("WORLDMAP.RESETTIME") + " " + TimeControl::getRemainTimeStr(type, close_at);
}

namespace {
// Compounds 15 percent a try: 0 tries give 1, and 2 tries give 1.15 * 1.15 = 1.3225, which
// bonusText scales to about 132.25 before formatting. The text thus shows the whole multiplier,
// not the gain over 100%.
BBNumber bonusOf(int tries) { return BBNumber(static_cast<double>(std::pow(1.15f, static_cast<float>(tries)))); }
std::string bonusText(int tries) { return (bonusOf(tries) * BBNumber(100)).toSimpleString(0, 2) + "%"; }
}  // namespace

void PlayerTower::setdata(const Json& json) {
    Bean::setdata(json);
    // The row is found by the floor just filled and then kept, so changing floor without another
    // setdata leaves towerModel on the old floor.
    towerModel = TowerDataSet::getTowerModel(floor);
}

BBNumber PlayerTower::getBonus() const { return bonusOf(try_count); }
std::string PlayerTower::getBonusStr() const { return bonusText(try_count); }
BBNumber PlayerTowerInfinite::getBonus() const { return bonusOf(try_count); }
std::string PlayerTowerInfinite::getBonusStr() const { return bonusText(try_count); }

// The next ticket comes at ticket_update_at and the later ones take ticket_tick each. With a cap
// of 5, 2 tickets, 100 seconds to the next and a tick of 600, the result is 100 + 600 * (5 - 2 -
// 1) = 1300. Full tickets or an update time already passed give 0.
int PlayerTower::getMaxTicketTick() const {
    auto c = TowerDataSet::getTowerConstModel();
    int maxTicket = c ? c->max_ticket : 0;
    if (ticket_count >= maxTicket) return 0;
    int r = TimeControl::getRemainTime(ticket_update_at);
    return r > 0 ? r + (c ? c->ticket_tick : 0) * (maxTicket - ticket_count - 1) : 0;
}

// A floor without a row, or a row whose boss is not found, gives an empty list. The health left is
// a share of the full: remain_progress 0.25 on 2000 gives 500.
std::vector<UnitInfoRef> PlayerTower::MakeTowerEnemyInfo() const {
    auto row = TowerDataSet::getTowerModel(floor);
    auto boss = row ? TowerDataSet::GetBossModel(row->boss_id) : nullptr;
    if (!boss) return {};
    auto info = boss->MakeUnitInfo(CombatUnitType::boss, boss->maxHp);
    // No health left on record counts as not set: the boss comes in whole.
    info->m_remainHp = boss->maxHp * BBNumber(static_cast<double>(remain_progress));
    return {info};
}

std::vector<Ref<CombatGroupEffectModel>> PlayerTower::GetCombatGroupEffectList() const {
    return TowerDataSet::GetFloorEffectList(TowerDataSet::skyTowerId(), floor);
}

std::vector<UnitInfoRef> PlayerTowerInfinite::MakeTowerInfiniteEnemyInfo() const {
    auto row = TowerDataSet::getTowerInfiniteModel(TowerDataSet::infiniteTowerId(), floor);
    auto boss = row ? TowerDataSet::GetInfiniteBossModel(row->boss_id) : nullptr;
    if (!boss) return {};
    // No remaining health on record: the levelling boss comes in whole, at its health with the floor's effects.
    return {boss->MakeUnitInfo(CombatUnitType::tower_infinite_boss, boss->base_hp)};
}

std::vector<Ref<CombatGroupEffectModel>> PlayerTowerInfinite::GetCombatGroupEffectList() const {
    return TowerDataSet::GetInfiniteFloorEffectList(TowerDataSet::infiniteTowerId(), floor);
}

void PlayerTowerInfiniteFloor::setdata(const Json& json) {
    Bean::setdata(json);
    gradeClearDic.clear();
    for (int slot = 1; slot <= 3; ++slot) gradeClearDic[slot] = flagOf(json, "grade_clear_" + std::to_string(slot));
}

// Uses find so that a slot outside 1 to 3, or a record not yet filled, reads as not met.
bool PlayerTowerInfiniteFloor::IsClearGrade(int slot) const {
    auto it = gradeClearDic.find(slot);
    return it != gradeClearDic.end() && it->second;
}

int PlayerTowerInfiniteFloor::GetClearGradeCount() const {
    int n = 0;
    for (auto& [slot, met] : gradeClearDic) n += met ? 1 : 0;
    return n;
}

}  // namespace features
