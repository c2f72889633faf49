// The screens that write a number with at most two decimals and no trailing zeros ("0.##") round its halves away
// from zero, read from the number's own digits (seven of a single-precision value, fifteen of a double): 1.005 is
// written 1.01, where rounding the binary value gave 1.
#include <gtest/gtest.h>

#include <string>

#include "features/battle/data/CombatEffectData.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/towers/screens/LevelTowerPopups.h"
#include "features/shop/screens/token/PageShopMileage.h"
#include "foundation/core/BBNumber.h"

namespace number_forms_test {
namespace {

using namespace features;

TEST(NumberForms, EveryTwoDecimalFormRoundsHalvesAwayFromZero) {
    struct Case {
        const char* where;
        std::string text, expected;
    };
    const Case cases[] = {
        {"the attack-amp log label", CombatEffectAtkAmp::FormatAtkAmpLogLabel(BBNumber(1.125f)), "(1.13倍)"},
        {"the attack-amp log label", CombatEffectAtkAmp::FormatAtkAmpLogLabel(BBNumber(1.005f)), "(1.01倍)"},
        {"the attack-amp log label", CombatEffectAtkAmp::FormatAtkAmpLogLabel(BBNumber(1.25f)), "(1.25倍)"},
        {"the farm boss's odds", PopupFarmBattleDifficulty::FormatPercent(201 * 100.0 / 20000), "1.01%"},
        {"the farm boss's odds", PopupFarmBattleDifficulty::FormatPercent(2.675), "2.68%"},
        {"the farm boss's odds", PopupFarmBattleDifficulty::FormatPercent(100.0 / 3), "33.33%"},
        {"the roulette's odds", PopupMileageRouletteRate::RateText(0.02675f), "2.68%"},
        {"the roulette's odds", PopupMileageRouletteRate::RateText(0.01005f), "1.01%"},
        {"the roulette's odds", PopupMileageRouletteRate::RateText(1.f / 3.f), "33.33%"},
        {"the laboratory's counters", PopupLevelTowerLaboratory::FormatBigNumber(BBNumber(1005000.0)), "1.01M"},
        {"the laboratory's counters", PopupLevelTowerLaboratory::FormatBigNumber(BBNumber(2675000.0)), "2.68M"},
        {"a research's count", SlotLevelTowerLaboratory::FormatEffect("DailyMagiciteChestCount", 1.005f), "+1.01 次"},
        {"a research's hours", SlotLevelTowerLaboratory::FormatEffect("MaxAfkDuration", 3618), "+1.01 小时"},
        {"the idle cap's hours",
         PopupLevelTowerIdleReward::TimeText(0, 3618).substr(PopupLevelTowerIdleReward::TimeText(0, 3618).find("(")),
         "(最多1.01小时)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.where;
}

}  // namespace
}  // namespace number_forms_test
