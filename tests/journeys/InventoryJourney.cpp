/*
 * Plays the storehouse popup by taps on named widgets and compares the screens with the data sets
 * behind them. A step taps a widget, waits until the expected screen is up, and only then fetches
 * that screen's popup object from UIManager to read it. A Driver has to be running first, since
 * popups and data sets are reached through static calls that the running game fills. Steps that
 * later lines depend on are ASSERTs, while findings are mostly EXPECTs, so one run can report
 * several. Each test ends by turning the driver's unexpected errors into failures.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/scene/World.h"
#include "engine/widgets/Toggle.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "features/rewards/screens/purchase/PopupInventory.h"
#include "features/rewards/screens/purchase/PopupMultiPayItem.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace inventory_journey {

using namespace features;
using namespace testing_support;

namespace {

bool signIn(Driver& driver, std::string* why) { return testing_support::signInForHeroes(driver, why, 8); }

// Gives the amount of the first free box with this target and id, or 0 when the list has none, so
// a box that is used up and a box that is not listed read the same.
int boxCount(PopupInventory& inventory, foundation::ResultItemTarget target, int id) {
    for (auto& v : inventory.freeList())
        if (v.target == target && v.id == id) return v.amount.toInt();
    return 0;
}

// The inventory's free tab lists the storehouse's boxes; three units of the soul box go to one fire hero chosen in
// the box's own list: both popups close, the reward list shows the souls, the box has three fewer, and the souls
// are kept over a restart.
TEST(InventoryJourney, ThreeUnitsOfASoulBoxGoToTheChosenHero) {
    // The folder outlives both drivers below. Each driver is destroyed at the end of its own
    // block, so the second one starts on what the first one left there.
    TempFolder dir("inventory-journey");
    auto options = veteranAtTitleIn(dir);
    // Kept outside the blocks because the second launch checks the same hero against the soul
    // count of the first.
    int chosen = 0, souls = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        UIManager::HideAllPopup();
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_inventoryBtn").ok);
        ASSERT_TRUE(driver.until("PopupInventory").ok);
        driver.wait(0.8);
        shot(driver, "inventory-items.png");
        auto freeTab = driver.tap("_freeToggle");
        ASSERT_TRUE(freeTab.ok) << freeTab.output;
        driver.wait(0.5);
        shot(driver, "inventory-free.png");
        auto* inventory = UIManager::get<PopupInventory>(UI::Type::PopupInventory);
        ASSERT_NE(inventory, nullptr);
        int before = boxCount(*inventory, foundation::ResultItemTarget::PickSoul, 5);
        // More than 100 boxes are needed for the later check of the maximum: with a bigger stock,
        // a maximum of 100 can only come from the limit per use.
        ASSERT_GT(before, 100);
        // The free boxes come by kind: rune boxes, hero boxes, then the soul box as the fifth.
        auto& list = inventory->freeList();
        // Stays -1 when no soul box is listed, which the check after the loop catches before the
        // index is used for a tap.
        int soulIndex = -1;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].target == foundation::ResultItemTarget::PickSoul) soulIndex = static_cast<int>(i);
        ASSERT_GE(soulIndex, 0);
        // Other screens may have buttons of the same name, so the index starts at the popup's
        // first one. If that is number 7 and the soul box has index 4, button 11 is tapped. This
        // holds as long as the slots stand in the order of freeList.
        ASSERT_TRUE(driver.tap("_thisBtn", nthUnder(driver, "_thisBtn", "Popup-Inventory") + soulIndex).ok);
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_upBtn").ok);
        ASSERT_TRUE(driver.tap("_upBtn").ok);
        auto* pay = UIManager::get<PopupMultiPayItem>(UI::Type::MultiPayItem);
        EXPECT_EQ(pay->currentCount(), 3);
        EXPECT_EQ(pay->maxCount(), 100) << "at most 100 units at once";
        shot(driver, "inventory-use.png");
        ASSERT_TRUE(driver.tap("_buyBtn").ok);
        ASSERT_TRUE(driver.until("ResultItemSelect").ok);
        driver.wait(0.5);
        auto* select = UIManager::get<PopupResultItemSelect>(UI::Type::ResultItemSelect);
        // The full count is taken before the fire tab is tapped, because entries() is read again
        // afterwards and must then be smaller.
        size_t all = select->entries().size();
        ASSERT_TRUE(driver.tap("_fireToggle").ok) << "the fire tab";
        driver.wait(0.3);
        EXPECT_LT(select->entries().size(), all);
        shot(driver, "inventory-choose.png");
        ASSERT_TRUE(driver.tap("_thisBtn", nthUnder(driver, "_thisBtn", "Popup-ResultItem_Select")).ok);
        // The choice is read while the popup is still open; the select button further down closes
        // it.
        chosen = select->CurrentState()->CurrentId;
        ASSERT_GT(chosen, 0);
        auto hero = HeroDataSet::getHero(chosen);
        // A hero the player does not have yet gives a null record and counts as 0 souls.
        int soulsBefore = hero ? hero->soul : 0;
        ASSERT_TRUE(driver.tap("_selectBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_FALSE(UIManager::isActive(UI::Type::ResultItemSelect));
        EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPayItem));
        driver.wait(1.5);
        shot(driver, "inventory-reward.png");
        auto* rewards = UIManager::get<PopupRewardList>(UI::Type::RewardList);
        // Three units for one hero are shown together in a single slot, not in three.
        EXPECT_EQ(rewards->shownSlots(), 1);
        souls = HeroDataSet::getHero(chosen)->soul;
        EXPECT_GT(souls, soulsBefore);
        // The same popup object is asked again, so this also shows that its list was refreshed:
        // 150 boxes before would be 147 now.
        EXPECT_EQ(boxCount(*inventory, foundation::ResultItemTarget::PickSoul, 5), before - 3) << "the list came again";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signIn(driver, &why)) << why;
        EXPECT_EQ(HeroDataSet::getHero(chosen)->soul, souls);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// Every box of the storehouse's free tab shows its own picture: a box without one is an empty frame with a count.
TEST(InventoryJourney, EveryBoxOfTheFreeTabShowsItsPicture) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(tapPast(driver, "_inventoryBtn", 0, 20).ok);
    ASSERT_TRUE(driver.until("PopupInventory").ok);
    driver.wait(0.8);
    ASSERT_TRUE(driver.tap("_freeToggle").ok);
    driver.wait(0.5);
    auto* inventory = UIManager::get<PopupInventory>(UI::Type::PopupInventory);
    ASSERT_NE(inventory, nullptr);
    // With an empty list the loop below would check nothing and the final count would compare 0
    // with 0, so the test stops here instead.
    ASSERT_FALSE(inventory->freeList().empty());
    shot(driver, "inventory-free-boxes");
    int shown = 0;
    for (auto* slot : inventory->gameObject().getComponentsInChildren<SlotResultRewardBtn>()) {
        // Hidden slots are left out, so that the count at the end can equal the number of listed
        // boxes.
        if (!slot->gameObject().activeInHierarchy()) continue;
        ++shown;
        auto& icon = *slot->_rewardSlot->_iconImage;
        // Both parts are needed: an active icon may have no sprite, and a sprite may sit on a
        // hidden icon. The picture's name is looked up only when the check fails.
        EXPECT_TRUE(icon.gameObject().activeInHierarchy() && icon.sprite())
            << foundation::ResultItemUtil::getResultItemSprite(slot->target(), slot->itemId()).name << " is missing";
    }
    // Catches a listed box that got no slot at all, which the loop over the slots cannot notice.
    EXPECT_EQ(shown, static_cast<int>(inventory->freeList().size()));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A familiar chosen in the storehouse's mixed box is revealed on its own page, which the storehouse does not stand
// over; confirming the reveal brings the storehouse back, the familiar now the player's.
TEST(InventoryJourney, AFamiliarFromTheMixedBoxIsRevealedClearOfTheStorehouse) {
    Driver driver(veteranOnStage());
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    // The familiar must be absent at the start, otherwise finding it later would not prove that it
    // came from the box.
    ASSERT_EQ(FamiliarDataSet::getFamiliar(3), nullptr) << "the veteran has not met the third familiar";
    ASSERT_TRUE(openStorehouseBox(driver, foundation::ResultItemTarget::PickCommon, &why)) << why;
    // Finds the button by what its slot offers and not by a fixed position, so the order of the
    // offers in the box does not matter. A negative result means that no familiar is offered.
    int offer = nthWhere<SlotResultRewardBtn>(driver, "_thisBtn", [](SlotResultRewardBtn& slot) {
        return slot.target() == foundation::ResultItemTarget::Familiar;
    });
    ASSERT_GE(offer, 0) << "the mixed box offers a familiar";
    shot(driver, "inventory-mixed-box");
    ASSERT_TRUE(driver.tap("_thisBtn", offer).ok);
    ASSERT_TRUE(driver.tap("_selectBtn").ok);
    ASSERT_TRUE(driver.until("RaidSearchResult").ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupInventory)) << "the storehouse stands aside for the reveal";
    // Stronger than the line before: no popup of any kind may be left on the popup layer over the
    // reveal.
    EXPECT_EQ(UIManager::current(UI::Layer::Popup), nullptr);
    auto familiar = FamiliarDataSet::getFamiliar(3);
    ASSERT_NE(familiar, nullptr);
    EXPECT_EQ(familiar->grade, 1);
    shot(driver, "inventory-familiar-reveal");
    ASSERT_TRUE(tapOnScreen(driver, "RaidSearchResult", "_closeBtn").ok);
    EXPECT_TRUE(driver.until("PopupInventory", 5).ok) << "the storehouse comes back after the reveal";
    EXPECT_FALSE(UIManager::isActive(UI::Type::RaidSearchResult));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

}  // namespace inventory_journey
