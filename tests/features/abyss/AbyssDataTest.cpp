// The abyss's data: tables, the player's record, runes and layers, the bonuses and the altar.
#include <gtest/gtest.h>

#include <cmath>

#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/player/data/PlayerBeans.h"

namespace abyss_data_test {

using namespace features;
using engine::Json;
using D = AbyssDungeonDataSet;

namespace {

// The store is reached through static calls, so what one test loads would still be there for the
// next; resetting on both sides keeps each test independent of the order they run in. A test feeds
// JSON in through the loaders and setters, then reads the parsed result back through the getters.
class AbyssDataTest : public ::testing::Test {
protected:
    void SetUp() override { D::reset(); }
    void TearDown() override { D::reset(); }
    /// Tables with layer rows and five runes, one of each quality.
    static void loadLayers(const std::string& layers) {
        // The layer rows are spliced in as raw text, so the argument must be a complete JSON
        // array; the closing braces after it end the table set and the outer object. Runes 3 and 6
        // are both Epic, which lets a test mount or count two different kinds of one quality.
        D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{"const":[{"field":"max_battle","value":"5"}],
            "rune":[{"id":1,"quality":"Common"},{"id":2,"quality":"Rare"},{"id":3,"quality":"Epic"},
                    {"id":4,"quality":"Legendary"},{"id":5,"quality":"Peerless"},{"id":6,"quality":"Epic"}],
            "rune_inlaid_layer":)" +
                                 layers + "}}"));
    }
    // Callers pass the full set of mounted runes they want, not just the changed ones.
    static void inlay(const std::string& records) { D::SetPlayerAbyssRuneInlaidList(Json::parse(records)); }
};

TEST_F(AbyssDataTest, TheConstantsTheQualityChancesAndTheBossOfAFloor) {
    // The constants hold a repeated field, an unknown field, a bare number and an entry without a
    // value. Loading has to get past them all, and for the repeated field the later entry wins: 3,
    // then 4, gives 4.
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{
        "const":[{"field":"max_battle","value":"3"},{"field":"max_battle","value":"4"},{"field":"duck_atk_bonus_rate",
                 "value":"0.05"},{"field":"nonsense","value":"1"},7,{"field":"ticket_cost"}],
        "level_monster":[{"id":1,"monster_id":"201","attribute":"water","base_atk":"1.5E+003","base_life":"2000",
                          "base_def":"","group_effect_id_1":5,"group_effect_id_3":7},
                         {"id":2,"monster_id":"x1"},{"id":3,"monster_id":"3","attribute":"2"},
                         {"id":4,"monster_id":"4","attribute":" EARTH "},{"id":5,"monster_id":"5"}],
        "level_reward_rune_weight":[{"id":1,"Common":1,"Rare":2}]}})"));
    ASSERT_TRUE(D::GetConstModel());
    EXPECT_EQ(D::GetConstModel()->max_battle, 4);
    // The battle limit is also kept outside the constants row, and loading the tables must update
    // both.
    EXPECT_EQ(D::ABYSS_HERO_MAX_BATTLE_COUNT, 4);
    EXPECT_FLOAT_EQ(D::GetConstModel()->duck_atk_bonus_rate, 0.05f);
    EXPECT_EQ(D::GetConstModel()->ticket_cost, 0) << "an entry without a value sets nothing";

    // Weights 1 and 2 of a total of 3 become percents, and the exact comparison depends on the
    // order of the float arithmetic. Rounding 1/3 to float and then multiplying by 100 gives
    // 33.333336, while 100/3 in one step gives 33.333332. The list has five entries even though
    // the row names two qualities.
    auto chances = D::GetRuneProbabilities(1);
    ASSERT_EQ(chances.size(), 5u);
    EXPECT_EQ(chances[0].second, 33.333336f);
    EXPECT_EQ(chances[1].second, 66.66667f);
    EXPECT_EQ(chances[4].second, 0.0f);
    EXPECT_EQ(D::GetRuneProbabilities(9).size(), 5u) << "no weights: five names at nothing";

    // The row's numbers arrive as text: "1.5E+003" reads as 1500 and an empty defence as 0.
    auto boss = D::GetAbyssBossModel(1);
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->monster_id, 201);
    EXPECT_EQ(boss->attribute, foundation::Attribute::Water);
    EXPECT_EQ(boss->def, 0.0f);
    EXPECT_EQ(boss->max_level, 2);
    EXPECT_EQ(boss->atk, BBNumber(1500));
    EXPECT_FALSE(D::GetAbyssBossModel(2)) << "a monster id with letters makes no boss";
    // The element is read by its name alone: a number names none, and none is fire.
    EXPECT_EQ(D::GetAbyssBossModel(3)->attribute, foundation::Attribute::Fire);
    // Blanks round the name and its letter case do not matter, unlike the season states, where
    // "Running" is not "running".
    EXPECT_EQ(D::GetAbyssBossModel(4)->attribute, foundation::Attribute::Earth);
    EXPECT_EQ(D::GetAbyssBossModel(5)->attribute, foundation::Attribute::Fire);
    // The row sets the first and third effect but not the second; the list closes the gap instead
    // of holding a zero.
    EXPECT_EQ(D::GetBossBuffList(1), (std::vector<int>{5, 7}));
    EXPECT_TRUE(D::GetBossBuffList(9).empty());

    // Loading again replaces the earlier tables, so the limit of 4 from the first load must not
    // linger.
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{}})"));
    EXPECT_EQ(D::ABYSS_HERO_MAX_BATTLE_COUNT, 0) << "without a battle limit in the tables the limit is 0";
}

