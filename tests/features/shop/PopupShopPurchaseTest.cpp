// The purchase confirmation of the other contents' shops: each form reads its own row, the tower's form names the
// running season's tower, a short event row is named by its own price kind, and a row of another form builds nothing
// so that the buy button only closes.
#include <gtest/gtest.h>

#include "../events/EventScreens.h"
#include "engine/layout/Layouts.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/shop/screens/token/PopupShopPurchase.h"
#include "foundation/core/Locale.h"
#include "support/EngineFixture.h"

namespace popup_shop_purchase_test {

using namespace features;
using foundation::Locale;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

class PopupShopPurchaseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        testing_support::installEventScreens();
        Locale::localeDataSet("STORE.PURCHASE_DESC||{0}|{1}|{2}\nTOWER.INFINITE_TITLE_7||Tower seven\n");
        ui = testing_support::makeScreenRoot();
        expectErrors();  // the price icons are not packed here
        popup = engine::Layouts::open<PopupShopPurchase>("shop/Popup-Shop_Purchase", ui.get());
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        TowerDataSet::clear();
        Locale::clear();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
    PopupShopPurchase* popup = nullptr;
};

TEST_F(PopupShopPurchaseTest, TheTowerFormNamesTheRunningSeasonsTower) {
    TowerDataSet::setTowerInfiniteSeason(engine::Json::parse(R"({"id":2,"tower_id":7})"));
    auto row = engine::makeRef<TowerInfiniteShopModel>();
    row->tower_id = 3;  // a row kept from an earlier season's list
    row->rewardType = T::Mana;
    row->rewardAmount = BBNumber(50.0);
    row->cost = 1500;
    popup->onActivate(PopupShopPurchase::MakeParam(row, nullptr));
    EXPECT_EQ(popup->_titleText->text(), "Tower seven");
    EXPECT_EQ(popup->_priceText->text(), ResultItemUtil::getAmountStr(T::TowerInfiniteStar, 7, 1500, true));
    EXPECT_EQ(popup->_descText->text(), ResultItemUtil::GetName(T::TowerInfiniteStar, 7) + "|" +
                                            ResultItemUtil::getAmountStr(T::TowerInfiniteStar, 1500, false) + "|" +
                                            ResultItemUtil::GetName(T::Mana, 0));
}

TEST_F(PopupShopPurchaseTest, AShortEventRowIsPricedAndNamedByItsOwnPriceKind) {
    const struct {
        T costType;
        T priceIcon;
        int priceId;
    } cases[] = {
        {T::Cash, T::Cash, 0},
        {T::ShortEventToken, T::ShortEventToken, 5},
        {T::BlackCash, T::ShortEventToken, 5},  // any price but premium currency shows the event's token
    };
    for (const auto& c : cases) {
        auto row = engine::makeRef<EventShortShopModel>();
        row->short_event_id = 5;
        row->reward_type = T::Mana;
        row->reward_amount = 10;
        row->cost_type = c.costType;
        row->cost = 2000;
        popup->onActivate(PopupShopPurchase::MakeParam(row, nullptr));
        EXPECT_EQ(popup->_priceText->text(), ResultItemUtil::getAmountStr(c.priceIcon, c.priceId, 2000, true));
        EXPECT_EQ(popup->_descText->text(), ResultItemUtil::GetName(c.costType, 5) + "|" +
                                                ResultItemUtil::getAmountStr(c.costType, 2000, false) + "|" +
                                                ResultItemUtil::GetName(T::Mana, 0));
    }
}

TEST_F(PopupShopPurchaseTest, ARowOfAnotherFormBuildsNothingAndTheBuyButtonOnlyCloses) {
    int bought = 0;
    auto dungeon = engine::makeRef<EventDungeonShopModel>();
    auto param = PopupShopPurchase::MakeParam(dungeon, [&] { ++bought; });
    param->set("eventSeasonalShopModel", dungeon);  // tried before the dungeon form, and not a seasonal row
    popup->_descText->setText("untouched");
    popup->onActivate(param);
    EXPECT_EQ(popup->_descText->text(), "untouched");
    popup->OnClickBuyBtn();
    EXPECT_EQ(bought, 0);

    auto seasonal = engine::makeRef<EventSeasonalShopModel>();
    seasonal->seasonal_event_id = 4;
    seasonal->cost = 9;
    popup->onActivate(PopupShopPurchase::MakeParam(seasonal, [&] { ++bought; }));
    EXPECT_EQ(popup->_priceText->text(), ResultItemUtil::getAmountStr(T::SeasonalEventToken, 4, 9, true));
    popup->OnClickBuyBtn();
    EXPECT_EQ(bought, 1);
}

TEST_F(PopupShopPurchaseTest, ThePlainTitleIsFilledWithNoParameters) {
    // The plain title goes through the same filling as every other text, so a doubled brace shows as one.
    Locale::localeDataSet("STORE.ITEM_PURCHASE||Buy {{item}}\n");
    auto token = engine::makeRef<ShopTokenModel>();
    token->rewardType = T::Mana;
    token->costType = T::Cash;
    token->cost = 10;
    popup->onActivate(PopupShopPurchase::MakeParam(token, nullptr));
    EXPECT_EQ(popup->_titleText->text(), "Buy {item}");
    auto islands = engine::makeRef<IslandsShopModel>();
    islands->rewardType = T::Mana;
    islands->costType = T::Cash;
    popup->onActivate(PopupShopPurchase::MakeParam(islands, nullptr));
    EXPECT_EQ(popup->_titleText->text(), "Buy {item}");
}

}  // namespace popup_shop_purchase_test
