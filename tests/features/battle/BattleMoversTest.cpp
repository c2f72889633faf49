/*
 * Drives shots, position adjusters and skeletal effects frame by frame and checks where they
 * stand, how they scale and when they go back to their pools. The fixture swaps the global
 * instantiator for one that builds a bare arrow in memory, and pins the view clock's delta at a
 * sixtieth of a second, so a count of frames stands for a known flight time. Pools and hooks are
 * shared by the whole process, so what a test installs must be undone before the next one runs.
 */
#include <gtest/gtest.h>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "features/battle/view/BattleViewClock.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/BattleWorld.h"
#include "features/battle/view/CombatMovers.h"
#include "foundation/assets/ResourceManager.h"
#include "support/EngineFixture.h"

namespace battle_movers_test {

using namespace features;

namespace {

/// Moves its object ten to the right in each of its updates.
class StepRight : public engine::Component {
    COMPONENT(StepRight)
protected:
    void update() override {
        auto p = gameObject().position();
        gameObject().setPosition({p.x + 10, p.y, p.z});
    }
};

class BattleMoversTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installBattleView();
        // Keep the current instantiator before replacing it; TearDown puts this copy back.
        saved = ResourceManager::instantiator();
        // The shot template flies a straight line; nothing else is shipped.
        ResourceManager::instantiator() = [](const std::string& path) -> std::shared_ptr<engine::GameObject> {
            if (path != "fx/arrow") return nullptr;
            auto obj = engine::GameObject::create("arrow");
            auto& shot = obj->addComponent<ProjectileObject>();
            // The shot refers to its child by handle, while the child hangs under the arrow object
            // that is returned.
            shot.shot_transform = engine::GameObject::create("shot_obj", obj.get())->handle();
            return obj;
        };
        BattleViewClock::deltaHook = [] { return 1.0f / 60; };
    }
    void TearDown() override {
        // Pools outlive a test. An arrow left idle here would upset the next test's idle counts,
        // which assume a pool filled from nothing.
        ClearBattlePools();
        BattleViewClock::deltaHook = nullptr;
        ResourceManager::instantiator() = saved;
        EngineTest::TearDown();
    }
    ResourceManager::Instantiator saved;
};

}  // namespace

TEST_F(BattleMoversTest, AShotFliesStraightAtItsSpeedAndReturnsToItsPool) {
    EXPECT_EQ(ProjectileObject::GetProjectileFromPool("fx/missing"), nullptr) << "no template, no shot";
    auto* shot = ProjectileObject::GetProjectileFromPool("fx/arrow");
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(shot->gameObject().activeSelf()) << "handed out idle";
    // The first request fills the pool with MAKE_COUNT shots and hands one of them out, so one
    // fewer is left idle.
    EXPECT_EQ(ProjectileObject::IdleCount("fx/arrow"), static_cast<size_t>(ProjectileObject::MAKE_COUNT - 1));
    int arrived = 0;
    // Three battle units at three a second: one second of flight.
    float far = 3 * kBattleUnit;
    shot->init({0, 0, 0}, {far, 0, 0}, [&] { ++arrived; });
    // Thirty frames of 1/60 s are half the one-second flight, so the shot is near far / 2. The
    // tolerance of far / 50 is a little over one frame's travel, far / 60.
    frames(30);
    EXPECT_NEAR(shot->gameObject().position().x, far / 2, far / 50);
    EXPECT_NEAR(shot->gameObject().position().y, 0, 1e-3);
    EXPECT_EQ(arrived, 0);
    // 62 frames in all, two more than the second needs, so rounding in the summed deltas cannot
    // leave the shot just short.
    frames(32);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(shot->gameObject().activeSelf());
    EXPECT_EQ(ProjectileObject::FlyingCount("fx/arrow"), 0u);
    EXPECT_EQ(ProjectileObject::IdleCount("fx/arrow"), static_cast<size_t>(ProjectileObject::MAKE_COUNT));

    // A flight that starts where it ends is over at its first step, once.
    auto* again = ProjectileObject::GetProjectileFromPool("fx/arrow");
    again->init({5, 5, 0}, {5, 5, 0}, [&] { ++arrived; });
    // Frames beyond the first would show a callback that fired twice: the count must go from 1 to
    // 2 and stay there.
    frames(3);
    EXPECT_EQ(arrived, 2);
}