// The whole text has to be a number, so "12x" does not pass as 12. The largest int still fits,
// while 99999999999 overflows and gives no id.
TEST_F(AbyssDataTest, AFloorsMonsterIsAWholeNumberThatFitsOrNone) {
    // The floor list's picture and the boss card read the floor's monster by this one rule.
    struct Case {
        const char* text;
        std::optional<int> id;
    } cases[] = {{"201", 201},
                 {"-3", -3},
                 {"", std::nullopt},
                 {"12x", std::nullopt},
                 {"4.5", std::nullopt},
                 {"99999999999", std::nullopt},
                 {"2147483647", 2147483647}};
    for (auto& c : cases) {
        LevelMonsterModel row;
        row.monster_id = c.text;
        // Comparing optionals keeps "no monster" apart from a monster with id 0.
        EXPECT_EQ(row.MonsterId(), c.id) << c.text;
    }
}

TEST_F(AbyssDataTest, SeasonStatesHeroLimitsAndTheSeasonChest) {
    // State names match by exact letter case, and text that names no state falls back to Undone.
    struct Case {
        const char* text;
        AbyssSeasonState state;
    } cases[] = {{"running", AbyssSeasonState::Running},
                 {"Running", AbyssSeasonState::Undone},
                 {"calculating", AbyssSeasonState::Calculating},
                 {"", AbyssSeasonState::Undone}};
    for (auto& c : cases) EXPECT_EQ(AbyssSeasonStateOf(c.text), c.state) << c.text;
    AbyssSeason season;
    season.state = "waiting";
    AbyssDailySeason day;
    day.state = "done";
    EXPECT_EQ(season.GetState(), AbyssSeason::SeasonState::Waiting);
    EXPECT_EQ(day.GetState(), AbyssDailySeason::SeasonState::Done);

    // No tables are loaded here, so the limit is set by hand. It must be in place before the list
    // is read, because a bare hero id such as 12 stands for a hero who has used up the limit and
    // reads back as 5 battles.
    D::ABYSS_HERO_MAX_BATTLE_COUNT = 5;
    D::SetPlayerAbyssPartyList(Json::parse(
        R"([12,{"hero_id":7,"battle_count":2},{"hero_id":0,"battle_count":5},"9",{"hero_id":41,"battle_count":4}])"));
    EXPECT_EQ(D::GetHeroBattleCount(12), 5);
    EXPECT_EQ(D::GetHeroBattleCount(7), 2);
    EXPECT_EQ(D::GetHeroBattleCount(9), 0);
    // Hero 41 stands in two places of the party and is counted for each: 4 + 2 = 6. The count is
    // not held at the limit of 5.
    D::AddBattleHeroesToBlockList(Json::parse(R"({"hero_1":41,"hero_2":0,"hero_3":41,"hero_4":"x"})"));
    EXPECT_EQ(D::GetHeroBattleCount(41), 6);
    // A hero is barred once the count reaches the limit or passes it: 12 at 5 and 41 at 6 are, 7
    // at 2 is not.
    auto barred = D::GetBlockHeroList();
    EXPECT_TRUE(barred.count(12) && barred.count(41));
    EXPECT_FALSE(barred.count(7));

    // The black cash is larger than a 32-bit int can hold, the empty ticket text reads as 0, and
    // the bare 5 among the resource rewards is dropped, which leaves one entry.
    D::SetPlayerAbyssRollbackReward(Json::parse(
        R"({"reward_ticket":"","reward_blackcash":5000000000,"claimed":0,"random_resource_rewards":[{"reward_id":3,"count":0},5]})"));
    auto chest = D::GetPlayerAbyssRollbackReward();
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->reward_ticket, 0);
    EXPECT_EQ(chest->reward_blackcash, 5000000000LL);
    EXPECT_EQ(chest->random_resource_rewards.size(), 1u);
    // The black cash alone makes this chest worth opening, since its one resource reward has a
    // count of 0.
    EXPECT_TRUE(D::ShouldAutoOpenRollbackClaim());
    D::SetPlayerAbyssRollbackReward(Json::parse(R"({"random_resource_rewards":[{"reward_id":3,"count":0}]})"));
    EXPECT_TRUE(D::CanClaimRollbackReward());
    EXPECT_FALSE(D::ShouldAutoOpenRollbackClaim()) << "nothing to give: the page does not open it by itself";
    D::SetPlayerAbyssRollbackReward(Json());
    EXPECT_FALSE(D::GetPlayerAbyssRollbackReward()) << "a page without the chest drops an unclaimed one";
    // Whether a null reply clears the chest depends on the claimed flag: the unclaimed one above
    // is dropped, this one is kept.
    D::SetPlayerAbyssRollbackReward(Json::parse(R"({"claimed":1})"));
    D::SetPlayerAbyssRollbackReward(Json());
    EXPECT_TRUE(D::HasClaimedRollbackReward()) << "a claimed chest stays to show its state";
}

