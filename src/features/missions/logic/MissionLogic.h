#pragma once
#include <functional>

#include "features/missions/data/MissionTables.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The mission requests: one function per server action and one after-handler per reply. Each request keeps its
/// caller's callback in the slot of its family; the after-handler applies the reply, recomputes the flags, closes the
/// overlay and calls whatever the slot holds then. A failed request never calls it.
class MissionLogic {
public:
    using Action = std::function<void()>;

    static void Page(Action cb);
    static void AfterPage(foundation::Response& res);
    /// Daily and weekly missions share one action; repeat and achievement missions have their own.
    static void MissionClear(MissionType type, int missionId, Action cb);
    static void AfterLimitClear(foundation::Response& res);
    static void AfterRepeatClear(foundation::Response& res);
    static void AfterAchievementClear(foundation::Response& res);
    static void LimitAllClear(MissionType type, Action cb);
    static void AfterLimitAllClear(foundation::Response& res);
    static void RepeatAllClear(Action cb);
    static void AfterRepeatAllClear(foundation::Response& res);
    static void GuideClear(Action cb);
    static void AfterGuideClear(foundation::Response& res);
    static void EventPage(Action cb);
    static void AfterEventPage(foundation::Response& res);
    static void SeasonalEventMissionClear(int missionId, Action cb);
    static void AfterSeasonalEventMissionClear(foundation::Response& res);
    static void DungeonEventMissionClear(int missionId, Action cb);
    static void AfterDungeonEventMissionClear(foundation::Response& res);
    static void ShortEventMissionClear(int id, int day, int idx, std::function<void(foundation::ResultItemRef)> cb);
    static void AfterShortEventMissionClear(foundation::Response& res);
    static void BingoPage(Action cb);
    static void AfterBingoPage(foundation::Response& res);
    static void BingoMissionClear(int missionId, Action cb);
    static void BingoMissionAllClear(Action cb);
    static void AfterBingoMission(foundation::Response& res);
    static void CheckPlatformMission(Action cb);
    static void AfterCheckPlatformMission(foundation::Response& res);
    static void AmbriskMissionClear(MissionObjective objective, int count, Action cb);
    static void AfterAmbriskMission(foundation::Response& res);

    /// Run when a reply moved counts: once they make the current guide step claimable, the arrow hides and a notice
    /// tells the player.
    static void ProcessGuide(bool couldClearBefore);

private:
    static void call(Action cb);
    static inline Action _pageCb, _missionClearCb, s_limitAllClearCb, s_repeatAllClearCb, _guideClearCb, _eventPageCb,
        _eventMissionClearCb, _bingoPageCb, _bingoMissionCb, _platformCheckCb, _ambriskMissionCb;
    static inline std::function<void(foundation::ResultItemRef)> _eventShortMissionClearCb;
};

}  // namespace features
