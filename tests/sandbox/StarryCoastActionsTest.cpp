// The starry coast of the servers: the veteran's half-dug map, a dig that costs a shovel and the budget and gives
// what lies under its tile, the gun that spares the budget, the day's shovel purchases, research paid in coins,
// and the end and sweep of a map. A refusal changes nothing.
#include "SandboxFixture.h"

namespace sandbox_testing {
namespace starry_coast_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

// The helpers below each read the stored account anew, so a value taken before a request has to be
// kept in a local to be compared with the one after it.
class StarryCoastSandboxTest : public VeteranSandboxTest {
protected:
    int64_t coast(const char* key) { return intAt(stored().at("player_starry_coast").as_object(), key); }
    int64_t budget() { return intAt(stored().at("player_starry_coast_map").as_object(), "current_hp"); }
    /// A cell of the stored board whose tile still stands, under which `key` lies (or nothing, for "").
    std::pair<std::string, std::string> cell(const char* key) {
        // The account is held in a local because the loops keep references into its arrays while
        // the board is scanned.
        auto account = stored();
        for (auto& t : account.at("player_starry_coast_tile").as_array()) {
            auto& o = t.as_object();
            // A tile with no hp left is already dug away; skipping it lets a repeated call move on
            // to the next standing tile.
            if (intAt(o, "hp") < 1) continue;
            // What lies under a tile is kept in separate lists, so a tile is matched to its
            // content by both coordinates.
            auto under = [&](const char* list) {
                for (auto& v : account.at(list).as_array())
                    if (intAt(v.as_object(), "pos_x") == intAt(o, "pos_x") &&
                        intAt(v.as_object(), "pos_y") == intAt(o, "pos_y"))
                        return true;
                return false;
            };
            bool relic = under("player_starry_coast_relic_tile"), obstacle = under("player_starry_coast_obstacle_tile"),
                 reward = under("player_starry_coast_reward_tile");
            // Any key other than "relic" asks for a plain tile. Tiles with an obstacle are passed
            // over either way, but a relic tile may also hold a reward.
            bool want = std::string(key) == "relic" ? relic && !obstacle : !relic && !obstacle && !reward;
            if (want) return {std::to_string(intAt(o, "pos_x")), std::to_string(intAt(o, "pos_y"))};
        }
        // With no matching tile left both coordinates are empty, which a caller can test through
        // `first` before it digs.
        return {"", ""};
    }
    // The action is the last part of the path, so a shovel dig and a gun shot send the same two
    // coordinates.
    Reply dig(const std::pair<std::string, std::string>& p, const char* action = "select_tile") {
        return post(std::string("/game/starry_coast/") + action, {{"pos_x", p.first}, {"pos_y", p.second}});
    }
};

TEST_F(StarryCoastSandboxTest, DigsCostAShovelAndTheBudgetTheGunOnlyItsCharge) {
    auto page = post("/game/starry_coast/page");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(intAt(page.at("player_starry_coast_map"), "map_id"), 12) << "Cancer, Normal";
    EXPECT_EQ(budget(), 12);
    int64_t shovels = coast("coast_shovel");

    auto plain = cell("");
    ASSERT_FALSE(plain.first.empty());
    ASSERT_EQ(dig(plain).status, 200);
    EXPECT_EQ(coast("coast_shovel"), shovels - 1);
    EXPECT_EQ(budget(), 11);

    auto relic = cell("relic");
    ASSERT_FALSE(relic.first.empty());
    Reply found = dig(relic);
    // A tile may take several hits: the first dig and at most three more, four in all, ending
    // early on a refusal or once the piece shows.
    for (int i = 0; i < 3 && found.status == 200 && !found.response().contains("relic_tile_get_view"); ++i)
        found = dig(relic);
    ASSERT_EQ(found.status, 200);
    ASSERT_TRUE(found.response().contains("relic_tile_get_view")) << "the tile worn away shows its piece";
    EXPECT_FALSE(found.response().contains("unlock_map")) << "only the end of a map opens maps";

    // The budget is read again here because the number of digs the relic took is not fixed.
    int64_t before = budget(), guns = coast("coast_gun");
    // The tile is looked up afresh for each shot, since an earlier one may have worn its tile
    // away.
    ASSERT_EQ(dig(cell(""), "coast_gun").status, 200);
    EXPECT_EQ(coast("coast_gun"), guns - 1);
    EXPECT_EQ(budget(), before) << "the gun spares the budget";
    ASSERT_EQ(dig(cell(""), "coast_gun").status, 200) << "the second charge";
    // This relies on the account starting with exactly two charges: 2, then 1, then 0, and the
    // third shot is refused.
    auto empty = dig(cell(""), "coast_gun");
    EXPECT_EQ(empty.status, 406);
    EXPECT_EQ(textAt(empty.response(), "message"), "lack_coast_gun");
}

TEST_F(StarryCoastSandboxTest, ShovelsAreBoughtThriceADayAndResearchCostsCoins) {
    // All three purchases pass only if the account has bought none that day; the count of 3 read
    // further down also shows that the refused fourth was not added.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(post("/game/starry_coast/buy_coast_shovel").status, 200) << i;
    auto refused = post("/game/starry_coast/buy_coast_shovel");
    EXPECT_EQ(refused.status, 406);
    EXPECT_EQ(textAt(refused.response(), "message"), "coast_lack_shovel_buy_count");
    EXPECT_EQ(coast("buy_coast_shovel_count"), 3);

    // Taken before the two refusals, so the later difference of exactly 20 also proves that
    // neither of them cost coins.
    int64_t coins = coast("coast_coin");
    auto locked = post("/game/starry_coast/research_level_up", {{"research_id", "5"}});
    EXPECT_EQ(textAt(locked.response(), "message"), "coast_research_lock") << "it waits for research 2";
    auto top = post("/game/starry_coast/research_level_up", {{"research_id", "6"}});
    EXPECT_EQ(textAt(top.response(), "message"), "coast_research_max_level");
    auto up = post("/game/starry_coast/research_level_up", {{"research_id", "1"}});
    ASSERT_EQ(up.status, 200);
    EXPECT_EQ(intAt(up.at("player_starry_coast_research"), "level"), 1);
    EXPECT_EQ(coast("coast_coin"), coins - 20);
    auto poor = post("/game/starry_coast/research_level_up", {{"research_id", "1"}});
    EXPECT_EQ(textAt(poor.response(), "message"), "lack_coast_coin") << "the next level costs more than is left";
    // The same balance as before the last request: a level that cannot be paid for takes nothing.
    EXPECT_EQ(coast("coast_coin"), coins - 20);
}

TEST_F(StarryCoastSandboxTest, AMapEndsAndOnlyAClearedOneIsSwept) {
    ASSERT_EQ(post("/game/starry_coast/create_map", {{"map_id", "14"}}).status, 406) << "Very hard waits for Hard";
    auto created = post("/game/starry_coast/create_map", {{"map_id", "13"}});
    ASSERT_EQ(created.status, 200);
    // The new map brings its own budget of 20 instead of carrying on with what the half-dug one
    // had left.
    EXPECT_EQ(budget(), 20);
    auto early = post("/game/starry_coast/sweep");
    EXPECT_EQ(textAt(early.response(), "message"), "coast_sweep_before_clear");
    ASSERT_EQ(post("/game/starry_coast/finish").status, 200);
    EXPECT_TRUE(stored().at("player_starry_coast_map").as_object().at("is_finish").as_bool());

    // The sweep needs a map the account has cleared before, so the test goes back to map 12 after
    // closing 13.
    ASSERT_EQ(post("/game/starry_coast/create_map", {{"map_id", "12"}}).status, 200);
    int64_t shovels = coast("coast_shovel");
    auto swept = post("/game/starry_coast/sweep");
    ASSERT_EQ(swept.status, 200) << textAt(swept.response(), "message");
    EXPECT_EQ(swept.response().at("relic_tile_get_view").as_array().size(), 3u) << "every piece of the map";
    // Only a drop is checked, so the test does not depend on how many shovels a sweep costs.
    EXPECT_LT(coast("coast_shovel"), shovels);
    auto hard = post("/game/starry_coast/create_map", {{"map_id", "11"}});
    ASSERT_EQ(hard.status, 200);
}

}  // namespace
}  // namespace starry_coast_actions_test
}  // namespace sandbox_testing
