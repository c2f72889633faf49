/*
 * Walks the in-app shop by button names, stopping at the first step that fails. openShopTab comes
 * first, since the other two search the slots of the tab on show.
 */
#include "journeys/ShopSteps.h"

#include "features/shop/screens/inapp/SlotShopInApp.h"
#include "features/shop/screens/inapp/SlotShopInAppPackageVer3.h"

namespace testing_support {

bool openShopTab(Driver& driver, const std::string& tab) {
    if (!tapPast(driver, "_inappBtn").ok || !driver.until("ShopInApp", 60).ok) return false;
    driver.wait(0.5);
    closePopups(driver, 1);
    if (!tapIn(driver, tab, "Page-Shop_InApp_ver.3").ok) return false;
    driver.wait(0.5);
    return true;
}

bool askForPack(Driver& driver, int id) {
    // Slots without an entry are skipped before their id is read.
    int pack = nthWhere<features::SlotShopInApp>(
        driver, "_buyBtn", [id](features::SlotShopInApp& s) { return s.entry() && s.entry()->id == id; });
    if (pack < 0 || !driver.tap("_buyBtn", pack).ok || !driver.until("ShopInAppPurchaseDia").ok) return false;
    driver.wait(0.5);
    // The slots' buttons are also named `_buyBtn`, so this tap is confined to the popup.
    if (!tapIn(driver, "_buyBtn", "Popup-Shop_PurchaseDia_new").ok || !driver.until("CommonPopup").ok) return false;
    driver.wait(0.5);
    return true;
}

bool buyPackage(Driver& driver, int id) {
    int buy = nthWhere<features::SlotShopInAppPackageVer3>(
        driver, "_buyBtn", [id](features::SlotShopInAppPackageVer3& s) { return s.entry() && s.entry()->id == id; });
    // With no matching slot the index is negative and && stops before any tap or confirmation.
    return buy >= 0 && driver.tap("_buyBtn", buy).ok && confirmYes(driver) && closeRewards(driver);
}

}  // namespace testing_support
