#include <gtest/gtest.h>

#include "features/home/screens/UIEnumInfo.h"

namespace uienum_info_test {

TEST(UIEnumInfo, CashAndEssenceTurnToMillionsAndThenUnitLetters) {
    struct Case {
        int64_t amount;
        const char* shown;
    } cases[] = {{999'999, "999,999"},   {1'000'000, "1M"},     {1'500'000, "1.5M"},
                 {999'999'999, "1000M"}, {1'000'000'000, "1B"}, {2'500'000'000, "2.5B"}};
    for (auto& c : cases) EXPECT_EQ(UIEnumInfo::FormatCashEssence(c.amount), c.shown) << c.amount;
}

}  // namespace uienum_info_test
