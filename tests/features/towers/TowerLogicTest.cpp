// The tower requests against scripted replies: what an endless tower end reply keeps of the stars the player
// earned on other floors.
#include <gtest/gtest.h>

#include "engine/storage/PreferenceStore.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/logic/TowerLogic.h"
#include "support/GameServerFixture.h"

namespace tower_logic_test {

using namespace features;
using engine::Json;

namespace {

class TowerLogicTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        TowerLogic::reset();
        TowerDataSet::clear();
        TowerDataSet::setPlayerTowerInfiniteFloor(Json::parse(
            R"([{"floor":1,"grade_clear_1":true,"grade_clear_2":true,"grade_clear_3":false},
                {"floor":2,"grade_clear_1":true,"grade_clear_2":false,"grade_clear_3":false}])"));
    }
    void TearDown() override {
        TowerLogic::reset();
        TowerDataSet::clear();
        ScriptedServerTest::TearDown();
    }
    static int stars(int floor) {
        auto record = TowerDataSet::getPlayerTowerInfiniteFloor(floor);
        return record ? record->GetClearGradeCount() : -1;
    }
};

TEST_F(TowerLogicTest, AnEndReplyReplacesOnlyTheFloorItNamesAndKeepsTheOthers) {
    // A loss names no floor: every floor keeps its stars.
    reply("tower/tower_infinite_end", R"({"player_tower_infinite":{"floor":3,"best_floor":2},"clear_grade":""})");
    std::string grade = "unset";
    TowerLogic::InfiniteEnd(false, {}, 30, [&](const std::string& g) { grade = g; });
    settle();
    EXPECT_EQ(grade, "");
    EXPECT_EQ(stars(1), 2);
    EXPECT_EQ(stars(2), 1);

    // A win names the floor fought with its stars; the other floors stay as they were.
    reply("tower/tower_infinite_end",
          R"({"player_tower_infinite":{"floor":3,"best_floor":2},"clear_grade":"111",
              "player_tower_infinite_floor":{"floor":2,"grade_clear_1":true,"grade_clear_2":true,"grade_clear_3":true}})");
    TowerLogic::InfiniteEnd(true, {}, 12, [&](const std::string& g) { grade = g; });
    settle();
    EXPECT_EQ(grade, "111");
    EXPECT_EQ(stars(2), 3);
    EXPECT_EQ(stars(1), 2);
    EXPECT_EQ(TowerDataSet::infiniteBattleId, 0);
}

}  // namespace

}  // namespace tower_logic_test
