// The island mark's tables and pure rules: the numbering of types, stages and stars, the lookups with their shared
// stage rows, merged cost lines, the stars' effect values, texts and battle effects; then the opening and raising
// checks in their order, the levels the owned items pay for, a guard's level spread over its stars, how bonuses
// combine, who may take over a swapped ladder, and the mark's texts.
#include <gtest/gtest.h>

#include "features/battle/data/CombatEffectData.h"
#include "features/contents/islands/concentrate/IslandsConcentrateRules.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/screens/PageIslandConcentrate.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace islands_concentrate_test {

using namespace features;
using engine::Json;

namespace {

using Rules = IslandsConcentrateRules;

/// Type 1 with its own stages 101 and 102; a bare stage 3 for every type; type 2 with its own stage 201.
const char* kTables = R"({"islands_model_set":{
  "hero_concentrate":[{"type_id":2,"type_name":"B"},{"type_id":1,"type_name":"A"},{"type_id":0}],
  "hero_concentrate_stage":[{"stage_id":102,"stage_name":"a2","unlock_tarrant_star":7},
    {"stage_id":101,"stage_name":"a1","stage_ascend_item_type":"islmeteorstone","stage_ascend_item_num":5},
    {"stage_id":3,"stage_name":"shared3"},{"stage_id":201,"stage_name":"b1"}],
  "hero_concentrate_star":[
    {"star_id":100002,"belong_stage_id":101,"star_index":2,"level_up_id":7,"max_level":0},
    {"star_id":100001,"belong_stage_id":101,"star_index":1,"level_up_id":7,"max_level":5,"initial_value":0.05,
     "per_level_add_value":0.05,"desc":"攻击+{0}\n","data":"Aura|StatType:Atk Value:{v1} TargetKey:CasterSelf"},
    {"star_id":100003,"belong_stage_id":2,"star_index":1,"initial_value":0.1,"per_level_add_value":9,
     "per_level_add_value_2":0.1,"data_2":"Aura|StatType:Def Value:{v1} TargetKey:CasterSelf","desc_2":"防御{0}",
     "data":"Aura|StatType:Atk Value:1 TargetKey:CasterSelf","desc":"x"},
    {"star_id":200001,"belong_stage_id":201,"star_index":1}],
  "hero_concentrate_star_item":[{"id":7,"item_type":"IslMeteorStone","item_id":1,"item_num":3},
    {"id":7,"item_id":1,"item_num":2},{"id":7,"item_type":"IslConcCrystal","item_id":1,"item_num":4},
    {"id":7,"item_id":2,"item_num":0}],
  "hero_concentrate_collect":[{"star_id":2,"atk_value":0.2},{"star_id":1,"atk_value":0.1},{"star_id":0}]}})";

// Loads the tables above into IslandsDataSet before each test. The data set is reached through
// static calls and so outlives a fixture, which is why setting up and tearing down both call
// InitModel.
class IslandsConcentrateTest : public testing_support::EngineTest {
protected:
    // The engine fixture is brought up first and taken down last, so both InitModel calls run
    // while it is up.
    void SetUp() override {
        EngineTest::SetUp();
        IslandsDataSet::InitModel(Json::parse(kTables));
    }
    void TearDown() override {
        // Initialises the set again from an empty object, so that the next test does not start
        // from these rows.
        IslandsDataSet::InitModel(engine::Json::parse("{}"));
        EngineTest::TearDown();
    }
};

