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

}  // namespace
}  // namespace tower_actions_test
}  // namespace sandbox_testing
