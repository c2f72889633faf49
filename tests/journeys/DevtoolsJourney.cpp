#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "features/devtools/battle/CombatTest.h"
#include "features/devtools/captain/CaptainTraitTest.h"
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

}  // namespace

// A developer build: the bottom menu's test toggle opens the combat test panel, whose toggles set the battle's
// switches; switching it off closes the panel.
TEST(DevtoolsJourney, TheTestToggleOpensTheCombatPanelOfADeveloperBuild) {
    auto options = veteranOnStage();
    options.profile = "dev";
    Driver game(options);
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

// The shipped build: no test class is registered, no test object is in the battle scene, every switch reads off,
// and the bottom menu has no test toggle.
TEST(DevtoolsJourney, TheLiveBuildHasNoTestSceneAndEverySwitchOff) {
    {
        auto options = veteranOnStage();
        options.profile = "dev";
        Driver game(options);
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
