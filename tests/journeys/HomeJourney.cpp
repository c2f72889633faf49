#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/scene/World.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/screens/InfoToasts.h"
#include "features/home/screens/UIBottomMenu.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"

using features::PlayerDataSet;
using testing_support::Driver;

namespace {

void shot(Driver& driver, const std::string& name) {
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/" + name + ".png");
}

/// The back key as a player presses it: once a running cover (a stage change's) has lifted, since covers swallow it.
Driver::Result backWhenClear(Driver& driver) {
    for (int i = 0; i < 60 && foundation::LoadingManager::GetNowLoading(); ++i) driver.wait(0.1);
    return driver.back();
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Through the title as a player goes, until the main stage's display and the bottom menu are up and, unless kept,
// the day's popups are closed.
bool enterGame(Driver& driver, std::string* why, bool keepPopups = false) {
    if (!driver.start(why)) return false;
    for (int i = 0; i < 300 && !driver.find("_startBtn"); ++i) driver.wait(0.1);
    if (auto* agree = engine::World::findObject("_agreeToggle");
        agree && !agree->getComponent<engine::Toggle>()->isOn())
        driver.tap("_agreeToggle");
    if (auto r = driver.tap("_startBtn"); !r.ok) {
        *why = r.output;
        return false;
    }
    // The player's data of an earlier run in this process must not pass for this one's: wait until the title has gone.
    using foundation::SceneManager;
    for (int i = 0; i < 600 && SceneManager::checkSceneActive(foundation::SceneType::title); ++i) driver.wait(0.1);
    driver.wait(1);
    if (!driver.passOpening(why)) return false;
    if (!driver.until("Home").ok) {
        *why = "the home screen did not open";
        return false;
    }
    driver.wait(1);
    // The day's popups: the veteran's time away and idle reward.
    if (!keepPopups) driver.closeDayPopups();
    return true;
}

/// An overlay of a tab switch left up. The battle's own stage-change cover comes and goes with the stages.
bool tabOverlay() {
    using foundation::LoadingManager;
    using foundation::LoadingType;
    return LoadingManager::GetNowLoading(LoadingType::Below) || LoadingManager::GetNowLoading(LoadingType::Transparent);
}

UIBottomMenu& menu() { return *UIManager::get<UIBottomMenu>(UI::Type::BottomMenu); }

// The veteran collects the idle reward that greets it, then moves between the open tabs: each tap shows its screen,
// lights its tab and leaves no overlay behind; tapping the open tab again does nothing.
TEST(HomeJourney, TheTabsSwitchTheScreenUnderTheMenu) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(enterGame(driver, &why, true)) << why;
    // The time away greets the veteran first; closing it goes on to the collected voyage.
    ASSERT_TRUE(driver.until("PopupIdleRewardOffline", 5).ok);
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    ASSERT_TRUE(driver.until("RewardList", 5).ok);
    driver.wait(2);
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    driver.closeDayPopups();
    EXPECT_FALSE(UIManager::isProgressEventChk) << "the day's popups ran to their end";
    EXPECT_TRUE(UIManager::idleChecked) << "the idle reward was collected";
    EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
    EXPECT_EQ(menu().animValue(), 0);
    shot(driver, "home");

    ASSERT_TRUE(driver.tap("_tarrantBtn").ok);
    ASSERT_TRUE(driver.until("HeroList").ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::Home));
    EXPECT_EQ(menu().currentType(), UIBottomMenu::BottomMenuType::Tarrant);
    EXPECT_EQ(menu().animValue(), 3);
    EXPECT_FALSE(tabOverlay());
    shot(driver, "heroes-tab");

    ASSERT_TRUE(driver.tap("_homeBtn").ok);
    ASSERT_TRUE(driver.until("Home").ok);
    driver.wait(1);
    EXPECT_EQ(menu().animValue(), 0);
    EXPECT_FALSE(UIManager::isActive(UI::Type::HeroList));
    // Again on the open tab: no overlay, no change.
    ASSERT_TRUE(driver.tap("_homeBtn").ok);
    driver.frames(2);
    EXPECT_FALSE(tabOverlay());
    EXPECT_EQ(menu().currentType(), UIBottomMenu::BottomMenuType::Home);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The quick menu's reset asks first behind a dim; the back key then closes the question, the menu, and asks to
// quit, where "no" stays in the game.
TEST(HomeJourney, TheBackKeyWalksBackFromTheQuickMenuToTheQuitQuestion) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(enterGame(driver, &why)) << why;
    ASSERT_TRUE(driver.tap("_menuBtn").ok);
    ASSERT_TRUE(driver.until("QuickMenu").ok);
    driver.wait(0.5);
    shot(driver, "quick-menu");
    ASSERT_TRUE(driver.tap("_resetBtn").ok);
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    driver.wait(0.5);
    shot(driver, "reset-question");
    EXPECT_TRUE(driver.find("Dim")) << "the question has a dim behind it";