// A stage id is type * 100 + index, so type 1, index 2 gives 102. A type of 0 or below leaves the
// bare index (-1 with 5 gives 5), and index 0 gives 0 whatever the type, not 300 for type 3.
TEST_F(IslandsConcentrateTest, StageIdsNumberTypesAndIndexesAndABareRowServesEveryType) {
    struct {
        int type, index, id;
    } ids[] = {{1, 2, 102}, {0, 4, 4}, {3, 0, 0}, {-1, 5, 5}};
    for (auto& c : ids) EXPECT_EQ(IslandsDataSet::MakeConcentrateStageId(c.type, c.index), c.id);
    EXPECT_EQ(IslandsDataSet::GetConcentrateStageIndex(0), 0);
    EXPECT_EQ(IslandsDataSet::GetConcentrateStageIndex(7), 7);
    // Taking an id apart reverses the numbering: 305 is index 5 of type 3. An id below 100 is its
    // own index and has type 0, as 7 and 99 show.
    EXPECT_EQ(IslandsDataSet::GetConcentrateStageIndex(305), 5);
    EXPECT_EQ(IslandsDataSet::GetConcentrateTypeFromStageId(99), 0);
    EXPECT_EQ(IslandsDataSet::GetConcentrateTypeFromStageId(305), 3);
    EXPECT_EQ(IslandsDataSet::GetNextConcentrateStageId(1, 101), 102);

    EXPECT_EQ(IslandsDataSet::GetConcentrateStageModel(1, 2)->stage_name, "a2");
    // The type's own row wins, and the bare row of the same index is the fallback: there is no
    // 203, so row 3 answers. The next line does the same for type 5, which is not even in the type
    // table.
    EXPECT_EQ(IslandsDataSet::GetConcentrateStageModel(2, 3)->stage_name, "shared3");
    EXPECT_EQ(IslandsDataSet::GetConcentrateStageModel(503)->stage_name, "shared3");
    EXPECT_EQ(IslandsDataSet::GetConcentrateStageModel(1)->stage_name, "a1");  // any type's first stage
    // One type never borrows another's row here: 102 exists, but type 2 has neither 202 nor a bare
    // 2, so the result is null.
    EXPECT_FALSE(IslandsDataSet::GetConcentrateStageModel(202));
    EXPECT_FALSE(IslandsDataSet::GetConcentrateStageModel(0));
    // The item type's name is matched without regard to case, as the table spells it all in lower
    // case.
    EXPECT_EQ(IslandsDataSet::GetConcentrateStageModel(101)->stageAscendItemType,
              foundation::ResultItemTarget::IslMeteorStone);
    // Row 102 names no item type, and a stage then falls back to the crystal.
    EXPECT_EQ(IslandsDataSet::GetConcentrateStageModel(102)->stageAscendItemType,
              foundation::ResultItemTarget::IslConcCrystal);

    // The hero's ceiling against the table's: type 1 reaches 3 through the bare row, type 2 the same.
    EXPECT_EQ(IslandsDataSet::GetMaxConcentrateStageIndex(1, 105), 3);
    // The result is the smaller of the hero's ceiling and what the table holds: 105 allows index 5
    // but the rows end at 3, while 102 stops at 2. A ceiling of 0 still gives 1.
    EXPECT_EQ(IslandsDataSet::GetMaxConcentrateStageIndex(1, 102), 2);
    EXPECT_EQ(IslandsDataSet::GetMaxConcentrateStageIndex(2, 0), 1);

    // The row with type_id 0 is dropped and the rest are sorted by id, so A comes first although B
    // is listed first.
    auto types = IslandsDataSet::GetConcentrateTypeList();
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0]->type_name, "A");
    // Stages are sorted by their raw id, which puts the bare row 3 ahead of 101, 102 and 201.
    auto stages = IslandsDataSet::GetConcentrateStageList();
    ASSERT_EQ(stages.size(), 4u);
    EXPECT_EQ(stages.front()->stage_id, 3);
}

TEST_F(IslandsConcentrateTest, StarsAreFoundByTypeAndStageAndTheirCostLinesMerge) {
    auto stage1 = IslandsDataSet::GetConcentrateStars(1, 101);
    ASSERT_EQ(stage1.size(), 2u);
    // Stars come back by star_index, not in table order: 100002 is listed first but has index 2.
    EXPECT_EQ(stage1[0]->star_id, 100001);
    EXPECT_EQ(IslandsDataSet::GetConcentrateStars(1, 1).size(), 2u);  // a bare index finds the same stars
    auto ordered = IslandsDataSet::GetConcentrateStarsOrdered(1);
    ASSERT_EQ(ordered.size(), 3u);
    // This star's stage id is the bare 2, which names no type, so in its row only the star id can
    // tie it to type 1. It sorts after both stars of stage 1.
    EXPECT_EQ(ordered[2]->star_id, 100003);
    EXPECT_EQ(IslandsDataSet::GetConcentrateStarModel(200001)->concentrateTypeId, 2);

    auto& cost = IslandsDataSet::GetConcentrateStarCost(7);
    ASSERT_EQ(cost.size(), 2u);  // the two meteor stone lines are one, the line of 0 is dropped
    EXPECT_EQ(cost[0]->itemType, foundation::ResultItemTarget::IslMeteorStone);
    // The second line names no item type yet adds to the first, 3 + 2 = 5, so a cost line defaults
    // to the meteor stone where a stage row defaults to the crystal.
    EXPECT_EQ(cost[0]->item_num, 5);
    EXPECT_EQ(cost[1]->item_num, 4);
    EXPECT_TRUE(IslandsDataSet::GetConcentrateStarCost(8).empty());

    auto& collect = IslandsDataSet::GetConcentrateCollectModelList();
    // The row with star_id 0 is dropped and the others are sorted by star_id, so the 0.1 of level
    // 1 comes before the 0.2 listed first.
    ASSERT_EQ(collect.size(), 2u);
    EXPECT_FLOAT_EQ(collect[0]->atk_value, 0.1f);

    // Without a table set the rows go, but the collection levels stay.
    IslandsDataSet::ApplyConcentrateModels({});
    EXPECT_FALSE(IslandsDataSet::GetConcentrateStarModel(100001));
    EXPECT_EQ(IslandsDataSet::GetConcentrateCollectModelList().size(), 2u);
}

TEST_F(IslandsConcentrateTest, AStarsEffectsFollowItsFormAndLevel) {
    auto single = IslandsDataSet::GetConcentrateStarModel(100001);
    EXPECT_FALSE(single->HasIndexedEffectConfig());
    EXPECT_FLOAT_EQ(single->GetEffectValue(0), 0.05f);
    // The value is the initial one plus the step times the level: 0.05 + 3 * 0.05 = 0.2. Level 0
    // therefore gives 0.05, not nothing.
    EXPECT_FLOAT_EQ(single->GetEffectValue(3), 0.2f);
    // The line break in the template turns into the separator, even at the very end of the text.
    EXPECT_EQ(single->GetDesc(3), "攻击+20%、");
    // The pieces join with the mark's own separator, whatever a language's texts would use for a list.
    foundation::Locale::localeDataSet("COMMON.LIST_SEPARATOR||, ");
    EXPECT_EQ(single->GetDesc(3), "攻击+20%、");
    // A star at level 0 has a value to display but gives no battle effect.
    EXPECT_TRUE(single->MakeCombatEffectData(0).empty());
    auto effects = single->MakeCombatEffectData(1);
    ASSERT_EQ(effects.size(), 1u);
    // {v1} is replaced by the value at the given level, 0.05 + 1 * 0.05, before the effect's
    // fields are read.
    EXPECT_EQ(effects[0]->dataDict.get("Value"), "0.1");

    // Only the second effect is filled: the single-effect fields are ignored.
    auto indexed = IslandsDataSet::GetConcentrateStarModel(100003);
    // Filling data_2 and desc_2 is enough to switch the row to the indexed form.
    EXPECT_TRUE(indexed->HasIndexedEffectConfig());
    EXPECT_FLOAT_EQ(indexed->GetEffectValue(0, 2), 0.1f);
    // The second effect has its own step but starts from the shared initial_value: 0.1 + 2 * 0.1 =
    // 0.3.
    EXPECT_FLOAT_EQ(indexed->GetEffectValue(2, 2), 0.3f);
    // The row's per_level_add_value of 9 belongs to the single form; if it counted here, the
    // result would be 18.1.
    EXPECT_FLOAT_EQ(indexed->GetEffectValue(2), 0.1f);  // the first effect adds nothing per level
    EXPECT_EQ(indexed->GetDesc(2), "防御30%");
    auto second = indexed->MakeCombatEffectData(2);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->dataDict.get("StatType"), "Def");
}

