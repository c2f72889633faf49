// The hero choice popup of a hero box: a change of the filter drops the choice, so the choose button waits for
// another tap; a choice closes the popup even without a caller to tell.
#include <gtest/gtest.h>

#include "features/heroes/data/HeroTables.h"
#include "features/rewards/screens/boxes/PopupResultItemHeroSelect.h"
#include "features/rewards/screens/boxes/SlotResultItemSelect.h"
#include "features/rewards/screens/recruit/PopupGachaMileageHeroSelect.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

namespace hero_choice_popup_test {

using namespace testing_support;

namespace {

TEST(HeroChoicePopup, AFilterChangeDropsTheChoiceAndAChoiceCloses) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 2)) << why;
    UIManager::HideAllPopup();
    ASSERT_TRUE(driver.open("ResultItemHeroSelect").ok);
    driver.wait(0.5);
    auto* popup = UIManager::get<features::PopupResultItemHeroSelect>(UI::Type::ResultItemHeroSelect);
    ASSERT_NE(popup, nullptr);
    size_t all = popup->shown().size();
    ASSERT_GE(all, 2u);
    for (size_t i = 1; i < all; ++i)
        EXPECT_GE(popup->shown()[i - 1]->base_grade, popup->shown()[i]->base_grade) << "best grades first";
    // A tap marks its row through the row's own mark; the rows in view are not filled again.
    auto rows = popup->gameObject().getComponentsInChildren<features::SlotResultItemHeroSelect>();
    for (auto* row : rows) row->_nameText->setText("probe");
    ASSERT_TRUE(driver.tap("_thisBtn", nthUnder(driver, "_thisBtn", "Popup-ResultItem_HeroSelect")).ok);
    EXPECT_NE(popup->currentHeroId(), 0);
    for (auto* row : rows) {
        EXPECT_EQ(row->_nameText->plainText(), "probe") << row->idx;
        EXPECT_EQ(row->_selectedObj->activeSelf(), row->idx == 0) << row->idx;
    }
    ASSERT_TRUE(driver.tap("_fireToggle").ok);
    driver.wait(0.3);
    EXPECT_EQ(popup->currentHeroId(), 0) << "the filter dropped the choice";
    EXPECT_LT(popup->shown().size(), all);
    ASSERT_TRUE(driver.tap("Popup-ResultItem_HeroSelect/_selectBtn").ok);
    driver.wait(0.3);
    EXPECT_TRUE(UIManager::isActive(UI::Type::ResultItemHeroSelect)) << "nothing chosen, nothing done";
    ASSERT_TRUE(driver.tap("_thisBtn", nthUnder(driver, "_thisBtn", "Popup-ResultItem_HeroSelect")).ok);
    ASSERT_TRUE(driver.tap("Popup-ResultItem_HeroSelect/_selectBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::ResultItemHeroSelect));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;

    // Each entry shows its hero's own portrait through the shared lookup, and a hero the atlas has no portrait of
    // shows the common one rather than an empty frame.
    auto slots = popup->gameObject().getComponentsInChildren<features::SlotResultItemHeroSelect>(true);
    std::erase_if(slots, [](auto* s) { return !s->heroModel(); });
    ASSERT_FALSE(slots.empty());
    for (auto* slot : slots)
        EXPECT_EQ(slot->_heroImage->sprite(), ResourceManager::getHeroThumbnail(slot->heroModel()->id, true))
            << slot->heroModel()->id;
    auto known = slots.front()->heroModel();
    auto ghost = engine::makeRef<features::HeroModel>();
    ghost->id = 999999;
    slots.front()->OnActivate(*features::SlotResultItemHeroSelect::MakeParam(ghost, nullptr));
    auto common = ResourceManager::getHeroThumbnail(1, 0);
    ASSERT_TRUE(common);
    EXPECT_EQ(slots.front()->_heroImage->sprite(), common);
    EXPECT_TRUE(slots.front()->_heroImage->enabled());
    slots.front()->OnActivate(*features::SlotResultItemHeroSelect::MakeParam(known, nullptr));

    // The frame takes the colour set of the hero's own element, the fifth element included.
    using foundation::Attribute;
    for (auto attribute : {Attribute::Fire, Attribute::Water, Attribute::Earth, Attribute::Wind, Attribute::Chaos}) {
        auto hero = engine::makeRef<features::HeroModel>(*known);
        hero->attribute = attribute;
        slots.front()->OnActivate(*features::SlotResultItemHeroSelect::MakeParam(hero, nullptr));
        EXPECT_EQ(slots.front()->_attributeType->currentId, static_cast<int>(attribute)) << engine::enumName(attribute);
    }
    slots.front()->OnActivate(*features::SlotResultItemHeroSelect::MakeParam(known, nullptr));
}

// The mileage choice marks the tapped hero and unmarks the one before, and leaves the other entries as they are:
// a tap is no reason to fill the rows in view again.
TEST(HeroChoicePopup, TheMileageChoiceMarksTheTappedHeroWithoutFillingTheRowsAgain) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 2)) << why;
    UIManager::HideAllPopup();
    int chosen = 0;
    UIManager::show(UI::Type::GachaMileageHeroSelect,
                    features::PopupGachaMileageHeroSelect::MakeParam(3, [&chosen](int id) { chosen = id; }));
    ASSERT_TRUE(driver.until("GachaMileageHeroSelect").ok);
    driver.wait(0.5);
    auto* popup = UIManager::get<features::PopupGachaMileageHeroSelect>(UI::Type::GachaMileageHeroSelect);
    ASSERT_NE(popup, nullptr);
    ASSERT_GE(popup->shownHeroes().size(), 2u);
    auto slots = popup->gameObject().getComponentsInChildren<features::SlotResultItemHeroSelect>(false);
    std::erase_if(slots, [](auto* s) { return !s->heroModel(); });
    std::sort(slots.begin(), slots.end(), [](auto* a, auto* b) { return a->idx < b->idx; });
    ASSERT_GE(slots.size(), 2u);
    auto* first = slots[0];
    auto* second = slots[1];
    second->OnClickThisBtn();
    EXPECT_EQ(popup->currentHeroId(), second->heroModel()->id);
    EXPECT_TRUE(second->_selectedObj->activeSelf());
    first->_nameText->setText("left as it was");
    first->OnClickThisBtn();
    EXPECT_EQ(popup->currentHeroId(), first->heroModel()->id);
    EXPECT_TRUE(first->_selectedObj->activeSelf());
    EXPECT_FALSE(second->_selectedObj->activeSelf()) << "the hero before is unmarked";
    EXPECT_EQ(first->_nameText->text(), "left as it was") << "the entries are not filled again";
    UIManager::HideAllPopup();
    EXPECT_EQ(chosen, 0) << "closed without confirming";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

}  // namespace hero_choice_popup_test
