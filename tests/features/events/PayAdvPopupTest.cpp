// The buy-tickets popup: its handler's counts and prices are 32-bit, a side with nothing left is off (greyed and
// deaf to taps), the counts read "left/total" with digit grouping, and a finished use rebuilds only its own side and
// the balance.
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/layout/Layouts.h"
#include "features/events/EventScreens.h"
#include "features/events/daily/screens/PopupPayAdv.h"
#include "support/EngineFixture.h"

namespace pay_adv_popup_test {

using namespace features;
using H = PopupPayAdv::IPopupPayAdv;

namespace {

static_assert(std::is_same_v<decltype(std::declval<const H&>().PayCost()), int32_t>);
static_assert(std::is_same_v<decltype(std::declval<const H&>().PayCurrentValue()), int32_t>);
static_assert(std::is_same_v<decltype(std::declval<const H&>().AdvRemainCount()), int32_t>);

class FakeHandler : public H, public engine::Lifetime {
public:
    foundation::ResultItem::Target PayCostType() const override { return foundation::ResultItem::Target::Cash; }
    std::string DescText() const override { return "tickets"; }
    int32_t PayCurrentValue() const override { return balance; }
    int32_t AdvRemainCount() const override { return advLeft; }
    int32_t AdvTotalCount() const override { return advTotal; }
    int32_t PayRemainCount() const override { return payLeft; }
    int32_t PayTotalCount() const override { return payTotal; }
    int32_t PayCost() const override { return 100; }
    void AdvCb(std::function<void()> refresh) override {
        ++advUses;
        --advLeft;
        refresh();
    }
    void PayCb(std::function<void()> refresh) override {
        ++payUses;
        --payLeft;
        balance -= 100;
        refresh();
    }
    int32_t balance = 500, advLeft = 1, advTotal = 3, payLeft = 1000, payTotal = 1000;
    int advUses = 0, payUses = 0;
};

class PayAdvPopupTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        testing_support::installEventScreens();
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(PayAdvPopupTest, ASideWithNothingLeftIsOffAndAUseRebuildsItsSide) {
    expectErrors();  // the currency icons are not packed here
    auto* root = engine::Layouts::load("events/Popup-PayAdv", ui.get());
    auto* popup = root ? root->getComponent<PopupPayAdv>() : nullptr;
    ASSERT_NE(popup, nullptr);
    FakeHandler handler;
    popup->onCreate();
    popup->onActivate(PopupPayAdv::MakeParam(handler, handler));
    EXPECT_EQ(popup->_advCountText->plainText(), "1/3");
    EXPECT_EQ(popup->_payCountText->plainText(), "1,000/1,000");
    EXPECT_TRUE(popup->_advBtn->interactable);
    EXPECT_TRUE(popup->_payBtn->interactable);

    popup->_advBtn->onClick();
    EXPECT_EQ(handler.advUses, 1);
    EXPECT_EQ(popup->_advCountText->plainText(), "0/3") << "the finished use rebuilt the video side";
    EXPECT_FALSE(popup->_advBtn->interactable) << "no video left: the button is off";
    EXPECT_FALSE(popup->_advBtn->usableLook());
    EXPECT_TRUE(popup->_payBtn->interactable) << "the other side is untouched";

    handler.payLeft = 1;
    popup->_payBtn->onClick();
    EXPECT_EQ(handler.payUses, 1);
    EXPECT_EQ(popup->_payCountText->plainText(), "0/1,000");
    EXPECT_FALSE(popup->_payBtn->interactable) << "no purchase left: the button is off";
}

}  // namespace

}  // namespace pay_adv_popup_test
