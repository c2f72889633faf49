// The flying ship's own animation component: what its asset asks of it after the portal has played.
#include <gtest/gtest.h>

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/scene/GameObject.h"
#include "features/corvane/screens/ship/CorvaneAnimation.h"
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

}  // namespace ship_animation_test
