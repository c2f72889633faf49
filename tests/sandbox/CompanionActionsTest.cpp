// The familiar and pet actions of the servers: costs and their refusals, the exchange's daily stages, the pet
// dungeon's tickets and the battle id that only one end may use.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace companion_actions_test {
namespace {

using sandbox::intAt;

// Tests of familiars and the pet dungeon that compare stored levels, souls, tickets and crystals
// around each call. Several steps rely on the state the one before left, so their order within a
// test matters.
class CompanionSandboxTest : public VeteranSandboxTest {
protected:
    // Returns a copy, because the account it is found in ends with the call. A familiar the
    // account lacks throws with its id, so a test stops there instead of comparing against a
    // default value.
    sandbox::json::object familiar(int id) {
        auto account = stored();
        for (auto& f : account.at("familiar_list").as_array())
            if (intAt(f.as_object(), "familiar_id") == id) return f.as_object();
        throw std::runtime_error("no familiar " + std::to_string(id));
    }
    // Reads one counter of the stored pet dungeon, fresh at each call.
    int64_t dungeon(const char* key) {
        auto account = stored();
        return intAt(account.at("player_pet_dungeon").as_object(), key);
    }
};

// Takes familiar 2 through its whole course: a refused enchant, a real one, an evolution and a
// reset back to level 1.
TEST_F(CompanionSandboxTest, EnchantEvolveAndTheirRefusals) {
    EXPECT_EQ(post("/game/familiar/enchant", {{"familiar_id", "3"}, {"amount", "1"}}).status, 406) << "not owned";
    // Familiar 4 fails for another reason than 3: it has souls that can be exchanged, but can't be
    // enchanted.
    EXPECT_EQ(post("/game/familiar/enchant", {{"familiar_id", "4"}, {"amount", "1"}}).status, 406) << "souls only";
    // Past the grade's cap: refused, nothing spent.
    EXPECT_EQ(post("/game/familiar/enchant", {{"familiar_id", "2"}, {"amount", "500"}}).status, 406);
    // Storage still says 12, so a request that is too large is refused whole and not cut down to
    // the cap. The 3 levels asked for next then give 15.
    EXPECT_EQ(intAt(familiar(2), "level"), 12);
    auto up = post("/game/familiar/enchant", {{"familiar_id", "2"}, {"amount", "3"}});
    ASSERT_EQ(up.status, 200);
    EXPECT_EQ(intAt(up.at("familiar"), "level"), 15);
    auto evolved = post("/game/familiar/evolution", {{"familiar_id", "2"}});
    ASSERT_EQ(evolved.status, 200);
    EXPECT_EQ(intAt(evolved.at("familiar"), "grade"), 7);
    EXPECT_TRUE(evolved.response().contains("hero"));
    // The achievements follow each familiar's evolutions under a name of its own.
    auto& counted = evolved.at("player_mission_list").at("update_count_list").as_array();
    // Exactly one counter may move, so the evolution is not counted under a second objective as
    // well.
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(sandbox::textAt(counted[0].as_object(), "objective"), "Familiar2Evolve");
    EXPECT_EQ(post("/game/familiar/evolution", {{"familiar_id", "1"}}).status, 406) << "the last grade";
    // A reset refunds the magicite and costs premium currency.
    auto reset = post("/game/familiar/reset", {{"familiar_id", "2"}});
    ASSERT_EQ(reset.status, 200);
    EXPECT_EQ(intAt(reset.at("familiar"), "level"), 1);
    // The familiar is back at level 1 after the reset, and a second reset is refused.
    EXPECT_EQ(post("/game/familiar/reset", {{"familiar_id", "2"}}).status, 406);
}

// The rate falls as the day's total grows, so one request may not span two stages: the player has
// to fill the first stage exactly and then ask again.
TEST_F(CompanionSandboxTest, TheExchangeNeverCrossesAStageAndPaysItsRate) {
    EXPECT_EQ(post("/game/familiar/soul_exchange",
                   {{"cost_familiar_id", "4"}, {"reward_familiar_id", "2"}, {"cost_amount", "150"}})
                  .status,
              406)
        << "steps of 100";
    // 2100 is a proper multiple of 100, so only the stage's end at 2000 can be the reason for this
    // refusal.
    EXPECT_EQ(post("/game/familiar/soul_exchange",
                   {{"cost_familiar_id", "4"}, {"reward_familiar_id", "2"}, {"cost_amount", "2100"}})
                  .status,
              406)
        << "past the first stage";
    // A familiar's souls are kept in its "exp" field. The value is read after the refusals and
    // before the first exchange that succeeds.
    int64_t souls = intAt(familiar(2), "exp");
    ASSERT_EQ(post("/game/familiar/soul_exchange",
                   {{"cost_familiar_id", "4"}, {"reward_familiar_id", "2"}, {"cost_amount", "2000"}})
                  .status,
              200);
    // The first stage pays one for one: 2000 given, 2000 received.
    EXPECT_EQ(intAt(familiar(2), "exp"), souls + 2000);
    ASSERT_EQ(post("/game/familiar/soul_exchange",
                   {{"cost_familiar_id", "4"}, {"reward_familiar_id", "2"}, {"cost_amount", "500"}})
                  .status,
              200);
    // 500 given at 0.8 makes 400, on top of the 2000 from before.
    EXPECT_EQ(intAt(familiar(2), "exp"), souls + 2000 + 400) << "0.8 in the second stage";
    auto page = post("/game/familiar/soul_exchange_page");
    // The daily count adds up what was given, not what was received: 2000 + 500 = 2500. The
    // refused 150 and 2100 are not in it.
    EXPECT_EQ(intAt(page.at("player_familiar_soul_exchange"), "daily_cost_count"), 2500);
}

// The end must carry the id the start issued, and using it once closes the fight, so the same
// reward can't be collected twice.
TEST_F(CompanionSandboxTest, APetDungeonFightEndsOnceWithTheIdItsStartGave) {
    // Both are read before the first call, so the refused end is covered by the ticket check
    // below.
    int64_t tickets = dungeon("ticket_count"), crystals = dungeon("pet_crystal");
    EXPECT_EQ(post("/game/pet/dungeon_battle_end", {{"level", "3"}, {"battle_id", "1"}}).status, 406) << "no fight";
    auto start = post("/game/pet/dungeon_battle_start");
    ASSERT_EQ(start.status, 200);
    auto id = std::to_string(intAt(start.response(), "pet_dungeon_battle_id"));
    // The ticket is paid when the fight starts, so it is gone even if no end is ever sent.
    EXPECT_EQ(dungeon("ticket_count"), tickets - 1);
    ASSERT_EQ(post("/game/pet/dungeon_battle_end", {{"level", "3"}, {"battle_id", id}}).status, 200);
    EXPECT_GT(dungeon("pet_crystal"), crystals);
    // The same level and id that just succeeded are refused now, so the id alone makes the
    // difference.
    EXPECT_EQ(post("/game/pet/dungeon_battle_end", {{"level", "3"}, {"battle_id", id}}).status, 406) << "spent";
    // The pet levels with crystals.
    auto up = post("/game/pet/level_up", {{"pet_id", "1"}});
    ASSERT_EQ(up.status, 200);
    // The request names no number of levels; the reply tells where the pet ends up.
    EXPECT_EQ(intAt(up.at("player_pet"), "level"), 900);
}

}  // namespace
}  // namespace companion_actions_test
}  // namespace sandbox_testing