TEST_F(AbyssDataTest, TheStockTakesOffTheAltarsRunesAndARecountKeepsEveryEntry) {
    // The altar is filled before the bag's list arrives, so its runes can be taken off the
    // incoming count. Two slots hold copies of rune 11, so 3 becomes 1. The third slot names rune
    // 12 but has no instance, so it does not count as filled.
    D::SetAbyssDuckPanel(Json::parse(
        R"({"slots":[{"slot_index":0,"rune_instance_id":9,"rune_id":11},{"slot_index":1,"rune_instance_id":10,"rune_id":11},
                     {"slot_index":2,"rune_instance_id":null,"rune_id":12}]})"));
    D::SetPlayerAbyssRuneList(Json::parse(R"([{"rune_id":11,"count":3},{"rune_id":12,"count":1}])"));
    EXPECT_EQ(D::GetPlayerAbyssRune(11)->count, 1);
    EXPECT_EQ(D::GetPlayerAbyssRune(12)->count, 1) << "an empty altar slot takes nothing";
    // One copy less the altar's two would be -1; the count stops at 0.
    D::SetPlayerAbyssRuneList(Json::parse(R"([{"rune_id":11,"count":1}])"));
    EXPECT_EQ(D::GetPlayerAbyssRune(11)->count, 0) << "never below nothing";
    // A rune a box grants comes with the servers' whole count: the altar's two copies are not in the bag either.
    D::SetPlayerAbyssRune(foundation::Bean::makeBean<PlayerAbyssRune>(Json::parse(R"({"rune_id":11,"count":4})")));
    EXPECT_EQ(D::GetPlayerAbyssRune(11)->count, 2);
    D::SetPlayerAbyssRune(foundation::Bean::makeBean<PlayerAbyssRune>(Json::parse(R"({"rune_id":12,"count":2})")));
    EXPECT_EQ(D::GetPlayerAbyssRune(12)->count, 2);

    // The altar is emptied first so that its deduction plays no part in the recount below.
    D::SetAbyssDuckPanel(Json());
    D::SetPlayerAbyssRuneList(Json::parse(R"([{"rune_id":11,"count":9},{"rune_id":13,"count":4}])"));
    D::SetPlayerAbyssRuneInstanceList(Json::parse(
        R"([{"id":1,"rune_id":11,"status":"in_bag"},{"id":2,"rune_id":11,"status":"in_bag"},{"id":3,"rune_id":12,"status":"inlaid"}])"));
    D::SetPlayerAbyssRuneInlaidList(Json::parse(
        R"([{"id":5,"layer_id":1,"slot_id":1,"rune_id":12},{"id":6,"layer_id":2,"slot_id":1,"rune_id":0}])"));
    // The recount overwrites the listed counts with what the instances show. Rune 11 goes from 9
    // to its two instances. Rune 12 is present both as an inlaid instance and as a mounted record,
    // yet counts once. Rune 13 has no instance and drops to 0, but its entry stays and can still
    // be read.
    D::RecalculatePlayerAbyssRuneCountFromInstances();
    EXPECT_EQ(D::GetPlayerAbyssRune(11)->count, 2);
    EXPECT_EQ(D::GetPlayerAbyssRune(12)->count, 1);
    EXPECT_EQ(D::GetPlayerAbyssRune(13)->count, 0);

    // Without a snapshot the answer is -1, which a caller can tell from the 0 given for a rune
    // that a present snapshot does not list.
    D::SetServerRuneCountSnapshot(Json());
    EXPECT_EQ(D::GetRuneCountFromServerSnapshot(11), -1);
    // For a rune listed twice the first entry counts, the reverse of the repeated constant in the
    // tables.
    D::SetServerRuneCountSnapshot(Json::parse(R"([{"rune_id":11,"count":3},{"rune_id":11,"count":5}])"));
    EXPECT_EQ(D::GetRuneCountFromServerSnapshot(11), 3);
    EXPECT_EQ(D::GetRuneCountFromServerSnapshot(12), 0);
    // The daily count is read as every whole number of a reply is: blanks round it and a plus sign are fine.
    for (auto [text, count] : std::vector<std::pair<const char*, int>>{
             {"3", 3}, {" 3 ", 3}, {"3 ", 3}, {"+3", 3}, {"-2", 0}, {"", 0}, {"three", 0}, {"2.5", 0}})
        EXPECT_EQ(D::ParseDailyCount(std::string(text)), count) << '"' << text << '"';
    EXPECT_EQ(D::ParseDailyCount(std::nullopt), 0);
}

