// The soul dungeon's requests against scripted replies: a reply of its own without the player's state on it is
// told as a broken reply and leaves the state read before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/contents/dungeons/logic/SoulDungeonLogic.h"
#include "foundation/session/Comm.h"
#include "support/GameServerFixture.h"

namespace soul_dungeon_logic_test {

using namespace features;
using engine::Json;

namespace {

class SoulDungeonLogicTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        SoulDungeonLogic::reset();
        foundation::Comm::hooks().showSystemPopup = [this](const std::string& m, std::function<void()>) {
            popups.push_back(m);
        };
    }
    void TearDown() override {
        foundation::Comm::hooks().showSystemPopup = nullptr;
        SoulDungeonDataSet::setPlayerSoulDungeon({});
        ScriptedServerTest::TearDown();
    }
    std::vector<std::string> popups;
};

// A refresh or page reply whose state was left out or replaced (as a damaged reply has it) would have shown every
// floor locked with no enemy: it fails as a broken reply, the player is told, and the state stays.
TEST_F(SoulDungeonLogicTest, AReplyWithoutThePlayersStateIsToldAsBrokenAndKeepsTheStateBefore) {
    expectErrors();
    SoulDungeonDataSet::setPlayerSoulDungeon(Json::parse(R"({"max_floor_id":6,"ticket_count":3})"));
    for (const char* broken : {R"({"player":{}})", R"({"player_soul_dungeon":"garbled"})"}) {
        popups.clear();
        replies["soul_dungeon/refresh"] = {200, broken};
        int done = 0;
        SoulDungeonLogic::Refresh([&] { ++done; });
        settle();
        EXPECT_EQ(done, 0) << broken;
        EXPECT_EQ(popups.size(), 1u) << broken << ": the player is not told";
        ASSERT_TRUE(SoulDungeonDataSet::playerSoulDungeon());
        EXPECT_EQ(SoulDungeonDataSet::playerSoulDungeon()->max_floor_id, 6) << broken;
    }
    // A whole reply is taken as before.
    replies["soul_dungeon/refresh"] = {200, R"({"player_soul_dungeon":{"max_floor_id":7}})"};
    int done = 0;
    SoulDungeonLogic::Refresh([&] { ++done; });
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(SoulDungeonDataSet::playerSoulDungeon()->max_floor_id, 7);
}

}  // namespace

}  // namespace soul_dungeon_logic_test
