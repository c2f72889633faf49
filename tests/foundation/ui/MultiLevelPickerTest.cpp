#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "foundation/ui/MultiLevelPicker.h"
#include "support/EngineFixture.h"

namespace multi_level_picker_test {

namespace {

/// The count chooser of the several-level popups, with its slider and four step buttons.
class MultiLevelPickerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = engine::GameObject::create("Picker");
        auto make = [&](const char* name) -> engine::GameObject& {
            auto o = engine::GameObject::create(name);
            o->setParent(root.get());
            objects.push_back(o);
            return *o;
        };
        slider = &make("Slider").addComponent<engine::Slider>();
        down = &make("Down").addComponent<engine::Button>();
        least = &make("Least").addComponent<engine::Button>();
        up = &make("Up").addComponent<engine::Button>();
        most = &make("Most").addComponent<engine::Button>();
        picker.bind(*slider, {*down, *least, *up, *most}, [this] { ++changes; });
    }
    std::shared_ptr<engine::GameObject> root;
    std::vector<std::shared_ptr<engine::GameObject>> objects;
    engine::Slider* slider = nullptr;
    engine::Button *down = nullptr, *least = nullptr, *up = nullptr, *most = nullptr;
    foundation::MultiLevelPicker picker;
    int changes = 0;
};

}  // namespace

// The count starts at the most on offer and the steps keep it between one and the most; each step that moves it and
// each slider move is reported, the offer itself is not.
TEST_F(MultiLevelPickerTest, TheStepsKeepTheCountBetweenOneAndTheMost) {
    picker.offer(5);
    EXPECT_EQ(picker.amount(), 5);
    EXPECT_FLOAT_EQ(slider->maxValue(), 5);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    EXPECT_EQ(changes, 0);
    (up->onClick)();
    EXPECT_EQ(picker.amount(), 5) << "no step past the most";
    (least->onClick)();
    EXPECT_EQ(picker.amount(), 1);
    (down->onClick)();
    EXPECT_EQ(picker.amount(), 1) << "no step below one";
    (up->onClick)();
    EXPECT_EQ(picker.amount(), 2);
    EXPECT_FLOAT_EQ(slider->value(), 2) << "the slider follows the steps";
    slider->setValueSilently(4);
    picker.fromSlider();
    EXPECT_EQ(picker.amount(), 4);
    (most->onClick)();
    EXPECT_EQ(picker.amount(), 5);
    EXPECT_EQ(changes, 4) << "a step that cannot move is no change";
}

// With nothing affordable the slider still shows one; the count is one, or none where the popup asks for that, and
// no step raises it past what is on offer.
TEST_F(MultiLevelPickerTest, NothingAffordableOffersNoLevel) {
    picker.offer(0);
    EXPECT_EQ(picker.amount(), 1);
    EXPECT_FLOAT_EQ(slider->maxValue(), 1);
    picker.offer(0, true);
    EXPECT_EQ(picker.amount(), 0);
    EXPECT_EQ(picker.most(), 0);
    (up->onClick)();
    EXPECT_EQ(picker.amount(), 0);
}

}  // namespace multi_level_picker_test
