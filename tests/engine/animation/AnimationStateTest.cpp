#include <gtest/gtest.h>

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/TestSkeleton.h"
#include "engine/core/Error.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace animation_state_test {

using namespace engine;

namespace {
/// Writes every notification of a state as "kind:animation" (events as "event:name").
struct Journal {
    std::vector<std::string> lines;
    explicit Journal(AnimationState& s) {
        s.onStart.add([this](TrackEntry& e) { lines.push_back("start:" + e.animationName()); });
        s.onComplete.add([this](TrackEntry& e) { lines.push_back("complete:" + e.animationName()); });
        s.onEnd.add([this](TrackEntry& e) { lines.push_back("end:" + e.animationName()); });
        s.onEvent.add([this, &s](TrackEntry&, const EventKey& k) {
            lines.push_back("event:" + s.data().events[static_cast<size_t>(k.event)].name);
        });
    }
    int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

std::shared_ptr<AnimationState> newState() { return std::make_shared<AnimationState>(testing_support::testSkeleton()); }
}  // namespace

TEST(AnimationState, EveryMomentFiresExactlyOnceWhateverTheFrameLength) {
    // The same 3.7 seconds of "attack, then idle looping", cut into frames of many lengths, one of them a single
    // jump: the same notifications in the same order.
    std::vector<std::string> reference;
    for (float step : {1 / 60.f, 0.1f, 0.4f, 0.33f, 1.3f, 3.7f}) {
        auto s = newState();
        Journal j(*s);
        s->setAnimation(0, "attack", false);
        s->addAnimation(0, "idle", true);
        for (float t = 0; t < 3.7f - 1e-4f; t += step) s->update(std::min(step, 3.7f - t));
        EXPECT_EQ(j.count("event:atk_eff"), 1) << "step " << step;
        EXPECT_EQ(j.count("complete:attack"), 1) << "step " << step;
        // 2.9 s of idle: steps at 0.5, 1.5, 2.5 and a completion at 1 and 2.
        EXPECT_EQ(j.count("event:step"), 3) << "step " << step;
        EXPECT_EQ(j.count("complete:idle"), 2) << "step " << step;
        if (reference.empty())
            reference = j.lines;
        else
            EXPECT_EQ(j.lines, reference) << "step " << step;
    }
    EXPECT_EQ(reference.front(), "start:attack");
    EXPECT_EQ((std::vector<std::string>(reference.begin() + 1, reference.begin() + 6)),
              (std::vector<std::string>{"event:atk_eff", "complete:attack", "end:attack", "start:idle", "event:step"}));
}

TEST(AnimationState, AStoppedEntryFiresNothingMore) {
    auto s = newState();
    Journal j(*s);
    s->setAnimation(0, "idle", true);
    // The first step stops the track from inside its own handler; the two loops still ahead in this long frame
    // must not be told.
    s->onEvent.add([&](TrackEntry& e, const EventKey&) {
        if (e.animationName() == "idle") s->clearTrack(0);
    });
    s->update(3.0f);
    EXPECT_EQ(j.count("event:step"), 1);
    EXPECT_EQ(j.count("complete:idle"), 0) << "the completion came after the step that stopped it";
    EXPECT_EQ(s->current(0), nullptr);
    s->update(3.0f);
    EXPECT_EQ(j.count("event:step"), 1);

    // Replacing from a handler: the old entry is silent, the new one starts and plays on.
    auto r = newState();
    Journal k(*r);
    r->setAnimation(0, "idle", true);
    r->onEvent.add([&](TrackEntry& e, const EventKey&) {
        if (e.animationName() == "idle") r->setAnimation(0, "attack", false);
    });
    r->update(2.0f);
    EXPECT_EQ(k.count("event:step"), 1);
    EXPECT_EQ(k.count("start:attack"), 1);
    EXPECT_EQ(k.count("event:atk_eff"), 0) << "the new entry's time starts with the next update";
    r->update(0.5f);
    EXPECT_EQ(k.count("event:atk_eff"), 1);
}

TEST(AnimationState, QueuesLoopsSpeedsAndTheEmptyAnimation) {
    auto s = newState();
    Journal j(*s);
    // Three promotions in a row, then hold the last frame.
    s->setAnimation(0, "attack", false).timeScale = 2;
    s->addAnimation(0, "attack", false);
    s->addAnimation(0, "attack", false);
    s->update(0.4f);  // the first, at double speed, is done
    EXPECT_EQ(j.count("complete:attack"), 1);
    s->update(10.f);
    EXPECT_EQ(j.count("complete:attack"), 3);
    EXPECT_EQ(j.count("start:attack"), 3);
    ASSERT_TRUE(s->current(0));
    EXPECT_FLOAT_EQ(s->current(0)->animationTime(), 0.8f) << "holds the last frame";
    s->update(10.f);
    EXPECT_EQ(j.count("complete:attack"), 3) << "a finished entry completes once";

    // A delayed entry on its own track, and the empty animation.
    s->addAnimation(1, "idle", true, 0.5f);
    s->update(0.4f);
    EXPECT_EQ(j.count("event:step"), 0);
    s->update(0.6f + 0.01f);
    EXPECT_EQ(j.count("event:step"), 1);
    s->setEmptyAnimation(0);
    EXPECT_TRUE(s->current(0)->isEmpty());
    EXPECT_THROW(s->setAnimation(0, "dance", true), GameError);
    EXPECT_THROW(s->addAnimation(0, "dance", true), GameError);
}

TEST(AnimationState, PosesBlendAndReleaseToTheSetupPose) {
    auto data = testing_support::testSkeleton();
    Skeleton sk(data);
    auto s = newState();
    Bone& arm = *sk.findBone("arm");
    s->setAnimation(0, "attack", false);
    s->update(0.2f);
    s->apply(sk);
    EXPECT_FLOAT_EQ(arm.rotation, 90 - 45);
    // Half a second of mixing into idle, a quarter of the way through.
    s->setAnimation(0, "idle", true).mixDuration = 0.5f;
    s->update(0.125f);
    s->apply(sk);
    float attackAt = -90 * (0.325f / 0.4f);  // the old entry went on to 0.325 s, on its way from 0 to -90
    EXPECT_NEAR(arm.rotation, 90 + attackAt * 0.75f, 1e-3) << "a key only the old entry has fades out";
    s->update(1.f);
    s->apply(sk);
    EXPECT_FLOAT_EQ(arm.rotation, 90) << "released back to the setup pose";

    // A dressed attachment survives an animation that keys the slot, and comes back after it.
    Slot& slot = *sk.findSlot("arm");
    auto dressed = regionAttachment("hair/blue", 3, 3);
    sk.setAttachment(slot.data->index, dressed);
    s->setAnimation(0, "hit", false);
    s->update(0.1f);
    s->apply(sk);
    EXPECT_EQ(slot.attachment->name, "arm_hit");
    s->update(0.15f);
    s->apply(sk);
    EXPECT_EQ(slot.attachment, nullptr) << "keyed to none";
    s->setAnimation(0, "idle", true);
    s->apply(sk);
    EXPECT_EQ(slot.attachment, dressed);
    EXPECT_EQ(slot.color, data->slots[1].color);
    sk.setSlotsToSetupPose();
    EXPECT_EQ(slot.attachment->name, "arm");
    // A copy dressed in place of an attachment is what a clip shows where it names that attachment.
    auto hitCopy = remapAttachment(*sk.findAttachment(slot.data->index, "arm_hit"), "gold/arm_hit", 8, 2);
    sk.setAttachment(slot.data->index, hitCopy);
    s->setAnimation(0, "hit", false);
    s->update(0.1f);
    s->apply(sk);
    EXPECT_EQ(slot.attachment, hitCopy);
    EXPECT_EQ(slot.attachment->region, "gold/arm_hit");
}

class SkeletonFigureTest : public testing_support::EngineTest {};

TEST_F(SkeletonFigureTest, TimeMovesUndrawnAndBonesAreValidRightAfterABuild) {
    auto o = GameObject::create("Hero");
    auto& fig = o->addComponent<SkeletonAnimation>();
    EXPECT_THROW(fig.skeleton(), GameError);
    fig.animationName = "idle";
    o->setLocalPosition({100, 0, 0});
    ASSERT_TRUE(fig.setSkeletonData(testing_support::testSkeleton(), "gold"));
    // Arm: root -> body (0, 10) -> arm at (5, 0) turned 90 degrees; its tip is 8 further up.
    Vec3 arm = fig.boneWorldPosition("arm");
    EXPECT_FLOAT_EQ(arm.x, 105);
    EXPECT_FLOAT_EQ(arm.y, 10);
    EXPECT_EQ(fig.skeleton().findSlot("body")->attachment->region, "gold/body");
    fig.flipX = true;
    fig.state();  // marks the pose for a refresh
    EXPECT_FLOAT_EQ(fig.boneWorldPosition("arm").x, 95);
    Rect b = fig.bounds();
    EXPECT_FLOAT_EQ(b.h, 22) << "the gold body, 22 high around y 10, holds the raised arm";
    EXPECT_FLOAT_EQ(b.x, -6);
    EXPECT_FLOAT_EQ(b.w, 12);

    int steps = 0;
    fig.state().onEvent.add([&](TrackEntry&, const EventKey&) { ++steps; });
    fig.visible = false;
    frames(120);  // two seconds, never drawn
    EXPECT_EQ(steps, 2);

    // A handler may destroy its own figure mid-frame.
    fig.state().onEvent.add([&](TrackEntry&, const EventKey&) { o->destroy(); });
    frames(60);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(o->isDestroyed());
}

TEST_F(SkeletonFigureTest, AFigureSentBackToItsPoolHearsNothingMoreThatFrame) {
    auto o = GameObject::create("Monster");
    auto& fig = o->addComponent<SkeletonAnimation>();
    fig.setSkeletonData(testing_support::testSkeleton());
    fig.state().setAnimation(0, "attack", false);
    fig.state().setAnimation(1, "idle", true);
    std::vector<std::string> heard;
    fig.state().onEvent.add([&](TrackEntry& e, const EventKey&) {
        heard.push_back(e.animationName());
        if (e.animationName() == "attack") {
            fig.state().setEmptyAnimation(0);
            o->setActive(false);  // back to the pool
        }
    });
    frames(1, 0.3);
    frames(1, 0.3);  // the blow at 0.4 and the step at 0.5 fall in this frame, in track order
    EXPECT_EQ(heard, (std::vector<std::string>{"attack"}));
    o->setActive(true);
    fig.state().setAnimation(0, "idle", true);
    frames(1, 0.3);
    EXPECT_EQ(heard.size(), 1u);
    frames(1, 0.3);
    EXPECT_EQ(heard, (std::vector<std::string>{"attack", "idle"})) << "taken out again, it plays on";
}

TEST_F(SkeletonFigureTest, ABoneFollowerSitsOnItsBone) {
    auto o = GameObject::create("Hero");
    auto& fig = o->addComponent<SkeletonAnimation>();
    fig.setSkeletonData(testing_support::testSkeleton());
    fig.state().setAnimation(0, "idle", true);
    auto fx = GameObject::create("Fx");
    auto& f = fx->addComponent<BoneFollower>();
    f.skeleton = fig.handle<SkeletonAnimation>();
    f.boneName = "body";
    frames(30);  // half a second: the body is at the top of its breath
    EXPECT_NEAR(fx->position().y, 12, 0.05);
    f.boneName = "tail";
    EXPECT_FALSE(f.follow());
}

TEST(SkeletonDressing, EachFigureWearsItsOwnRegions) {
    auto data = testing_support::testSkeleton();
    Skeleton a(data), b(data);
    // Inherit: the arm keeps its place (x 4 on the bone) and takes the new region's size.
    ASSERT_TRUE(dressSlot(a, "arm", "weapon/sword", {16, 4}, true, true, 0.5f));
    auto& armA = *a.findSlot("arm")->attachment;
    EXPECT_EQ(armA.region, "weapon/sword");
    EXPECT_FLOAT_EQ(armA.x, 4);
    EXPECT_FLOAT_EQ(armA.width, 8);
    EXPECT_EQ(b.findSlot("arm")->attachment->region, "parts/arm") << "the other figure is untouched";
    // A new attachment for an empty slot, named after its region; an empty region empties the slot.
    ASSERT_TRUE(dressSlot(a, "eye", "eye/brown", {4, 2}, true, true, 1));
    EXPECT_EQ(a.findSlot("eye")->attachment->name, "eye/brown");
    EXPECT_FLOAT_EQ(a.findSlot("eye")->attachment->rotation, 0);
    ASSERT_TRUE(dressSlot(a, "eye", "", {}, true, true, 1));
    EXPECT_EQ(a.findSlot("eye")->attachment, nullptr);
    EXPECT_FALSE(dressSlot(a, "tail", "x", {1, 1}, true, true, 1));
    // A skin follows on slots that show skin attachments; a dressed one stays.
    ASSERT_TRUE(a.setSkin("gold"));
    EXPECT_EQ(a.findSlot("body")->attachment->region, "gold/body");
    EXPECT_EQ(a.findSlot("arm")->attachment->region, "weapon/sword");
    EXPECT_FALSE(a.setSkin("silver"));
    a.setAttachmentsToSetupPose();
    EXPECT_EQ(a.findSlot("arm")->attachment->region, "parts/arm");
    EXPECT_EQ(a.findSlot("body")->attachment->region, "gold/body") << "setup attachments come from the worn skin";

    // A skin joined at run time: the default's arm under the gold body, kept alive by the figure that wears it.
    {
        auto joined = std::make_shared<Skin>();
        joined->name = "joined";
        joined->addSkin(*data->findSkin("gold"));
        b.setSkin(std::move(joined));
    }
    EXPECT_EQ(b.skin()->name, "joined");
    b.setSlotsToSetupPose();
    EXPECT_EQ(b.findSlot("body")->attachment->region, "gold/body");
    EXPECT_EQ(b.findSlot("arm")->attachment->region, "parts/arm")
        << "what the joined skin lacks comes from the default";
    ASSERT_TRUE(b.setSkin("default"));
    EXPECT_NE(b.findSlot("body")->attachment->region, "gold/body");
}

}  // namespace animation_state_test
