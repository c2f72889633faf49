// The event calendar and its tables: which row of a kind is current, the three time tests at their edges, the banner
// lists, the reload by checksum, and how the table set reads (weights, duplicates, a damaged table).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/json/Json.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"

namespace event_calendar_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;

namespace {

// Feeds hand-built calendar rows to EventDataSet through EventLoaded, the call that takes a server
// reply, then checks what the lookups return at chosen moments. Tests compose rows with row(),
// hand them over with load(), and shift time with at() where an edge matters. The calendar, the
// message subscriptions and the clock are static state, so the fixture sets them up before a test
// and clears them after it. Row times are written relative to kNow, the server time at which a
// test starts.
constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC
// File-wide because countUpdate is handed to MM as a plain function pointer and can capture
// nothing. The count outlives a test, so the test that uses it zeroes it first.
int updates = 0;
void countUpdate() { ++updates; }

// Returns one row as JSON text without a trailing comma, so callers put a comma between rows and
// none after the last. Times are Unix seconds. The content id defaults to 1, so rows that leave it
// out share one content id.
std::string row(int id, const char* type, int64_t viewStart, int64_t start, int64_t end, int64_t viewEnd,
                const char* show = "All", int content = 1) {
    return "{\"id\":" + std::to_string(id) + ",\"type\":\"" + type + "\",\"event_target_type\":\"Everyone\"," +
           "\"event_show_type\":\"" + show + "\",\"content_id\":" + std::to_string(content) +
           ",\"view_start_at\":" + std::to_string(viewStart) + ",\"start_at\":" + std::to_string(start) +
           ",\"end_at\":" + std::to_string(end) + ",\"view_end_at\":" + std::to_string(viewEnd) +
           ",\"banner_img\":\"b" + std::to_string(id) + ".png\"}";
}

class EventCalendarTest : public ::testing::Test {
protected:
    // The manual clock goes in before the server time is set. Both then stand at kNow, one in
    // milliseconds and the other in seconds, so at() can shift the server time by moving the clock
    // alone.
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        foundation::MM::reset();
        EventDataSet::clear();
    }
    void TearDown() override {
        EventDataSet::clear();
        foundation::MM::reset();
        engine::Clock::install(nullptr);
    }
    // A call replaces the whole calendar rather than adding to it, so a test that needs earlier
    // rows again has to load them again.
    void load(const std::string& rows) {
        foundation::Response res;
        res.json = Json::parse("{\"event\":[" + rows + "]}");
        EventDataSet::EventLoaded(res);
    }
    // Takes a double so that a case can sit a fraction of a second off an edge: kNow - 0.6 lands
    // about 600 ms before kNow.
    void at(double unixSeconds) { clock->setWallMillis(static_cast<int64_t>(unixSeconds * 1000)); }
    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(EventCalendarTest, TheFirstRowOfAKindThatHasNotEndedIsCurrentEvenBeforeItsViewOpens) {
    // Neither row has ended and both have content id 1. The lookup by kind stops at row 1, though
    // its view opens only in 100 seconds, and IsEventView judges that row alone.
    load(row(1, "SeasonalEvent", kNow + 100, kNow + 100, kNow + 900, kNow + 900) + "," +
         row(2, "SeasonalEvent", kNow - 100, kNow - 100, kNow + 900, kNow + 900));
    EXPECT_EQ(EventDataSet::GetEventByType(GameEventType::SeasonalEvent)->id, 1);
    EXPECT_FALSE(EventDataSet::IsEventView(GameEventType::SeasonalEvent)) << "the running row 2 is hidden";
    EXPECT_EQ(EventDataSet::getSeasonalEvent(1)->id, 2) << "a later row of a content id wins its map";
    EXPECT_TRUE(EventDataSet::getEventListByType(GameEventType::HotTime).empty());
    EXPECT_FALSE(EventDataSet::getEventListOrderByStart(GameEventType::HotTime).has_value());
}

TEST_F(EventCalendarTest, TheThreeTimeTestsDifferAtTheEdges) {
    // The four times differ so that the cases show which ones are read: at kNow + 29 the row is
    // past its end at kNow + 20, yet the tests still pass because its view ends at kNow + 30.
    load(row(1, "HotTime", kNow, kNow + 10, kNow + 20, kNow + 30));
    auto e = EventDataSet::GetGameEvent(1);
    struct Case {
        double t;
        // The last flag records whether the lookup by kind finds a row at all. It ignores the
        // view's start, so it is true 0.6 seconds early while the three time tests say no.
        bool isViewActive, canView, isEventView, current;
    };
    const Case cases[] = {
        {kNow - 0.6, false, false, false, true},  // more than half a second ahead: not yet
        {kNow - 0.4, false, true, false, true},   // the rounded remainder is 0: CanView already
        {kNow, false, true, true, true},          // the start itself: strict tests say no, IsEventView yes
        {kNow + 29, true, true, true, true},      //
        {kNow + 30, false, false, false, false},  // the end itself: no row is current any more
    };
    for (auto& c : cases) {
        at(c.t);
        EXPECT_EQ(e->isViewActive(), c.isViewActive) << c.t - kNow;
        EXPECT_EQ(e->CanView(), c.canView) << c.t - kNow;
        EXPECT_EQ(EventDataSet::IsEventView(GameEventType::HotTime), c.isEventView) << c.t - kNow;
        EXPECT_EQ(EventDataSet::GetEventByType(GameEventType::HotTime) != nullptr, c.current) << c.t - kNow;
    }
}

TEST_F(EventCalendarTest, BannerAndPageListsKeepReplyOrderAndStopAtTen) {
    // Rows 1 to 11 alone exceed the limit, so row 11 is cut and row 20, though shown everywhere,
    // gets no banner place. The page list skips BannerOnly rows, which is why row 20 leads it.
    std::string rows;
    for (int id = 1; id <= 11; ++id)
        rows += row(id, "InfoOnly", kNow - 10, kNow - 10, kNow + 99, kNow + 99, "BannerOnly") + ",";
    rows += row(20, "InfoOnly", kNow - 10, kNow - 10, kNow + 99, kNow + 99, "All") + ",";
    rows += row(21, "PeriodMission", kNow - 10, kNow - 10, kNow + 99, kNow + 99, "All") + ",";
    rows += row(22, "InfoOnly", kNow - 10, kNow - 10, kNow + 50, kNow + 50, "PageOnly");
    load(rows);
    auto banners = EventDataSet::getBannerEvents();
    ASSERT_EQ(banners.size(), 10u);
    EXPECT_EQ(banners.front()->id, 1);
    EXPECT_EQ(banners.back()->id, 10);
    auto pages = EventDataSet::GetPageEvents();
    ASSERT_EQ(pages.size(), 2u) << "a period mission without the player's own row is left out";
    EXPECT_EQ(pages[0]->id, 20);
    EXPECT_EQ(pages[1]->id, 22);
    // This is not the earliest view end in the calendar: row 22 closes at kNow + 50, yet the later
    // kNow + 99 is expected.
    EXPECT_EQ(EventDataSet::getEventViewRefreshTime(), kNow + 99);
}

TEST_F(EventCalendarTest, SeasonPassesAreGatedByTheirEventKinds) {
    load(row(1, "DungeonEvent", kNow - 5, kNow - 5, kNow + 5, kNow + 5) + "," +
         row(2, "PickUp", kNow - 5, kNow - 9, kNow + 5, kNow + 5) + "," +
         row(3, "PickUp", kNow - 5, kNow - 9, kNow + 5, kNow + 5) + "," +
         row(4, "PickUp", kNow - 5, kNow - 1, kNow + 5, kNow + 5));
    // Pass 4 resolves to the DungeonEvent row, while the passes in the loop below find no active
    // event in this calendar.
    EXPECT_EQ(EventDataSet::GetSeasonPassEvent(4)->id, 1);
    EXPECT_TRUE(EventDataSet::IsSeasonPassActive(4));
    for (int pass : {0, 3, 6}) EXPECT_FALSE(EventDataSet::IsSeasonPassActive(pass)) << pass;
    // The pass screens read the same window as the calendar, its opening second included.
    load(row(1, "AbyssPass", kNow, kNow, kNow + 5, kNow + 5, "All", 7));
    EXPECT_TRUE(EventDataSet::IsSeasonPassActive(5));
    EXPECT_TRUE(PassDataSet::IsSeasonPassActive(SeasonPassType::AbyssPass));
    EXPECT_EQ(PassDataSet::ActiveSeasonContentId(SeasonPassType::AbyssPass), 7);
    // One second before the view opens the content id reads 0 rather than 7, so 0 means that the
    // pass has no running season.
    at(kNow - 1);
    EXPECT_FALSE(PassDataSet::IsSeasonPassActive(SeasonPassType::AbyssPass));
    EXPECT_EQ(PassDataSet::ActiveSeasonContentId(SeasonPassType::AbyssPass), 0);
    at(kNow);
    load(row(1, "DungeonEvent", kNow - 5, kNow - 5, kNow + 5, kNow + 5) + "," +
         row(2, "PickUp", kNow - 5, kNow - 9, kNow + 5, kNow + 5) + "," +
         row(3, "PickUp", kNow - 5, kNow - 9, kNow + 5, kNow + 5) + "," +
         row(4, "PickUp", kNow - 5, kNow - 1, kNow + 5, kNow + 5));
    // Latest start first: row 4 started at kNow - 1, rows 2 and 3 at kNow - 9. Their view starts
    // are all kNow - 5, so the order can come only from start_at.
    auto ordered = *EventDataSet::getEventListOrderByStart(GameEventType::PickUp);
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0]->id, 4);
    EXPECT_EQ(ordered[1]->id, 2) << "equal starts keep reply order";
    EXPECT_EQ(ordered[2]->id, 3);
}

