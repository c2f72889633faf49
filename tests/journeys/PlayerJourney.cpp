#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/World.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

using features::PlayerDataSet;
using namespace testing_support;

namespace {

bool signIn(Driver& driver, std::string* why) {
    if (!tapThroughTitle(driver, why)) return false;
    // Until the stage runs: the player's data are in and the start's fade has ended.
    for (int i = 0; i < 600 && (!PlayerDataSet::GetPlayerBuff(1) || !startup::GameMain::instance ||
                                foundation::LoadingManager::GetNowLoading(foundation::LoadingType::GameStart));
         ++i)
        driver.wait(0.1);
    driver.wait(1);
    driver.closeDayPopups();
    if (!PlayerDataSet::GetPlayerBuff(1)) *why = "the player's buffs did not arrive";
    return PlayerDataSet::GetPlayerBuff(1) != nullptr;
}

/// The text of a label under a named node of the open buff popup.
std::string textOf(Driver& driver, const std::string& slot, const std::string& label) {
    auto* s = driver.find(slot);
    auto* l = s ? s->findDeep(label) : nullptr;
    auto* c = l ? l->getComponent<engine::Label>() : nullptr;
    return c ? c->text() : "<none>";
}

// The ended speed buff is renewed by an advert: its time runs and one of its three adverts is used; a second
// advert during the cool-down only toasts; the next game day gives the three adverts back, and the end time
// survives a restart.
TEST(PlayerJourney, AnAdvertRenewsABuffOnceACoolDownAndTheDayAndARestartKeepIt) {
    auto dir = std::filesystem::temp_directory_path() / ("corvane-player-journey-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    options.dataDir = dir.string();
    int64_t endAt = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        ASSERT_TRUE(driver.open("PlayerBuff").ok);
        driver.wait(0.5);
        for (auto slot :
             {"_atkBuffSlot", "_atkSpeedBuffSlot", "_resourceBuffSlot", "_returnBuffSlot", "_slotPioneerBuff"})
            EXPECT_TRUE(driver.find(slot)) << slot << " shows";
        if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/player-buff.png");
        EXPECT_EQ(textOf(driver, "_atkSpeedBuffSlot", "_durationText"), "-");
        EXPECT_EQ(textOf(driver, "_atkSpeedBuffSlot", "_advText"), "3/3");

        driver.servers().takeRequests();
        auto* speed = driver.find("_atkSpeedBuffSlot");
        ASSERT_TRUE(speed);
        auto* adv = speed->findDeep("_advBtn");
        ASSERT_TRUE(adv);
        // The slot's advert button is the second of the popup's.
        auto tapped = driver.tap("_advBtn", 1);
        ASSERT_TRUE(tapped.ok) << tapped.output;
        driver.wait(1);
        EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "player/player_buff"), 1);
        EXPECT_NE(textOf(driver, "_atkSpeedBuffSlot", "_durationText"), "-") << "a countdown runs";
        EXPECT_EQ(textOf(driver, "_atkSpeedBuffSlot", "_advText"), "2/3");
        endAt = PlayerDataSet::GetPlayerBuff(2)->end_at;
        EXPECT_GT(endAt, foundation::TimeControl::getCurrentServerTime());

        ASSERT_TRUE(driver.tap("_advBtn", 1).ok);
        driver.wait(0.5);
        EXPECT_EQ(requestsOf(driver.servers().takeRequests(), "player/player_buff"), 0)
            << "the cool-down toasts and asks for nothing";

        // To the next game day at 06:00, with the popup closed.
        driver.back();
        driver.wait(0.5);
        driver.clock(21 * 3600 + 60);
        driver.wait(2);
        EXPECT_EQ(PlayerDataSet::GetPlayerBuff(2)->adv_count, 0) << "the day gives the adverts back";
        ASSERT_TRUE(driver.open("PlayerBuff").ok);
        driver.wait(0.5);
        EXPECT_EQ(textOf(driver, "_atkSpeedBuffSlot", "_advText"), "3/3");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        EXPECT_EQ(PlayerDataSet::GetPlayerBuff(2)->end_at, endAt) << "the renewed buff's end is kept";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
