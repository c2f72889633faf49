#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/World.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"

using features::HeroDataSet;
using features::PlayerDataSet;
using testing_support::Driver;

namespace {

// Through the title as a player goes, until the heroes have arrived with the player's data.
// TODO(stage): start on the running main stage once it is on screen.
bool signIn(Driver& driver, std::string* why) {
    // The heroes of an earlier run in this process must not pass for this one's.
    HeroDataSet::setHeroList(engine::Json::parse(R"({"hero":[]})"));
    if (!driver.start(why)) return false;
    for (int i = 0; i < 300 && !driver.find("_startBtn"); ++i) driver.wait(0.1);
    if (auto* agree = engine::World::findObject("_agreeToggle");
        agree && !agree->getComponent<engine::Toggle>()->isOn())
        driver.tap("_agreeToggle");
    if (auto r = driver.tap("_startBtn"); !r.ok) {
        *why = r.output;
        return false;
    }
    for (int i = 0; i < 600 && !HeroDataSet::getHero(2); ++i) driver.wait(0.1);
    driver.wait(1);
    if (!HeroDataSet::getHero(2)) *why = "the player's heroes did not arrive";
    return HeroDataSet::getHero(2) != nullptr;
}

// The heroes page lists the veteran's heroes; the first card (the favourite, level 220) opens its level-up, the
// step buttons pick one level, and the level is bought for its price and kept over a restart.
TEST(HeroJourney, ALevelCostsMagiciteAndSurvivesARestart) {
    auto dir = std::filesystem::temp_directory_path() / "corvane-hero-journey";
    std::filesystem::remove_all(dir);
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        // The strip of the Heroes tab leads to the whole page.
        ASSERT_TRUE(driver.open("HeroList").ok);
        driver.wait(0.5);
        if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/hero-strip.png");
        ASSERT_TRUE(driver.tap("_expansionBtn").ok);
        ASSERT_TRUE(driver.until("HeroListPage").ok);
        // The strip's cards lie under the page; the driver counts cards from the strip first.
        UIManager::hide(UI::Type::HeroList);
        driver.wait(0.5);
        if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/hero-list.png");
        ASSERT_EQ(HeroDataSet::getHero(2)->level, 220);
        auto tapped = driver.tap("_thisBtn", 0);
        ASSERT_TRUE(tapped.ok) << tapped.output;
        ASSERT_TRUE(driver.until("HeroLevelUp").ok);
        driver.wait(0.5);
        if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/hero-level-up.png");
        ASSERT_TRUE(driver.tap("_down10Btn").ok);
        BBNumber before = PlayerDataSet::playerResource()->magicite;
        BBNumber price = HeroDataSet::GetDiffLevelUpCost(220, 1);
        auto confirmed = driver.tap("_confirmBtn");
        ASSERT_TRUE(confirmed.ok) << confirmed.output;
        driver.wait(1);
        EXPECT_EQ(HeroDataSet::getHero(2)->level, 221);
        EXPECT_NEAR((before - PlayerDataSet::playerResource()->magicite).toDouble() / price.toDouble(), 1.0, 1e-4);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        EXPECT_EQ(HeroDataSet::getHero(2)->level, 221);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    std::filesystem::remove_all(dir);
}

// A refused level-up leaves the hero as it was and shows no popup.
TEST(HeroJourney, ARefusedLevelUpChangesNothing) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_thisBtn", 0).ok);
    ASSERT_TRUE(driver.until("HeroLevelUp").ok);
    driver.wait(0.5);
    driver.fail("hero/level_up", 406);
    ASSERT_TRUE(driver.tap("_confirmBtn").ok);
    driver.wait(1);
    EXPECT_EQ(HeroDataSet::getHero(2)->level, 220);
    for (auto& s : driver.screens()) EXPECT_NE(s, "SystemPopup");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

namespace {

// The level-19 hero bought to level 20 for 551 magicite crosses a party-enhance step: the notice opens, and once
// closed with "do not show again" it stays away.
TEST(HeroJourney, CrossingAStepOfTwentyOpensTheNoticeUntilItIsTurnedOff) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signIn(driver, &why)) << why;
    ASSERT_TRUE(driver.open("HeroListPage").ok);
    driver.wait(0.5);
    // Hero 1 (level 19) is the fifteenth card of the veteran's list.
    ASSERT_TRUE(driver.tap("_thisBtn", 14).ok);
    ASSERT_TRUE(driver.until("HeroLevelUp").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_down10Btn").ok);
    BBNumber before = PlayerDataSet::playerResource()->magicite;
    ASSERT_TRUE(driver.tap("_confirmBtn").ok);
    ASSERT_TRUE(driver.until("HeroInfoPartyEnhanceNotice").ok);
    EXPECT_EQ(HeroDataSet::getHero(1)->level, 20);
    // The price is 551; the veteran's 320M magicite travels as a text of seven digits, so it moves in hundreds.
    EXPECT_NEAR(HeroDataSet::GetDiffLevelUpCost(19, 1).toDouble(), 551, 1e-6);
    EXPECT_NEAR((before - PlayerDataSet::playerResource()->magicite).toDouble(), 551, 100);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_toggle").ok);
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    driver.wait(0.5);
    EXPECT_TRUE(foundation::CSave::GetBool(features::HeroLogic::HERO_UNITY, false));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace
