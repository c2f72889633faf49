#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/Log.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Button.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/UIGuideManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/story/screens/UITutorial.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "support/Driver.h"
#include "support/GuidedPlayer.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace guide_journey {

using namespace features;
using namespace testing_support;

namespace {

bool active(UI::Type type) { return UIManager::isActive(type); }

/// Whether a popup, or a system popup over everything, shows.
bool popupShown() {
    for (auto type : UIManager::shownTypes())
        if (auto* row = UIMeta::find(type); row && (row->layer == UI::Layer::Popup || row->layer == UI::Layer::System))
            return true;
    return false;
}

/// A tap on a bottom tab as a player makes it: a popup that a reply or a countdown brought up over the menu is closed
/// with the back key first, for up to 20 seconds of play.
Driver::Result tapClosingPopups(Driver& driver, const std::string& name) {
    auto r = driver.tap(name);
    for (int i = 0; i < 40 && !r.ok; ++i) {
        if (UITutorial::isPlaying())
            passTutorial(driver);
        else if (popupShown())
            driver.back();
        driver.wait(0.5);
        r = driver.tap(name);
    }
    return r;
}

/// The bottom menu's tabs and the screen each opens.
struct Tab {
    const char* button;
    UI::Type screen;
};
constexpr Tab kTabs[] = {{"_homeBtn", UI::Type::Home},       {"_enchantBtn", UI::Type::Enchant},
                         {"_engineBtn", UI::Type::Engine},   {"_tarrantBtn", UI::Type::HeroList},
                         {"_corvaneBtn", UI::Type::Corvane}, {"_recruitBtn", UI::Type::Gacha},
                         {"_inappBtn", UI::Type::ShopInApp}};

}  // namespace

// A new player, from the title, through the opening and the captain's card, then following the guide alone:
// recruits, forms the party, beats a stage boss, enchants and returns to base, and then opens every bottom tab, all
// with real taps and within half an hour of game time; the next step's twenty stages are then cleared in five minutes.
// A restart keeps the guide where it was.
TEST(GuideJourney, ANewPlayerFollowsTheGuideThroughTheCoreGameWithinHalfAnHour) {
    TempFolder dir("guide-journey");
    testing_support::DriverOptions options;
    options.account = "new";
    options.title = true;
    options.dataDir = dir.string();
    int reached = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        double began = engine::Time::unscaledTime;
        auto elapsed = [&] { return engine::Time::unscaledTime - began; };
        GuidedPlayer player{driver};
        followTheGuide(driver, player, elapsed);
        if (HasFatalFailure()) return;
        auto me = PlayerDataSet::getPlayer();
        ASSERT_TRUE(me);
        EXPECT_GE(me->last_boss_id, 1) << "the guide led to a stage boss, beaten";

        // Playing on as the guide left them, until every bottom tab is open (the engine's opens last).
        auto allOpen = [] {
            for (auto type : {ContentsType::EnchantTab, ContentsType::EngineTab, ContentsType::TarrantsTab,
                              ContentsType::CorvaneTab, ContentsType::Gacha})
                if (!ContentsDataSet::IsContentsUnlock(type)) return false;
            return true;
        };
        while (!allOpen() && elapsed() < 1800) player.step();
        EXPECT_TRUE(allOpen()) << "some bottom tab is still closed after " << elapsed() << " s: " << player.trail();
        // Every bottom tab opens its screen.
        for (auto& tab : kTabs) {
            SCOPED_TRACE(tab.button);
            // A full page (the recruitment's, or the world map that the mission box opens for the earth isle's
            // step) lies over the menu: the back key first.
            if (active(UI::Type::Gacha) || active(UI::Type::ShopInApp) || active(UI::Type::Worldmap))
                backToTheStage(driver);
            auto r = tapClosingPopups(driver, tab.button);
            for (int i = 0; i < 10 && !UIManager::isActive(tab.screen); ++i) {
                if (UITutorial::isPlaying()) passTutorial(driver);
                driver.wait(0.5);
            }
            EXPECT_TRUE(r.ok && UIManager::isActive(tab.screen)) << r.output << "\n" << player.trail();
            passTutorial(driver);
        }
        EXPECT_TRUE(backToTheStage(driver)) << player.trail();
        EXPECT_LT(elapsed(), 1800) << "game seconds from the title";
        RecordProperty("game_seconds", static_cast<int>(elapsed()));
        // The step after the return asks for twenty stages cleared: its count moves with each stage the crew
        // clears, most of them told to the servers only by the syncs, and the step is claimed within five minutes
        // of play, where the crew climbs well past twenty stages.
        double stepFrom = elapsed();
        for (; guideId() <= 7 && elapsed() - stepFrom < 300;) player.step();
        RecordProperty("stages_step_seconds", static_cast<int>(elapsed() - stepFrom));
        EXPECT_GT(guideId(), 7) << "the guide stands at step " << guideId() << " with "
                                << MissionDataSet::getMissionTotalCount(MissionObjective::StageClearCount)
                                << " stages cleared at stage " << PlayerDataSet::getPlayer()->max_stage;
        reached = guideId();
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        options.title = false;
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        EXPECT_EQ(guideId(), reached) << "the guide's step survives a restart";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace guide_journey
