// The player's island marks: how replies merge into the records, the unlock values and the opening and raising
// checks they feed, swaps, the collection's cards and bonuses, what the marks add in an islands battle, and the
// order and staleness rules of the mark requests.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/storage/PreferenceStore.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/contents/islands/IslandsInstall.h"
#include "features/contents/islands/concentrate/ConcentrateRequestQueue.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/PageIslandConcentrate.h"
#include "features/contents/islands/screens/PopupIslandConcentrateDetail.h"
#include "features/contents/islands/screens/SlotIslandConcentrate.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/screens/ObjSoul.h"
#include "features/rewards/RewardsInstall.h"
#include "features/shop/ShopInstall.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/ui/ToastManager.h"
#include "support/EngineFixture.h"
#include "support/GameServerFixture.h"
#include "support/Journey.h"

namespace islands_concentrate_data_test {

using namespace features;
using engine::Json;
using foundation::StatType;

namespace {

/// One mark type: stage 1 with two stars (the second needs the first full and has no cost lines), stage 2 that
/// needs stage 1 full, stage 3 without stars. Heroes 5 and 6 have the type; hero 8 has no stage.
const char* kTables = R"({"islands_model_set":{
  "const":[{"field":"swap_daily_max_times","value":"0"},{"field":"swap_cost_cash","value":"0"}],
  "hero":[{"id":5,"attribute":"Fire","concentrate_type_id":1,"concentrate_stage_id":103},
          {"id":6,"attribute":"Water","concentrate_type_id":1,"concentrate_stage_id":103},
          {"id":8,"concentrate_type_id":1,"concentrate_stage_id":0}],
  "hero_concentrate":[{"type_id":1,"type_name":"A"}],
  "hero_concentrate_stage":[
    {"stage_id":101,"unlock_tarrant_star":3,"stage_ascend_item_type":"IslConcCrystal","stage_ascend_item_num":5},
    {"stage_id":102,"unlock_tarrant_star":6,"unlock_pre_stage_max":1},
    {"stage_id":103,"unlock_pre_stage_max":1}],
  "hero_concentrate_star":[
    {"star_id":100011,"belong_stage_id":101,"star_index":1,"level_up_id":1,"max_level":2,"per_level_add_value":0.05,
     "data":"Aura|StatType:Atk Value:{v1} TargetKey:AllyAll"},
    {"star_id":100012,"belong_stage_id":101,"star_index":2,"unlock_pre_star_max":1,"level_up_id":2,"max_level":0,
     "per_level_add_value":0.1,
     "data":"Aura|StatType:Atk Value:{v1} TargetKey:AllyWater_All,Aura|StatType:Atk Value:{v1} TargetKey:AllyWater_All"},
    {"star_id":100021,"belong_stage_id":102,"star_index":1,"level_up_id":1,"max_level":10,"per_level_add_value":0.01,
     "data":"Aura|StatType:Atk Value:{v1} TargetKey:CasterSelf"}],
  "hero_concentrate_star_item":[{"id":1,"item_type":"IslMeteorStone","item_id":1,"item_num":2},
                                {"id":1,"item_type":"IslMeteorStone","item_id":1,"item_num":1}],
  "hero_concentrate_collect":[{"star_id":1,"atk_value":0.01,"isl_atk_value":0.1},
                              {"star_id":2,"atk_value":0.02,"isl_atk_value":0.2},
                              {"star_id":3,"atk_value":0.03,"isl_atk_value":0.3}]}})";

/// Heroes 5 and 6 are active; the rest of the hero tables is empty.
const char* kHeroTables = R"({"hero_model_set":{"grade_effect_model":[],"hero_reveal_model":[],
  "hero_model":[{"id":5,"role":"Tanker","attribute":"Fire","base_grade":1},
                {"id":6,"role":"Tanker","attribute":"Water","base_grade":1}],
  "hero_grade_model":[{"grade":1,"soul_next":20}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
  "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
  "hero_convert_awaken_stone_model":[],"hero_skin_model":[],
  "hero_manage_model":[{"hero_id":5,"is_active":true},{"hero_id":6,"is_active":true}],
  "hero_facility_model":[],"hero_reveal_prob":"10",
  "soul_link_const":{"default_count":2,"add_member_count":3,"default_origin_count":3}}})";

std::string heroJson(int heroId, int opened, const std::string& stars, const std::string& extra = "") {
    return R"({"hero_id":)" + std::to_string(heroId) + R"(,"concentrate_type_id":1,"concentrate_stage_id":103,)" +
           R"("opened_stage":)" + std::to_string(opened) + R"(,"star_progress":[)" + stars + "]" + extra + "}";
}
std::string star(int id, int level) {
    return R"({"star_id":)" + std::to_string(id) + R"(,"level":)" + std::to_string(level) + "}";
}

class IslandsConcentrateDataTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        IslandsLogic::reset();
        IslandsDataSet::ClearPlayerSessionData();
        IslandsDataSet::InitModel(Json::parse(kTables));
        HeroDataSet::initModel(Json::parse(kHeroTables));
        HeroDataSet::setHeroList(Json::parse(
            R"({"hero":[{"hero_id":5,"level":1,"grade":5,"awake":2,"soul":0,"battle_power":"0"},
                        {"hero_id":6,"level":1,"grade":2,"soul":0,"battle_power":"0"}]})"));
    }
    void TearDown() override {
        IslandsDataSet::ClearPlayerSessionData();
        IslandsDataSet::ClearBattleQueues();
        IslandsDataSet::_battleAttackerQueue.clear();
        IslandsDataSet::InitModel(engine::Json::parse("{}"));
        HeroDataSet::setHeroList(Json::parse(R"({"hero":[]})"));
        ScriptedServerTest::TearDown();
    }
    static void hero(const std::string& json) { IslandsDataSet::UpsertConcentrateHero(Json::parse(json)); }
    static void wallet(const std::string& json) { IslandsDataSet::ApplyWallet(Json::parse(json)); }
    static std::shared_ptr<CombatUnitInfo> unit(int heroId, foundation::Attribute element) {
        auto u = std::make_shared<CombatUnitInfo>();
        u->m_unitType = CombatUnitType::hero;
        u->m_unitModelId = heroId;
        u->m_unitAttribute = element;
        u->useIslandsBattleStat = true;
        return u;
    }
};

