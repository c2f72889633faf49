// The abyss shop's goods: which prices the shop checks before it buys, how a short price shows, and that a sold-out
// good keeps its button's look.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/layout/Theme.h"
#include "engine/text/Label.h"
#include "features/contents/abyss/AbyssInstall.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/screens/AbyssPopups.h"
#include "features/events/EventScreens.h"
#include "support/EngineFixture.h"

namespace abyss_shop_test {

using namespace features;
using engine::Json;
using D = AbyssDungeonDataSet;

// Each test gets cleared dungeon data and a fresh screen root for its shop slots. The goods list
// is reached through static calls on the data set, so it belongs to no single test and must be
// cleared around each one.
class AbyssShopTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        D::reset();
        installKit();
        testing_support::installEventScreens();
        installAbyss();
        ui = testing_support::makeScreenRoot();
    }
    // The root is let go and one frame runs before the data is reset and the engine goes down, so
    // whatever the frame still does with the slots finds both in place.
    void TearDown() override {
        ui.reset();
        frames(1);
        D::reset();
        EngineTest::TearDown();
    }
    // The tests hand its raw pointer to loadText as the parent of their slot, so it has to be held
    // until the test is over.
    std::shared_ptr<engine::GameObject> ui;
};

// One slot is shown five goods that each cost 100 while the player has nothing. Mana and Magicite
// pass the slot's own check even so; the other three cost types are refused.
TEST_F(AbyssShopTest, OnlyCashBlackCashAndAbyssStonesAreCheckedBeforeABuy) {
    // The player holds none of anything.
    D::SetShopModelList(Json::parse(R"([
        {"shop_id":1,"order":1,"reward_type":"Magicite","reward_id":0,"reward_amount":10,"cost":100,"cost_type":"Mana","max_buy_count":5,"is_show":1},
        {"shop_id":2,"order":2,"reward_type":"Magicite","reward_id":0,"reward_amount":10,"cost":100,"cost_type":"BlackCash","max_buy_count":5,"is_show":1},
        {"shop_id":3,"order":3,"reward_type":"Magicite","reward_id":0,"reward_amount":10,"cost":100,"cost_type":"AbyssStone","max_buy_count":5,"is_show":1},
        {"shop_id":4,"order":4,"reward_type":"Magicite","reward_id":0,"reward_amount":10,"cost":100,"cost_type":"Cash","max_buy_count":5,"is_show":1},
        {"shop_id":5,"order":5,"reward_type":"Magicite","reward_id":0,"reward_amount":10,"cost":100,"cost_type":"Magicite","max_buy_count":5,"is_show":1}])"));
    expectErrors();  // the price icons are not packed here
    auto* root = engine::Layouts::loadText(
        "probe-abyss-slot.xml", R"(<use layout="shop/Slot-ContentShop" class="SlotAbyssTokenShop"/>)", ui.get());
    auto* slot = root ? root->getComponent<SlotAbyssTokenShop>() : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    // The price is found by name beneath the object of the buy button's text, so renaming "Cost"
    // in the layout breaks this test.
    auto* cost = slot->_buyBtnText->gameObject().find("Cost");
    ASSERT_NE(cost, nullptr);
    const struct {
        int shopId;
        bool covered;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, false}, {5, true}, {1, true}};
    // Good 1 comes round again after the others: a slot that has worn the colour for a short price
    // must drop it when it is reused for a covered one.
    for (const auto& c : cases) {
        // The second argument is the number of buys already made. At 0 of 5 the buy limit plays no
        // part in the result.
        slot->OnActivate(*SlotAbyssTokenShop::MakeParam(D::GetShopModel(c.shopId), 0));
        ASSERT_TRUE(slot->hasGood()) << c.shopId;
        EXPECT_EQ(slot->CheckHasEnoughCost(), c.covered) << c.shopId;
        EXPECT_EQ(slot->Refusal(), c.covered ? "" : "SERVER_lack_resource") << c.shopId;
        // Comparing with !covered catches both faults: a short price without the colour and a
        // covered price that wears it.
        EXPECT_EQ(cost->getComponent<engine::Label>()->color == engine::Theme::color("lack"), !c.covered) << c.shopId;
    }
}

TEST_F(AbyssShopTest, ASoldOutGoodShowsItsLookAndKeepsItsButtonsLook) {
    D::SetShopModelList(Json::parse(R"([
        {"shop_id":1,"order":1,"reward_type":"Magicite","reward_id":0,"reward_amount":10,"cost":100,"cost_type":"Mana","max_buy_count":2,"is_show":1}])"));
    expectErrors();  // the price icons are not packed here
    auto* root = engine::Layouts::loadText(
        "probe-abyss-slot.xml", R"(<use layout="shop/Slot-ContentShop" class="SlotAbyssTokenShop"/>)", ui.get());
    auto* slot = root ? root->getComponent<SlotAbyssTokenShop>() : nullptr;
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    for (int made : {0, 2}) {
        slot->OnActivate(*SlotAbyssTokenShop::MakeParam(D::GetShopModel(1), made));
        // The limit is 2, so after 0 buys the stock look is 0, and after 2 buys it is 1.
        EXPECT_EQ(slot->_stockType->currentId, made == 2 ? 1 : 0) << made;
        EXPECT_TRUE(slot->_buyBtnText->usableLook()) << "only the stock look says sold out: " << made;
    }
}

}  // namespace abyss_shop_test
