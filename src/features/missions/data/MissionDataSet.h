#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "features/missions/data/MissionTables.h"
#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

/// Everything the client knows of missions: the "mission" table (daily, weekly and repeat missions, achievement
/// chains, the guide chain, the abyss and event missions) and the player's server-counted progress and states. The
/// server counts; this only stores what replies carry and answers the screens. Nearly every reply of the game passes
/// through `SetCanClearViewList`, which raises the claimable flags and queues the completion toasts.
class MissionDataSet {
public:
    using Objective = MissionObjective;
    template <class T>
    using List = std::vector<Ref<T>>;

    // --- Tables -------------------------------------------------------------------------------------------------
    /// Loads the "mission" table and empties every player mission state.
    static void InitModel(const engine::Json& json);
    /// Forgets the player's counts, missions, achievements, their toasts and red dots; the tables stay.
    static void ClearPlayerSessionData();
    static Ref<MissionModel> GetModel(int missionId);
    static List<MissionModel> GetModelList(MissionType type);
    static Ref<GuideModel> GetGuideModel(int guideId);
    /// The guide step that gates a screen element, 0 when none: the element shows once the current guide id is past it.
    static int GetGuideModelIdx(Objective objective);
    /// Whether the guide chain has passed the step registered for the objective.
    static bool IsGuidePassed(Objective objective);
    static Ref<AchievementModel> GetAchievementModel(int missionId, int idx);
    static Ref<AchievementModel> GetLastAchievementModel(int missionId);
    /// One step per chain, in table order: the player's current step, or the last one of a finished chain.
    static List<AchievementModel> GetPlayerAchievementModelList();
    static Ref<AchievementModel> GetAchievementModelByTag(int tagId);

    // --- Player state in ----------------------------------------------------------------------------------------
    static void SetPlayerMissionManager(const engine::Json& json);
    static void SetPlayerMissionCount(const Ref<PlayerMissionCount>& count);
    /// An object is a partial update: a count that is absent or null keeps the stored value. An array applies each
    /// object in it.
    static void SetPlayerMissionCount(const engine::Json& json);
    static bool MissionCountJsonHasValue(const engine::Json& json, std::string_view key);
    static void SetPlayerMissionLimit(const Ref<PlayerMissionLimit>& state);
    static void SetPlayerMissionLimit(const engine::Json& json);
    static void SetPlayerMissionRepeat(const Ref<PlayerMissionRepeat>& state);
    static void SetPlayerMissionRepeat(const engine::Json& json);
    static void SetPlayerAchievement(const Ref<PlayerAchievement>& state);
    static void SetPlayerAchievement(const engine::Json& json);
    static void SetRewardList(std::vector<foundation::ResultItemRef> lines) { RewardList = std::move(lines); }

    // --- Player state out ---------------------------------------------------------------------------------------
    static Ref<PlayerMissionManager> playerMissionManager() { return _manager; }
    static Ref<PlayerMissionCount> GetMissionCount(Objective objective) { return _countDic.get(objective, nullptr); }
    static Ref<PlayerMissionCount> GetPlayerMissionCount(Objective objective) { return GetMissionCount(objective); }
    static int64_t GetMissionDailyCount(Objective objective);
    static int64_t getMissionTotalCount(Objective objective);
    /// The count a mission of that type is measured against: daily, weekly, or total for everything else.
    static int64_t GetCountFor(MissionType type, Objective objective);
    static Ref<PlayerMissionLimit> GetLimit(int missionId) { return _limitDic.get(missionId, nullptr); }
    static Ref<PlayerMissionRepeat> GetRepeat(int missionId) { return _repeatDic.get(missionId, nullptr); }
    static Ref<PlayerAchievement> GetPlayerAchievement(int missionId) {
        return _achievementDic.get(missionId, nullptr);
    }
    static List<PlayerMissionLimit> GetDailyLimitList() { return limitList(MissionType::Daily); }
    static List<PlayerMissionLimit> GetWeeklyLimitList() { return limitList(MissionType::Weekly); }
    static List<PlayerMissionRepeat> GetRepeatList();
    static bool IsExistDailyCanClear();
    static bool IsExistWeeklyCanClear();
    static bool IsExistRepeatCanClear();
    static bool IsExistAchievementCanClear();

