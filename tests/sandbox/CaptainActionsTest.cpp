// The captain's actions of the servers: the two battles' ids, the judged conditions, the tier rule and the costs.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace captain_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

// Built on the plain fixture, so each test opens the servers and signs in by itself: the trial
// runs on the default account, the others choose the veteran first.
class CaptainSandboxTest : public SandboxTest {
protected:
    int64_t resource(const char* key) { return intAt(stored().at("player_resource").as_object(), key); }
};

// Walks the whole chain of one promotion: start the trial, report it with the issued id, receive
// the soul, then spend it on the new grade.
TEST_F(CaptainSandboxTest, APromotionTrialPaysOnePureSoulOnlyForItsOwnBattleId) {
    open();
    signIn();
    // Only the next trial may start; its result must name the id the start issued.
    EXPECT_EQ(post("/game/captain/promote_battle_start", {{"grade", "2"}}).status, 406);
    auto start = post("/game/captain/promote_battle_start", {{"grade", "1"}});
    ASSERT_EQ(start.status, 200);
    int64_t id = intAt(start.at("player_captain"), "promote_battle_id");
    // Stops the test if no id was issued, since the wrong and right ids below are both built from
    // this one.
    ASSERT_GT(id, 0);
    int64_t souls = resource("pure_soul");
    // The next number is well formed but was not issued. The refusal must keep the real battle
    // open, because the following call still wins with its id.
    EXPECT_EQ(
        post("/game/captain/promote_battle_result", {{"battle_id", std::to_string(id + 1)}, {"is_win", "True"}}).status,
        406);
    auto won = post("/game/captain/promote_battle_result", {{"battle_id", std::to_string(id)}, {"is_win", "True"}});
    ASSERT_EQ(won.status, 200);
    EXPECT_EQ(intAt(won.at("player_captain"), "clear_promote_battle"), 1);
    EXPECT_EQ(resource("pure_soul"), souls + 1);
    // The id is spent: a second report is refused.
    EXPECT_EQ(
        post("/game/captain/promote_battle_result", {{"battle_id", std::to_string(id)}, {"is_win", "True"}}).status,
        406);
    auto promoted = post("/game/captain/captain_promote");
    ASSERT_EQ(promoted.status, 200);
    EXPECT_EQ(intAt(promoted.at("player_captain"), "grade"), 2);
    // The promotion costs the soul the trial paid: souls, then souls + 1, then souls again.
    EXPECT_EQ(resource("pure_soul"), souls);
}

// Shows the order the awakening imposes: job changes and battles come after it, and stage 2 stays
// closed while stage 1 is not cleared.
TEST_F(CaptainSandboxTest, AnAwakenBattleJudgesItsConditionsAndAnswersAlsoOnALoss) {
    // The account is picked through the options and must be set before the servers open.
    auto opts = options();
    opts.account = "veteran";
    open(opts);
    signIn();
    // Not yet awakened: no job change, no traits.
    EXPECT_EQ(post("/game/captain/job_change", {{"preset_id", "1"}, {"role", "Tanker"}, {"attribute", "Fire"}}).status,
              406);
    ASSERT_EQ(post("/game/captain/awaken", {{"hero_id_1", "1"}, {"hero_id_2", "8"}}).status, 200);
    EXPECT_EQ(intAt(stored().at("player_captain").as_object(), "awake"), 1);
    EXPECT_EQ(post("/game/captain/awaken_battle_start", {{"stage", "2"}}).status, 406);

    auto start = post("/game/captain/awaken_battle_start", {{"stage", "1"}});
    ASSERT_EQ(start.status, 200);
    auto id = std::to_string(intAt(start.at("player_captain_awaken_battle"), "battle_id"));
    // A loss is a valid report, so it gets 200 with no condition met and the stage's first flag
    // still off.
    auto lost = post("/game/captain/awaken_battle_end", {{"battle_id", id}, {"is_win", "False"}, {"survive_hero", ""}});
    ASSERT_EQ(lost.status, 200);
    EXPECT_EQ(textAt(lost.response(), "clear_grade"), "");
    EXPECT_FALSE(lost.at("player_captain_awaken_battle_stage").at("grade_clear_1").as_bool());

    // The lost report ended the first battle, so a second start is needed, and its id replaces the
    // old one.
    start = post("/game/captain/awaken_battle_start", {{"stage", "1"}});
    id = std::to_string(intAt(start.at("player_captain_awaken_battle"), "battle_id"));
    // Two survivors, one of them a fire hero (hero 1): the clear, the two survivors and the fire survivor.
    auto won =
        post("/game/captain/awaken_battle_end", {{"battle_id", id}, {"is_win", "True"}, {"survive_hero", "1 2"}});
    ASSERT_EQ(won.status, 200);
    // Each number is a fulfilled condition and each brings a star: three conditions give the
    // pure_star of 3 checked next.
    EXPECT_EQ(textAt(won.response(), "clear_grade"), "1 2 3");
    EXPECT_EQ(intAt(won.at("player_captain"), "pure_star"), 3);
    EXPECT_EQ(intAt(won.at("player_captain_awaken_battle"), "best_stage"), 1);
}

