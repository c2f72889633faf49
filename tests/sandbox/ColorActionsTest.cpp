// The colour variants' actions of the servers: a smelt checks its stones, yields by the rules, unlocks and counts;
// a repeat pays diamonds; the mileage buys a stone; only an owned colour of an owned outfit is worn; the lists they
// carry are whole.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace color_actions_test {
namespace {

using sandbox::intAt;

class ColorSandboxTest : public VeteranSandboxTest {
protected:
    int64_t stone(int item) {
        auto account = stored();
        for (auto& s : account.at("player_captain_skin_color_stone").as_array())
            if (intAt(s.as_object(), "colorstone_item_id") == item) return intAt(s.as_object(), "count");
        return 0;
    }
    size_t owned() {
        auto account = stored();
        return account.at("player_captain_skin_color").as_array().size();
    }
};

TEST_F(ColorSandboxTest, ARefusedSmeltChangesNothing) {
    struct Case {
        const char* name;
        const char* skin;
        const char* stones;
        int status;
    };
    const Case cases[] = {
        {"an outfit without colours", "0", "10,0,0,0,0,0,0", 406},
        {"nine stones", "1", "9,0,0,0,0,0,0", 406},
        {"a mix of basic and exclusive", "1", "9,0,0,0,1,0,0", 406},
        {"more than are held", "1", "0,0,10,0,0,0,0", 406},
        {"not seven counts", "1", "10,0,0", 400},
    };
    for (auto& c : cases) {
        auto r = post("/game/captain_skin_color/color_done", {{"captainskin_id", c.skin}, {"stones", c.stones}});
        EXPECT_EQ(r.status, c.status) << c.name;
    }
    EXPECT_EQ(stone(1), 15);
    EXPECT_EQ(stone(3), 5);
    EXPECT_EQ(owned(), 1u);
}

TEST_F(ColorSandboxTest, ASmeltUnlocksThenPaysAndTheMileageBuysAStone) {
    auto first = post("/game/captain_skin_color/color_done", {{"captainskin_id", "1"}, {"stones", "10,0,0,0,0,0,0"}});
    ASSERT_EQ(first.status, 200);
    EXPECT_FALSE(first.response().at("is_repeat_get").as_bool());
    EXPECT_EQ(intAt(first.at("captain_skin_color_unlock"), "color_id"), 1);
    EXPECT_EQ(stone(1), 5);
    EXPECT_EQ(owned(), 2u);
    EXPECT_EQ(intAt(first.at("player_captain_skin_color_mileage"), "craft_mileage"), 1);
    // The exchange waits for the full mileage.
    EXPECT_EQ(post("/game/captain_skin_color/mileage_change", {{"colorstone_item_id", "2"}}).status, 406);
    auto again = post("/game/captain_skin_color/color_done", {{"captainskin_id", "1"}, {"stones", "5,5,0,0,0,0,0"}});
    ASSERT_EQ(again.status, 200);
    EXPECT_TRUE(again.response().at("is_repeat_get").as_bool());
    EXPECT_EQ(intAt(again.response(), "exchange_diamond"), 50);
    EXPECT_EQ(owned(), 2u);
    auto bought = post("/game/captain_skin_color/mileage_change", {{"colorstone_item_id", "2"}});
    ASSERT_EQ(bought.status, 200);
    EXPECT_EQ(stone(2), 5 + 2);
    EXPECT_EQ(intAt(bought.at("player_captain_skin_color_mileage"), "craft_mileage"), 0);
    // The exclusive stone yields its own colour.
    auto exclusive =
        post("/game/captain_skin_color/color_done", {{"captainskin_id", "2"}, {"stones", "0,0,0,0,1,0,0"}});
    ASSERT_EQ(exclusive.status, 200);
    EXPECT_EQ(intAt(exclusive.at("captain_skin_color_resolved"), "color_id"), 4);
}

// The client replaces its stone, equip and owned lists with those of a reply, so each reply carries them whole: a
// smelt of one kind of stone still lists every kind held, and a colour worn on a second outfit lists the first too.
TEST_F(ColorSandboxTest, TheListsRepliesCarryAreWhole) {
    auto kinds = [](const object& reply, const char* key) { return reply.at(key).as_array().size(); };
    auto smelt = post("/game/captain_skin_color/color_done", {{"captainskin_id", "1"}, {"stones", "10,0,0,0,0,0,0"}});
    ASSERT_EQ(smelt.status, 200);
    EXPECT_EQ(kinds(smelt.response(), "player_captain_skin_color_stone"), 4u) << "items 1, 2, 3 and 5";
    auto page = post("/game/captain_skin_color/page", {});
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(kinds(page.response(), "player_captain_skin_color_stone"), 4u);
    EXPECT_EQ(kinds(page.response(), "player_captain_skin_color"), 2u) << "the sample colour and the smelted one";
    ASSERT_EQ(
        post("/game/captain_skin_color/color_change", {{"captainskin_id", "1"}, {"equipped_captainskincolor_id", "2"}})
            .status,
        200);
    auto second =
        post("/game/captain_skin_color/color_change", {{"captainskin_id", "2"}, {"equipped_captainskincolor_id", "0"}});
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(kinds(second.response(), "player_captain_skin_color_equip"), 2u);
    auto owned = post("/game/captain_skin_color/owned_colors", {{"captainskincolor_id", "2"}});
    ASSERT_EQ(owned.status, 200);
    EXPECT_EQ(kinds(owned.response(), "player_captain_skin_color"), 2u);
    auto again = post("/game/captain_skin_color/color_done", {{"captainskin_id", "1"}, {"stones", "0,10,0,0,0,0,0"}});
    ASSERT_EQ(again.status, 200);
    auto bought = post("/game/captain_skin_color/mileage_change", {{"colorstone_item_id", "2"}});
    ASSERT_EQ(bought.status, 200);
    EXPECT_EQ(kinds(bought.response(), "player_captain_skin_color_stone"), 4u) << "the spent yellow stones stay listed";
}

TEST_F(ColorSandboxTest, OnlyAnOwnedColourOfAnOwnedOutfitIsWorn) {
    // Variant 2 is outfit 1's colour 4, which the veteran owns; variant 7 belongs to outfit 3, which nobody owns.
    EXPECT_EQ(
        post("/game/captain_skin_color/color_change", {{"captainskin_id", "1"}, {"equipped_captainskincolor_id", "1"}})
            .status,
        406);
    EXPECT_EQ(
        post("/game/captain_skin_color/color_change", {{"captainskin_id", "3"}, {"equipped_captainskincolor_id", "7"}})
            .status,
        406);
    EXPECT_EQ(
        post("/game/captain_skin_color/color_change", {{"captainskin_id", "2"}, {"equipped_captainskincolor_id", "2"}})
            .status,
        406);
    auto worn =
        post("/game/captain_skin_color/color_change", {{"captainskin_id", "1"}, {"equipped_captainskincolor_id", "2"}});
    ASSERT_EQ(worn.status, 200);
    EXPECT_EQ(intAt(worn.response().at("player_captain_skin_color_equip").as_array().at(0).as_object(),
                    "equipped_captainskincolor_id"),
              2);
    auto off =
        post("/game/captain_skin_color/color_change", {{"captainskin_id", "1"}, {"equipped_captainskincolor_id", "0"}});
    ASSERT_EQ(off.status, 200);
    EXPECT_EQ(intAt(off.response().at("player_captain_skin_color_equip").as_array().at(0).as_object(),
                    "equipped_captainskincolor_id"),
              0);
}

}  // namespace
}  // namespace color_actions_test
}  // namespace sandbox_testing
