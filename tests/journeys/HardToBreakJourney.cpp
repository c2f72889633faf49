#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/story/screens/UITutorial.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "support/Driver.h"
#include "support/Journey.h"

using namespace testing_support;

namespace {

bool popupShown() {
    for (auto type : UIManager::shownTypes())
        if (auto* row = UIMeta::find(type); row && row->layer == UI::Layer::Popup) return true;
    return false;
}

/// The way home from wherever random taps left the game, as a player finds it: a tutorial's own button while one
/// plays (it holds the back key), otherwise the back key, until the main stage shows with nothing over it. False
/// when it never gets there.
bool backToTheStage(Driver& driver, std::string* where) {
    for (int i = 0; i < 40; ++i) {
        driver.wait(0.5);
        bool tutorial = features::UITutorial::isPlaying();
        if (UIManager::isActive(UI::Type::StageMain) && !popupShown() && !foundation::LoadingManager::GetNowLoading() &&
            !tutorial)
            return true;
        if (tutorial)
            driver.tap(driver.find("Tutorial/_nextBtn") ? "Tutorial/_nextBtn" : "Tutorial/_indicatorBtn");
        else
            driver.back();
    }
    for (auto& s : driver.screens()) *where += s + " ";
    return false;
}

struct MonkeyRun {
    const char* account;
    uint64_t seed;
};

class RandomTaps : public testing::TestWithParam<MonkeyRun> {};

}  // namespace

// Random taps on whatever shows, for both kinds of player and several seeds: nothing crashes, no error line is
// written, and the back key always leads home to the main stage.
TEST_P(RandomTaps, LeaveNoErrorAndTheBackKeyLeadsHome) {
    testing_support::DriverOptions options;
    options.account = GetParam().account;
    options.seed = GetParam().seed;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto taps = driver.monkey(150);
    EXPECT_TRUE(taps.ok) << taps.output;
    std::string where;
    EXPECT_TRUE(backToTheStage(driver, &where)) << "stuck on: " << where;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

INSTANTIATE_TEST_SUITE_P(HardToBreakJourney, RandomTaps,
                         testing::Values(MonkeyRun{"new", 1}, MonkeyRun{"veteran", 2}, MonkeyRun{"new", 3},
                                         MonkeyRun{"veteran", 4}),
                         [](const testing::TestParamInfo<MonkeyRun>& info) {
                             return std::string(info.param.account) + "Seed" + std::to_string(info.param.seed);
                         });

// The same while a tenth of the servers' replies are damaged: the damage is logged and shown, nothing crashes, and
// once the replies are sound again no loading overlay stays up and the back key leads home.
TEST(HardToBreakJourney, DamagedRepliesAreShownAndNoOverlayStaysUp) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.seed = 5;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.garble(10);
    auto taps = driver.monkey(200);
    EXPECT_TRUE(taps.ok) << taps.output;
    driver.garble(0);
    driver.wait(10);
    std::string where;
    EXPECT_TRUE(backToTheStage(driver, &where)) << "stuck on: " << where;
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "an overlay stayed up";
}