TEST_F(IslandsConcentrateDataTest, APageReplyReplacesTheHeroWholeAndKeepsItsSummaryAndCounters) {
    EXPECT_EQ(IslandsDataSet::GetConcentrateSwapDailyMaxTimes(), 3) << "constants below 1 fall back";
    EXPECT_EQ(IslandsDataSet::GetConcentrateSwapRemain(), 3);
    EXPECT_EQ(IslandsDataSet::GetConcentrateSwapCostCash(), 1000);

    IslandsDataSet::ApplyConcentratePage(
        Json::parse(heroJson(5, 101, star(100011, 2) + "," + star(100012, 3) + "," + star(100021, 1),
                             R"(,"concentrate_summary":[{"hero_id":6,"opened_stage":0,"concentrate_type_id":1}],
                   "concentrate_swap_used":1,"concentrate_swap_remain":-2,"swap_cost_cash":"x",
                   "player_islands_wallet":{"isl_meteor_stone_1":7})")));
    EXPECT_EQ(IslandsDataSet::GetConcentrateTotalLevel(5), 6);
    EXPECT_EQ(IslandsDataSet::GetConcentrateSwapUsed(), 1);
    EXPECT_EQ(IslandsDataSet::GetConcentrateSwapRemain(), 0) << "a negative count reads as none";
    EXPECT_EQ(IslandsDataSet::GetConcentrateSwapCostCash(), 1000) << "a value that is no number is skipped";
    EXPECT_EQ(IslandsDataSet::Wallet()->isl_meteor_stone_1, 7);
    auto& summaries = IslandsDataSet::GetConcentrateSummaryList();
    ASSERT_EQ(summaries.size(), 2u) << "the list of the reply, then hero 5 appended";
    EXPECT_EQ(summaries[1]->hero_id, 5);
    EXPECT_EQ(summaries[1]->opened_stage, 101);

    // A later page of two stars leaves the third at 0; the summary follows without a new list.
    IslandsDataSet::ApplyConcentratePage(Json::parse(heroJson(5, 102, star(100011, 2) + "," + star(100012, 4))));
    auto record = IslandsDataSet::GetConcentrateHero(5);
    EXPECT_EQ(record->GetStarLevel(100021), 0);
    EXPECT_EQ(record->GetStarLevel(100012), 4);
    EXPECT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[1]->opened_stage, 102);

    // The page of no hero brings the counters only.
    IslandsDataSet::ApplyConcentratePage(Json::parse(R"({"hero_id":0,"concentrate_swap_used":2})"));
    EXPECT_EQ(IslandsDataSet::GetConcentrateSwapUsed(), 2);
    EXPECT_FALSE(IslandsDataSet::GetConcentrateHero(0));

    IslandsDataSet::ClearConcentratePlayerSessionData();
    EXPECT_FALSE(IslandsDataSet::GetConcentrateHero(5));
    EXPECT_TRUE(summaries.empty());
    EXPECT_EQ(IslandsDataSet::GetConcentrateSwapUsed(), 0);
}

TEST_F(IslandsConcentrateDataTest, UnlockValuesTakeTheLargerOfHeroAndSnapshot) {
    // Owned: grade 5 and 2 awakenings against a snapshot of grade 6: star 8.
    hero(heroJson(5, 0, "", R"(,"unlock_snapshot":{"grade":6,"equip_count":4,"reveal_level":2})"));
    auto owned = IslandsDataSet::GetConcentrateUnlockProgress(5);
    EXPECT_EQ(owned.star, 8);
    EXPECT_EQ(owned.equipCount, 4);
    EXPECT_EQ(owned.revealLevel, 2);
    // Not owned: the snapshot's grade alone, whatever the awakening.
    hero(heroJson(7, 0, "", R"(,"unlock_snapshot":{"grade":6})"));
    EXPECT_EQ(IslandsDataSet::GetConcentrateUnlockProgress(7).star, 6);
    // A record without a snapshot: the hero alone.
    hero(heroJson(6, 0, ""));
    EXPECT_EQ(IslandsDataSet::GetConcentrateUnlockProgress(6).star, 2);
}

TEST_F(IslandsConcentrateDataTest, OpeningAndRaisingAreCheckedAgainstRecordAndWallet) {
    using Stage = ConcentrateStageBlockReason;
    using Star = ConcentrateStarBlockReason;
    wallet(R"({"isl_conc_crystal":4,"isl_meteor_stone_1":8})");
    EXPECT_EQ(IslandsDataSet::GetConcentrateStageEligibility(5, 1, 1).BlockReason, Stage::Cost);
    wallet(R"({"isl_conc_crystal":5,"isl_meteor_stone_1":8})");
    EXPECT_TRUE(IslandsDataSet::GetConcentrateStageEligibility(5, 1, 1).CanOpen());
    EXPECT_EQ(IslandsDataSet::GetConcentrateStageEligibility(5, 1, 2).BlockReason, Stage::NotNextStage);
    EXPECT_EQ(IslandsDataSet::GetConcentrateStageEligibility(5, 1, 9).BlockReason, Stage::NotNextStage)
        << "no stage row: every need is out of reach";

    auto first = IslandsDataSet::GetConcentrateStarModel(100011);
    auto second = IslandsDataSet::GetConcentrateStarModel(100012);
    EXPECT_EQ(IslandsDataSet::GetConcentrateStarEligibility(5, first.tryGet()).BlockReason, Star::StageNotOpened);
    EXPECT_EQ(IslandsDataSet::GetConcentrateStarEligibility(5, nullptr).BlockReason, Star::StageNotOpened);

    hero(heroJson(5, 101, star(100011, 0)));
    EXPECT_TRUE(IslandsDataSet::GetConcentrateStarEligibility(5, first.tryGet()).CanUpgrade());
    // Both cost lines are one meteor stone: 3 a level, 8 owned, 2 levels to the maximum.
    EXPECT_EQ(IslandsDataSet::GetConcentrateStarUpgradeableCount(5, first.tryGet()), 2);
    wallet(R"({"isl_meteor_stone_1":5})");
    EXPECT_EQ(IslandsDataSet::GetConcentrateStarUpgradeableCount(5, first.tryGet()), 1);
    wallet(R"({"isl_meteor_stone_1":2})");
    EXPECT_EQ(IslandsDataSet::GetConcentrateStarEligibility(5, first.tryGet()).BlockReason, Star::Cost);
    EXPECT_EQ(IslandsDataSet::GetConcentrateStarUpgradeableCount(5, first.tryGet()), 0);
    EXPECT_EQ(IslandsDataSet::GetConcentrateStarEligibility(5, second.tryGet()).BlockReason, Star::PreviousStar);
    hero(heroJson(5, 101, star(100011, 2)));
    EXPECT_EQ(IslandsDataSet::GetConcentrateStarEligibility(5, first.tryGet()).BlockReason, Star::MaxLevel);
    EXPECT_EQ(IslandsDataSet::GetConcentrateStarEligibility(5, second.tryGet()).BlockReason, Star::CostNotConfigured)
        << "before any cost check";

    // Stage 2 needs stage 1 full: its second star counts 10 levels.
    EXPECT_FALSE(IslandsDataSet::IsConcentrateStageMaxed(5, 101));
    hero(heroJson(5, 101, star(100011, 2) + "," + star(100012, 10)));
    EXPECT_TRUE(IslandsDataSet::IsConcentrateStageMaxed(5, 101));
    // A stage without stars is never full, so the one after it stays blocked.
    hero(heroJson(5, 102, ""));
    EXPECT_FALSE(IslandsDataSet::IsConcentrateStageMaxed(5, 103));
}

TEST_F(IslandsConcentrateDataTest, HeroesSwapWhenEachMayTakeTheOthersStages) {
    hero(heroJson(5, 101, ""));
    hero(heroJson(6, 101, ""));
    EXPECT_TRUE(IslandsDataSet::CanSwapConcentrate(5, 6)) << "equal stages need nothing more";
    EXPECT_FALSE(IslandsDataSet::CanSwapConcentrate(5, 5));
    EXPECT_FALSE(IslandsDataSet::CanSwapConcentrate(5, 0));
    // Hero 6 (star 2) cannot take stage 1 (star 3) from hero 5.
    hero(heroJson(6, 0, ""));
    EXPECT_FALSE(IslandsDataSet::CanSwapConcentrate(5, 6));
    auto state = IslandsDataSet::GetConcentrateSwapState(6);
    EXPECT_EQ(state.typeId, 1);
    EXPECT_EQ(state.openedStageIndex, 0);
    EXPECT_EQ(state.maxStageIndex, 3);
}

TEST_F(IslandsConcentrateDataTest, CardsShowForHeroesWithAStageAndTheirIslandsBonusesMultiply) {
    IslandsDataSet::ApplyConcentrateCollectPage(Json::parse(R"({"collect_list":[
        {"hero_id":5,"level":2,"available_level":2,"next_atk_value":0.5},{"hero_id":8,"level":3,"can_collect":true},
        {"hero_id":77,"level":2,"available_level":3,"can_collect":true}],
      "player_islands_concentrate_collect_atk":{"total_mult":"1.5","total_atk_bonus":"0.25"}})"));
    EXPECT_TRUE(IslandsDataSet::IsConcentrateCollectPageLoaded());
    auto shown = IslandsDataSet::GetConcentrateCollectRenderList();
    ASSERT_EQ(shown.size(), 2u) << "hero 8 has no stage; hero 77 is in no table and shows";
    EXPECT_EQ(shown[1]->hero_id, 77);
    EXPECT_TRUE(IslandsDataSet::HasConcentrateCollectReward()) << "the dot reads the whole list";
    EXPECT_DOUBLE_EQ(IslandsDataSet::GetConcentrateCollectAtkBonus().toDouble(), 0.25);
    auto card = IslandsDataSet::GetConcentrateCollectCard(5);
    EXPECT_EQ(card->next_atk_value, 0.f) << "a card takes its next level's fraction only from a swap's patch";
    EXPECT_NEAR(IslandsDataSet::GetConcentrateCollectHeroIslandBonus(card.tryGet(), StatType::Atk).toDouble(), 0.32,
                1e-6);
    EXPECT_NEAR(IslandsDataSet::GetConcentrateCollectIslandBonus(StatType::Atk).toDouble(), 0.7424, 1e-5);
    EXPECT_TRUE(IslandsDataSet::GetConcentrateCollectIslandBonus(StatType::Def).IsZero());

    // A claim replaces the card; a swap's patch without a level leaves it at 0, which gives nothing.
    IslandsDataSet::ApplyConcentrateCollectClaim(Json::parse(
        R"({"collect_card":{"hero_id":77,"level":3,"available_level":3},
            "player_islands_concentrate_collect_atk":{"total_atk_bonus":"0.5"}})"));
    EXPECT_EQ(IslandsDataSet::GetConcentrateCollectCard(77)->level, 3);
    EXPECT_TRUE(IslandsDataSet::HasConcentrateCollectReward()) << "hero 8's hidden card still has one";
    EXPECT_DOUBLE_EQ(IslandsDataSet::GetConcentrateCollectAtkBonus().toDouble(), 0.5);
    IslandsDataSet::ApplyConcentrateCollectPatch(Json::parse(R"({"hero_id":5,"available_level":1})"));
    card = IslandsDataSet::GetConcentrateCollectCard(5);
    EXPECT_EQ(card->level, 0);
    EXPECT_TRUE(card->can_collect);
    EXPECT_FLOAT_EQ(card->next_atk_value, 0.01f);
    EXPECT_TRUE(IslandsDataSet::GetConcentrateCollectHeroIslandBonus(card.tryGet(), StatType::Atk).IsZero());
    IslandsDataSet::ApplyConcentrateCollectPatch(Json::parse(R"({"hero_id":9,"level":2,"max_level":2})"));
    card = IslandsDataSet::GetConcentrateCollectCard(9);
    ASSERT_TRUE(card) << "a patch of an unknown card appends it";
    EXPECT_TRUE(card->max);
    EXPECT_NEAR(card->hero_atk_bonus.toDouble(), 1.01 * 1.02 - 1, 1e-6);
}

