// The arena's actions on the servers: the veteran's season told once, tickets spent and bought within their
// limits, the refresh cool-down, and a battle end that only the started battle may send.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace arena_actions_test {
namespace {

using sandbox::intAt;

// Tests of one veteran's season, in which replies are compared with the stored arena record. Calls
// build on each other within a test: the page supplies the rivals, a start needs one of them, and
// an end needs a start.
class ArenaSandboxTest : public VeteranSandboxTest {
protected:
    // Reads storage again on each call, so the same key can be compared before and after an
    // action.
    int64_t arena(const char* key) { return intAt(stored().at("player_arena").as_object(), key); }
};

TEST_F(ArenaSandboxTest, ThePageTellsTheEndedSeasonOnceWithItsRewardsAndThreeRivals) {
    auto first = post("/game/arena/page");
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(first.response().contains("prev_season_snapshot"));
    EXPECT_EQ(first.response().at("season_history").as_array().size(), 3u);
    EXPECT_TRUE(first.response().contains("result"));
    for (const char* key : {"target_arena1", "target_arena2", "target_arena3", "target_hero1", "rank_arena_all"})
        EXPECT_TRUE(first.response().contains(key)) << key;
    // These seven attacks are the veteran's starting history; the battle test counts on them when
    // it expects eight.
    EXPECT_EQ(first.response().at("arena_battle_history_attack").as_array().size(), 7u);
    auto second = post("/game/arena/page");
    EXPECT_FALSE(second.response().contains("prev_season_snapshot"));
    // The season's gems reach the client in the player's purse, which every page carries (the page's reward lines
    // are not read), so that a lost first reply is made good by the next.
    auto purse = stored().at("player_cash");
    // The purse was read after both calls. If the first reply already equals it, the gems were
    // booked before that reply was built, and the second call added none.
    for (auto* reply : {&first, &second}) {
        ASSERT_TRUE(reply->response().contains("player_cash"));
        EXPECT_EQ(reply->response().at("player_cash"), purse);
    }
}

// The player's rank appears in three places of one reply: the standing, the player's own ranking
// entry and the row in the full list. They must agree, or the client would show two different
// places.
TEST_F(ArenaSandboxTest, ThePagesStandingHasTheRankTheRankingsList) {
    auto page = post("/game/arena/page");
    ASSERT_EQ(page.status, 200);
    int64_t shown = intAt(page.at("player_arena"), "ranking");
    EXPECT_EQ(shown, intAt(page.at("rank_arena_player"), "rank"));
    // The listed rank stays 0 if the player has no row, so an absent row shows up as a mismatch
    // with a real rank.
    int64_t me = intAt(stored().at("player").as_object(), "id"), listed = 0;
    for (auto& r : page.response().at("rank_arena_all").as_array())
        if (intAt(r.as_object(), "player_id") == me) listed = intAt(r.as_object(), "rank");
    EXPECT_EQ(shown, listed) << "the standing's rank is not the player's place in the ranking";
}

// Tries the end before a start, then a start with a wrong rival, then the proper sequence and a
// repeated end, so each refusal meets a different state of the account.
TEST_F(ArenaSandboxTest, ABattleSpendsATicketAndOnlyTheStartedBattleEnds) {
    EXPECT_EQ(post("/game/arena/arena_end", {{"is_win", "True"}}).status, 406) << "no battle was started";
    post("/game/arena/page");
    EXPECT_EQ(post("/game/arena/arena_start", {{"target_id", "1"}}).status, 406) << "not on offer";
    // Read after the page call, so whatever opening the page changes is part of the baseline and
    // is not taken for an effect of the battle.
    int64_t target = arena("target1"), score = arena("score");
    auto start = post("/game/arena/arena_start", {{"target_id", std::to_string(target)}});
    ASSERT_EQ(start.status, 200);
    // The ticket goes at the start, not at the end. The veteran has three (the purchase test gets
    // 8 by adding 5), so 2 also shows that the refused start took none.
    EXPECT_EQ(arena("ticket_count"), 2);
    for (const char* key : {"target_arena", "target_captain", "target_captain_preset", "target_party", "target_hero"})
        EXPECT_TRUE(start.response().contains(key)) << key;
    auto end = post("/game/arena/arena_end", {{"is_win", "True"}});
    ASSERT_EQ(end.status, 200);
    EXPECT_GT(arena("score"), score);
    EXPECT_EQ(arena("cur_streak_win"), 3);
    EXPECT_EQ(intAt(end.response(), "checked_league"), 6);
    // One finished battle adds one entry: 7 + 1 = 8.
    EXPECT_EQ(stored().at("arena_battle_history_attack").as_array().size(), 8u);
    EXPECT_EQ(post("/game/arena/arena_end", {{"is_win", "True"}}).status, 406) << "a battle ends once";
}

// The veteran comes with 3 tickets and 5 purchases already counted. The first order gives 3 + 5 =
// 8 tickets, the two orders bring the purchases to 5 + 5 + 5 = 15, and the third is refused.
TEST_F(ArenaSandboxTest, PurchasesStopAtTheLimitAndRefreshesWaitTheirCoolDown) {
    ASSERT_EQ(post("/game/arena/buy_ticket", {{"buy_count", "5"}}).status, 200);
    EXPECT_EQ(arena("ticket_count"), 8);
    ASSERT_EQ(post("/game/arena/buy_ticket", {{"buy_count", "5"}}).status, 200);
    EXPECT_EQ(post("/game/arena/buy_ticket", {{"buy_count", "5"}}).status, 406) << "fifteen bought";
    // Still 15, so the refused order was not added to the count.
    EXPECT_EQ(arena("buy_ticket_count"), 15);
    // The limit is already used up here, yet the answer is 400 and not 406: an amount that is not
    // on sale is turned down as a bad request whatever has been bought.
    EXPECT_EQ(post("/game/arena/buy_ticket", {{"buy_count", "2"}}).status, 400);
    ASSERT_EQ(post("/game/arena/refresh_target").status, 200);
    EXPECT_EQ(post("/game/arena/refresh_target").status, 406) << "the cool-down";
}

}  // namespace
}  // namespace arena_actions_test
}  // namespace sandbox_testing
