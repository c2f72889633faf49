/*
 * Checks buffs, shields and crowd control on units of a small started battle. Each test starts its
 * own fight, acts directly on the units or their stat objects, and compares the result with
 * hand-computed numbers. Chance is made repeatable by queueing the next random value before the
 * call that draws it.
 */
#include "BattleFixture.h"

namespace battle_test {
namespace buff_and_shield_test {
namespace {

class BuffAndShieldTest : public BattleFixture {};

TEST_F(BuffAndShieldTest, OneTypeIdNeverStacksAndRevivesWithItsOldValue) {
    startBattle({record("a", CombatUnitType::enemy_hero, 1, 100, 1000)},
                {record("t", CombatUnitType::enemy_hero, 1, 1, 1000)});
    auto& u = player(0);
    auto weak = SkillDataSet::GetCombatBuffModel(4001);    // type 401, +50 % attack, 3 turns
    auto strong = SkillDataSet::GetCombatBuffModel(4002);  // type 401, +200 % attack, 5 turns
    u.ProcBuff(&u, *weak);
    EXPECT_NEAR(u.GetStat(StatType::Atk).toDouble(), 150, 1e-6);
    u.CheckBuffTurn(CheckTurnType::StartAttack);
    u.CheckBuffTurn(CheckTurnType::StartAttack);
    // This handle is kept on purpose: later casts of the same type id must refresh this very
    // instance. Two turn checks have taken its duration from 3 to 1.
    auto b = u.stat->typeIdDict.at(401);
    EXPECT_EQ(b->leftDuration, 1);
    u.ProcBuff(&u, *strong);
    EXPECT_EQ(b->leftDuration, 5) << "the longer duration";
    EXPECT_NEAR(u.GetStat(StatType::Atk).toDouble(), 150, 1e-6) << "the first instance's value stays";
    u.ProcBuff(&u, *weak);
    EXPECT_EQ(b->leftDuration, 5) << "a shorter one changes nothing";
    // Removal ends the buff, so attack falls from 150 back to the base 100.
    u.DoRemoveBuff(BuffCategory::Buff, -1);
    EXPECT_NEAR(u.GetStat(StatType::Atk).toDouble(), 100, 1e-6);
    u.ProcBuff(&u, *strong);
    EXPECT_NEAR(u.GetStat(StatType::Atk).toDouble(), 150, 1e-6) << "an ended instance comes back with its old value";
    EXPECT_EQ(u.stat->GetBuffInfoList().size(), 1u);
}

TEST_F(BuffAndShieldTest, ShieldsAbsorbInOrderAndStayUntilATurn) {
    startBattle({record("a", CombatUnitType::enemy_hero, 1, 100, 1000)},
                {record("t", CombatUnitType::enemy_hero, 1, 1, 1000)});
    auto& s = *enemy(0).stat;
    s.AddShield(CheckTurnType::OnDamage, 2, 100);
    s.AddShield(CheckTurnType::OnDamage, 2, 50);
    // The first shield takes 100 of the 120 and the second takes the other 20, leaving it 30. The
    // next hit of 200 uses up those 30 and lets 170 through.
    EXPECT_NEAR(s.DamageShield(120).toDouble(), 0, 1e-6);
    EXPECT_NEAR(s.m_shieldInfo->m_shieldInfoList[0].shieldAmount.toDouble(), 0, 1e-6);
    EXPECT_NEAR(s.m_shieldInfo->m_shieldInfoList[1].shieldAmount.toDouble(), 30, 1e-6);
    EXPECT_NEAR(s.DamageShield(200).toDouble(), 170, 1e-6);
    EXPECT_EQ(s.m_shieldInfo->m_shieldInfoList.size(), 2u) << "spent shields wait for a turn";
    s.CheckShieldTurn(CheckTurnType::StartAttack);
    EXPECT_TRUE(s.m_shieldInfo->m_shieldInfoList.empty());
}

TEST_F(BuffAndShieldTest, CrowdControlIsRefusedByMonstersAndResistedByChance) {
    startBattle({record("a", CombatUnitType::enemy_hero, 1, 100, 1000)},
                {record("m", CombatUnitType::monster, 1, 1, 1000)});
    auto stun = SkillDataSet::GetCombatBuffModel(3001);
    enemy(0).ProcBuff(&player(0), *stun);
    EXPECT_FALSE(enemy(0).IsCcState());
    player(0).stat->statDict[StatType::ResistCC] = 0.9;  // capped at 0.8
    // The draw is compared with the capped chance: 0.79 is under 0.8 and resists, while 0.81 is
    // over it and the stun lands. Without the cap, 0.81 would still be under 0.9 and resist.
    rnd->queued = {0.79f};
    player(0).ProcBuff(&enemy(0), *stun);
    EXPECT_FALSE(player(0).IsCcState());
    rnd->queued = {0.81f};
    player(0).ProcBuff(&enemy(0), *stun);
    EXPECT_TRUE(player(0).IsCcState());
}

}  // namespace
}  // namespace buff_and_shield_test
}  // namespace battle_test
