// The islands wallet and shop rows, the pass with its level arithmetic and red dots, the missions, and the
// ranking, reward and battle log records.
#include <algorithm>

#include "features/battle/data/BattleParse.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"

namespace features {

using engine::Json;
using foundation::ResultItemUtil;
namespace ij = islands_json;

// ---------------------------------------------------------------------------------------------------------------
// Wallet and shop

void IslandsDataSet::ApplyWallet(const Json& json) {
    // A value that is not an object leaves the wallet as it was. An object replaces the whole
    // wallet, so nothing of the old one carries over, unlike in MergeWallet, which patches the
    // existing object in place.
    if (!json.isObject()) return;
    _wallet = Bean::makeBean<PlayerIslandsWallet>(json);
}

void IslandsDataSet::MergeWallet(const Json& json) {
    if (!json.isObject()) return;
    // Patch needs an object to work on, so a partial update that arrives before any full wallet
    // starts from an empty one.
    if (!_wallet) _wallet = engine::makeRef<PlayerIslandsWallet>();
    _wallet->Patch(json);
}

void IslandsDataSet::ApplyShopList(const Json& array) { _shopList = ij::beans<IslandsShopModel>(array); }

// ---------------------------------------------------------------------------------------------------------------
// Pass

namespace {

// Both sort helpers dereference each row without a check, so the lists passed in must not hold
// null refs.
void sortByContentThenLevel(std::vector<Ref<IslandsPassModel>>& rows) {
    stableSort(rows, [](const auto& a, const auto& b) {
        return a->content_id != b->content_id ? a->content_id < b->content_id : a->level < b->level;
    });
}

void sortByLevel(std::vector<Ref<IslandsPassModel>>& rows) {
    stableSort(rows, [](const auto& a, const auto& b) { return a->level < b->level; });
}

}  // namespace

void IslandsDataSet::ApplyPassModels(const Json& set) {
    // Cleared before the search, so a set with none of the three keys leaves an empty table and no
    // rows of an earlier one.
    _passModelAllList.clear();
    for (auto key : {"pass", "islands_pass", "_islands_pass"})
        if (auto arr = ij::array(set, key); arr.isArray()) {
            // The first key that holds an array wins, even when that array is empty; the later
            // names are then not tried.
            _passModelAllList = ij::beans<IslandsPassModel>(arr);
            break;
        }
    sortByContentThenLevel(_passModelAllList);
}

void IslandsDataSet::ApplyPassPage(const Json& r) {
    if (!r.isObject()) return;
    ApplySeasonOf(r);
    // The player's pass and the purchase state are replaced only when the response carries them.
    // The page list and the four numbers below are overwritten on every page, and a missing number
    // falls back to 0.
    if (auto p = ij::object(r, PlayerIslandsPass::KEY); p.isObject())
        _playerIslandsPass = Bean::makeBean<::features::PlayerIslandsPass>(p);
    _passPageList = ij::beans<IslandsPassModel>(ij::array(r, "islands_pass_list"));
    // The level arithmetic adds up pass_exp row by row and stops early, so it gives correct
    // results only on rows in ascending level order.
    sortByLevel(_passPageList);
    if (auto s = ij::object(r, "islands_pass_purchase_state"); s.isObject())
        _passPurchaseState = Bean::makeBean<IslandsPassPurchaseState>(s);
    _passWeeklyCap = Bean::GetJsonInt(r, "islands_pass_weekly_cap", 0);
    _passAddExp = Bean::GetJsonInt(r, "islands_pass_add_exp", 0);
    _passAddExpCash = Bean::GetJsonInt(r, "islands_pass_add_exp_cash", 0);
    _passMaxLevel = Bean::GetJsonInt(r, "islands_pass_max_level", 0);
    // Has to come last: the flag is computed from the pass and the page rows stored above.
    RefreshIslandsPassRewardRedFromLocal();
}

void IslandsDataSet::ApplyPlayerIslandsPass(const Json& json) {
    if (!json.isObject()) return;
    _playerIslandsPass = Bean::makeBean<::features::PlayerIslandsPass>(json);
    RefreshIslandsPassRewardRedFromLocal();
}

void IslandsDataSet::ApplyPassPurchaseState(const Json& json) {
    if (json.isObject()) _passPurchaseState = Bean::makeBean<IslandsPassPurchaseState>(json);
}

// Picks the rows the pass getters below work on: the page's own list first, then the table rows of
// the content the player's pass names, then the whole table. The last case can hold the same level
// once per content, and GetIslandsPassModel then returns the row with the lowest content_id.
std::vector<Ref<IslandsPassModel>> IslandsDataSet::GetIslandsPassList() {
    if (!_passPageList.empty()) return _passPageList;
    if (_playerIslandsPass && _playerIslandsPass->content_id >= 1) {
        std::vector<Ref<IslandsPassModel>> rows;
        for (auto& r : _passModelAllList)
            if (r->content_id == _playerIslandsPass->content_id) rows.push_back(r);
        sortByLevel(rows);
        return rows;
    }
    return _passModelAllList;
}

Ref<IslandsPassModel> IslandsDataSet::GetIslandsPassModel(int level) {
    for (auto& r : GetIslandsPassList())
        if (r && r->level == level) return r;
    return nullptr;
}

// The fallback is a new object on each call and is not stored, so callers need no null check, but
// changes made to it are lost. The next two getters work the same way.
Ref<::features::PlayerIslandsPass> IslandsDataSet::PlayerIslandsPass() {
    return _playerIslandsPass ? _playerIslandsPass : engine::makeRef<::features::PlayerIslandsPass>();
}
Ref<IslandsPassPurchaseState> IslandsDataSet::PassPurchaseState() {
    return _passPurchaseState ? _passPurchaseState : engine::makeRef<IslandsPassPurchaseState>();
}
Ref<IslandsRed> IslandsDataSet::Red() { return _red ? _red : engine::makeRef<IslandsRed>(); }

namespace {

int passScore(const Ref<PlayerIslandsPass>& p) { return p ? p->score : 0; }

}  // namespace

// pass_exp is the cost of one level, not a running total, so the thresholds are summed here. With
// costs 100, 150 and 200 the sums are 100, 250 and 450; a score of 260 passes the first two and
// gives level 2. Without a pass the score is 0.
int IslandsDataSet::GetIslandsPassReachedLevel() {
    int score = passScore(_playerIslandsPass), sum = 0, reached = 0;
    for (auto& row : GetIslandsPassList()) {
        if (!row) continue;
        sum += row->pass_exp;
        if (score < sum) break;
        reached = row->level;
    }
    return reached;
}

// The part of the score that falls into level n, capped at that level's cost. With costs 100, 150
// and 200 and a score of 260, level 2 gives min(160, 150) = 150 and level 3 gives min(10, 200) =
// 10.
int IslandsDataSet::GetIslandsPassLevelCurrentExp(int n) {
    int score = passScore(_playerIslandsPass), sum = 0;
    for (auto& row : GetIslandsPassList()) {
        if (!row) continue;
        if (row->level >= n) {
            // The rows ascend, so meeting a higher level first means that n has no row.
            if (row->level != n) return 0;
            int rem = score - sum;
            // A level without a cost has no range to fill, so it counts as 1 once the score
            // exceeds the sum before it, else 0.
            if (row->pass_exp < 1) return rem > 0 ? 1 : 0;
            return rem < 0 ? 0 : std::min(rem, row->pass_exp);
        }
        sum += row->pass_exp;
    }
    return 0;
}

float IslandsDataSet::GetIslandsPassLevelProgress(int n) {
    int score = passScore(_playerIslandsPass), sum = 0;
    for (auto& row : GetIslandsPassList()) {
        if (!row) continue;
        if (row->level >= n) {
            if (row->level != n) return 0;
            // Handled apart to avoid dividing by zero: a level without a cost is full as soon as
            // the score reaches the sum before it.
            if (row->pass_exp < 1) return score < sum ? 0.f : 1.f;
            // The cast keeps the fraction that integer division would drop: 10 points into a level
            // costing 200 give 0.05. The clamp holds levels not yet begun at 0 and passed ones at
            // 1.
            double p = static_cast<double>(score - sum) / row->pass_exp;
            return static_cast<float>(std::clamp(p, 0.0, 1.0));
        }
        sum += row->pass_exp;
    }
    return 0;
}

// The larger of the page's stated maximum and the highest row, so a page without the number still
// yields a usable level.
int IslandsDataSet::GetIslandsPassMaxConfiguredLevel() {
    int best = _passMaxLevel;
    for (auto& row : GetIslandsPassList())
        if (row) best = std::max(best, row->level);
    return best;
}

bool IslandsDataSet::HasClaimableIslandsPassReward() {
    if (!_playerIslandsPass) return false;
    int reached = GetIslandsPassReachedLevel();
    for (auto& row : GetIslandsPassList()) {
        if (!row || row->level > reached) continue;
        // A track's claimed level is a high-water mark: a row is open when it lies above that
        // mark, has a reward in the slot and the track is unlocked. One such slot is enough.
        for (int slot = 0; slot < IslandsPassModel::RewardSlotCount; ++slot)
            if (row->HasReward(slot) && _playerIslandsPass->IsTrackUnlocked(slot) &&
                _playerIslandsPass->GetClaimedLevel(slot) < row->level)
                return true;
    }
    return false;
}

void IslandsDataSet::RefreshIslandsPassRewardRedFromLocal() {
    // Without rows nothing can be judged, so the flag already held in _red stays instead of being
    // reset to false.
    if (GetIslandsPassList().empty()) return;
    if (!_red) _red = engine::makeRef<IslandsRed>();
    _red->has_islands_pass_reward = HasClaimableIslandsPassReward();
}

bool IslandsDataSet::HasIslandsPassEntryRedDot() {
    // Combines the stored flag with a fresh calculation, so the dot shows as soon as either finds
    // a pass reward, or when a mission reward waits.
    return Red()->has_islands_pass_reward || HasClaimableIslandsMissionReward() || HasClaimableIslandsPassReward();
}

// Rebuilds the reward lines of a claim by comparing the claimed levels before it with the pass
// after it. Each track covers the levels above the old mark up to and including the new one: from
// 2 to 5 yields the rewards of levels 3, 4 and 5. The advanced and premium tracks count only while
// their flag is set.
IslandsDataSet::Lines IslandsDataSet::CollectClaimedPassRewards(int oldBase, int oldAdvanced, int oldPremium,
                                                                const ::features::PlayerIslandsPass& now) {
    Lines out;
    for (auto& row : GetIslandsPassList()) {
        if (!row) continue;
        if (oldBase < row->level && row->level <= now.base_level) AppendClaimedPassReward(out, *row, 0);
        if (now.is_advanced && oldAdvanced < row->level && row->level <= now.advanced_level)
            AppendClaimedPassReward(out, *row, 1);
        if (now.is_premium && oldPremium < row->level && row->level <= now.premium_level)
            AppendClaimedPassReward(out, *row, 2);
    }
    return out;
}

void IslandsDataSet::AppendClaimedPassReward(Lines& list, const IslandsPassModel& row, int slot) {
    auto r = row.GetReward(slot);
    // An empty slot or a reward without a positive amount adds no line.
    if (r.target == IslandsTarget::None || r.amount < 1) return;
    list.push_back(ResultItemUtil::MakeResultItem(r.target, r.id, r.amount));
}

// ---------------------------------------------------------------------------------------------------------------
// Missions

bool IslandsDataSet::CompareMissionModel(const IslandsMissionModel& a, const IslandsMissionModel& b) {
    return a.mission_id != b.mission_id ? a.mission_id < b.mission_id : a.idx < b.idx;
}

void IslandsDataSet::ApplyMissionModels(const Json& set) {
    // The dictionary and both lists are emptied before the array is looked for, so a set without
    // missions clears the old ones too.
    _missionModelDic.clear();
    _missionModelListByAchievement[0].clear();
    _missionModelListByAchievement[1].clear();
    Json arr;
    // The assignment inside the condition keeps the array after the break. When no key matches,
    // arr holds the last failed lookup, which the check below catches.
    for (auto key : {"mission", "islands_mission", "_islands_mission"})
        if (arr = ij::array(set, key); arr.isArray()) break;
    if (!arr.isArray()) return;
    for (auto& row : ij::beans<IslandsMissionModel>(arr)) {
        // Ids and steps start at 1; rows without them could not be looked up and are dropped.
        if (row->mission_id <= 0 || row->idx <= 0) continue;
        _missionModelDic[row->mission_id][row->idx] = row;
        // Only the value 1 marks an achievement; any other value goes to the normal list.
        _missionModelListByAchievement[row->is_achievement == 1 ? 1 : 0].push_back(row);
    }
    for (auto& [k, list] : _missionModelListByAchievement)
        stableSort(list, [](const auto& a, const auto& b) { return CompareMissionModel(*a, *b); });
}

Ref<IslandsMissionModel> IslandsDataSet::GetIslandsMissionModel(int missionId, int step) {
    auto it = _missionModelDic.find(missionId);
    if (it == _missionModelDic.end()) return nullptr;
    auto s = it->second.find(step);
    return s == it->second.end() ? nullptr : s->second;
}

std::vector<Ref<IslandsMissionModel>> IslandsDataSet::GetIslandsMissionModelsByMissionId(int missionId) {
    std::vector<Ref<IslandsMissionModel>> out;
    if (auto it = _missionModelDic.find(missionId); it != _missionModelDic.end())
        for (auto& [idx, row] : it->second) out.push_back(row);
    return out;
}

const std::vector<Ref<IslandsMissionModel>>& IslandsDataSet::GetIslandsMissionModelList(bool isAchievement) {
    return _missionModelListByAchievement[isAchievement ? 1 : 0];
}

std::vector<Ref<IslandsMissionView>> IslandsDataSet::GetIslandsMissionViewList(bool isAchievement) {
    std::vector<Ref<IslandsMissionView>> out;
    for (auto& v : _missionViewList)
        if (v->IsAchievement() == isAchievement) out.push_back(v);
    stableSort(out, [](const auto& a, const auto& b) { return CompareMissionModel(*a, *b); });
    return out;
}

// Returns the first view of the mission at whatever step it stands. MergeMissionProgress relies on
// this to update a view in place when the step moves on.
Ref<IslandsMissionView> IslandsDataSet::GetIslandsMissionView(int missionId) {
    for (auto& v : _missionViewList)
        if (v->mission_id == missionId) return v;
    return nullptr;
}

Ref<IslandsMissionView> IslandsDataSet::GetIslandsMissionView(int missionId, int step) {
    for (auto& v : _missionViewList)
        if (v->mission_id == missionId && v->idx == step) return v;
    return nullptr;
}

int64_t IslandsDataSet::GetPlayerIslandsMissionCount(const std::string& objective) {
    if (objective.empty()) return 0;
    auto it = _missionCountDic.find(objective);
    return it == _missionCountDic.end() ? 0 : it->second;
}

void IslandsDataSet::ApplyMissionPage(const Json& r) {
    HasLoadedMissionPage = true;
    _missionViewList = ij::beans<IslandsMissionView>(ij::array(r, IslandsMissionView::KEY));
    // The counters must be filled before the loop over the views, which looks up each view's
    // objective in them.
    _missionCountDic.clear();
    for (auto& c : ij::beans<PlayerIslandsMissionCount>(ij::array(r, PlayerIslandsMissionCount::KEY)))
        if (!c->objective.empty()) _missionCountDic[c->objective] = c->count;
    for (auto& v : _missionViewList) {
        // A view without a current step is taken to stand at its own step, and one without a count
        // takes its objective's counter.
        if (v->current_idx < 1) v->current_idx = v->idx;
        if (v->current_count < 1) v->current_count = GetPlayerIslandsMissionCount(v->objective);
    }
    RefreshIslandsMissionClearFlags();
}

void IslandsDataSet::ApplyMissionResponse(const Json& r) {
    if (!r.isObject()) return;
    // A response with the view list is a full page and replaces everything; otherwise only the
    // progress entries it carries are merged into the existing views. ApplyMissionPage refreshes
    // the clear flags itself, so only the other branch does it here.
    if (ij::array(r, IslandsMissionView::KEY).isArray()) {
        ApplyMissionPage(r);
    } else {
        // The order matters: finished entries are merged first, so a mission that also appears
        // under the later keys ends in the state given there.
        for (auto key : {PlayerIslandsMission::FINISHED_KEY, PlayerIslandsMission::FINISHED_LIST_KEY,
                         PlayerIslandsMission::KEY, PlayerIslandsMission::LIST_KEY})
            MergeMissionProgressToken(r[key]);
        RefreshIslandsMissionClearFlags();
    }
    if (auto p = ij::object(r, PlayerIslandsPass::KEY); p.isObject()) ApplyPlayerIslandsPass(p);
}

// Accepts one entry or an array of them; any other kind of value is ignored.
void IslandsDataSet::MergeMissionProgressToken(const Json& value) {
    if (value.isObject()) {
        MergeMissionProgress(*Bean::makeBean<PlayerIslandsMission>(value));
    } else if (value.isArray()) {
        for (auto& p : ij::beans<PlayerIslandsMission>(value)) MergeMissionProgress(*p);
    }
}

void IslandsDataSet::MergeMissionProgress(const PlayerIslandsMission& p) {
    if (p.mission_id < 1 || p.current_idx < 1) return;
    auto view = GetIslandsMissionView(p.mission_id);
    if (!view) {
        view = engine::makeRef<IslandsMissionView>();
        view->mission_id = p.mission_id;
        // Stored at once, so a later entry for the same mission finds this view instead of adding
        // a second one.
        _missionViewList.push_back(view);
    }
    // Kept so that the merge cannot lower a count already shown: with 7 remembered and a counter
    // of 5, the view stays at 7.
    int64_t remembered = view->current_count;
    auto row = GetIslandsMissionModel(p.mission_id, p.current_idx);
    if (!row) {
        auto steps = GetIslandsMissionModelsByMissionId(p.mission_id);
        // A step without a row borrows the texts and values of the mission's last listed step.
        if (!steps.empty()) row = steps.back();
    }
    if (row) CopyMissionModelToView(*row, *view);
    // Must follow the copy, which writes the row's own idx. When step 4 borrows the row of step 3,
    // the view still has to report 4.
    view->idx = view->current_idx = p.current_idx;
    view->state = p.state.empty() ? "Ready" : p.state;
    // The objective comes from the copied row, so the counter can only be looked up after the
    // copy.
    view->current_count = std::max(remembered, GetPlayerIslandsMissionCount(view->objective));
    // A step that can be cleared or is cleared has met its goal, so its count is raised to at
    // least the objective value even when the counter lags behind.
    if (view->state == "CanClear" || view->state == "Clear")
        view->current_count = std::max(view->current_count, view->objective_value);
}

void IslandsDataSet::CopyMissionModelToView(const IslandsMissionModel& row, IslandsMissionView& view) {
    // Assigns only the base-class part; the fields the view declares itself keep their values.
    static_cast<IslandsMissionModel&>(view) = row;
}

void IslandsDataSet::RefreshIslandsMissionClearFlags() {
    // Both flags are worked out anew from all views, so a reward that has been claimed stops
    // lighting its dot.
    CanClearIslandsMissionNormal = CanClearIslandsMissionAchievement = false;
    for (auto& v : _missionViewList) {
        if (!v->IsCanClear()) continue;
        (v->IsAchievement() ? CanClearIslandsMissionAchievement : CanClearIslandsMissionNormal) = true;
    }
    if (!_red) _red = engine::makeRef<IslandsRed>();
    _red->has_islands_mission_reward = CanClearIslandsMissionNormal || CanClearIslandsMissionAchievement;
}

bool IslandsDataSet::TryApplyMissionRedDotResponse(const Json& r) {
    auto list = ij::array(r, PlayerIslandsMission::LIST_KEY);
    // A missing or empty list applies nothing and returns false, leaving views and flags
    // untouched. Otherwise the whole response is applied, including any pass it carries.
    if (!list.isArray() || list.empty()) return false;
    ApplyMissionResponse(r);
    return true;
}

bool IslandsDataSet::HasClaimableIslandsMissionReward() {
    return Red()->has_islands_mission_reward || CanClearIslandsMissionNormal || CanClearIslandsMissionAchievement;
}

// ---------------------------------------------------------------------------------------------------------------
// Rankings, reward info, battle logs

void IslandsDataSet::ApplyRankList(const Json& r) {
    if (!r.isObject()) return;
    _rankInfo = Bean::makeBean<IslandsRankInfo>(r);
    // The season is shared with the rest of the data set, so a ranking without one must not
    // overwrite it with null.
    if (_rankInfo->season) _season = _rankInfo->season;
}

void IslandsDataSet::ApplyRewardInfo(const Json& r) {
    if (r.isObject()) _rewardInfoResponse = Bean::makeBean<IslandsRewardInfoResponse>(r);
}

void IslandsDataSet::ApplyBattleLogList(const Json& r) {
    if (r.isObject()) _battleLogInfo = Bean::makeBean<IslandsBattleLogInfo>(r);
}

Ref<IslandsRankInfo> IslandsDataSet::RankInfo() { return _rankInfo ? _rankInfo : engine::makeRef<IslandsRankInfo>(); }
Ref<IslandsRewardInfoResponse> IslandsDataSet::RewardInfo() {
    // Unlike its neighbours, this getter stores the empty object it creates, so repeated calls
    // return the same one until ApplyRewardInfo replaces it.
    if (!_rewardInfoResponse) _rewardInfoResponse = engine::makeRef<IslandsRewardInfoResponse>();
    return _rewardInfoResponse;
}
Ref<IslandsBattleLogInfo> IslandsDataSet::BattleLogInfo() {
    return _battleLogInfo ? _battleLogInfo : engine::makeRef<IslandsBattleLogInfo>();
}

}  // namespace features
