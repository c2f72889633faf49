#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/devtools/battle/CombatTest.h"
#include "features/devtools/captain/CaptainTraitTest.h"
#include "features/stage/screens/StageMonsterInfo.h"
#include "support/Driver.h"
#include "support/Journey.h"

namespace devtools_journey {

using namespace testing_support;

namespace {

bool shown(Driver& game, const std::string& screen) {
    for (auto& s : game.screens())
        if (s == screen) return true;
    return false;
}

/// The veteran on the main stage, in a developer build.
DriverOptions developerBuild() {
    auto options = veteranOnStage();
    options.profile = "dev";
    return options;
}

}  // namespace

// A developer build: the bottom menu's test toggle opens the combat test panel, whose toggles set the battle's
// switches; switching it off closes the panel.
TEST(DevtoolsJourney, TheTestToggleOpensTheCombatPanelOfADeveloperBuild) {
    Driver game(developerBuild());
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    ASSERT_TRUE(features::CombatTest::instance()) << "the battle scene of a developer build has its combat test";
    ASSERT_TRUE(game.tap("_testToggle").ok);
    ASSERT_TRUE(game.until("test_combat_panel").ok);
    EXPECT_FALSE(shown(game, "StageMain"));
    game.wait(2);  // the ship settles where the panel leaves room for it
    ASSERT_TRUE(game.tap("_oneDmgToggle").ok);
    EXPECT_TRUE(features::CombatTest::instance()->use1Dmg);
    ASSERT_TRUE(game.tap("_playerGroupBtn").ok);
    EXPECT_NE(game.tree().find("HP : "), std::string::npos) << "the inspector shows a unit of our side";
    ASSERT_TRUE(game.tap("_oneDmgToggle").ok);
    EXPECT_FALSE(features::CombatTest::instance()->use1Dmg);
    ASSERT_TRUE(game.tap("_testToggle").ok);
    game.wait(0.5);
    EXPECT_FALSE(shown(game, "test_combat_panel"));
    EXPECT_TRUE(game.unexpectedErrors().empty());
}

// The panel's player-versus-player test fights test player 1 against test player 2 alone: the familiar of the
// stage behind it leaves the field rather than fighting beside the test party, and the stage's target and time bar
// are let go.
TEST(DevtoolsJourney, ThePvpTestFightsWithoutTheStagesFamiliarOrTarget) {
    Driver game(developerBuild());
    std::string why;
    ASSERT_TRUE(game.start(&why)) << why;
    auto* root = features::CombatMain::instance();
    ASSERT_TRUE(root);
    game.wait(5);
    ASSERT_TRUE(root->m_familiar) << "the veteran's stage fights with a familiar";
    ASSERT_TRUE(game.tap("_testToggle").ok);
    ASSERT_TRUE(game.until("test_combat_panel").ok);
    game.wait(2);
    auto tapped = game.tap("_pvpTestBtn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    game.wait(4);
    EXPECT_FALSE(root->m_playerGroup.GetAllUnitList().empty()) << "the test party is on the field";
    EXPECT_FALSE(root->m_familiar) << "the stage's familiar fought in the test";
    ASSERT_NE(StageMonsterInfo::instance, nullptr);
    EXPECT_EQ(StageMonsterInfo::instance->m_timeSlider->value(), 0) << "the stage's target and time bar stayed";
    EXPECT_TRUE(game.unexpectedErrors().empty());
}

// The shipped build: no test class is registered, no test object is in the battle scene, every switch reads off,
// and the bottom menu has no test toggle.
TEST(DevtoolsJourney, TheLiveBuildHasNoTestSceneAndEverySwitchOff) {
    {
        Driver game(developerBuild());
        ASSERT_TRUE(game.start());
    }
    Driver game(veteranOnStage());
    ASSERT_TRUE(game.start());
    for (const char* name : {"CombatTest", "CaptainTraitTest", "TestCombatPanelUI", "UITestShop", "BgTestMain"})
        EXPECT_FALSE(engine::ComponentRegistry::has(name)) << name;
    EXPECT_EQ(features::CombatTest::instance(), nullptr);
    EXPECT_FALSE(features::CaptainTraitTest::testState());
    EXPECT_FALSE(game.tap("_testToggle").ok);
    EXPECT_TRUE(game.unexpectedErrors().empty());
}

}  // namespace devtools_journey
