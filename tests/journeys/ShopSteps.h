#pragma once
// The steps through the shop that several journeys take with real taps.
#include <string>

#include "support/Driver.h"
#include "support/Journey.h"

namespace testing_support {

/// Opens the in-app shop from the bottom menu on one of its tabs (`_cashTab`, `_packageTab`, ...); false at the step
/// that failed.
bool openShopTab(Driver& driver, const std::string& tab);
/// Taps the cash pack's buy button and its purchase popup's buy button, up to the question; false at the step that
/// failed.
bool askForPack(Driver& driver, int id);
/// Buys the package `id` of the tab on show: its slot's buy button, the payment question's yes, and the rewards
/// closed; false at the step that failed.
bool buyPackage(Driver& driver, int id);
/// Taps the buy button of the first visible slot of type C for which `pick` holds, buys it in the purchase popup and
/// closes the rewards; false at the step that failed.
template <class C, class Pick>
bool buyInPurchasePopup(Driver& driver, Pick pick) {
    int slot = nthWhere<C>(driver, "_buyBtn", pick);
    if (slot < 0 || !driver.tap("_buyBtn", slot).ok || !driver.until("ShopPurchase").ok) return false;
    driver.wait(0.5);
    return tapIn(driver, "_buyBtn", "Popup-Shop_Purchase").ok && closeRewards(driver);
}

}  // namespace testing_support
