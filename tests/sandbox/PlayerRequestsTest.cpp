// The player's own requests: buffs renewed by adverts, the newcomers' ranking and the world-map page.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace sandbox_player_requests_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

TEST_F(SandboxTest, AnAdvertRenewsABuffThreeTimesADayWithACoolDown) {
    open();
    signIn();
    auto first = post("/game/player/player_buff", {{"buff_id", "2"}});  // the ended speed buff
    ASSERT_EQ(first.status, 200);
    auto& buff = first.at("player_buff");
    EXPECT_EQ(intAt(buff, "adv_count"), 1);
    EXPECT_EQ(intAt(buff, "end_at"), kBeforeDayChange + 1800);
    auto tooSoon = post("/game/player/player_buff", {{"buff_id", "2"}});
    EXPECT_EQ(tooSoon.status, 406);
    EXPECT_EQ(intAt(stored().at("player_buff").as_array().at(1).as_object(), "adv_count"), 1);
    EXPECT_EQ(post("/game/player/player_buff", {{"buff_id", "9"}}).status, 406);
    // The running attack buff grows from its end, not from now.
    auto running = post("/game/player/player_buff", {{"buff_id", "1"}});
    ASSERT_EQ(running.status, 200);
    EXPECT_EQ(intAt(running.at("player_buff"), "end_at"), kBeforeDayChange + 1200 + 1800);
}

TEST_F(SandboxTest, NewcomersRankingAndTheWorldMapDay) {
    open();
    signIn();
    auto started = post("/game/player/newbie_ranking_start");
    ASSERT_EQ(started.status, 200);
    EXPECT_TRUE(started.at("player_newbie").at("is_start").as_bool());
    EXPECT_EQ(post("/game/player/newbie_ranking_reward").status, 406) << "no reward before the ranking ends";
    EXPECT_EQ(post("/game/player/newbie_ranking_refresh").status, 200);
    EXPECT_EQ(textAt(post("/game/contents/worldmap_page").response(), "today"), "WEDNESDAY")
        << "05:59:50 on a Thursday still belongs to Wednesday's game day";
    auto info = post("/game/player/player_info", {{"player_id", "777"}});
    ASSERT_EQ(info.status, 200);
    for (auto* view : {"captain_view", "stage_party_view", "arena_party_view", "wasteland_party_view"})
        EXPECT_TRUE(info.at("player_info").contains(view)) << view;
}

// The veteran's ended window still owes its reward: the claim mails a line of each band that holds a rank, once.
TEST_F(SandboxTest, TheNewcomersRewardIsMailedOnce) {
    auto o = options();
    o.account = "veteran";
    open(o);
    signIn();
    auto mails = [&] { return stored().at("_sandbox").at("mailbox").as_array().size(); };
    size_t before = mails();
    auto reward = post("/game/player/newbie_ranking_reward");
    ASSERT_EQ(reward.status, 200);
    EXPECT_FALSE(reward.at("player_newbie").at("available_receive_reward").as_bool());
    EXPECT_TRUE(reward.response().at("mail_is_exist").as_bool());
    // Rank 2 of the stage ranking and 12 of the heroes': 1000 gems, 500 essence and 10 tickets, then 300, 200, 3.
    ASSERT_EQ(mails(), before + 6);
    std::vector<int64_t> gems;
    auto box = stored().at("_sandbox").at("mailbox").as_array();
    for (size_t i = before; i < box.size(); ++i)
        if (textAt(box[i].as_object(), "reward_target") == "Cash")
            gems.push_back(sandbox::Amount::parse(textAt(box[i].as_object(), "reward_amount"))
                               .value_or(sandbox::Amount())
                               .whole());
    EXPECT_EQ(gems, (std::vector<int64_t>{1000, 300}));
    EXPECT_EQ(post("/game/player/newbie_ranking_reward").status, 406) << "a second claim";
    EXPECT_EQ(mails(), before + 6);
}

}  // namespace
}  // namespace sandbox_player_requests_test
}  // namespace sandbox_testing
