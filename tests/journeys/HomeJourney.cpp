#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/scene/World.h"
#include "engine/widgets/Toggle.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/screens/InfoToasts.h"
#include "features/home/screens/UIBottomMenu.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace home_journey {

using features::PlayerDataSet;
using namespace testing_support;

namespace {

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
    if (!tapThroughTitle(driver, why)) return false;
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
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(enterGame(driver, &why, true)) << why;
    // The time away greets the veteran first; closing it goes on to the collected voyage.
    ASSERT_TRUE(driver.until("PopupIdleRewardOffline", 5).ok);
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    ASSERT_TRUE(driver.until("RewardList", 5).ok);
    driver.wait(2);
    // The guild war's presentation comes with the collected voyage; the player closes it first.
    if (UIManager::isActive(UI::Type::GVGPackage)) {
        ASSERT_TRUE(tapOnScreen(driver, "GVGPackage", "_dimBtn").ok);
        driver.wait(0.6);
    }
    ASSERT_TRUE(tapOnScreen(driver, "RewardList", "_closeBtn").ok);
    driver.closeDayPopups();
    EXPECT_FALSE(UIManager::isProgressEventChk) << "the day's popups ran to their end";
    EXPECT_TRUE(UIManager::idleChecked) << "the idle reward was collected";
    EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain));
    EXPECT_EQ(menu().animValue(), 0);
    shot(driver, "home");

    // Each of the other four tabs: its screen, its highlight, no overlay left.
    struct Tab {
        const char* button;
        const char* screen;
        UI::Type type;
        UIBottomMenu::BottomMenuType menuType;
        int anim;
    };
    using M = UIBottomMenu::BottomMenuType;
    const Tab tabs[] = {{"_enchantBtn", "Enchant", UI::Type::Enchant, M::Enchant, 1},
                        {"_engineBtn", "Engine", UI::Type::Engine, M::Engine, 2},
                        {"_corvaneBtn", "Corvane", UI::Type::Corvane, M::Corvane, 4},
                        {"_tarrantBtn", "HeroList", UI::Type::HeroList, M::Tarrant, 3}};
    // A screen's first opening explains it; the player reads through with the tutorial's own button.
    auto passTutorials = [&driver] {
        for (int i = 0; i < 20; ++i) {
            auto* next = driver.find("_nextBtn");
            if (!next || next->path().find("Tutorial") == std::string::npos) return;
            driver.tap("_nextBtn");
            driver.wait(0.5);
        }
    };
    for (const auto& tab : tabs) {
        passTutorials();
        auto tapped = driver.tap(tab.button);
        ASSERT_TRUE(tapped.ok) << tab.button << ": " << tapped.output;
        ASSERT_TRUE(driver.until(tab.screen).ok) << tab.screen;
        driver.wait(1);
        passTutorials();
        // The ship's hub lifts its overlays once its rooms and crew are in.
        for (int i = 0; i < 50 && tabOverlay(); ++i) driver.wait(0.1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::Home)) << tab.screen;
        EXPECT_EQ(menu().currentType(), tab.menuType) << tab.screen;
        EXPECT_EQ(menu().animValue(), tab.anim) << tab.screen;
        EXPECT_FALSE(tabOverlay()) << tab.screen;
        shot(driver, std::string("tab-") + tab.screen);
    }
    for (const auto& tab : tabs)
        if (tab.type != UI::Type::HeroList) EXPECT_FALSE(UIManager::isActive(tab.type)) << "one tab screen at a time";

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
    Driver driver(veteranAtTitle());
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

