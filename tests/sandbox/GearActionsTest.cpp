// The gear actions of the servers: wearing, crest rolls and locks, emblems and alchemy creations, each for its
// price, and refusals that change nothing.
#include <map>
#include <set>

#include "SandboxFixture.h"

namespace sandbox_testing {
namespace gear_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

TEST_F(SandboxTest, PiecesAreWornRolledAndLockedForTheirOrbs) {
    auto opts = options();
    opts.account = "veteran";
    open(opts);
    signIn();
    // Hero 3 wears a tier-3 rare weapon (1007) and owns the epic one.
    sandbox::Pairs epic{{"equipment_id", "1007"}, {"tier", "3"}, {"rarity", "Epic"}};
    auto worn = post("/game/equipment/equip", epic);
    ASSERT_EQ(worn.status, 200);
    EXPECT_TRUE(worn.at("player_equipment").at("is_equip").as_bool());
    EXPECT_EQ(textAt(worn.at("before_equipment"), "rarity"), "Rare");
    EXPECT_FALSE(worn.at("before_equipment").at("is_equip").as_bool());
    EXPECT_EQ(post("/game/equipment/equip", epic).status, 406) << "already worn";

    int64_t orbs = intAt(stored().at("player_resource").as_object(), "equipment_orb");
    auto rolled = post("/game/equipment/crest", epic);
    ASSERT_EQ(rolled.status, 200);
    EXPECT_NE(intAt(rolled.at("player_equipment"), "preset_0_crest_value_prob_id_1"), 0);
    EXPECT_EQ(intAt(stored().at("player_resource").as_object(), "equipment_orb"), orbs - 30);

    auto idx = epic;
    idx.push_back({"idx", "1"});
    idx.push_back({"is_lock", "True"});
    ASSERT_EQ(post("/game/equipment/set_lock", idx).status, 200);
    int64_t kept =
        intAt(stored().at("player_equipment").as_array().at(1).as_object(), "preset_0_crest_value_prob_id_1");
    ASSERT_EQ(post("/game/equipment/crest", epic).status, 200);
    auto account = stored();
    auto& after = account.at("player_equipment").as_array().at(1).as_object();
    EXPECT_EQ(intAt(after, "preset_0_crest_value_prob_id_1"), kept) << "a locked crest keeps its result";
    EXPECT_EQ(intAt(stored().at("player_resource").as_object(), "equipment_orb"), orbs - 30 - 45);

    auto preset = epic;
    preset.push_back({"preset_id", "1"});
    EXPECT_EQ(post("/game/equipment/change_preset", preset).status, 406) << "not bought yet";
    ASSERT_EQ(post("/game/equipment/unlock_preset", preset).status, 200);
    EXPECT_EQ(post("/game/equipment/change_preset", preset).status, 200);

    auto mounted = post("/game/equipment/auto_mount", {{"hero_id", "3"}});
    ASSERT_EQ(mounted.status, 200);
    EXPECT_TRUE(mounted.response().at("result").as_bool()) << "the accessory goes on";
    EXPECT_FALSE(post("/game/equipment/auto_mount", {{"hero_id", "3"}}).response().at("result").as_bool())
        << "the best pieces are worn already";
}

TEST_F(SandboxTest, EmblemsNeedAwakeningAndAlchemyGrantsPiecesThroughTheLines) {
    auto opts = options();
    opts.account = "veteran";
    open(opts);
    signIn();
    EXPECT_EQ(post("/game/emblem/craft", {{"hero_id", "2"}}).status, 406) << "awakened to 4 only";
    ASSERT_EQ(post("/game/emblem/craft", {{"hero_id", "4"}}).status, 200);
    EXPECT_EQ(post("/game/emblem/craft", {{"hero_id", "4"}}).status, 406) << "crafted already";
    auto up = post("/game/emblem/reinforce", {{"hero_id", "4"}});
    ASSERT_EQ(up.status, 200);
    EXPECT_EQ(intAt(up.at("player_emblem"), "reinforce"), 1);

    EXPECT_EQ(post("/game/alchemy/creation_multi", {{"creation_list", "1 "}, {"tier", "3"}}).status, 406)
        << "tier 3 is not open";
    EXPECT_EQ(post("/game/alchemy/creation_multi", {{"creation_list", "6 "}, {"tier", "2"}}).status, 406)
        << "that offer was made already";
    auto made =
        post("/game/alchemy/creation_multi", {{"creation_list", "1 2 "}, {"tier", "2"}, {"is_tutorial", "False"}});
    ASSERT_EQ(made.status, 200);
    EXPECT_EQ(made.response().at("alchemy_result").as_array().size(), 2u);
    int pieces = 0;
    for (auto& line : made.response().at("result").as_array())
        if (textAt(line.as_object(), "target") == "Equipment") ++pieces;
    EXPECT_EQ(pieces, 2);
    auto& offers = made.at("player_alchemy");
    EXPECT_EQ(textAt(offers, "tier2_hero_data").substr(0, 11), "2_Weapon_1 ");
    auto refreshed = post("/game/alchemy/refresh_hero", {{"tier", "2"}});
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_EQ(intAt(refreshed.at("player_alchemy"), "free_refresh_count"), 0);
}

// A new account has made nothing yet: every offer of every tier is still open to create.
TEST_F(SandboxTest, ANewAccountsAlchemyOffersAreAllOpen) {
    open();
    signIn();
    auto page = post("/game/alchemy/page");
    ASSERT_EQ(page.status, 200);
    for (int tier = 1; tier <= 4; ++tier) {
        auto data = textAt(page.at("player_alchemy"), "tier" + std::to_string(tier) + "_hero_data");
        EXPECT_EQ(data.find("_1 "), std::string::npos) << "tier " << tier << ": " << data;
    }
}

// A crest of these stats shows its value times a hundred as a percentage, and the first four multiply their stat by
// one plus the value: a row holds a fraction, as a value of 5 would read 500% and give six times the stat.
TEST_F(SandboxTest, CrestsOfPercentStatsHoldFractions) {
    open();
    const std::set<std::string> percent = {"Atk",      "MaxHp",   "Def",     "Penetration",
                                           "CritProb", "CritMag", "CritRes", "SkillProb"};
    auto& equipment = servers->tables().get("equipment").at("equipment_data_set").at("crest_value_prob_model");
    auto& emblem = servers->tables().get("emblem").at("emblem_model_set").at("crest_prob");
    int checked = 0;
    for (auto* rows : {&equipment, &emblem})
        for (auto& row : rows->as_array()) {
            auto stat = textAt(row.as_object(), "stat_type");
            if (!percent.contains(stat)) continue;
            ++checked;
            double value = row.at("value").to_number<double>();
            EXPECT_TRUE(value > 0 && value < 1)
                << "crest " << intAt(row.as_object(), "id") << " gives " << stat << " " << value;
        }
    EXPECT_GT(checked, 10);
}

// The crest odds popups show each stat's range from its lowest row to its highest: a stat with one row, or rows of one
// value, reads "4% ~ 4%".
TEST_F(SandboxTest, EveryCrestStatRollsInARangeOfTwoEnds) {
    open();
    auto& equipment = servers->tables().get("equipment").at("equipment_data_set").at("crest_value_prob_model");
    auto& emblem = servers->tables().get("emblem").at("emblem_model_set").at("crest_prob");
    for (auto* rows : {&equipment, &emblem}) {
        std::map<std::string, std::set<double>> values;
        for (auto& row : rows->as_array())
            values[textAt(row.as_object(), "stat_type")].insert(row.at("value").to_number<double>());
        EXPECT_GT(values.size(), 4u);
        for (auto& [stat, seen] : values) EXPECT_GT(seen.size(), 1u) << stat << " rolls one value only";
    }
}

}  // namespace
}  // namespace gear_actions_test
}  // namespace sandbox_testing
