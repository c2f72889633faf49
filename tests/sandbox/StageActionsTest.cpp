// The stage checkpoints: boss battles that the server opens and closes, and the reported stage results.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "SandboxFixture.h"

namespace sandbox_testing {
namespace stage_actions_test {
namespace {

using sandbox::intAt;

TEST_F(SandboxTest, OnlyTheNextReachedBossCanBeFoughtAndItsEndMustQuoteTheBattle) {
    open();
    signIn();
    // A new player is on stage 1: the first boss opens at stage 10.
    EXPECT_EQ(post("/game/stage/boss_start", {{"stage_id", "1"}}).status, 406);
    ASSERT_EQ(post("/game/player/sync",
                   {{"stage", "10"}, {"mana", "0"}, {"metal", "0"}, {"guide_count", "0"}, {"is_repeat_stage", "False"}})
                  .status,
              200);
    EXPECT_EQ(post("/game/stage/boss_start", {{"stage_id", "2"}}).status, 406);
    auto start = post("/game/stage/boss_start", {{"stage_id", "1"}});
    ASSERT_EQ(start.status, 200);
    int64_t battle = intAt(start.response(), "battle_id");
    sandbox::Pairs end = {{"battle_id", std::to_string(battle + 1)},
                          {"is_win", "True"},
                          {"skill_count", "1"},
                          {"critical_count", "0"},
                          {"hit_count", "9"},
                          {"is_time_out", "False"},
                          {"is_first_hit_kill", "False"}};
    EXPECT_EQ(post("/game/stage/boss_end", end).status, 406);
    EXPECT_EQ(intAt(stored().at("player").as_object(), "level"), 1);
    end[0].second = std::to_string(battle);
    auto won = post("/game/stage/boss_end", end);
    ASSERT_EQ(won.status, 200);
    EXPECT_EQ(intAt(won.at("player"), "level"), 2);
    EXPECT_EQ(intAt(won.at("player"), "last_boss_id"), 1);
    // Its magicite, its essence and a box of ship components.
    EXPECT_EQ(won.response().at("result").as_array().size(), 3u);
    EXPECT_EQ(intAt(stored().at("player_corvane_component").as_object(), "box"), 1);
    // The battle is closed: quoting it again is refused.
    EXPECT_EQ(post("/game/stage/boss_end", end).status, 406);
}

// A new account that climbs the stages and beats each boss as it comes opens every content that opens with the
// stage or the level, up to the last of them; each boss raises the level by one.
TEST_F(SandboxTest, ANewAccountThatBeatsEachBossInTurnOpensEveryContentOfTheStageAndTheLevel) {
    open();
    signIn();
    auto& rows = servers->tables().get("contents").at("contents_model_set").as_object().at("model").as_array();
    int64_t needLevel = 0, needStage = 0;
    for (auto& r : rows) {
        auto& row = r.as_object();
        if (row.at("is_active").is_bool() && !row.at("is_active").as_bool()) continue;
        auto type = sandbox::textAt(row, "unlock_type");
        if (type == "Level") needLevel = std::max(needLevel, intAt(row, "unlock_value"));
        if (type == "Stage") needStage = std::max(needStage, intAt(row, "unlock_value"));
    }
    ASSERT_GE(needLevel, 40);
    auto climbTo = [&](int64_t stage) {
        while (intAt(stored().at("player").as_object(), "max_stage") < stage) {
            int64_t next = std::min(stage, intAt(stored().at("player").as_object(), "max_stage") + 10);
            ASSERT_EQ(
                post("/game/stage/elite_progression", {{"stage", std::to_string(next)}, {"is_win", "True"}}).status,
                200);
        }
    };
    auto& bosses = servers->tables().get("stage").at("stage_data_set").as_object().at("stage_boss_model").as_array();
    for (int64_t id = 1; intAt(stored().at("player").as_object(), "level") < needLevel; ++id) {
        const object* boss = nullptr;
        for (auto& b : bosses)
            if (intAt(b.as_object(), "id") == id) boss = &b.as_object();
        ASSERT_TRUE(boss) << "no boss " << id << " for level " << needLevel;
        ASSERT_NO_FATAL_FAILURE(climbTo(intAt(*boss, "unlock_stage")));
        auto start = post("/game/stage/boss_start", {{"stage_id", std::to_string(id)}});
        ASSERT_EQ(start.status, 200) << "boss " << id;
        auto won = post("/game/stage/boss_end", {{"battle_id", std::to_string(intAt(start.response(), "battle_id"))},
                                                 {"is_win", "True"},
                                                 {"skill_count", "1"},
                                                 {"critical_count", "0"},
                                                 {"hit_count", "9"},
                                                 {"is_time_out", "False"},
                                                 {"is_first_hit_kill", "False"}});
        ASSERT_EQ(won.status, 200);
        EXPECT_EQ(intAt(won.at("player"), "level"), id + 1);
    }
    ASSERT_NO_FATAL_FAILURE(climbTo(needStage));
    std::set<int64_t> open;
    std::istringstream list(sandbox::textAt(stored().at("player_contents").as_object(), "contents_list"));
    for (int64_t id; list >> id;) open.insert(id);
    for (auto& r : rows) {
        auto& row = r.as_object();
        auto type = sandbox::textAt(row, "unlock_type");
        bool active = !row.at("is_active").is_bool() || row.at("is_active").as_bool();
        if (active && (type == "Level" || type == "Stage"))
            EXPECT_TRUE(open.count(intAt(row, "id"))) << sandbox::textAt(row, "contents_type") << " stays closed";
    }
}

TEST_F(SandboxTest, StageResultsAreTakenOnlyWithinReach) {
    open();
    signIn();
    EXPECT_EQ(post("/game/stage/elite_progression", {{"stage", "40"}, {"is_win", "True"}}).status, 406);
    auto won = post("/game/stage/elite_progression", {{"stage", "10"}, {"is_win", "True"}});
    ASSERT_EQ(won.status, 200);
    EXPECT_EQ(intAt(won.at("player"), "max_stage"), 10);
    auto lost = post("/game/stage/elite_progression", {{"stage", "20"}, {"is_win", "False"}});
    EXPECT_EQ(intAt(lost.at("player"), "max_stage"), 10);
    EXPECT_EQ(post("/game/stage/stage_progression", {{"stage_id", "3"}, {"is_win", "True"}}).status, 200);
    EXPECT_EQ(post("/game/stage/stage_progression", {{"stage_id", "0"}, {"is_win", "True"}}).status, 406);
}

// A current stage far below the last one the servers took is no stage the player fell to: a lost stage throws the
// crew back a few stages, a return to base starts them again at 1, and nothing else moves them down. The refusal
// leaves the record as it was.
TEST_F(VeteranSandboxTest, ACurrentStageFarBelowTheLastOneTakenIsRefusedOutsideAReturn) {
    auto synced = [this] { return intAt(stored().at("player_sync_data").as_object(), "stage"); };
    int64_t reached = synced();
    ASSERT_GT(reached, 100);
    auto sync = [this](int64_t stage) {
        return post("/game/player/sync", {{"stage", std::to_string(stage)},
                                          {"mana", "0"},
                                          {"metal", "0"},
                                          {"guide_count", "0"},
                                          {"is_repeat_stage", "False"}})
            .status;
    };
    auto elite = [this](int64_t stage, bool win) {
        return post("/game/stage/elite_progression",
                    {{"stage", std::to_string(stage)}, {"is_win", win ? "True" : "False"}})
            .status;
    };
    struct Case {
        const char* what;
        std::function<int()> send;
        int status;
        int64_t syncedAfter;
    };
    const Case cases[] = {
        {"an elite stage lost where the crew stands", [&] { return elite(reached, false); }, 200, reached},
        {"the stage a loss threw the crew back to", [&] { return sync(reached - 5); }, 200, reached - 5},
        {"two more losses before the next sync", [&] { return sync(reached - 15); }, 200, reached - 15},
        {"the first chapter's stages", [&] { return sync(10); }, 406, reached - 15},
        {"an elite stage of the first chapter", [&] { return elite(10, false); }, 406, reached - 15},
        {"an elite stage of the first chapter won", [&] { return elite(10, true); }, 406, reached - 15},
        {"more than twenty losses below", [&] { return sync(reached - 15 - 101); }, 406, reached - 15},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.send(), c.status) << c.what;
        EXPECT_EQ(synced(), c.syncedAfter) << c.what;
    }
    EXPECT_EQ(intAt(stored().at("player").as_object(), "max_stage"), reached) << "no refusal moved the best stage";
    sandbox::Pairs ret = {{"stage", std::to_string(reached - 15)},
                          {"mana", "0"},
                          {"metal", "0"},
                          {"guide_count", "0"},
                          {"return_type", "0"},
                          {"stage", std::to_string(reached - 15)},
                          {"is_tutorial", "False"}};
    ASSERT_EQ(post("/game/captain/return_base", ret).status, 200);
    EXPECT_EQ(sync(3), 200) << "after a return the stages start again";
    EXPECT_EQ(elite(10, true), 200);
}

// The best-stage goal starts where the account stands, not where its first stage result would move it.
TEST_F(VeteranSandboxTest, TheBestStageGoalCountsTheStageReachedFromTheStart) {
    auto main = post("/game/player/main");
    ASSERT_EQ(main.status, 200);
    int64_t reached = intAt(stored().at("player").as_object(), "max_stage");
    ASSERT_GT(reached, 1);
    auto best = [&](const object& reply) -> int64_t {
        for (auto& c : reply.at("mission_count_list").as_array())
            if (sandbox::textAt(c.as_object(), "objective") == "StageClearBest")
                return intAt(c.as_object(), "total_count");
        return -1;
    };
    EXPECT_EQ(best(main.response()), reached);
    ASSERT_EQ(
        post("/game/stage/stage_progression", {{"stage_id", std::to_string(reached - 1)}, {"is_win", "True"}}).status,
        200);
    EXPECT_EQ(best(post("/game/player/main").response()), reached) << "a result within reach leaves the count";
}

TEST_F(SandboxTest, APartyIsSavedOnlyWithOwnedHeroesEachOnce) {
    open();
    signIn();
    EXPECT_EQ(stored().at("party").as_array().size(), 24u);
    sandbox::Pairs change = {
        {"party_type", "Basic"}, {"hero_id_arr", "3,1,0,0,0,0"}, {"captain_preset_id", "1"}, {"familiar_id", "0"}};
    auto saved = post("/game/party/change", change);
    ASSERT_EQ(saved.status, 200);
    EXPECT_EQ(intAt(saved.at("party"), "hero_1"), 3);
    for (auto* bad : {"3,3,0,0,0,0", "99,0,0,0,0,0", "4,0,0,0,0,0", "1,2,3", "x,0,0,0,0,0"}) {
        change[1].second = bad;
        EXPECT_NE(post("/game/party/change", change).status, 200) << bad;
    }
    auto account = stored();
    EXPECT_EQ(intAt(account.at("party").as_array().at(0).as_object(), "hero_1"), 3);
    EXPECT_EQ(post("/game/party/change_preset_name", {{"preset_id", "2"}, {"preset_name", "Night"}}).status, 200);
    EXPECT_EQ(post("/game/party/change_preset_name", {{"preset_id", "9"}, {"preset_name", "Night"}}).status, 406);
}

TEST_F(SandboxTest, TheVoyageLogPaysOnceItHasGatheredAndAdvertsRunOut) {
    open();
    signIn();
    sandbox::Pairs sync = {{"stage", "1"}, {"mana", "0"}, {"metal", "0"}, {"guide_count", "0"}};
    auto first = post("/game/idle_reward/base_reward", sync);
    ASSERT_EQ(first.status, 200);
    EXPECT_FALSE(first.response().at("result").as_array().empty());
    // Just collected: too early again.
    EXPECT_EQ(post("/game/idle_reward/base_reward", sync).status, 406);
    EXPECT_EQ(post("/game/idle_reward/base_reward_adv", sync).status, 200);
    EXPECT_EQ(post("/game/idle_reward/base_reward_adv", sync).status, 406);  // the wait between adverts
    auto item = sync;
    item.insert(item.begin(), {"count", "3"});
    EXPECT_EQ(post("/game/idle_reward/base_reward_item", item).status, 406);
    item[0].second = "2";
    auto used = post("/game/idle_reward/base_reward_item", item);
    ASSERT_EQ(used.status, 200);
    EXPECT_EQ(intAt(used.at("player_idle_reward_base"), "two_hours_item_count"), 0);
}

// The adverts of the quick earning are a few a game day: once they have run out, the next game day gives them
// all again, and the page says so.
TEST_F(SandboxTest, TheQuickEarningsAdvertsStartAgainEachGameDay) {
    open();
    signIn();
    sandbox::Pairs sync = {{"stage", "1"}, {"mana", "0"}, {"metal", "0"}, {"guide_count", "0"}};
    servers->moveClock(60);  // into the new game day that the servers' clock stands just before
    int adverts = 0;
    while (post("/game/idle_reward/base_reward_adv", sync).status == 200) {
        ++adverts;
        servers->moveClock(600);  // past the wait between adverts
        ASSERT_LT(adverts, 10);
    }
    ASSERT_GT(adverts, 0);
    EXPECT_EQ(intAt(post("/game/idle_reward/page").at("player_idle_reward_base"), "adv_count"), adverts);
    servers->moveClock(sandbox::ServerClock::kDay);
    EXPECT_EQ(intAt(post("/game/player/main").at("player_idle_reward_base"), "adv_count"), 0) << "the sign-in";
    EXPECT_EQ(intAt(post("/game/idle_reward/page").at("player_idle_reward_base"), "adv_count"), 0);
    auto again = post("/game/idle_reward/base_reward_adv", sync);
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(intAt(again.at("player_idle_reward_base"), "adv_count"), 1);
}

// The veteran's three hours of voyage pay the metal and magicite the log shows: raised by its bonuses on earned
// metal (x1.05, the ship's parts) and magicite (x1.1, the laboratory).
TEST_F(SandboxTest, TheVoyageLogPaysWithTheAccountsBonusesOnWhatItEarns) {
    open();
    servers->useAccount("veteran");
    signIn();
    double level = static_cast<double>(intAt(stored().at("player").as_object(), "level"));
    auto paid =
        post("/game/idle_reward/base_reward", {{"stage", "1"}, {"mana", "0"}, {"metal", "0"}, {"guide_count", "0"}});
    ASSERT_EQ(paid.status, 200);
    std::map<std::string, double> got;
    for (auto& line : paid.response().at("result").as_array()) {
        auto& o = line.as_object();
        auto& amount = o.contains("big_amount") ? o.at("big_amount") : o.at("amount");
        auto text = amount.is_string() ? std::string(amount.as_string()) : sandbox::json::serialize(amount);
        got[sandbox::textAt(line.as_object(), "target")] = sandbox::Amount::parse(text)->value();
    }
    double seconds = 3 * 3600;
    double metal = seconds * (level - 1) * 1500 * std::pow(static_cast<double>(2.2f), level - 2) * (5 * level + 1);
    double magicite = 2 * seconds * std::pow(static_cast<double>(1.1f), level - 1);
    EXPECT_NEAR(got["Metal"] / (metal * 1.05), 1, 1e-5);
    EXPECT_NEAR(got["Magicite"] / (magicite * 1.1), 1, 1e-4);
}

TEST_F(SandboxTest, AReturnStartsTheStagesAgainForMagiciteOnceACoolTimeHasPassed) {
    open();
    signIn();
    sandbox::Pairs ret = {{"stage", "9"},       {"mana", "0"},  {"metal", "0"},          {"guide_count", "0"},
                          {"return_type", "2"}, {"stage", "9"}, {"is_tutorial", "False"}};
    ASSERT_EQ(post("/game/player/sync",
                   {{"stage", "9"}, {"mana", "0"}, {"metal", "0"}, {"guide_count", "0"}, {"is_repeat_stage", "False"}})
                  .status,
              200);
    ret[4].second = "5";
    EXPECT_EQ(post("/game/captain/return_base", ret).status, 406);
    ret[4].second = "0";
    auto done = post("/game/captain/return_base", ret);
    ASSERT_EQ(done.status, 200);
    EXPECT_EQ(intAt(done.at("player_stage_info"), "stage"), 1);
    EXPECT_EQ(sandbox::textAt(done.response().at("result").as_array().at(0).as_object(), "target"), "Magicite");
    EXPECT_EQ(post("/game/captain/return_base", ret).status, 406);  // the cool time
}

// The stages cleared on the device count as they are told: a sync counts every stage it moved up since the last one,
// and an elite win its own stage once, with the sync after it; after a return to base, the stages climbed again
// count again.
TEST_F(SandboxTest, EveryStageClearedCountsOnceAsTheSyncsTellThem) {
    open();
    signIn();
    auto cleared = [this] {
        auto account = stored();
        for (auto& c : account.at("mission_count_list").as_array())
            if (sandbox::textAt(c.as_object(), "objective") == "StageClearCount")
                return intAt(c.as_object(), "total_count");
        return int64_t{0};
    };
    auto sync = [this](const char* stage) {
        return post("/game/player/sync", {{"stage", stage},
                                          {"mana", "0"},
                                          {"metal", "0"},
                                          {"guide_count", "0"},
                                          {"is_repeat_stage", "False"}})
            .status;
    };
    ASSERT_EQ(sync("6"), 200);
    EXPECT_EQ(cleared(), 5) << "stages 1 to 5";
    ASSERT_EQ(sync("6"), 200);
    EXPECT_EQ(cleared(), 5) << "the same stage told again";
    ASSERT_EQ(sync("10"), 200);
    ASSERT_EQ(post("/game/stage/elite_progression", {{"stage", "10"}, {"is_win", "True"}}).status, 200);
    ASSERT_EQ(sync("11"), 200);
    EXPECT_EQ(cleared(), 10) << "the elite stage once";
    sandbox::Pairs ret = {{"stage", "11"},      {"mana", "0"},   {"metal", "0"},          {"guide_count", "0"},
                          {"return_type", "0"}, {"stage", "11"}, {"is_tutorial", "False"}};
    ASSERT_EQ(post("/game/captain/return_base", ret).status, 200);
    ASSERT_EQ(sync("4"), 200);
    EXPECT_EQ(cleared(), 13) << "stages 1 to 3 after the return";
}

// A return pays what its confirmation counts: the stage's magicite raised by the account's magicite bonus, times
// the grade, the pioneer buff (its pace and cap raised by the account's pioneer bonuses), the running return boost
// (x1.5) and the seasonal growth bonus of the player's own target heroes (+0.01 a grade).
TEST_F(SandboxTest, AReturnPaysTheMagiciteItsConfirmationCounts) {
    struct Case {
        const char* account;
        const char* stage;
        const char* grade;
        int64_t paid;
    } cases[] = {
        // 200 x4 x1.5 x1.03: no bonus or pioneer yet, heroes 2 and 3 at their base grades 2 and 1; the growth is
        // summed in single precision, a hair under 0.03, and the confirmation floors the same 1,235.99.
        {"new", "9", "2", 1235},
        // 900 x1.1 x1.045 (30 minutes at 0.1 % and 0.05 % a minute) x1.5 x1.17 (grades 5, 5, 4 and 3).
        {"veteran", "75", "0", 1815},
    };
    for (auto& c : cases) {
        open();
        servers->useAccount(c.account);
        signIn();
        sandbox::Pairs ret = {
            {"stage", c.stage},       {"mana", "0"},      {"metal", "0"},          {"guide_count", "0"},
            {"return_type", c.grade}, {"stage", c.stage}, {"is_tutorial", "False"}};
        auto done = post("/game/captain/return_base", ret);
        ASSERT_EQ(done.status, 200) << c.account;
        int64_t paid = 0;
        for (auto& line : done.response().at("result").as_array())
            if (sandbox::textAt(line.as_object(), "target") == "Magicite") paid += intAt(line.as_object(), "amount");
        EXPECT_EQ(paid, c.paid) << c.account;
        cookie.clear();
    }
}

// A privileged player pays the privilege terms for a paid grade: the quadruple grade at its price, not the usual.
TEST_F(SandboxTest, APrivilegedReturnPaysThePrivilegePrice) {
    open();
    servers->useAccount("returning");
    signIn();
    ASSERT_TRUE(stored().at("player").as_object().at("has_vip_privilege").as_bool());
    auto cashOf = [this] { return intAt(stored().at("player_cash").as_object(), "cash1"); };
    int64_t before = cashOf();
    sandbox::Pairs ret = {{"stage", "9"},       {"mana", "0"},  {"metal", "0"},          {"guide_count", "0"},
                          {"return_type", "2"}, {"stage", "9"}, {"is_tutorial", "False"}};
    ASSERT_EQ(post("/game/captain/return_base", ret).status, 200);
    EXPECT_EQ(cashOf(), before - 150);
}

}  // namespace
}  // namespace stage_actions_test
}  // namespace sandbox_testing