TEST_F(IslandsConcentrateDataTest, MarksReachTheirTargetsInAnIslandsBattle) {
    using foundation::Attribute;
    // Hero 5: stage 1's first star at 2 (10 % to all). Hero 6: the same, and its second star at 1 (two 10 % effects
    // to water units).
    hero(heroJson(5, 101, star(100011, 2)));
    hero(heroJson(6, 101, star(100011, 2) + "," + star(100012, 1)));
    auto fire = unit(5, Attribute::Fire), water = unit(6, Attribute::Water);
    IslandsDataSet::_battleAttackerQueue = {fire, water};
    EXPECT_NEAR(IslandsDataSet::GetIslandsConcentrateBonus(fire.get(), StatType::Atk).toDouble(), 0.21, 1e-6);
    // Water: hero 6's stage multiplies 1.1 by 1.2 (its two effects on one key add), then hero 5's 1.1.
    EXPECT_NEAR(IslandsDataSet::GetIslandsConcentrateBonus(water.get(), StatType::Atk).toDouble(), 1.1 * 1.32 - 1,
                1e-6);
    EXPECT_TRUE(IslandsDataSet::GetIslandsConcentrateBonus(fire.get(), StatType::Def).IsZero());
    fire->useIslandsBattleStat = false;
    EXPECT_TRUE(IslandsDataSet::GetIslandsConcentrateBonus(fire.get(), StatType::Atk).IsZero());
    fire->useIslandsBattleStat = true;
    // A record with no open stage gives nothing, even with levels.
    hero(heroJson(6, 0, star(100011, 2)));
    EXPECT_NEAR(IslandsDataSet::GetIslandsConcentrateBonus(fire.get(), StatType::Atk).toDouble(), 0.1, 1e-6);

    // A guard of level 15 over stars of 2, 10 and 10: 2 and 10 on stage 1, 3 on stage 2.
    auto guard = unit(5, Attribute::Fire);
    guard->m_unitType = CombatUnitType::enemy_promote;
    guard->isIslandsNpc = true;
    guard->islandsConcentrateLevel = 15;
    EXPECT_NEAR(IslandsDataSet::GetIslandsConcentrateBonus(guard.get(), StatType::Atk).toDouble(), 1.1 * 1.03 - 1,
                1e-6);
    guard->m_unitModelId = 99;  // no hero row: no mark
    EXPECT_TRUE(IslandsDataSet::GetIslandsConcentrateBonus(guard.get(), StatType::Atk).IsZero());

    // The page's totals: stage 1 of hero 5 is its one star's 10 %.
    EXPECT_NEAR(IslandsDataSet::GetConcentrateStageEffectBonus(5, 1, 1, 1), 0.1f, 1e-6);
    EXPECT_NEAR(IslandsDataSet::GetConcentrateTotalEffectBonus(5, 1, 1), 0.1f, 1e-6);
}

