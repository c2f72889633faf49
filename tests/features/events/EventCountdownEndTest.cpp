// The end of an event popup's countdown: the time comes down to nothing and stays so, whether the event counted
// down to is still the one in view or the calendar has begun another turn meanwhile (the new day's refresh came
// first); the end's text, or the new turn, waits for the popup's next build.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "features/events/framework/data/GameEvent.h"
#include "features/events/framework/screens/EventTabPopup.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace event_countdown_end_test {

using features::EventTabPopup;
using features::GameEvent;
using foundation::TimeControl;

constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC
constexpr int64_t kEnd = kNow + 3600;

class EventCountdownEndTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        foundation::Locale::clear();
        foundation::Locale::localeDataSet("EVENT.TIMER||Time left: {0}\nEVENT.ALERT_END_2||Ended\nCOMMON.DAY||d\n");
    }
    void TearDown() override {
        foundation::Locale::clear();
        TimeControl::reset();
        EngineTest::TearDown();
    }
    static engine::Ref<GameEvent> turn(int64_t endAt) {
        auto event = engine::makeRef<GameEvent>();
        event->id = 1;
        event->start_at = endAt - 7 * 86400;
        event->end_at = endAt;
        return event;
    }
};

TEST_F(EventCountdownEndTest, TheEndLeavesTheLastTimeUntilTheNextBuild) {
    struct Case {
        const char* name;
        int64_t inView;  // the end of the turn the calendar holds at the popup's next build
        const char* built;
        // The countdown reads the device's clock, which goes on while the test runs: on a busy machine a second
        // may pass between setting the server's time and the build.
        const char* aSecondLater = nullptr;
    };
    const Case cases[] = {
        {"the turn counted down to", kEnd, "Ended"},
        {"the next turn, come in first", kEnd + 7 * 86400, "Time left: 6d 23:00:00", "Time left: 6d 22:59:59"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimeControl::setServerTime(kNow);
        auto root = engine::GameObject::create("Popup");
        auto& label = engine::GameObject::create("Time", root.get())->addComponent<engine::Label>();
        foundation::RemainTimer timer;
        ASSERT_TRUE(EventTabPopup::StartRemainTimer(label, timer, turn(kEnd)));
        // The game was away past the end.
        TimeControl::setServerTime(kEnd + 3600);
        EventTabPopup::EndRemainTimer(label, timer);
        EXPECT_EQ(label.text(), "Time left: 0d 00:00:00") << "the countdown stops on its last text";
        EXPECT_EQ(timer.end_time(), kEnd) << "no countdown to another turn";
        // The popup's next build shows the end, or the turn the calendar holds then.
        if (EventTabPopup::StartRemainTimer(label, timer, turn(c.inView))) EventTabPopup::DrawRemainTime(label, timer);
        EXPECT_TRUE(label.text() == c.built || (c.aSecondLater && label.text() == c.aSecondLater)) << label.text();
    }
}

}  // namespace event_countdown_end_test
