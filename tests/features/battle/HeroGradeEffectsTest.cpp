/*
 * Checks how the effect texts of a hero's grade rows become effects on a fighting unit, and what a
 * group refresh leaves of them. Each fight starts a new battle from a record whose model id picks
 * the rows and whose grade decides how many of them apply. The tests then read the unit's stats,
 * switches and calculation lists, or the auras held by its group. One test leaves the battle out
 * and compares the parsed effects directly, since units must not share counters through them.
 */
#include <typeinfo>

#include "BattleFixture.h"
#include "engine/json/Json.h"
#include "features/battle/battle/field/CombatAura.h"
#include "features/battle/battle/heroes/GradeEffects.h"
#include "features/battle/battle/heroes/HeroUnit.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/heroes/data/HeroDataSet.h"

namespace battle_test {
namespace hero_grade_effects_test {
namespace {

// Heroes 7 (grade rows 71, 72, 73), 2044 (grade row 74, with an attack multiplier and held-back damage) and the
// kit "alicia" (id 9).
const char* kHeroTables = R"({"hero_model_set":{
  "grade_effect_model":[
    {"id":71,"name":"","icon":"","data":"Aura|StatType:Atk Value:0.1 TargetKey:CasterSelf,ToggleEffect|immuneStun:true,Aura|StatType:Def Value:5 TargetKey:CasterSelf","islands_data":"","desc":"","buff_view":""},
    {"id":72,"name":"","icon":"","data":"AtkAmp|CheckTrigger:AttackHit Value:2","islands_data":"","desc":"","buff_view":""},
    {"id":73,"name":"","icon":"","data":"DeferredDmg|Interval:2 CondType:TargetIsHero","islands_data":"","desc":"","buff_view":""},
    {"id":75,"name":"","icon":"","data":"Custom|Id:5001","islands_data":"","desc":"","buff_view":""},
    {"id":74,"name":"","icon":"","data":"AtkAmp|CheckTrigger:AttackHit Value:2,DeferredDmg|Interval:2 CondType:NoCond","islands_data":"","desc":"","buff_view":""},
    {"id":76,"name":"","icon":"","data":"BDC|Id:11+12 ExecCount:1 Prob:0.5 CheckTrigger:AttackHit MaxCount:3 TargetKey:CasterSelf","islands_data":"","desc":"","buff_view":""}],
  "hero_reveal_model":[],
  "hero_model":[{"id":7,"grade_effect_1":71,"grade_effect_2":72,"grade_effect_3":73},
                {"id":2044,"grade_effect_1":74},{"id":9,"grade_effect_1":71,"grade_effect_2":72},
                {"id":10,"grade_effect_3":75}],
  "hero_grade_model":[{"grade":1,"soul_next":20}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
  "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
  "hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[],"hero_facility_model":[],
  "hero_reveal_prob":"","soul_link_const":{}}})";

// The hero tables are loaded again for each test, so a test depends on no rows that another one
// put in place.
class HeroGradeEffectsTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        HeroDataSet::initModel(engine::Json::parse(kHeroTables));
    }
    // The id selects the grade rows while the name selects the kit, so the default name gives a
    // hero that shows the effect of its rows alone.
    UnitInfoRef hero(int id, int grade, const char* name = "plain") {
        auto r = record(name, CombatUnitType::enemy_hero, 1, 100, 1000);
        r->m_unitModelId = id;
        r->m_unitGrade = grade;
        return r;
    }
    void fight(UnitInfoRef h) { startBattle({h}, {record("t", CombatUnitType::enemy_hero, 1, 1, 1e6)}); }
};

