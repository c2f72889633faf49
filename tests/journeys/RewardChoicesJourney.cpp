// Choosing a reward as a player meets it: a gear box from the storehouse lists its pieces, filtered by element, and
// hands the chosen one over (the reward list shows it in its own equipment slot); the stand-alone hero and gear
// choice popups hand their choice back; and the colour workshop's rules open from its point button.
#include <gtest/gtest.h>

#include "features/companions/data/FamiliarDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/screens/EquipmentRewardPopups.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/rewards/screens/boxes/PopupResultItemHeroSelect.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "features/rewards/screens/purchase/PopupInventory.h"
#include "features/rewards/screens/purchase/PopupMultiPayItem.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

namespace reward_choices_journey {

using namespace features;
using namespace testing_support;
using T = foundation::ResultItemTarget;

namespace {

int boxCount(PopupInventory& inventory, T target, int id) {
    for (auto& v : inventory.freeList())
        if (v.target == target && v.id == id) return v.amount.toInt();
    return 0;
}

}  // namespace

// One unit of the storehouse's gear box: its pieces show in the gear slots, the element tabs filter them by their
// heroes, the chosen piece comes back in the gear reward popup and the player owns it.
TEST(RewardChoicesJourney, AGearBoxListsItsPiecesAndTheChosenOneIsOwned) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 8)) << why;
    closePopups(driver, 1);
    ASSERT_TRUE(driver.tap("_inventoryBtn").ok);
    ASSERT_TRUE(driver.until("PopupInventory").ok);
    driver.wait(0.8);
    ASSERT_TRUE(driver.tap("_freeToggle").ok);
    driver.wait(0.5);
    auto* inventory = UIManager::get<PopupInventory>(UI::Type::PopupInventory);
    ASSERT_NE(inventory, nullptr);
    int before = boxCount(*inventory, T::PickEquipment, 3);
    ASSERT_GT(before, 0);
    int index = -1;
    auto& list = inventory->freeList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].target == T::PickEquipment) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(driver.tap("_thisBtn", nthIn(driver, "_thisBtn", "Popup-Inventory") + index).ok);
    ASSERT_TRUE(driver.until("MultiPayItem").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_buyBtn").ok);
    ASSERT_TRUE(driver.until("ResultItemSelect").ok);
    driver.wait(0.5);
    auto* select = UIManager::get<PopupResultItemSelect>(UI::Type::ResultItemSelect);
    ASSERT_NE(select, nullptr);
    size_t all = select->entries().size();
    ASSERT_GT(all, 1u) << "the box's pieces";
    EXPECT_GE(nthWhere<SlotResultItemEquipSelect>(driver, "_thisBtn", [](auto&) { return true; }), 0)
        << "each piece in its gear slot";
    shot(driver, "reward-choose-gear");
    // Both pieces are a fire hero's: the water tab lists none, the fire tab both.
    ASSERT_TRUE(driver.tap("_waterToggle").ok);
    driver.wait(0.3);
    EXPECT_TRUE(select->entries().empty());
    EXPECT_TRUE(driver.find("_emptyObj")) << "the empty note";
    ASSERT_TRUE(driver.tap("_waterToggle").ok);
    ASSERT_TRUE(driver.tap("_fireToggle").ok);
    driver.wait(0.3);
    EXPECT_EQ(select->entries().size(), all);
    int piece = nthWhere<SlotResultItemEquipSelect>(driver, "_thisBtn", [](auto&) { return true; });
    ASSERT_GE(piece, 0);
    ASSERT_TRUE(driver.tap("_thisBtn", piece).ok);
    int pickId = select->CurrentState()->CurrentId;
    EXPECT_GT(pickId, 0) << "the row's pick id";
    ASSERT_TRUE(driver.tap("_selectBtn").ok);
    // A piece of gear comes in its own reward popup.
    ASSERT_TRUE(driver.until("ResultItemEquipReward").ok);
    driver.wait(1);
    shot(driver, "reward-gear-granted");
    auto granted =
        pickId == 301 ? EquipmentData(1001, 1, EquipRarity::Rare) : EquipmentData(1002, 1, EquipRarity::Epic);
    EXPECT_TRUE(EquipmentDataSet::IsOwn(granted)) << "the chosen row's piece";
    EXPECT_EQ(boxCount(*inventory, T::PickEquipment, 3), before - 1);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The hero and gear choice popups open from a test panel (nothing in the game opens them): a hero or a piece is
// tapped, the choice is handed back and the popup closes; without a choice the select button does nothing. The
// colour workshop's point button opens its rules.
TEST(RewardChoicesJourney, TheChoicePopupsHandBackTheTappedOneAndTheWorkshopShowsItsRules) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    closePopups(driver, 1);
    int hero = 0, piece = 0;
    {
        TestPanel panel(driver,
                        {{"open_hero_select", "ResultItemHeroSelect",
                          [&hero] {
                              UIManager::show(
                                  UI::Type::ResultItemHeroSelect,
                                  PopupResultItemHeroSelect::MakeParam(T::PickHero, 1, [&hero](int id) { hero = id; }));
                          }},
                         {"open_reward_list", "RewardList",
                          [] {
                              // A reply that grants a piece of gear, a familiar and diamonds together.
                              auto gear = foundation::ResultItemUtil::MakeResultItem(T::Equipment, 1001, 1);
                              auto view = engine::makeRef<EquipmentView>();
                              view->equipment_id = 1001;
                              view->tier = 1;
                              view->rarity = EquipRarity::Rare;
                              view->is_new = true;
                              gear->EquipmentView = view;
                              auto familiar = foundation::ResultItemUtil::MakeResultItem(T::Familiar, 1, 1);
                              auto seen = engine::makeRef<FamiliarView>();
                              seen->familiar_idx = FamiliarDataSet::getModelList().front()->idx;
                              seen->is_new = true;
                              familiar->FamiliarView = seen;
                              auto cash = foundation::ResultItemUtil::MakeResultItem(T::Cash, 0, 100);
                              UIManager::show(UI::Type::RewardList,
                                              PopupRewardList::MakeParam(RewardLines{gear, familiar, cash},
                                                                         std::nullopt, nullptr, false, false, false));
                          }},
                         {"open_equip_select", "ResultItemEquipSelect", [&piece] {
                              UIManager::show(UI::Type::ResultItemEquipSelect,
                                              PopupResultItemEquipSelect::MakeParam(T::PickEquipmentCondition, 4,
                                                                                    [&piece](int id) { piece = id; }));
                          }}});
        ASSERT_TRUE(panel.ok());
        ASSERT_TRUE(panel.open("open_hero_select", &why)) << why;
        driver.wait(0.5);
        shot(driver, "reward-hero-select");
        ASSERT_TRUE(tapIn(driver, "_selectBtn", "Popup-ResultItem_HeroSelect").ok);
        driver.wait(0.3);
        EXPECT_TRUE(UIManager::isActive(UI::Type::ResultItemHeroSelect)) << "nothing chosen yet";
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-ResultItem_HeroSelect").ok);
        ASSERT_TRUE(tapIn(driver, "_selectBtn", "Popup-ResultItem_HeroSelect").ok);
        driver.wait(0.5);
        EXPECT_GT(hero, 0);
        EXPECT_FALSE(UIManager::isActive(UI::Type::ResultItemHeroSelect));

        // Gear and familiars take their own slots in the reward list.
        ASSERT_TRUE(panel.open("open_reward_list", &why)) << why;
        driver.wait(1.5);
        shot(driver, "reward-list-mixed");
        auto* rewards = UIManager::get<PopupRewardList>(UI::Type::RewardList);
        ASSERT_NE(rewards, nullptr);
        EXPECT_EQ(rewards->shownEquipSlots(), 1);
        EXPECT_EQ(rewards->shownFamiliarSlots(), 1);
        EXPECT_EQ(rewards->shownSlots(), 3);
        ASSERT_TRUE(closeRewards(driver));
        ASSERT_TRUE(panel.open("open_equip_select", &why)) << why;
        driver.wait(0.5);
        shot(driver, "reward-equip-select");
        auto* choice = UIManager::get<PopupResultItemEquipSelect>(UI::Type::ResultItemEquipSelect);
        ASSERT_NE(choice, nullptr);
        // Ten rows are made with the popup, however few the box offers.
        int made = 0;
        for (auto& row : choice->_scroll->content()->gameObject().children())
            made += row.get() != &choice->_tempSlot->gameObject() && row->getComponent<SlotResultItemEquipSelect>();
        EXPECT_GE(made, 10);
        // A role keeps only its heroes' pieces, in the box's order.
        auto all = choice->shown();
        ASSERT_FALSE(all.empty());
        auto roleOf = [](const EquipmentData& d) { return HeroDataSet::getHeroModel(d.model->hero_id)->role; };
        auto role = roleOf(all.front());
        const char* toggles[] = {"_tankerToggle", "_meleeDealerToggle", "_rangeDealerToggle", "_supporterToggle"};
        const char* toggle = toggles[static_cast<int>(role)];
        ASSERT_TRUE(tapIn(driver, toggle, "Popup-ResultItem_EquipSelect").ok);
        driver.wait(0.3);
        std::vector<int> kept, wanted;
        for (auto& d : choice->shown()) kept.push_back(d.modelId);
        for (auto& d : all)
            if (roleOf(d) == role) wanted.push_back(d.modelId);
        EXPECT_EQ(kept, wanted);
        ASSERT_TRUE(tapIn(driver, toggle, "Popup-ResultItem_EquipSelect").ok);
        driver.wait(0.3);
        EXPECT_EQ(choice->shown().size(), all.size());
        ASSERT_TRUE(tapIn(driver, "_thisBtn", "Popup-ResultItem_EquipSelect").ok);
        ASSERT_TRUE(tapIn(driver, "_selectBtn", "Popup-ResultItem_EquipSelect").ok);
        driver.wait(0.5);
        EXPECT_GT(piece, 1000) << "a condition box hands back the piece's equipment id";
        EXPECT_FALSE(UIManager::isActive(UI::Type::ResultItemEquipSelect));
    }
    driver.wait(0.3);
    ASSERT_TRUE(tapPast(driver, "tBtn_ColorSkin").ok);
    ASSERT_TRUE(driver.until("Colorful").ok);
    driver.wait(1);
    passTutorial(driver);
    ASSERT_TRUE(driver.tap("Btn_Point").ok);
    ASSERT_TRUE(driver.until("PopupCommonRule").ok);
    driver.wait(0.5);
    shot(driver, "reward-colour-rules");
    driver.back();
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupCommonRule));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace reward_choices_journey
