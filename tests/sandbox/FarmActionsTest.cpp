// The farm actions of the servers: the veteran's farm from harvest to sale, planting and the warehouse kept across
// actions, seeds, the atlas and the shop's limits, a visit with its steals, the boss's tickets and rewards, and a
// new account that cannot enter yet.
#include "SandboxFixture.h"
#include "others/PlayerNames.h"

namespace sandbox_testing {
namespace farm_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

// Drives the farm's requests through the sandbox servers and checks the replies, with the stored
// account read where a reply does not tell enough. Every test calls start first, which opens a
// named account and signs it in, and then posts its requests one after another. The small readers
// pick a land, a token count or a seed count out of a reply. Steps within a test share the
// account's state, so the expected numbers carry over from the requests above them and moving a
// request changes what later lines must expect. Status 200 means the request was taken, 406 that a
// rule of the game refused it.
class FarmSandboxTest : public SandboxTest {
protected:
    void start(const char* account) {
        auto opts = options();
        opts.account = account;
        open(opts);
        signIn();
    }
    // Finds a land by its land_index, not by its place in the list, since a reply may list only
    // some lands. The pointer leads into the reply, so keep the reply in a variable while using
    // it. An absent index gives null and the tests dereference the result directly, so ask only
    // for a land the reply must hold.
    static const object* land(const Reply& r, const char* key, int64_t index) {
        for (auto& l : r.response().at(key).as_array())
            if (intAt(l.as_object(), "land_index") == index) return &l.as_object();
        return nullptr;
    }
    static int64_t tokens(const Reply& r) { return intAt(r.at("player_farm"), "token_count"); }
    // A seed with no row in the list counts as 0, so a used up seed and one never owned read the
    // same.
    static int64_t seeds(const Reply& r, int64_t seedId) {
        for (auto& s : r.response().at("seed_list").as_array())
            if (intAt(s.as_object(), "seed_id") == seedId) return intAt(s.as_object(), "count");
        return 0;
    }
};

TEST_F(FarmSandboxTest, TheVeteranHarvestsSellsAndPlants) {
    start("veteran");
    auto page = post("/game/farm/page");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(intAt(page.at("player_farm"), "level"), 12);
    EXPECT_EQ(page.response().at("land_list").as_array().size(), 8u);
    EXPECT_EQ(textAt(*land(page, "land_list", 4), "status"), "ripe");
    EXPECT_EQ(textAt(*land(page, "land_list", 3), "status"), "growing");
    // The last two digits of a seed id tell the growth stage: 10102 % 100 is 2, while the planted
    // 10101 is stage 1.
    EXPECT_EQ(intAt(*land(page, "land_list", 3), "seed_id") % 100, 2) << "the second stage";
    EXPECT_FALSE(page.response().contains("warehouse_meta")) << "the page asks for the warehouse apart";
    auto before = post("/game/farm/warehouse_page");
    EXPECT_EQ(before.response().at("warehouse_slot_list").as_array().size(), 7u);
    EXPECT_FALSE(before.response().at("has_farm_vip").as_bool());

    // Results come in the order of the request: land 4 first, then land 1. A land that cannot be
    // harvested fails in its own entry and leaves the whole request at 200.
    auto harvest = post("/game/farm/collect", {{"land_index", "[4,1]"}});
    ASSERT_EQ(harvest.status, 200);
    auto& results = harvest.response().at("op_result_list").as_array();
    EXPECT_EQ(intAt(results[0].as_object(), "success"), 1);
    EXPECT_EQ(intAt(results[1].as_object(), "success"), 0) << "an empty land";
    EXPECT_GT(intAt(harvest.at("player_farm"), "exp"), 140);
    auto after = post("/game/farm/warehouse_page");
    EXPECT_EQ(after.response().at("warehouse_slot_list").as_array().size(), 8u) << "the fruit took a new slot";

    // The reply tells the new total, not the gain: 4 fruits at 5 tokens on top of 860 make 880.
    auto sale = post("/game/farm/fruit_sell", {{"slot_index", "[1]"}, {"is_all", "0"}, {"count", "4"}});
    ASSERT_EQ(sale.status, 200);
    EXPECT_EQ(intAt(sale.response(), "farmtoken_amount"), 860 + 4 * 5);
    EXPECT_EQ(textAt(sale.response().at("sell_result_list").as_array()[0].as_object(), "success"), "1");
    EXPECT_EQ(post("/game/farm/fruit_sell", {{"slot_index", "[1]"}, {"is_all", "0"}, {"count", "99"}}).status, 406);

    // Needs the harvest above, which emptied land 4. The reply lists just the two lands it
    // changed, unlike the page with its 8.
    auto plant = post("/game/farm/plant", {{"land_index", "[1,4]"}, {"seed_id", "10101"}});
    ASSERT_EQ(plant.status, 200);
    EXPECT_EQ(seeds(plant, 10101), 7);
    EXPECT_EQ(plant.response().at("land_list").as_array().size(), 2u);
    EXPECT_EQ(post("/game/farm/plant", {{"land_index", "[1]"}, {"seed_id", "10101"}}).status, 406) << "not empty";
    EXPECT_EQ(post("/game/farm/plant", {{"land_index", "[9]"}, {"seed_id", "10101"}}).status, 406) << "not open";
    // A land_index without brackets is a malformed request and gets 400, apart from the 406 of a
    // broken rule.
    EXPECT_EQ(post("/game/farm/plant", {{"land_index", "1"}, {"seed_id", "10101"}}).status, 400);

    auto water = post("/game/farm/water", {{"land_index", "[1]"}});
    ASSERT_EQ(water.status, 200);
    EXPECT_EQ(intAt(*land(water, "land_list", 1), "water_reduce_total"), 300);
    EXPECT_EQ(intAt(water.at("player_farm"), "water_count"), 5);
    // A restart keeps the farm as it was left.
    servers->moveClock(60);
    auto again = post("/game/farm/page");
    // Still the first stage's id a minute after planting.
    EXPECT_EQ(intAt(*land(again, "land_list", 4), "seed_id"), 10101);
    // The 880 left by the sale: planting, watering and the refused sale of 99 moved no tokens.
    EXPECT_EQ(tokens(again), 880);
}

TEST_F(FarmSandboxTest, SeedsAtlasShopAndLooksHaveTheirRules) {
    start("veteran");
    // Two syntheses turn seeds of 10101 into two of 10201. Only 3 of the first are left, too few
    // for the five asked for next.
    auto synth = post("/game/farm/seed_synthesize", {{"from_seed_id", "10101"}, {"count", "2"}});
    ASSERT_EQ(synth.status, 200);
    EXPECT_EQ(seeds(synth, 10101), 3);
    EXPECT_EQ(seeds(synth, 10201), 5 + 2);
    EXPECT_FALSE(synth.response().contains("player_farm")) << "the client counts the spent tokens itself";
    EXPECT_EQ(post("/game/farm/seed_synthesize", {{"from_seed_id", "10101"}, {"count", "5"}}).status, 406);

    auto atlas = post("/game/farm/atlas_page");
    EXPECT_EQ(atlas.response().at("atlas_list_all").as_array().size(), 16u);
    auto& hints = atlas.response().at("atlas_stage_list").as_array();
    ASSERT_FALSE(hints.empty());
    // The state sent matches the stage in the seed id: 30102 goes with 2, and 40101 below with 1.
    auto unlock = post("/game/farm/atlas_unlock", {{"seed_id", "30102"}, {"state", "2"}});
    ASSERT_EQ(unlock.status, 200);
    EXPECT_GT(intAt(unlock.response(), "cash_amount"), 0) << "the gems held after the stage's are told as a total";
    EXPECT_EQ(post("/game/farm/atlas_unlock", {{"seed_id", "30102"}, {"state", "2"}}).status, 406) << "already";
    EXPECT_EQ(post("/game/farm/atlas_unlock", {{"seed_id", "40101"}, {"state", "1"}}).status, 406) << "never grown";

    auto shop = post("/game/farm/shop_page");
    ASSERT_EQ(shop.status, 200);
    EXPECT_FALSE(shop.response().at("farm_shop_list").as_array().empty());
    auto buy = post("/game/farm/shop_buy", {{"shop_type", "FarmToken"}, {"shop_id", "2"}, {"count", "2"}});
    ASSERT_EQ(buy.status, 200);
    EXPECT_EQ(intAt(buy.response(), "farmtoken_amount"), 860 - 20 - 40) << "after the synthesis's 20";
    EXPECT_FALSE(buy.response().contains("player_farm")) << "gained water is the client's to add";
    // Counts pieces, not purchases: one request for 2 gives 2.
    EXPECT_EQ(intAt(buy.at("player_farm_shop"), "buy_count"), 2);
    EXPECT_EQ(post("/game/farm/shop_buy", {{"shop_type", "FarmToken"}, {"shop_id", "5"}}).status, 406)
        << "the objective is not met";
    EXPECT_EQ(post("/game/farm/shop_buy", {{"shop_type", "Cash"}, {"shop_id", "3"}, {"count", "2"}}).status, 406)
        << "one a turn";

    auto looks = post("/game/farm/dress_up_page");
    EXPECT_EQ(looks.response().at("dress_up_by_type").as_object().at("FarmDressUpWindmill").as_array().size(), 3u);
    EXPECT_EQ(post("/game/farm/dress_up_equip", {{"dress_type", "FarmDressUpWindmill"}, {"dress_id", "101"}}).status,
              200);
    // The same id 101 was accepted for the windmill, so an id is valid only together with its own
    // type.
    EXPECT_EQ(post("/game/farm/dress_up_equip", {{"dress_type", "FarmDressUpShip"}, {"dress_id", "101"}}).status, 406);
    EXPECT_EQ(post("/game/farm/dress_up_equip", {{"dress_type", "FarmDressUpShip"}, {"dress_id", "206"}}).status, 406)
        << "not owned";
}

TEST_F(FarmSandboxTest, AVisitShowsTheFriendsFarmAndStealsCount) {
    start("veteran");
    auto visit = post("/game/farm/visit_page", {{"owner_player_id", "90101"}});
    ASSERT_EQ(visit.status, 200);
    EXPECT_EQ(intAt(visit.at("owner_player_farm"), "player_id"), 90101);
    auto& list = visit.response().at("stealable_list").as_array();
    ASSERT_EQ(list.size(), 3u) << "three ripe lands";
    // A protected land stays in the list and carries the reason it cannot be robbed.
    EXPECT_EQ(textAt(list[2].as_object(), "steal_block_reason"), "in_protect");
    EXPECT_EQ(intAt(visit.at("owner_steal_daily"), "steal_remain_to_friend"), 3);
    // One land succeeds and one is protected, so the daily count drops by one only, from 3 to 2.
    auto steal = post("/game/farm/steal_fruit", {{"owner_player_id", "90101"}, {"land_index", "[1,3]"}});
    ASSERT_EQ(steal.status, 200);
    auto& results = steal.response().at("op_result_list").as_array();
    EXPECT_EQ(intAt(results[0].as_object(), "success"), 1);
    EXPECT_EQ(textAt(results[1].as_object(), "error"), "in_protect");
    EXPECT_GE(intAt(steal.response(), "seed_stolen_total"), 1);
    EXPECT_EQ(intAt(steal.at("owner_steal_daily"), "steal_remain_to_friend"), 2);
    // Land 1 was robbed just above; the refusal comes in the land's own result, not from the
    // status.
    auto twice = post("/game/farm/steal_fruit", {{"owner_player_id", "90101"}, {"land_index", "[1]"}});
    EXPECT_EQ(textAt(twice.response().at("op_result_list").as_array()[0].as_object(), "error"),
              "plot_self_steal_limit");
    auto own = post("/game/farm/page");
    // After a visit the page must answer with the signed-in player's farm again, not the owner's.
    EXPECT_EQ(intAt(own.at("player_farm"), "player_id"), intAt(stored().at("player").as_object(), "id"));
    EXPECT_EQ(textAt(own.response().at("my_visit_log").as_array()[0].as_object(), "owner_name"),
              sandbox::playerName(90101));
}

TEST_F(FarmSandboxTest, TheBossSpendsATicketAndPaysByLevel) {
    start("veteran");
    auto page = post("/game/farm/battle_page");
    EXPECT_EQ(page.response().at("boss_list").as_array().size(), 10u);
    EXPECT_EQ(intAt(page.at("player_farm"), "ticket_count"), 3);
    EXPECT_EQ(intAt(page.at("player_farm"), "buy_ticket_count"), 2);
    auto startReply = post("/game/farm/battle_start", {{"stage_id", "2"}});
    ASSERT_EQ(startReply.status, 200);
    // The ticket is spent when the fight starts, 3 to 2, not when its result is reported.
    EXPECT_EQ(intAt(startReply.at("player_farm"), "ticket_count"), 2);
    EXPECT_EQ(intAt(startReply.at("stage"), "id"), 2);
    // The end of the fight must name this id, and the repeated report below reuses it.
    std::string battle = textAt(startReply.response(), "battle_id");
    auto end =
        post("/game/farm/battle_end",
             {{"battle_id", battle}, {"clear_time", "30"}, {"attack_level", "4"}, {"stage_id", "2"}, {"is_win", "1"}});
    ASSERT_EQ(end.status, 200);
    EXPECT_EQ(intAt(end.at("farm_boss_battle"), "attack_level"), 4);
    EXPECT_FALSE(end.response().contains("seed_list")) << "the client adds boss seeds itself";
    bool seed = false;
    // The reward lines are searched whole, so the test does not depend on their order.
    for (auto& line : end.response().at("result").as_array()) seed |= textAt(line.as_object(), "target") == "FarmSeed";
    EXPECT_TRUE(seed);
    // The level's red stones come with the whole stock, which the client keeps from this reply.
    int64_t red = 0;
    for (auto& s : end.response().at("player_captain_skin_color_stone").as_array())
        if (intAt(s.as_object(), "colorstone_item_id") == 1) red = intAt(s.as_object(), "count");
    // red stays 0 when the stock has no row for item 1, so a missing row fails here too.
    EXPECT_GE(red, 4);
    EXPECT_EQ(
        post("/game/farm/battle_end",
             {{"battle_id", battle}, {"clear_time", "30"}, {"attack_level", "4"}, {"stage_id", "2"}, {"is_win", "1"}})
            .status,
        406)
        << "reported once";
    // With two bought already, 4 more would make 6 and pass the limit of five, while 3 reach it
    // exactly. The refusal buys nothing, so the 2 tickets held become 5.
    EXPECT_EQ(post("/game/farm/buy_ticket", {{"buy_count", "4"}}).status, 406) << "two of five bought";
    EXPECT_EQ(intAt(post("/game/farm/buy_ticket", {{"buy_count", "3"}}).at("player_farm"), "ticket_count"), 5);
    // Spends all five tickets. These replies go unchecked, but a refused start would keep its
    // ticket and the next one would not answer lack_ticket.
    for (int i = 0; i < 5; ++i) post("/game/farm/battle_start", {{"stage_id", "1"}});
    auto none = post("/game/farm/battle_start", {{"stage_id", "1"}});
    EXPECT_EQ(none.status, 406);
    EXPECT_EQ(textAt(none.response(), "message"), "lack_ticket");
}

TEST_F(FarmSandboxTest, ANewAccountMeetsALockedFarm) {
    start("new");
    EXPECT_EQ(post("/game/farm/page").status, 406);
    EXPECT_EQ(intAt(stored(), "is_my_farm_riped"), 0);
    // The farm is already stored at level 1 although its page is refused.
    EXPECT_EQ(intAt(stored().at("_farm").as_object().at("farm").as_object(), "level"), 1);
}

}  // namespace
}  // namespace farm_actions_test
}  // namespace sandbox_testing
