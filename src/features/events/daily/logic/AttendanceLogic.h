#pragma once
#include <functional>
#include <vector>

#include "engine/routines/Routine.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The attendance requests and the two queues of calendar popups: the one after the server has counted a new day,
/// and the one behind the quick menu's button. Each queue shows one popup at a time.
class AttendanceLogic {
public:
    using Lines = std::vector<foundation::ResultItemRef>;
    /// Asks the server to count today; the reply's counted calendars open one after another, then `cb` runs.
    static void attendancePage(std::function<void()> cb);
    /// The player's rows, counting nothing.
    static void loadPage(std::function<void()> cb);
    /// Claims the next day of a calendar of the first days.
    static void ProcNewbie(int attendanceId, std::function<void(const Lines&)> cb);
    static void checkAttendancePopup();
    static void showAttendancePopup();
    /// After a new game day, once the home popups have run, the day's attendance is asked for again.
    static void attendanceNextDay();
    /// Whether the servers have a newer attendance table, asked once a game day while the game runs (the sign-in
    /// brings the day's own): a new turn of the event calendars replaces the calendars, and an open calendar shows
    /// it. `then` runs once the question is settled, answered or not. A question that failed leaves the calendars
    /// as they were and is asked again by the day's next attendance request.
    static void takeTableOfTheDay(std::function<void()> then);

    static void afterAttendancePageResponse(foundation::Response& res);
    static void afterLoadAttendancePageResponce(foundation::Response& res);
    static void AfterProcNewbie(foundation::Response& res);
    /// The event logged for an attendance count, empty for counts that log nothing.
    static std::string attendanceEventName(int64_t count);
    static void clear();
    /// The calendars the server has just counted, then the first days' calendars with a day to claim; `done` runs
    /// after the last.
    static engine::Routine AttendancePopupEnumerator(std::function<void()> done);
    /// The player's current calendars, without their claim.
    static engine::Routine AttendancePopupShowEnumerator();

private:
    static bool hasTheTableOfTheDay();
    /// Runs `send` once the day's table is settled, under the server overlay while it waits.
    static void afterTheTableOfTheDay(std::function<void()> send);
    static inline std::function<void()> pageCb, loadCb;
    static inline std::function<void(const Lines&)> _procNewbieCb;
    static inline std::vector<std::function<void()>> _tableWaiters;
    static inline bool _tableAsking = false;
    /// Counts the questions for the table, so that an answer to one asked before a new sign-in is not taken.
    static inline int _tableAsk = 0;
};

}  // namespace features
