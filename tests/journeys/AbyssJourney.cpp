// The abyss with real taps: the season chest first, a fight on the next floor with its result, and a restart that
// keeps both.
#include <gtest/gtest.h>

#include "features/contents/abyss/battle/CombatAbyssStates.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/screens/PageAbyssInfinit.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

using namespace features;
using namespace testing_support;
using D = AbyssDungeonDataSet;

namespace {

/// Signs in and taps the stage's abyss button, closing the login's popups first.
bool enterAbyss(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    auto tap = driver.tap("tBtn_BattleAbyssBoss");
    for (int i = 0; i < 60 && !(tap.ok && driver.until("PageAbyssInfinit", 3).ok); ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.3);
        tap = driver.tap("tBtn_BattleAbyssBoss");
    }
    if (!driver.until("PageAbyssInfinit").ok) {
        *why = "the abyss page did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

}  // namespace

TEST(AbyssJourney, TheChestComesFirstThenAFightOnTheNextFloorAndARestartKeepsThem) {
    TempFolder dir("abyss-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterAbyss(driver, &why)) << why;
        // The unclaimed season chest opens by itself; the claim lists what it held.
        ASSERT_TRUE(driver.until("PopupAbyssRollbackClaim").ok);
        driver.wait(0.5);
        int tickets = D::GetPlayerAbyss()->ticket_count;
        ASSERT_TRUE(driver.tap("_claimBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_TRUE(D::HasClaimedRollbackReward());
        EXPECT_EQ(D::GetPlayerAbyss()->ticket_count, tickets + 3);
        UIManager::HideAllPopup();
        driver.wait(0.5);

        auto* page = UIManager::get<PageAbyssInfinit>(UI::Type::PageAbyssInfinit);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentLevel(), 12) << "the floor after the best one is chosen";
        tickets = D::GetPlayerAbyss()->ticket_count;
        ASSERT_TRUE(driver.tap("tBtn_challenge").ok);
        ASSERT_TRUE(driver.until("PopupBattleResultAbyssInfinite", 120).ok);
        driver.wait(1);
        auto* result = UIManager::get<PopupBattleResultAbyssInfinite>(UI::Type::PopupBattleResultAbyssInfinite);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(D::GetPlayerAbyss()->ticket_count, tickets - 1);
        auto text = result->_tryCountText->plainText();
        EXPECT_NE(text.find("/5"), std::string::npos) << text;
        bool won = result->_isWin;
        if (won) {
            EXPECT_EQ(D::GetPlayerAbyss()->best_floor, 12);
            EXPECT_GE(result->shownRewardCount(), 1) << "a win shows its black cash and runes";
        }
        ASSERT_TRUE(driver.tap("_confirm").ok);
        ASSERT_TRUE(driver.until("PageAbyssInfinit").ok);
        driver.wait(1);
        page = UIManager::get<PageAbyssInfinit>(UI::Type::PageAbyssInfinit);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentLevel(), won ? 13 : 12);

        // The shop: a rune of limit five goes through the buy-several popup and lands in the bag.
        auto runeCount = [] {
            auto rune = D::GetPlayerAbyssRune(3);
            return rune ? rune->count : 0;
        };
        int before = runeCount();
        ASSERT_TRUE(driver.tap("tBtn_shop").ok);
        ASSERT_TRUE(driver.until("PopupAbyssTokenShop").ok);
        driver.wait(1);
        auto buy = driver.tap("_buyBtnText");
        ASSERT_TRUE(buy.ok) << buy.output;
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_buyBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_EQ(runeCount(), before + 1);
        ASSERT_NE(D::GetPlayerAbyssShop(1), nullptr);
        EXPECT_EQ(D::GetPlayerAbyssShop(1)->buy_count, 1);
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterAbyss(driver, &why)) << why;
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupAbyssRollbackClaim)) << "a claimed chest stays claimed";
        auto* page = UIManager::get<PageAbyssInfinit>(UI::Type::PageAbyssInfinit);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentLevel(), D::GetPlayerAbyss()->best_floor + 1);
        EXPECT_GE(D::GetPlayerAbyss()->best_floor, 11);
    }
}
