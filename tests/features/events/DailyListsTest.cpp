// The scrolled lists of the news page and of the first days' calendar keep their slots ready: each makes its batch
// of slots under its list as it is made, before it has a row to show.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "features/events/EventScreens.h"
#include "features/events/daily/DailyInstall.h"
#include "features/events/daily/screens/attendance/AttendancePopups.h"
#include "features/events/daily/screens/news/PageVersionHotNews.h"
#include "foundation/ui/SlotPool.h"
#include "support/EngineFixture.h"

namespace daily_lists_test {

using namespace features;

class DailyListsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        testing_support::installEventScreens();
        features::installDaily();
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        EngineTest::TearDown();
    }
    /// The slots of that kind under the list's content, once the pools made everything they keep ready.
    template <class Slot>
    int slotsUnder(engine::RecyclingList& list) {
        frames(1);
        for (int i = 0; i < 40; ++i) SlotBacklog::makeSome();
        int n = 0;
        if (auto* content = list.content())
            for (auto& child : content->gameObject().children())
                if (child->getComponent<Slot>()) ++n;
        return n;
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(DailyListsTest, TheNewsPageAndTheFirstDaysCalendarMakeTheirSlotsAhead) {
    auto* news = engine::Layouts::open<PageVersionHotNews>("Common/Page-VersionHotNews", ui.get());
    ASSERT_NE(news, nullptr);
    news->onCreate();
    EXPECT_EQ(slotsUnder<SlotVersionHotNews>(*news->_scroll), 5);

    auto* days = engine::Layouts::open<PopupAttendanceNewbie>("Attendance/Popup-Attendance_Newbie", ui.get());
    ASSERT_NE(days, nullptr);
    days->onCreate();
    EXPECT_EQ(slotsUnder<SlotAttendanceNewbie>(*days->_scroll), 20);
}

}  // namespace daily_lists_test