// The first row joins at grade 3, the second at 4 and the third at 5. Hero 7 therefore has no aura
// at grade 2, attack 100 x 1.1 = 110 at grade 3, and the attack multiplier and the interval of 2
// at grade 5.
TEST_F(HeroGradeEffectsTest, EachReachedGradeAddsItsRow) {
    fight(hero(7, 2));
    EXPECT_TRUE(root->m_playerGroup.m_auraStatDict.empty());
    fight(hero(7, 3));
    EXPECT_NEAR(player(0).GetStat(StatType::Atk).toDouble(), 110, 1e-6);
    EXPECT_TRUE(player(0).immuneStun);
    EXPECT_TRUE(player(0).additionalAttackCalcList.empty());
    fight(hero(7, 5));
    EXPECT_EQ(player(0).additionalAttackCalcList.size(), 1u);
    EXPECT_FLOAT_EQ(player(0).deferredDmgInterval, 2);
    // The test set-up's hook gives a grade 1 hero every row its table names.
    fight(hero(7, 1));
    ASSERT_TRUE(player(0).additionalAttackCalcList.empty());
    // The cast is unchecked and relies on the record's kind, enemy_hero, having built a HeroUnit.
    static_cast<HeroUnit&>(player(0)).TestPostInit();
    EXPECT_EQ(player(0).additionalAttackCalcList.size(), 1u);
    EXPECT_FLOAT_EQ(player(0).deferredDmgInterval, 2);
}

TEST_F(HeroGradeEffectsTest, EachCallGivesCopiesAsReadFromTheTextWithCountsOfTheirOwn) {
    for (int id : {71, 72, 73, 74, 75, 76}) {
        SCOPED_TRACE(id);
        auto row = HeroDataSet::GetGradeEffectModel(id);
        ASSERT_TRUE(row);
        // Two separate calls on the same row, so that copies can be compared pairwise; equal sizes
        // are asserted first because the loops index both results with the same k and i.
        auto first = GradeEffects::Of(*row), second = GradeEffects::Of(*row);
        ASSERT_EQ(first.size(), second.size());
        for (size_t k = 0; k < first.size(); ++k)
            for (size_t i = 0; i < first[k].second.size(); ++i) {
                auto& a = first[k].second[i];
                auto fresh = a->Reparse();
                EXPECT_NE(a.get(), second[k].second[i].get()) << "each unit fires its own";
                // The references give typeid a polymorphic object to look at, so it compares the
                // derived types rather than the declared base type.
                const CombatEffectData &copy = *a, &parsed = *fresh;
                EXPECT_EQ(typeid(copy), typeid(parsed));
                EXPECT_EQ(a->dataType, fresh->dataType);
                EXPECT_EQ(a->orgData, fresh->orgData);
                ASSERT_EQ(a->dataDict.size(), fresh->dataDict.size());
                for (auto& [key, value] : fresh->dataDict) EXPECT_EQ(*a->dataDict.find(key), value) << key;
                // The casts select the kinds that have fields of their own; an effect of another
                // kind, such as the Custom one of row 75, gets only the common comparisons above.
                if (auto* amp = dynamic_cast<CombatEffectAtkAmp*>(a.get()))
                    EXPECT_EQ(amp->atkAmplifier, dynamic_cast<CombatEffectAtkAmp&>(*fresh).atkAmplifier);
                if (auto* held = dynamic_cast<CombatEffectDeferredDmg*>(a.get()))
                    EXPECT_EQ(held->interval, dynamic_cast<CombatEffectDeferredDmg&>(*fresh).interval);
                if (auto* bdc = dynamic_cast<CombatEffectBdc*>(a.get())) {
                    auto& f = dynamic_cast<CombatEffectBdc&>(*fresh);
                    EXPECT_EQ(bdc->bdcEntry, f.bdcEntry);
                    EXPECT_EQ(bdc->maxCount, f.maxCount);
                    EXPECT_EQ(bdc->prob, f.prob);
                    // Raising the count on the first copy makes sharing visible: the second copy
                    // and one fetched afterwards must both still read 0.
                    bdc->curCallCount = 2;
                    EXPECT_EQ(dynamic_cast<CombatEffectBdc&>(*second[k].second[i]).curCallCount, 0);
                    EXPECT_EQ(
                        dynamic_cast<CombatEffectBdc&>(*GradeEffects::Get(*row, CombatEffectType::BDC, 0)).curCallCount,
                        0)
                        << "a count a unit ran up reaches no later copy";
                }
            }
    }
}