// A star's effect value counts unless it is about zero: below eight times the smallest float there is, a tiny value
// that a table writes out still counts.
TEST_F(IslandsConcentrateDataTest, OnlyAnEffectValueOfAboutZeroIsLeftOut) {
    struct Case {
        const char* value;
        bool counts;
    };
    for (const Case& c : {Case{"0", false}, Case{"1e-45", false}, Case{"1e-40", true}, Case{"0.05", true}}) {
        SCOPED_TRACE(c.value);
        auto row = foundation::Bean::makeBean<HeroConcentrateStarModel>(
            Json::parse(std::string(R"({"star_id":100031,"belong_stage_id":101,"star_index":1,"max_level":1,)") +
                        R"("data":"Aura|StatType:Atk Value:)" + c.value + R"( TargetKey:AllyAll"})"));
        auto bonus = row->GetStatBonusByTarget(1, StatType::Atk);
        EXPECT_EQ(bonus.contains("AllyAll"), c.counts);
    }
}

// A star's target keys go into its stage's list in the order of its effects, not by name: the list's order is the
// order of the single-precision products that make the bonus.
TEST_F(IslandsConcentrateDataTest, AStarsEffectsReachTheStageListInTheirOwnOrder) {
    auto row = foundation::Bean::makeBean<HeroConcentrateStarModel>(Json::parse(
        R"({"star_id":100031,"belong_stage_id":101,"star_index":1,"max_level":1,
            "data":"Aura|StatType:Atk Value:0.05 TargetKey:CasterSelf,Aura|StatType:Atk Value:0.1 TargetKey:AllyAll"})"));
    auto bonus = row->GetStatBonusByTarget(1, StatType::Atk);
    EXPECT_EQ(bonus.keys(), (std::vector<std::string>{"CasterSelf", "AllyAll"}));
    auto owner = unit(5, foundation::Attribute::Fire);
    std::map<int, std::vector<float>> byStage{{1, {0.05f}}};
    IslandsDataSet::CollectStarBonusByStage(&byStage, row.tryGet(), 1, StatType::Atk, 5, owner.get());
    EXPECT_EQ(byStage[1], (std::vector<float>{0.05f, 0.05f, 0.1f}));
    // Taken the other way round, the product would end one step of a float higher.
    volatile float first = 1.f + 0.05f, kept = first * (1.f + 0.05f) * (1.f + 0.1f);
    EXPECT_EQ(IslandsConcentrateRules::CombineConcentrateBonusesByStage(&byStage), (kept - 1.f) * 1.f);
}

TEST(ConcentrateRequestQueueTest, OneRequestRunsAtATimeAndAnOldSessionChangesNothing) {
    ConcentrateRequestQueue queue;
    std::vector<int> started;
    for (int i = 1; i <= 3; ++i) queue.Enqueue(i, [&, i] { started.push_back(i); });
    EXPECT_EQ(started, std::vector<int>{1}) << "the first runs inside its Enqueue";
    queue.Complete(1, 0);
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    int old = queue.SessionVersion();
    queue.InvalidateSession();
    EXPECT_FALSE(queue.IsActive());
    EXPECT_EQ(queue.PendingCount(), 0u) << "pending actions are dropped";
    queue.Enqueue(4, [&] { started.push_back(4); });
    queue.Enqueue(5, [&] { started.push_back(5); });
    queue.Complete(2, old);
    EXPECT_EQ(started, (std::vector<int>{1, 2, 4})) << "an old session's reply holds the new one's queue";
    queue.Complete(4, queue.SessionVersion());
    queue.Complete(5, queue.SessionVersion());
    EXPECT_FALSE(queue.IsActive());

    ConcentrateRequestVersionTracker tracker;
    auto a = tracker.Begin(5);
    auto b = tracker.Begin(5);
    EXPECT_FALSE(tracker.IsCurrent(a)) << "a newer request of the hero";
    EXPECT_TRUE(tracker.IsCurrent(b));
    tracker.InvalidateSession();
    auto c = tracker.Begin(5);
    EXPECT_FALSE(tracker.IsCurrent(b));
    EXPECT_FALSE(tracker.IsSameSession(b));
    EXPECT_GT(c.RequestVersion, b.RequestVersion);

    ConcentrateUpgradeOperationGuard guard;
    guard.Activate();
    int act = guard.ActivationVersion(), op1 = guard.BeginOperation(), op2 = guard.BeginOperation();
    EXPECT_FALSE(guard.IsCurrent(act, op1));
    EXPECT_TRUE(guard.IsCurrent(act, op2));
    guard.Deactivate();
    EXPECT_FALSE(guard.IsCurrent(act, op2));
    guard.Activate();
    EXPECT_FALSE(guard.IsCurrent(act, guard.BeginOperation())) << "the opening before is not current";
}

