// The dungeons' requests against scripted replies: a reply of their own without the player's state on it is told as
// a broken reply, and the soul dungeon's failed refresh asks for the state again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/RewardReceivers.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/contents/dungeons/logic/FlyIslandLogic.h"
#include "features/contents/dungeons/logic/MagiciteMineLogic.h"
#include "features/contents/dungeons/logic/SoulDungeonLogic.h"
#include "features/contents/dungeons/logic/WastelandLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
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
        MagiciteMineLogic::reset();
        FlyIslandLogic::reset();
        WastelandLogic::reset();
        foundation::Comm::hooks().showSystemPopup = [this](const std::string& m, std::function<void()>) {
            popups.push_back(m);
        };
    }
    void TearDown() override {
        foundation::Comm::hooks().showSystemPopup = nullptr;
        SoulDungeonDataSet::setPlayerSoulDungeon({});
        PlayerDataSet::reset();
        MagiciteMineDataSet::ClearPlayerSessionData();
        FlyIslandDataSet::ClearPlayerSessionData();
        WastelandDataSet::ClearPlayerSessionData();
        ScriptedServerTest::TearDown();
    }
    std::vector<std::string> popups;
};

// A refresh reply whose state was left out or replaced (as a damaged reply has it) would have shown every floor
// locked with no enemy: it fails as a broken reply, the player is told, and nothing of it is taken. It may still have
// gone through on the servers, and a refusal for lack of count shows the page counted a refresh more than was left:
// after any failed refresh, free or paid, the state is asked for again and the page drawn from the servers' state;
// after a paid one the player's holdings first, so the cubes shown are the servers' too.
TEST_F(SoulDungeonLogicTest, AFailedRefreshIsToldAndThePageIsDrawnFromTheStateAskedForAgain) {
    expectErrors();
    replies["soul_dungeon/page"] = {200, R"({"player_soul_dungeon":{"max_floor_id":6,"refresh_count":0}})"};
    replies["player/main"] = {200, R"({"player_resource":{"cube":70},"player_cash":{"cash1":9}})"};
    const std::pair<int, const char*> failures[] = {{200, R"({"player":{}})"},
                                                    {200, R"({"player_soul_dungeon":"garbled"})"},
                                                    {406, R"({"message":"lack_refresh_count"})"},
                                                    {500, "{}"}};
    struct Refresh {
        const char* action;
        void (*send)(SoulDungeonLogic::Action);
        std::vector<std::string> asked;
        int64_t cubes;
    };
    const Refresh refreshes[] = {
        {"soul_dungeon/refresh", &SoulDungeonLogic::Refresh, {"soul_dungeon/page"}, 120},
        {"soul_dungeon/refresh_cube", &SoulDungeonLogic::RefreshCube, {"player/main", "soul_dungeon/page"}, 70}};
    for (auto& refresh : refreshes)
        for (auto& [status, body] : failures) {
            SCOPED_TRACE(std::string(refresh.action) + " " + std::to_string(status) + " " + body);
            SoulDungeonDataSet::setPlayerSoulDungeon(Json::parse(R"({"max_floor_id":5,"refresh_count":1})"));
            PlayerDataSet::SetPlayerResource(Json::parse(R"({"cube":120})"));
            popups.clear();
            sent.clear();
            replies[refresh.action] = {status, body};
            int drawn = 0;
            int64_t cubesDrawn = 0;
            refresh.send([&] {
                ++drawn;
                cubesDrawn = PlayerDataSet::playerResource()->cube;
            });
            settle();
            EXPECT_EQ(popups.size(), 1u) << "the player is told once";
            auto asked = refresh.asked;
            asked.insert(asked.begin(), refresh.action);
            EXPECT_EQ(sent, asked);
            EXPECT_EQ(drawn, 1) << "the page is not drawn again";
            EXPECT_EQ(cubesDrawn, refresh.cubes) << "the page is drawn with cubes that are not the servers'";
            ASSERT_TRUE(SoulDungeonDataSet::playerSoulDungeon());
            EXPECT_EQ(SoulDungeonDataSet::playerSoulDungeon()->refresh_count, 0)
                << "the page's count is not the servers'";
            EXPECT_EQ(SoulDungeonDataSet::playerSoulDungeon()->max_floor_id, 6);
            EXPECT_FALSE(foundation::LoadingManager::GetNowLoading()) << "an overlay stays up";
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

// The mine's, the flying islands' and the wasteland's replies that carry the player's state (every one of the
// mine's, the islands' page and start, the wasteland's page and fights) would otherwise have left it as it was, with
// no word: tickets a sweep or a start took still shown, a bought ticket missing, a best stage or level not reached,
// and the mine's next fight's end refused for an old fight id. Each is told as a broken reply and changes nothing.
TEST_F(SoulDungeonLogicTest, TheOtherDungeonsRepliesWithoutThePlayersStateAreToldAsBroken) {
    expectErrors();
    MagiciteMineDataSet::SetPlayerMagiciteMine(Json::parse(R"({"ticket":2,"stage":3,"battle_id":4})"));
    FlyIslandDataSet::SetPlayerFlyIsland(Json::parse(R"({"ticket_count":2})"));
    WastelandDataSet::SetPlayerWasteland(Json::parse(R"({"wasteland_level":5})"));
    // The mine's paid actions ask for its record again after their failure: the servers' is the one kept.
    replies["contents/worldmap_page"] = {
        200, R"({"player_magicite_mine":{"ticket":2,"stage":3,"battle_id":4},"player_fly_island":{"ticket_count":2}})"};
    auto wasteland = WastelandDataSet::GetPlayerWasteland();
    const BBNumber damages[6] = {};
    using Done = std::function<void()>;
    const std::pair<const char*, std::function<void(Done)>> actions[] = {
        {"magicite_mine/battle_start", [](Done d) { MagiciteMineLogic::BattleStart(1, d, nullptr); }},
        {"magicite_mine/battle_end", [](Done d) { MagiciteMineLogic::BattleEnd(4, 5, d, nullptr); }},
        {"magicite_mine/sweep",
         [](Done d) {
             MagiciteMineLogic::Sweep(1, 1, MagiciteMineDataSet::SweepBonusType::Normal, [d](auto) { d(); });
         }},
        {"magicite_mine/buy_ticket", [](Done d) { MagiciteMineLogic::BuyTicket([d](auto) { d(); }); }},
        {"magicite_mine/buy_ticket_adv", [](Done d) { MagiciteMineLogic::BuyTicketAdv([d](auto) { d(); }); }},
        {"fly_island/page", [](Done d) { FlyIslandLogic::page(d); }},
        {"fly_island/start", [](Done d) { FlyIslandLogic::start(1, 1, d, nullptr); }},
        {"wasteland/page", [](Done d) { WastelandLogic::Page(d); }},
        {"wasteland/battle_start", [](Done d) { WastelandLogic::BattleStart(d, nullptr); }},
        {"wasteland/battle_end",
         [&damages](Done d) { WastelandLogic::BattleEnd(6, 1, 0, d, damages, BBNumber(), BBNumber(), nullptr); }},
    };
    for (auto& [action, send] : actions) {
        SCOPED_TRACE(action);
        popups.clear();
        replies[action] = {200, R"({"player":{}})"};
        int done = 0;
        send([&] { ++done; });
        settle();
        EXPECT_EQ(done, 0) << "the reply is taken as whole";
        EXPECT_EQ(popups.size(), 1u) << "the player is not told";
        auto mine = MagiciteMineDataSet::GetPlayerMagiciteMine();
        ASSERT_TRUE(mine);
        EXPECT_EQ(std::tuple(mine->ticket, mine->stage, mine->battle_id), std::tuple(2, 3, 4));
        ASSERT_TRUE(FlyIslandDataSet::playerFlyIsland());
        EXPECT_EQ(FlyIslandDataSet::playerFlyIsland()->ticket_count, 2);
        EXPECT_EQ(WastelandDataSet::GetPlayerWasteland(), wasteland);
    }
}

// A won ladder's new best floor comes on the reply's ticket line; the reward shown is the ladder's material, and the
// reply's other members do not overwrite the state the line brought.
TEST_F(SoulDungeonLogicTest, AFlyIslandWinTakesItsStateFromTheTicketLine) {
    app::installRewardReceivers();
    FlyIslandDataSet::SetPlayerFlyIsland(Json::parse(R"({"ticket_count":2,"stage_3":5,"battle_id":7})"));
    FlyIslandDataSet::SetBattleId(7);
    replies["fly_island/win"] = {200, R"({"result":[
        {"type":"Acquire","target":"EarthMaterial","reward_id":0,"amount":50},
        {"type":"Consume","target":"FlyTicket","reward_id":0,"amount":0,"bean":{"ticket_count":2,"stage_3":6}}],
        "player_fly_island":{"ticket_count":2,"stage_3":9}})"};
    int done = 0;
    FlyIslandLogic::win(7, [&] { ++done; }, nullptr);
    settle();
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(FlyIslandDataSet::playerFlyIsland());
    EXPECT_EQ(FlyIslandDataSet::playerFlyIsland()->getStage(3), 6);
    ASSERT_TRUE(FlyIslandDataSet::rewardItem);
    EXPECT_EQ(FlyIslandDataSet::rewardItem->target, foundation::ResultItemTarget::EarthMaterial);
    EXPECT_EQ(FlyIslandDataSet::battleId, 0);
}

}  // namespace

}  // namespace soul_dungeon_logic_test
