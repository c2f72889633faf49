// The flying ship's own components: what its asset asks of its animation after the portal has played, and the
// menu toggle whose label follows it.
#include <gtest/gtest.h>

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/corvane/screens/ship/CorvaneAnimation.h"
#include "features/corvane/screens/ship/CorvaneToggle.h"
#include "support/EngineFixture.h"

namespace ship_animation_test {

using namespace features;

namespace {

// A hull bone that the portal's arrival lifts 30 units above where the ship is built.
const char* kShip = R"({"bones": [{"name": "root"}, {"name": "hull", "parent": "root", "y": 10}],
  "animations": {"portal_in": {"bones": {"hull": {"translate": [{"time": 0, "y": 30}]}}}}})";

class ShipAnimationTest : public testing_support::EngineTest {};

}  // namespace

// Back to its setup pose means the hull where the ship is built, not the pose the portal left it in.
TEST_F(ShipAnimationTest, TheSetupPoseTakesTheHullBackFromWhereThePortalLeftIt) {
    auto ship = engine::GameObject::create("corvane_1");
    auto& figure = ship->addComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(figure.setSkeletonData(engine::SkeletonData::parse(kShip, "ship.json")));
    auto& anim = ship->addComponent<CorvaneAnimation>();
    anim.skeleton = figure.handle<engine::SkeletonAnimation>();
    figure.state().setAnimation(6, "portal_in", false);
    figure.state().update(0.1f);
    figure.pose();
    auto* hull = figure.skeleton().findBone("hull");
    ASSERT_NE(hull, nullptr);
    ASSERT_FLOAT_EQ(hull->y, 40) << "the portal has lifted the hull";
    anim.shipSetupPose();
    EXPECT_FLOAT_EQ(figure.skeleton().findBone("hull")->y, 10);
    auto* portal = figure.state().current(6);
    EXPECT_TRUE(portal == nullptr || portal->isEmpty()) << "the portal's track mixes out to nothing";
}

// The bottom menu's label colours follow the toggle; once the widget goes, its toggle is left with no listener at
// all, the menu's own included.
TEST_F(ShipAnimationTest, TheMenuToggleColoursItsLabelAndLeavesItsToggleBareWhenItGoes) {
    auto item = engine::GameObject::create("menu_item");
    auto& toggle = item->addComponent<engine::Toggle>();
    auto label = engine::GameObject::create("Text", item.get());
    auto& text = label->addComponent<engine::Label>();
    int menuHeard = 0;
    toggle.onValueChanged.add([&](bool) { ++menuHeard; });
    auto& widget = item->addComponent<CorvaneToggle>();
    widget.init(CorvaneToggle::CorvaneToggleType::BottomMenu);
    toggle.setOn(true);
    EXPECT_FLOAT_EQ(text.color.r, 0.3215f);
    EXPECT_FLOAT_EQ(text.color.a, 1.f);
    toggle.setOn(false);
    EXPECT_FLOAT_EQ(text.color.r, 1.f);
    EXPECT_FLOAT_EQ(text.color.a, 0.5882f);
    ASSERT_EQ(menuHeard, 2);
    item->destroyComponent(widget);
    frames(1);
    toggle.setOn(true);
    EXPECT_EQ(menuHeard, 2) << "the widget's going takes every listener of its toggle with it";
    EXPECT_EQ(toggle.onValueChanged.count(), 0u);
}

}  // namespace ship_animation_test
