// The role enchant's formulas: the bonus at a level, the next level's price and the price of several at once.
#include <gtest/gtest.h>

#include "features/gear/logic/EnchantLogic.h"

namespace enchant_logic_test {

using namespace features;

namespace {

TEST(EnchantLogicTest, TheBonusGrowsByFiftiesAndThePriceRoundsBelowAThousand) {
    struct Ratio {
        int level;
        double ratio;
    } ratios[] = {{1, 0.05}, {49, 2.45}, {50, 2.5}, {51, 2.56}, {100, 5.5}};
    for (auto& r : ratios) EXPECT_NEAR(static_cast<double>(EnchantLogic::CalcRatio(r.level)), r.ratio, 1e-4) << r.level;
    struct Cost {
        int level;
        double cost;
    } costs[] = {{1, 101}, {4, 101}, {5, 102}, {50, 499}};
    for (auto& c : costs)
        EXPECT_DOUBLE_EQ(static_cast<double>(EnchantLogic::LevelUpCostAt(c.level)), c.cost) << c.level;
    EXPECT_NEAR(static_cast<double>(EnchantLogic::LevelUpCostAt(57)), 1038.41, 0.01) << "keeps its fraction";
    EXPECT_NEAR(static_cast<double>(EnchantLogic::IncrementPercent(49)), 5, 1e-5);
    EXPECT_NEAR(static_cast<double>(EnchantLogic::IncrementPercent(50)), 6, 1e-5);
    // What one level adds is a single-precision figure: 5 times 1.2 to the number of fifties, both as floats.
    struct Increment {
        int level;
        float percent;
    } increments[] = {{100, 7.20000029f}, {750, 77.0351562f}, {1000, 191.688156f}};
    for (auto& i : increments)
        EXPECT_DOUBLE_EQ(static_cast<double>(EnchantLogic::IncrementPercent(i.level)), static_cast<double>(i.percent))
            << i.level;
}

// The price of several levels adds each level's whole price (100 plus the power) to the running sum, which is
// rounded after each addition; adding the 100 and the power to the sum one after the other rounds otherwise.
TEST(EnchantLogicTest, SeveralLevelsAddEachLevelsWholePriceToTheRoundedSum) {
    EXPECT_DOUBLE_EQ(static_cast<double>(EnchantLogic::AnyLevelUpCostAt(1, 5)), 506);
    EXPECT_EQ(EnchantLogic::AnyLevelUpCostAt(7, 0), BBNumber::Zero);
    // At level 1 the tenth level's price already rounds apart between the two orders of addition.
    EXPECT_EQ(EnchantLogic::AnyLevelUpCostAt(1, 10).significand, 1.0180040418238965);
    const struct {
        int level, step;
    } cases[] = {{1, 10}, {1, 40}, {57, 3}, {120, 25}};
    for (auto& c : cases) {
        BBNumber sum = BBNumber::Zero;
        for (int i = 0; i < c.step; ++i) {
            sum = sum + (BBNumber(100) + BBNumber::Pow(BBNumber(1.13f), static_cast<double>(c.level - 1 + i)));
            sum.gameRounding();
        }
        BBNumber cost = EnchantLogic::AnyLevelUpCostAt(c.level, c.step);
        EXPECT_EQ(cost.significand, sum.significand) << c.level << " " << c.step;
        EXPECT_EQ(cost.exponent, sum.exponent) << c.level << " " << c.step;
    }
}

}  // namespace

}  // namespace enchant_logic_test
