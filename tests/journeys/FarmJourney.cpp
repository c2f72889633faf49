// The farm boss with real taps: from the captain's colours to the boss page, a difficulty chosen in the picker, a
// fight that ends on time with its chests and rewards, the way back to the page with a ticket spent, back to the
// colours, and a restart that keeps the tickets as they were left.
#include <gtest/gtest.h>

#include "engine/text/Label.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/farm/screens/PopupBattleResultFarm.h"
#include "features/contents/farm/screens/PopupFarmCrop.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

using namespace features;
using namespace testing_support;

namespace {

int tickets() {
    auto farm = FarmDataSet::PlayerFarm();
    return farm ? farm->ticket_count : -1;
}

/// Signs in, opens the captain's colours from the stage and taps the farm boss's button there.
bool enterBossPage(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    auto tap = driver.tap("tBtn_ColorSkin");
    for (int i = 0; i < 40 && !(tap.ok && driver.until("Colorful", 3).ok); ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.3);
        tap = driver.tap("tBtn_ColorSkin");
    }
    if (!driver.until("Colorful").ok) {
        *why = "the colours did not open: " + tap.output;
        return false;
    }
    driver.wait(0.5);
    tap = driver.tap("tBtn_Relic");
    if (!tap.ok || !driver.until("PageWorldmapFarmBattle", 20).ok) {
        *why = "the farm boss page did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

PageWorldmapFarmBattle* bossPage() { return UIManager::get<PageWorldmapFarmBattle>(UI::Type::PageWorldmapFarmBattle); }

}  // namespace

TEST(FarmJourney, AFightFromTheColoursSpendsATicketShowsItsChestsAndARestartKeepsTheTickets) {
    TempFolder dir("farm-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterBossPage(driver, &why)) << why;
        auto* page = bossPage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->returnsToColorful());
        EXPECT_EQ(page->_ticketCountText->plainText(), "3/5");
        EXPECT_EQ(page->selectedDifficultyId(), 2) << "the server's current stage comes before the stored choice";
        EXPECT_TRUE(page->_countdownText->gameObject().activeSelf()) << "purchases refresh later today";
        shot(driver, "farm-boss-page");

        // The picker opens on the page's difficulty; a third difficulty chosen there comes back to the page.
        ASSERT_TRUE(driver.tap("_selectDifficultyBtn").ok);
        ASSERT_TRUE(driver.until("PopupFarmBattleDifficulty").ok);
        driver.wait(0.5);
        auto* picker = UIManager::get<PopupFarmBattleDifficulty>(UI::Type::PopupFarmBattleDifficulty);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->pendingDifficultyId(), 2);
        shot(driver, "farm-boss-difficulty");
        ASSERT_TRUE(tapUnder(driver, "_blueBtn", "Popup_FarmBattle_Difficulty", 0, 0.4).ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupFarmBattleDifficulty));
        EXPECT_EQ(page->selectedDifficultyId(), 2);

        // The fight ends on time; every ending is told to the servers and brings the chests.
        ASSERT_TRUE(driver.tap("_challengeBtn").ok);
        ASSERT_TRUE(driver.until("BattleResultFarm", 150).ok);
        driver.wait(1);
        EXPECT_EQ(tickets(), 2);
        auto* result = UIManager::get<PopupBattleResultFarm>(UI::Type::BattleResultFarm);
        ASSERT_NE(result, nullptr);
        EXPECT_GE(FarmDataSet::LastBossAttackLevel(), 1);
        EXPECT_EQ(result->shownChestCount(), result->isBossRewardVictory() ? 2 : 1);
        EXPECT_NE(result->_tryCountText->plainText().find('2'), std::string::npos);
        shot(driver, "farm-boss-result");
        ASSERT_TRUE(driver.tap("_confirm").ok);
        ASSERT_TRUE(driver.until("RewardList", 10).ok) << "the boss always pays something";
        driver.wait(1.5);
        // A seed among the rewards tells what it grows into.
        bool crop = false;
        for (int k = 0; k < 6 && !crop; ++k) {
            if (!tapUnder(driver, "_thisBtn", "Popup-RewardList", k, 0.4).ok) break;
            driver.wait(0.5);
            crop = UIManager::isActive(UI::Type::PopupFarmCrop);
            if (!crop) ASSERT_TRUE(driver.back().ok);
            driver.wait(0.3);
        }
        ASSERT_TRUE(crop) << "the fight's seeds open the crop popup";
        auto* cropPopup = UIManager::get<PopupFarmCrop>(UI::Type::PopupFarmCrop);
        ASSERT_NE(cropPopup, nullptr);
        EXPECT_GT(cropPopup->seedId(), 10000);
        EXPECT_NE(cropPopup->Text_obtain->plainText(), "");
        shot(driver, "farm-crop");
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-FarmCrop", 0, 0.4).ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-RewardList", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("PageWorldmapFarmBattle", 20).ok);
        driver.wait(1);
        page = bossPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_ticketCountText->plainText(), "2/5");
        EXPECT_TRUE(page->returnsToColorful()) << "the fight in between keeps the way back";

        // Left, the page goes back to the captain's colours.
        ASSERT_TRUE(tapOnScreen(driver, "PageWorldmapFarmBattle", "_closeBtn").ok);
        ASSERT_TRUE(driver.until("Colorful", 20).ok);
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PageWorldmapFarmBattle));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterBossPage(driver, &why)) << why;
        auto* page = bossPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_ticketCountText->plainText(), "2/5");
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}
