#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Tween.h"
#include "engine/effects/WorldText.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatTextObjects.h"
#include "features/battle/view/DrawnUnitFigure.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "support/Driver.h"

using namespace features;
using testing_support::Driver;

// The main stage as a player watches it: a sky that moves, drawn figures that swing, blows that rise as numbers
// over the foes, and stages that fall one after another; after a restart the ship flies on from where it was.
TEST(BattleJourney, TheStagePlaysDrawnUnderAMovingSkyAndFliesOnAfterARestart) {
    auto dir = std::filesystem::temp_directory_path() / "corvane-battle-journey";
    std::filesystem::remove_all(dir);
    testing_support::DriverOptions options;
    options.account = "new";
    options.dataDir = dir.string();
    int reached = 0;
    {
        Driver game(options);
        std::string why;
        ASSERT_TRUE(game.start(&why)) << why;
        auto* root = CombatMain::instance();
        ASSERT_NE(root, nullptr);
        // The sky: its clouds pass under the ship.
        auto* clouds = engine::World::findObject("cloud_bank");
        ASSERT_NE(clouds, nullptr);
        auto* scroll = clouds->getComponent<engine::TextureScroll>();
        float before = scroll->offset.x;
        // Every fighter is drawn, and the drawing is what swings.
        game.wait(0.5);
        ASSERT_FALSE(root->m_playerGroup.m_unitList.empty());
        for (auto& u : root->m_playerGroup.m_unitList)
            EXPECT_NE(dynamic_cast<DrawnUnitFigure*>(u->unitView.get()), nullptr) << u->info().m_unitName;
        int numbers = 0;
        for (int i = 0; i < 60; ++i) {
            game.wait(0.1);
            numbers = std::max(numbers, CombatTextBase::pool().activeCount());
        }
        EXPECT_GT(numbers, 0) << "blows rise as numbers";
        EXPECT_NE(scroll->offset.x, before) << "the clouds pass";
        game.wait(20);
        reached = PlayerDataSet::getPlayerStageInfo()->GetStage();
        EXPECT_GT(reached, 1) << "the first foes fall";
        game.shot((dir / "stage.png").string());
        for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver game(options);
        std::string why;
        ASSERT_TRUE(game.start(&why)) << why;
        game.wait(1);
        EXPECT_GE(PlayerDataSet::getPlayerStageInfo()->GetStage(), reached) << "the ship flies on from where it was";
        for (auto& e : game.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    std::filesystem::remove_all(dir);
}