// The ship parts open from the home screen for every player, a new one too, before the wasteland is open.
TEST(HomeJourney, TheShipPartsOpenFromHomeBeforeTheWasteland) {
    Driver driver;
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_FALSE(features::ContentsDataSet::IsContentsUnlock(features::ContentsType::Wasteland));
    ASSERT_TRUE(driver.until("Home").ok);
    ASSERT_TRUE(driver.tap("_corvanePartsBtn").ok);
    EXPECT_TRUE(driver.until("CorvaneParts", 5).ok) << "the parts list opens";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The heroes tab lights up while the captain's first preset has its own dot, as the captain's card in the hero list
// does: a new player who awakened is told of what the awakening brought until the notice is read.
TEST(HomeJourney, TheHeroesTabTellsOfTheCaptainsPendingNotice) {
    Driver driver;
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    auto& dot = *menu()._tarrantRedDot;
    // Without the souls to promote the captain, a new player's heroes have nothing else to tell.
    PlayerDataSet::playerResource()->pure_soul = 0;
    foundation::CSave::SetBool(features::CaptainDataSet::CAPTAIN_ATTRIBUTE_NOTICE, false);
    foundation::MM::pub(foundation::MMKey::HeroChange);
    ASSERT_FALSE(dot.activeSelf()) << "a new player's heroes tab has nothing to tell";
    foundation::CSave::SetBool(features::CaptainDataSet::CAPTAIN_ATTRIBUTE_NOTICE, true);
    foundation::MM::pub(foundation::MMKey::HeroChange);
    EXPECT_TRUE(dot.activeSelf());
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The menu's red dots are drawn again on their own messages and on no other: a dot shown otherwise stays so until
// one of them (or the menu's next showing) comes.
TEST(HomeJourney, TheMenusRedDotsAreDrawnAgainOnTheirOwnMessagesOnly) {
    Driver driver;
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    using foundation::MMKey;
    auto& m = menu();
    struct Case {
        engine::GameObject& dot;
        MMKey own;  // a message of the dot's table
        MMKey key;
        bool drawn;
    } cases[] = {
        {*m._homeRedDot, MMKey::MissionUpdateRedDot, MMKey::GuildMissionUpdate, true},
        {*m._homeRedDot, MMKey::MissionUpdateRedDot, MMKey::ChangeCaptainCostumeRedDot, false},
        {*m._corvaneRedDot, MMKey::CorvaneReddot, MMKey::FacilityResearchChange, true},
        {*m._tarrantRedDot, MMKey::HeroChange, MMKey::CaptainChangeJob, true},
        {*m._tarrantRedDot, MMKey::HeroChange, MMKey::ChangeCaptainCostumeRedDot, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(engine::enumName(c.key)));
        foundation::MM::pub(c.own);
        bool rule = c.dot.activeSelf();
        c.dot.setActive(!rule);
        foundation::MM::pub(c.key);
        EXPECT_EQ(c.dot.activeSelf(), c.drawn ? rule : !rule);
        foundation::MM::pub(c.own);
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The home tab's dot counts an unbrowsed captain look, but it is built again only on the missions' messages: a look
// browsed elsewhere leaves it as it was until a mission message or the menu's next showing.
TEST(HomeJourney, TheHomeTabsDotRefreshesOnlyOnTheMissionsMessages) {
    Driver driver;
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    auto& dot = *menu()._homeRedDot;
    using foundation::MM;
    using foundation::MMKey;
    MM::pub(MMKey::MissionUpdateRedDot);
    ASSERT_FALSE(dot.activeSelf()) << "a new player's home has nothing to tell";
    auto captain = PlayerDataSet::GetPlayerCaptain();
    ASSERT_TRUE(captain);
    const int look = 9901;
    captain->colorList.push_back(look);
    MM::pub(MMKey::GuildMissionUpdate);
    ASSERT_TRUE(dot.activeSelf()) << "an owned look not yet browsed";
    foundation::CSave::SetBool(features::CaptainDataSet::CAPTAIN_COLOR_BROWSE_KEY + std::to_string(look), true);
    MM::pub(MMKey::ChangeCaptainCostumeRedDot);
    EXPECT_TRUE(dot.activeSelf()) << "the looks' message is not one the home tab listens to";
    MM::pub(MMKey::MissionUpdateRedDot);
    EXPECT_FALSE(dot.activeSelf());
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

namespace {

// The ability toast lists a grade effect's two buffs in the first two of its three footnote rows; a carrying
// effect shown next hides them all. Its close button and the back key close it.
TEST(HomeJourney, TheAbilityToastShowsAGradeEffectsBuffs) {
    Driver driver(veteranAtTitle());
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

namespace {

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// One recruit from the recruitment page, with the result shown at once; `prompted` says whether the question came
// and, when `silence`, the player ticks "not again today" before saying yes. False when the pull did not go out.
bool recruitOnce(Driver& driver, bool* prompted, bool silence) {
    driver.requests();
    if (!driver.tap("_oneBtn").ok) return false;
    driver.wait(0.6);
    *prompted = UIManager::isActive(UI::Type::CommonPopup);
    if (*prompted) {
        if (silence && !driver.tap("tpageToggle").ok) return false;
        if (!driver.tap("_yesBtn").ok) return false;
    }
    if (!driver.until("GachaResult", 10).ok) return false;
    driver.wait(0.5);
    bool sent = count(driver.requests(), "gacha/pick") == 1;
    driver.tap("_closeBtn");
    driver.wait(0.5);
    return sent && !UIManager::isActive(UI::Type::GachaResult);
}

bool openRecruitment(Driver& driver, std::string* why) {
    auto tab = driver.tap("_recruitBtn");
    for (int i = 0; i < 50 && !tab.ok; ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.2);
        tab = driver.tap("_recruitBtn");
    }
    if (!tab.ok || !driver.until("Gacha").ok) {
        *why = "the recruitment page did not open: " + tab.output;
        return false;
    }
    driver.wait(0.5);
    return true;
}

// "Not again today" on the recruit question: the next recruit asks nothing, also after a restart; once the game
// day turns at 06:00 it asks again.
TEST(HomeJourney, ARecruitQuestionSilencedForTodayStaysSilentUntilTheDayTurns) {
    TempFolder dir("home-prompt");
    auto options = veteranAtTitleIn(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterGame(driver, &why)) << why;
        ASSERT_TRUE(openRecruitment(driver, &why)) << why;
        if (auto* skip = engine::World::findObject("_skipToggle");
            skip && !skip->getComponent<engine::Toggle>()->isOn())
            ASSERT_TRUE(driver.tap("_skipToggle").ok);
        bool prompted = false;
        ASSERT_TRUE(recruitOnce(driver, &prompted, true));
        EXPECT_TRUE(prompted) << "the first recruit of the day asks";
        ASSERT_TRUE(recruitOnce(driver, &prompted, false));
        EXPECT_FALSE(prompted) << "silenced for today";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterGame(driver, &why)) << why;
        ASSERT_TRUE(openRecruitment(driver, &why)) << why;
        bool prompted = true;
        ASSERT_TRUE(recruitOnce(driver, &prompted, false));
        EXPECT_FALSE(prompted) << "still silent after a restart";
        driver.clock(static_cast<double>(foundation::TimeControl::getServerNextDayStartByGame() -
                                         foundation::TimeControl::getCurrentServerTime()) +
                     5);
        driver.wait(1);
        ASSERT_TRUE(recruitOnce(driver, &prompted, false));
        EXPECT_TRUE(prompted) << "a new game day asks again";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace

namespace {

// Starts the first research of a room of the ship: the room, its research list, the first entry, pay.
void startResearch(Driver& driver, const char* room) {
    ASSERT_TRUE(tapInWhenFree(driver, "_thisBtn", room).ok) << room;
    ASSERT_TRUE(driver.until("CorvaneFacility").ok);
    settleScreenChange(driver);
    passTutorial(driver, 0, 0.5);
    ASSERT_TRUE(driver.tap("_abilityBtn").ok) << room;
    ASSERT_TRUE(driver.until("FacilityResearch").ok);
    driver.wait(0.5);
    passTutorial(driver, 0, 0.5);
    ASSERT_TRUE(tapInWhenFree(driver, "_researchBtn", "Popup-Corvane_Facility_Research", 0).ok) << room;
    ASSERT_TRUE(driver.until("FacilityResearchDesc").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_payBtn").ok) << room;
    driver.wait(1);
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_backBtn").ok);
    ASSERT_TRUE(driver.until("Corvane").ok);
    settleScreenChange(driver);
}

// Researches that finished while the player was away greet the next login among the day's popups: the
// laboratory's result and then the training room's, each closed in turn, after which the day's chain goes on.
TEST(HomeJourney, ResearchesFinishedWhileAwayShowTheirResultsAtTheNextLogin) {
    TempFolder dir("home-research");
    auto options = veteranAtTitleIn(dir);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterGame(driver, &why)) << why;
        ASSERT_TRUE(driver.tap("_corvaneBtn").ok);
        ASSERT_TRUE(driver.until("Corvane").ok);
        settleScreenChange(driver);
        passTutorial(driver, 0, 0.5);
        startResearch(driver, "_laboraotryBtn");
        startResearch(driver, "_trainingRoomBtn");
        auto ship = features::CorvaneDataSet::playerCorvane();
        ASSERT_TRUE(ship && ship->laboratory_id != 0 && ship->training_id != 0) << "both researches run";
        driver.wait(2);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    // Away long enough for both to finish.
    options.beforeBoot = [](sandbox::Sandbox& servers) { servers.moveClock(2 * 3600); };
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterGame(driver, &why, true)) << why;
        auto popupShown = [] {
            for (auto type : UIManager::shownTypes())
                if (auto* row = UIMeta::find(type); row && row->layer == UI::Layer::Popup) return true;
            return false;
        };
        std::vector<std::string> results;
        for (int i = 0; i < 600 && results.size() < 2; ++i) {
            if (UIManager::isActive(UI::Type::FacilityResearchDesc)) {
                driver.wait(0.5);
                results.push_back(driver.tree());
                ASSERT_TRUE(driver.back().ok);
                driver.wait(0.5);
            } else if (popupShown()) {
                driver.back();
                driver.wait(0.3);
            } else {
                driver.wait(0.1);
            }
        }
        EXPECT_EQ(results.size(), 2u) << "one result for each room";
        auto sent = driver.requests();
        EXPECT_NE(sent.find("laboratory/complete"), std::string::npos) << sent;
        EXPECT_NE(sent.find("training/complete"), std::string::npos) << sent;
        driver.closeDayPopups();
        EXPECT_FALSE(UIManager::isProgressEventChk) << "the day's popups ran to their end";
        auto ship = features::CorvaneDataSet::playerCorvane();
        EXPECT_TRUE(ship && ship->laboratory_id == 0 && ship->training_id == 0);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace

}  // namespace home_journey
