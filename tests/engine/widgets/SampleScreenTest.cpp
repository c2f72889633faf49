#include <gtest/gtest.h>

#include <cstdlib>

#include "WidgetFixture.h"
#include "engine/layout/Looks.h"
#include "engine/layout/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Slider.h"

using namespace engine;

namespace {
/// The screen class behind the sample layout: views named like its nodes, and the methods its events call.
class PopupSampleLevelUp : public Component {
    COMPONENT(PopupSampleLevelUp)
public:
    VIEW(RewardSlot, _heroSlot);
    VIEW(Label, _heroName);
    VIEW(Label, _levelText);
    VIEW(Label, _atkText);
    VIEW(Label, _hpText);
    VIEW(Slider, _slider);
    VIEW(CostButton, _confirmBtn);
    VIEW(Button, _closeBtn);
    VIEW(Looks, _lackLook);

    int level = 220, affordable = 10, confirmed = 0;

    void show(std::string_view name) {
        _heroName->setText(name);
        _slider->setValueSilently(1);
        OnAmountChanged();
    }
    VIEW_EVENT(OnAmountChanged) {
        int n = static_cast<int>(_slider->value());
        _levelText->setText(fmt::format("Lv. {} → <color=#6fe39a>{}</color>", level, level + n));
        _atkText->setText(fmt::format("84,120 → <color=#6fe39a>{}</color>", 84120 + 754 * n));
        _hpText->setText(fmt::format("1.02M → <color=#6fe39a>{:.2f}M</color>", 1.02 + 0.009 * n));
        _confirmBtn->setCost(fmt::format("✨ {:.1f}B", 0.26 * n));
        _confirmBtn->setLack(n > affordable);
        _lackLook->active(n > affordable);
    }
    VIEW_EVENT(OnConfirm) { ++confirmed; }
    VIEW_EVENT(OnCancel) { gameObject().setActive(false); }
};

class SampleScreenTest : public testing_support::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ComponentRegistry::add<PopupSampleLevelUp>();
        const char* root = std::getenv("CORVANE_ROOT");
        Layouts::setDirectory(std::string(root ? root : ".") + "/tests/engine/widgets/content");
    }
};
}  // namespace

TEST_F(SampleScreenTest, ATypicalPopupLoadsBindsDrawsAndAnswersTaps) {
    // The dim of the popup layer, then the popup.
    auto dim = GameObject::create("Dim", canvas);
    dim->addComponent<RectTransform>().stretch();
    dim->addComponent<Image>().color = Color(0.02f, 0.03f, 0.08f, 0.7f);
    auto* popup = Layouts::open<PopupSampleLevelUp>("sample/PopupSampleLevelUp", canvas);
    ASSERT_NE(popup, nullptr);
    popup->affordable = 6;
    popup->show("Ember Blade");
    frames(20);  // the popup eases in

    Rect track = popup->_slider->gameObject().getComponent<RectTransform>()->worldRect();
    tap({track.x + track.w * 0.75f, track.center().y});
    EXPECT_EQ(popup->_slider->value(), 8) << "1 + 9 * 0.75, in whole levels";
    EXPECT_TRUE(popup->gameObject().find("Panel/Inner/Body/_maxNote")->activeSelf()) << "the look for lacking";
    tap(centreOf(popup->_confirmBtn.object()));
    EXPECT_EQ(popup->confirmed, 1);

    frames(2);
    if (const char* out = std::getenv("CORVANE_SHOTS")) Renderer::capture(std::string(out) + "/sample-level-up.png");
    tap(centreOf(*popup->gameObject().find("Panel/Inner/Body/row/_cancelBtn")));
    EXPECT_FALSE(popup->gameObject().activeSelf());
}