TEST_F(AbyssDataTest, AMountReplacesItsSlotAndALayersListIsTheStoresOwn) {
    auto record = [](const char* json) { return foundation::Bean::makeBean<PlayerAbyssRuneInlaid>(Json::parse(json)); };
    // Records are matched by layer and slot, not by their own id: record 8 pushes out record 7 in
    // slot 2, while record 9 goes beside it in slot 4.
    D::SetPlayerAbyssRuneInlaid(record(R"({"id":7,"layer_id":3,"slot_id":2,"rune_id":11})"));
    ASSERT_EQ(D::GetPlayerAbyssRuneInlaidByLayerId(3).size(), 1u) << "a layer without a list gets one";
    D::SetPlayerAbyssRuneInlaid(record(R"({"id":8,"layer_id":3,"slot_id":2,"rune_id":12})"));
    D::SetPlayerAbyssRuneInlaid(record(R"({"id":9,"layer_id":3,"slot_id":4,"rune_id":13})"));
    // Binding with auto&& keeps a returned reference as a reference. A plain auto would copy the
    // list, and the push_back below would then never reach the store.
    auto&& layer = D::GetPlayerAbyssRuneInlaidByLayerId(3);
    ASSERT_EQ(layer.size(), 2u);
    EXPECT_EQ(layer[0]->id, 8) << "another record for the same slot takes its place";
    EXPECT_EQ(layer[1]->slot_id, 4);
    // The list handed out is the layer's own: what is added to it is in the store.
    layer.push_back(record(R"({"id":10,"layer_id":3,"slot_id":5,"rune_id":14})"));
    EXPECT_EQ(D::GetPlayerAbyssRuneInlaidList().size(), 3u);
    // For an unknown layer the caller gets an empty list that is not tied to the store, so an
    // entry pushed into it is lost and the total stays at 3.
    auto&& unseen = D::GetPlayerAbyssRuneInlaidByLayerId(6);
    EXPECT_TRUE(unseen.empty());
    unseen.push_back(record(R"({"id":11,"layer_id":6,"slot_id":1,"rune_id":15})"));
    EXPECT_EQ(D::GetPlayerAbyssRuneInlaidList().size(), 3u) << "a layer never seen is not stored";
    EXPECT_TRUE(D::GetPlayerAbyssRuneInlaidByLayerId(6).empty());
    D::DownLevelRune(3);
    EXPECT_TRUE(D::GetPlayerAbyssRuneInlaidByLayerId(3).empty());
    EXPECT_EQ(D::GetPlayerAbyssRuneInlaidByLayerAndSlot(3, 2), nullptr);
}