TEST_F(IslandsConcentrateDataTest, MarkRequestsGoOneAfterAnotherAndStaleRepliesChangeNothing) {
    expectErrors();
    replies["islands/concentrate_stage_up"] = {200, heroJson(5, 101, "")};
    replies["islands/concentrate_star_up"] = {200, heroJson(5, 101, star(100011, 1))};
    int stageDone = 0, starDone = 0, failed = 0;
    IslandsLogic::ConcentrateStageUp(5, 101, [&](const auto&) { ++stageDone; }, [&] { ++failed; });
    IslandsLogic::ConcentrateStarUp(5, 100011, [&](const auto&) { ++starDone; }, [&] { ++failed; });
    EXPECT_EQ(IslandsLogic::ConcentrateQueue().PendingCount(), 1u) << "the star waits for the stage's reply";
    settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"islands/concentrate_stage_up", "islands/concentrate_star_up"}));
    EXPECT_EQ(forms[1], "hero_id=5&star_id=100011&");
    EXPECT_EQ(stageDone + starDone, 2);
    EXPECT_EQ(IslandsDataSet::GetConcentrateHero(5)->GetStarLevel(100011), 1);

    // A reply for another hero is a failure and applies nothing.
    replies["islands/concentrate_page"] = {200, R"({"hero_id":0,"concentrate_swap_used":2})"};
    IslandsLogic::ConcentratePage(7, nullptr, [&] { ++failed; });
    settle();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(IslandsDataSet::GetConcentrateSwapUsed(), 0);

    // An account switch while a star request is on its way: no callback, and the new account's request goes out.
    sent.clear();
    IslandsLogic::ConcentrateStarUp(5, 100011, [&](const auto&) { ++starDone; }, [&] { ++failed; });
    IslandsLogic::InvalidateSession();
    IslandsDataSet::ClearPlayerSessionData();
    IslandsLogic::ConcentratePage(0, [&] { ++stageDone; }, nullptr);
    EXPECT_TRUE(IslandsLogic::ConcentrateQueue().IsActive());
    EXPECT_EQ(IslandsLogic::ConcentrateQueue().PendingCount(), 0u) << "the new session's queue was idle";
    settle();
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_EQ(starDone, 1) << "the old account's reply runs no callback";
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(stageDone, 2);
    EXPECT_FALSE(IslandsDataSet::GetConcentrateHero(5)) << "the old reply applied nothing";

    // A swap with itself sends nothing.
    sent.clear();
    IslandsLogic::ConcentrateSwap(5, 5, nullptr, [&] { ++failed; });
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(failed, 2);
    replies["islands/concentrate_swap"] = {200, R"({"hero_a":{"hero_id":5,"opened_stage":101},"hero_b":{"hero_id":6},
        "collect_a":{"hero_id":5,"level":1},"concentrate_swap_used":1})"};
    // The swap tells the mark screens and the collection's page, which listen with a list; the screens that listen
    // to the collection without one hear it too.
    using foundation::MM;
    static int marksHeard, collectHeard, collectHeardPlain;
    marksHeard = collectHeard = collectHeardPlain = 0;
    void (*onMarks)(const MM::Args&) = [](const MM::Args&) { ++marksHeard; };
    void (*onCollect)(const MM::Args&) = [](const MM::Args&) { ++collectHeard; };
    void (*onCollectPlain)() = [] { ++collectHeardPlain; };
    MM::sub(foundation::MMKey::IslandsConcentrateChanged, onMarks);
    MM::sub(foundation::MMKey::IslandsConcentrateCollectChanged, onCollect);
    MM::sub(foundation::MMKey::IslandsConcentrateCollectChanged, onCollectPlain);
    int swapped = 0;
    IslandsLogic::ConcentrateSwap(5, 6, [&] { ++swapped; }, nullptr);
    settle();
    MM::unsub(foundation::MMKey::IslandsConcentrateChanged, onMarks);
    MM::unsub(foundation::MMKey::IslandsConcentrateCollectChanged, onCollect);
    MM::unsub(foundation::MMKey::IslandsConcentrateCollectChanged, onCollectPlain);
    EXPECT_EQ(marksHeard, 1);
    EXPECT_EQ(collectHeard, 1);
    EXPECT_EQ(collectHeardPlain, 1);
    EXPECT_EQ(forms.back(), "hero_id_a=5&hero_id_b=6&");
    EXPECT_EQ(swapped, 1);
    EXPECT_EQ(IslandsDataSet::GetConcentrateHero(5)->opened_stage, 101);
    EXPECT_EQ(IslandsDataSet::GetConcentrateCollectCard(5)->level, 1);
    EXPECT_EQ(IslandsDataSet::GetConcentrateSwapUsed(), 1);
}

