#include <gtest/gtest.h>

#include <cmath>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/CombatValue.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/FeatureTypeManager.h"

namespace hero_stat_values_test {

using namespace features;
using engine::Json;
using foundation::StatType;

namespace {

// One hero with every base stat, attack bonuses at grade 4 and awakening 1, and an owned skin worth 5% attack.
const char* kTables = R"({"hero_model_set":{
  "grade_effect_model":[],
  "hero_reveal_model":[{"id":1,"name":"r","stat_type":"CritRes","stat_value":10,"reveal_type":"Atk","reveal_value":0.1,
                        "relic_type":"None","icon":"r1"}],
  "hero_model":[{"id":7,"role":"RangeDealer","attribute":"Wind","reveal_id":1,"base_atk":100,"base_def":10,
                 "base_life":1000,"base_penetration":5,"base_atkspd":200,"base_threat":0.4,"base_crit_prob":0.1,
                 "base_crit_mag":1.5,"base_crit_res":0.05,"base_skill_prob":0.2,"base_resist_fire":0.02,
                 "base_resist_debuff":0.03}],
  "hero_grade_model":[{"grade":1},{"grade":2},{"grade":3},{"grade":4},{"grade":5}],
  "hero_promote_model":[],
  "hero_promote_bonus_stat_model":[{"grade":4,"grade_bonus_atk":0.5}],
  "hero_awake_bonus_stat_model":[{"awake":1,"awake_atk_bonus":0.1}],
  "hero_awake_model":[{"awake":0}],
  "hero_convert_model":[],"hero_convert_awaken_stone_model":[],
  "hero_skin_model":[{"hero_id":7,"skin_id":0,"idx":700},{"hero_id":7,"skin_id":1,"idx":701,"atk_value":0.05}],
  "hero_manage_model":[{"hero_id":7,"is_active":true}],
  "hero_facility_model":[],"hero_reveal_prob":"10",
  "soul_link_const":{"default_count":2}}})";

class HeroStatValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::FeatureTypeManager::clear();
        CombatValue::InitCombatValue(Json::parse("[]"));
        HeroDataSet::initModel(Json::parse(kTables));
        CarryingEffectDataSet::ClearPlayerSessionData();
        HeroDataSet::SetPlayerSoulLink(Json::parse(R"({"link_level":50,"origin_list":"0 0 0"})"));
        HeroDataSet::setHeroList(Json::parse(
            R"({"hero":[{"hero_id":7,"level":10,"grade":4,"awake":1,"skin_list":"0 1","reveal_level":40,
                         "is_soul_link":true,"battle_power":"0"}]})"));
    }
    static Ref<Hero> hero() { return HeroDataSet::getHero(7); }
    static double d(const BBNumber& v) { return v.toDouble(); }
};

// The level-up gain is one more level of the hero's own level, even for a linked hero; the soul-link value is the
// stat at the shared level.
TEST_F(HeroStatValuesTest, TheGainOfALevelIsAtTheOwnLevelAndTheLinkValueAtTheSharedOne) {
    auto h = hero();
    for (auto s : {StatType::Atk, StatType::MaxHp}) {
        auto at = [&](int level) { return s == StatType::Atk ? h->CalcBaseAtk(level) : h->CalcBaseMaxHp(level); };
        EXPECT_DOUBLE_EQ(d(h->GetStatValue(s, 0, GameMode::Stage, false)), d(at(10)));
        EXPECT_DOUBLE_EQ(d(h->GetStatValue(s, 3, GameMode::Arena, true)), d(at(11) - at(10)));
        EXPECT_GT(d(h->GetStatValue(s, 0, GameMode::Stage, true)), 0);
        EXPECT_DOUBLE_EQ(d(h->GetStatValueSoulLink(s)), d(at(50)));
    }
}

// Which operation each stat goes through, and the stats that give nothing.
TEST_F(HeroStatValuesTest, EachStatGoesThroughItsOwnFormula) {
    auto h = hero();
    struct Case {
        StatType type;
        BBNumber want;
        BBNumber got;
    } cases[] = {
        {StatType::Def, h->CalcBaseDef(), h->GetStatValue(StatType::Def, 0, GameMode::Stage, true)},
        {StatType::CritRes, h->CalcBaseCritRes(), h->GetStatValueSoulLink(StatType::CritRes)},
        {StatType::ResistFire, h->CalcBaseResist(StatType::ResistFire), h->GetStatValueSoulLink(StatType::ResistFire)},
        {StatType::ResistDebuff, BBNumber(0.03f), h->GetStatValueSoulLink(StatType::ResistDebuff)},
        {StatType::ResistChaos, BBNumber::Zero, h->GetStatValueSoulLink(StatType::ResistChaos)},
        {StatType::AtkSpdRatio, BBNumber::Zero, h->GetStatValue(StatType::AtkSpdRatio, 0, GameMode::Stage, false)},
        {StatType::ResistFire, BBNumber::Zero, h->GetStatValue(StatType::ResistFire, 0, GameMode::Stage, false)},
    };
    for (auto& c : cases) EXPECT_NEAR(d(c.got), d(c.want), 1e-9) << engine::enumName(c.type);
    // The hidden ability names critical resist, yet that stat never takes it.
    auto plain = h->heroModel()->getBaseStat(StatType::CritRes);
    EXPECT_NEAR(d(h->CalcBaseCritRes()), plain, 1e-6);
}

