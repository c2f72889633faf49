#pragma once
#include "BattleFixture.h"
#include "engine/json/Json.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"

namespace battle_test {

/// One hero row (id 7, "alicia") with a reveal row, grades 1 to 5 with grade 4 bonuses, an awakening bonus and the
/// skins 0, 1 and 100; no hero owned, no carried effect and no islands or emblem tables. The records of heroes and of
/// islands guards are built from it.
class HeroRowFixture : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // No islands tables: a guard takes nothing from the islands' own hero rows, crests or emblems.
        IslandsDataSet::InitModel(engine::Json::parse("{}"));
        EmblemDataSet::reset();
        HeroDataSet::initModel(engine::Json::parse(R"({"hero_model_set":{
  "grade_effect_model":[],
  "hero_reveal_model":[{"id":1,"name":"r","stat_type":"AtkSpd","stat_value":10,"reveal_type":"Atk","reveal_value":0.1,
                        "relic_type":"None","icon":"r1"}],
  "hero_model":[{"id":7,"name":"alicia","role":"RangeDealer","attribute":"Wind","reveal_id":1,"combat_skill_id":10,
                 "base_atk":100,"base_def":10,"base_life":1000,"base_penetration":5,"base_atkspd":200,"base_threat":0.4,
                 "base_crit_prob":0.1,"base_crit_mag":1.5,"base_crit_res":0.05,"base_skill_prob":0.2,"atk_cooltime":2,
                 "base_resist_all":0.01,"base_resist_fire":0.02,"base_resist_debuff":0.03,"base_resist_cc":0.04}],
  "hero_grade_model":[{"grade":1},{"grade":2},{"grade":3},{"grade":4},{"grade":5}],
  "hero_promote_model":[],
  "hero_promote_bonus_stat_model":[{"grade":4,"grade_bonus_atk":0.5,"grade_bonus_def":1.0}],
  "hero_awake_bonus_stat_model":[{"awake":1,"awake_atk_bonus":0.1}],
  "hero_awake_model":[{"awake":0}],
  "hero_convert_model":[],
  "hero_convert_awaken_stone_model":[],
  "hero_skin_model":[{"hero_id":7,"skin_id":0,"idx":700,"prefab_key":"p0","skeleton_key":"s0"},
                     {"hero_id":7,"skin_id":1,"idx":701,"prefab_key":"p1","skeleton_key":"s1"},
                     {"hero_id":7,"skin_id":100,"idx":702,"prefab_key":"p100","skeleton_key":"s100"}],
  "hero_manage_model":[],
  "hero_facility_model":[],"hero_reveal_prob":"10",
  "soul_link_const":{"default_count":2}}})"));
        HeroDataSet::setHeroList(engine::Json::parse(R"({"hero":[]})"));
        CarryingEffectDataSet::ClearPlayerSessionData();
    }
    const HeroModel& row() { return *HeroDataSet::getHeroModel(7); }
    static double d(const BBNumber& v) { return v.toDouble(); }
};

}  // namespace battle_test
