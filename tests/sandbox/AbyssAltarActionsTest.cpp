// The spirit altar of the servers: the free first look and the price of later ones, slots that open in order,
// and runes that leave the bag for the altar and come back for diamonds.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace abyss_altar_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

// These helpers read the account the servers have stored, so the tests check what was really kept
// and can set it beside what a reply claims.
class AbyssAltarSandboxTest : public VeteranSandboxTest {
protected:
    // Adds both purses, so a price shows as one difference whichever of cash1 and cash2 pays it.
    int64_t cash() {
        auto account = stored();
        // The reference points into the local copy above, which must stay a named variable until
        // both amounts are read.
        auto& c = account.at("player_cash").as_object();
        return intAt(c, "cash1") + intAt(c, "cash2");
    }
    std::string unitStatus(int64_t id) {
        auto account = stored();
        for (auto& u : account.at("player_abyss_rune_instances").as_array())
            if (intAt(u.as_object(), "id") == id) return textAt(u.as_object(), "status");
        // An unknown id gives an empty text, which matches neither "altar" nor "in_bag", so a
        // vanished rune fails the comparison instead of throwing.
        return "";
    }
};

TEST_F(AbyssAltarSandboxTest, TheFirstLookIsFreeLaterOnesCostAndTheSameLookIsRefused) {
    auto page = post("/game/abyss/duck_page");
    ASSERT_EQ(page.status, 200);
    // No pet is chosen yet, and this empty state is what the free first look depends on.
    EXPECT_EQ(textAt(page.at("abyss_duck_panel"), "pet_type"), "");
    EXPECT_EQ(intAt(page.at("abyss_duck_panel"), "current_best_floor"), 11);
    int64_t before = cash();
    ASSERT_EQ(post("/game/abyss/duck_switch_pet", {{"pet_type", "fox"}}).status, 200);
    EXPECT_EQ(cash(), before) << "the first look is free";
    // Asking for the look already worn is refused by rule (406), while a name the altar does not
    // take is a bad request (400).
    EXPECT_EQ(post("/game/abyss/duck_switch_pet", {{"pet_type", "fox"}}).status, 406);
    EXPECT_EQ(post("/game/abyss/duck_switch_pet", {{"pet_type", "cat"}}).status, 400);
    auto change = post("/game/abyss/duck_switch_pet", {{"pet_type", "duck"}});
    ASSERT_EQ(change.status, 200);
    EXPECT_EQ(textAt(change.at("abyss_duck_panel"), "pet_type"), "duck");
    // Measured from the start of the test: 0 for fox, 0 for the two refusals and 100 for duck, so
    // this also proves that the refusals cost nothing.
    EXPECT_EQ(cash(), before - 100);
}

TEST_F(AbyssAltarSandboxTest, SlotsOpenInOrderAndARuneGoesInAndComesBackForDiamonds) {
    int64_t before = cash();
    EXPECT_EQ(post("/game/abyss/duck_unlock_slot", {{"slot_index", "4"}}).status, 406) << "not the next slot";
    ASSERT_EQ(post("/game/abyss/duck_unlock_slot", {{"slot_index", "2"}}).status, 200);
    // Only slot 2's price is missing, so the refused try at slot 4 took no diamonds.
    EXPECT_EQ(cash(), before - 200);

    auto runes = post("/game/abyss/duck_available_runes");
    ASSERT_EQ(runes.status, 200);
    auto& list = runes.response().at("abyss_duck_available_runes").as_array();
    ASSERT_FALSE(list.empty());
    // The id comes from the servers' own list, so the rune is certain to be one they offer for the
    // altar.
    int64_t unit = intAt(list[0].as_object(), "rune_instance_id");
    // The same rune goes into slot 1 next, so this refusal must leave it in the bag.
    EXPECT_EQ(
        post("/game/abyss/duck_inlay_rune", {{"slot_index", "0"}, {"rune_instance_id", std::to_string(unit)}}).status,
        406)
        << "slot 0 holds a rune";
    auto in = post("/game/abyss/duck_inlay_rune", {{"slot_index", "1"}, {"rune_instance_id", std::to_string(unit)}});
    ASSERT_EQ(in.status, 200);
    EXPECT_EQ(unitStatus(unit), "altar");
    EXPECT_GT(intAt(in.at("abyss_duck_panel"), "total_extract"), 40);
    // Slot 2 was opened above and is still empty, so only the rune's own state can cause this
    // refusal.
    EXPECT_EQ(
        post("/game/abyss/duck_inlay_rune", {{"slot_index", "2"}, {"rune_instance_id", std::to_string(unit)}}).status,
        406)
        << "a unit in the altar is not in the bag";

    // Taken afresh because the slot's 200 is already spent; the 100 below is then the price of the
    // extraction alone.
    before = cash();
    ASSERT_EQ(post("/game/abyss/duck_extract_rune", {{"slot_index", "1"}}).status, 200);
    EXPECT_EQ(unitStatus(unit), "in_bag");
    EXPECT_EQ(cash(), before - 100);
    EXPECT_EQ(post("/game/abyss/duck_extract_rune", {{"slot_index", "1"}}).status, 406) << "now empty";
}

}  // namespace
}  // namespace abyss_altar_actions_test
}  // namespace sandbox_testing
