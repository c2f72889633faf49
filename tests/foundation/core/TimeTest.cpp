/*
 * Checks the game's clock: remaining times, day, week and month boundaries, time texts, countdown
 * timers and the daily messages. Most tests install a hand-driven clock and tell TimeControl what
 * the server's time is at that moment, so results can be compared with fixed numbers. Timers are
 * driven either by seconds(), which moves the clock and ticks directly, or by engine frames once
 * TickGenerator has been given a component. Timers, messages, locale texts and the clock are held
 * statically, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace time_test {

using namespace foundation;

namespace {

// 2026-03-10 (a Tuesday) 21:30:00 UTC, which is 05:30 on 03-11 in a server zone of UTC+8.
constexpr int64_t kServerNow = 1773178200;

class TimeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MM::reset();
        TickGenerator::reset();
        DailyTimer::reset();
        TimeControl::reset();
        Locale::clear();
    }
    void TearDown() override {
        DailyTimer::reset();
        TickGenerator::reset();
        MM::reset();
        // Takes the hand-driven clock out again, so that later tests do not run on a time that
        // stands still.
        engine::Clock::install(nullptr);
        EngineTest::TearDown();
    }
    /// A device at UTC+offset whose clock is `error` seconds ahead, synchronised with the server at kServerNow.
    void device(int offsetHours, int errorSeconds = 0, int serverZone = 8) {
        // ManualClock takes milliseconds and a zone offset in minutes. It is installed before
        // setServerTime, so that the server's time is set against this clock with its error
        // included.
        clock = std::make_shared<engine::ManualClock>((kServerNow + errorSeconds) * 1000, offsetHours * 60);
        engine::Clock::install(clock);
        TimeControl::setServerTime(kServerNow);
        TimeControl::setServerTimezone(serverZone);
    }
    // Goes one second at a time, with a tick after each: a single jump would give the timers one
    // tick instead of several. A fraction is cut off, so 2.9 runs two steps.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s); ++i) {
            clock->advance(1);
            TickGenerator::tick();
        }
    }
    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(TimeTest, RemainingTimeFollowsTheServerWhateverTheDeviceClock) {
    for (int error : {0, 3600, -125}) {
        device(8, error);
        // The end is taken from the server's time, so the 90 seconds must come out the same with
        // the device an hour ahead or 125 seconds behind.
        int64_t t = TimeControl::getCurrentServerTime() + 90;
        EXPECT_EQ(TimeControl::getRemainTime(t), 90) << error;
        EXPECT_TRUE(TimeControl::nowIsBefore(t));
        EXPECT_FALSE(TimeControl::nowIsAfter(t));
        EXPECT_EQ(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, t), "00:01:30");
        EXPECT_EQ(TimeControl::getRemainTimeStr(TimeStrType::mm_ss, t), "01:30");
        // A time passed, by seconds or by days (the game away past a countdown's end), leaves no time.
        EXPECT_EQ(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, t - 180), "00:00:00") << error;
        EXPECT_EQ(TimeControl::getRemainTimeStr(TimeStrType::mm_ss, t - 3 * 86400), "00:00") << error;
    }
    int64_t now = TimeControl::getCurrentServerTime();
    // Both comparisons are strict: at the very second, now is neither before nor after.
    EXPECT_FALSE(TimeControl::nowIsAfter(now));
    EXPECT_FALSE(TimeControl::nowIsBefore(now));
    // Two tickets are missing at 600 seconds each, 1200 in all, and 500 have passed, which leaves
    // 700. A full stock gives 0, and so does a start more than one interval back (700 against
    // 600).
    EXPECT_EQ(TimeControl::GetMaxTicketRemainTime(3, 5, 600, now - 500), 700);
    EXPECT_EQ(TimeControl::GetMaxTicketRemainTime(5, 5, 600, now - 500), 0);
    EXPECT_EQ(TimeControl::GetMaxTicketRemainTime(3, 5, 600, now - 700), 0);
}

TEST_F(TimeTest, GameDayStartsAtSixInTheServersZone) {
    device(0);  // the device's own zone does not move the server's day boundaries
    // Server wall clock: 2026-03-11 05:30, still the game day of 03-10.
    EXPECT_EQ(TimeControl::GetServerDayStartByGame(), DateTime::of(2026, 3, 10, 6).seconds);
    EXPECT_EQ(TimeControl::getServerNextDayStartByGame(), DateTime::of(2026, 3, 11, 6).seconds - 8 * 3600);
    // The device at UTC+0 reads 21:30, so its own 06:00 would be eight and a half hours away; 30
    // minutes shows that the server's zone is used here as well.
    EXPECT_EQ(TimeControl::getClientNextDayStartByGame(), kServerNow + 30 * 60);
    EXPECT_EQ(TimeControl::GetNowDayOfWeekByGame(), 2);                                  // Tuesday's game day
    EXPECT_EQ(TimeControl::getNextWeekStartByGame(), kServerNow + 30 * 60 + 5 * 86400);  // Monday 03-16 06:00
    EXPECT_EQ(TimeControl::getNextMonthStartByGame(),
              static_cast<int64_t>(DateTime::of(2026, 4, 1, 6).seconds) - 8 * 3600);
    clock->advance(30 * 60);  // 06:00:00 exactly: the new day has begun
    EXPECT_EQ(TimeControl::GetServerDayStartByGame(), DateTime::of(2026, 3, 11, 6).seconds);
    EXPECT_EQ(TimeControl::GetNowDayOfWeekByGame(), 3);
}

TEST_F(TimeTest, GameDayOnTheDeviceUsesTheDevicesZone) {
    device(8);
    int64_t now = TimeControl::getCurrentServerTime();  // 05:30 on the device
    // The game day runs from 03-10 06:00 to 03-11 06:00. An hour ago, 04:30, is inside it; an hour
    // ahead, 06:30, is the next game day but the same calendar day. Twenty hours ago, 09:30 on
    // 03-10, is another date in the same game day.
    EXPECT_TRUE(TimeControl::isTodayByGame(now - 3600));
    EXPECT_FALSE(TimeControl::isTodayByGame(now + 3600));
    EXPECT_TRUE(TimeControl::isToday(now + 3600));
    EXPECT_TRUE(TimeControl::isSameDayByGame(now, now - 20 * 3600));
}

TEST_F(TimeTest, WeekDaysAndTexts) {
    EXPECT_EQ(TimeControl::serverToClientDayOfWeek(std::string("monday")), 1);
    EXPECT_EQ(TimeControl::serverToClientDayOfWeek(std::string("SUNDAY")), 0);
    // The server counts Monday as 1 to Sunday as 7, the client Sunday as 0; numbers past 7 wrap,
    // so 8 is Monday again.
    EXPECT_EQ(TimeControl::serverToClientDayOfWeek(7), 0);
    EXPECT_EQ(TimeControl::serverToClientDayOfWeek(8), 1);
    Locale::localeDataSet("COMMON.DAY||d\nTIME.LOGIN_TIME_MINUTES||{0}m ago\nTIME.LOGIN_TIME_DAYS||{0}d ago");
    // The span is 93784 seconds. The format with days shows the day apart, while the one without
    // folds it into the hours, 24 + 2 = 26.
    TimeSpan span{86400 + 2 * 3600 + 3 * 60 + 4};
    EXPECT_EQ(TimeControl::ConvertDateTimeToStr(TimeStrType::d_HH_mm_ss, span), "1d 02:03:04");
    EXPECT_EQ(TimeControl::ConvertDateTimeToStr(TimeStrType::HH_mm_ss, span), "26:03:04");
    // A span has no calendar date, so a date format gives this fixed text.
    EXPECT_EQ(TimeControl::ConvertDateTimeToStr(TimeStrType::YYYY_MM_DD, span), "NONE");
    // A negative span is not cut to zero here, and its parts carry their own signs;
    // getRemainTimeStr is the one that shows zeros for a time passed.
    EXPECT_EQ(TimeControl::ConvertDateTimeToStr(TimeStrType::HH_mm_ss, TimeSpan{-90}), "-01:-01:-30");
    device(8);
    int64_t now = TimeControl::getCurrentServerTime();
    // The locale lines set above have no text for less than a minute. Larger units are rounded
    // down: 25 hours is one day.
    EXPECT_EQ(TimeControl::getPassingTimeStr(now - 59),
              "\xEB\xB0\xA9\xEA\xB8\x88 \xEC\xA0\x84");  // the built-in default
    EXPECT_EQ(TimeControl::getPassingTimeStr(now - 59 * 60), "59m ago");
    EXPECT_EQ(TimeControl::getPassingTimeStr(now - 25 * 3600), "1d ago");
    EXPECT_EQ(TimeControl::GetTimeStr(TimeStrType::YYYY_MM_DD_HH_mm_ss, now), "2026-03-11 05:30:00");
}

TEST_F(TimeTest, CountdownTicksThenCompletesOnce) {
    device(8);
    RemainTimer timer;
    int ticks = 0, completions = 0;
    timer.setTickCallback([&] { ++ticks; });
    timer.setCompleteCallback([&] { ++completions; });
    timer.setTime(TimeControl::getCurrentServerTime() + 3);
    // The timer already runs since setTime, and tickOn must not register it a second time, or
    // every second would count twice.
    timer.tickOn();
    EXPECT_EQ(TickGenerator::count(), 1u);
    // Seconds one and two call the tick callback, the third reaches the end and calls the
    // completion instead, and the last three find the timer stopped.
    seconds(6);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(timer.is_tick());

    int64_t end = TimeControl::getCurrentServerTime() + 100;
    timer.setTime(end);
    timer.setTime(0);  // stops, keeps the end
    EXPECT_FALSE(timer.is_tick());
    EXPECT_EQ(timer.end_time(), end);
    // An end already passed is stored, but the completion callback is not called for it: the count
    // stays at 1.
    timer.setTime(TimeControl::getCurrentServerTime() - 1);
    EXPECT_EQ(timer.end_time(), TimeControl::getCurrentServerTime() - 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TimeTest, CountOfSecondsIsOnTheServersClock) {
    device(8, 5);  // the device clock runs five seconds ahead
    RemainTimer timer;
    timer.setCount(10);
    // An end taken from the device's clock would be five seconds late and give 15.
    EXPECT_EQ(timer.getRemainCount(), 10);
    timer.setCount(0);
    EXPECT_FALSE(timer.is_tick());
}

TEST_F(TimeTest, TickRunsOnASnapshotAndForgetsDeadTimers) {
    device(8);
    auto a = std::make_unique<RemainTimer>();
    auto b = std::make_unique<RemainTimer>();
    int bTicks = 0;
    a->setTickCallback([&] { b.reset(); });  // destroys a later handler during the tick
    b->setTickCallback([&] { ++bTicks; });
    // The timers tick in the order they were started, so a must be started first for b to be
    // destroyed before its turn.
    a->setTime(TimeControl::getCurrentServerTime() + 50);
    b->setTime(TimeControl::getCurrentServerTime() + 50);
    seconds(2);
    EXPECT_EQ(bTicks, 0);
    // Destroying a timer also takes it off the tick list, so only a is left.
    EXPECT_EQ(TickGenerator::count(), 1u);
    a.reset();
    EXPECT_EQ(TickGenerator::count(), 0u);
}

// An empty component, there only to give TickGenerator::init something to run on.
struct Host : engine::Component {
    std::string_view className() const override { return "Host"; }
};

TEST_F(TimeTest, TickFollowsScaledTime) {
    device(8);
    auto obj = engine::GameObject::create("Tick");
    TickGenerator::init(&obj->addComponent<Host>());
    int ticks = 0;
    RemainTimer timer;
    timer.setTickCallback([&] { ++ticks; });
    timer.setTime(TimeControl::getCurrentServerTime() + 1000);
    // Sixty frames make a second here. The checks stand one frame either side of it, at 59 and 61,
    // so rounding in the summed frame times cannot decide the result.
    frames(59);
    EXPECT_EQ(ticks, 0);
    frames(2);
    EXPECT_EQ(ticks, 1);
    engine::Time::timeScale = 2;
    // At double speed 60 frames count as two seconds, which brings the ticks from 1 to 3.
    frames(60);
    // The scale is static and is put back before the check, so a failure does not leave later
    // tests running at double speed.
    engine::Time::timeScale = 1;
    EXPECT_EQ(ticks, 3);
}

TEST_F(TimeTest, DailyMessagesComeOnceAfterASecondLogin) {
    clock = std::make_shared<engine::ManualClock>(kServerNow * 1000, 8 * 60);
    engine::Clock::install(clock);
    TimeControl::setServerTimezone(8);
    TimeControl::setServerTime(kServerNow + 30 * 60 - 3);  // server zone 05:59:57
    int ticks = 0, days = 0;
    // The plus sign turns each lambda below into a plain function pointer, which cannot capture,
    // so the counters are reached through static pointers set anew on each run.
    static int* tickCount;
    static int* dayCount;
    tickCount = &ticks;
    dayCount = &days;
    MM::sub(MMKey::DailyTimerTick, +[] { ++*tickCount; });
    MM::sub(MMKey::DailyTimerComplete, +[] { ++*dayCount; });
    DailyTimer::Init();
    DailyTimer::Init();  // the second login
    // The clock passes 05:59:58 and 05:59:59 with a tick each, completes the day at 06:00:00 and
    // ticks again at 06:00:01. Had the second Init added another timer, these counts would be
    // doubled.
    seconds(4);          // two ticks, the new day, one tick of the next day
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(days, 1);
    // Three seconds after the start is 06:00:00, and the timer has already moved on to the same
    // hour a day later.
    EXPECT_EQ(DailyTimer::EndTime(), kServerNow + 30 * 60 - 3 + 3 + 86400);
}

}  // namespace

}  // namespace time_test
