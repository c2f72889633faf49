#include <gtest/gtest.h>

#include "features/home/screens/UIEnumInfo.h"

namespace uienum_info_test {

TEST(UIEnumInfo, CashAndEssenceTurnToMillionsAndThenUnitLetters) {
    struct Case {
        int64_t amount;
        const char* shown;
    } cases[] = {{999'999, "999,999"},
                 {1'000'000, "1M"},
                 {1'500'000, "1.5M"},
                 {999'999'999, "1000M"},
                 {1'000'000'000, "1B"},
                 {2'500'000'000, "2.5B"},
                 // The millions keep two places of the "0.##" form, whose halves round away from zero.
                 {1'125'000, "1.13M"},
                 {1'005'000, "1.01M"},
                 {2'675'000, "2.68M"}};
    for (auto& c : cases) EXPECT_EQ(UIEnumInfo::FormatCashEssence(c.amount), c.shown) << c.amount;
}

}  // namespace uienum_info_test
