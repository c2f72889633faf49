// The money info popup in the game's own words: one title, the spending campaign's "开学金奖" or the roll-back
// reward's own; the roll-back's claim button reads "领取" while there is something to take and "确定" when both
// amounts are zero, and it still sends the claim then.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/contents/towers/TowersInstall.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/screens/PopupMoneyInfo.h"
#include "features/events/EventScreens.h"
#include "features/shop/screens/inapp/SlotShopInApp.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TextResources.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIPopupLayer.h"
#include "support/EngineFixture.h"

namespace popup_money_info_test {

using namespace features;
using foundation::Locale;
using foundation::TextResources;

// The tests compare the popup's words, so the fixture points TextResources at the built package
// and loads Locale from it. The text root, Locale and TowerDataSet are all static state, which
// TearDown clears or puts back.
class PopupMoneyInfoTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        testing_support::installEventScreens();
        ui = testing_support::makeScreenRoot();
        const char* build = std::getenv("CORVANE_BUILD");
        // Saved before setRoot replaces it, because TearDown restores the root from this copy.
        // Without CORVANE_BUILD the package is looked for under build/dev, relative to the working
        // directory.
        root = TextResources::root();
        TextResources::setRoot(std::string(build ? build : "build/dev") + "/package/resources");
        Locale::init();
    }
    void TearDown() override {
        // The screen is dropped and a frame is run before the tower data and the texts are
        // cleared, so the popup does not outlive what it reads.
        ui.reset();
        frames(1);
        TowerDataSet::clear();
        Locale::clear();
        TextResources::setRoot(root);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
    std::string root;
};

// Finds the header's label by its object's name, hidden objects included, and returns null when
// there is none. It is a different label from the popup's _titleText, which the title test expects
// to stay hidden.
engine::Label* header(PopupMoneyInfo& popup) {
    for (auto* label : popup.gameObject().getComponentsInChildren<engine::Label>(true))
        if (label->gameObject().name() == "Title") return label;
    return nullptr;
}

TEST_F(PopupMoneyInfoTest, EachUseShowsOneTitleOfItsOwn) {
    auto* root = engine::Layouts::loadText("probe-money-info.xml",
                                           R"(<use layout="shop/Popup-MoneyInfo" class="PopupMoneyInfo"/>)", ui.get());
    auto* popup = root ? root->getComponent<PopupMoneyInfo>() : nullptr;
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    auto* title = header(*popup);
    ASSERT_NE(title, nullptr);
    // One popup instance is shown three times. The prize list comes again after the roll-back
    // reward to prove that each showing sets the title anew and nothing stays from the one before.
    // A null param means the prize list.
    const struct {
        ParamRef param;
        const char* title;
    } cases[] = {{nullptr, "开学金奖"}, {PopupMoneyInfo::MakeTowerBackParam(), "退层奖励"}, {nullptr, "开学金奖"}};
    for (const auto& c : cases) {
        popup->onActivate(c.param);
        EXPECT_EQ(title->text(), c.title);
        EXPECT_FALSE(popup->_titleText->gameObject().activeSelf()) << c.title << ": a second title under the header";
    }
}

TEST_F(PopupMoneyInfoTest, TheClaimButtonSaysTakeForARewardAndOkayForNone) {
    // Stops here when the package holds no texts, so that a missing build step is not mistaken for
    // a wrong label.
    ASSERT_GT(Locale::size(), 0u) << "the game's texts are not packed";
    auto* root = engine::Layouts::loadText("probe-money-info.xml",
                                           R"(<use layout="shop/Popup-MoneyInfo" class="PopupMoneyInfo"/>)", ui.get());
    auto* popup = root ? root->getComponent<PopupMoneyInfo>() : nullptr;
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    ASSERT_TRUE(popup->_claimBtnText);
    // Either amount alone is enough for the take label, so cash and stars are each tried with the
    // other at zero. Only when both are zero does the label change, and even then the button stays
    // visible and can be pressed.
    const struct {
        int64_t cash, star;
        const char* label;
    } cases[] = {{100, 0, "领取"}, {0, 120, "领取"}, {0, 0, "确定"}};
    for (const auto& c : cases) {
        // The amounts are static fields of TowerDataSet and not part of the param's arguments, so
        // they must be set before the popup is activated.
        TowerDataSet::roll_back_cash = c.cash;
        TowerDataSet::roll_back_star = c.star;
        popup->onActivate(PopupMoneyInfo::MakeTowerBackParam());
        EXPECT_EQ(popup->_claimBtnText->text(), c.label) << c.cash << " cash, " << c.star << " stars";
        EXPECT_TRUE(popup->_claimBtn->gameObject().activeSelf());
        EXPECT_TRUE(popup->_claimBtn->interactable) << "the claim is sent whatever the amounts";
    }
}

