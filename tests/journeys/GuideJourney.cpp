#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/Enum.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Button.h"
#include "features/battle/data/CombatValue.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/screens/UIGuideManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/StageTables.h"
#include "features/story/screens/UITutorial.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "server/Json.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/GuidedPlayer.h"
#include "support/Holdings.h"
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
// recruits (ten at once, not the single recruitment), forms the party, beats a stage boss, levels a hero up on the
// heroes tab (the arrow on the tab meanwhile), enchants and returns to
// base, and then opens every bottom tab, all with real taps and within half an hour of game time; the next step's
// twenty stages are then cleared in five minutes. A restart keeps the guide where it was.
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
        // This player recruits ten at once where the guide asks for a recruitment.
        player.recruitButton = "_multiBtn";
        // The heroes tab's step waits for a hero levelled up, with the arrow on the tab meanwhile.
        int heroesStep = 0, enchantStep = 0;
        bool arrowOnTheTab = false, arrowOnTheTank = false, arrowLeftOnTheTab = false;
        followTheGuide(driver, player, elapsed, [&] {
            // The tables come with the sign-in.
            for (int id = 1; id < 50 && !heroesStep; ++id)
                if (auto row = MissionDataSet::GetGuideModel(id);
                    row && row->objective == MissionObjective::TarrantLevelUpCount)
                    heroesStep = id;
            auto manager = MissionDataSet::playerMissionManager();
            auto* arrow = UIGuideManager::arrow();
            if (heroesStep && guideId() == heroesStep && manager && !manager->CanClearGuide() && arrow &&
                arrow->activeInHierarchy() && UIGuideManager::shownOn() == UI::Type::BottomMenu)
                arrowOnTheTab = true;
            // The enchant's step: on the enchant tab the arrow leaves the tab for the tank's button.
            for (int id = 1; id < 50 && !enchantStep; ++id)
                if (auto row = MissionDataSet::GetGuideModel(id);
                    row && row->objective == MissionObjective::EnchantTanker)
                    enchantStep = id;
            if (enchantStep && guideId() == enchantStep && manager && !manager->CanClearGuide() && arrow &&
                arrow->activeInHierarchy() && UIManager::isActive(UI::Type::Enchant)) {
                if (UIGuideManager::shownOn() == UI::Type::Enchant) {
                    auto* tank = driver.find("_tankerSlot/_levelUpBtnUtil");
                    auto at = arrow->getComponent<engine::RectTransform>()->worldRect();
                    // The hand stands on the button it points at, as on a tab.
                    if (tank && tank->getComponent<engine::RectTransform>()->worldRect().overlaps(at))
                        arrowOnTheTank = true;
                }
                if (UIGuideManager::shownOn() == UI::Type::BottomMenu) arrowLeftOnTheTab = true;
            }
        });
        if (HasFatalFailure()) return;
        EXPECT_GT(heroesStep, 0) << "a step of the guide sends the player to the heroes tab";
        EXPECT_TRUE(arrowOnTheTab) << "the arrow pointed at the heroes tab while its step waited";
        EXPECT_GT(enchantStep, 0) << "a step of the guide sends the player to the enchant";
        EXPECT_TRUE(arrowOnTheTank) << "the arrow pointed at the tank's button on the open enchant tab";
        EXPECT_FALSE(arrowLeftOnTheTab) << "the arrow stayed on the enchant tab while the tab stood open";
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

namespace {

/// The content a guide step's task needs open, or none for a step that only asks the ship to fly on.
std::optional<ContentsType> contentOf(MissionObjective objective) {
    switch (objective) {
        case MissionObjective::GachaCount:
            return ContentsType::Gacha;
        case MissionObjective::StagePositionCount:
            return ContentsType::PartyEdit;
        case MissionObjective::BossStageClearCount:
            return ContentsType::BossStage;
        case MissionObjective::TarrantLevelUpCount:
        case MissionObjective::EquipmentEquipCount:
            return ContentsType::TarrantsTab;
        case MissionObjective::EnchantTanker:
            return ContentsType::EnchantTab;
        case MissionObjective::ReturnCount:
            return ContentsType::Return;
        case MissionObjective::FlyIslandEarthClear:
        case MissionObjective::DudidedozAlchemy:
            return ContentsType::FlyIsland;
        default:
            return std::nullopt;
    }
}

int stageNow() {
    auto info = PlayerDataSet::getPlayerStageInfo();
    return info ? info->GetStage() : 0;
}

BBNumber manaNow() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->mana() : BBNumber::Zero;
}

