#include <gtest/gtest.h>

#include "features/battle/battle/units/LevelingBossUnit.h"

namespace leveling_boss_test {

namespace {

TEST(LevelingBossTest, TheLevelsHealthIsItsMaximumAndWhatIsLeftOfIt) {
    struct Case {
        double next, prev, total, left;
        float ratio;
    };
    // The share left is worked out as a big number and only then made a float: a sliver of a level keeps its size
    // rather than the float's step below 1.
    const Case cases[] = {
        {1000, 3000, 3250, 750, 0.75f}, {1000, 3000, 4500, 0, 0}, {0, 0, 10, 0, 0}, {1000, 0, 999.9999, 0.0001, 1e-7f}};
    for (auto& c : cases) {
        features::LevelingBossUnit boss;
        boss.nextLevelDmg = c.next, boss.prevTotalDmg = c.prev, boss.totalDmg = c.total;
        EXPECT_NEAR(boss.GetCurLeftHp().toDouble(), c.left, 1e-6);
        EXPECT_FLOAT_EQ(boss.GetRemainHpRatio(), c.ratio);
    }
}

}  // namespace

}  // namespace leveling_boss_test
