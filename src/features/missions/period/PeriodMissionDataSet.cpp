/*
 * Keeps the period mission tables and the player's progress in static maps, nested by mission id,
 * then by day, step or objective where needed. InitModel fills the tables and empties the player
 * maps, so player data has to be set after it. The setters replace whole entries by key, and the
 * lookups answer null or nullopt for unknown keys instead of adding them. UpdateReddot condenses
 * the stored states into one flag per mission.
 */
#include "features/missions/period/PeriodMissionDataSet.h"

#include "features/missions/data/MissionRows.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"

namespace features {

using Json = engine::Json;

// Days are 24-hour spans counted from start_at, not calendar days: 90000 seconds after the start
// is day 2. Only the upper end is capped. One hour before the start truncates to 0 and still gives
// day 1, while two full days before gives -1, below every tab.
int PlayerPeriodMission::GetCurrentDay() const {
    int64_t elapsed = (foundation::TimeControl::getCurrentServerTime() - start_at) / 86400;  // truncates toward 0
    int64_t day = elapsed + 1;
    return day >= PeriodMissionDataSet::MAX_DAY ? PeriodMissionDataSet::MAX_DAY : static_cast<int>(day);
}

void PeriodMissionDataSet::InitModel(const Json& json) {
    Json set = json.isObject() ? json["period_mission"] : Json();
    // A missing section or a key that is not an array yields a null Json, so a partial answer
    // leaves that table empty.
    auto rows = [&](const char* key) { return set.isObject() && set[key].isArray() ? set[key] : Json(); };
    _modelDic = {};
    eachRow<PeriodMissionModel>(rows("model"), [](const Ref<PeriodMissionModel>& row) { _modelDic.set(row->id, row); });
    _detailModelDic = {};
    // The totals are built up with +=, so they must be emptied with the detail rows; otherwise a
    // second load would add to the first. Rows scoring 10, 20 and 30 make a total of 60.
    _totalScoreDic = {};
    eachRow<PeriodMissionDetailModel>(rows("model_detail"), [](const Ref<PeriodMissionDetailModel>& row) {
        _detailModelDic[row->period_mission_id][row->day].set(row->id, row);
        _totalScoreDic[row->period_mission_id] += row->reward_score;
    });
    _scoreModelDic = {};
    eachRow<PeriodMissionScoreModel>(rows("model_score"), [](const Ref<PeriodMissionScoreModel>& row) {
        _scoreModelDic[row->period_mission_id].set(row->id, row);
    });
    // Progress from before the load is dropped as well, along with the red dots derived from it.
    _playerMissionDic = {};
    _playerDetailDic = {};
    _playerCountDic = {};
    _reddotDic = {};
}

std::string PeriodMissionDataSet::GetTitle(int id) {
    auto row = GetModel(id);
    return row ? foundation::Locale::get(row->title_locale_key) : "";
}
std::string PeriodMissionDataSet::GetDesc(int id) {
    auto row = GetModel(id);
    return row ? foundation::Locale::get(row->desc_locale_key) : "";
}

// An unknown mission or day gives nullopt, which callers can tell apart from an empty list.
std::optional<PeriodMissionDataSet::List<PeriodMissionDetailModel>> PeriodMissionDataSet::GetDetailModelList(int id,
                                                                                                             int day) {
    auto* days = _detailModelDic.find(id);
    auto* rows = days ? days->find(day) : nullptr;
    if (!rows) return std::nullopt;
    return rows->values();
}

Ref<PeriodMissionDetailModel> PeriodMissionDataSet::GetDetailModel(int id, int day, int detailId) {
    auto* days = _detailModelDic.find(id);
    auto* rows = days ? days->find(day) : nullptr;
    return rows ? rows->get(detailId, nullptr) : nullptr;
}

std::optional<PeriodMissionDataSet::List<PeriodMissionScoreModel>> PeriodMissionDataSet::GetScoreModelList(int id) {
    auto* steps = _scoreModelDic.find(id);
    if (!steps) return std::nullopt;
    return steps->values();
}

Ref<PeriodMissionScoreModel> PeriodMissionDataSet::GetScoreModel(int id, int stepId) {
    auto* steps = _scoreModelDic.find(id);
    return steps ? steps->get(stepId, nullptr) : nullptr;
}

Ref<PlayerPeriodMissionDetail> PeriodMissionDataSet::GetPlayerDetail(int id, int day, int detailId) {
    auto* days = _playerDetailDic.find(id);
    auto* states = days ? days->find(day) : nullptr;
    return states ? states->get(detailId, nullptr) : nullptr;
}

// Flattens the states of all days into one list; a caller that cares about the day reads it from
// each state.
std::optional<PeriodMissionDataSet::List<PlayerPeriodMissionDetail>> PeriodMissionDataSet::GetPlayerDetailList(int id) {
    auto* days = _playerDetailDic.find(id);
    if (!days) return std::nullopt;
    List<PlayerPeriodMissionDetail> out;
    for (auto& [day, states] : *days)
        for (auto& [detailId, s] : states) out.push_back(s);
    return out;
}

std::optional<PeriodMissionDataSet::List<PlayerPeriodMissionDetail>> PeriodMissionDataSet::GetPlayerDetailList(
    int id, int day) {
    auto* days = _playerDetailDic.find(id);
    auto* states = days ? days->find(day) : nullptr;
    if (!states) return std::nullopt;
    return states->values();
}

// Counts are kept per mission and objective, so details with the same objective share one count
// whatever their day.
Ref<PlayerPeriodMissionCount> PeriodMissionDataSet::GetPlayerCount(int id, MissionObjective objective) {
    auto* counts = _playerCountDic.find(id);
    return counts ? counts->get(objective, nullptr) : nullptr;
}

// Replaces the stored reference, so a holder of the earlier one keeps seeing old values until it
// looks the mission up again.
void PeriodMissionDataSet::SetPlayerMission(const Ref<PlayerPeriodMission>& state) {
    if (state) _playerMissionDic.set(state->period_mission_id, state);
}
void PeriodMissionDataSet::SetPlayerMission(const Json& json) {
    eachObject(json, [](const Json& o) { SetPlayerMission(Bean::makeBean<PlayerPeriodMission>(o)); });
}
void PeriodMissionDataSet::SetPlayerDetail(const Ref<PlayerPeriodMissionDetail>& state) {
    if (state) _playerDetailDic[state->period_mission_id][state->day].set(state->detail_id, state);
}
void PeriodMissionDataSet::SetPlayerDetail(const Json& json) {
    eachObject(json, [](const Json& o) { SetPlayerDetail(Bean::makeBean<PlayerPeriodMissionDetail>(o)); });
    // Only an array refreshes the red dots; a single object changes the stored state alone.
    if (json.isArray()) UpdateReddot();
}
void PeriodMissionDataSet::SetPlayerCount(const Ref<PlayerPeriodMissionCount>& count) {
    if (count) _playerCountDic[count->period_mission_id].set(count->objective, count);
}
void PeriodMissionDataSet::SetPlayerCount(const Json& json) {
    eachObject(json, [](const Json& o) { SetPlayerCount(Bean::makeBean<PlayerPeriodMissionCount>(o)); });
}

void PeriodMissionDataSet::UpdateReddot() {
    // Walks the missions the player has state for, so those must be set before their details for
    // the dots to include them.
    for (auto& [id, state] : _playerMissionDic) UpdateReddot(id);
}

void PeriodMissionDataSet::UpdateReddot(int id) {
    // Clearing first removes an outdated flag, also when the player has no state for this mission.
    _reddotDic.set(id, false);
    auto p = GetPlayerMission(id);
    if (!p) return;
    int today = p->GetCurrentDay();
    if (auto details = GetPlayerDetailList(id))
        for (auto& d : *details)
            if (d->day <= today && d->state == MissionState::CanClear) {
                // One claimable detail on a day already reached is enough; the break ends only
                // this scan, and the score check below still runs.
                _reddotDic.set(id, true);
                break;
            }
    // Only the step right after the last claimed one is tested, so step ids must be consecutive
    // within a mission. With get_score_id 2 and a score of 50, step 3 at 40 lights the dot; after
    // the last step the lookup gives null and nothing is set.
    if (auto next = GetScoreModel(id, p->get_score_id + 1); next && p->score >= next->score) _reddotDic.set(id, true);
}

}  // namespace features
