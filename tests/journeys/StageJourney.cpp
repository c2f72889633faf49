#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/stage/data/StageTables.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"

using features::CombatMain;
using features::PlayerDataSet;
using testing_support::Driver;

namespace {

int stageNow() {
    auto info = PlayerDataSet::getPlayerStageInfo();
    return info ? info->GetStage() : 0;
}

/// Plays until the progress reaches `stage`; false after `limit` seconds of game time.
bool playUntil(Driver& driver, int stage, double limit) {
    for (double t = 0; t < limit && stageNow() < stage; t += 0.5) driver.wait(0.5);
    return stageNow() >= stage;
}

bool has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

}  // namespace

// A new player's ship sails on by itself: the stages count up with metal, stage 10 is elite and is reported and
// synced as the stage after it. A relaunch opens on the saved stage with the metal kept, and once the monsters
// outgrow the crew a stage that runs out of time sends the ship five stages back.
TEST(StageJourney, StagesCountUpTheEliteSyncsATimeOutDropsFiveAndARelaunchResumes) {
    auto dir = std::filesystem::temp_directory_path() / ("corvane-stage-journey-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    testing_support::DriverOptions options;
    options.dataDir = dir.string();
    int saved = 0;
    std::string savedMetal;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(UIManager::isActive(UI::Type::StageMain));
        driver.wait(2);
        ASSERT_TRUE(CombatMain::isPlaying());
        driver.requests();
        ASSERT_TRUE(playUntil(driver, 12, 120)) << "the ship is still on stage " << stageNow();
        EXPECT_GT(PlayerDataSet::getPlayerStageInfo()->getMetal(), BBNumber::Zero);
        auto log = driver.requests();
        EXPECT_TRUE(has(log, "game stage/stage_progression stage_id=5 is_win=True -> 200")) << log;
        EXPECT_TRUE(has(log, "game stage/elite_progression stage=10 is_win=True -> 200")) << log;
        // Saved after the win has moved the progress on: the stage synced is the one about to be played.
        EXPECT_TRUE(has(log, "game player/sync stage=11 ")) << log;
        EXPECT_FALSE(has(log, "stage_progression stage_id=10")) << log;

        driver.wait(2);
        saved = stageNow();
        savedMetal = PlayerDataSet::getPlayerStageInfo()->getMetal().ToString();
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        int expected =
            features::StageModel::GetStageType(saved) == features::StageType::NormalStage ? saved : saved - 1;
        // The first stage of the relaunch may already be won by the time the display is up.
        EXPECT_GE(stageNow(), expected);
        EXPECT_LE(stageNow(), expected + 2);
        EXPECT_GE(PlayerDataSet::getPlayerStageInfo()->getMetal(), BBNumber(savedMetal));
        // The crew tires: a normal stage that runs out of time sends the ship five stages back.
        int drop = 0, from = 0;
        for (double t = 0; t < 900 && !drop; t += 0.25) {
            int before = stageNow();
            bool normal = CombatMain::curStageType() == features::StageType::NormalStage;
            driver.wait(0.25);
            if (stageNow() < before && normal) drop = before - stageNow(), from = before;
        }
        ASSERT_GT(from, 0) << "no stage was ever lost";
        EXPECT_EQ(drop, std::min(5, from - 1)) << "lost stage " << from;
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    std::filesystem::remove_all(dir);
}
