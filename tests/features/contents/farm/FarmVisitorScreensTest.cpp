// The visit records as their popup reads them: the twenty newest with a player, by their update or creation time,
// and what a visit did.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/PopupFarmFriendVistor.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace farm_visitor_screens_test {

using namespace features;
using engine::Json;

namespace {

class FarmVisitorScreensTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        FarmDataSet::ClearPlayerFarmPage();
        EngineTest::TearDown();
    }
};

TEST_F(FarmVisitorScreensTest, TheTwentyNewestVisitorsAreListedByTheirLastTime) {
    // 25 records of visitors 1..25 at times 1000 + i, one without a visitor, one dated only by its creation.
    std::string logs = "[";
    for (int i = 1; i <= 25; ++i)
        logs += R"({"id":)" + std::to_string(i) + R"(,"visitor_player_id":)" + std::to_string(i) + R"(,"update_at":)" +
                std::to_string(1000 + i) + "},";
    logs += R"({"id":26,"visitor_player_id":0,"update_at":5000},{"id":27,"visitor_player_id":77,"create_at":4000}])";
    FarmDataSet::ApplyFarmPage(Json::parse(R"({"player_farm":{"player_id":100},"visit_log":)" + logs + "}"));
    auto shown = PopupFarmFriendVistor::ShownVisitLogs();
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_EQ(shown.front()->visitor_player_id, 77) << "a record without an update sorts by its creation";
    EXPECT_EQ(shown[1]->visitor_player_id, 25);
    EXPECT_EQ(shown.back()->visitor_player_id, 7);
    for (auto& log : shown) EXPECT_GT(log->visitor_player_id, 0);
}

TEST_F(FarmVisitorScreensTest, AVisitTellsWhatItDidOneLineEach) {
    using S = SlotFarmVistorTrack;
    // Texts that the servers lay over the packaged ones leave the game's own words as they stand.
    foundation::Locale::localeDataSet(
        "FARM.VISIT_LOG_WATER||Watered x{0}\nFARM.VISIT_LOG_FERTILIZE||Fertilised "
        "x{0}\nFARM.VISIT_LOG_NOTHING||Nothing");
    EXPECT_EQ(S::BuildOperatingText(2, 0, 0, false), "浇水x2");
    EXPECT_EQ(S::BuildOperatingText(0, 5, 0, false), "施肥x5");
    EXPECT_EQ(S::BuildOperatingText(0, 0, 0, true), "无");
    auto all = S::BuildOperatingText(1, 3, 4, false);
    EXPECT_EQ(all.substr(0, all.find('\n')), "浇水x1");
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2) << all;
    // The seeds line: its words where the texts lack them, the number grouped.
    EXPECT_EQ(S::BuildOperatingText(0, 0, 1200, true), "获取种子x1,200");
    EXPECT_EQ(S::BuildOperatingText(0, 0, 7, false), "获取种子x7");
    foundation::Locale::localeDataSet("FARM.VISIT_LOG_STOLEN_SEED||Seeds stolen: {0}");
    EXPECT_EQ(S::BuildOperatingText(0, 0, 7, false), "Seeds stolen: 7") << "the texts' words come first";
    EXPECT_EQ(S::FormatVisitTime(0).size(), std::string("1970.01.01 00:00:00").size());
}

// A visit's time is written in the device's zone, whatever the distance between the device's clock and the servers'.
TEST_F(FarmVisitorScreensTest, AVisitsTimeIsItsInstantInTheDevicesZone) {
    constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00:00 UTC
    engine::Clock::install(std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60));
    foundation::TimeControl::setServerTime(kNow - 300);  // the device runs five minutes ahead
    EXPECT_EQ(SlotFarmVistorTrack::FormatVisitTime(kNow), "2026.01.01 08:00:00");
    foundation::TimeControl::reset();
    engine::Clock::install(nullptr);
}

}  // namespace

}  // namespace farm_visitor_screens_test
