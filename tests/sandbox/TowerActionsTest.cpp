// The towers of the servers: what a won sky tower fight pays, and how.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace tower_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

TEST_F(VeteranSandboxTest, AWonSkyFloorMailsItsRewardAndMovesOn) {
    ASSERT_EQ(post("/game/tower/page", {}).status, 200);
    auto started = post("/game/tower/tower_start", {{"is_cash", "False"}});
    ASSERT_EQ(started.status, 200);
    int64_t floor = intAt(started.at("player_tower"), "floor");
    auto mailbox = [this] { return stored().at("_sandbox").as_object().at("mailbox").as_array(); };
    size_t mails = mailbox().size();
    auto ended = post("/game/tower/tower_end", {{"battle_id", std::to_string(intAt(started.response(), "battle_id"))},
                                                {"is_win", "True"},
                                                {"remain_hp", "0"},
                                                {"deal_damage", "1000"}});
    ASSERT_EQ(ended.status, 200);
    EXPECT_FALSE(ended.response().contains("result")) << "the reward is not paid into the holdings at once";
    EXPECT_TRUE(ended.response().at("mail_is_exist").as_bool());
    auto box = mailbox();
    ASSERT_EQ(box.size(), mails + 1);
    EXPECT_EQ(textAt(box.back().as_object(), "type"), "Reward");
    EXPECT_EQ(intAt(ended.at("player_tower"), "floor"), floor + 1);
    EXPECT_EQ(ended.at("player_tower").at("remain_progress").to_number<double>(), 1.0)
        << "the next floor's boss is whole, and its page says so";
}

// A boss no fight has touched has all its health: a new account's first floor, and a floor stored with nothing
// left on record, read whole.
TEST_F(SandboxTest, AnUntriedSkyFloorsBossHasAllItsHealth) {
    auto o = options();
    o.extra = [](sandbox::Server& server) {
        server.on("probe/untouched", [](sandbox::Call& call) { call.state("player_tower")["remain_progress"] = 0.0; });
    };
    open(o);
    signIn();
    auto page = post("/game/tower/page", {});
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(page.at("player_tower").at("remain_progress").to_number<double>(), 1.0);
    ASSERT_EQ(post("/game/probe/untouched").status, 200);
    EXPECT_EQ(post("/game/tower/page", {}).at("player_tower").at("remain_progress").to_number<double>(), 1.0);
}

// The infinite tower's ranking places the player behind every rival on a higher floor and before every rival on a
// lower one, in both lists, and in the league whose floors hold its best floor, as the league table (and the
// season's roll-back) reads it: never beside the leader with a first place of its own.
TEST_F(VeteranSandboxTest, TheInfiniteTowersRankingPlacesThePlayerByItsBestFloor) {
    auto& leagues = servers->tables().get("tower").at("tower_model_set").at("tower_infinite_league_model").as_array();
    auto leagueOfFloor = [&](int64_t floor) {
        for (auto& v : leagues)
            if (intAt(v.as_object(), "min_floor") <= floor && floor <= intAt(v.as_object(), "max_floor"))
                return intAt(v.as_object(), "league");
        return int64_t{0};
    };
    auto leagueOfRow = [&](int64_t id) {
        for (auto& v : leagues)
            if (intAt(v.as_object(), "id") == id) return intAt(v.as_object(), "league");
        return int64_t{-1};
    };
    for (int64_t best : {1, 9, 10, 29, 30, 59, 60, 75, 90}) {
        SCOPED_TRACE("best floor " + std::to_string(best));
        auto account = stored();
        account.at("player_tower_infinite").as_object()["best_floor"] = best;
        servers->saveAccount(servers->accountName(), account);  // between actions: the next one reads it
        auto page = post("/game/tower/infinite_page", {});
        ASSERT_EQ(page.status, 200);
        auto& me = page.at("rank_tower_infinite_player");
        int64_t rank = intAt(me, "rank");
        ASSERT_GT(rank, 0);
        EXPECT_EQ(leagueOfRow(intAt(me, "league_id")), leagueOfFloor(best)) << "the league of the best floor";
        for (const char* list : {"rank_tower_infinite_all", "rank_tower_infinite_league"}) {
            int mine = 0;
            for (auto& v : page.response().at(list).as_array()) {
                auto& row = v.as_object();
                bool isMe = intAt(row, "player_id") == intAt(me, "player_id");
                mine += isMe;
                if (isMe) continue;
                EXPECT_NE(intAt(row, "rank"), rank) << list << ": a rival shares the player's rank";
                int64_t floor = intAt(row, "best_floor");
                if (floor != best)
                    EXPECT_EQ(floor > best, intAt(row, "rank") < rank)
                        << list << ": the rival at rank " << intAt(row, "rank") << " on floor " << floor;
                if (std::string(list) == "rank_tower_infinite_league") {
                    EXPECT_EQ(leagueOfRow(intAt(row, "league_id")), leagueOfRow(intAt(me, "league_id")));
                    EXPECT_NE(intAt(row, "league_rank"), intAt(me, "league_rank")) << "a rival shares the league rank";
                }
            }
            EXPECT_LE(mine, 1) << list;
            if (std::string(list) == "rank_tower_infinite_all") EXPECT_EQ(mine, rank <= 30 ? 1 : 0);
        }
    }
}

}  // namespace
}  // namespace tower_actions_test
}  // namespace sandbox_testing