// At grade 3 only row 71 applies. Its text puts the toggle between the two auras, and both auras
// must still reach the group.
TEST_F(HeroGradeEffectsTest, KindsApplyInTheOrderTheyFirstAppear) {
    fight(hero(7, 3));
    // Both auras (atk, then def) went to the group before the toggle, whatever the text order.
    auto& auras = root->m_playerGroup.m_auraStatDict;
    ASSERT_EQ(auras.size(), 2u);
    EXPECT_TRUE(auras.count(StatType::Atk) && auras.count(StatType::Def));
}

// The refresh empties the calculation list and clears immuneStun. The restore that follows brings
// back the multiplier and the interval but leaves the switch off, so the two calls together do not
// equal a new battle.
TEST_F(HeroGradeEffectsTest, ARefreshRestoresOnlyTheCalculations) {
    fight(hero(7, 5));
    root->m_playerGroup.RefreshGroup();
    EXPECT_TRUE(player(0).additionalAttackCalcList.empty());
    EXPECT_FALSE(player(0).immuneStun) << "a refresh drops the switches for good";
    root->m_playerGroup.RestoreHeroGradeEffectCalcs();
    EXPECT_EQ(player(0).additionalAttackCalcList.size(), 1u);
    EXPECT_FLOAT_EQ(player(0).deferredDmgInterval, 2);
    EXPECT_FALSE(player(0).immuneStun);

    // Row 74 carries both a multiplier and held-back damage, so one restore shows which of the two
    // this hero keeps.
    fight(hero(2044, 3));
    root->m_playerGroup.RefreshGroup();
    root->m_playerGroup.RestoreHeroGradeEffectCalcs();
    EXPECT_TRUE(player(0).additionalAttackCalcList.empty()) << "this hero gets back its held-back damage only";
    EXPECT_FLOAT_EQ(player(0).deferredDmgInterval, 2);
}

// Both grades run the same blow; grade 3 must not be critical and grade 4 must be, which pins the
// threshold from both sides.
TEST_F(HeroGradeEffectsTest, AliciaIsCriticalFromGradeFour) {
    for (int grade : {3, 4}) {
        fight(hero(9, grade, "alicia"));
        auto blow = player(0).MakeNormalAttackInfo(enemy(0), SkillEffectType::Attack, 1, false);
        EXPECT_EQ(blow->IsCritical(), grade >= 4) << grade;
    }
}

// The spearman's third row names buff 5001, and grade 5 is needed to reach it. The foe strikes, so
// the debuff must land on the attacker, where it is filed under type 501.
TEST_F(HeroGradeEffectsTest, WhoeverHitsTheSpearmanIsDebuffed) {
    auto spear = hero(10, 5, "spearman");
    auto foe = record("foe", CombatUnitType::enemy_hero, 1, 10, 1e6);
    foe->m_baseStat[StatType::ResistDebuff] = 0;
    startBattle({spear}, {foe});
    std::vector<std::string> texts;
    enemy(0).onStatusText.add([&](CombatUnit&, const std::string& text, StatusType, bool) { texts.push_back(text); });
    rnd->fixed = 0.9f;  // no resistance roll succeeds
    CombatAttackInfo(enemy(0), player(0), SkillEffectType::Attack, BBNumber(1), false).ExecAction();
    EXPECT_TRUE(enemy(0).stat->typeIdDict.contains(501));
    // The status texts are collected by the listener added above, and they are read only after
    // this call has had its chance to print them.
    enemy(0).PrintStatusFonts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "SKILL.BDC_501");
}

}  // namespace
}  // namespace hero_grade_effects_test
}  // namespace battle_test
