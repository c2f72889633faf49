// The abyss's seasons on the servers: one week each on the servers' clock, and at each new one the floors roll back
// and the season's chest waits to be claimed.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace abyss_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

class AbyssSandboxTest : public VeteranSandboxTest {
protected:
    object page() {
        auto reply = post("/game/abyss/page");
        EXPECT_EQ(reply.status, 200);
        return reply.status == 200 ? reply.response() : object{};
    }
    /// Fights a floor and wins it.
    void win(int64_t floor) {
        auto start = post("/game/abyss/battle_start", {{"floor", std::to_string(floor)}});
        ASSERT_EQ(start.status, 200) << floor;
        std::string id(start.response().at("battle_id").as_string());
        ASSERT_EQ(post("/game/abyss/battle_end", {{"battle_id", id}, {"is_win", "True"}, {"clear_time", "30"}}).status,
                  200);
    }
};

// The week's season ends, the next begins where it ended: the veteran, who cleared floor 12, stands on floor 9 with
// a best of 8, the shop's stock and the heroes' battles start again, and the chest of floor 12 must be claimed
// before the next fight. It comes once a season, and the ranking tells the same season as the page. A month on, the
// abyss still runs a season of its own week and has rolled back once more; the chest left unclaimed comes by mail.
TEST_F(AbyssSandboxTest, EachWeekANewSeasonRollsTheFloorsBackWithItsChest) {
    auto first = page().at("abyss_season").as_object();
    EXPECT_EQ(intAt(first, "end_at") - intAt(first, "start_at"), 7 * 86400);
    EXPECT_EQ(intAt(first, "end_at") - intAt(first, "close_at"), 3600) << "an hour to settle";
    EXPECT_EQ(textAt(first, "state"), "running");
    EXPECT_LE(intAt(first, "start_at"), servers->now());
    ASSERT_EQ(post("/game/abyss/rollback_claim").status, 200) << "the chest of the season before";
    ASSERT_NO_FATAL_FAILURE(win(12));
    ASSERT_FALSE(stored().at("player_abyss_party_list").as_array().empty());
    auto ranked = post("/game/ranking/ranking_abyss");
    ASSERT_EQ(ranked.status, 200);
    EXPECT_EQ(ranked.at("abyss_season"), first) << "the ranking's season is the page's";
    auto daily = post("/game/ranking/ranking_abyss_daily");
    ASSERT_EQ(daily.status, 200);
    EXPECT_EQ(intAt(daily.at("abyss_daily_season"), "abyss_season_id"), intAt(first, "id"));

    servers->moveClock(intAt(first, "end_at") - servers->now() + 3600);
    auto next = page();
    auto season = next.at("abyss_season").as_object();
    EXPECT_EQ(intAt(season, "id"), intAt(first, "id") + 1);
    EXPECT_EQ(intAt(season, "start_at"), intAt(first, "end_at"));
    EXPECT_EQ(textAt(season, "state"), "running");
    auto& abyss = next.at("player_abyss").as_object();
    EXPECT_EQ(intAt(abyss, "season_id"), intAt(season, "id"));
    EXPECT_EQ(intAt(abyss, "best_floor"), 8);
    EXPECT_EQ(intAt(abyss, "floor"), 9);
    auto& chest = next.at("player_abyss_rollback_reward").as_object();
    EXPECT_EQ(intAt(chest, "season_id"), intAt(season, "id"));
    EXPECT_EQ(intAt(chest, "source_season_id"), intAt(first, "id"));
    EXPECT_EQ(intAt(chest, "source_best_floor"), 12);
    EXPECT_EQ(intAt(chest, "applied_floor"), 9);
    EXPECT_EQ(intAt(chest, "claimed"), 0);
    EXPECT_GT(intAt(chest, "reward_blackcash"), 0);
    EXPECT_TRUE(stored().at("player_abyss_party_list").as_array().empty()) << "the heroes' battles start again";
    EXPECT_TRUE(stored().at("player_abyss_shop").as_array().empty());
    auto refused = post("/game/abyss/battle_start", {{"floor", "9"}});
    EXPECT_EQ(refused.status, 406);
    auto claim = post("/game/abyss/rollback_claim");
    ASSERT_EQ(claim.status, 200);
    EXPECT_EQ(intAt(claim.at("player_abyss_rollback_reward"), "claimed"), 1);
    ASSERT_NO_FATAL_FAILURE(win(9));
    EXPECT_EQ(intAt(page().at("player_abyss_rollback_reward").as_object(), "claimed"), 1) << "one chest a season";

    servers->moveClock(30 * 86400);
    auto later = page();
    auto& month = later.at("abyss_season").as_object();
    EXPECT_LE(intAt(month, "start_at"), servers->now());
    EXPECT_GT(intAt(month, "close_at"), servers->now());
    EXPECT_EQ(intAt(month, "end_at") - intAt(month, "start_at"), 7 * 86400);
    EXPECT_EQ(intAt(later.at("player_abyss").as_object(), "best_floor"), 6) << "nine, rolled back once";
    EXPECT_EQ(intAt(later.at("player_abyss_rollback_reward").as_object(), "source_best_floor"), 9);
    EXPECT_EQ(intAt(later.at("player_abyss_rollback_reward").as_object(), "claimed"), 0);

    // Left unclaimed, that chest comes by mail when the next season begins.
    auto mails = [&] {
        int n = 0;
        auto page = post("/game/mail/page", {{"language", "en"}});
        for (auto& m : page.response().at("mail_view_list").as_array())
            n += textAt(m.as_object(), "title") == "Abyss season chest";
        return n;
    };
    EXPECT_EQ(mails(), 0);
    servers->moveClock(7 * 86400);
    ASSERT_EQ(post("/game/abyss/page").status, 200);
    EXPECT_EQ(mails(), 3) << "its tickets, black cash and abyss stones";
}

}  // namespace
}  // namespace abyss_actions_test
}  // namespace sandbox_testing
