/*
 * Checks the skeleton loader from JSON text to sampled values. The first two tests read the shared
 * figure from testSkeleton(): one follows bones, slots, skins and events through their lookups and
 * defaults, the other samples a rotate timeline and a Bezier curve. The last one feeds broken
 * documents to the parser and looks for the file and the place in the error text.
 */
#include <gtest/gtest.h>

#include "engine/animation/SkeletonData.h"
#include "engine/animation/TestSkeleton.h"
#include "engine/core/Error.h"

namespace skeleton_data_test {

using namespace engine;

TEST(SkeletonData, ReadsBonesSlotsSkinsEventsAndAnimations) {
    auto d = testing_support::testSkeleton();
    ASSERT_EQ(d->bones.size(), 3u);
    // Parents are stored as indices into bones: arm is bone 2 and its parent body is bone 1.
    EXPECT_EQ(d->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(d->bones[2].rotation, 90);
    EXPECT_EQ(d->slots[1].attachment, "arm");
    // The slot colour is "#ff000080", so its alpha byte 0x80 is 128 and becomes 128 / 255, about
    // 0.502.
    EXPECT_NEAR(d->slots[1].color.a, 128 / 255.f, 1e-6);
    auto* arm = d->defaultSkin().find(1, "arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ((*arm)->region, "parts/arm");
    EXPECT_EQ((*d->defaultSkin().find(0, "body"))->region, "body") << "the region defaults to the attachment name";
    ASSERT_TRUE(d->findSkin("gold"));
    EXPECT_EQ(d->findAnimation("attack")->duration, 0.8f) << "the duration defaults to the last key";
    EXPECT_EQ(d->findAnimation("idle")->duration, 1.f);
    // The event is defined with int 3 and string "left". The key in idle gives only a string, so
    // the int still comes from the definition.
    auto& step = d->findAnimation("idle")->events.at(0);
    EXPECT_EQ(step.intValue, 3);
    EXPECT_EQ(step.stringValue, "right") << "a key overrides the event's own values";
    EXPECT_EQ(d->findAnimation("nothing"), nullptr);
}

TEST(SkeletonData, TimelinesInterpolateStepAndBend) {
    // The reference outlives the temporary shared_ptr because testSkeleton() keeps its own static
    // copy of it.
    auto& rotate = testing_support::testSkeleton()->findAnimation("attack")->timelines.at(0);
    float v = 0;
    // 0.2 is half way from the key at 0 (angle 0) to the key at 0.4 (angle -90), hence -45.
    ASSERT_TRUE(rotate.sample(0.2f, &v));
    EXPECT_FLOAT_EQ(v, -45);
    // 0.6 is half way to the next key, where a linear curve would give -45 instead of -90.
    rotate.sample(0.6f, &v);
    EXPECT_FLOAT_EQ(v, -90) << "a stepped key holds until the next";
    rotate.sample(5.f, &v);
    EXPECT_FLOAT_EQ(v, 0) << "after the last key its value holds";
    Curve ease{Curve::Kind::Bezier, 0.42f, 0, 0.58f, 1};
    // The two control points mirror each other about the centre, so the curve passes through (0.5,
    // 0.5).
    EXPECT_NEAR(ease.apply(0.5f), 0.5f, 1e-4);
    EXPECT_LT(ease.apply(0.2f), 0.2f);
    EXPECT_NEAR(ease.apply(1.f), 1.f, 1e-4);
}

TEST(SkeletonData, FaultsNameTheFileAndThePlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each text is meant to fail for one reason, and the expected part need only occur somewhere
    // in the message.
    const Case cases[] = {
        {R"({"bones": [{"name": "root"}, )", "bad.json:1: not valid JSON"},
        {R"({"slots": []})", "bad.json: missing \"bones\""},
        {R"({"bones": [{"name": "root"}, {"name": "a", "parent": "b"}]})", "bones[1]: parent b is not a bone"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "x"}]})",
         "slots[0]: setup attachment x is in no skin"},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         "animations.a.bones.root.rotate[1]: keys must be in time order"},
        {R"({"bones": [{"name": "root"}], "animations": {"a": {"events": [{"time": 0, "name": "boom"}]}}})",
         "animations.a.events[0]: unknown event boom"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "#12"}]})",
         "slots[0].color: expected a colour"},
    };
    for (auto& c : cases) {
        try {
            SkeletonData::parse(c.text, "bad.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const GameError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(SkeletonData::loadFile("/nonexistent/figure.json"), GameError);
}

}  // namespace skeleton_data_test
