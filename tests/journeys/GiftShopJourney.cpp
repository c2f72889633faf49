// The gift shop with real taps: the home button opens the first content, its free package is claimed, the points
// it reaches pay their thresholds by mail, a good of the exchange is bought for gift tokens; a restart keeps all,
// and the next game day offers the free package again.
#include <gtest/gtest.h>

#include <utility>

#include "engine/text/Label.h"
#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/events/campaigns/screens/PageGiftShop.h"
#include "features/events/campaigns/screens/PopupGiftShopTokenShop.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace gift_shop_journey {

using namespace features;
using namespace testing_support;
using D = GiftShopDataSet;
using foundation::Locale;

namespace {

constexpr int kSpring = 1;

bool openGiftShop(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    auto tap = tapPast(driver, "tBtn_GiftShop");
    if (!tap.ok || !driver.until("PageGiftShop").ok) {
        *why = "the gift shop did not open: " + tap.output;
        return false;
    }
    driver.wait(1.5);
    return true;
}

/// The free package's slot among the product slots in view.
int freePackageSlot(Driver& driver) {
    return nthWhere<SlotGiftShopReward>(
        driver, "Btn_buy", [](SlotGiftShopReward& slot) { return slot.product() && slot.product()->IsFreePackage(); });
}

SlotGiftShopReward* freePackage(Driver& driver) {
    int n = freePackageSlot(driver);
    for (auto* p = n < 0 ? nullptr : driver.find("Btn_buy", n); p; p = p->parent())
        if (auto* slot = p->getComponent<SlotGiftShopReward>()) return slot;
    return nullptr;
}

/// How many of the package's shown rewards wear their finished mark, and how many are shown.
std::pair<int, int> finishedRewards(Driver& driver) {
    std::pair<int, int> counts{0, 0};
    if (auto* slot = freePackage(driver))
        for (auto* cell : slot->slotResultRewardRelationshipList.all())
            if (cell->gameObject().activeSelf()) {
                ++counts.second;
                if (cell->Finish_node->activeSelf()) ++counts.first;
            }
    return counts;
}

std::string freePackageStage(Driver& driver) {
    int n = freePackageSlot(driver);
    auto* button = n < 0 ? nullptr : driver.find("Btn_buy", n);
    for (auto* p = button; p; p = p->parent())
        if (auto* slot = p->getComponent<SlotGiftShopReward>()) return slot->Text_buyStage->plainText();
    return "";
}

}  // namespace

TEST(GiftShopJourney, AFreePackageThresholdsByMailAndAnExchangeAllSurviveARestart) {
    TempFolder dir("gift-shop-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openGiftShop(driver, &why)) << why;
        auto* page = UIManager::get<PageGiftShop>(UI::Type::PageGiftShop);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentContentsId(), kSpring) << "the content of the highest order comes first";
        ASSERT_EQ(page->tabs().size(), 2u);

        // The free package: its rewards without gift points, then its claimed look.
        ASSERT_EQ(freePackageStage(driver), Locale::get("GIFTSHOP.FREE"));
        auto [finished, shown] = finishedRewards(driver);
        ASSERT_GT(shown, 0);
        EXPECT_EQ(finished, 0) << "nothing claimed yet";
        int points = D::GetPlayerGiftShop(kSpring)->points;
        ASSERT_TRUE(driver.tap("Btn_buy", freePackageSlot(driver)).ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(1);
        EXPECT_EQ(D::GetPlayerGiftShop(kSpring)->points, points + 50);
        EXPECT_EQ(freePackageStage(driver), Locale::get("GIFTSHOP.CLAIMED"));
        EXPECT_EQ(finishedRewards(driver), std::make_pair(shown, shown)) << "a claimed package marks each reward";

        // The thresholds the points now reach are claimed together; their rewards come by mail.
        ASSERT_EQ(D::GetPlayerGiftShop(kSpring)->achieve_slot, 1);
        ASSERT_TRUE(driver.tap("Btn_Obtain").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_EQ(D::GetPlayerGiftShop(kSpring)->achieve_slot, 3);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);

        // The exchange: one ticket of five through the count popup, paid in the content's gift tokens.
        int tokens = D::GetGiftToken(kSpring);
        ASSERT_TRUE(driver.tap("Btn_exchange").ok);
        ASSERT_TRUE(driver.until("PopupGiftShopTokenShop").ok);
        driver.wait(1);
        EXPECT_EQ(textOf(driver, "_buyCountText"), "3/5");
        // A good behind an objective the player has not reached is shown locked, not offered for a purchase the
        // servers refuse.
        auto behindObjective = D::GetExchangeModel(kSpring, 4);
        ASSERT_NE(behindObjective, nullptr);
        EXPECT_TRUE(SlotCommonTokenShop::IsObjectiveLocked(*behindObjective)) << behindObjective->objective;
        ASSERT_TRUE(driver.tap("_buyBtnText").ok);
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_buyBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_EQ(D::GetGiftToken(kSpring), tokens - 100);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        EXPECT_EQ(textOf(driver, "_buyCountText"), "2/5");
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openGiftShop(driver, &why)) << why;
        EXPECT_EQ(freePackageStage(driver), Locale::get("GIFTSHOP.CLAIMED"));
        EXPECT_EQ(D::GetPlayerGiftShop(kSpring)->achieve_slot, 3);
        ASSERT_TRUE(driver.tap("Btn_exchange").ok);
        ASSERT_TRUE(driver.until("PopupGiftShopTokenShop").ok);
        driver.wait(1);
        EXPECT_EQ(textOf(driver, "_buyCountText"), "2/5");

        // The free package is a day's: the page left open over the day's change offers it once more, and so does
        // the page opened again.
        driver.back();
        driver.wait(0.5);
        driver.clock(toNextDay());
        driver.wait(2);
        ASSERT_TRUE(UIManager::isActive(UI::Type::PageGiftShop));
        shot(driver, "gift-shop-next-day");
        EXPECT_EQ(freePackageStage(driver), Locale::get("GIFTSHOP.FREE")) << "the open page still says claimed";
        ASSERT_TRUE(tapIn(driver, "_backBtn", "Page-GiftShop").ok);
        ASSERT_TRUE(waitUntil(driver, [] { return !UIManager::isActive(UI::Type::PageGiftShop); }, 3));
        closePopups(driver, 1);
        ASSERT_TRUE(tapPast(driver, "tBtn_GiftShop").ok);
        ASSERT_TRUE(driver.until("PageGiftShop").ok);
        driver.wait(1.5);
        EXPECT_EQ(freePackageStage(driver), Locale::get("GIFTSHOP.FREE"));
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}

// In the Chinese column the contents' tabs read the names the servers give them in Chinese.
TEST(GiftShopJourney, TheTabsAreNamedInChineseInTheChineseColumn) {
    Driver driver(veteranInChinese());
    std::string why;
    ASSERT_TRUE(openGiftShop(driver, &why)) << why;
    auto* page = UIManager::get<PageGiftShop>(UI::Type::PageGiftShop);
    ASSERT_NE(page, nullptr);
    std::vector<std::string> names;
    for (auto* tab : page->tabs()) names.push_back(tab->tTagName->plainText());
    EXPECT_EQ(names, (std::vector<std::string>{"春日好礼", "节庆好礼"}));
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

}  // namespace gift_shop_journey
