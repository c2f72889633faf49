#include <gtest/gtest.h>

#include <filesystem>

#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace real_http_journey_test {

using namespace testing_support;
using testing_support::DriverOptions;

namespace {
/// Taps through the title once it shows and plays until the player's data has been asked for and answered.
std::string loginAndCollectRequests(Driver& game) {
    std::string seen;
    if (!game.tap("_startBtn").ok) return "no start button";
    for (int i = 0; i < 60 && seen.find("player/main") == std::string::npos; ++i) {
        game.wait(1);
        seen += game.requests();
    }
    return seen;
}
}  // namespace

// The client and the stand-in servers talk over a real loopback socket, as under ./run: the first start downloads
// the tables, the second (same store, same account) finds them cached and downloads none.
TEST(RealHttpJourney, LogsInOverLoopbackAndReusesItsTablesAfterARestart) {
    TempFolder dir("http-journey");
    DriverOptions options;
    options.realHttp = true;
    options.title = true;
    options.dataDir = dir.string();
    {
        Driver game(options);
        std::string why;
        ASSERT_TRUE(game.start(&why)) << why;
        if (game.find("_agreeToggle")) game.tap("_agreeToggle");
        auto seen = loginAndCollectRequests(game);
        EXPECT_NE(seen.find("model/detail_multi"), std::string::npos) << seen;
        EXPECT_NE(seen.find("player/main -> 200"), std::string::npos) << seen;
        for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << e;
    }
    {
        Driver game(options);
        std::string why;
        ASSERT_TRUE(game.start(&why)) << why;
        auto seen = loginAndCollectRequests(game);
        EXPECT_NE(seen.find("player/main -> 200"), std::string::npos) << seen;
        EXPECT_EQ(seen.find("model/detail_multi"), std::string::npos) << "tables were downloaded again:\n" << seen;
        for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << e;
    }
}

}  // namespace real_http_journey_test