TEST_F(AbyssDataTest, LayersOpenByFloorAndDemandAndRemovalsTogetherMayNotCloseTheNext) {
    // A layer's quality demand is checked against the runes in the layer before it: layer 2 needs
    // floor 30 and three runes of Epic or better in layer 1.
    loadLayers(R"([{"id":1},{"id":2,"unlock_layers":30,"upper_level_quality":"Epic","upper_level_amount":3},
                  {"id":3,"unlock_layers":0,"upper_level_quality":"none","upper_level_amount":1},
                  {"id":4,"upper_level_quality":"None","upper_level_amount":5}])");
    EXPECT_TRUE(D::IsRuneInlaidLayerUnlocked(1)) << "layer one opens without a player record";
    D::SetPlayerAbyss(Json::parse(R"({"floor":31,"best_floor":30})"));
    // Epic and Legendary qualify and Rare does not, so the count is two. The next set puts a
    // Peerless rune in slot 3 and reaches three.
    inlay(R"([{"id":1,"layer_id":1,"slot_id":1,"rune_id":3},{"id":2,"layer_id":1,"slot_id":2,"rune_id":4},
             {"id":3,"layer_id":1,"slot_id":3,"rune_id":2}])");
    EXPECT_FALSE(D::IsRuneInlaidLayerUnlocked(2)) << "two of three Epic or better";
    inlay(R"([{"id":1,"layer_id":1,"slot_id":1,"rune_id":3},{"id":2,"layer_id":1,"slot_id":2,"rune_id":4},
             {"id":3,"layer_id":1,"slot_id":3,"rune_id":5},{"id":4,"layer_id":2,"slot_id":1,"rune_id":1}])");
    EXPECT_TRUE(D::IsRuneInlaidLayerUnlocked(2));
    EXPECT_TRUE(D::IsRuneInlaidLayerUnlocked(3)) << "lower-case none is a demand any rune meets";
    // Layer 3 holds no rune and the row asks for five, yet layer 4 opens: with None the amount is
    // not looked at.
    EXPECT_TRUE(D::IsRuneInlaidLayerUnlocked(4)) << "the word None is no demand";
    EXPECT_EQ(D::GetHighestInlaidLayerId(), 2);
    // Taking slot 3 would leave two qualifying runes where three are needed, and layer 2 holds a
    // rune that would end up in a closed layer.
    EXPECT_FALSE(D::CanUnmountRuneWithoutLockingNextLayer(1, 3)) << "one of exactly three qualifying runes";
    EXPECT_FALSE(D::CanUnmountAllRunesInLayerWithoutLockingNextLayer(1));

    // A fourth Epic rune: each one alone may go, but two together would close layer two.
    inlay(R"([{"id":1,"layer_id":1,"slot_id":1,"rune_id":3},{"id":2,"layer_id":1,"slot_id":2,"rune_id":4},
             {"id":3,"layer_id":1,"slot_id":3,"rune_id":5},{"id":5,"layer_id":1,"slot_id":4,"rune_id":6},
             {"id":4,"layer_id":2,"slot_id":1,"rune_id":1}])");
    EXPECT_TRUE(D::CanUnmountRuneWithoutLockingNextLayer(1, 3));
    EXPECT_TRUE(D::CanUnmountRuneWithoutLockingNextLayer(1, 4));
    // The third argument lists slots of the same layer that are to be emptied as well. With slots
    // 3 and 4 both gone, four qualifying runes become two, below the three that layer 2 needs.
    EXPECT_FALSE(D::CanUnmountRuneWithoutLockingNextLayer(1, 4, {3}));
    D::DownLevelRune(2);
    EXPECT_TRUE(D::CanUnmountAllRunesInLayerWithoutLockingNextLayer(1)) << "an empty next layer holds nothing";
}

