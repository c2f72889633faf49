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
#include "support/Journey.h"
#include "support/TempFolder.h"

using namespace features;
using namespace testing_support;

namespace {

/// The guide step the player is on; past the last one the chain is done.
int guideId() {
    auto m = MissionDataSet::playerMissionManager();
    return m ? m->guide_id : 0;
}

/// Whether a popup, or a system popup over everything, shows.
bool popupShown() {
    for (auto type : UIManager::shownTypes())
        if (auto* row = UIMeta::find(type); row && (row->layer == UI::Layer::Popup || row->layer == UI::Layer::System))
            return true;
    return false;
}

/// The button the guide's arrow sits on, when it shows.
engine::GameObject* arrowButton() {
    auto* arrow = UIGuideManager::arrow();
    if (!arrow || !arrow->activeInHierarchy()) return nullptr;
    for (auto* p = arrow->parent(); p; p = p->parent())
        if (p->getComponent<engine::Button>()) return p;
    return nullptr;
}

/// A real tap on that very node: its index among the visible nodes of its name.
Driver::Result tapNode(Driver& driver, engine::GameObject* node) {
    for (int n = 0; n < 64; ++n) {
        auto* found = driver.find(node->name(), n);
        if (!found) break;
        if (found == node) return driver.tap(node->name(), n);
    }
    return {false, "not shown: " + node->path()};
}

bool active(UI::Type type) { return UIManager::isActive(type); }

/// Whether a page or a popup shows over the stage.
bool overStage() {
    for (auto type : UIManager::shownTypes())
        if (auto* row = UIMeta::find(type);
            row && (row->layer == UI::Layer::Popup || row->layer == UI::Layer::Page || row->layer == UI::Layer::System))
            return true;
    return false;
}

/// The back key until neither a page nor a popup shows over the stage.
bool backToTheStage(Driver& driver) {
    auto over = overStage;
    for (int i = 0; i < 20 && over(); ++i) {
        if (UITutorial::isPlaying()) passTutorial(driver);
        driver.back();
        driver.wait(0.6);
    }
    return !over() && active(UI::Type::StageMain);
}

/// A new player who follows the guide: each call looks at the screen once and does what the player would do next,
/// in this order: read the story and the tutorial on, close what a reply brought, claim a finished guide step at the
/// stage's mission box, tap what the guide's arrow points at, do the step's task on the screen the arrow led to, or
/// else go back towards the stage and let the ship fly. `did` says what was done, for the failure message.
struct GuidedPlayer {
    Driver& driver;
    std::vector<std::string> did;
    bool partyFilled = false;
    int highest = 0;
    double climbedAt = 0;

    void note(const std::string& what) {
        if (did.empty() || did.back() != what) did.push_back(what);
        if (did.size() > 60) did.erase(did.begin());
    }
    bool tapped(const std::string& name, const std::string& what) {
        if (!driver.find(name) || !driver.tap(name).ok) return false;
        note(what);
        driver.wait(0.4);
        return true;
    }

