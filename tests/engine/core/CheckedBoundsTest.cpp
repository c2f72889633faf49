#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Checked.h"

namespace checked_bounds_test {

using namespace engine;

// The largest integer of a kind rounds up to a power of two as a float; that power must be refused, not cast.
TEST(CheckedBounds, FloatToIntegerRefusesTheFirstValuePastTheRange) {
    EXPECT_THROW(checkedTrunc<int64_t>(0x1p63), GameError);
    EXPECT_EQ(checkedTrunc<int64_t>(-0x1p63), INT64_MIN);
    EXPECT_THROW(checkedTrunc<int>(0x1p31f), GameError);
    EXPECT_EQ(checkedTrunc<int>(-0x1p31f), INT_MIN);
    EXPECT_EQ(checkedTrunc<int>(2147483647.9), INT_MAX);
    EXPECT_THROW(checkedRound<int>(2147483647.5), GameError);
    EXPECT_THROW(checkedTrunc<uint32_t>(-1.0), GameError);
    EXPECT_EQ(checkedTrunc<uint32_t>(4294967295.0), UINT32_MAX);
    EXPECT_EQ(checkedRound<int>(-2.5), -2);
}

}  // namespace checked_bounds_test
