// The odds popups of the random boxes, opened as a reward slot opens them: what a player reads in each section.
#include <gtest/gtest.h>

#include "engine/text/Label.h"
#include "features/rewards/screens/boxes/PopupHeroRate.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

namespace odds_popups_test {

using namespace testing_support;

namespace {

bool under(const engine::GameObject& node, const engine::GameObject& ancestor) {
    for (auto* p = node.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// A familiar box gives one grade: that grade's section alone shows, and its header carries the box's whole chance.
TEST(OddsPopups, AFamiliarBoxHeadsItsOneSectionWithTheWholeChance) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(testing_support::signInForHeroes(driver, &why, 2)) << why;
    UIManager::HideAllPopup();
    ASSERT_TRUE(driver.open("ResultItemRateFamiliar").ok);
    driver.wait(0.5);
    auto* popup = UIManager::get<features::PopupResultItemRateFamiliar>(UI::Type::ResultItemRateFamiliar);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->_slotTransform.size(), 6u);
    // The sample box weighs grade 6 alone, the fourth section (grade 9 first).
    for (size_t i = 0; i < popup->_slotTransform.size(); ++i)
        EXPECT_EQ(popup->_slotTransform[i].activeInHierarchy(), i == 3) << i;
    std::vector<engine::Label*> whole;
    for (auto* label : popup->gameObject().getComponentsInChildren<engine::Label>(false))
        if (label->text() == "100%") whole.push_back(label);
    ASSERT_EQ(whole.size(), 1u) << "the shown section's header reads 100%";
    EXPECT_TRUE(whole.front()->gameObject().activeInHierarchy());
    EXPECT_TRUE(under(whole.front()->gameObject(), popup->_slotTransform[3])) << "inside the section it heads";
    EXPECT_EQ(popup->shownFamiliars(), (std::vector<int>{1, 2, 3, 4}));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace

}  // namespace odds_popups_test