    void step() {
        if (ContentsDataSet::isCutscenePlaying()) {
            if (!driver.skipCutscene() && !tapped("_choiceBtn", "story choice")) tapped("_coverBtn", "story on");
            driver.wait(0.3);
            return;
        }
        if (UITutorial::isPlaying()) {
            if (!tapped("Tutorial/_nextBtn", "tutorial next")) tapped("Tutorial/_indicatorBtn", "tutorial's widget");
            driver.wait(0.3);
            return;
        }
        if (foundation::LoadingManager::GetNowLoading()) {
            driver.wait(0.3);
            return;
        }
        // What a reply or a step brought up.
        if (active(UI::Type::RewardList) || active(UI::Type::ContentsOpen) || active(UI::Type::ReturnLevelUp)) {
            note("closed a result");
            driver.back();
            driver.wait(0.5);
            return;
        }
        // The first days' calendar, which the back key leaves open: closed with its button.
        if (active(UI::Type::AttendanceNewbie) && tapOnScreen(driver, "AttendanceNewbie", "_closeBtn").ok) {
            note("closed the first days' calendar");
            driver.wait(0.5);
            return;
        }
        // A recruitment's reveal waits for a touch.
        if (active(UI::Type::Gacha) && !active(UI::Type::GachaResult) && tapped("_startBtn", "opened the reveal"))
            return;
        if (active(UI::Type::GachaResult)) {
            if (!tapped("_closeBtn", "closed the recruits")) tapped("_nextBtn", "next recruit");
            return;
        }
        if (active(UI::Type::ReturnResult)) {
            if (!tapped("_magiciteBtn", "took the return's magicite")) driver.back();
            driver.wait(1);
            return;
        }
        // A question or a told failure: yes, or its confirm.
        if (popupShown() && driver.find("_yesBtn")) {
            tapped("_yesBtn", "yes to " + driver.screens().back());
            return;
        }
        auto manager = MissionDataSet::playerMissionManager();
        auto row = manager ? manager->getGuideModel() : nullptr;
        // A finished step is claimed at the stage's mission box.
        if (active(UI::Type::StageMain) && manager && manager->CanClearGuide() && !popupShown()) {
            int claimed = guideId();
            if (tapOnScreen(driver, "StageMain", "_rewardBtn").ok) {
                note("claimed guide step " + std::to_string(claimed));
                driver.wait(0.8);
                return;
            }
        }
        if (auto* button = arrowButton()) {
            if (tapNode(driver, button).ok) {
                note("tapped the arrow's " + button->name());
                driver.wait(0.8);
                return;
            }
        }
        // A boss the player went to fight.
        if (active(UI::Type::BossMain)) {
            driver.wait(1);
            return;
        }
        if (active(UI::Type::StageMainBoss) && tapped("_battleBtn", "fought a boss")) return;
        // The task of the step on the screen the arrow opened.
        if (row && !manager->CanClearGuide() && task(row->objective)) return;
        // The stages stopped climbing: their boss waits.
        auto info = PlayerDataSet::getPlayerStageInfo();
        int stage = info ? info->GetStage() : 0;
        if (stage > highest) {
            highest = stage;
            climbedAt = engine::Time::unscaledTime;
        }
        // Only once the servers have heard of the boss's stage: the client offers a boss as soon as its own stage
        // reaches it, and the servers, which hear of the stages every few, refuse it until then.
        auto player = PlayerDataSet::getPlayer();
        auto boss = player ? StageDataSet::GetStageBossModel(player->last_boss_id + 1) : nullptr;
        bool heard = boss && player->max_stage >= boss->unlock_stage;
        if (heard && active(UI::Type::StageMain) && !overStage() && engine::Time::unscaledTime - climbedAt > 60) {
            climbedAt = engine::Time::unscaledTime;
            if (tapped("_bossBtn", "went to the boss")) return;
        }
        // No arrow: the stage's mission box, which claims a finished mission or leads to the guide step's screen.
        if (active(UI::Type::StageMain) && !popupShown() && tapOnScreen(driver, "StageMain", "_rewardBtn").ok) {
            note("the mission box");
            driver.wait(1);
            return;
        }
        // Nothing to do here: back towards the stage, where the ship flies on.
        if (!active(UI::Type::StageMain) || overStage()) {
            note("back");
            driver.back();
        }
        driver.wait(1);
    }

    bool task(MissionObjective objective) {
        switch (objective) {
            case MissionObjective::GachaCount:
                if (!active(UI::Type::Gacha)) return false;
                return tapped("_oneBtn", "one recruitment");
            case MissionObjective::StagePositionCount:
                if (!active(UI::Type::PartyEdit)) return false;
                // Filled once, then saved.
                if (!partyFilled && tapped("_autoSetBtn", "filled the party")) return partyFilled = true;
                partyFilled = false;
                return tapped("_saveBtn", "saved the party");
            case MissionObjective::EnchantTanker:
                if (!active(UI::Type::Enchant)) return false;
                return tapped("_levelUpBtnUtil", "enchanted the tankers");
            case MissionObjective::ReturnCount:
                if (active(UI::Type::ReturnConfirm)) {
                    // The confirm's own button, over the home screen's.
                    if (driver.tap("_returnBtn", 1).ok) note("returned to base");
                    driver.wait(0.5);
                    return true;
                }
                if (!active(UI::Type::Home)) return false;
                return tapped("_returnBtn", "return");
            default:
                return false;
        }
    }

    std::string trail() const {
        std::string out;
        for (auto& d : did) out += d + "; ";
        out += "\nscreens: ";
        for (auto& s : driver.screens()) out += s + " ";
        return out;
    }
};

/// From the title through the opening and the captain's card, then the guide's steps up to the return to base (the
/// later ones wait for contents further on), looking at the screen as `player` does; `between` runs after each look.
/// A step that leads nowhere for ten minutes of play is a dead end and fails.
void followTheGuide(Driver& driver, GuidedPlayer& player, const std::function<double()>& elapsed,
                    const std::function<void()>& between = {}) {
    std::string why;
    ASSERT_TRUE(tapStartOnTitle(driver, &why)) << why;
    ASSERT_TRUE(driver.passOpening(&why)) << why;
    shot(driver, "guide-first-stage");
    constexpr int lastStep = 6;
    double stepStarted = elapsed();
    int step = guideId();
    while (guideId() <= lastStep && elapsed() < 1800) {
        player.step();
        if (between) between();
        if (guideId() != step) {
            step = guideId();
            stepStarted = elapsed();
            shot(driver, "guide-step-" + std::to_string(step));
        }
        ASSERT_LT(elapsed() - stepStarted, 600) << "guide step " << step << " led nowhere: " << player.trail();
    }
    ASSERT_GT(guideId(), lastStep) << "the guide stopped at step " << guideId() << ": " << player.trail();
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
// with real taps and within half an hour of game time. A restart keeps the guide where it was.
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
            // A full page (the recruitment's) lies over the menu: the back key first.
            if (active(UI::Type::Gacha) || active(UI::Type::ShopInApp)) backToTheStage(driver);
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
