// How many units the buy-several popup allows in the shops that sell in bulk.
#include <gtest/gtest.h>

#include <limits>

#include "features/contents/towers/screens/TowerInfiniteShop.h"
#include "features/rewards/screens/purchase/MultiPayShopStates.h"

namespace multi_pay_limits_test {

using features::MultiPayLimits;

namespace {

// A row's maximum is the smallest bound that applies to it. With a limit, that is what remains,
// what can be paid and a cap of 100, so 3 left of 50 affordable gives 3 and 500 of both gives 100.
// An unlimited random box stops at 10.
TEST(MultiPayLimits, TokenRowsAreBoundedByTheirAllowanceOrTheirCap) {
    struct Case {
        const char* what;
        bool limited;
        // The remainder counts only for a limited row: unlimited rows pass 0 here and still allow
        // 10 or 40.
        int remain, affordable;
        bool randomBox;
        int max;
    };
    const Case cases[] = {
        {"unlimited random hero box, 40 affordable", false, 0, 40, true, 10},
        {"unlimited resource box, 40 affordable", false, 0, 40, false, 40},
        {"limited row, 3 left of 50 affordable", true, 3, 50, false, 3},
        {"limited row, plenty of both", true, 500, 500, false, 100},
        {"cannot pay one unit", true, 5, 0, false, 0},
        {"unlimited and unpayable", false, 0, 0, false, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(MultiPayLimits::Token(c.limited, c.remain, c.affordable, c.randomBox), c.max) << c.what;
}

TEST(MultiPayLimits, AffordableUnitsSaturateAndAFreeRowCountsNothing) {
    // Only whole units count: 399 / 10 leaves 9 unspent and gives 39.
    EXPECT_EQ(MultiPayLimits::Affordable(BBNumber(399), BBNumber(10)), 39);
    EXPECT_EQ(MultiPayLimits::Affordable(BBNumber(5), BBNumber(10)), 0);
    // A zero cost yields 0 instead of a division by zero or an endless count.
    EXPECT_EQ(MultiPayLimits::Affordable(BBNumber(1000), BBNumber(0)), 0);
    // The quotient exceeds int, so it is held at int's maximum rather than wrapping.
    EXPECT_EQ(MultiPayLimits::Affordable(BBNumber(1, 40), BBNumber(1)), std::numeric_limits<int>::max());
}

// The result is not floored at zero: a limit of 5 with 7 bought gives -2, so callers cannot assume
// a non-negative count.
TEST(MultiPayLimits, EventRowsMayFallToZeroOrBelowAndNeverOverflow) {
    struct Case {
        const char* what;
        // The last row's difference, about -4.29 billion, fits int64_t but not int, hence the
        // expected clamp to int's minimum.
        int64_t maxBuy, bought, owned, cost;
        int max;
    };
    const Case cases[] = {
        {"3 left, 50 affordable", 5, 2, 500, 10, 3},
        {"bought up to the limit", 5, 5, 500, 10, 0},
        {"bought past a lowered limit", 5, 7, 500, 10, -2},
        {"free row", 5, 0, 500, 0, 0},
        {"cap", 1000, 0, 100000, 1, 100},
        {"huge balance", std::numeric_limits<int>::max(), 0, std::numeric_limits<int64_t>::max(), 1, 100},
        {"limit far below what was bought", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 9, 1,
         std::numeric_limits<int>::min()},
    };
    for (auto& c : cases) EXPECT_EQ(MultiPayLimits::Limited(c.maxBuy, c.bought, c.owned, c.cost), c.max) << c.what;
}

TEST(MultiPayLimits, TheStarShopCountsAsTheEventShopsDoNotAsTheFlooredShops) {
    struct Case {
        const char* what;
        int maxBuy, bought;
        int64_t cost;
        double stars;
        int max;
    };
    const Case cases[] = {
        {"3 left, 50 affordable", 5, 2, 10, 500, 3},
        {"plenty of both", 1000, 0, 1, 100000, 100},
        {"bought up to the limit", 5, 5, 10, 500, 0},
        {"cannot pay one unit", 5, 0, 10, 5, 0},
        {"free good", 5, 0, 0, 500, 0},
    };
    for (auto& c : cases) {
        // Only the limit, the bought count and the cost vary; CountOf is called without a popup or
        // state object.
        features::ContentShopGood good;
        good.maxBuyCount = c.maxBuy;
        good.buyCount = c.bought;
        good.cost = c.cost;
        EXPECT_EQ(features::TowerInfiniteState::CountOf(good, BBNumber(c.stars)), c.max) << c.what;
    }
}

}  // namespace

}  // namespace multi_pay_limits_test
