/*
 * Checks the numbers a blow comes to and what they do to the unit hit. Each test writes stats into
 * records, starts a battle from them and strikes from player(0) to enemy(0), reading either Calc,
 * which gives the amount alone, or the target's health after ExecAction. The cases cover defence,
 * penetration, crits, elements, the fixed amount of a levelling boss, and the buffs that stop a
 * blow or a death. Stats must be set before startBattle, and a changed record needs a new start.
 */
#include <cmath>

#include "BattleFixture.h"
#include "features/battle/battle/field/CombatManager.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/LevelingBossUnit.h"
#include "foundation/core/Locale.h"

namespace battle_test {
namespace damage_formula_test {
namespace {

class DamageFormulaTest : public BattleFixture {};

// The attack is 1000 in each row, so the expected figure shows the step at work: 100 defence gives
// 500, and 100 penetration to spare gives 1000 plus its root, 10, as percent: 1100.
TEST_F(DamageFormulaTest, StepsOfTheFormula) {
    struct Case {
        const char* what;
        double def, pen, hitDmgDec, critProb;
        SkillEffectType type;
        float effNum;
        float ignoreDefRatio;
        double expected;
    };
    // Three rows reach a limit. Ignoring half and 0.6 more comes to 1.1 of the defence, which
    // counts as no defence and not as a bonus. A hit reduction of 1 would leave 0, but a blow does
    // at least 1. The health blow takes 0.1 of the target's 5000, and a certain crit does not
    // double its 500.
    const Case cases[] = {
        {"plain", 0, 0, 0, 0, SkillEffectType::Attack, 1, 0, 1000},
        {"100 defence above penetration halves", 100, 0, 0, 0, SkillEffectType::Attack, 1, 0, 500},
        {"100 penetration above defence adds its root", 0, 100, 0, 0, SkillEffectType::Attack, 1, 0, 1100},
        {"equal defence and penetration", 100, 100, 0, 0, SkillEffectType::Attack, 1, 0, 1000},
        {"ignoring defence, with the ratio", 100, 0, 0, 0, SkillEffectType::Atk_IgnoreDef, 1.5f, 0, 1500},
        {"half ignored below zero counts as none", 100, 0, 0, 0, SkillEffectType::Atk_IgnoreDefHalf, 1, 0.6f, 1000},
        {"hit reduction of 1 leaves 1", 0, 0, 1, 0, SkillEffectType::Attack, 1, 0, 1},
        {"a crit multiplies by the magnitude", 0, 0, 0, 1, SkillEffectType::Attack, 1, 0, 2000},
        {"health-ratio blows are never critical", 0, 0, 0, 1, SkillEffectType::Atk_MaxHpRatio, 0.1f, 0, 500},
    };
    for (auto& c : cases) {
        auto a = record("a", CombatUnitType::enemy_hero, 1, 1000, 1e9);
        a->m_baseStat[StatType::Penetration] = c.pen;
        a->m_baseStat[StatType::CritProb] = c.critProb;
        auto t = record("t", CombatUnitType::enemy_hero, 1, 1, 5000);
        t->m_baseStat[StatType::Def] = c.def;
        t->m_baseStat[StatType::HitDmgDec] = c.hitDmgDec;
        startBattle({a}, {t});
        // A ratio of 0 turns the unit's own ignoring off, so in the Atk_IgnoreDef row it is the
        // effect type alone that passes over the defence.
        player(0).SetIgnoreDefenceAttack(c.ignoreDefRatio > 0, c.ignoreDefRatio);
        CombatAttackInfo blow(player(0), enemy(0), c.type, BBNumber(c.effNum), true);
        EXPECT_NEAR(blow.Calc().toDouble(), c.expected, 1e-6 * c.expected) << c.what;
    }
}

TEST_F(DamageFormulaTest, ALevellingBossBlowStartsFromItsLevelsAmountAndTakesTheFormula) {
    // The attacker's own attack stat plays no part; the target's defence and the crit still do.
    struct Case {
        const char* what;
        double def, critProb, left;
    };
    const Case cases[] = {
        {"no defence", 0, 0, 4000},
        {"100 defence halves it", 100, 0, 4500},
        {"a crit doubles it", 0, 1, 3000},
    };
    for (auto& c : cases) {
        // An attack of 7 is far from the level's 1000, so a blow that used the stat would miss the
        // expected health by hundreds. With 100 defence the 1000 becomes 500 and 4500 is left;
        // with a crit it becomes 2000 and 3000 is left.
        auto a = record("boss", CombatUnitType::enemy_hero, 1, 7, 1e9);
        a->m_baseStat[StatType::CritProb] = c.critProb;
        auto t = record("t", CombatUnitType::enemy_hero, 1, 1, 5000);
        t->m_baseStat[StatType::Def] = c.def;
        startBattle({a}, {t});
        LevelAttackInfo(player(0), enemy(0), BBNumber(1000)).ExecAction();
        EXPECT_NEAR(enemy(0).GetCurHp().toDouble(), c.left, 1e-3) << c.what;
    }
}

// A critical blow of an islands fight is marked in the game's own word, whatever texts the servers lay over; other
// fights and plain blows show the bare number.
TEST_F(DamageFormulaTest, AnIslandsCritIsMarkedInTheGamesOwnWord) {
    // Lays another text over the prefix, so that the expected word below can only come from the
    // game itself.
    foundation::Locale::localeDataSet("BATTLE.CRIT_PREFIX||Crit: ");
    struct Case {
        const char* what;
        GameMode mode;
        double critProb;
        const char* expected;
    };
    const Case cases[] = {
        {"an islands crit", GameMode::Islands, 1, "暴击:2,000"},
        {"a plain islands blow", GameMode::Islands, 0, "1,000"},
        {"a crit elsewhere", GameMode::Arena, 1, "2,000"},
    };
    for (auto& c : cases) {
        auto a = record("a", CombatUnitType::enemy_hero, 1, 1000, 1e9);
        a->m_baseStat[StatType::CritProb] = c.critProb;
        auto t = record("t", CombatUnitType::enemy_hero, 1, 1, 5000);
        startBattle({a}, {t}, c.mode);
        std::string shown;
        // Listens on the unit of the battle just started and keeps the last text shown; if the
        // blow shows none, the string stays empty and the case fails.
        enemy(0).onDamageText.add([&](CombatUnit&, const std::string& text, DmgTxtType, bool) { shown = text; });
        CombatAttackInfo(player(0), enemy(0), SkillEffectType::Attack, BBNumber(1), false).ExecAction();
        EXPECT_EQ(shown, c.expected) << c.what;
    }
    // The locale's texts are shared by the whole process, so the one laid over above is replaced
    // before other tests read it.
    foundation::Locale::localeDataSet("BATTLE.CRIT_PREFIX||");
}

TEST_F(DamageFormulaTest, ResistanceZeroIsNotQuiteOne) {
    auto a = record("a", CombatUnitType::enemy_hero, 1, 1, 100);
    a->m_unitAttribute = foundation::Attribute::Fire;
    auto t = record("t", CombatUnitType::enemy_hero, 1, 1, 100);
    // Resistance to the attacker's element against the damage multiplier. The curve mirrors around
    // 1: at -0.5 and 0.5 it gives 1.3642 and 0.6358, which add up to 2.
    const std::pair<double, double> table[] = {{-1, 1.5343}, {-0.5, 1.3642}, {0, 0.99997}, {0.5, 0.6358}, {1, 0.4657}};
    for (auto [r, m] : table) {
        t->m_baseStat[StatType::ResistFire] = r;
        startBattle({a}, {t});
        EXPECT_NEAR(CombatManager::GetAttributeCompatibilityRatio(player(0), enemy(0)).toDouble(), m, 5e-5) << r;
    }
    // The target still has the fire resistance of 1 from the last pass, which cut a fire blow to
    // 0.4657. A Normal attacker gets exactly 1, so that resistance plays no part.
    a->m_unitAttribute = foundation::Attribute::Normal;
    startBattle({a}, {t});
    EXPECT_EQ(CombatManager::GetAttributeCompatibilityRatio(player(0), enemy(0)).toDouble(), 1.0);
}

TEST_F(DamageFormulaTest, InvincibleTakesNothingButAnExecutionKills) {
    auto a = record("a", CombatUnitType::enemy_hero, 1, 1000, 1e9);
    auto t = record("t", CombatUnitType::enemy_hero, 1, 1, 5000);
    startBattle({a}, {t});
    CombatBuffModel inv;
    inv.SetCustomBuffData(9, 302, "inv", BuffCategory::Buff, BuffType::Invincible, CheckTurnType::None, StatType::None,
                          0, 1, 1, true);
    enemy(0).ProcBuff(&enemy(0), inv);
    CombatAttackInfo(player(0), enemy(0), SkillEffectType::Attack, BBNumber(1), false).ExecAction();
    EXPECT_NEAR(enemy(0).GetCurHp().toDouble(), 5000, 1e-6);
    CombatAttackInfo exec(player(0), enemy(0), SkillEffectType::Attack, BBNumber(1), false);
    // The same blow of 1000 could not kill 5000 health even without the buff, so the death comes
    // from the execution, made certain by a probability of 1.
    exec.SetExecutionProb(1);
    exec.ExecAction();
    EXPECT_FALSE(enemy(0).IsAlive());
}

// Damage outside the formula keeps the first verdict of the hit as the action's result: a burn or a released pool
// that would kill an undying unit reports the kill, though the unit stays at 1 health.
TEST_F(DamageFormulaTest, DirectDamageReportsTheHitsOwnVerdictOnAnUndyingUnit) {
    auto a = record("a", CombatUnitType::enemy_hero, 1, 1000, 1e9);
    auto t = record("t", CombatUnitType::enemy_hero, 1, 1, 5000);
    startBattle({a}, {t});
    CombatBuffModel undying;
    undying.SetCustomBuffData(9, 303, "undying", BuffCategory::Buff, BuffType::Undying, CheckTurnType::None,
                              StatType::None, 0, 1, 1, true);
    enemy(0).ProcBuff(&enemy(0), undying);

    // A burn has no attacker, only the unit it hurts and an amount, here far above the 5000
    // health.
    CombatBurnDmgInfo burn(enemy(0), BBNumber(1e6));
    burn.ExecAction();
    EXPECT_TRUE(burn.targetDeadResult);
    EXPECT_TRUE(enemy(0).IsAlive());
    EXPECT_NEAR(enemy(0).GetCurHp().toDouble(), 1, 1e-6);

    // The unit is at 1 health by now. A second deadly amount from the other kind of direct damage
    // must again report the kill and again leave it alive.
    CombatDeferredDmgReleaseInfo release(player(0), enemy(0), BBNumber(1e6));
    release.ExecAction();
    EXPECT_TRUE(release.targetDeadResult);
    EXPECT_TRUE(enemy(0).IsAlive());
}

}  // namespace
}  // namespace damage_formula_test
}  // namespace battle_test
