/*
 * Runs the attendance requests and opens the calendar popups one after another. A page or load
 * request first settles the day's table, then goes out; its reply stores the player's rows. A page
 * reply that counted a day starts the popup queue, which then takes over running the callback and
 * hiding the overlay; otherwise both happen at once. The queues are routines paced by the
 * AttendanceFlow lock: they take it before a popup and go on when it is released.
 */
#include "features/events/daily/logic/AttendanceLogic.h"

#include <string>

#include "engine/routines/Routine.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/screens/attendance/AttendancePopups.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/startup/UIMain.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Lock;
using foundation::LockKey;
using foundation::Log;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using foundation::TimeControl;

namespace {

void run(const std::function<void()>& cb) {
    if (cb) cb();
}

// Returns at once when the lock is free. The queues do not release it themselves: as long as it
// stays held, the next popup, the final callback and the hiding of the overlay all wait.
engine::Routine waitForTheFlow() {
    co_await engine::whileTrue([] { return Lock::onLock(LockKey::AttendanceFlow); });
}

}  // namespace

engine::Routine AttendanceLogic::AttendancePopupEnumerator(std::function<void()> done) {
    Log::i("[AttendanceLogic] attendance starts");
    auto name =
        AttendanceLogic::attendanceEventName(MissionDataSet::getMissionTotalCount(MissionObjective::Attendance));
    if (!name.empty()) platform::PluginManager::LogEvent(name, false);
    for (auto& row : AttendanceDataSet::getPlayerAttendanceList()) {
        // Just the rows marked as processed open here; a row whose calendar is not in the table is
        // passed over.
        if (!row->is_processed) continue;
        auto model = AttendanceDataSet::getAttendanceModel(row->attendance_id);
        if (!model) continue;
        // Taken before the popup is shown. With the lock free, the wait below would pass at once
        // and the next popup would open over this one.
        Lock::start(LockKey::AttendanceFlow);
        UIManager::show(UI::Type::AttendanceNew, PopupAttendanceNew::MakeParam(model, true));
        co_await waitForTheFlow();
    }
    for (auto& model : AttendanceDataSet::GetNewbieModelList()) {
        // Checked when the loop reaches the calendar, after the earlier popups have closed, so a
        // claim made or a window ended meanwhile counts.
        if (!AttendanceDataSet::IsNewbiePassUnlock(model->id) ||
            !TimeControl::nowIsWithIn(model->start_at, model->end_at) || !AttendanceDataSet::CanGetNewbie(model->id))
            continue;
        Lock::start(LockKey::AttendanceFlow);
        UIManager::show(UI::Type::AttendanceNewbie, PopupAttendanceNewbie::MakeParam(model->id));
        co_await waitForTheFlow();
    }
    // Runs once even when no popup was shown. The overlay goes down after it, as
    // afterAttendancePageResponse returns without hiding it when it starts this queue.
    run(done);
    ServerOverlay::hide();
    Log::i("[AttendanceLogic] attendance ends");
}

namespace {
// Newbie and Normal calendars exclude each other. An Event calendar follows the table's window, a
// Target calendar the end in the player's own row. For an Event, a remaining time of 0 to the
// start is not yet begun, and 0 to the end is already over.
bool shownInTheMenu(const AttendanceModel& model, const PlayerAttendance& row) {
    switch (model.type) {
        case AttendanceType::Newbie:
            return AttendanceDataSet::IsPlayerNewbie();
        case AttendanceType::Normal:
            return !AttendanceDataSet::IsPlayerNewbie();
        case AttendanceType::Event:
            return TimeControl::getRemainTime(model.start_at) < 0 && TimeControl::getRemainTime(model.end_at) >= 1;
        case AttendanceType::Target:
            return TimeControl::getRemainTime(row.end_at) >= 1;
    }
    return false;
}

}  // namespace

/// The player's current calendars, without their claim.
engine::Routine AttendanceLogic::AttendancePopupShowEnumerator() {
    for (auto& row : AttendanceDataSet::getPlayerAttendanceList()) {
        auto model = AttendanceDataSet::getAttendanceModel(row->attendance_id);
        if (model && shownInTheMenu(*model, *row)) {
            Lock::start(LockKey::AttendanceFlow);
            UIManager::show(UI::Type::AttendanceNew, PopupAttendanceNew::MakeParam(model, false));
        }
        // Reached also for a row that showed nothing; with the lock free it passes straight on.
        co_await waitForTheFlow();
    }
    ServerOverlay::hide();
}

namespace {
void startOnTheGame(engine::Routine routine) {
    // Without a running game the routine is dropped, and with it the callback and the hiding of
    // the overlay it would have done.
    if (auto* game = startup::GameMain::instance) game->startRoutine(std::move(routine));
}

}  // namespace

// Logs counts 1 to 7, 10 and 14: 10 gives "attendance_10", while 8 gives an empty name and the
// popup queue logs no event.
std::string AttendanceLogic::attendanceEventName(int64_t count) {
    if ((count >= 1 && count <= 7) || count == 10 || count == 14) return "attendance_" + std::to_string(count);
    return {};
}

void AttendanceLogic::attendancePage(std::function<void()> cb) {
    pageCb = std::move(cb);
    afterTheTableOfTheDay(
        [] { ServerOverlay::send("attendance/page", &AttendanceLogic::afterAttendancePageResponse); });
}

