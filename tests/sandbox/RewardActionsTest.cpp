// Recruitment and the storehouse: pulls pay and grant by the banner's odds, refusals change nothing, the mileage
// gauge buys a chosen hero, and a storehouse box is used for the chosen entry under its version.
#include <map>

#include "SandboxFixture.h"

namespace sandbox_testing {
namespace reward_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

// Reads an account copy, so a test passes stored() again after each action to see what the action
// changed.
int64_t tickets(const object& account) { return intAt(account.at("player_resource").as_object(), "gacha_ticket"); }

// The gauges are rows of a list, one looked up by its banner. A banner without a row gives -1,
// which cannot be taken for an empty gauge of 0.
int64_t mileage(const object& account, int banner) {
    for (auto& a : account.at("gacha_adjust").as_array())
        if (intAt(a.as_object(), "gacha_id") == banner) return intAt(a.as_object(), "mileage");
    return -1;
}

// Eleven heroes cost ten tickets, and the gauge rises by one for each hero: 10 off the tickets, 11
// on banner 3.
TEST_F(SandboxTest, APullPaysGrantsHeroesAndFillsTheGauge) {
    open();
    signIn();
    auto data = post("/game/gacha/data");
    ASSERT_EQ(data.status, 200);
    EXPECT_TRUE(data.response().at("gacha_adjust").is_array());
    EXPECT_EQ(data.at("gacha_model_set").at("gacha_model").as_array().size(), 3u);
    // The check further down is on the difference, so it does not depend on how many tickets the
    // account starts with.
    int64_t before = tickets(stored());
    auto pulled = post("/game/gacha/pick", {{"type", "3"}, {"count", "11"}, {"cost_type", "GachaTicket"}});
    ASSERT_EQ(pulled.status, 200);
    // A reference into `pulled`, which must stay alive and unchanged while the views are read.
    auto& views = pulled.response().at("hero_view").as_array();
    ASSERT_EQ(views.size(), 11u);
    for (auto& v : views) {
        int64_t id = intAt(v.as_object(), "hero_id");
        EXPECT_TRUE(id >= 1 && id <= 20) << id;
        // A hero the player had already comes as souls.
        EXPECT_EQ(v.as_object().at("is_new").as_bool(), intAt(v.as_object(), "stone") == 0);
    }
    // The data reply above holds an array under this same key; a pull answers with one object, so
    // a reader of both has to expect the two shapes.
    EXPECT_TRUE(pulled.response().at("gacha_adjust").is_object());
    EXPECT_EQ(tickets(stored()), before - 10);
    EXPECT_EQ(mileage(stored(), 3), 11);
    // The payment is written before what it bought, so the first line is the cost and the last a
    // gain.
    auto& lines = pulled.response().at("result").as_array();
    EXPECT_EQ(textAt(lines.front().as_object(), "target"), "GachaTicket");
    EXPECT_EQ(textAt(lines.back().as_object(), "target"), "Hero");
    // The draws move the recruit counter and, as the seasonal and the dungeon event both run, each event's own.
    std::map<std::string, int64_t> counted;
    // Gathered by objective, the counts compare without regard to the order of the list, and an
    // objective too many fails the comparison as well.
    for (auto& v : pulled.at("player_mission_list").at("update_count_list").as_array())
        counted[textAt(v.as_object(), "objective")] = intAt(v.as_object(), "total_count");
    // Each total is the number of heroes drawn, 11, and not 1 for the one request.
    EXPECT_EQ(counted, (std::map<std::string, int64_t>{
                           {"GachaCount", 11}, {"SSEventGachaCount", 11}, {"DGEventGachaCount", 11}}));
}

TEST_F(SandboxTest, RefusedPullsChangeNothing) {
    open();
    signIn();
    struct Case {
        const char *banner, *count, *cost;
        int status;
    };
    // The rows run in order on one account, and the last two rely on it: the first single Adv pull
    // is paid and the same pull right after it gets 406. A count of 5, Adv for eleven heroes and
    // Gold as the cost get 400; banner 9, with fields of the usual form, gets 406.
    const Case cases[] = {{"9", "1", "Cash", 406}, {"1", "5", "Cash", 400}, {"1", "11", "Adv", 400},
                          {"1", "1", "Gold", 400}, {"1", "1", "Adv", 200},  {"1", "1", "Adv", 406}};
    for (auto& c : cases) {
        // Copied anew for every row, since the row that succeeds may change the heroes that the
        // next one is compared with.
        auto before = stored();
        auto r = post("/game/gacha/pick", {{"type", c.banner}, {"count", c.count}, {"cost_type", c.cost}});
        EXPECT_EQ(r.status, c.status) << c.banner << " " << c.count << " " << c.cost;
        if (c.status != 200) EXPECT_EQ(stored().at("hero"), before.at("hero"));
    }
    // Twelve tickets pay one 11-hero pull; the next one is refused and spends nothing.
    ASSERT_EQ(post("/game/gacha/pick", {{"type", "1"}, {"count", "11"}, {"cost_type", "GachaTicket"}}).status, 200);
    // Of twelve tickets the paid pull takes ten; the two that are left cannot pay ten more, and
    // the refusal must not touch them.
    int64_t left = tickets(stored());
    EXPECT_EQ(post("/game/gacha/pick", {{"type", "1"}, {"count", "11"}, {"cost_type", "GachaTicket"}}).status, 406);
    EXPECT_EQ(tickets(stored()), left);
}

// The gauge goes from 20 to 20 + 8 * 11 = 108 with eight pulls; seven would stop at 97, short of
// the 100 that a claim costs.
TEST_F(SandboxTest, AFullGaugeBuysTheChosenPickUpHero) {
    open();
    // Switched before the sign-in, so that the session belongs to this account; stored() follows,
    // as it asks the servers for the current account name.
    servers->useAccount("veteran");
    signIn();
    EXPECT_EQ(post("/game/gacha/use_mileage_event", {{"type", "3"}, {"hero_id", "5"}}).status, 406)
        << "the gauge holds 20 of 100";
    // The eight pulls take 80 tickets. The ASSERT ends the test at the first one not paid, since
    // the gauge would then mean nothing.
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(post("/game/gacha/pick", {{"type", "3"}, {"count", "11"}, {"cost_type", "GachaTicket"}}).status, 200);
    ASSERT_GE(mileage(stored(), 3), 100);
    // Tried once the gauge is full, so that the refusal comes from the hero and not from a short
    // gauge.
    EXPECT_EQ(post("/game/gacha/use_mileage_event", {{"type", "3"}, {"hero_id", "18"}}).status, 406)
        << "hero 18 is of base grade 2";
    int64_t gauge = mileage(stored(), 3);
    auto claimed = post("/game/gacha/use_mileage_event", {{"type", "3"}, {"hero_id", "5"}});
    ASSERT_EQ(claimed.status, 200);
    // The claim takes 100 and keeps the surplus: 108 becomes 8, not 0.
    EXPECT_EQ(mileage(stored(), 3), gauge - 100);
    EXPECT_EQ(textAt(claimed.response().at("result").as_array().back().as_object(), "target"), "Hero");
}

// Each accepted use raises the version by one: three units go under version 1, two under version
// 2, and version 3 finds the five units gone.
TEST_F(SandboxTest, AStorehouseBoxIsUsedForTheChosenEntryUnderItsVersion) {
    open();
    signIn();
    auto list = post("/game/storehouse/pick_item_list", {{"limit", "200"}, {"offset", "0"}});
    ASSERT_EQ(list.status, 200);
    auto& rows = list.response().at("pick_item_list").as_array();
    ASSERT_FALSE(rows.empty());
    auto use = [&](const char* pick, const char* count, const char* version) {
        return post("/game/storehouse/use_pick_item", {{"pick_target", "PickSoul"},
                                                       {"pick_item_id", "5"},
                                                       {"pick_id", pick},
                                                       {"use_count", count},
                                                       {"version", version}});
    };
    // Neither of these two refusals may raise the version or take a unit: the use after them still
    // names version 1, and the accepted uses need all five units.
    EXPECT_EQ(use("99", "1", "1").status, 406) << "hero 99 is not in the box";
    EXPECT_EQ(use("6", "9", "1").status, 406) << "the box holds five units";
    auto used = use("6", "3", "1");
    ASSERT_EQ(used.status, 200) << sandbox::json::serialize(used.body);
    auto& lines = used.response().at("result").as_array();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(textAt(lines[0].as_object(), "target"), "PickSoul");
    EXPECT_EQ(intAt(lines[0].as_object(), "amount"), 3);
    EXPECT_EQ(textAt(lines[1].as_object(), "target"), "HeroSoul");
    // Three units at twenty souls each.
    EXPECT_EQ(intAt(lines[1].as_object(), "amount"), 60);
    // Two units are left and one is asked for, so the old version alone is the reason to refuse.
    EXPECT_EQ(use("6", "1", "1").status, 406) << "the list that named version 1 is stale";
    EXPECT_EQ(use("6", "2", "2").status, 200);
    // Version 3 is the current one after two uses, so this refusal is about the units: 3 + 2 = 5
    // are used up.
    EXPECT_EQ(use("6", "1", "3").status, 406) << "the box is empty";
}

// An equipment box gives a whole piece that the player then owns, with its tier and rarity; a condition box gives
// only pieces of the parts it allows.
TEST_F(SandboxTest, AnEquipmentBoxGivesAPieceWithItsRecord) {
    open();
    servers->useAccount("veteran");
    signIn();
    // Counts pieces that match in id, tier and rarity together, because the veteran may own some
    // like it already; the test then looks for one more.
    auto pieces = [&] {
        int64_t n = 0;
        // Kept in a local because stored() returns a copy: looping straight over a part of the
        // temporary could leave the loop with a destroyed array.
        auto account = stored();
        for (auto& p : account.at("player_equipment").as_array()) {
            auto& o = p.as_object();
            // The whole condition is a bool added to the count, 1 for a match in all three fields
            // and 0 otherwise.
            n += intAt(o, "equipment_id") == 1004 && intAt(o, "tier") == 2 && textAt(o, "rarity") == "Rare";
        }
        return n;
    };
    // The version can stay "1" in every call: it belongs to a box, so box 3 still takes 1 after
    // box 4 was used, and a refusal does not raise it.
    auto use = [&](const char* target, const char* box, const char* pick) {
        return post(
            "/game/storehouse/use_pick_item",
            {{"pick_target", target}, {"pick_item_id", box}, {"pick_id", pick}, {"use_count", "1"}, {"version", "1"}});
    };
    EXPECT_EQ(use("PickEquipmentCondition", "4", "1006").status, 406) << "accessories are not in the box";
    EXPECT_EQ(use("PickEquipmentCondition", "4", "7").status, 406) << "no such piece";
    int64_t before = pieces();
    auto used = use("PickEquipmentCondition", "4", "1004");
    ASSERT_EQ(used.status, 200) << sandbox::json::serialize(used.body);
    EXPECT_EQ(pieces(), before + 1);
    auto& line = used.response().at("result").as_array().back().as_object();
    EXPECT_EQ(textAt(line, "target"), "Equipment");
    EXPECT_EQ(intAt(line.at("bean").as_object(), "tier"), 2);

    // In this box the pick is the id of an entry and not of a piece: entry 302 gives piece 1002,
    // of tier 1 and Epic. The condition box above took the piece's own id, 1004.
    auto fixed = use("PickEquipment", "3", "302");
    ASSERT_EQ(fixed.status, 200) << sandbox::json::serialize(fixed.body);
    bool owned = false;
    auto account = stored();
    for (auto& p : account.at("player_equipment").as_array()) {
        auto& o = p.as_object();
        owned |= intAt(o, "equipment_id") == 1002 && intAt(o, "tier") == 1 && textAt(o, "rarity") == "Epic";
    }
    EXPECT_TRUE(owned) << "the chosen entry's piece is on the account";
}

// The mixed box's familiar joins the player at its grade, new, with its view on the line; the same familiar again
// turns into the souls of its next evolution.
TEST_F(SandboxTest, AFamiliarFromTheMixedBoxJoinsOnceAndThenGivesSouls) {
    open();
    servers->useAccount("veteran");
    signIn();
    auto use = [&](const char* version) {
        return post("/game/storehouse/use_pick_item", {{"pick_target", "PickCommon"},
                                                       {"pick_item_id", "10"},
                                                       {"pick_id", "1004"},
                                                       {"use_count", "1"},
                                                       {"version", version}});
    };
    // The return type is written out because `return {}` gives the compiler nothing to deduce it
    // from. An empty object means that the player does not have the familiar.
    auto familiarThree = [&]() -> sandbox::json::object {
        auto account = stored();
        for (auto& f : account.at("familiar_list").as_array())
            if (intAt(f.as_object(), "familiar_id") == 3) return f.as_object();
        return {};
    };
    // The rest depends on this: had the familiar been there already, the first use would give
    // souls instead of a new familiar.
    EXPECT_TRUE(familiarThree().empty()) << "the veteran has not met the third familiar";
    auto first = use("1");
    ASSERT_EQ(first.status, 200) << sandbox::json::serialize(first.body);
    auto& line = first.response().at("result").as_array().back().as_object();
    EXPECT_EQ(textAt(line, "target"), "Familiar");
    EXPECT_EQ(intAt(line, "reward_id"), 301);
    auto& view = line.at("bean").as_object();
    EXPECT_EQ(intAt(view, "familiar_idx"), 301);
    EXPECT_TRUE(view.at("is_new").as_bool());
    EXPECT_EQ(intAt(familiarThree(), "grade"), 1);
    // The first use raised the box's version, so the same entry is now asked for under 2.
    auto again = use("2");
    ASSERT_EQ(again.status, 200) << sandbox::json::serialize(again.body);
    auto& twice = again.response().at("result").as_array().back().as_object().at("bean").as_object();
    EXPECT_FALSE(twice.at("is_new").as_bool());
    EXPECT_EQ(intAt(twice, "familiar_soul"), 40) << "the souls from grade 1 to 2";
    // Forty souls are what grade 2 takes, yet the grade stays at 1: they are kept as exp, and the
    // familiar does not evolve by itself.
    EXPECT_EQ(intAt(familiarThree(), "grade"), 1);
    EXPECT_EQ(intAt(familiarThree(), "exp"), 40);
}

}  // namespace
}  // namespace reward_actions_test
}  // namespace sandbox_testing
