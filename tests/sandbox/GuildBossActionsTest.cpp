// The guild boss actions of the servers: the page tells last season once, the fight's checks and what it counts,
// the grade that advances at its need, and the torch only a manager may light.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace guild_boss_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

class GuildBossSandboxTest : public SandboxTest {
protected:
    void open(const char* account) {
        auto opts = options();
        opts.account = account;
        SandboxTest::open(opts);
        signIn();
    }
    /// The gems of the season reward mails in the mailbox, one entry a mail.
    std::vector<int64_t> seasonRewardGems() {
        std::vector<int64_t> gems;
        auto page = post("/game/mail/page", {{"language", "en"}});
        for (auto& m : page.response().at("mail_view_list").as_array())
            if (textAt(m.as_object(), "title") == "Guild boss season reward" &&
                textAt(m.as_object(), "reward_target") == "Cash")
                gems.push_back(
                    sandbox::Amount::parse(textAt(m.as_object(), "reward_amount")).value_or(sandbox::Amount()).whole());
        return gems;
    }
};

TEST_F(GuildBossSandboxTest, ThePageTellsLastSeasonOnceAndTheFightCountsPurifications) {
    open("veteran");
    auto page = post("/game/guild_boss/page");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(intAt(page.at("guild_boss_monster"), "purify_count"), 8);
    EXPECT_EQ(intAt(page.at("guild_boss"), "current_grade"), 4);
    EXPECT_TRUE(page.response().contains("season_history"));
    EXPECT_TRUE(page.at("guild_boss").contains("join_member_4")) << "every seat is written";
    EXPECT_FALSE(post("/game/guild_boss/page").response().contains("season_history")) << "told once";

    EXPECT_EQ(post("/game/guild_boss/battle_update", {{"purify_count", "1"}}).status, 406) << "no fight joined";
    EXPECT_EQ(post("/game/guild_boss/battle_join", {{"grade", "3"}}).status, 406) << "another grade";
    auto join = post("/game/guild_boss/battle_join", {{"grade", "4"}});
    ASSERT_EQ(join.status, 200);
    EXPECT_EQ(intAt(join.at("player_guild_boss"), "ticket"), 1);
    EXPECT_FALSE(textAt(join.at("player_guild_boss"), "battle_hero").empty()) << "the party's heroes are used";

    auto update = post("/game/guild_boss/battle_update", {{"purify_count", "1"}});
    ASSERT_EQ(update.status, 200);
    EXPECT_EQ(textAt(update.response(), "is_complete_purify"), "False");
    EXPECT_EQ(intAt(update.at("guild_boss_monster"), "purify_count"), 9);
    // A repeated count is not counted twice; two reach the need and the grade advances.
    auto end = post("/game/guild_boss/battle_end", {{"purify_count", "2"}});
    ASSERT_EQ(end.status, 200);
    EXPECT_EQ(textAt(end.response(), "is_complete_purify"), "True");
    EXPECT_EQ(intAt(end.at("guild_boss"), "current_grade"), 5);
    EXPECT_EQ(intAt(end.at("guild_boss_monster"), "purify_count"), 0);
    EXPECT_EQ(intAt(end.at("player_guild_boss_battle_info"), "current_purify_count"), 2);
    EXPECT_EQ(post("/game/guild_boss/battle_end", {{"purify_count", "2"}}).status, 406) << "one end per fight";
    // The heroes that fought may not fight again today.
    EXPECT_EQ(post("/game/guild_boss/battle_join", {{"grade", "5"}}).status, 406);
}

// A season ends: the next page tells how the guild ended it and who led it, once, and the guild meets the boss of the
// new season afresh, after a day of preparation.
TEST_F(GuildBossSandboxTest, AnEndedSeasonIsToldOnceAndTheNextStartsAfresh) {
    open("veteran");
    // The season reward popup says its rewards were mailed: the sample's last season paid places 2 to 3.
    EXPECT_EQ(seasonRewardGems(), std::vector<int64_t>{2000});
    post("/game/guild_boss/page");  // last season's result, the sample's own
    auto before = post("/game/guild_boss/page");
    ASSERT_EQ(before.status, 200);
    auto season = before.at("guild_boss_season");
    int64_t id = intAt(season, "id"), end = intAt(season, "end_at");
    servers->moveClock(end - servers->now() + 60);

    auto page = post("/game/guild_boss/page");
    ASSERT_EQ(page.status, 200);
    auto next = page.at("guild_boss_season");
    EXPECT_EQ(intAt(next, "id"), id + 1);
    EXPECT_EQ(intAt(next, "start_at"), end);
    EXPECT_GT(intAt(next, "battle_start_at"), servers->now());
    EXPECT_EQ(textAt(next, "state"), "prepare");
    ASSERT_TRUE(page.response().contains("prev_season_snapshot"));
    auto snapshot = page.at("prev_season_snapshot");
    EXPECT_EQ(intAt(snapshot, "rank"), 3) << "the guild's place";
    EXPECT_EQ(intAt(snapshot, "league_id"), 2) << "the reward row of places 2 to 3";
    EXPECT_EQ(intAt(snapshot, "grade"), 4) << "the grade the guild reached";
    EXPECT_EQ(intAt(snapshot, "purify_count"), 8);
    auto& podium = page.response().at("season_history").as_array();
    ASSERT_EQ(podium.size(), 3u);
    EXPECT_EQ(textAt(podium[2].as_object(), "name"), "Skyward Wings") << "the guild in its place";
    EXPECT_EQ(intAt(podium[2].as_object(), "season_id"), id);
    EXPECT_EQ(intAt(page.at("guild_boss"), "current_grade"), 1);
    EXPECT_EQ(intAt(page.at("guild_boss_monster"), "season_id"), id + 1);
    EXPECT_EQ(intAt(page.at("player_guild_boss"), "battle_count"), 0);
    EXPECT_EQ(intAt(page.at("player_guild_boss_battle_info"), "total_purify_count"), 0);
    EXPECT_FALSE(post("/game/guild_boss/page").response().contains("prev_season_snapshot")) << "told once";
    EXPECT_EQ(seasonRewardGems(), (std::vector<int64_t>{2000, 2000})) << "the ended season's reward is mailed";
    EXPECT_EQ(post("/game/guild_boss/battle_join", {{"grade", "1"}}).status, 406) << "the preparation day";

    servers->moveClock(intAt(next, "battle_start_at") - servers->now() + 60);
    auto fight = post("/game/guild_boss/page");
    EXPECT_EQ(textAt(fight.at("guild_boss_season"), "state"), "running");
    EXPECT_EQ(post("/game/guild_boss/battle_join", {{"grade", "1"}}).status, 200);
}

