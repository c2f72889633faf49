// The buy-tickets popup: its handler's counts and prices are 32-bit, a side with nothing left is off (greyed and
// deaf to taps), the counts read "left/total" (the videos' with digit grouping, the purchases' plain), and a finished
// use rebuilds only its own side and the balance. And the stamp card's stamps: a landing cut short does not go on
// once the stamp is shown finished; and the wheel's count of spins left: free ones grouped, video ones plain.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/layout/Layouts.h"
#include "features/events/EventScreens.h"
#include "features/events/daily/DailyInstall.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/events/daily/screens/PopupPayAdv.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"
#include "foundation/core/Locale.h"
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
    EXPECT_EQ(popup->_payCountText->plainText(), "1000/1000") << "the purchases' counts are not grouped";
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
    EXPECT_EQ(popup->_payCountText->plainText(), "0/1000");
    EXPECT_FALSE(popup->_payBtn->interactable) << "no purchase left: the button is off";
}

// The price reads the same whatever the balance: this popup leaves a short balance to the purchase's own answer.
TEST_F(PayAdvPopupTest, ThePriceKeepsItsColourWhenTheBalanceIsShort) {
    expectErrors();  // the currency icons are not packed here
    auto* root = engine::Layouts::load("events/Popup-PayAdv", ui.get());
    auto* popup = root ? root->getComponent<PopupPayAdv>() : nullptr;
    ASSERT_NE(popup, nullptr);
    FakeHandler handler;
    handler.balance = 50;
    popup->onCreate();
    popup->onActivate(PopupPayAdv::MakeParam(handler, handler));
    auto* cost = popup->_payBtn->gameObject().find("Cost");
    auto* label = cost ? cost->getComponent<engine::Label>() : nullptr;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color, popup->_payBtn->costColor);
}

TEST_F(PayAdvPopupTest, AStampShownFinishedEndsItsLandingAndAReplayStartsItAgain) {
    features::installDaily();
    expectErrors();  // the reward slot's icons are not packed here
    auto* root = engine::Layouts::load("Event/Popup-Event_Stamp", ui.get());
    auto* card = root ? root->getComponent<PopupEventStamp>() : nullptr;
    ASSERT_NE(card, nullptr);
    auto slots = card->_stampSlots.all();
    ASSERT_FALSE(slots.empty());
    auto* slot = slots.front();
    auto scale = [&] { return slot->_stampObj->localScale().x; };

    slot->PlayStamp();
    frames(3);
    EXPECT_GT(scale(), 1.05f) << "the stamp is landing";
    // The card closes mid-landing and opens again in the viewing mode: the stamp shows finished and stays so.
    slot->ShowStamp();
    frames(1);
    EXPECT_FLOAT_EQ(scale(), 1.0f) << "the cut-short landing went on after the stamp was shown finished";
    for (auto& t : slot->_stampObj->getComponent<engine::TweenPlayer>()->tweens()) EXPECT_FALSE(t->isPlaying());

    slot->PlayStamp();
    frames(3);
    slot->PlayStamp();
    frames(1);
    EXPECT_GT(scale(), 1.4f) << "a second play starts the landing again from its start";
    frames(30);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(PayAdvPopupTest, TheWheelGroupsItsFreeSpinsLeftAndCountsItsVideoSpinsPlain) {
    features::installDaily();
    foundation::Locale::clear();
    foundation::Locale::localeDataSet("FORTUNE.FREE_TRIAL||free {0}\nFORTUNE.AD_TRIAL||video {0}\n");
    using D = AdvContentsDataSet;
    struct Case {
        int freeCount, advCount;
        const char* shown;
        const char* notShown;
    };
    for (Case c : {Case{1000, 5, "1,000", "1000"}, Case{0, 1000, "1000", "1,000"}}) {
        D::InitModel(engine::Json::parse(fmt::format(
            R"({{"const_model":{{"fortune_wheel_id":1,"fortune_wheel_free_count":{},"fortune_wheel_adv_count":{}}}}})",
            c.freeCount, c.advCount)));
        D::SetPlayerFortuneWheel(engine::Json::parse(R"({"free_count":0,"adv_count":0})"));
        auto* root = engine::Layouts::load("Common/Popup-FortuneWheel", ui.get());
        auto* wheel = root ? root->getComponent<PopupFortuneWheel>() : nullptr;
        ASSERT_NE(wheel, nullptr);
        wheel->onCreate();
        wheel->onActivate(nullptr);
        std::string text = wheel->_remainCountText->plainText();
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        EXPECT_EQ(text.find(c.notShown), std::string::npos) << text;
        wheel->onDeactivate();
        root->destroy();
        frames(1);
    }
    D::clear();
    foundation::Locale::clear();
}

}  // namespace

}  // namespace pay_adv_popup_test
