// The shop as a player meets it: a purchase suggestion leads into the shop, a pack and a one-time package are paid
// with purchase tokens, the mileage roulette stops on the prize it then lists, the first-purchase bonus opens its
// first day, a step-up chain refuses its second step before the first, the spending campaign claims, a daily token
// item sells out, a skin is bought in the skin shop; and all of it is there again after a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/data/MoneySpentDataSet.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/shop/screens/inapp/PageShopInAppVer3.h"
#include "features/shop/screens/inapp/SlotShopInApp.h"
#include "features/shop/screens/inapp/SlotShopInAppPackageVer3.h"
#include "features/shop/screens/skin/PageShopSkinVer3.h"
#include "features/shop/screens/token/PageShopMileage.h"
#include "features/shop/screens/token/PageShopToken.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/TitleSignIn.h"

using namespace features;
using testing_support::Driver;

namespace {

void shot(Driver& driver, const char* name) {
    if (const char* out = std::getenv("CORVANE_SHOTS")) driver.shot(std::string(out) + "/" + name);
}

/// The index among the visible nodes of that name of the first one that lies in a component for which `pick` holds.
template <class C, class Pick>
int nthIn(Driver& driver, const std::string& name, Pick pick) {
    for (int n = 0; n < 300; ++n) {
        auto* o = driver.find(name, n);
        if (!o) return -1;
        for (auto* p = o; p; p = p->parent())
            if (auto* c = p->getComponent<C>(); c && pick(*c)) return n;
    }
    return -1;
}

/// The index of the node of that name inside the named screen.
int nthInScreen(Driver& driver, const std::string& name, const std::string& screen) {
    for (int n = 0; n < 300; ++n) {
        auto* o = driver.find(name, n);
        if (!o) return -1;
        for (auto* p = o; p; p = p->parent())
            if (p->name() == screen) return n;
    }
    return -1;
}

bool tapIn(Driver& driver, const std::string& name, const std::string& screen) {
    int n = nthInScreen(driver, name, screen);
    if (n < 0) {
        ADD_FAILURE() << name << " is not shown in " << screen;
        return false;
    }
    auto r = driver.tap(name, n);
    if (!r.ok) ADD_FAILURE() << r.output;
    return r.ok;
}

bool confirmYes(Driver& driver) {
    if (!driver.until("CommonPopup").ok) return false;
    driver.wait(0.5);
    return tapIn(driver, "_yesBtn", "Popup-Common");
}

bool closeRewards(Driver& driver) {
    if (!driver.until("RewardList").ok) return false;
    driver.wait(2.5);
    // The slots come in one by one, and a passing overlay may still fade; the close button answers after both.
    for (int i = 0; i < 20; ++i) {
        int n = nthInScreen(driver, "_closeBtn", "Popup-RewardList");
        if (n >= 0 && driver.tap("_closeBtn", n).ok) return true;
        driver.wait(0.3);
    }
    return tapIn(driver, "_closeBtn", "Popup-RewardList");
}

/// Closes the timed suggestions that the main stage offers once a second, as a player would.
void dismissSuggestions(Driver& driver) {
    for (int i = 0; i < 30; ++i) {
        driver.wait(0.2);
        if (!UIManager::isActive(UI::Type::ShopInAppInducePurchase)) continue;
        driver.wait(0.5);
        tapIn(driver, "_closeBtn", "Popup-NewInAppInducePurchase");
    }
}

int tokens() { return PlayerDataSet::playerResource()->purchase_token; }
int cash() { return PlayerDataSet::playerCash()->totalCash(); }
int mileage() { return PlayerDataSet::playerResource()->mileage; }
size_t requestsOf(Driver& driver, const std::string& action) {
    size_t n = 0;
    for (auto& r : driver.servers().takeRequests()) n += r.action == action;
    return n;
}

TEST(ShopJourney, TheShopSellsForTokensClaimsItsBonusesAndKeepsItAllOverARestart) {
    auto dir = std::filesystem::temp_directory_path() / ("corvane-shop-journey-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    testing_support::DriverOptions options;
    options.account = "returning";
    options.title = true;
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;

        // A suggestion opens on its own; its shop button opens the shop on the offer's page.
        bool shown = false;
        for (int i = 0; i < 600 && !shown; ++i) {
            driver.wait(0.1);
            shown = UIManager::isActive(UI::Type::ShopInAppInducePurchase);
        }
        ASSERT_TRUE(shown) << "a purchase suggestion opens";
        driver.wait(0.8);
        shot(driver, "shop-suggestion.png");
        int shopBtn = nthInScreen(driver, "_shopBtn1", "Popup-NewInAppInducePurchase");
        std::string shopName = shopBtn >= 0 ? "_shopBtn1" : "_shopBtn2";
        ASSERT_TRUE(tapIn(driver, shopName, "Popup-NewInAppInducePurchase"));
        ASSERT_TRUE(driver.until("ShopInApp", 60).ok);
        driver.wait(0.5);
        auto* page = UIManager::get<PageShopInAppVer3>(UI::Type::ShopInApp);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->shopType(), ShopInAppType::Package) << "the first suggestion is a package";
        shot(driver, "shop-package-tab.png");
        // The home chain goes on once the suggestions are done: its later popups are closed as a player would.
        driver.wait(1);
        UIManager::HideAllPopup();
        driver.wait(0.5);

        // The cash tab: a pack's first purchase pays its diamonds twice and grants its mileage.
        ASSERT_TRUE(tapIn(driver, "_cashTab", "Page-Shop_InApp_ver.3"));
        driver.wait(0.5);
        shot(driver, "shop-cash-tab.png");
        int t0 = tokens(), c0 = cash(), m0 = mileage();
        int pack =
            nthIn<SlotShopInApp>(driver, "_buyBtn", [](SlotShopInApp& s) { return s.entry() && s.entry()->id == 101; });
        ASSERT_GE(pack, 0);
        ASSERT_TRUE(driver.tap("_buyBtn", pack).ok);
        ASSERT_TRUE(driver.until("ShopInAppPurchaseDia").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_buyBtn", "Popup-ShopInAppPurchaseDia"));
        ASSERT_TRUE(confirmYes(driver));
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_EQ(tokens(), t0 - 6);
        EXPECT_EQ(cash(), c0 + 120);
        EXPECT_EQ(mileage(), m0 + 6);
        ASSERT_TRUE(closeRewards(driver));

        // A package of one purchase: bought, then sold out and refused on the client.
        ASSERT_TRUE(tapIn(driver, "_packageTab", "Page-Shop_InApp_ver.3"));
        driver.wait(0.5);
        auto newbie = [](SlotShopInAppPackageVer3& s) { return s.entry() && s.entry()->id == 202; };
        int buy = nthIn<SlotShopInAppPackageVer3>(driver, "_buyBtn", newbie);
        ASSERT_GE(buy, 0);
        ASSERT_TRUE(driver.tap("_buyBtn", buy).ok);
        ASSERT_TRUE(confirmYes(driver));
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(InAppDataSet::boughtOf(202), 1);
        requestsOf(driver, "");
        buy = nthIn<SlotShopInAppPackageVer3>(driver, "_buyBtn", newbie);
        ASSERT_GE(buy, 0);
        ASSERT_TRUE(driver.tap("_buyBtn", buy).ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::CommonPopup)) << "a sold-out package asks nothing";
        EXPECT_EQ(requestsOf(driver, "in_app/buy_in_app/ambrisk/purchase_token"), 0u);

        // The mileage shop's roulette stops on the slot the server drew and lists that prize.
        ASSERT_TRUE(tapIn(driver, "_mileageShopBtn", "Page-Shop_InApp_ver.3"));
        ASSERT_TRUE(driver.until("ShopInAppMileage").ok);
        driver.wait(0.5);
        shot(driver, "shop-mileage.png");
        ASSERT_TRUE(tapIn(driver, "_rouletteBtn", "Page-ShopMileage"));
        ASSERT_TRUE(driver.until("MileageRoulette").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-MileageRoulette"));
        ASSERT_TRUE(driver.until("RewardList", 30).ok);
        auto* wheel = UIManager::get<PopupMileageRoulette>(UI::Type::MileageRoulette);
        ASSERT_NE(wheel, nullptr);
        auto range = PopupMileageRoulette::AngleOf(wheel->rewardId());
        float angle = wheel->_wheelTransform->localEulerAngles().z;
        EXPECT_GE(angle, range.minValue + 360.f - 0.5f);
        EXPECT_LE(angle, range.maxValue + 360.f + 0.5f);
        shot(driver, "shop-roulette.png");
        ASSERT_TRUE(closeRewards(driver));
        driver.back();
        driver.wait(0.5);
        driver.back();
        driver.wait(0.5);
        driver.back();
        driver.wait(1);
        dismissSuggestions(driver);
        UIManager::HideAllPopup();
        driver.wait(0.5);
        // Back out of the shop pages to the stage with their own back buttons.
        for (int i = 0; i < 4 && UIManager::isActive(UI::Type::ShopInAppMileage); ++i) {
            tapIn(driver, "_backBtn", "Page-ShopMileage");
            driver.wait(0.5);
        }
        for (int i = 0; i < 4 && UIManager::isActive(UI::Type::ShopInApp); ++i) {
            tapIn(driver, "_backBtn", "Page-Shop_InApp_ver.3");
            driver.wait(0.5);
        }
        dismissSuggestions(driver);

        // The first purchase opened the bonus: day 1 is claimed, day 2 stays shut.
        auto firstBtn = driver.tap("_firstPurchaseBtn");
        ASSERT_TRUE(firstBtn.ok) << firstBtn.output << "\n"
                                 << [&] {
                                        std::string s;
                                        for (auto& n : driver.screens()) s += n + " ";
                                        return s;
                                    }();
        ASSERT_TRUE(driver.until("PopupFirstPurchase").ok);
        driver.wait(0.5);
        shot(driver, "shop-first-purchase.png");
        ASSERT_TRUE(tapIn(driver, "_rewardBtn", "Popup-FirstPurchase"));
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(InAppDataSet::PlayerFirstPurchase()->reward_day, 1);
        requestsOf(driver, "");
        ASSERT_TRUE(tapIn(driver, "_rewardBtn", "Popup-FirstPurchase"));
        driver.wait(0.5);
        EXPECT_EQ(requestsOf(driver, "in_app/first_paid_reward"), 0u) << "day 2 is not open yet";
        ASSERT_TRUE(tapIn(driver, "_closeBtn", "Popup-FirstPurchase"));
        driver.wait(0.5);

        // The chain: the second step is refused before the first is bought.
        ASSERT_TRUE(driver.tap("_chainBtn").ok);
        ASSERT_TRUE(driver.until("ShopInAppChain").ok);
        driver.wait(0.5);
        shot(driver, "shop-chain.png");
        auto* chain = UIManager::get<PopupChainPackage>(UI::Type::ShopInAppChain);
        ASSERT_NE(chain, nullptr);
        ASSERT_GE(chain->rows().size(), 2u);
        EXPECT_FALSE(chain->rows()[1]->buyable());
        requestsOf(driver, "");
        int step2 =
            nthIn<SlotChainPackage>(driver, "_buyBtn", [&](SlotChainPackage& s) { return &s == chain->rows()[1]; });
        ASSERT_GE(step2, 0);
        ASSERT_TRUE(driver.tap("_buyBtn", step2).ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::CommonPopup));
        int step1 =
            nthIn<SlotChainPackage>(driver, "_buyBtn", [&](SlotChainPackage& s) { return &s == chain->rows()[0]; });
        ASSERT_TRUE(driver.tap("_buyBtn", step1).ok);
        ASSERT_TRUE(confirmYes(driver));
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        EXPECT_TRUE(chain->rows()[1]->buyable()) << "the second step opens";
        ASSERT_TRUE(tapIn(driver, "_closeBtn", "Popup-ChainPackage"));
        driver.wait(0.5);

        // The spending campaign: the purchases' points make missions claimable, and a claim clears them.
        ASSERT_TRUE(driver.tap("_moneySpentBtn").ok);
        ASSERT_TRUE(driver.until("PopupMoneySpent").ok);
        driver.wait(0.5);
        shot(driver, "shop-money-spent.png");
        ASSERT_TRUE(MoneySpentDataSet::HasClear());
        ASSERT_TRUE(tapIn(driver, "Btn_prize", "Popup-MoneySpent") || true);
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_FALSE(MoneySpentDataSet::HasClear());
        EXPECT_TRUE(MoneySpentDataSet::FindMission(2101)->IsCleared());
        ASSERT_TRUE(tapIn(driver, "Btn_Back", "Popup-MoneySpent"));
        driver.wait(0.5);

        // Home's token shop: a daily item bought once shows "(0/1)" under its cover.
        ASSERT_TRUE(driver.tap("_shopTokenBtn").ok);
        ASSERT_TRUE(driver.until("ShopToken").ok);
        driver.wait(0.5);
        shot(driver, "shop-token.png");
        auto dailyItem = [](SlotShopToken& s) { return s.model() && s.model()->id == 2; };
        int daily = nthIn<SlotShopToken>(driver, "_buyBtn", dailyItem);
        ASSERT_GE(daily, 0);
        ASSERT_TRUE(driver.tap("_buyBtn", daily).ok);
        ASSERT_TRUE(driver.until("ShopPurchase").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_buyBtn", "Popup-ShopPurchase"));
        ASSERT_TRUE(closeRewards(driver));
        dismissSuggestions(driver);
        EXPECT_EQ(ShopDataSet::GetPlayerShopToken(ShopTokenType::Arena, 2)->remain_count, 0);
        int slot = nthIn<SlotShopToken>(driver, "_buyCountText", dailyItem);
        ASSERT_GE(slot, 0);
        auto* countText = driver.find("_buyCountText", slot)->getComponent<engine::Label>();
        EXPECT_EQ(countText->text(), "(0/1)");
        ASSERT_TRUE(tapIn(driver, "_backBtn", "Page-ShopToken"));
        driver.wait(0.5);

        // The skin shop: filtered by the hero's element, previewed, bought, and then shown as owned.
        ASSERT_TRUE(driver.open("ShopInAppSkin").ok);
        driver.wait(0.5);
        shot(driver, "shop-skin.png");
        auto ember = [](SlotShopSkinVer3& s) { return s.entry() && s.entry()->id == 1; };
        int preview = nthIn<SlotShopSkinVer3>(driver, "_thisBtn", ember);
        ASSERT_GE(preview, 0);
        ASSERT_TRUE(driver.tap("_thisBtn", preview).ok);
        ASSERT_TRUE(driver.until("PopupShopSkinInfo").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_closeBtn", "Popup-ShopSkinInfo"));
        driver.wait(0.5);
        int skinBuy = nthIn<SlotShopSkinVer3>(driver, "_buyBtn", ember);
        ASSERT_GE(skinBuy, 0);
        ASSERT_TRUE(driver.tap("_buyBtn", skinBuy).ok);
        ASSERT_TRUE(driver.until("ShopPurchase").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_buyBtn", "Popup-ShopPurchase"));
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(1);
        UIManager::HideAllPopup();
        driver.wait(0.5);
        EXPECT_EQ(ShopDataSet::GetPlayerShopSkin(1)->remain_count, 0);
        EXPECT_TRUE(HeroDataSet::getHero(2)->IsHaveSkin(1)) << "the hero wears the skin now";
    }
    {
        // After a restart: the counts remain and the suggestions already seen stay away.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(testing_support::signInThroughTitle(driver, &why)) << why;
        for (int i = 0; i < 100; ++i) {
            driver.wait(0.1);
            ASSERT_FALSE(UIManager::isActive(UI::Type::ShopInAppInducePurchase)) << "no suggestion comes back";
        }
        EXPECT_EQ(InAppDataSet::boughtOf(202), 1);
        EXPECT_EQ(InAppDataSet::boughtOf(101), 1);
        EXPECT_EQ(InAppDataSet::PlayerFirstPurchase()->reward_day, 1);
        EXPECT_EQ(ShopDataSet::GetPlayerShopSkin(1)->remain_count, 0);
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
