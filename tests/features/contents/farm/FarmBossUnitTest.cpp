// The farm boss's climb: levels pass only when the damage goes beyond a bar, the highest level cuts the total back,
// and a huge hit without a cap ends its climb.
#include <gtest/gtest.h>

#include "features/contents/farm/battle/FarmBossUnit.h"
#include "features/contents/farm/data/FarmDataSet.h"

namespace farm_boss_unit_test {

using namespace features;

namespace {

TEST(FarmBossUnit, TheLevelRisesOnlyPastEachBar) {
    // Bars of 100, 100, 300, 500 with the default factors.
    struct Case {
        double damage;
        int cap, level;
        double left, total;
    };
    for (auto c : {Case{100, 0, 1, 0, 100}, Case{101, 0, 2, 99, 101}, Case{201, 0, 3, 299, 201},
                   Case{1e6, 3, 3, 0, 500}, Case{500, 3, 3, 0, 500}}) {
        FarmBossUnit boss;
        boss.SetBossBaseStat(BBNumber(100), BBNumber(300));
        boss.SetMonsterLevelMax(c.cap);
        boss.totalDmg = BBNumber(c.damage);
        boss.UpdateLevel();
        EXPECT_EQ(boss.curLevel, c.level) << c.damage;
        EXPECT_NEAR(boss.GetCurLeftHp().toDouble(), c.left, 1e-6) << c.damage;
        EXPECT_NEAR(boss.totalDmg.toDouble(), c.total, 1e-6) << c.damage;
    }
}

TEST(FarmBossUnit, StartsAtLevelOneOfItsDefaultsAndHitsByLevel) {
    FarmBossUnit boss;
    EXPECT_EQ(boss.curLevel, 1);
    EXPECT_NEAR(boss.nextLevelDmg.toDouble(), 3000, 1e-6);
    EXPECT_NEAR(FarmDataSet::GetFarmBossAtk(boss.bossBaseAtk, 1).toDouble(), 300, 1e-9);
    EXPECT_NEAR(FarmDataSet::GetFarmBossAtk(boss.bossBaseAtk, 2).toDouble(), 1500, 1e-9);
    boss.SetMonsterLevelMax(-4);
    EXPECT_EQ(boss.MonsterLevelMax(), 0);
}

TEST(FarmBossUnit, AnEndlessHitStopsClimbing) {
    FarmBossUnit boss;
    boss.SetBossBaseStat(BBNumber(1), BBNumber(1));
    boss.totalDmg = BBNumber(1.0, 300.0);
    boss.UpdateLevel();
    EXPECT_GT(boss.curLevel, 1);
    EXPECT_LE(boss.curLevel, FarmBossUnit::kLevelGuard + 2);
}

}  // namespace

}  // namespace farm_boss_unit_test
