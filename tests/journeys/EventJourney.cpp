#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/logic/StageLogic.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace event_journey {

using namespace features;
using namespace testing_support;

namespace {

int pointChanges = 0;
void countPoints() { ++pointChanges; }

int count(const std::string& requests, const std::string& action) {
    int n = 0;
    for (size_t at = requests.find(" " + action + " "); at != std::string::npos;
         at = requests.find(" " + action + " ", at + 1))
        ++n;
    return n;
}

int pickUpId() {
    auto pickUp = EventDataSet::GetEventByType(GameEventType::PickUp);
    return pickUp ? pickUp->id : 0;
}

// The veteran's calendar: recruitment's pick-up, the return's boost and growth diary (rising with a target hero's
// promotion), holiday points for an elite stage. Past 06:00 the day's refresh and start check go out and the new
// calendar replaces the ended pick-up without a restart; a failed start check the day after is sent again quietly.
// What the calendar and the states hold is there again after a restart.
TEST(EventJourney, TheCalendarRollsOverAtSixAndItsBonusesFollowThePlayer) {
    TempFolder dir("event-journey");
    auto options = veteranAtTitleIn(dir);
    int firstPickUp = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 4)) << why;
        firstPickUp = pickUpId();
        ASSERT_NE(firstPickUp, 0) << "the calendar arrived with the login's replies";

        // Recruitment opens on the running pick-up banner.
        ASSERT_TRUE(driver.until("BottomMenu").ok);
        auto recruit = driver.tap("_recruitBtn");
        for (int i = 0; i < 100 && !recruit.ok; ++i) {
            UIManager::HideAllPopup();
            driver.wait(0.2);
            recruit = driver.tap("_recruitBtn");
        }
        ASSERT_TRUE(recruit.ok) << recruit.output;
        ASSERT_TRUE(driver.until("Gacha").ok);
        auto ordered = EventDataSet::getEventListOrderByStart(GameEventType::PickUp);
        ASSERT_TRUE(ordered && !ordered->empty());
        EXPECT_EQ(ordered->front()->id, firstPickUp);
        driver.back();

        // The return's magicite: the boost's half again, times the growth diary of the seasonal target heroes.
        int stage = PlayerDataSet::getPlayerStageInfo() ? PlayerDataSet::getPlayerStageInfo()->GetStage() : 1;
        auto plain = PlayerDataSet::GetReturnMagiciteForReturn(stage, 0, false, false, false);
        auto boosted = PlayerDataSet::GetReturnMagiciteForReturn(stage, 0, false, true, false);
        EXPECT_NEAR(static_cast<double>(boosted / plain), 1.5, 1e-6) << "+50%";
        EXPECT_FLOAT_EQ(EventDataSet::GetEventBoostModel(1)->getDisplayValue(), 50.f);
        float diary = EventDataSet::GetSeasonalTotalBuffValue(EventSeasonalBuffType::ReturnMagicite);
        EXPECT_GT(diary, 0.f);
        auto withDiary = PlayerDataSet::GetReturnMagiciteForReturn(stage, 0, false, true, true);
        bool promoted = false;
        HeroLogic::promote(8, [&] { promoted = true; });
        for (int i = 0; i < 50 && !promoted; ++i) driver.wait(0.1);
        ASSERT_TRUE(promoted) << "the target hero's promotion";
        EXPECT_GT(EventDataSet::GetSeasonalTotalBuffValue(EventSeasonalBuffType::ReturnMagicite), diary);
        EXPECT_TRUE(PlayerDataSet::GetReturnMagiciteForReturn(stage, 0, false, true, true) > withDiary);

        // An elite stage won earns holiday points.
        pointChanges = 0;
        foundation::MM::sub(foundation::MMKey::HolidayEventPointChange, &countPoints);
        int before = HolidayEventDataSet::GetPlayer(1)->point;
        bool reported = false;
        StageLogic::EliteProgression(stage, true, [&] { reported = true; });
        for (int i = 0; i < 50 && !reported; ++i) driver.wait(0.1);
        ASSERT_TRUE(reported);
        EXPECT_EQ(pointChanges, 1);
        EXPECT_GT(HolidayEventDataSet::GetPlayer(1)->point, before);
        foundation::MM::unsub(foundation::MMKey::HolidayEventPointChange, &countPoints);

        // Past 06:00 on the stage: the refresh, the start check and one reload of the calendar.
        driver.requests();
        driver.clock(toNextDay());
        driver.wait(3);
        auto sent = driver.requests();
        EXPECT_EQ(count(sent, "event/refresh"), 1) << sent;
        EXPECT_EQ(count(sent, "event/check_event_start"), 1) << sent;
        EXPECT_EQ(count(sent, "event/event_list"), 1) << sent;
        EXPECT_EQ(EventDataSet::GetGameEvent(firstPickUp), nullptr) << "the ended pick-up is gone";
        EXPECT_NE(pickUpId(), 0) << "the day's pick-up runs";

        // The next day the start check fails once: it goes again, with no popup, and the overlay closes.
        driver.fail("event/check_event_start", 500);
        driver.clock(toNextDay());
        driver.wait(4);
        sent = driver.requests();
        EXPECT_EQ(count(sent, "event/check_event_start"), 2) << sent;
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup));
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        ASSERT_NE(EventDataSet::_playerEventSeasonal, nullptr);
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 4)) << why;
        EXPECT_NE(pickUpId(), 0);
        ASSERT_NE(EventDataSet::_playerEventSeasonal, nullptr);
        EXPECT_GT(EventDataSet::_playerEventSeasonal->contents_id, 0) << "the login brings the seasonal state again";
        EXPECT_GT(HolidayEventDataSet::GetPlayer(1)->point, 0);
    }
}

}  // namespace

}  // namespace event_journey