TEST_F(AbyssDataTest, BossReductionsSaturateAndTheAltarShowsRoundedPercents) {
    // The expected rates follow 1 - 0.2^(a/600): 300 gives 1 - 0.2^0.5 = 0.5528 and 600 gives 0.8.
    // A negative total gives 0 instead of a negative rate.
    struct Case {
        float a, rate;
    } cases[] = {{0, 0}, {-5, 0}, {60, 0.14866006f}, {300, 0.5527864f}, {600, 0.8f}, {1200, 0.96f}};
    for (auto& c : cases) EXPECT_NEAR(D::ComputeAbyssRuneReductionRateFromTotalA(c.a, 0.2f), c.rate, 1e-6f) << c.a;
    // With a base of 1 the power stays 1 whatever the total, so nothing is reduced.
    EXPECT_EQ(D::ComputeAbyssRuneReductionRateFromTotalA(300, 1.0f), 0.0f);
    // A total of 1200 works out at 0.96, above the 0.8 that the boss combat getter lets through;
    // 60 stays under the cap and passes unchanged.
    D::SetPlayerAbyssRuneEffectBonus(Json::parse(R"({"HPReduction":1200,"DefenseReduction":60,"Life":0.5})"));
    EXPECT_FLOAT_EQ(D::GetAbyssRuneHpReductionRateForBossCombat(), 0.8f) << "capped";
    EXPECT_NEAR(D::GetAbyssRuneDefenseReductionRateForBossCombat(), 0.14866006f, 1e-6f);
    EXPECT_EQ(D::GetAbyssRuneEffectBonus(foundation::StatType::MaxHp), BBNumber(0.5f));
    EXPECT_EQ(D::GetAbyssRuneEffectBonus(foundation::StatType::AtkSpd), BBNumber::Zero);

    // Both values are exact in binary, so these are true halves, and they round to the even
    // neighbour: 12.5 to 12 and 37.5 to 38. A multiplier below 1 shows 0, not a negative bonus.
    EXPECT_EQ(D::MultiplierToBonusPercent(1.125f), 12);
    EXPECT_EQ(D::MultiplierToBonusPercent(1.375f), 38);
    EXPECT_EQ(D::MultiplierToBonusPercent(0.9f), 0);
    D::initModel(Json::parse(R"({"abyss_dungeon_model_set":{"slot_buff":[{"id":1,"min_slot":1,"max_slot":2,"atk":10},
        {"id":2,"min_slot":3,"max_slot":3,"atk":20}],"const":[{"field":"duck_atk_bonus_rate","value":"0.05"}]}})"));
    // The slot indexes count from 0 while the buff rows count from 1. Indexes 0 and 1 fall in the
    // 10 % row, index 2 in the 20 % row, and index 7 in none, so the multiplier is 1.1 * 1.1 * 1.2
    // = 1.452. The weight loses its fraction instead of being rounded.
    D::SetAbyssDuckPanel(Json::parse(
        R"({"duck_weight":61.9,"slots":[{"slot_index":0,"rune_instance_id":1,"rune_id":1},{"slot_index":1,"rune_instance_id":2,"rune_id":1},
            {"slot_index":2,"rune_instance_id":3,"rune_id":1},{"slot_index":7,"rune_instance_id":4,"rune_id":1}]})"));
    auto panel = D::GetAbyssDuckPanel();
    EXPECT_EQ(panel->duck_weight, 61);
    EXPECT_NEAR(D::CalcDuckMainWorldAtkMultiplier(panel.tryGet()), 1.452f, 1e-5f);
    EXPECT_EQ(D::GetDuckMainWorldAtkPercent(panel.tryGet()), 45);
    // The runes compound instead of adding up: 1.05^4 = 1.2155, shown as 22, where a plain sum
    // would give 20.
    EXPECT_EQ(D::GetDuckAbyssBonusPercent(panel.tryGet(), foundation::StatType::Atk), 22)
        << "four runes at 5 % each, whatever their slot";
    // The damage log works out a hit before the altar's share.
    EXPECT_NEAR(D::LogDuckMainWorldCombatDamage(*panel, BBNumber(1452)).toDouble(), 1000, 0.5);
    EXPECT_EQ(D::LogDuckAbyssCombatDamage(*panel, BBNumber(1000)), BBNumber(1000)) << "no abyss record, no gate open";
    // Once a player record exists the altar's share is divided out: 1000 / 1.2155 is about 822.7.
    D::SetPlayerAbyss(Json::parse(R"({"floor":1,"best_floor":1})"));
    EXPECT_NEAR(D::LogDuckAbyssCombatDamage(*panel, BBNumber(1000)).toDouble(), 1000 / std::pow(1.05, 4), 0.5);
}

