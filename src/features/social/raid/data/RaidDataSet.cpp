/*
 * Holds the raid tables and the player's raid state in static members, filled from JSON. InitModel
 * rebuilds the tables and also empties the player's part, so the setters for the player's data
 * have to run after it. Own, joined and offered raids sit in separate stores, and each setter
 * parses its own objects, so updating a raid in one store leaves the others as they were. The
 * queries combine these stores with the tables to build the boss and to decide whether a fight, a
 * sweep or a refresh is allowed.
 */
#include "features/social/raid/data/RaidDataSet.h"

#include <cmath>
#include <cstdlib>

#include "features/battle/battle/records/BossRecord.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::StatType;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {

bool present(const Json& j, const char* key) { return j.isObject() && j.contains(key) && !j[key].isNull(); }

// Takes a table given as a list or as one bare object, which becomes a list of one. A missing or
// null table gives an empty list, so InitModel's loops simply add nothing.
template <class T>
std::vector<Ref<T>> rows(const Json& set, const char* key) {
    if (!present(set, key)) return {};
    const Json& v = set[key];
    if (v.isObject()) return {Bean::makeBean<T>(v)};
    return Bean::makeBeanList<T>(v);
}

int myPlayerId() {
    auto p = PlayerDataSet::getPlayer();
    return p ? p->id : 0;
}

void toast(bool show, const char* key) {
    if (show) UIManager::playToast(Locale::get(key));
}

}  // namespace

void RaidDataSet::InitModel(const Json& json) {
    // The tables may come wrapped in raid_model_set or stand at the top level.
    Json set = present(json, "raid_model_set") ? json["raid_model_set"] : json;
    auto consts = rows<RaidConstModel>(set, "const");
    // An absent const table yields a default-built row instead of null. Before InitModel has run
    // _const is null, which is why its readers test it.
    _const = consts.empty() ? engine::makeRef<RaidConstModel>() : consts.front();
    _models.clear();
    for (auto& r : rows<RaidModel>(set, "model")) _models.set(r->id, r);
    _floors.clear();
    // The two maxima are taken separately over all floor groups: floors (2, 10) and (3, 5) give
    // MaxTier 3 and MaxLevel 10, even if no floor (3, 10) exists.
    MaxTier = MaxLevel = 0;
    for (auto& r : rows<RaidFloorModel>(set, "floor")) {
        _floors[r->id][{r->tier, r->level}] = r;
        MaxTier = std::max(MaxTier, r->tier);
        MaxLevel = std::max(MaxLevel, r->level);
    }
    _bosses.clear();
    for (auto& r : rows<RaidBossModel>(set, "boss")) _bosses.set(r->id, r);
    _prizes.clear();
    _totalWeights.clear();
    for (auto& r : rows<RaidRewardModel>(set, "reward")) {
        _prizes[r->id][r->reward_grade].push_back(r);
        // A new sum starts at 0, so weights 30 and 70 in one grade give 100. The totals must be
        // cleared along with _prizes, or a reload would add the weights a second time.
        _totalWeights[r->id][r->reward_grade] += r->weight;
    }
    _grades.clear();
    for (auto& r : rows<RaidRewardGradeModel>(set, "reward_grade")) _grades[r->id].push_back(r);
    RefreshTimer = std::make_unique<foundation::RemainTimer>();
    RefreshTimer->setCompleteCallback([] { OnCompleteRefreshTimer(); });
    // The countdown that would have freed a pending refresh is gone with the old timer: the lists may be asked again.
    CanRefresh = true;
    // The player's raids come again with the sign-in; the finished flag and the last fight stay as they are.
    clearRaids();
}

void RaidDataSet::clearRaids() {
    _myJoin.clear();
    _joined.clear();
    _other.clear();
    _members.clear();
    RaidSeason = nullptr;
    PlayerRaid = nullptr;
    _mine.clear();
}

void RaidDataSet::ClearPlayerSessionData() {
    clearRaids();
    BattleRaidInfo = nullptr;
    BattleRewardList.clear();
    BattleHeartState = 0;
    IsMyRaidFinished = false;
    CanRefresh = true;
}