    ASSERT_TRUE(backWhenClear(driver).ok);
    driver.wait(0.5);
    EXPECT_FALSE(contains(driver.screens(), "CommonPopup"));
    EXPECT_TRUE(contains(driver.screens(), "QuickMenu"));
    ASSERT_TRUE(backWhenClear(driver).ok);
    driver.wait(0.5);
    EXPECT_FALSE(contains(driver.screens(), "QuickMenu"));
    ASSERT_TRUE(backWhenClear(driver).ok);
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    driver.wait(0.5);
    shot(driver, "quit-question");
    ASSERT_TRUE(driver.tap("_noBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(contains(driver.screens(), "CommonPopup"));
    EXPECT_TRUE(UIManager::isActive(UI::Type::Home));
    EXPECT_FALSE(engine::Application::quitting());
    ASSERT_TRUE(backWhenClear(driver).ok);
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_yesBtn").ok);
    driver.wait(0.5);
    EXPECT_TRUE(engine::Application::quitting());
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A new player's locked tab answers with the content's lock toast and changes nothing.
TEST(HomeJourney, ALockedTabShowsItsLockAndStaysPut) {
    testing_support::DriverOptions options;
    options.account = "new";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(enterGame(driver, &why)) << why;
    ASSERT_TRUE(driver.find("tarrantLock")) << "the heroes tab shows its padlock";
    ASSERT_TRUE(driver.tap("_tarrantBtn").ok);
    driver.wait(0.3);
    shot(driver, "locked-tab");
    EXPECT_TRUE(UIManager::isActive(UI::Type::Home));
    EXPECT_FALSE(UIManager::isActive(UI::Type::HeroList));
    EXPECT_EQ(menu().currentType(), UIBottomMenu::BottomMenuType::Home);
    auto lockText = features::ContentsDataSet::GetLockToastMessage(features::ContentsType::TarrantsTab);
    EXPECT_FALSE(lockText.empty());
    EXPECT_NE(driver.tree().find(lockText), std::string::npos) << "the toast says " << lockText;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

namespace {

// The ability toast lists a grade effect's two buffs in the first two of its three footnote rows; a carrying
// effect shown next hides them all. Its close button and the back key close it.
TEST(HomeJourney, TheAbilityToastShowsAGradeEffectsBuffs) {
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(enterGame(driver, &why)) << why;
    auto effect = features::HeroDataSet::GetGradeEffectModel(1, features::HeroModel::EFFECT_GRADE_1);
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->buffViewList.size(), 2u);
    using Ability = PopupToastInfoAbility;
    UIManager::show(UI::Type::HeroInfoToastAbility,
                    Ability::MakeParam(Ability::EffectType::HeroGradeEffect, effect->id, 3));
    ASSERT_TRUE(driver.until("HeroInfoToastAbility").ok);
    driver.wait(0.5);
    shot(driver, "ability-toast");
    auto* toast = UIManager::get<Ability>(UI::Type::HeroInfoToastAbility);
    auto rows = toast->_footnoteList.all();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0]->gameObject().activeSelf());
    EXPECT_TRUE(rows[1]->gameObject().activeSelf());
    EXPECT_FALSE(rows[2]->gameObject().activeSelf());
    EXPECT_TRUE(toast->_gradeRoot->activeSelf());
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::HeroInfoToastAbility));

    UIManager::show(UI::Type::HeroInfoToastAbility, Ability::MakeParam(Ability::EffectType::CarryingEffect, 1, 0));
    ASSERT_TRUE(driver.until("HeroInfoToastAbility").ok);
    for (auto* row : rows) EXPECT_FALSE(row->gameObject().activeSelf());
    EXPECT_FALSE(toast->_gradeRoot->activeSelf());
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::HeroInfoToastAbility));
}

}  // namespace