TEST_F(EventCalendarTest, AListWithoutEventsEmptiesTheCalendarQuietlyAndUnreadableRepliesChangeNothing) {
    updates = 0;
    foundation::MM::sub(foundation::MMKey::EventUpdate, &countUpdate);
    // The second row reuses id 1 under another kind. It is missing from the holiday lookup as well
    // as from the list, and the whole load announces itself once, not once a row.
    load(row(1, "HotTime", kNow - 5, kNow - 5, kNow + 5, kNow + 5) + "," +
         row(1, "HolidayEvent", kNow - 5, kNow - 5, kNow + 5, kNow + 5));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(EventDataSet::GetEventList().size(), 1u) << "a repeated id keeps the first row only";
    EXPECT_EQ(EventDataSet::getHolidayEvent(1), nullptr);
    // A reply whose json was never set leaves the old calendar standing. The {} further down can
    // be read but has no event list, so it empties the calendar. Neither announces an update, so
    // the counter stays at 1.
    foundation::Response broken;
    EventDataSet::EventLoaded(broken);
    EXPECT_EQ(EventDataSet::GetEventList().size(), 1u);
    foundation::Response empty;
    empty.json = Json::parse("{}");
    EventDataSet::EventLoaded(empty);
    EXPECT_TRUE(EventDataSet::GetEventList().empty());
    EXPECT_EQ(updates, 1);
}

TEST_F(EventCalendarTest, BannersAreNamedForTheLanguageAndRecruitmentEntriesSitAbove9999) {
    // The row's b7.png is split at its extension and the language goes in between. Nothing in this
    // test sets a language, so the expected name rests on the default one.
    load(row(7, "InfoOnly", kNow - 5, kNow - 5, kNow + 5, kNow + 5));
    EXPECT_EQ(EventDataSet::GetGameEvent(7)->getBannerUrl(), "02Resource/UI/loadImg/banner/b7_ChineseSimplified.png");
    // Needs no calendar row: a default-constructed entry already carries its ids.
    NormalGachaEvent standard;
    EXPECT_EQ(standard.id, 9999);
    EXPECT_EQ(standard.content_id, 1);
}

}  // namespace

}  // namespace event_calendar_test