// Needs a won awaken battle first, because its three stars are the whole budget the cases below
// are measured against.
TEST_F(CaptainSandboxTest, TraitsKeepTheTierRuleAndTheStarBudget) {
    auto opts = options();
    opts.account = "veteran";
    open(opts);
    signIn();
    ASSERT_EQ(post("/game/captain/awaken", {{"hero_id_1", "1"}, {"hero_id_2", "8"}}).status, 200);
    auto start = post("/game/captain/awaken_battle_start", {{"stage", "1"}});
    auto id = std::to_string(intAt(start.at("player_captain_awaken_battle"), "battle_id"));
    ASSERT_EQ(post("/game/captain/awaken_battle_end", {{"battle_id", id}, {"is_win", "True"}, {"survive_hero", "1 2"}})
                  .status,
              200);
    struct Case {
        const char* traits;
        int status;
    };
    // Three stars to spend; tier 1 must hold two before tier 2 takes any.
    for (auto c : {Case{"11_1 21_1", 406}, Case{"11_3 12_1", 406}, Case{"11_9", 406}, Case{"99_1", 406},
                   Case{"11_2 21_1", 200}, Case{"", 200}}) {
        auto r = post("/game/captain/trait_save", {{"preset_id", "1"}, {"trait_str", c.traits}});
        EXPECT_EQ(r.status, c.status) << c.traits;
    }
    // Accepted again after the same set and an empty one were saved, so a save is judged as a
    // whole new set and earlier saves do not eat into the stars.
    auto saved = post("/game/captain/trait_save", {{"preset_id", "1"}, {"trait_str", "11_2 21_1"}});
    // Stars per tier in order: two in tier 1, one in tier 2, none in the other three.
    EXPECT_EQ(textAt(saved.at("player_captain_preset"), "trait_pure_star"), "2 1 0 0 0");
    EXPECT_EQ(saved.response().at("player_captain_trait").as_array().size(), 2u);
}

// Ownership and wearing are checked separately: a piece must be owned to be put on, and must be
// worn on the named preset to be taken off.
TEST_F(CaptainSandboxTest, PresetsAreBoughtRenamedAndDressedWithOwnedPiecesOnly) {
    auto opts = options();
    opts.account = "veteran";
    open(opts);
    signIn();
    int64_t cash = intAt(stored().at("player_cash").as_object(), "cash1");
    auto bought = post("/game/captain/preset_buy");
    ASSERT_EQ(bought.status, 200);
    // The account already has preset 1, so the bought one gets the next id.
    EXPECT_EQ(intAt(bought.at("player_captain_preset"), "preset_id"), 2);
    EXPECT_EQ(intAt(stored().at("player_cash").as_object(), "cash1"), cash - 100);
    // A name of blanks alone counts as no name.
    EXPECT_EQ(post("/game/captain/preset_name_change", {{"preset_id", "2"}, {"preset_name", "   "}}).status, 406);
    // Nineteen characters are too many; the seven of "Raiders" pass below.
    EXPECT_EQ(
        post("/game/captain/preset_name_change", {{"preset_id", "2"}, {"preset_name", std::string(19, 'a')}}).status,
        406);
    EXPECT_EQ(post("/game/captain/preset_name_change", {{"preset_id", "2"}, {"preset_name", "Raiders"}}).status, 200);
    // Piece 4 is not owned; piece 1 is a weapon.
    EXPECT_EQ(post("/game/captain/equip_mount", {{"preset_id", "1"}, {"equip_id", "4"}}).status, 406);
    auto worn = post("/game/captain/equip_mount", {{"preset_id", "1"}, {"equip_id", "1"}});
    ASSERT_EQ(worn.status, 200);
    EXPECT_EQ(intAt(worn.at("player_captain_preset"), "weapon"), 1);
    // Piece 1 is owned but worn on preset 1, so it can't be taken off preset 2.
    EXPECT_EQ(post("/game/captain/equip_unmount", {{"preset_id", "2"}, {"equip_id", "1"}}).status, 406);
    // The value 0 marks an empty weapon slot.
    EXPECT_EQ(
        intAt(post("/game/captain/equip_unmount", {{"preset_id", "1"}, {"equip_id", "1"}}).at("player_captain_preset"),
              "weapon"),
        0);
}

}  // namespace
}  // namespace captain_actions_test
}  // namespace sandbox_testing
