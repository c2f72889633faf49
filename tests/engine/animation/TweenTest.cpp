/*
 * Runs tweens on real scene objects frame by frame and checks the values they write and how often
 * they complete. Tweens are steered both through the returned handle and through the static calls
 * that find them by id, whose return value is the number of tweens affected. Easing curves and the
 * scrolling texture are checked as well, the latter down to the vertices it draws.
 */
#include <gtest/gtest.h>

#include "engine/animation/Tween.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace tween_test {

using namespace engine;

class TweenTest : public testing_support::EngineTest {};

TEST_F(TweenTest, AMoveCompletesOnceAndAKilledOneStops) {
    auto o = GameObject::create("Box");
    o->setLocalPosition({10, 0, 0});
    auto move = tween::moveTo(*o, {20, 0, 0}, 1);
    // Linear easing makes the position proportional to time, so half a second of the move from 10
    // to 20 is 15.
    move->easing = Ease::Linear;
    move->id = "box";
    int done = 0;
    move->onComplete.add([&] { ++done; });
    frames(30);
    EXPECT_NEAR(o->localPosition().x, 15, 1e-3) << "starts from where the object was when it began";
    EXPECT_EQ(Tweens::playing("box"), 1);
    EXPECT_EQ(Tweens::pause("box"), 1);
    frames(30);
    EXPECT_NEAR(o->localPosition().x, 15, 1e-3);
    Tweens::play("box");
    // Only 30 frames are left after the pause. The surplus shows that the tween stops at its end
    // and completes once.
    frames(60);
    EXPECT_FLOAT_EQ(o->localPosition().x, 20);
    EXPECT_EQ(done, 1);
    move->restart();
    EXPECT_FLOAT_EQ(o->localPosition().x, 10) << "restart writes the start again";
    // Completing jumps to the end value and fires onComplete, which takes the count to 2.
    EXPECT_EQ(Tweens::complete("box"), 1);
    EXPECT_FLOAT_EQ(o->localPosition().x, 20);
    EXPECT_EQ(done, 2);
    // Rewound by its id it stands at its start and waits; restarted by its id it runs again to a third end.
    EXPECT_EQ(Tweens::rewind("box"), 1);
    EXPECT_FLOAT_EQ(o->localPosition().x, 10);
    frames(30);
    EXPECT_FLOAT_EQ(o->localPosition().x, 10) << "a rewound tween waits";
    EXPECT_EQ(Tweens::playing("box"), 0);
    EXPECT_EQ(Tweens::restart("box"), 1);
    frames(30);
    EXPECT_NEAR(o->localPosition().x, 15, 1e-3);
    // One frame more than the half second that remains, so rounding in the summed time cannot
    // leave the tween just short.
    frames(31);
    EXPECT_FLOAT_EQ(o->localPosition().x, 20);
    EXPECT_EQ(done, 3);

    auto fade = tween::value(*o, 0, 1, 1, [&](float v) { o->setLocalScale({v, v, 1}); });
    fade->id = "fade";
    fade->onComplete.add([&] { ++done; });
    frames(6);
    // The kill comes after 6 of 60 frames, while the scale is still changing. The second kill
    // below finds nothing and returns 0.
    EXPECT_EQ(Tweens::kill("fade"), 1);
    float at = o->localScale().x;
    frames(120);
    EXPECT_FLOAT_EQ(o->localScale().x, at) << "a killed tween writes nothing more";
    EXPECT_EQ(done, 3) << "and never completes";
    EXPECT_EQ(Tweens::kill("fade"), 0);
}

TEST_F(TweenTest, DelaysLoopsYoyoAndTheObjectsLife) {
    auto o = GameObject::create("Box");
    std::vector<float> seen;
    auto t = tween::value(*o, 0, 10, 0.5f, [&](float v) { seen.push_back(v); });
    t->easing = Ease::Linear;
    t->delay = 0.25f;
    t->loops = 2;
    t->yoyo = true;
    int done = 0;
    t->onComplete.add([&] { ++done; });
    std::vector<float> expected;
    // 0.125 s uses up half of the 0.25 s delay and the setter is not called at all.
    frames(1, 0.125);  // inside the delay
    EXPECT_TRUE(seen.empty());
    // The first of these frames reaches 0.375 s, which is 0.125 s past the delay: 0.125 / 0.5 * 10
    // = 2.5. At 0.625 s of play the second loop is 0.125 s in and runs backwards, giving 7.5
    // again. The times are exact in binary, so the floats can be compared for equality.
    for (float v : {2.5f, 7.5f, 7.5f, 2.5f, 0.f}) {  // there and back, a quarter second a frame
        frames(1, 0.25);
        expected.push_back(v);
    }
    EXPECT_EQ(seen, expected) << "a yoyo ends where it began";
    EXPECT_EQ(done, 1);
    auto again = tween::value(*o, 0, 1, 1, [](float) {});
    again->id = "gone";
    o->destroy();
    frames(1);
    EXPECT_EQ(Tweens::playing("gone"), 0) << "tweens die with their object";
}

TEST(Easing, EndsAreFixedAndShapesDiffer) {
    // Going through the enum's values means a newly added easing is checked without touching this
    // test.
    for (auto e : enumValues<Ease>()) {
        EXPECT_NEAR(ease(e, 0), 0, 1e-5) << enumName(e);
        EXPECT_NEAR(ease(e, 1), 1, 1e-5) << enumName(e);
    }
    EXPECT_LT(ease(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(ease(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_LT(ease(Ease::InBack, 0.2f), 0) << "back overshoots below the start";
    EXPECT_GT(ease(Ease::OutElastic, 0.2f), 1) << "elastic overshoots beyond the end";
}

TEST_F(TweenTest, AScrollingTextureWrapsItsPicture) {
    auto o = GameObject::create("Clouds");
    auto& scroll = o->addComponent<TextureScroll>();
    uint8_t px[4] = {255, 255, 255, 255};
    scroll.sprite = Sprite::whole("clouds", Texture::create(1, 1, px));
    scroll.setRect({0, 0, 100, 50});
    scroll.speed = {0.5f, 0};
    frames(30);  // half a second: a quarter of the picture has slid by
    EXPECT_NEAR(scroll.offset.x, 0.25f, 1e-4);
    // 120 frames are 2 s, and 2 * 0.5 is one whole picture, so the offset returns to 0.25.
    frames(120);
    EXPECT_NEAR(scroll.offset.x, 0.25f, 1e-3) << "wraps after a whole picture";
    DrawList list;
    scroll.draw(list);
    // Two pieces: the right three quarters of the picture on the left, its left quarter on the right.
    ASSERT_EQ(list.vertices().size(), 8u);
    // The seam is the one x strictly inside the rectangle. With an offset of 0.25 the first piece
    // covers 0.75 * 100 = 75 units.
    float seam = 0;
    for (auto& v : list.vertices())
        if (v.pos.x > 0 && v.pos.x < 100) seam = v.pos.x;
    EXPECT_NEAR(seam, 75, 1e-3);
    float uMin = 1;
    // The first four vertices are the left piece, whose picture starts at the offset.
    for (size_t i = 0; i < 4; ++i) uMin = std::min(uMin, list.vertices()[i].uv.x);
    EXPECT_NEAR(uMin, 0.25f, 1e-3);
}

}  // namespace tween_test