void RaidDataSet::SetRaidSeason(const Json& json) {
    if (json.isObject()) RaidSeason = Bean::makeBean<features::RaidSeason>(json);
}

void RaidDataSet::SetPlayerRaid(const Json& json) {
    if (json.isObject()) PlayerRaid = Bean::makeBean<features::PlayerRaid>(json);
}

void RaidDataSet::SetMyBattleInfo(const Json& json) {
    if (json.isArray()) {
        _mine.clear();
        // Adding through the overload below keeps ids unique: an id repeated in the array ends up
        // once, with the later data in the earlier place.
        for (auto& r : Bean::makeBeanList<RaidBattleInfo>(json)) SetMyBattleInfo(r);
    } else if (json.isObject()) {
        SetMyBattleInfo(Bean::makeBean<RaidBattleInfo>(json));
    } else {
        _mine.clear();
    }
}

void RaidDataSet::SetMyBattleInfo(const Ref<RaidBattleInfo>& raid) {
    for (auto& r : _mine)
        if (r->battle_id == raid->battle_id) {
            // Replaced in place to keep the order, since GetMyLastBattleInfo takes the first raid
            // that fits.
            r = raid;
            return;
        }
    _mine.push_back(raid);
}

void RaidDataSet::SetMyJoinPlayerRaidBattle(const Json& array) {
    // Anything but an array leaves the present entries alone, whereas SetOtherRaidBattleInfo
    // empties its store in that case.
    if (!array.isArray()) return;
    _myJoin.clear();
    for (auto& r : Bean::makeBeanList<PlayerRaidBattle>(array)) _myJoin.set(r->battle_id, r);
}

void RaidDataSet::SetMyJoinRaidBattleInfo(const Json& array) {
    if (!array.isArray()) return;
    _joined.clear();
    for (auto& r : Bean::makeBeanList<RaidBattleInfo>(array)) _joined.set(r->battle_id, r);
}

void RaidDataSet::SetOtherRaidBattleInfo(const Json& array) {
    _other.clear();
    if (!array.isArray()) return;
    for (auto& r : Bean::makeBeanList<RaidBattleInfo>(array)) _other.set(r->battle_id, r);
}

void RaidDataSet::AddOtherRaidBattleInfo(const Json& json) {
    if (!json.isObject()) return;
    auto raid = Bean::makeBean<RaidBattleInfo>(json);
    if (raid->is_clear)
        _other.erase(raid->battle_id);
    else
        _other.set(raid->battle_id, raid);
}

void RaidDataSet::SetRaidMemberView(const Json& array) {
    if (!array.isArray()) return;
    // Views are added to those already held, without clearing first, so participants from earlier
    // replies can still be looked up.
    for (auto& r : Bean::makeBeanList<RaidMemberView>(array)) _members.set(r->player_id, r);
}

void RaidDataSet::SetIsMyRaidFinished(bool finished) {
    // Subscribers hear of changes only. ClearPlayerSessionData writes the flag directly and
    // publishes nothing.
    if (IsMyRaidFinished == finished) return;
    IsMyRaidFinished = finished;
    foundation::MM::pub(foundation::MMKey::RaidCheckMyRaidFinished);
}

void RaidDataSet::AfterBattle(const Json& raid, const std::vector<foundation::ResultItemRef>* rewards,
                              const std::string& heartState) {
    BattleRaidInfo = raid.isObject() ? Bean::makeBean<RaidBattleInfo>(raid) : nullptr;
    BattleRewardList = rewards ? *rewards : std::vector<foundation::ResultItemRef>{};
    BattleHeartState = 0;
    if (heartState.empty()) return;
    char* end = nullptr;
    long v = std::strtol(heartState.c_str(), &end, 10);
    // The whole text has to be a number: "12" is kept as 12, while "12a" stops at the letter, is
    // logged and leaves the state at 0.
    if (end && *end == 0)
        BattleHeartState = static_cast<int>(v);
    else
        foundation::Log::e("[RaidDataSet] a heart state that is no number: ", heartState);
}