// Without a main site the table counts as settled, so requests go out without asking for it.
bool AttendanceLogic::hasTheTableOfTheDay() {
    return AttendanceDataSet::tableDay == TimeControl::GetServerDayStartByGame() ||
           !foundation::Comm::site(foundation::CommType::main);
}

void AttendanceLogic::afterTheTableOfTheDay(std::function<void()> send) {
    // A new game day may have brought the event calendars' next turn: its table comes first, so that the day's
    // calendars show in it. The overlay covers the wait as it covers the request.
    if (hasTheTableOfTheDay()) return send();
    ServerOverlay::show();
    // The wait's overlay is hidden before `send` runs, so this hide cannot take down the one that
    // covers the request.
    takeTableOfTheDay([send = std::move(send)] {
        ServerOverlay::hide();
        send();
    });
}

// Callers share one question: if a second comes while the first is open, it just joins the
// waiters, and both run in order on the answer. An empty `then` still starts the question.
void AttendanceLogic::takeTableOfTheDay(std::function<void()> then) {
    if (hasTheTableOfTheDay()) {
        run(then);
        return;
    }
    if (then) _tableWaiters.push_back(std::move(then));
    if (_tableAsking) return;
    _tableAsking = true;
    int ask = ++_tableAsk;
    ::startup::StartFlowLogin::TakeTableAgain(
        "attendance", &AttendanceDataSet::TakeModel, [ask](::startup::StartFlowLogin::TableAgain result) {
            // clear() raises the counter: an answer to question 1 that arrives when the counter
            // stands at 2 is ignored, and touches neither the day nor the new waiters.
            if (ask != _tableAsk) return;
            _tableAsking = false;
            // The day is marked on an answer even if no new table was taken, which stops further
            // questions that day. It is the game day at the time of the answer.
            if (result.answered) AttendanceDataSet::tableDay = TimeControl::GetServerDayStartByGame();
            if (result.taken) Log::i("[AttendanceLogic] the attendance calendars of the servers' new table are taken");
            // Moved out before they run: a waiter may call takeTableOfTheDay again, which would
            // otherwise grow the list during the loop. They run after a failed question too.
            auto waiters = std::move(_tableWaiters);
            _tableWaiters.clear();
            for (auto& waiter : waiters) run(waiter);
        });
}

void AttendanceLogic::afterAttendancePageResponse(Response& res) {
    AttendanceDataSet::initAndUpdateAttendance(res.json);
    ResultItemUtil::setResultItemList(res.json);
    MissionDataSet::SetCanClearViewList(res, true);
    MailDataSet::SetExistNewMail(res.json);
    // The rows are stored above because the queue reads them. The running game is checked here
    // since without one the queue would not start; the callback and the hide below then run
    // directly.
    if (res.json["is_processed"].isBool() && res.json["is_processed"].asBool() && startup::GameMain::instance) {
        checkAttendancePopup();
        return;
    }
    run(pageCb);
    ServerOverlay::hide();
}

void AttendanceLogic::loadPage(std::function<void()> cb) {
    loadCb = std::move(cb);
    afterTheTableOfTheDay(
        [] { ServerOverlay::send("attendance/load", &AttendanceLogic::afterLoadAttendancePageResponce); });
}

// Uses its own callback slot, so a load does not disturb the callback of a page request still
// under way.
void AttendanceLogic::afterLoadAttendancePageResponce(Response& res) {
    AttendanceDataSet::initAndUpdateAttendance(res.json);
    run(loadCb);
    ServerOverlay::hide();
}

void AttendanceLogic::ProcNewbie(int attendanceId, std::function<void(const Lines&)> cb) {
    _procNewbieCb = std::move(cb);
    ServerOverlay::send("attendance/proc_newbie", &AttendanceLogic::AfterProcNewbie, {{"attendance_id", attendanceId}});
}

void AttendanceLogic::AfterProcNewbie(Response& res) {
    // Stored before the callback, which thus reads the record after the claim. It gets an empty
    // list when the reply yields none.
    AttendanceDataSet::SetPlayerNewbie(res.json["player_attendance_newbie"]);
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(Lines{});
    auto merged = ResultItemUtil::MergeResultItemList(gained);
    if (_procNewbieCb) _procNewbieCb(merged);
    ServerOverlay::hide();
}

// The queue ends with the callback of the request that started it: a later request's own callback (often none, from
// the quick menu) would otherwise take its place and leave the home popups that wait for this one never shown.
void AttendanceLogic::checkAttendancePopup() { startOnTheGame(AttendancePopupEnumerator(pageCb)); }

void AttendanceLogic::showAttendancePopup() { startOnTheGame(AttendancePopupShowEnumerator()); }

// A refreshAt of 1 or more holds the request back, as does a set isFirstInPageChk.
void AttendanceLogic::attendanceNextDay() {
    if (!UIManager::isFirstInPageChk && AttendanceDataSet::refreshAt < 1) attendancePage(nullptr);
}

// Waiters are dropped without being run. Raising the counter voids an open question, and resetting
// the flag lets the next caller ask at once instead of waiting for that answer. A popup queue
// already running is not stopped and keeps its own callback.
void AttendanceLogic::clear() {
    pageCb = nullptr;
    loadCb = nullptr;
    _procNewbieCb = nullptr;
    _tableWaiters.clear();
    _tableAsking = false;
    ++_tableAsk;
}

}  // namespace features
