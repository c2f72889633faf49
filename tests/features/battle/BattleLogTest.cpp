#include "BattleFixture.h"
#include "engine/json/Json.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/data/SkillTables.h"
#include "foundation/core/Bean.h"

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

// A skill's blow by a share of the target's health is the caster's damage: the log counts it for the caster (a
// raid reports the log's total, which must match the health the boss lost), and a shielded target takes none.
TEST_F(BattleLogTest, ASkillsTrueDamageCountsAsTheCastersDamage) {
    startBattle({record("a", CombatUnitType::enemy_hero, 1, 100, 1000)},
                {record("b", CombatUnitType::enemy_hero, 1, 1, 1000)});
    auto row = foundation::Bean::makeBean<CombatSkillEffectModel>(
        engine::Json::parse(R"({"id":9,"type":"Atk_MaxHpRatio","target":"CurTarget","data":"0.1"})"));
    auto* mine = CombatLogManager::getCurLog(player(0).unit_group);
    auto* theirs = CombatLogManager::getCurLog(enemy(0).unit_group);
    ASSERT_TRUE(mine && theirs);
    double dealt = mine->getTotalDmg().toDouble(), hp = enemy(0).GetCurHp().toDouble();
    int hits = theirs->hitCount();
    player(0).DoSkillAttackEffect(enemy(0), *row);
    double lost = hp - enemy(0).GetCurHp().toDouble();
    EXPECT_NEAR(lost, 100, 1e-3) << "a tenth of the target's health";
    EXPECT_NEAR(mine->getTotalDmg().toDouble(), dealt + lost, 1e-6);
    EXPECT_NEAR(mine->GetDealt(player(0)).toDouble(), dealt + lost, 1e-6);
    EXPECT_NEAR(theirs->GetTaken(enemy(0)).toDouble(), lost, 1e-6);
    EXPECT_EQ(theirs->hitCount(), hits) << "true damage is no hit";
}

// The developer's dump of a side's log: each unit's lines give its amounts in the short form with unit letters,
// the form of the side's totals above them, not the damage numbers' whole form.
TEST_F(BattleLogTest, AUnitsLogLinesWriteItsAmountsInTheShortForm) {
    auto hero = record("a", CombatUnitType::enemy_hero, 1, 100, 1000);
    hero->m_unitModelId = 1203, hero->m_unitGrade = 4, hero->m_awake = 2;
    startBattle({hero}, {record("b", CombatUnitType::enemy_hero, 1, 1, 1000)});
    player(0).AddAtkCount(3);
    player(0).AddHitCount(5);
    EXPECT_EQ(player(0).GetUnitLogData(BBNumber(1500), BBNumber(123456)),
              "1203|4+2\nATK|1.5K/" + std::to_string(player(0).GetAtkCount()) + "\nDEF|123.46K/" +
                  std::to_string(player(0).GetHitCount()) + "\n");
    EXPECT_EQ(player(0).GetUnitLogData(BBNumber(12.5), BBNumber(0)).substr(9, 8), "ATK|12.5")
        << "under a thousand, up to two decimals";
}

}  // namespace
}  // namespace battle_log_test
}  // namespace battle_test