// The attack breakdown's factors by index: the hero's own terms, the level factor at the level in effect, the skin
// bonus, neutral factors for what the account does not have, and 0 past the end.
TEST_F(HeroStatValuesTest, TheAttackBreakdownHasItsFactorsInOrder) {
    auto h = hero();
    EXPECT_NEAR(d(h->GetAtkStatValue(0)), 100 * 1.5 * 1.1, 1e-3);
    EXPECT_NEAR(d(h->GetAtkStatValue(2)), d(h->GetHeroRevealBaseStatBonus(StatType::Atk)), 1e-9);
    EXPECT_NEAR(d(h->GetAtkStatValue(3)), std::pow(1.03, 49), 1e-3 * std::pow(1.03, 49));
    EXPECT_NEAR(d(h->GetAtkStatValue(17)), 1.05, 1e-6);
    for (int idx : {4, 5, 8, 14, 19, 27}) EXPECT_NEAR(d(h->GetAtkStatValue(idx)), 1.0, 1e-9) << idx;
    for (int idx : {20, 28, -1}) EXPECT_EQ(d(h->GetAtkStatValue(idx)), 0.0) << idx;
    for (int idx : {1, 3, 4}) EXPECT_GT(d(h->GetCorvaneAtkStatValue(idx)), 0.0) << idx;
    for (int idx : {0, 5}) EXPECT_EQ(d(h->GetCorvaneAtkStatValue(idx)), 0.0) << idx;
    // The account level's factor is the one ship battles take, from the account's own level.
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"level":5}})"));
    EXPECT_NEAR(d(h->GetCorvaneAtkStatValue(2)), std::pow(1.03, 4), 1e-4);
}

// A factor whose fraction is kept as a float is raised by 1 in single precision first, then made a big number: two
// farm bonuses of 10% give the float 0.21 and the factor the float 1.21, not 1 plus the float 0.21.
TEST_F(HeroStatValuesTest, AFloatFactorOfTheBreakdownIsRaisedAsAFloat) {
    FarmDataSet::SetPlayerFarmAtk(
        Json::parse(R"([{"bonus_type":"Atk","bonus_value":0.1},{"bonus_type":"Atk","bonus_value":0.1}])"));
    float bonus = FarmDataSet::GetAtlasAtkBonus();
    ASSERT_NEAR(bonus, 0.21, 1e-6);
    ASSERT_NE(1.0 + bonus, static_cast<double>(1.0f + bonus)) << "the case tells the two sums apart";
    EXPECT_DOUBLE_EQ(d(hero()->GetAtkStatValue(21)), static_cast<double>(1.0f + bonus));
    FarmDataSet::SetPlayerFarmAtk(Json::parse("[]"));
}

// In an islands battle the hidden ability is that of the islands' own row of the hero.
TEST_F(HeroStatValuesTest, IslandsBattlesTakeTheHiddenAbilityOfTheirOwnRow) {
    IslandsDataSet::InitModel(Json::parse(R"({"islands_model_set":{"hero":[{"id":7,"base_crit_res":0.05}]}})"));
    auto h = hero();
    EXPECT_NEAR(d(h->GetHeroRevealBaseStatBonus(StatType::CritRes)), (40 * 40 * 0.0002 + 1) * 10, 1e-4);
    EXPECT_EQ(d(h->GetHeroRevealBaseStatBonus(StatType::CritRes, true)), 0.0);
    IslandsDataSet::InitModel(Json::parse("{}"));
}

// Ship battles take the ten main stats at the level in effect.
TEST_F(HeroStatValuesTest, ShipBattleStatsAreTheTenMainStats) {
    auto stats = hero()->GetIndoorStatValue();
    EXPECT_EQ(stats.size(), 10u);
    EXPECT_GT(d(stats.at(StatType::Atk)), d(hero()->CalcBaseAtk(10)));
}

}  // namespace

}  // namespace hero_stat_values_test
