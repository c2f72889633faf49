#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/device/PlatformServices.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"

namespace platform_journey {

using features::PlayerDataSet;
using namespace testing_support;

namespace {

// A rewarded video renews an ended buff only when it is watched to the end: closing it early shows the failure
// popup and asks the server for nothing.
TEST(PlatformJourney, AnAdvertClosedEarlyGivesNothingAndOneWatchedToTheEndRenewsTheBuff) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.extraConfig = "sdk_prompts=advert\n";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(tapWhenShown(driver, "_playerBuffBtn").ok);
    ASSERT_TRUE(driver.until("PlayerBuff").ok);
    driver.wait(0.5);
    ASSERT_TRUE(PlayerDataSet::GetPlayerBuff(2));
    int before = PlayerDataSet::GetPlayerBuff(2)->adv_count;
    driver.servers().takeRequests();

    // The speed buff's advert button is the second of the popup's.
    ASSERT_TRUE(driver.tap("_advBtn", 1).ok);
    for (int i = 0; i < 30 && !driver.find("_noBtn"); ++i) driver.wait(0.1);
    driver.wait(0.5);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/advert-dialog.png");
    auto closed = tapWhenShown(driver, "_noBtn");
    ASSERT_TRUE(closed.ok) << "the advert's dialog offers a close: " << closed.output;
    driver.wait(1);
    EXPECT_NE(driver.tree().find(foundation::Locale::get("COMMON.AD_LOADING_FAILED")), std::string::npos)
        << "the failure popup shows";
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/advert-failed.png");
    ASSERT_TRUE(tapWhenShown(driver, "_yesBtn").ok);
    driver.wait(0.5);
    EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "player/player_buff"), 0);
    EXPECT_EQ(PlayerDataSet::GetPlayerBuff(2)->adv_count, before) << "no buff for an advert closed early";

    ASSERT_TRUE(driver.tap("_advBtn", 1).ok);
    auto watched = tapWhenShown(driver, "_yesBtn");
    ASSERT_TRUE(watched.ok) << watched.output;
    driver.wait(1.5);
    EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "player/player_buff"), 1);
    EXPECT_EQ(PlayerDataSet::GetPlayerBuff(2)->adv_count, before + 1) << "the buff runs";
    EXPECT_GT(PlayerDataSet::GetPlayerBuff(2)->end_at, 0);
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

}  // namespace

namespace {

// The publisher's login asks in a small dialog: a cancel gives the start button back, a sign-in goes on to the stage.
TEST(PlatformJourney, ACancelledPublisherLoginGivesTheStartButtonBack) {
    testing_support::DriverOptions options;
    options.account = "returning";
    options.title = true;
    options.extraConfig = "sdk_prompts=login\n";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    if (driver.find("_agreeToggle")) ASSERT_TRUE(driver.tap("_agreeToggle").ok);
    ASSERT_TRUE(tapWhenShown(driver, "_startBtn").ok);
    for (int i = 0; i < 50 && !driver.find("_noBtn"); ++i) driver.wait(0.1);
    driver.wait(0.5);
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/login-dialog.png");
    auto cancelled = tapWhenShown(driver, "_noBtn");
    ASSERT_TRUE(cancelled.ok) << "the login dialog offers a cancel: " << cancelled.output;
    driver.wait(1);
    EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "auth/login/ambrisk"), 0) << "no game login after a cancel";
    ASSERT_TRUE(tapWhenShown(driver, "_startBtn").ok) << "the start button is back";
    ASSERT_TRUE(tapWhenShown(driver, "_yesBtn").ok);
    bool staged = false;
    for (int i = 0; i < 600 && !staged; ++i) {
        driver.wait(0.1);
        staged = UIManager::isActive(UI::Type::StageMain);
    }
    EXPECT_TRUE(staged) << "the stage opens after the sign-in";
    EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "auth/login/ambrisk"), 1);
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

/// Taps start at the title and answers the publisher's login dialog; false when the dialog does not show.
bool signInThroughDialog(Driver& driver) {
    if (driver.find("_agreeToggle") && !driver.tap("_agreeToggle").ok) return false;
    if (!tapWhenShown(driver, "_startBtn").ok) return false;
    for (int i = 0; i < 50 && !driver.find("_yesBtn"); ++i) driver.wait(0.1);
    driver.wait(0.5);
    return tapWhenShown(driver, "_yesBtn").ok;
}

// A player who logs out through the options meets the publisher's login dialog again at the title, and can answer it
// to sign in once more on the same run.
TEST(PlatformJourney, AfterALogOutThePublishersLoginDialogShowsAgain) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    options.extraConfig = "sdk_prompts=login\n";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(signInThroughDialog(driver)) << "the first login dialog";
    for (int i = 0; i < 600 && !UIManager::isActive(UI::Type::StageMain); ++i) driver.wait(0.1);
    ASSERT_TRUE(UIManager::isActive(UI::Type::StageMain));
    driver.closeDayPopups();
    UIManager::HideAllPopup();
    driver.wait(2);
    ASSERT_TRUE(logOutThroughOptions(driver, &why)) << why;
    driver.wait(1);
    ASSERT_TRUE(signInThroughDialog(driver)) << "the login dialog after the log-out is not there to answer";
    bool staged = false;
    for (int i = 0; i < 600 && !staged; ++i) {
        driver.wait(0.1);
        staged = UIManager::isActive(UI::Type::StageMain);
    }
    EXPECT_TRUE(staged) << "the stage opens after the second sign-in";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The publisher may sign the player out by itself, from its own account menu, while the game plays. Its message then
// leads only to the title: the back key does not put it away, for the game would play on with an account that is
// signed out.
TEST(PlatformJourney, ThePublishersSignOutLeadsToTheTitleAndTheBackKeyKeepsItsMessage) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    auto* sdk = dynamic_cast<engine::StandInPublisherSdk*>(&engine::PlatformServices::publisher());
    ASSERT_NE(sdk, nullptr);
    sdk->call("logout", {});
    driver.wait(0.5);
    auto message = foundation::Locale::get("COMMON.LOGOUT_SUCCESS");
    auto shown = [&] { return driver.tree().find(message) != std::string::npos; };
    ASSERT_TRUE(shown()) << "the sign-out shows no message";
    for (int i = 0; i < 3; ++i) {
        driver.back();
        driver.wait(0.3);
    }
    EXPECT_TRUE(shown()) << "the back key put the sign-out message away";
    ASSERT_TRUE(tapWhenShown(driver, "_yesBtn").ok);
    for (int i = 0; i < 300 && !driver.find("_startBtn"); ++i) driver.wait(0.1);
    EXPECT_NE(driver.find("_startBtn"), nullptr) << "the message does not lead to the title";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

}  // namespace platform_journey