Ref<RaidFloorModel> RaidDataSet::GetFloorModel(int floorGroupId, int tier, int level) {
    auto g = _floors.find(floorGroupId);
    if (g == _floors.end()) return nullptr;
    auto f = g->second.find({tier, level});
    return f == g->second.end() ? nullptr : f->second;
}

std::vector<Ref<RaidRewardModel>> RaidDataSet::GetRewardModelList(int rewardGroupId, int grade) {
    auto g = _prizes.find(rewardGroupId);
    if (g == _prizes.end()) return {};
    auto l = g->second.find(grade);
    return l == g->second.end() ? std::vector<Ref<RaidRewardModel>>{} : l->second;
}

std::vector<Ref<RaidRewardGradeModel>> RaidDataSet::GetRewardGradeList(int rewardGroupId) {
    auto g = _grades.find(rewardGroupId);
    return g == _grades.end() ? std::vector<Ref<RaidRewardGradeModel>>{} : g->second;
}

// Gives 0 for an unknown group or grade, so a caller that divides by the total must check it
// first.
int RaidDataSet::GetRewardModelTotalWeight(int rewardGroupId, int grade) {
    auto g = _totalWeights.find(rewardGroupId);
    if (g == _totalWeights.end()) return 0;
    auto w = g->second.find(grade);
    return w == g->second.end() ? 0 : w->second;
}

Ref<RaidRewardGradeModel> RaidDataSet::GetRewardGradeModel(int rewardGroupId, int grade) {
    for (auto& r : GetRewardGradeList(rewardGroupId))
        if (r->grade == grade) return r;
    return nullptr;
}

int RaidDataSet::CurrentRewardGroup() {
    auto model = RaidSeason ? GetModel(RaidSeason->raid_id) : nullptr;
    return model ? model->reward_id : 0;
}

Ref<RaidRewardGradeModel> RaidDataSet::CurrentRewardGradeModel() {
    return PlayerRaid ? GetRewardGradeModel(CurrentRewardGroup(), PlayerRaid->reward_grade) : nullptr;
}

std::vector<Ref<PlayerRaidBattle>> RaidDataSet::GetMyJoinPlayerRaidBattleList() { return _myJoin.values(); }

std::vector<Ref<RaidBattleInfo>> RaidDataSet::GetOtherRaidBattleInfoList() { return _other.values(); }

Ref<RaidBattleInfo> RaidDataSet::GetMyRaidBattleInfo(int64_t battleId) {
    for (auto& r : _mine)
        if (r->battle_id == battleId) return r;
    return nullptr;
}

Ref<RaidBattleInfo> RaidDataSet::GetMyLastBattleInfo() {
    for (auto& r : _mine)
        if (!r->isRaidEnd() && !r->can_assist) return r;
    return nullptr;
}

std::string RaidDataSet::GetTierStr(int tier) { return Locale::getValue("RAID.TIER", ZUtil::commaNotation(tier)); }

std::string RaidDataSet::GetTierLevelStr(int tier, int level) {
    return GetTierStr(tier) + " / " + Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(level));
}

std::string RaidDataSet::GetBossName(int bossId) {
    auto boss = GetBossModel(bossId);
    return boss ? boss->GetName() : std::string();
}

std::vector<std::shared_ptr<CombatUnitInfo>> RaidDataSet::MakeRaidBossInfo(const RaidBattleInfo& raid) {
    auto row = GetBossModel(raid.boss_id);
    if (!row) return {};
    auto look = BossLook::Of(*row, CombatUnitType::boss);
    look.level = raid.level;
    // Tier and level count from 1, so tier 1, level 1 keeps the row's own values. Tier 2, level 3
    // gives l = 2 and t = 1: attack is multiplied by 1.08 to the power 77, defence gains 6 + 220 =
    // 226 and penetration gains 102. Health does not scale here; both its maximum and what is left
    // come from the raid.
    int l = raid.level - 1, t = raid.tier - 1;
    auto info = MakeBossRecord(*row, look, row->atk * BBNumber::Pow(BBNumber(1.08f), static_cast<double>(l + 75 * t)),
                               BBNumber(row->def + static_cast<float>(3 * l + 220 * t)), raid.maxHp,
                               BBNumber((row->penetration + 100.0f * static_cast<float>(t)) + static_cast<float>(l)));
    info->m_remainHp = raid.remainHp;
    return {info};
}