// The roll-back reward is listed as product lines: the premium cash, then the stars, each with its name and amount
// beside its icon, neither as a bonus.
TEST_F(PopupMoneyInfoTest, TheRollBackRewardIsListedAsNamedLinesOfCashThenStars) {
    auto* root = engine::Layouts::loadText("probe-money-info.xml",
                                           R"(<use layout="shop/Popup-MoneyInfo" class="PopupMoneyInfo"/>)", ui.get());
    auto* popup = root ? root->getComponent<PopupMoneyInfo>() : nullptr;
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    TowerDataSet::roll_back_cash = 100;
    TowerDataSet::roll_back_star = 120;
    popup->onActivate(PopupMoneyInfo::MakeTowerBackParam());
    // The list gets a few frames before its line objects are looked for below.
    frames(3);
    const auto& items = popup->items();
    ASSERT_EQ(items.size(), 2u);
    // The order is fixed, cash before stars, and the two amounts differ, 100 and 120, so swapped
    // lines would be noticed.
    EXPECT_EQ(items[0]->rewardType, foundation::ResultItemTarget::Cash);
    EXPECT_EQ(items[0]->reward_value, 100);
    EXPECT_EQ(items[1]->rewardType, foundation::ResultItemTarget::TowerInfiniteStar);
    EXPECT_EQ(items[1]->reward_value, 120);
    for (auto& item : items) EXPECT_EQ(item->product_id, 0);
    // Counts the visible lines. The loop's checks would pass silently on an empty list, and a
    // leftover template line would make the count 3, so the total has to match the two items.
    int named = 0;
    for (auto* line : popup->_itemScroll->gameObject().getComponentsInChildren<SlotShopInAppItemInfo>(false)) {
        EXPECT_FALSE(line->_infoText->text().empty()) << "a line shows its reward's name and amount";
        EXPECT_FALSE(line->_bonusText->gameObject().activeSelf()) << "not as a bonus";
        ++named;
    }
    EXPECT_EQ(named, 2) << "each line of the list is a product line";
}

// The header's close mark is the popup's back button: it closes the prize list, and it stays out of reach while a
// roll-back reward waits to be claimed.
TEST_F(PopupMoneyInfoTest, TheHeadersCloseMarkIsTheBackButtonAndWaitsForTheClaim) {
    auto* root = engine::Layouts::loadText("probe-money-info.xml",
                                           R"(<use layout="shop/Popup-MoneyInfo" class="PopupMoneyInfo"/>)", ui.get());
    auto* popup = root ? root->getComponent<PopupMoneyInfo>() : nullptr;
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    auto* mark = root->findDeep("Btn_Back");
    ASSERT_NE(mark, nullptr) << "the header's close mark is not the back button";
    // Compares the button found by name in the layout with the one the popup is bound to: a press
    // on the mark must reach the very button that the popup enables and disables.
    EXPECT_EQ(mark->getComponent<engine::Button>(), popup->Btn_Back.get());
    // The prize list is shown first, so the button is seen enabled before the roll-back showing
    // disables it on the same instance.
    popup->onActivate(nullptr);
    EXPECT_TRUE(popup->Btn_Back->interactable);
    popup->onActivate(PopupMoneyInfo::MakeTowerBackParam());
    EXPECT_FALSE(popup->Btn_Back->interactable) << "the roll-back reward is claimed first";
    EXPECT_TRUE(popup->Btn_Back->gameObject().activeSelf()) << "greyed in its place, not hidden";
}