    // --- Claimable flags, toasts, red dots ------------------------------------------------------------------------
    /// The mission part of any reply: counts, newly claimable missions of every kind, flags, change messages and
    /// (with `isPlayToast`) the completion toasts. It only raises flags; claims lower them through CheckExistCanClear.
    static void SetCanClearViewList(const foundation::Response& res, bool isPlayToast);
    static void SetCanClearViewList(const engine::Json& payload, bool isPlayToast);
    /// Recomputes every flag but the abyss ones and publishes MissionUpdateRedDot.
    static void CheckExistCanClear();
    /// Marks what is claimable at login as toasted, so that only later completions toast.
    static void CheckAlreadyToast();
    /// Shows and empties the queued toasts.
    static void PlayMissionToast();
    static void RemoveAlreadyToastLimit(int missionId) { eraseId(_alreadyToastMissionList, missionId); }
    static void RemoveAlreadyToastRepeat(int missionId) { eraseId(_alreadyToastRepeatList, missionId); }
    static void RemoveAlreadyToastAchievement(int missionId) { eraseId(_alreadyToastAchievementList, missionId); }
    static void RemoveAlreadyToastEvent(int missionId) { eraseId(_alreadyToastEventList, missionId); }

    static inline bool CanClearDaily = false, CanClearWeekly = false, CanClearRepeat = false,
                       CanClearAchievement = false, CanClearTotal = false, CanClearSeasonalEvent = false,
                       CanClearDungeonEvent = false, CanClearBingo = false, CanClearShortEvent = false,
                       CanClearAbyssNormal = false, CanClearAbyssAchievement = false;
    /// The reward lines of the last claim.
    static inline std::vector<foundation::ResultItemRef> RewardList;

    /// Where queued toasts go: the toast host sets these; the data set never draws. Each gets the entries of one
    /// kind in order.
    struct ToastHost {
        std::function<void(const List<PlayerMissionLimit>& daily, const List<PlayerMissionLimit>& weekly,
                           const List<PlayerMissionRepeat>& repeat)>
            missions;
        std::function<void(const List<PlayerAchievement>&)> achievements;
        std::function<void(const List<AbyssMissionView>&)> abyss;
    };
    static ToastHost& toastHost() {
        static ToastHost host;
        return host;
    }
    /// Runs when new counts make the current guide step claimable (the arrow hides, a notice shows).
    static inline std::function<void(bool couldClearBefore)> processGuide;

    // --- Texts ----------------------------------------------------------------------------------------------------
    static ObjectiveType GetObjectiveType(Objective objective);
    static std::string GetObjectiveDesc(Objective objective, int64_t objectiveValue);
    static std::string GetMissionName(int missionId);
    static std::string GetAchievementName(int missionId);
    static std::string GetAchievementName(const AchievementModel& step);
    static std::string GetGuideTitle(Objective objective);
    static std::string GetSeasonalEventMissionName(int missionId);
    static std::string GetDungeonEventMissionName(int missionId);
    static std::string GetBingoMissionName(int missionId);
    static std::string GetAbyssMissionName(int missionId, bool isAchievement);
    static std::string GetAbyssObjectiveDesc(AbyssMissionObjective objective, int64_t objectiveValue);

    // --- Abyss missions -------------------------------------------------------------------------------------------
    static Ref<AbyssMissionModel> GetAbyssMissionModel(int missionId, int idx);
    static List<AbyssMissionModel> GetAbyssMissionModelList(bool isAchievement);
    static List<AbyssMissionModel> GetAbyssMissionModelsByMissionId(int missionId);
    static void SetAbyssMissionPage(const engine::Json& json);
    static void UpdateAbyssMissionState(int missionId, int currentIdx, std::optional<std::string> state);
    static void SetAbyssMissionView(const Ref<AbyssMissionView>& view);
    static List<AbyssMissionView> GetAbyssMissionViewList(bool isAchievement);
    static Ref<AbyssMissionView> GetAbyssMissionView(int missionId);
    static Ref<AbyssMissionView> GetAbyssMissionView(int missionId, int idx);
    static int64_t GetPlayerAbyssMissionCount(AbyssMissionObjective objective);
    static void CheckExistAbyssCanClear();
    static void PlayAbyssMissionToast(const List<AbyssMissionView>& views);
    static bool HasAbyssViewList() { return _hasAbyssViews; }

