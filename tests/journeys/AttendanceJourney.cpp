// Attendance with real taps: a new game day counted on leaving the world map shows each counted calendar with its
// claim and rewards, then the calendar of the first days, where a day is claimed. After a restart on the same day
// nothing is counted again, and the quick menu's button shows the calendars without their claim.
#include <gtest/gtest.h>

#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/screens/attendance/AttendancePopups.h"
#include "foundation/core/Lock.h"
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

}  // namespace attendance_journey
