// The resource dungeons of the servers: the mine's fight that only its own end closes, its sweep of cleared stages,
// its day's purchases, and the fly island's floors that open one by one.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace dungeon_actions_test {
namespace {

using sandbox::intAt;

/// The magicite a reply's reward lines pay.
int64_t magicitePaid(const Reply& reply) {
    // Sums over every matching line, because a reply can pay in several lines. Lines with other
    // targets are skipped, and a reply that pays no magicite gives 0.
    int64_t paid = 0;
    for (auto& line : reply.response().at("result").as_array())
        if (sandbox::textAt(line.as_object(), "target") == "Magicite") paid += intAt(line.as_object(), "amount");
    return paid;
}

class DungeonSandboxTest : public VeteranSandboxTest {
protected:
    // Both helpers read the stored account again on each call, so they show what was saved rather
    // than what a reply claimed. A value needed for a later comparison has to be copied into a
    // local before the next post.
    int64_t mine(const char* key) { return intAt(stored().at("player_magicite_mine").as_object(), key); }
    int64_t fly(const char* key) { return intAt(stored().at("player_fly_island").as_object(), key); }
};

TEST_F(DungeonSandboxTest, TheMinesFightEndsOnceAndItsSweepNeedsAClearedStage) {
    EXPECT_EQ(post("/game/magicite_mine/battle_start", {{"stage", "5"}}).status, 406) << "beyond the next stage";
    EXPECT_EQ(post("/game/magicite_mine/battle_start", {{"stage", "4"}}).status, 406) << "below its level";
    // The baseline for the rest of the test: the fight brings it to tickets - 1, the refused
    // sweeps leave it there, and the one accepted sweep brings it to tickets - 2.
    int64_t tickets = mine("ticket");
    auto started = post("/game/magicite_mine/battle_start", {{"stage", "3"}});
    ASSERT_EQ(started.status, 200);
    EXPECT_EQ(mine("ticket"), tickets - 1);
    // The id exists only once the fight has started, so it is read after the start and sent back
    // as text.
    auto id = std::to_string(mine("battle_id"));
    // An impossible level is refused without closing the fight, since the same id still ends with
    // 200 just below.
    EXPECT_EQ(post("/game/magicite_mine/battle_end", {{"battle_id", id}, {"level", "99"}}).status, 406);
    auto ended = post("/game/magicite_mine/battle_end", {{"battle_id", id}, {"level", "4"}});
    ASSERT_EQ(ended.status, 200);
    // The number 34 (stage 3's offset and the level): 500, raised by the laboratory's 10 % on magicite.
    EXPECT_EQ(magicitePaid(ended), 550);
    EXPECT_EQ(post("/game/magicite_mine/battle_end", {{"battle_id", id}, {"level", "4"}}).status, 406) << "once";

    auto sweep = [&](const char* stage, const char* count, const char* type) {
        return post("/game/magicite_mine/sweep", {{"stage", stage}, {"count", count}, {"sweep_bonus_type", type}});
    };
    EXPECT_EQ(sweep("4", "1", "Normal").status, 406) << "not cleared";
    // A bonus type the server does not know is a bad request, 400. A known type that the account's
    // state does not allow is a refusal, 406.
    EXPECT_EQ(sweep("3", "1", "Quadruple").status, 400);
    EXPECT_EQ(sweep("3", "1", "Triple").status, 406) << "too few bonus tickets";
    EXPECT_EQ(mine("ticket"), tickets - 1) << "a refusal takes nothing";
    ASSERT_EQ(sweep("3", "1", "Normal").status, 200);
    EXPECT_EQ(mine("ticket"), tickets - 2);

    for (int i = 0; i < 5; ++i) ASSERT_EQ(post("/game/magicite_mine/buy_ticket", {}).status, 200) << i;
    EXPECT_EQ(post("/game/magicite_mine/buy_ticket", {}).status, 406) << "the day's purchases are used";
    // Five and not six: the count starts the day at zero, and the refused purchase is not added to
    // it.
    EXPECT_EQ(mine("buy_ticket_count"), 5);
}

// A new account's mine has the first day's tickets as soon as the world map shows it, once a day; the package its
// page sells on bonus days brings the sweep bonus's tickets, which a doubled sweep of a cleared stage spends, and
// sells again the next day.
TEST_F(SandboxTest, ANewAccountsMineHasTheDaysTicketsAndItsPackageTheSweepBonus) {
    open();
    signIn();
    // This test runs on the plain fixture with a new account, so it needs its own reader in place
    // of the veteran fixture's helper.
    auto mine = [this](const char* key) { return intAt(stored().at("player_magicite_mine").as_object(), key); };
    auto map = post("/game/contents/worldmap_page");
    ASSERT_EQ(map.status, 200);
    EXPECT_EQ(intAt(map.at("player_magicite_mine"), "ticket"), 2) << "the day's refill";
    EXPECT_GT(intAt(map.at("player_magicite_mine"), "ticket_update_at"), servers->now());
    EXPECT_EQ(intAt(post("/game/contents/worldmap_page").at("player_magicite_mine"), "ticket"), 2) << "once a day";

    ASSERT_EQ(post("/game/magicite_mine/battle_start", {{"stage", "1"}}).status, 200);
    auto id = std::to_string(mine("battle_id"));
    auto cleared = post("/game/magicite_mine/battle_end", {{"battle_id", id}, {"level", "6"}});
    ASSERT_EQ(cleared.status, 200);
    EXPECT_EQ(mine("stage"), 1);
    // The number is the stage's offset plus the level, as in the veteran's fight: 10 for stage 1
    // and level 6 give 16.
    EXPECT_EQ(magicitePaid(cleared), 300) << "the full clear the page shows for the number 16";
    // The same request is sent before and after the package arrives, so only the bonus tickets can
    // turn the refusal into a success.
    sandbox::Pairs doubled{{"stage", "1"}, {"count", "1"}, {"sweep_bonus_type", "Double"}};
    EXPECT_EQ(post("/game/magicite_mine/sweep", doubled).status, 406) << "no bonus ticket yet";

    sandbox::Pairs buy{{"code", "corvane.package_mine"}};
    ASSERT_EQ(post("/game/in_app/buy_in_app/ambrisk/purchase_token", buy).status, 200);
    EXPECT_EQ(mine("sweep_bonus_ticket"), 0) << "the package comes by mail";
    ASSERT_EQ(post("/game/mail/receive_all", {{"language", "en"}}).status, 200);
    EXPECT_EQ(mine("sweep_bonus_ticket"), 6);
    // The refill gave 2, the fight took 1 and the mailed package adds 2, which makes 3.
    EXPECT_EQ(mine("ticket"), 3);
    auto swept = post("/game/magicite_mine/sweep", doubled);
    ASSERT_EQ(swept.status, 200);
    EXPECT_EQ(magicitePaid(swept), 600) << "a doubled full clear";
    // One doubled sweep takes two bonus tickets, 6 to 4, but a single ordinary ticket, 3 to 2.
    EXPECT_EQ(mine("sweep_bonus_ticket"), 4);
    EXPECT_EQ(mine("ticket"), 2);
    EXPECT_EQ(post("/game/in_app/buy_in_app/ambrisk/purchase_token", buy).status, 406) << "one a day";
    // Twenty seconds are enough because the clock starts just before the day change at 06:00.
    // Moving the clock earlier in this test would upset the "one a day" refusal above.
    servers->moveClock(20);
    EXPECT_EQ(post("/game/in_app/buy_in_app/ambrisk/purchase_token", buy).status, 200) << "the next day's";
}

// A new account's soul dungeon has the first day's tickets as soon as the world map shows it, once a day, and its
// first floor takes one.
TEST_F(SandboxTest, ANewAccountsSoulDungeonHasTheDaysTickets) {
    open();
    signIn();
    auto soul = [this](const char* key) { return intAt(stored().at("player_soul_dungeon").as_object(), key); };
    auto map = post("/game/contents/worldmap_page");
    ASSERT_EQ(map.status, 200);
    EXPECT_EQ(intAt(map.at("player_soul_dungeon"), "ticket_count"), 3) << "the day's refill";
    EXPECT_GT(intAt(map.at("player_soul_dungeon"), "refresh_at"), servers->now());
    ASSERT_EQ(post("/game/soul_dungeon/start", {{"floor_id", "1"}}).status, 200);
    EXPECT_EQ(soul("ticket_count"), 2);
    EXPECT_EQ(intAt(post("/game/soul_dungeon/page").at("player_soul_dungeon"), "ticket_count"), 2) << "once a day";
    // The refill brings the count back up to 3. It does not add the day's three to the 2 left
    // over, which would give 5.
    servers->moveClock(24 * 3600);
    EXPECT_EQ(intAt(post("/game/soul_dungeon/page").at("player_soul_dungeon"), "ticket_count"), 3) << "the next day's";
}

TEST_F(DungeonSandboxTest, FlyIslandFloorsOpenOneByOneAndSweepsTakeTickets) {
    // Floor 6 is the next one on island 3, so 7 is refused until 6 is won. The win is then stored
    // under the island's own key, stage_3.
    EXPECT_EQ(post("/game/fly_island/start", {{"fly_island_id", "3"}, {"floor", "7"}}).status, 406);
    auto started = post("/game/fly_island/start", {{"fly_island_id", "3"}, {"floor", "6"}});
    ASSERT_EQ(started.status, 200);
    auto id = std::to_string(fly("battle_id"));
    ASSERT_EQ(post("/game/fly_island/win", {{"battle_id", id}}).status, 200);
    EXPECT_EQ(fly("stage_3"), 6);
    // A win closes the fight for either result, so the same id can no longer be reported as lost.
    EXPECT_EQ(post("/game/fly_island/lose", {{"battle_id", id}}).status, 406) << "the fight is over";
    // Read after the fight, so only sweeps count. The final tickets - 2 also proves that the
    // uncleared floor and the count of 99 took nothing.
    int64_t tickets = fly("ticket_count");
    EXPECT_EQ(post("/game/fly_island/sweep", {{"fly_island_id", "3"}, {"stage", "7"}, {"count", "1"}}).status, 406);
    EXPECT_EQ(post("/game/fly_island/sweep", {{"fly_island_id", "3"}, {"stage", "6"}, {"count", "99"}}).status, 406);
    ASSERT_EQ(post("/game/fly_island/sweep", {{"fly_island_id", "3"}, {"stage", "6"}, {"count", "2"}}).status, 200);
    EXPECT_EQ(fly("ticket_count"), tickets - 2);
    EXPECT_EQ(post("/game/fly_island/buy_ticket", {{"buy_count", "6"}}).status, 406) << "beyond the period's purchases";
}

TEST_F(DungeonSandboxTest, TheWastelandsFightEndsOnceAndPartsCostCoresUntilTheirTopRank) {
    auto started = post("/game/wasteland/battle_start", {});
    ASSERT_EQ(started.status, 200);
    auto id = std::to_string(intAt(started.response(), "wasteland_battle_id"));
    // Numbers travel as text, and damage_2 is written with an exponent on purpose: 2.5E+3 is 2500
    // and must be accepted.
    sandbox::Pairs report{{"level", "8"},         {"battle_id", id},       {"damage_1", "100"},
                          {"damage_2", "2.5E+3"}, {"damage_3", "0"},       {"damage_4", "0"},
                          {"damage_5", "0"},      {"damage_6", "0"},       {"best_damage_hero_id", "2"},
                          {"best_damage", "900"}, {"captain_damage", "50"}};
    auto bad = report;
    // Index 2 is damage_1, so a field inserted before it in the report would move the negative
    // value to another field. The refusal must leave the fight open, because the untouched report
    // ends it next.
    bad[2].second = "-1";
    EXPECT_EQ(post("/game/wasteland/battle_end", bad).status, 400) << "a negative damage";
    auto ended = post("/game/wasteland/battle_end", report);
    ASSERT_EQ(ended.status, 200);
    // The report says level 8 while the stored best is 12, so the fight is accepted and the best
    // stays.
    EXPECT_EQ(intAt(ended.at("player_wasteland_party"), "wasteland_level"), 12) << "a weaker run keeps the best";
    EXPECT_EQ(post("/game/wasteland/battle_end", report).status, 406) << "once";

    auto cores = [&] { return intAt(stored().at("player_resource").as_object(), "core"); };
    auto rank = [&](int64_t partId) {
        // Kept in a local so that the array outlives the loop over it.
        auto account = stored();
        for (auto& p : account.at("corvane_parts").as_array())
            if (intAt(p.as_object(), "corvane_parts_id") == partId) return intAt(p.as_object(), "level");
        // A part the account does not own gives -1, which cannot be mistaken for a rank.
        return int64_t(-1);
    };
    int64_t before = cores();
    auto first = post("/game/wasteland/upgrade_corvane_parts", {{"corvane_parts_id", "2"}});
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(rank(2), 1) << "acquiring always works";
    EXPECT_EQ(cores(), before - 300);
    EXPECT_EQ(post("/game/wasteland/upgrade_corvane_parts", {{"corvane_parts_id", "11"}}).status, 406)
        << "above the player's level";
    EXPECT_EQ(post("/game/wasteland/upgrade_corvane_parts", {{"corvane_parts_id", "99"}}).status, 406);
    // The refused part was not added to the account at all, not even at rank 0.
    EXPECT_EQ(rank(11), -1);
}

}  // namespace
}  // namespace dungeon_actions_test
}  // namespace sandbox_testing