// The checks run in a fixed order and the first to fail gives the only toast, so their order
// decides which reason the player reads.
bool RaidDataSet::CanBattle(const Ref<RaidBattleInfo>& raid, bool playWarningToast) {
    if (!raid) {
        toast(playWarningToast, "SERVER_invalid_state");
        return false;
    }
    if (raid->is_battle) {
        toast(playWarningToast, "SERVER_raid_already_battle");
        return false;
    }
    // Without an entry of the player's the count is the summoner's allowance, for anybody's raid.
    auto entry = GetMyJoinPlayerRaidBattle(raid->battle_id);
    int count = entry ? entry->remain_battle_count : (_const ? _const->my_battle_count : 0);
    if (count == 0) {
        toast(playWarningToast, "SERVER_raid_no_entry_count");
        return false;
    }
    // Server time decides, not the device clock, and a raid exactly at end_at still counts as
    // open.
    if (TimeControl::getCurrentServerTime() > raid->end_at) {
        toast(playWarningToast, "SERVER_raid_pass_time");
        return false;
    }
    return true;
}

bool RaidDataSet::CanSweep(const Ref<RaidBattleInfo>& raid, bool playWarningToast) {
    if (!CanBattle(raid, true)) return false;
    // Tested after the conditions of a fight, so the toast about the level appears only for a raid
    // that could be fought.
    bool can = CheckCanSweep(*raid);
    if (!can) toast(playWarningToast, "SERVER_raid_cannnot_sweep_level");
    return can;
}

bool RaidDataSet::CheckCanSweep(int tier, int level) {
    if (!PlayerRaid) return false;
    // Tier outranks level. With a sweep record of tier 3, level 5, any level of tier 2 passes and
    // so does tier 3, level 5, but tier 3, level 6 and tier 4, level 1 do not.
    return tier < PlayerRaid->sweep_tier || (tier == PlayerRaid->sweep_tier && level <= PlayerRaid->sweep_level);
}

std::pair<int, int> RaidDataSet::GetBattleCount(const RaidBattleInfo& raid) {
    int limit = 0;
    if (_const) limit = raid.summon_player_id == myPlayerId() ? _const->my_battle_count : _const->other_battle_count;
    auto entry = GetMyJoinPlayerRaidBattle(raid.battle_id);
    // Without an entry the player counts as not having fought yet. With allowances of 3 for an own
    // raid and 1 for another's, an untouched raid of somebody else gives (1, 1), and an own raid
    // with 2 fights left gives (3, 2).
    return {limit, entry ? entry->remain_battle_count : limit};
}

void RaidDataSet::Refresh() {
    CanRefresh = false;
    if (!RefreshTimer) {
        RefreshTimer = std::make_unique<foundation::RemainTimer>();
        RefreshTimer->setCompleteCallback([] { OnCompleteRefreshTimer(); });
    }
    // The timer takes an end time and not a duration: called at server time 1000, it runs until
    // 1010, and its callback then lifts the block set above.
    RefreshTimer->setTime(TimeControl::getCurrentServerTime() + REFRESH_SECONDS);
}

// Only asks and does not start the delay. The caller has to run Refresh when the request goes out,
// or the next attempt passes at once.
bool RaidDataSet::TryRefresh() {
    if (CanRefresh) return true;
    int left = RefreshTimer ? RefreshTimer->getRemainCount() : 0;
    UIManager::playToast(Locale::getValue("RAID.TOAST_REFRESH_DELAY_TIME", ZUtil::commaNotation(left)));
    return false;
}

}  // namespace features