/// What the first half hour must leave the player, looked at after each of the player's looks: the stage falls only
/// with a return to base or by the few stages a lost stage costs, each guide step can be done where it shows (its
/// content open, and done within ten minutes of play), and a guide step's mana reaches the purse as it is claimed.
struct Keeper {
    int stage = 0, returns = 0, step = 0;
    double stepSince = 0;
    BBNumber mana;
    std::vector<std::string> faults;
    /// Each step and the seconds of play it took, for the record.
    std::string steps;

    void start(double now) {
        auto me = PlayerDataSet::getPlayer();
        stage = stageNow();
        returns = me ? me->return_count : 0;
        step = guideId();
        stepSince = now;
        mana = manaNow();
    }
    void look(double now, const GuidedPlayer& player) {
        auto me = PlayerDataSet::getPlayer();
        int r = me ? me->return_count : 0, s = stageNow();
        // A lost stage throws the crew back, and the session opens on the stage before an elite one.
        if (r == returns && s > 0 && s < stage - CombatValue::BACK_STAGE_COUNT())
            faults.push_back(fmt::format("the stage fell from {} to {} without a return to base", stage, s));
        if (s > 0) stage = s;
        returns = r;
        if (int g = guideId(); g != step) {
            auto done = MissionDataSet::GetGuideModel(step);
            if (done && done->reward_type == foundation::ResultItemTarget::Mana &&
                manaNow() < mana + done->reward_value)
                faults.push_back(fmt::format("guide step {} paid {} mana, the purse went from {} to {}", step,
                                             done->reward_value.toSimpleString(), mana.toSimpleString(),
                                             manaNow().toSimpleString()));
            steps += fmt::format("{}: {:.0f} s; ", step, now - stepSince);
            step = g;
            stepSince = now;
            checkStepDoable();
        }
        // Past the chain's last step there is nothing left to do.
        if (MissionDataSet::GetGuideModel(step) && now - stepSince > 600) {
            faults.push_back(fmt::format("guide step {} was not done in ten minutes of play (steps before it: {}): {}",
                                         step, steps, player.trail()));
            stepSince = now;
        }
        mana = manaNow();
    }
    void checkStepDoable() {
        auto row = MissionDataSet::GetGuideModel(step);
        if (!row) return;
        auto content = contentOf(row->objective);
        if (content && !ContentsDataSet::IsContentsUnlock(*content))
            faults.push_back(fmt::format("guide step {} asks for {}, which is still locked at stage {}", step,
                                         ContentsDataSet::GetLockToastMessage(*content), stageNow()));
    }
};

}  // namespace

