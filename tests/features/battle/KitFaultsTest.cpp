#include "BattleFixture.h"
#include "engine/json/Json.h"
#include "features/battle/battle/heroes/HeroKits.h"
#include "features/heroes/data/HeroDataSet.h"

namespace battle_test {
namespace {

class KitFaultsTest : public BattleFixture {};

TEST_F(KitFaultsTest, TheTechnomancersSelfDamageDoesNotSetItselfOff) {
    auto t = record("technomancer", CombatUnitType::enemy_hero, 1, 1, 1000);
    startBattle({t}, {record("foe", CombatUnitType::enemy_hero, 1, 1, 1000)});
    auto d = CombatEffectData::MakeCombatEffectData("Custom|Value:0.1 CheckTrigger:TakeDamage");
    player(0).ApplyCombatEffect_Custom(player(0), *d[0]);
    player(0).CheckTriggerAction(CheckTrigger::TakeDamage);
    EXPECT_NEAR(player(0).GetCurHp().toDouble(), 900, 1e-3) << "one firing, one self-hit";
    player(0).CheckTriggerAction(CheckTrigger::TakeDamage);
    EXPECT_NEAR(player(0).GetCurHp().toDouble(), 810, 1e-3);
}

TEST_F(KitFaultsTest, EachFloristSpendsItsOwnShieldLimit) {
    HeroDataSet::initModel(engine::Json::parse(R"({"hero_model_set":{
      "grade_effect_model":[{"id":80,"name":"","icon":"","data":"BDC|Id:4001 CheckTrigger:CombatBegin TargetKey:CasterSelf MaxCount:1","islands_data":"","desc":"","buff_view":""}],
      "hero_reveal_model":[],"hero_model":[{"id":11,"grade_effect_3":80}],
      "hero_grade_model":[{"grade":1,"soul_next":20}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
      "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
      "hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[],"hero_facility_model":[],
      "hero_reveal_prob":"","soul_link_const":{}}})"));
    auto florist = [](int cell) {
        auto r = record("florist", CombatUnitType::enemy_hero, cell, 1, 1000);
        r->m_unitModelId = 11, r->m_unitGrade = 5;
        return r;
    };
    for (int battle = 0; battle < 2; ++battle) {
        startBattle({florist(1)}, {florist(1)});
        EXPECT_TRUE(player(0).stat->typeIdDict.contains(401)) << "battle " << battle;
        EXPECT_TRUE(enemy(0).stat->typeIdDict.contains(401)) << "battle " << battle;
    }
}

}  // namespace
}  // namespace battle_test