TEST_F(AbyssDataTest, TheOwnProfileCarriesTheBestFloorTheHiddenRunesAndTheRunesByQuality) {
    // No layer is needed here; the call is for the rune table, which gives each rune id its
    // quality.
    loadLayers("[]");
    D::SetPlayerAbyss(Json::parse(R"({"floor":31,"best_floor":30})"));
    D::SetPlayerAbyssAtk(Json::parse(R"({"hide_rune":1})"));
    // Two epic kinds add up; a rune without a table row counts nowhere.
    D::SetPlayerAbyssRuneList(Json::parse(R"([{"id":1,"rune_id":3,"count":2},{"id":2,"rune_id":6,"count":5},
        {"id":3,"rune_id":1,"count":4},{"id":4,"rune_id":99,"count":7}])"));
    PlayerInfo info;
    // The player passed in is blank, so the abyss fields checked below come from the store. The
    // quality map has entries just for qualities the player owns: runes 3 and 6 give Epic 2 + 5 =
    // 7, and no zero is written for Rare.
    info.CreatePlayerInfo(Player{});
    EXPECT_EQ(info.abyss_max_floor, 30);
    EXPECT_EQ(info.current_abyss_ranking, -1);
    EXPECT_EQ(info.abyss_hide_rune, 1);
    EXPECT_EQ(info.abyss_rune_quality_count, (std::map<std::string, int>{{"Common", 4}, {"Epic", 7}}));

    // With the store emptied, the same call must cope without tables or a player record and fall
    // back to zeros and an empty map.
    D::reset();
    PlayerInfo none;
    none.CreatePlayerInfo(Player{});
    EXPECT_EQ(none.abyss_max_floor, 0);
    EXPECT_EQ(none.abyss_hide_rune, 0);
    EXPECT_TRUE(none.abyss_rune_quality_count.empty());
}

}  // namespace

}  // namespace abyss_data_test
