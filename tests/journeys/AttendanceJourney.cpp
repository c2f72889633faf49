// Attendance with real taps: a new game day counted on leaving the world map shows each counted calendar with its
// claim and rewards, then the calendar of the first days, where a day is claimed. After a restart on the same day
// nothing is counted again, and the quick menu's button shows the calendars without their claim. A game left running
// across the end of the event calendar's turn shows the next turn as a sign-in then would, and one whose question
// for the new table fails keeps the old calendars without a word and takes the new ones at the next ask.
#include <gtest/gtest.h>

#include <map>

#include "events/EventRules.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/screens/attendance/AttendancePopups.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace attendance_journey {

using namespace features;
using namespace testing_support;
using D = AttendanceDataSet;

namespace {

bool overlayUp() { return foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server); }

PopupAttendanceNew* calendar() { return UIManager::get<PopupAttendanceNew>(UI::Type::AttendanceNew); }

/// Waits for the next ordinary calendar popup, other than `before`, and returns its calendar id (0 when none came).
int nextCalendar(Driver& driver, int before) {
    for (int i = 0; i < 100; ++i) {
        if (UIManager::isActive(UI::Type::AttendanceNew) && calendar()->model() && calendar()->model()->id != before)
            return calendar()->model()->id;
        driver.wait(0.1);
    }
    return 0;
}

constexpr int kEventCalendar = 12;

int64_t serverNow() { return foundation::TimeControl::getCurrentServerTime(); }

/// What a player sees of the attendance from the main stage: the calendars the quick menu's button shows, one after
/// another, each with the end of its window and the player's day in it, and the news entry's red dot (a day of the
/// first days to claim).
struct AttendanceView {
    std::vector<int> calendars;
    std::map<int, int64_t> ends;
    std::map<int, int> days;
    bool newsDot = false;
};

std::ostream& operator<<(std::ostream& out, const AttendanceView& v) {
    out << "calendars";
    for (int id : v.calendars) out << " " << id << " (to " << v.ends.at(id) << ", day " << v.days.at(id) << ")";
    return out << ", news dot " << v.newsDot;
}

bool operator==(const AttendanceView& a, const AttendanceView& b) {
    return a.calendars == b.calendars && a.ends == b.ends && a.days == b.days && a.newsDot == b.newsDot;
}

/// Opens the quick menu from the main stage and its attendance button, and closes each calendar it shows. With
/// `whileOpen`, that runs while the event's calendar shows, before it is closed.
AttendanceView attendanceFromTheMenu(Driver& driver, const std::function<void()>& whileOpen = nullptr) {
    AttendanceView view;
    auto* dot = driver.find("_versionHotNewsReddot");
    view.newsDot = dot && dot->activeInHierarchy();
    EXPECT_TRUE(tapPast(driver, "_menuBtn").ok);
    EXPECT_TRUE(driver.until("QuickMenu").ok);
    driver.wait(0.5);
    EXPECT_TRUE(tapOnScreen(driver, "QuickMenu", "_attendanceBtn").ok);
    int id = 0;
    while ((id = nextCalendar(driver, id)) != 0) {
        driver.wait(1);
        if (id == kEventCalendar && whileOpen) whileOpen();
        view.calendars.push_back(id);
        view.ends[id] = calendar()->model()->end_at;
        auto row = D::getPlayerAttendance(id);
        view.days[id] = row ? row->cur_idx : -1;
        EXPECT_FALSE(calendar()->isReward()) << "no claim from the menu";
        if (!tapOnScreen(driver, "AttendanceNew", "_closeBtn").ok) {
            ADD_FAILURE() << "calendar " << id << " does not close";
            break;
        }
        driver.wait(0.5);
    }
    driver.back();
    driver.wait(0.5);
    return view;
}

/// The calendars the day's count shows, each closed after its rewards; their ids.
std::vector<int> countedCalendars(Driver& driver) {
    std::vector<int> shown;
    int id = 0;
    while ((id = nextCalendar(driver, id)) != 0) {
        shown.push_back(id);
        EXPECT_TRUE(calendar()->isReward());
        EXPECT_TRUE(foundation::Lock::onLock(foundation::LockKey::AttendanceFlow));
        if (id == kEventCalendar) {
            EXPECT_TRUE(
                foundation::TimeControl::nowIsWithIn(calendar()->model()->start_at, calendar()->model()->end_at))
                << "the event's calendar counted in its own turn's window";
            shot(driver, "attendance-next-turn");
        }
        if (!driver.until("RewardList", 10).ok) {
            ADD_FAILURE() << "the claim mark of calendar " << id << " ends in no rewards";
            break;
        }
        EXPECT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        if (!tapOnScreen(driver, "AttendanceNew", "_closeBtn").ok) {
            ADD_FAILURE() << "calendar " << id << " does not close";
            break;
        }
        driver.wait(0.5);
    }
    // The first days' calendar follows the counted ones.
    if (driver.until("AttendanceNewbie", 5).ok) {
        driver.wait(1);
        EXPECT_TRUE(tapOnScreen(driver, "AttendanceNewbie", "_closeBtn").ok);
        driver.wait(0.5);
    }
    return shown;
}

