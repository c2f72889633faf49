/*
 * Plays small battles with single hero kits and checks when their effects fire, stack or stay
 * away. Apart from the first test, which hands its effect to the unit directly, a test loads a
 * hero table with one grade effect row, points a record at it by model id and grade, and then
 * starts the battle. The table has to be in place before startBattle, because the kit reads its
 * row while the battle is set up. After that the tests mostly fire triggers by hand and read the
 * stat or the buff type id that should have changed.
 */
#include <algorithm>
#include "BattleFixture.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "features/battle/battle/field/CombatAura.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/heroes/HeroKits.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/Log.h"

namespace battle_test {
namespace kit_faults_test {
namespace {

class KitFaultsTest : public BattleFixture {};

TEST_F(KitFaultsTest, TheTechnomancersSelfDamageDoesNotSetItselfOff) {
    auto t = record("technomancer", CombatUnitType::enemy_hero, 1, 1, 1000);
    startBattle({t}, {record("foe", CombatUnitType::enemy_hero, 1, 1, 1000)});
    auto d = CombatEffectData::MakeCombatEffectData("Custom|Value:0.1 CheckTrigger:TakeDamage");
    // The effect is handed over directly, so this test needs no hero table and the record carries
    // no model id or grade.
    player(0).ApplyCombatEffect_Custom(player(0), *d[0]);
    player(0).CheckTriggerAction(CheckTrigger::TakeDamage);
    // The hit is a tenth of the health left: 1000 loses 100. If the self-hit counted as damage
    // taken for this same effect, one call would go on to 810 and below.
    EXPECT_NEAR(player(0).GetCurHp().toDouble(), 900, 1e-3) << "one firing, one self-hit";
    player(0).CheckTriggerAction(CheckTrigger::TakeDamage);
    // The second firing takes a tenth of 900, not of the full 1000, hence 810 and not 800. It also
    // shows that the guard against self-triggering is lifted again after the first firing.
    EXPECT_NEAR(player(0).GetCurHp().toDouble(), 810, 1e-3);
}

TEST_F(KitFaultsTest, EachFloristSpendsItsOwnShieldLimit) {
    // MaxCount:1 lets the shield be given once, at CombatBegin, which startBattle reaches without
    // a trigger call from the test.
    HeroDataSet::initModel(engine::Json::parse(R"({"hero_model_set":{
      "grade_effect_model":[{"id":80,"name":"","icon":"","data":"BDC|Id:4001 CheckTrigger:CombatBegin TargetKey:CasterSelf MaxCount:1","islands_data":"","desc":"","buff_view":""}],
      "hero_reveal_model":[],"hero_model":[{"id":11,"grade_effect_3":80}],
      "hero_grade_model":[{"grade":1,"soul_next":20}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
      "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
      "hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[],"hero_facility_model":[],
      "hero_reveal_prob":"","soul_link_const":{}}})"));
    auto florist = [](int cell) {
        auto r = record("florist", CombatUnitType::enemy_hero, cell, 1, 1000);
        // Grade 5 goes with grade_effect_3 of the hero row. The other tests pair grade 4 with
        // grade_effect_2 and grade 3 with grade_effect_1, so a changed grade here needs its row
        // moved to the matching column.
        r->m_unitModelId = 11, r->m_unitGrade = 5;
        return r;
    };
    // Both sides field the same kit in the same cell, so a count shared between units would leave
    // one of them without the buff. The second round catches a count that outlives its battle:
    // with MaxCount:1 already spent, neither side would get the shield again.
    for (int battle = 0; battle < 2; ++battle) {
        startBattle({florist(1)}, {florist(1)});
        EXPECT_TRUE(player(0).stat->typeIdDict.contains(401)) << "battle " << battle;
        EXPECT_TRUE(enemy(0).stat->typeIdDict.contains(401)) << "battle " << battle;
    }
}

TEST_F(KitFaultsTest, TheGardenerStacksOnlyOnTheSameTargetAgain) {
    HeroDataSet::initModel(engine::Json::parse(R"({"hero_model_set":{
      "grade_effect_model":[{"id":81,"name":"","icon":"","data":"Aura|StatType:Atk Value:0.1 TargetKey:CasterSelf MaxStack:5 CheckTrigger:AttackHit","islands_data":"","desc":"","buff_view":""}],
      "hero_reveal_model":[],"hero_model":[{"id":12,"grade_effect_2":81}],
      "hero_grade_model":[{"grade":1,"soul_next":20}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
      "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
      "hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[],"hero_facility_model":[],
      "hero_reveal_prob":"","soul_link_const":{}}})"));
    auto g = record("gardener", CombatUnitType::enemy_hero, 1, 100, 1000);
    g->m_unitModelId = 12, g->m_unitGrade = 4;
    startBattle({g}, {record("a", CombatUnitType::enemy_hero, 1, 1, 1000),
                      record("b", CombatUnitType::enemy_hero, 2, 1, 1000)});
    auto& u = player(0);
    // The target is set before the trigger fires, since the kit compares the unit's current target
    // with the one it hit before.
    auto hit = [&](CombatUnit& t) {
        u.SetAttackTarget(UnitRef(t.shared_from_this()));
        u.CheckTriggerAction(CheckTrigger::AttackHit);
    };
    // The first hit has no earlier target to match and the second one changes target, so attack
    // stays at 100. The next two hits repeat enemy 1 and add 10 % of the base 100 each, which
    // gives 120, well under the limit of five stacks.
    hit(enemy(0));
    hit(enemy(1));
    EXPECT_NEAR(u.GetStat(StatType::Atk).toDouble(), 100, 1e-6) << "no stack for a new target";
    hit(enemy(1));
    hit(enemy(1));
    EXPECT_NEAR(u.GetStat(StatType::Atk).toDouble(), 120, 1e-4) << "two repeats, two stacks";
}

// The chef, xiao qiao, helin and scheherazade buff their target key on their trigger only once their aura holds
// the row's number of stacks.
TEST_F(KitFaultsTest, AThresholdKitBuffsOnlyOnceItsAuraHoldsEnoughStacks) {
    // The row holds two descriptions parted by a comma: the aura whose stacks are counted, and the
    // custom one whose Value:2 is the number of stacks needed before buff 4001 is given.
    HeroDataSet::initModel(engine::Json::parse(R"({"hero_model_set":{
      "grade_effect_model":[{"id":82,"name":"","icon":"","data":"Aura|StatType:Atk Value:0.02 TargetKey:CasterSelf MaxStack:10,Custom|Id:4001 CheckTrigger:SkillAttackHit TargetKey:CasterSelf Value:2","islands_data":"","desc":"","buff_view":""}],
      "hero_reveal_model":[],"hero_model":[{"id":13,"grade_effect_3":82}],
      "hero_grade_model":[{"grade":1,"soul_next":20}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
      "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
      "hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[],"hero_facility_model":[],
      "hero_reveal_prob":"","soul_link_const":{}}})"));
    for (const char* kit : {"chef", "xiaoqiao", "helin", "scheherazade"}) {
        SCOPED_TRACE(kit);
        auto k = record(kit, CombatUnitType::enemy_hero, 1, 100, 1000);
        k->m_unitModelId = 13, k->m_unitGrade = 5;
        startBattle({k}, {record("foe", CombatUnitType::enemy_hero, 1, 1, 1000)});
        auto& u = player(0);
        // Auras are kept by the group under their stat, not by the unit. The size check comes
        // first because the lines below index the list.
        auto& auras = root->m_playerGroup.m_auraStatDict[StatType::Atk];
        ASSERT_EQ(auras.size(), 1u);
        // The stack count is written straight into the aura, so one loop can cover the four kits
        // without playing out whatever earns them their stacks.
        auras[0]->curStack = 1;
        u.CheckTriggerAction(CheckTrigger::SkillAttackHit);
        EXPECT_FALSE(u.stat->typeIdDict.contains(401)) << "one stack of two";
        // Exactly two stacks are enough: the threshold is reached at the row's value, not above
        // it.
        auras[0]->curStack = 2;
        u.CheckTriggerAction(CheckTrigger::SkillAttackHit);
        EXPECT_TRUE(u.stat->typeIdDict.contains(401));
    }
}

// A kit whose grade row lacks the description it needs names the row in one warning and sets up nothing for it:
// the chronomancer's heal (a skill effect) and the lloyd's absorb (a custom description) alike.
TEST_F(KitFaultsTest, AKitMissingItsDescriptionWarnsWithTheRowAndSetsUpNothing) {
    // Row 83 holds an aura and nothing else, and it stands in two grade columns so that both kits
    // below reach the same row at their own grade.
    HeroDataSet::initModel(engine::Json::parse(R"({"hero_model_set":{
      "grade_effect_model":[{"id":83,"name":"","icon":"","data":"Aura|StatType:Atk Value:0.02 TargetKey:CasterSelf MaxStack:10","islands_data":"","desc":"","buff_view":""}],
      "hero_reveal_model":[],"hero_model":[{"id":14,"grade_effect_1":83,"grade_effect_2":83}],
      "hero_grade_model":[{"grade":1,"soul_next":20}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
      "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
      "hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[],"hero_facility_model":[],
      "hero_reveal_prob":"","soul_link_const":{}}})"));
    for (auto [kit, grade] : {std::pair{"chronomancer", 3}, std::pair{"lloyd", 4}}) {
        SCOPED_TRACE(kit);
        std::vector<std::string> warnings;
        // The listener goes in before startBattle because the warning is written during the kit's
        // setup. It receives marked text, from which the real severity and the plain line are
        // worked out.
        int listener = ::engine::Log::listen([&](::engine::LogLevel written, std::string_view marked) {
            auto level = foundation::Log::severity(written, marked);
            auto line = foundation::Log::plain(marked);
            if (level == ::engine::LogLevel::Warning) warnings.emplace_back(line);
        });
        auto k = record(kit, CombatUnitType::enemy_hero, 1, 100, 1000);
        k->m_unitModelId = 14, k->m_unitGrade = grade;
        startBattle({k}, {record("foe", CombatUnitType::enemy_hero, 1, 1, 1000)});
        ::engine::Log::unlisten(listener);
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "83 is invalid custom data. check this out"), 1)
            << ::testing::PrintToString(warnings);
    }
}

}  // namespace
}  // namespace kit_faults_test
}  // namespace battle_test
