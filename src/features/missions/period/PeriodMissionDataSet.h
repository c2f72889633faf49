/*
 * Holds static, process-wide state for period missions: the tables on one side, the player's runs,
 * details and counts on the other, in dictionaries keyed by the mission id. Setters take either a
 * typed record or the server's json, and getters look the same ids up again. Red dots are kept as
 * results, not worked out on reading, so a change to a run shows in IsReddot once UpdateReddot has
 * run for it.
 */
#pragma once
#include <optional>
#include <vector>

#include "engine/json/Json.h"
#include "features/missions/period/PeriodMissionTables.h"

namespace features {

/// The period mission tables and the player's runs of them: the detail missions of each day, the score track, the
/// counts (which only the period mission page brings) and the red dot of each run.
class PeriodMissionDataSet {
public:
    // The same upper bound as PlayerPeriodMission::GetCurrentDay, whose days run from 1 to 7.
    static constexpr int MAX_DAY = 7;
    template <class T>
    using List = std::vector<Ref<T>>;

    static void InitModel(const engine::Json& json);
    // Null for an id the table lacks, so test the result before use; GetPlayerMission answers the
    // same way for a run the player does not have.
    static Ref<PeriodMissionModel> GetModel(int id) { return _modelDic.get(id, nullptr); }
    static std::string GetTitle(int id);
    static std::string GetDesc(int id);
    // The result is optional, here as in the other list getters: test it before walking the list.
    static std::optional<List<PeriodMissionDetailModel>> GetDetailModelList(int id, int day);
    static Ref<PeriodMissionDetailModel> GetDetailModel(int id, int day, int detailId);
    static std::optional<List<PeriodMissionScoreModel>> GetScoreModelList(int id);
    static Ref<PeriodMissionScoreModel> GetScoreModel(int id, int stepId);
    static int GetTotalScore(int id) { return _totalScoreDic.get(id, 0); }

    static Ref<PlayerPeriodMission> GetPlayerMission(int id) { return _playerMissionDic.get(id, nullptr); }
    static Ref<PlayerPeriodMissionDetail> GetPlayerDetail(int id, int day, int detailId);
    static std::optional<List<PlayerPeriodMissionDetail>> GetPlayerDetailList(int id);
    static std::optional<List<PlayerPeriodMissionDetail>> GetPlayerDetailList(int id, int day);
    static Ref<PlayerPeriodMissionCount> GetPlayerCount(int id, MissionObjective objective);

    static void SetPlayerMission(const Ref<PlayerPeriodMission>& state);
    static void SetPlayerMission(const engine::Json& json);
    static void SetPlayerDetail(const Ref<PlayerPeriodMissionDetail>& state);
    /// An array recomputes every red dot; a single object does not.
    static void SetPlayerDetail(const engine::Json& json);
    static void SetPlayerCount(const Ref<PlayerPeriodMissionCount>& count);
    static void SetPlayerCount(const engine::Json& json);
    static void UpdateReddot();
    // For the change of a single run, such as one claimed detail, where the object form of
    // SetPlayerDetail leaves the dots as they were.
    static void UpdateReddot(int id);
    // A run with no stored result reads as false and shows no dot.
    static bool IsReddot(int id) { return _reddotDic.get(id, false); }

private:
    static inline engine::Dict<int, Ref<PeriodMissionModel>> _modelDic;
    // Three keys deep, like the arguments of GetDetailModel: id, day, detailId. A detail id alone
    // does not name a mission.
    static inline engine::Dict<int, engine::Dict<int, engine::Dict<int, Ref<PeriodMissionDetailModel>>>>
        _detailModelDic;
    static inline engine::Dict<int, int> _totalScoreDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<PeriodMissionScoreModel>>> _scoreModelDic;
    static inline engine::Dict<int, Ref<PlayerPeriodMission>> _playerMissionDic;
    static inline engine::Dict<int, engine::Dict<int, engine::Dict<int, Ref<PlayerPeriodMissionDetail>>>>
        _playerDetailDic;
    static inline engine::Dict<int, engine::Dict<MissionObjective, Ref<PlayerPeriodMissionCount>>> _playerCountDic;
    static inline engine::Dict<int, bool> _reddotDic;
};

}  // namespace features
