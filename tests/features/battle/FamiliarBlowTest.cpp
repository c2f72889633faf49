// The familiar's blow on a unit of the battle: what it tells the unit's reactions.
#include "BattleFixture.h"
#include "features/companions/battle/CombatFamiliar.h"

namespace battle_test {
namespace familiar_blow_test {
namespace {

class FamiliarBlowTest : public BattleFixture {};

// The loss of health that the blow's reactions hear of is the blow's own: a reaction to the damage that heals the
// unit again does not take back the news that it lost health.
TEST_F(FamiliarBlowTest, TheHealthLossIsTheBlowsEvenWhenAReactionHealsItBack) {
    startBattle({record("hero", CombatUnitType::enemy_hero, 1, 1, 1000)},
                {record("slime", CombatUnitType::monster, 1, 1, 1000)});
    auto& target = enemy(0);
    int losses = 0;
    target.triggerActionDict[CheckTrigger::TakeDamage].emplace_back(
        [&target](const std::shared_ptr<CombatEffectData>&) { target.TestSetCurHpRatio(1.0f); }, nullptr);
    target.triggerActionDict[CheckTrigger::OnHpLoss].emplace_back(
        [&losses](const std::shared_ptr<CombatEffectData>&) { ++losses; }, nullptr);
    CombatFamiliar familiar;
    CombatFamiliarAttackInfo(familiar, target, BBNumber(100)).ExecAction();
    EXPECT_NEAR(target.GetCurHp().toDouble(), 1000, 1e-6) << "the reaction healed it";
    EXPECT_EQ(losses, 1);
}

// The battle log names no one for the familiar's blow: the familiar is a unit without a record of its own, and a
// blow of one that was never set up still reads as a line rather than failing.
TEST_F(FamiliarBlowTest, TheLogLineOfABlowNamesNoFamiliar) {
    startBattle({record("hero", CombatUnitType::enemy_hero, 1, 1, 1000)},
                {record("slime", CombatUnitType::monster, 1, 1, 1000)});
    CombatFamiliar familiar;
    CombatFamiliarAttackInfo blow(familiar, enemy(0), BBNumber(100));
    EXPECT_EQ(blow.GetLogString(),
              "패밀리어 공격:  => " + enemy(0).info().m_unitName + "  Amount : " + BBNumber(100).ToString());
}

}  // namespace
}  // namespace familiar_blow_test
}  // namespace battle_test
