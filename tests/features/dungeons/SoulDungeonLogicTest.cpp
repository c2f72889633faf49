// The soul dungeon's requests against scripted replies: a reply of its own without the player's state on it is
// told as a broken reply, and a failed refresh asks for the state again.
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// A refresh reply whose state was left out or replaced (as a damaged reply has it) would have shown every floor
// locked with no enemy: it fails as a broken reply, the player is told, and nothing of it is taken. It may still have
// gone through on the servers, and a refusal for lack of count shows the page counted a refresh more than was left:
// after any failed refresh, free or paid, the state is asked for again and the page drawn from the servers' state.
TEST_F(SoulDungeonLogicTest, AFailedRefreshIsToldAndThePageIsDrawnFromTheStateAskedForAgain) {
    expectErrors();
    replies["soul_dungeon/page"] = {200, R"({"player_soul_dungeon":{"max_floor_id":6,"refresh_count":0}})"};
    const std::pair<int, const char*> failures[] = {{200, R"({"player":{}})"},
                                                    {200, R"({"player_soul_dungeon":"garbled"})"},
                                                    {406, R"({"message":"lack_refresh_count"})"},
                                                    {500, "{}"}};
    const std::pair<const char*, void (*)(SoulDungeonLogic::Action)> refreshes[] = {
        {"soul_dungeon/refresh", &SoulDungeonLogic::Refresh},
        {"soul_dungeon/refresh_cube", &SoulDungeonLogic::RefreshCube}};
    for (auto& [action, refresh] : refreshes)
        for (auto& [status, body] : failures) {
            SCOPED_TRACE(std::string(action) + " " + std::to_string(status) + " " + body);
            SoulDungeonDataSet::setPlayerSoulDungeon(Json::parse(R"({"max_floor_id":5,"refresh_count":1})"));
            popups.clear();
            sent.clear();
            replies[action] = {status, body};
            int drawn = 0;
            refresh([&] { ++drawn; });
            settle();
            EXPECT_EQ(popups.size(), 1u) << "the player is told once";
            EXPECT_EQ(sent, (std::vector<std::string>{action, "soul_dungeon/page"}));
            EXPECT_EQ(drawn, 1) << "the page is not drawn again";
            ASSERT_TRUE(SoulDungeonDataSet::playerSoulDungeon());
            EXPECT_EQ(SoulDungeonDataSet::playerSoulDungeon()->refresh_count, 0)
                << "the page's count is not the servers'";
            EXPECT_EQ(SoulDungeonDataSet::playerSoulDungeon()->max_floor_id, 6);
        }
    // A whole reply is taken as it stands, and nothing more is asked.
    sent.clear();
    replies["soul_dungeon/refresh"] = {200, R"({"player_soul_dungeon":{"max_floor_id":7}})"};
    int done = 0;
    SoulDungeonLogic::Refresh([&] { ++done; });
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sent, std::vector<std::string>{"soul_dungeon/refresh"});
    EXPECT_EQ(SoulDungeonDataSet::playerSoulDungeon()->max_floor_id, 7);
}

}  // namespace

}  // namespace soul_dungeon_logic_test