TEST_F(BattleMoversTest, AnAdjusterFollowsItsTargetByAShareWithinItsBounds) {
    auto target = engine::GameObject::create("target");
    auto follower = engine::GameObject::create("follower");
    follower->setPosition({10, 20, 0});
    auto& adj = follower->addComponent<RelativeAdjuster>();
    adj.use_relative_pos = true;
    adj.target_object = target->handle();
    adj.org_pos_based = true;
    adj.pos_adjust_ratio = 0.5f;
    adj.fixed_x = true;
    adj.max_y = 40;
    // This frame lets the adjuster record its starting points, follower at (10, 20) and target at
    // the origin, before the target is moved.
    frames(1);
    struct Row {
        float tx, ty, x, y;
    };
    // Height is 20 plus half the target's offset from its start: 20 gives 30, 100 gives 70 but is
    // held to max_y 40, and -10 gives 15.
    for (Row r : {Row{100, 20, 10, 30}, Row{-50, 100, 10, 40}, Row{0, -10, 10, 15}}) {
        target->setPosition({r.tx, r.ty, 0});
        frames(1);
        EXPECT_FLOAT_EQ(follower->position().x, r.x) << "fixed across";
        EXPECT_FLOAT_EQ(follower->position().y, r.y) << r.ty;
    }
    // The adjuster takes where both stand before its first frame moves anything: a target that moves in that
    // frame is followed by that move already.
    auto late = engine::GameObject::create("late");
    late->setPosition({0, 5, 0});
    auto& lateAdj = late->addComponent<RelativeAdjuster>();
    lateAdj.use_relative_pos = true;
    lateAdj.target_object = target->handle();
    lateAdj.org_pos_based = true;
    target->setPosition({0, 0, 0});
    target->addComponent<StepRight>();
    frames(1);
    // Had the start been taken after StepRight's move, the first offset would be zero and this
    // would read 0.
    EXPECT_FLOAT_EQ(late->position().x, 10);
    frames(1);
    EXPECT_FLOAT_EQ(late->position().x, 20);
    // A zoomed-out camera grows the object by the same share.
    auto cam = engine::GameObject::create("cam");
    auto& camera = cam->addComponent<engine::Camera>();
    adj.use_relative_scale = true;
    adj.cam_object = camera.handle<engine::Camera>();
    adj.org_cam_size = 640;
    camera.orthographicSize = 960;
    frames(1);
    // 960 / 640 = 1.5, applied to a follower whose scale was 1.
    EXPECT_FLOAT_EQ(follower->localScale().x, 1.5f);
}

TEST_F(BattleMoversTest, ASkeletalEffectPlaysOnceMirroredWithoutResizingAndGoesBack) {
    SpineEffectObject::skeletonSource = [](const std::string& key) -> std::shared_ptr<const engine::SkeletonData> {
        if (key != "fx/burst") return nullptr;
        return engine::SkeletonData::parse(R"({"name": "burst", "bones": [{"name": "root"}], "slots": [],
            "animations": {"play": {"duration": 0.5}}})",
                                           "burst.json");
    };
    auto* fx = SpineEffectObject::GetSpineEffectFromPool();
    ASSERT_NE(fx, nullptr);
    fx->PlayEffect("fx/burst", "play", {1, 2, 0}, 2);
    EXPECT_FLOAT_EQ(fx->duration, 0.5f);
    // The size 2 goes to the object, while the direction -1 only flips the skeleton, whose own
    // scale keeps a magnitude of 1.
    fx->SetScale(2, -1, 0);
    EXPECT_FLOAT_EQ(fx->gameObject().localScale().x, 2);
    EXPECT_LT(fx->m_skelAnim->skeletonScale.x, 0);
    EXPECT_FLOAT_EQ(std::abs(fx->m_skelAnim->skeletonScale.x), 1);
    // The skeleton's horizontal scale becomes the direction itself, whatever it was before.
    fx->m_skelAnim->skeletonScale = {3, 1};
    fx->SetScale(2, 1, 0);
    EXPECT_FLOAT_EQ(fx->m_skelAnim->skeletonScale.x, 1);
    EXPECT_EQ(SpineEffectObject::PlayingCount(), 1u);
    double now = 0;
    BattleViewClock::timeHook = [&now] { return now; };
    // Past the animation's 0.5 s, so the next frame ends the effect.
    now = 0.6;
    frames(1);
    EXPECT_FALSE(fx->gameObject().activeSelf());
    EXPECT_EQ(SpineEffectObject::PlayingCount(), 0u);
    // The hook holds a reference to the local now, so it must go before the test returns; TearDown
    // clears only the delta hook.
    BattleViewClock::timeHook = nullptr;
    SpineEffectObject::skeletonSource = nullptr;
}

}  // namespace battle_movers_test
