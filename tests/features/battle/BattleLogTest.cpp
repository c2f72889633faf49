#include "BattleFixture.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/stats/CombatActions.h"

namespace battle_test {
namespace battle_log_test {
namespace {

class BattleLogTest : public BattleFixture {};

// Held-back damage is counted when it lands, not when the blow stores it; a unit's damage to itself is not dealt.
TEST_F(BattleLogTest, DamageCountsWhenItLandsAndExtrasAddUp) {
    startBattle({record("a", CombatUnitType::enemy_hero, 1, 100, 1000)},
                {record("b", CombatUnitType::enemy_hero, 1, 1, 1000)});
    CombatAttackInfo blow(player(0), enemy(0), SkillEffectType::Attack, BBNumber(1), false);
    blow.woundExtraThisCalc = BBNumber(7);
    blow.frostbiteExtraThisCalc = BBNumber(3);
    auto* mine = CombatLogManager::getCurLog(player(0).unit_group);
    auto* theirs = CombatLogManager::getCurLog(enemy(0).unit_group);
    ASSERT_TRUE(mine && theirs);
    double dealt = mine->GetDealt(player(0)).toDouble();
    int hits = theirs->hitCount();
    CombatLogManager::AddActionLog(player(0), enemy(0), blow, BBNumber(50), BBNumber(0));
    EXPECT_EQ(mine->GetDealt(player(0)).toDouble(), dealt) << "stored, not yet dealt";
    EXPECT_EQ(theirs->hitCount(), hits);
    CombatLogManager::AddDeferredReleaseLog(player(0), enemy(0), BBNumber(50));
    EXPECT_NEAR(mine->GetDealt(player(0)).toDouble(), dealt + 50, 1e-9);
    EXPECT_EQ(theirs->hitCount(), hits + 1);
    CombatLogManager::AddDeferredReleaseLog(player(0), player(0), BBNumber(50));
    EXPECT_NEAR(mine->GetDealt(player(0)).toDouble(), dealt + 50, 1e-9);
    CombatLogManager::AddActionLog(player(0), enemy(0), blow, BBNumber(0), BBNumber(20));
    EXPECT_NEAR(mine->GetDealt(player(0)).toDouble(), dealt + 70, 1e-9);
    EXPECT_NEAR(mine->getTotalWoundExtra().toDouble(), 14, 1e-9);
    EXPECT_NEAR(mine->getTotalFrostbiteExtra().toDouble(), 6, 1e-9);
}

}  // namespace
}  // namespace battle_log_test
}  // namespace battle_test