    // --- Event, short-event, mini-game and bingo missions ---------------------------------------------------------
    static Ref<MissionEventModel> GetEventModel(int id, int missionId);
    static List<MissionEventModel> GetEventModelList(int id);
    static Ref<MissionEventModel> GetSeasonalEventModel(int missionId);
    static Ref<MissionEventModel> GetDungeonEventModel(int missionId);
    static List<MissionEventShortModel> GetEventShortModelList(int id, int day);
    static List<MissionEventMiniGameModel> GetMiniGameModelList(int id);
    static Ref<MissionEventMiniGameModel> GetMiniGameModel(int id, int slotId);
    static Ref<MissionEventMiniGameModel> GetMiniGameNoneRepeatLastModel(int id);
    static List<MissionBingoModel> GetBingoModelList(int id);
    static Ref<MissionBingoModel> GetBingoModel(int id, int missionId);
    static void SetPlayerMissionSeasonalEvent(const Ref<PlayerMissionEventSeasonal>& state);
    static void SetPlayerMissionSeasonalEvent(const engine::Json& json);
    static void SetPlayerMissionDungeonEvent(const Ref<PlayerMissionEventDungeon>& state);
    static void SetPlayerMissionDungeonEvent(const engine::Json& json);
    static void SetPlayerMissionBingo(const Ref<PlayerMissionBingo>& state);
    static void SetPlayerMissionBingo(const engine::Json& json);
    static void DeletePlayerMissionSeasonalEvent(bool isDelete);
    static void DeletePlayerMissionDungeonEvent(bool isDelete);
    static Ref<PlayerMissionEventSeasonal> GetSeasonalEvent(int missionId) {
        return _seasonalEventDic.get(missionId, nullptr);
    }
    static Ref<PlayerMissionEventDungeon> GetDungeonEvent(int missionId) {
        return _dungeonEventDic.get(missionId, nullptr);
    }
    static Ref<PlayerMissionBingo> GetPlayerMissionBingo(int missionId) { return _bingoDic.get(missionId, nullptr); }
    static void SetMissionEventShort(const Ref<PlayerMissionEventShort>& state);
    static void SetMissionEventShort(const engine::Json& json);
    static void SetMissionEventShortCount(const Ref<PlayerMissionEventShortCount>& count);
    static void SetMissionEventShortCount(const engine::Json& json);
    static Ref<PlayerMissionEventShort> GetPlayerMissionEventShort(int id, int day, int idx);
    static Ref<PlayerMissionEventShortCount> GetPlayerMissionEventShortCount(int id, Objective objective);
    static constexpr const char* PLAYER_MISSION_LIST = "player_mission_list";
    static constexpr const char* SHORT_EVENT_KEY = "player_mission_event_short";
    static constexpr const char* SHORT_EVENT_COUNT_KEY = "player_mission_event_short_count";

private:
    static List<PlayerMissionLimit> limitList(MissionType type);
    /// The player's counts, states, toasts and reward lines; what a table load empties.
    static void clearPlayerStates();
    static void eraseId(std::vector<int>& list, int id);
    static bool hasId(const std::vector<int>& list, int id);

    static inline engine::Dict<int, Ref<MissionModel>> _modelDic;
    static inline engine::Dict<int, Ref<GuideModel>> _guideModelDic;
    static inline engine::Dict<Objective, int> _guideConstDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<AchievementModel>>> _achievementModelDic;
    static inline engine::Dict<Objective, Ref<PlayerMissionCount>> _countDic;
    static inline engine::Dict<int, Ref<PlayerMissionLimit>> _limitDic;
    static inline engine::Dict<int, Ref<PlayerMissionRepeat>> _repeatDic;
    static inline engine::Dict<int, Ref<PlayerAchievement>> _achievementDic;
    static inline Ref<PlayerMissionManager> _manager;

    static inline List<PlayerMissionLimit> _toastDailyList, _toastWeeklyList;
    static inline List<PlayerMissionRepeat> _toastRepeatList;
    static inline List<PlayerAchievement> _toastAchievementList;
    static inline std::vector<int> _alreadyToastMissionList, _alreadyToastRepeatList, _alreadyToastAchievementList,
        _alreadyToastEventList;

    static inline engine::Dict<int, engine::Dict<int, Ref<AbyssMissionModel>>> _abyssMissionModelDic;
    static inline engine::Dict<int, List<AbyssMissionModel>> _abyssMissionListByIsAchievement;
    static inline List<AbyssMissionView> _abyssMissionViewList;
    static inline bool _hasAbyssViews = false;
    static inline engine::Dict<AbyssMissionObjective, int64_t> _playerAbyssMissionCountDic;
    static inline std::set<std::string> _abyssMissionToastedSet;

    static inline engine::Dict<int, engine::Dict<int, Ref<MissionEventModel>>> _eventModelDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<MissionEventMiniGameModel>>> _eventMiniGameModelDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<MissionBingoModel>>> _bingoModelDic;
    static inline engine::Dict<int, engine::Dict<int, engine::Dict<int, Ref<MissionEventShortModel>>>>
        _eventShortModelDic;
    static inline engine::Dict<int, Ref<PlayerMissionEventSeasonal>> _seasonalEventDic;
    static inline engine::Dict<int, Ref<PlayerMissionEventDungeon>> _dungeonEventDic;
    static inline engine::Dict<int, Ref<PlayerMissionBingo>> _bingoDic;
    static inline engine::Dict<int, engine::Dict<int, engine::Dict<int, Ref<PlayerMissionEventShort>>>> _shortEventDic;
    static inline engine::Dict<int, engine::Dict<Objective, Ref<PlayerMissionEventShortCount>>> _shortEventCountDic;
};

}  // namespace features