// The daily prize's title, the roll-back's description and its claim button's words are fixed in the game: the
// servers' texts laid over the packaged ones do not change them. The claim is bound afresh at each showing.
TEST_F(PopupMoneyInfoTest, TheFixedWordsStayWhateverTheServersTextsAndTheClaimIsBoundAfresh) {
    // Each entry is a key, two bars and the text, ended by a line break. These entries give other
    // words for the prize title, the description and both button labels, so any lookup of those
    // keys would show up in the checks below.
    Locale::localeDataSet(
        "MONEY_SPENT.PRIZE_TITLE||Carnival prize\r\nTOWER.INFINITE_ROLLBACK_DESC||Last season you reached {0}\r\n"
        "TOWER.INFINITE_ROLLBACK_CLAIM||Claim\r\nTOWER.INFINITE_ROLLBACK_OK||OK\r\n");
    auto* root = engine::Layouts::loadText("probe-money-info.xml",
                                           R"(<use layout="shop/Popup-MoneyInfo" class="PopupMoneyInfo"/>)", ui.get());
    auto* popup = root ? root->getComponent<PopupMoneyInfo>() : nullptr;
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(nullptr);
    EXPECT_EQ(header(*popup)->text(), "开学金奖");
    int foreign = 0;
    // A listener from outside the popup. The next activation must remove it along with the popup's
    // own earlier one, otherwise the listener count below would be more than 1 and one press could
    // send the claim twice.
    popup->_claimBtn->onClick.add([&foreign] { ++foreign; });
    const struct {
        int64_t cash;
        const char* label;
    } cases[] = {{100, "领取"}, {0, "确定"}};
    for (const auto& c : cases) {
        TowerDataSet::roll_back_cash = c.cash;
        // With the stars held at 0 the cash alone decides the label, so the case of 0 cash is the
        // one with nothing to take.
        TowerDataSet::roll_back_star = 0;
        popup->onActivate(PopupMoneyInfo::MakeTowerBackParam());
        EXPECT_EQ(popup->_claimBtnText->text(), c.label);
        // A search backwards limited to position 0 finds the text only at the very start, so this
        // checks the opening words and leaves the rest of the line free.
        EXPECT_EQ(popup->_descText->text().rfind("您上赛季的段位是", 0), 0u) << popup->_descText->text();
        EXPECT_EQ(popup->_claimBtn->onClick.count(), 1u) << "the claim alone listens to the button";
    }
    EXPECT_EQ(foreign, 0);
}

// The back key closes the roll-back popup as any popup of its kind: only its close button waits for the claim.
TEST_F(PopupMoneyInfoTest, TheBackKeyClosesTheRollBackPopup) {
    // This test opens the popup through UIManager by its type, where the others load the layout
    // themselves, so the towers' screens are installed first and the manager gets its layers by
    // hand.
    installTowers();
    UIManager::reset();
    auto& screens = *ui;
    UIManager::init(*screens.getComponent<engine::RectTransform>());
    std::vector<UIManager::LayerEntry> layers;
    // Makes one object for each value of UI::Layer. The entries hold bare pointers; the objects
    // are created as children of the screen root, which ui keeps alive through the test.
    for (auto layer : engine::enumValues<UI::Layer>())
        layers.push_back({layer, engine::GameObject::create(engine::enumName(layer), &screens).get()});
    std::vector<UIPopupLayer*> depths;
    auto popups = engine::GameObject::create("LayerPopups", &screens);
    // Builds four popup depths, each with a child named Dim that is in place before the
    // UIPopupLayer component is added.
    for (int i = 0; i < 4; ++i) {
        auto depth = engine::GameObject::create("Depth" + std::to_string(i), popups.get());
        engine::GameObject::create("Dim", depth.get());
        depths.push_back(&depth->addComponent<UIPopupLayer>());
    }
    UIManager::initLayer(layers, depths);
    auto open = [] { return UIManager::isActive(UI::Type::PopupMoneyInfo); };
    UIManager::show(UI::Type::PopupMoneyInfo, PopupMoneyInfo::MakeTowerBackParam());
    // The popup need not be open as soon as show returns, so frames are run until it is active, at
    // most 60 of them to keep a failure from hanging the run.
    for (int i = 0; i < 60 && !open(); ++i) frames(1);
    ASSERT_TRUE(open());
    auto* popup = UIManager::get<PopupMoneyInfo>(UI::Type::PopupMoneyInfo);
    ASSERT_NE(popup, nullptr);
    // The close button is disabled at this point, so the closing that follows can only come from
    // onBack and shows that the back key does not depend on the button's state.
    EXPECT_FALSE(popup->Btn_Back->interactable);
    UIManager::onBack();
    frames(8);
    EXPECT_FALSE(open()) << "the back key closes it";
    // Done while the screen root still exists, since the manager was given bare pointers to layers
    // beneath it and TearDown is about to drop that root.
    UIManager::reset();
}

}  // namespace popup_money_info_test