TEST_F(GuildBossSandboxTest, TheTorchIsAManagersAndBurnsOnce) {
    open("veteran");
    auto lit = post("/game/guild_boss/torch");
    ASSERT_EQ(lit.status, 200);
    EXPECT_EQ(intAt(lit.at("guild_boss"), "torch_count"), 2);
    EXPECT_GT(intAt(lit.at("guild_boss"), "torch_end_at"), 0);
    auto again = post("/game/guild_boss/torch");
    EXPECT_EQ(again.status, 406);
    EXPECT_EQ(intAt(stored().at("_sandbox").as_object().at("guild_boss").as_object().at("guild_boss").as_object(),
                    "torch_count"),
              2)
        << "a refusal changes nothing";
}

TEST_F(GuildBossSandboxTest, WithoutAGuildEveryActionIsRefused) {
    open("new");
    EXPECT_EQ(post("/game/guild_boss/page").status, 406);
    EXPECT_EQ(post("/game/guild_boss/battle_join", {{"grade", "1"}}).status, 406);
    EXPECT_EQ(post("/game/guild_boss/change_party",
                   {{"hero_id_arr", "1,2"}, {"captain_preset_id", "1"}, {"familiar_id", "0"}})
                  .status,
              400);
}

// The cash boss carries the health left in its level from one fight to the next, takes one ticket a day, and
// climbs a level when a fight's damage covers what was left.
TEST_F(GuildBossSandboxTest, TheCashBossCarriesItsHealthAndClimbsOnAKill) {
    open("veteran");
    auto page = post("/game/guild_cash_boss/page");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(intAt(page.at("guild_cash_boss_monster"), "current_grade"), 3);
    EXPECT_EQ(intAt(page.at("player_guild_cash_boss"), "ticket"), 1);
    EXPECT_EQ(page.response().at("player_guild_cash_boss_battle_info").as_array().size(), 3u);

    auto join = post("/game/guild_cash_boss/battle_join", {{"grade", "3"}});
    ASSERT_EQ(join.status, 200);
    std::string id = textAt(join.response(), "battle_id");
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(intAt(join.at("player_guild_cash_boss"), "ticket"), 0);
    // Not enough to fell it: the rest of the level waits for the next member.
    auto end = post("/game/guild_cash_boss/battle_end", {{"battle_id", id},
                                                         {"remain_hp", "1.000000E+009"},
                                                         {"total_damage", "6.000000E+008"},
                                                         {"is_kill_boss", "False"}});
    ASSERT_EQ(end.status, 200);
    EXPECT_EQ(textAt(end.response(), "is_clear"), "False");
    EXPECT_EQ(textAt(end.at("guild_cash_boss_monster"), "current_boss_hp"), "1.000000E+009");
    EXPECT_EQ(post("/game/guild_cash_boss/battle_join", {{"grade", "3"}}).status, 406) << "one ticket a day";

    // A new day: the ticket is back; a kill raises the level and pays by mail.
    servers->moveClock(86400);
    join = post("/game/guild_cash_boss/battle_join", {{"grade", "3"}});
    ASSERT_EQ(join.status, 200);
    end = post("/game/guild_cash_boss/battle_end", {{"battle_id", textAt(join.response(), "battle_id")},
                                                    {"remain_hp", "0.000000E+000"},
                                                    {"total_damage", "1.000000E+009"},
                                                    {"is_kill_boss", "True"}});
    ASSERT_EQ(end.status, 200);
    EXPECT_EQ(textAt(end.response(), "is_clear"), "True");
    EXPECT_EQ(intAt(end.at("guild_cash_boss_monster"), "current_grade"), 4);
    EXPECT_EQ(textAt(end.at("guild_cash_boss_monster"), "current_boss_hp"), "");
}

}  // namespace
}  // namespace guild_boss_actions_test
}  // namespace sandbox_testing