TEST(IslandsConcentrateRulesTest, StageAndStarChecksReportTheFirstReasonInOrder) {
    using S = ConcentrateStageBlockReason;
    // Apart from the second and the last, each row fails the check it names and later ones too, so
    // a changed order of checks would show up as a different reason.
    struct {
        bool opened, next;
        int star, equip, reveal;
        bool needPrev, prevMaxed;
        int owned, required;
        S reason;
    } stages[] = {
        {true, false, 0, 0, 0, true, false, 0, 9, S::AlreadyOpened},
        {false, false, 9, 9, 9, false, false, 9, 1, S::NotNextStage},
        {false, true, 4, 0, 0, true, false, 0, 9, S::TarrantStar},
        {false, true, 5, 1, 0, true, false, 0, 9, S::Equip},
        {false, true, 5, 2, 0, true, false, 0, 9, S::Reveal},
        {false, true, 5, 2, 3, true, false, 0, 9, S::PreviousStage},
        {false, true, 5, 2, 3, true, true, 8, 9, S::Cost},
        {false, true, 5, 2, 3, false, false, 0, 0, S::None},
    };
    for (auto& c : stages) {
        // The fixed requirements are 5 stars, 2 pieces of equipment and 3 reveals. They are
        // inclusive: the last row meets them exactly and passes, with a cost of 0 against 0 owned.
        auto e = Rules::EvaluateStage(c.opened, c.next, c.star, 5, c.equip, 2, c.reveal, 3, c.needPrev, c.prevMaxed,
                                      c.owned, c.required);
        EXPECT_EQ(e.BlockReason, c.reason) << static_cast<int>(c.reason);
        EXPECT_EQ(e.CanOpen(), c.reason == S::None);
    }

    using T = ConcentrateStarBlockReason;
    // A maximum of 0 counts as already reached, so a star without levels reports MaxLevel. The
    // last row passes with prevMaxed false because needPrev is false, and 9 of 10 still leaves one
    // level to gain.
    struct {
        bool opened;
        int level, max;
        bool needPrev, prevMaxed, configured, affordable;
        T reason;
    } stars[] = {
        {false, 10, 10, true, false, false, false, T::StageNotOpened},
        {true, 10, 10, false, false, true, true, T::MaxLevel},
        {true, 0, 0, false, false, true, true, T::MaxLevel},
        {true, 3, 10, true, false, true, true, T::PreviousStar},
        {true, 3, 10, true, true, false, false, T::CostNotConfigured},
        {true, 3, 10, false, false, true, false, T::Cost},
        {true, 9, 10, false, false, true, true, T::None},
    };
    for (auto& c : stars) {
        auto e = Rules::EvaluateStar(c.opened, c.level, c.max, c.needPrev, c.prevMaxed, c.configured, c.affordable);
        EXPECT_EQ(e.BlockReason, c.reason) << static_cast<int>(c.reason);
        EXPECT_EQ(e.CanUpgrade(), c.reason == T::None);
    }
    // A negative addition counts as 0 and does not lower the base.
    EXPECT_EQ(Rules::GetTarrantStar(5, -2), 5);
    EXPECT_EQ(Rules::GetTarrantStar(5, 2), 7);
}

TEST(IslandsConcentrateRulesTest, LevelsAffordableAtOnceAndAGuardsLevelOverItsStars) {
    // The count is the smallest owned / cost, rounded down and capped by the levels left: 25 / 4
    // gives 6, while 100 / 4 = 25 is cut to 10 - 3 = 7. A cost of 0 yields 0 rather than an
    // unlimited count, and so do lists of different lengths.
    struct {
        int level, max;
        std::vector<int64_t> owned, costs;
        int count;
    } cases[] = {
        {3, 10, {25}, {4}, 6}, {3, 10, {100}, {4}, 7},       {3, 10, {100}, {0}, 0},      {10, 10, {100}, {1}, 0},
        {0, 10, {-5}, {1}, 0}, {0, 10, {9, 100}, {3, 1}, 3}, {0, 10, {100, 100}, {3}, 0},
    };
    for (auto& c : cases) EXPECT_EQ(Rules::GetMaxUpgradeableCount(c.level, c.max, &c.owned, &c.costs), c.count);
    EXPECT_EQ(Rules::GetMaxUpgradeableCount(0, 10, nullptr, nullptr), 0);
    // Two positions of one resource need 3 + 2 of it per level; the smaller owned amount counts.
    std::vector<std::string> keys{"stone", "stone"};
    std::vector<int64_t> owned{26, 30}, costs{3, 2};
    // 26 / (3 + 2) gives 5. Taken separately, the positions would allow 26 / 3 = 8 and 30 / 2 =
    // 15, spending the same stones twice.
    EXPECT_EQ(Rules::GetMaxUpgradeableCount(0, 10, &keys, &owned, &costs), 5);

    std::vector<int> tens{10, 10, 10}, mixed{0, 5};
    // Levels fill the stars in order, each up to its maximum, and the last one reached takes the
    // remainder.
    EXPECT_EQ(Rules::UnpackMonsterConcentrateLevels(25, &tens), (std::vector<int>{10, 10, 5}));
    // A maximum of 0 sets no limit here, so the first star takes all 7. This differs from
    // EvaluateStar, where 0 means nothing can be raised.
    EXPECT_EQ(Rules::UnpackMonsterConcentrateLevels(7, &mixed), (std::vector<int>{7, 0}));
    EXPECT_EQ(Rules::UnpackMonsterConcentrateLevels(-3, &mixed), (std::vector<int>{0, 0}));
    EXPECT_TRUE(Rules::UnpackMonsterConcentrateLevels(5, nullptr).empty());
}

TEST(IslandsConcentrateRulesTest, BonusesCombineAsProducts) {
    std::vector<float> a{0.1f, 0.2f}, neg{0.1f, -0.5f}, zero{0.f}, three{0.1f, 0.2f, 0.3f}, withNeg{-0.5f, 0.1f};
    // Bonuses multiply as factors: 1.1 * 1.2 - 1 = 0.32, not the sum 0.3. A negative one takes
    // part as well: 1.1 * 0.5 - 1 = -0.45.
    EXPECT_NEAR(Rules::CombineBonuses(&a), 0.32f, 1e-6);
    EXPECT_NEAR(Rules::CombineBonuses(&neg), -0.45f, 1e-6);
    EXPECT_EQ(Rules::CombineBonuses(&zero), 0.f);
    EXPECT_EQ(Rules::CombineBonuses(nullptr), 0.f);
    // The second argument is how many cards are collected, counted from the front of the list; a
    // count of 5 for three cards uses all three.
    EXPECT_NEAR(Rules::CombineCollectedBonuses(&three, 2), 0.32f, 1e-6);
    EXPECT_NEAR(Rules::CombineCollectedBonuses(&three, 5), 1.1f * 1.2f * 1.3f - 1.f, 1e-6);
    EXPECT_NEAR(Rules::CombineCollectedBonuses(&withNeg, 2), 0.1f, 1e-6);  // a negative card is skipped
    EXPECT_EQ(Rules::CombineCollectedBonuses(&three, 0), 0.f);
    std::map<int, std::vector<float>> byStage{{2, {0.5f}}, {1, {0.1f, 0.2f}}};
    // Each stage is combined first and the stages are then multiplied: 1.1 * 1.2 = 1.32 for stage
    // 1, times 1.5 for stage 2, gives 0.98.
    EXPECT_NEAR(Rules::CombineConcentrateBonusesByStage(&byStage), 1.32f * 1.5f - 1.f, 1e-6);
    EXPECT_EQ(Rules::CombineConcentrateBonusesByStage(nullptr), 0.f);
    EXPECT_TRUE(Rules::ShouldApplyIslandCollectBonus(true, false));
    EXPECT_FALSE(Rules::ShouldApplyIslandCollectBonus(true, true));
    EXPECT_FALSE(Rules::ShouldApplyIslandCollectBonus(false, false));

    auto hero = foundation::Bean::makeBean<IslandsConcentrateHeroData>(Json::parse(
        R"({"hero_id":5,"star_progress":[{"star_id":1,"level":10},{"star_id":2,"level":-3},{"star_id":3,"level":4}]})"));
    // The level of -3 counts as 0; a plain sum would be 11.
    EXPECT_EQ(Rules::GetConcentrateTotalLevel(hero), 14);
    EXPECT_EQ(Rules::GetConcentrateTotalLevel(nullptr), 0);
}

TEST(IslandsConcentrateRulesTest, ASwappedLadderIsTakenOnlyWhenEveryStageBetweenIsMet) {
    auto stage = [](int id, int star, int equip, int reveal) {
        auto s = engine::makeRef<HeroConcentrateStageModel>();
        s->stage_id = id;
        s->unlock_tarrant_star = star;
        s->unlock_equip_count = equip;
        s->unlock_find_effect = reveal;
        return s;
    };
    std::vector<Ref<HeroConcentrateStageModel>> rows{stage(102, 5, 2, 1), stage(103, 7, 3, 2)};
    // With the target equal to the current stage there is nothing to open, so zeros and a null
    // list pass.
    EXPECT_TRUE(Rules::CanReceiveConcentrateSwapProgress(2, 2, 3, 0, 0, 0, nullptr));
    // Moving from stage 1 to 3 checks rows 102 and 103, and exact equality with the stricter one
    // is enough.
    EXPECT_TRUE(Rules::CanReceiveConcentrateSwapProgress(1, 3, 3, 7, 3, 2, &rows));
    EXPECT_FALSE(Rules::CanReceiveConcentrateSwapProgress(1, 3, 2, 9, 9, 9, &rows));  // above the ceiling
    // Two pieces of equipment satisfy stage 102, but stage 103 needs 3, so meeting part of the way
    // is refused.
    EXPECT_FALSE(Rules::CanReceiveConcentrateSwapProgress(1, 3, 3, 7, 2, 2, &rows));
    EXPECT_FALSE(Rules::CanReceiveConcentrateSwapProgress(1, 4, 4, 9, 9, 9, &rows));  // no row for stage 4
    EXPECT_FALSE(Rules::CanReceiveConcentrateSwapProgress(0, 1, 3, 9, 9, 9, nullptr));
}

TEST_F(IslandsConcentrateTest, TheMarksTextsFillTheirDefaults) {
    EXPECT_EQ(Rules::FormatBonusPercent(0.2f), "20%");
    // At most one decimal is kept, and a whole percentage is shown without any.
    EXPECT_EQ(Rules::FormatBonusPercent(0.1234f), "12.3%");
    // A key with no text falls back to the default pattern given next to it, and the bonus is
    // turned into a percentage before it is filled in.
    EXPECT_EQ(Rules::FormatBonusText("ISLANDS.NO_SUCH_KEY", "攻击{0}", BBNumber(0.125)), "攻击12.5%");
    // Without arguments the pattern comes back as it is, placeholder included.
    EXPECT_EQ(Rules::FormatLocalizedText("ISLANDS.NO_SUCH_KEY", "a{0}"), "a{0}");
    EXPECT_EQ(Rules::FormatLocalizedText("ISLANDS.NO_SUCH_KEY", "a{0}", {"b"}), "ab");
    auto title = Rules::FormatConcentrateHeroTitle("", -4);
    // A negative level is shown as 0. The test looks for a fragment, leaving the rest of the
    // wording free to change.
    EXPECT_NE(title.find("Lv.0"), std::string::npos);
    auto confirm = Rules::FormatConcentrateSwapConfirmText(-1, "甲", "乙", 3, 5);
    // No brace may remain, which shows that every placeholder received its value.
    EXPECT_EQ(confirm.find("{"), std::string::npos);
    EXPECT_NE(confirm.find("甲"), std::string::npos);
    EXPECT_NE(confirm.find("【5】"), std::string::npos);
    EXPECT_FALSE(Rules::FormatConcentrateSwapSuccessText().empty());
}

// A star's display template takes its value at {0}; a template that the composite format refuses (a placeholder
// with no value, a lone brace, a name for a number) is shown as written, on the star's line and on the mark page.
TEST_F(IslandsConcentrateTest, AnEffectTemplateThatCannotBeFormattedIsShownAsWritten) {
    struct Case {
        const char* pattern;
        const char* shown;
    };
    // One bad placeholder leaves the whole template untouched: in a{0}b{1} the valid {0} is not
    // filled either. Doubled braces are an escape and come out as single ones.
    const Case cases[] = {
        {"攻击+{0}", "攻击+20%"}, {"{0} and {0,4}", "20% and 20%"},
        {"{{0}} {0}", "{0} 20%"}, {"a{0}b{1}", "a{0}b{1}"},
        {"a{0", "a{0"},           {"a}{0}", "a}{0}"},
        {"{x}{0}", "{x}{0}"},     {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The same pattern goes through the rule, the page and the star's own text, which must
        // agree.
        EXPECT_EQ(Rules::FormatBonusTemplate(c.pattern, 0.2f), c.shown);
        EXPECT_EQ(PageIslandConcentrate::FormatAttributeDesc(c.pattern, 0.2f), c.shown);
        HeroConcentrateStarModel star;
        star.desc_1 = c.pattern;
        star.initial_value = 0.2f;
        // At level 0 the value is just initial_value, so the star shows the same 20% as the two
        // calls above.
        EXPECT_EQ(star.GetDesc(0), c.shown);
    }
}

}  // namespace

}  // namespace islands_concentrate_test