// A new account's first half hour along its guide, with real taps and a restart halfway (and on, should the earth
// isle's floor still wait), taking an alchemy offer other than the first. Every step of the guide can be done where it
// shows, and the whole chain is done; the
// stage never falls but by a return to base or a lost stage; each guide step's mana reaches the purse; and before
// and after the restart and at the end the client shows what the servers hold of every counted thing: each the
// start plus what the reward and cost lines said.
TEST(GuideJourney, ANewPlayersFirstHalfHourKeepsEveryStepDoableAndEveryRewardAcrossARestart) {
    TempFolder dir("guide-half-hour-journey");
    testing_support::DriverOptions options;
    options.account = "new";
    options.title = true;
    options.dataDir = dir.string();
    Keeper keeper;
    double played = 0;
    std::string lastTrail;
    auto playFor = [&](Driver& driver, double until) {
        double began = engine::Time::unscaledTime - played;
        auto elapsed = [&] { return engine::Time::unscaledTime - began; };
        GuidedPlayer player{driver};
        // This player takes the alchemy's fourth offer, not its first, for the guide's creation.
        player.alchemyOffer = 3;
        keeper.start(elapsed());
        int earthStep = MissionDataSet::GetGuideModelIdx(MissionObjective::FlyIslandEarthClear);
        std::set<UI::Type> pictured;
        while (elapsed() < until || (guideId() <= earthStep && elapsed() < until + 900)) {
            player.step();
            keeper.look(elapsed(), player);
            // The way the guide's arrow shows to the earth isle, one picture a screen.
            auto* arrow = UIGuideManager::arrow();
            if (guideId() == earthStep && arrow && arrow->activeInHierarchy())
                for (auto type :
                     {UI::Type::FlyIslandChoice, UI::Type::FlyIsland, UI::Type::Worldmap, UI::Type::StageMain})
                    if (UIManager::isActive(type)) {
                        if (pictured.insert(type).second)
                            shot(driver, fmt::format("guide-earth-isle-{}", engine::enumName(type)));
                        break;
                    }
            if (HasFatalFailure()) return;
        }
        played = elapsed();
        lastTrail = player.trail();
        RecordProperty("guide_step_at_" + std::to_string(static_cast<int>(until)), guideId());
    };
    int stageBefore = 0, stepBefore = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(tapStartOnTitle(driver, &why)) << why;
        ASSERT_TRUE(driver.passOpening(&why)) << why;
        EXPECT_EQ(stageNow(), 1) << "a new account's voyage begins at stage 1";
        playFor(driver, 900);
        if (HasFatalFailure()) return;
        backToTheStage(driver);
        PlayerDataSet::SaveData(true, false);
        driver.wait(2);
        stageBefore = stageNow();
        stepBefore = guideId();
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "before the restart";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(tapStartOnTitle(driver, &why)) << why;
        ASSERT_TRUE(driver.passOpening(&why)) << why;
        driver.closeDayPopups();
        EXPECT_EQ(guideId(), stepBefore) << "the guide's step survives the restart";
        EXPECT_GE(stageNow(), stageBefore - 1) << "the session opens on the stage it left, or the one before";
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "after the restart";
        keeper.checkStepDoable();
        playFor(driver, 1800);
        if (HasFatalFailure()) return;
        auto manager = MissionDataSet::playerMissionManager();
        ASSERT_TRUE(manager);
        EXPECT_TRUE(manager->isCompleteGuide()) << "the guide stopped at step " << guideId() << ": " << lastTrail;
        backToTheStage(driver);
        PlayerDataSet::SaveData(true, false);
        driver.wait(2);
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "at the end";
        auto stored = driver.servers().storedAccount(driver.servers().accountName());
        ASSERT_TRUE(stored);
        EXPECT_GE(sandbox::intAt(stored->at("player_sync_data").as_object(), "stage"), stageNow() - 1)
            << "the servers hold the stage the player stands on";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    RecordProperty("guide_steps_seconds", keeper.steps);
    for (auto& f : keeper.faults) ADD_FAILURE() << f;
}

// The guide's arrow lies on the world map's button to the fly island while the earth isle's step waits. The player
// goes on from the map into a content and stays there; the world map, closed and let go meanwhile, must not take the
// arrow with it: back on the stage it points at the map button again, and on the next visit at the fly island's.
TEST(GuideJourney, TheGuideArrowOutlivesAScreenItPointedFromThatIsLetGo) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    driver.wait(1);
    int earthStep = MissionDataSet::GetGuideModelIdx(MissionObjective::FlyIslandEarthClear);
    MissionDataSet::SetPlayerMissionManager(engine::Json::parse(fmt::format(R"({{"guide_id":{}}})", earthStep)));
    // The step waits: its isle's floor not yet cleared.
    MissionDataSet::SetPlayerMissionCount(engine::Json::parse(
        R"([{"objective":"FlyIslandEarthClear","daily_count":0,"weekly_count":0,"total_count":0}])"));
    UIGuideManager::UpdateGuide();
    auto pointsFrom = [](UI::Type type) {
        auto* arrow = UIGuideManager::arrow();
        return arrow && arrow->activeInHierarchy() && UIGuideManager::shownOn() == type;
    };
    EXPECT_TRUE(pointsFrom(UI::Type::StageMain));
    ASSERT_TRUE(tapClosingPopups(driver, "_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    EXPECT_TRUE(pointsFrom(UI::Type::Worldmap));
    // On into a content of the map, where no button leads to the isle, for longer than a closed page is kept.
    ASSERT_TRUE(tapIn(driver, "_raid/_btn", "Page-Worldmap").ok);
    ASSERT_TRUE(driver.until("Raid").ok);
    driver.wait(90);
    ASSERT_TRUE(backToTheStage(driver));
    driver.wait(1);
    EXPECT_TRUE(pointsFrom(UI::Type::StageMain)) << "the arrow went with the world map";
    ASSERT_TRUE(tapClosingPopups(driver, "_worldmapBtn").ok);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    EXPECT_TRUE(pointsFrom(UI::Type::Worldmap));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace guide_journey