/// Leaves the world map, which asks for the day's attendance after a day change.
void throughTheWorldmap(Driver& driver) {
    ASSERT_TRUE(tapPast(driver, "_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    driver.back();
}

/// Seconds from now to a minute after the end of the event calendar's turn.
double toTheTurn() { return static_cast<double>(sandbox::attendanceTurn(serverNow()).end - serverNow()) + 60; }

}  // namespace

TEST(AttendanceJourney, ANewDayShowsEachCountedCalendarThenTheFirstDaysAndARestartShowsThemQuietly) {
    TempFolder dir("attendance-journey");
    auto options = veteranAtTitleIn(dir.path());
    int normalDay = 0, firstDaysClaimed = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        EXPECT_FALSE(UIManager::isActive(UI::Type::AttendanceNew)) << "today was counted before";
        auto normal = D::getPlayerAttendance(2);
        ASSERT_TRUE(normal);
        int before = normal->cur_idx;
        auto firstDays = D::GetPlayerNewbie(1);
        ASSERT_TRUE(firstDays);
        int claimed = firstDays->cur_idx;

        // Past 06:00, leaving the world map asks for the new day's attendance.
        driver.clock(toNextDay());
        driver.wait(2);
        EXPECT_LT(D::refreshAt, 1);
        ASSERT_TRUE(tapPast(driver, "_worldmapBtn").ok);
        ASSERT_TRUE(driver.until("Worldmap").ok);
        driver.wait(1);
        driver.back();

        // The calendars counted, one at a time: today's mark plays, then the day's rewards show.
        std::vector<int> shown;
        int id = 0;
        while ((id = nextCalendar(driver, id)) != 0) {
            shown.push_back(id);
            EXPECT_TRUE(calendar()->isReward());
            EXPECT_TRUE(foundation::Lock::onLock(foundation::LockKey::AttendanceFlow));
            ASSERT_TRUE(driver.until("RewardList", 10).ok) << "the claim mark ends in the rewards of calendar " << id;
            if (id == 2) shot(driver, "attendance-normal");
            ASSERT_TRUE(closeRewards(driver));
            driver.wait(0.5);
            ASSERT_TRUE(tapOnScreen(driver, "AttendanceNew", "_closeBtn").ok);
            driver.wait(0.5);
        }
        EXPECT_EQ(shown, (std::vector<int>{2, 12, 20})) << "in the order of the reply";
        EXPECT_EQ(D::getPlayerAttendance(2)->cur_idx, before + 1);

        // Then the first days' calendar, which the back key leaves open; its day is claimed with a tap.
        ASSERT_TRUE(driver.until("AttendanceNewbie", 10).ok);
        driver.wait(1);
        driver.back();
        driver.wait(0.5);
        EXPECT_TRUE(UIManager::isActive(UI::Type::AttendanceNewbie));
        shot(driver, "attendance-newbie");
        int claimable =
            nthWhere<SlotAttendanceNewbie>(driver, "_getBtn", [](SlotAttendanceNewbie& s) { return s.look() == 0; });
        ASSERT_GE(claimable, 0);
        ASSERT_TRUE(driver.tap("_getBtn", claimable).ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_EQ(D::GetPlayerNewbie(1)->cur_idx, claimed + 1);
        ASSERT_TRUE(closeRewards(driver));
        ASSERT_TRUE(tapOnScreen(driver, "AttendanceNewbie", "_closeBtn").ok);
        driver.wait(1);
        EXPECT_FALSE(foundation::Lock::onLock(foundation::LockKey::AttendanceFlow));
        EXPECT_FALSE(overlayUp());
        normalDay = D::getPlayerAttendance(2)->cur_idx;
        firstDaysClaimed = D::GetPlayerNewbie(1)->cur_idx;
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        EXPECT_EQ(D::getPlayerAttendance(2)->cur_idx, normalDay) << "nothing is counted twice";
        EXPECT_EQ(D::GetPlayerNewbie(1)->cur_idx, firstDaysClaimed);
        ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
        ASSERT_TRUE(driver.until("QuickMenu").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_attendanceBtn").ok);
        std::vector<int> shown;
        int id = 0;
        while ((id = nextCalendar(driver, id)) != 0) {
            shown.push_back(id);
            EXPECT_FALSE(calendar()->isReward());
            driver.wait(1);
            EXPECT_FALSE(UIManager::isActive(UI::Type::RewardList)) << "no claim from the menu";
            EXPECT_FALSE(overlayUp());
            ASSERT_TRUE(tapOnScreen(driver, "AttendanceNew", "_closeBtn").ok);
            driver.wait(0.5);
        }
        EXPECT_EQ(shown, (std::vector<int>{2, 12, 20}));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The veteran leaves the game running with the event's calendar open over the end of its turn: the calendar shows
// the next turn at once, the day's count shows it as counted from its first day, and the quick menu then shows what
// a new sign-in at that moment shows.
TEST(AttendanceJourney, AGameLeftRunningAcrossTheEventTurnShowsTheNextTurnAsASignInWould) {
    TempFolder dir("attendance-turn-journey");
    auto options = veteranAtTitleIn(dir.path());
    AttendanceView running;
    int64_t at = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        auto before = attendanceFromTheMenu(driver, [&] {
            int64_t oldEnd = calendar()->model()->end_at;
            driver.clock(toTheTurn());
            driver.wait(3);
            auto turn = sandbox::attendanceTurn(serverNow());
            ASSERT_NE(turn.end, oldEnd);
            EXPECT_EQ(calendar()->model()->end_at, turn.end) << "the open calendar takes the next turn's table";
            std::string left = textOf(driver, "Popup-Attendance_new/_eventTimeText");
            EXPECT_NE(left, foundation::Locale::get("ATTENDANCE.EVENT_TIME_END")) << "the next turn runs";
            EXPECT_NE(left.find("13d 23:"), std::string::npos) << "the next turn's time left: " << left;
            EXPECT_FALSE(UIManager::isActive(UI::Type::RewardList)) << "nothing claimed by the new table";
            shot(driver, "attendance-open-over-the-turn");
        });
        // By then the welcome-back calendar has ended.
        EXPECT_EQ(before.calendars, (std::vector<int>{2, kEventCalendar}));

        // The day's count, on leaving the world map, counts the event's calendar from its first day.
        if (!waitUntil(driver, [] { return UIManager::isActive(UI::Type::AttendanceNew); }, 2))
            ASSERT_NO_FATAL_FAILURE(throughTheWorldmap(driver));
        EXPECT_EQ(countedCalendars(driver), (std::vector<int>{2, kEventCalendar}));
        EXPECT_EQ(D::getPlayerAttendance(kEventCalendar)->cur_idx, 1);
        EXPECT_TRUE(driver.home().ok);

        running = attendanceFromTheMenu(driver);
        EXPECT_EQ(running.calendars, (std::vector<int>{2, kEventCalendar})) << running;
        EXPECT_EQ(running.ends[kEventCalendar], sandbox::attendanceTurn(serverNow()).end) << running;
        EXPECT_EQ(driver.sent("game/model/detail").count, 1) << "the new table asked for once";
        at = serverNow();
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    // A new sign-in at that moment shows the same.
    auto again = options;
    again.beforeBoot = [&](sandbox::Sandbox& servers) {
        if (options.beforeBoot) options.beforeBoot(servers);
        servers.moveClock(at - servers.now());
    };
    Driver driver(again);
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    EXPECT_FALSE(UIManager::isActive(UI::Type::AttendanceNew)) << "the day was counted by the running game";
    auto signedIn = attendanceFromTheMenu(driver);
    EXPECT_EQ(running, signedIn) << "left running: " << running << "\nsigned in: " << signedIn;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The servers refuse the question for the new table at the turn: the old calendars stay, nothing is said, and the
// day's next attendance request (the quick menu's button) asks again and shows the next turn.
TEST(AttendanceJourney, ARefusedTableAtTheTurnKeepsTheOldCalendarsQuietlyUntilTheNextAsk) {
    TempFolder dir("attendance-turn-refused-journey");
    Driver driver(veteranAtTitleIn(dir.path()));
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    int64_t oldEnd = D::getAttendanceModel(kEventCalendar)->end_at;
    int told = UIManager::toldCount();
    int lists = driver.sent("game/model/list").count;
    driver.fail("model/list", 500);
    driver.clock(toTheTurn());
    driver.wait(3);
    EXPECT_EQ(driver.sent("game/model/list").count, lists + 1);
    EXPECT_EQ(D::getAttendanceModel(kEventCalendar)->end_at, oldEnd) << "the old table stays";
    EXPECT_EQ(UIManager::toldCount(), told) << "a question the player did not ask is not told";
    EXPECT_FALSE(overlayUp());

    ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
    ASSERT_TRUE(driver.until("QuickMenu").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_attendanceBtn").ok);
    EXPECT_EQ(countedCalendars(driver), (std::vector<int>{2, kEventCalendar}));
    EXPECT_EQ(driver.sent("game/model/list").count, lists + 2) << "asked again";
    EXPECT_EQ(D::getAttendanceModel(kEventCalendar)->end_at, sandbox::attendanceTurn(serverNow()).end);
    EXPECT_EQ(D::getPlayerAttendance(kEventCalendar)->cur_idx, 1);
    EXPECT_TRUE(driver.home().ok);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace attendance_journey