TEST_F(IslandsConcentrateDataTest, ErrorCodesHaveTheirOwnTexts) {
    EXPECT_EQ(IslandsLogic::GetConcentrateErrorText("islands_concentrate_star_max"),
              foundation::Locale::get("islands_concentrate_star_max", "该命星已满级"));
    // Any other code is its own key and its own default: the servers' message may be words of their own.
    foundation::Locale::localeDataSet("told_in_words||Not enough.\nSERVER_odd_code||Refused.");
    EXPECT_EQ(IslandsLogic::GetConcentrateErrorText("told_in_words"), "Not enough.");
    EXPECT_EQ(IslandsLogic::GetConcentrateErrorText("odd_code"), "odd_code");
    // So are the toasts of the roster, the party's free healing and the rare power star.
    installKit();
    auto canvas = testing_support::makeUiCanvas();
    auto* layer = engine::Layouts::open<ToastManager>("Common/ToastLayer", canvas.get());
    ASSERT_NE(layer, nullptr);
    layer->OnCreate();
    for (auto toast : {&IslandsLogic::PlayRosterFailToast, &IslandsLogic::PlayPartyFreeHealFailToast,
                       &IslandsLogic::PlayRarePowerStarFailToast}) {
        toast("told_in_words");
        toast("odd_code");
        auto shown = testing_support::toastsShown();
        EXPECT_NE(shown.find("Not enough."), std::string::npos) << shown;
        EXPECT_NE(shown.find("odd_code"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Refused."), std::string::npos) << shown;
        for (auto* slot : layer->gameObject().getComponentsInChildren<SlotToastMessage>()) slot->Withdraw();
    }
    // A failed request's toast looks its code up like any other, an unreadable body too; only a reply without a
    // code tells of a failed request in general.
    foundation::Locale::localeDataSet("DATA_PARSE_ERROR||Could not read the reply.");
    foundation::Response unreadable;
    unreadable.message = "DATA_PARSE_ERROR";
    IslandsLogic::PlayConcentrateFailToast(&unreadable);
    IslandsLogic::PlayConcentrateFailToast(nullptr);
    auto shown = testing_support::toastsShown();
    EXPECT_NE(shown.find("Could not read the reply."), std::string::npos) << shown;
    EXPECT_NE(shown.find(foundation::Locale::get("ISLANDS.CONCENTRATE_REQUEST_FAIL", "操作失败")), std::string::npos)
        << shown;
    for (auto* slot : layer->gameObject().getComponentsInChildren<SlotToastMessage>()) slot->Withdraw();
    foundation::Locale::localeDataSet("told_in_words||\nSERVER_odd_code||\nDATA_PARSE_ERROR||");
    EXPECT_EQ(IslandsLogic::GetConcentrateCollectErrorText("already_max"),
              foundation::Locale::get("already_max", "该Tarrant碧屿印记收集已全部领取"));
}

TEST_F(IslandsConcentrateDataTest, ACollectionPageOlderThanAClaimIsDroppedButItsWaitersRun) {
    expectErrors();
    replies["islands/concentrate_collect_page"] = {200, R"({"collect_list":[{"hero_id":5,"level":1}]})"};
    replies["islands/concentrate_collect"] = {200, R"({"collect_card":{"hero_id":5,"level":2}})"};
    int loaded = 0, claimed = 0;
    // The claim goes out first, so its reply comes before the page's.
    IslandsLogic::ConcentrateCollect(5, [&](const auto&) { ++claimed; }, nullptr);
    IslandsLogic::EnsureConcentrateCollectData(true, [&] { ++loaded; }, nullptr);
    IslandsLogic::ConcentrateCollectPage(0, [&] { ++loaded; }, nullptr);
    settle();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "islands/concentrate_collect_page"), 1) << "one shared load";
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(claimed, 1);
    EXPECT_FALSE(IslandsDataSet::IsConcentrateCollectPageLoaded()) << "the page was older than the claim";
    EXPECT_EQ(IslandsDataSet::GetConcentrateCollectCard(5)->level, 2);
}

TEST_F(IslandsConcentrateDataTest, TheMarkScreensColourNumbersAndReadThePreviousStar) {
    EXPECT_EQ(PopupIslandConcentrateDetail::ColorizeNumbers("<size=20>ATK +1.5%</size> and -3", "00FF3C"),
              "<size=20>ATK +<color=#00FF3C>1.5%</color></size> and <color=#00FF3C>-3</color>")
        << "a tag's own digits stay";
    EXPECT_EQ(PopupIslandConcentrateDetail::ColorizeNumbers("", "00FF3C"), "");
    EXPECT_EQ(PageIslandConcentrate::FormatAttributeDesc("ATK +{0}", 0.2f), "ATK +20%");
    EXPECT_EQ(PageIslandConcentrate::FormatAttributeDesc("", 0.2f), "");

    // The second star of stage 1 needs the first full (maximum 2); a third place beyond the list is free.
    auto stars = IslandsDataSet::GetConcentrateStars(1, 1);
    hero(heroJson(5, 101, star(100011, 1)));
    auto data = IslandsDataSet::GetConcentrateHero(5);
    EXPECT_TRUE(PageIslandConcentrate::IsPreStarMaxed(stars, data.tryGet(), 0));
    EXPECT_FALSE(PageIslandConcentrate::IsPreStarMaxed(stars, data.tryGet(), 1));
    EXPECT_FALSE(PageIslandConcentrate::IsPreStarMaxed(stars, nullptr, 1)) << "no record";
    EXPECT_TRUE(PageIslandConcentrate::IsPreStarMaxed(stars, nullptr, 5));
    hero(heroJson(5, 101, star(100011, 2)));
    EXPECT_TRUE(PageIslandConcentrate::IsPreStarMaxed(stars, IslandsDataSet::GetConcentrateHero(5).tryGet(), 1));
}

// A star's condition names the stage of the star's own type, even where its stage column carries another
// type's full stage id.
TEST_F(IslandsConcentrateDataTest, AStarsConditionNamesTheStageOfItsOwnType) {
    expectErrors();  // the test draws no art
    IslandsDataSet::InitModel(Json::parse(R"({"islands_model_set":{
      "hero_concentrate_stage":[{"stage_id":101,"stage_name":"First of one"},
                                {"stage_id":201,"stage_name":"First of two"}],
      "hero_concentrate_star":[{"star_id":200011,"belong_stage_id":101,"star_index":1,"max_level":1}]}})"));
    installKit();
    installIslands();
    installShop();
    installRewards();
    engine::ComponentRegistry::add<::ObjSoul>();
    auto canvas = testing_support::makeUiCanvas();
    auto* popup =
        engine::Layouts::open<PopupIslandConcentrateDetail>("islands/PopupIslandConcentrateDeTail", canvas.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(PopupIslandConcentrateDetail::MakeParam(5, 200011));
    ASSERT_TRUE(popup->Text_Condition);
    auto text = popup->Text_Condition->text();
    EXPECT_NE(text.find("First of two"), std::string::npos) << text;
    EXPECT_EQ(text.find("First of one"), std::string::npos) << text;
    // The stage is not open, which the condition says; the star itself shows in its open look.
    EXPECT_NE(text.find("✕"), std::string::npos) << text;
    ASSERT_TRUE(popup->_starSlot && popup->_starSlot->_lockMask);
    EXPECT_FALSE(popup->_starSlot->_lockMask->activeSelf());
    EXPECT_EQ(popup->_starSlot->_numText->text().find(SlotIslandConcentrate::LockGrayHex), std::string::npos);
    popup->onDeactivate();
}

// A star slot: its picture by the star's picture number (none for a number outside the pictures, and the last one
// not kept), its level against the maximum (10 for none), grey while locked, and its link at the maximum.
TEST_F(IslandsConcentrateDataTest, TheStarSlotShowsThePictureOfItsNumberAndTheLevelAgainstTheMaximum) {
    installKit();
    installIslands();
    engine::Sprites::setResolver(testing_support::anySprite);
    auto canvas = testing_support::makeUiCanvas();
    auto* slot = engine::Layouts::open<SlotIslandConcentrate>("islands/Slot-IslandConcentrate", canvas.get());
    ASSERT_NE(slot, nullptr);
    auto pictures = slot->_starSprites.all();
    ASSERT_EQ(pictures.size(), 3u);
    const struct {
        int picture, maxLevel, level;
        bool unlocked;
        const char* num;
        bool linkOn;
    } cases[] = {
        {2, 5, 5, true, "<b><color=#00FF3C>5/</color></b>5", true},
        {0, 0, 3, false, "<b><color=#808080>3/</color></b><color=#808080>10</color>", false},
        {4, 0, 10, true, "<b><color=#00FF3C>10/</color></b>10", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.picture);
        auto star = engine::makeRef<HeroConcentrateStarModel>();
        star->star_id = 100011;
        star->star_resource = c.picture;
        star->max_level = c.maxLevel;
        slot->Build(star, c.level, nullptr, c.unlocked);
        bool shown = c.picture >= 1 && c.picture <= 3;
        EXPECT_EQ(slot->_starIcon->gameObject().activeSelf(), shown);
        EXPECT_EQ(slot->_starIcon->sprite(), shown ? pictures[c.picture - 1]->sprite() : nullptr);
        EXPECT_EQ(slot->_numText->text(), c.num);
        EXPECT_EQ(slot->_linkOn->activeSelf(), c.linkOn);
        EXPECT_EQ(slot->_lockMask->activeSelf(), !c.unlocked);
    }
    canvas.reset();
    engine::Sprites::setResolver(nullptr);
}

}  // namespace

}  // namespace islands_concentrate_data_test
