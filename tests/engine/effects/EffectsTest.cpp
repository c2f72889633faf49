/*
 * Runs particle systems, pooled world texts and a video player through simulated frames and checks
 * their state at chosen moments. The fixture's frames() moves the engine on by sixtieths of a
 * second, so the frame counts in the tests are times: 15 frames are a quarter of a second. The
 * counts add up within a test, which means that changing one frames() call moves all the checks
 * after it.
 */
#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "engine/effects/VideoPlayer.h"
#include "engine/effects/WorldText.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "support/EngineFixture.h"

namespace effects_test {

using namespace engine;

class EffectsTest : public testing_support::EngineTest {};

TEST_F(EffectsTest, ParticlesPlayStopClearTellWhenDoneAndRestartWhenShown) {
    auto o = GameObject::create("Hit");
    auto child = GameObject::create("Sparks", o.get());
    auto& fx = o->addComponent<ParticleSystem>();
    fx.loop = false;
    fx.duration = 0.5f;
    fx.rateOverTime = 0;
    // Eight particles at once and four at 0.25 s, each living 0.4 s. After 16 frames (0.27 s) all
    // 12 are alive, after 31 (0.52 s) only the second four, and after 46 (0.77 s) none. Emission
    // ends at 0.5 s, but onStopped waits for the last particle to die.
    fx.bursts = {{0, 8}, {0.25f, 4}};
    fx.startLifetime = {0.4f, 0.4f};
    auto& sparks = child->addComponent<ParticleSystem>();
    sparks.rateOverTime = 60;
    int stopped = 0;
    fx.onStopped.add([&](ParticleSystem&) { ++stopped; });
    frames(1);
    EXPECT_EQ(fx.particleCount(), 8) << "the first burst";
    frames(15);
    EXPECT_EQ(fx.particleCount(), 12) << "the second burst at 0.25 s";
    frames(15);
    EXPECT_EQ(fx.particleCount(), 4) << "the first burst lived its 0.4 s";
    EXPECT_FALSE(fx.isPlaying()) << "half a second of emission is over";
    EXPECT_EQ(stopped, 0) << "particles still alive";
    frames(15);
    EXPECT_EQ(fx.particleCount(), 0);
    EXPECT_EQ(stopped, 1);
    frames(30);
    EXPECT_EQ(stopped, 1) << "told once";

    EXPECT_GT(sparks.particleCount(), 0);
    fx.stop(true);
    EXPECT_FALSE(sparks.isPlaying()) << "stop reaches the children";
    // Stopping ends emission but lets living particles finish, so the count may only stay or fall;
    // clear is what removes them at once.
    int left = sparks.particleCount();
    frames(1);
    EXPECT_LE(sparks.particleCount(), left);
    fx.clear(true);
    EXPECT_EQ(sparks.particleCount(), 0);

    o->setActive(false);
    o->setActive(true);  // shown again: both start over
    frames(1);
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_EQ(fx.particleCount(), 8);
}

TEST_F(EffectsTest, WorldTextsArePooledAndFadeAway) {
    auto pool = GameObject::create("Numbers");
    auto& texts = pool->addComponent<WorldTextPool>();
    WorldTextPool::Style style;
    style.lifetime = 0.5f;
    style.rise = 50;
    GameObject& first = texts.show("1.23M", {10, 20, 0}, style);
    texts.show("412K", {0, 0, 0}, style);
    EXPECT_EQ(texts.activeCount(), 2);
    // 20 of the text's 30 frames. By then it must have risen more than 25, half of its 50, above
    // its starting height of 20.
    frames(20);
    EXPECT_GT(first.position().y, 20 + 25) << "rises fast first";
    EXPECT_LT(first.getComponent<Label>()->color.a, 1) << "fading in its last part";
    frames(15);
    EXPECT_EQ(texts.activeCount(), 0);
    EXPECT_EQ(texts.pooledCount(), 2);
    // A finished text stays a child of the pool and is used again, so a reference kept from an
    // earlier show() may later stand for another text.
    GameObject& again = texts.show("MISS", {0, 0, 0}, style);
    EXPECT_EQ(&again, &first) << "the object comes back from the pool";
    EXPECT_EQ(pool->childCount(), 2);
}

// Blows in quick succession over one spot: the newest number stands where it was shown, the older ones are pushed
// up above it and never cover each other; a text of another stack, or one far to the side, is left alone; each
// text still goes back to the pool at the end of its own life.
TEST_F(EffectsTest, StackedWorldTextsPushTheOlderOnesUpInsteadOfCoveringThem) {
    auto pool = GameObject::create("Numbers");
    auto& texts = pool->addComponent<WorldTextPool>();
    WorldTextPool::Style style;
    style.text.size = 30;
    style.lifetime = 1.f;
    style.rise = 40;
    style.stack = 1;
    style.stackGap = 2;
    WorldTextPool::Style loose = style;
    // Stack 0 takes part in no stacking. This text and the one far to the side are shown at the
    // same moment with the same rise, so their heights stay equal unless something pushes one of
    // them.
    loose.stack = 0;
    GameObject& apart = texts.show("9", {0, 0, 0}, loose);
    GameObject& aside = texts.show("77K", {400, 0, 0}, style);
    std::vector<GameObject*> shown;
    for (int i = 0; i < 8; ++i) {
        // The x positions go round -6, 0 and 6, so neighbouring texts would overlap if they were
        // not pushed apart.
        shown.push_back(&texts.show(std::to_string(1000 + i * 37) + "K", {(i % 3) * 6.f - 6, 0, 0}, style));
        frames(3);  // a twentieth of a second between blows
    }
    frames(12);  // the pushes have settled
    // Gives the bottom and top of a text in world height. The label's rectangle is in its own
    // units, so it has to be scaled by the object before texts are compared.
    auto box = [](GameObject& o) {
        auto* l = o.getComponent<Label>();
        auto r = l->rect();
        float s = o.localScale().x;
        return std::pair{o.position().y + r.y * s, o.position().y + (r.y + r.h) * s};
    };
    for (size_t i = 1; i < shown.size(); ++i) {
        auto [lowBottom, lowTop] = box(*shown[i]);
        auto [highBottom, highTop] = box(*shown[i - 1]);
        EXPECT_GE(highBottom, lowTop) << "text " << i - 1 << " stands above the newer text " << i;
    }
    EXPECT_LT(shown.back()->position().y, 40) << "the newest stays near where it was shown";
    EXPECT_NEAR(aside.position().y, apart.position().y, 0.01f) << "far to the side, nothing pushes it";
    // The eight blows and the two texts before them. Only 36 frames have passed, so none has
    // reached its second of life.
    EXPECT_EQ(texts.activeCount(), 10);
    frames(40);
    EXPECT_LT(texts.activeCount(), 10) << "the first ones have lived their second";
    EXPECT_GT(texts.activeCount(), 0) << "the last ones still have some life";
    frames(40);
    EXPECT_EQ(texts.activeCount(), 0);
}

// A burst taller than the stack's limit lets its oldest texts fade at once; the newest stay bright.
TEST_F(EffectsTest, ATallStackLetsItsOldestTextsGoEarly) {
    auto pool = GameObject::create("Numbers");
    auto& texts = pool->addComponent<WorldTextPool>();
    WorldTextPool::Style style;
    style.text.size = 30;
    style.lifetime = 2.f;
    style.rise = 40;
    style.stack = 1;
    style.stackLimit = 3;
    std::vector<GameObject*> shown;
    for (int i = 0; i < 6; ++i) {
        shown.push_back(&texts.show(std::to_string(i + 1) + "00K", {0, 0, 0}, style));
        frames(2);
    }
    // About 32 frames have passed since the first text, far less than its 120 frames of life, so
    // any fading seen here comes from the stack limit and not from age.
    frames(20);
    auto alpha = [](GameObject* o) { return o->getComponent<Label>()->color.a; };
    EXPECT_LT(alpha(shown[0]), 1) << "five newer ones below it";
    EXPECT_LT(alpha(shown[1]), 1) << "four newer ones below it";
    for (int i = 3; i < 6; ++i) EXPECT_FLOAT_EQ(alpha(shown[i]), 1) << "text " << i << " is within the limit";
    frames(40);
    EXPECT_EQ(texts.activeCount(), 3) << "the early ones are gone, long before their own life's end";
}

TEST_F(EffectsTest, AVideoPreparesPlaysStopsAndTellsItsEnd) {
    auto o = GameObject::create("Screen");
    auto& video = o->addComponent<VideoPlayer>();
    // Preparing without a clip returns false and logs one error. The test announces errors
    // beforehand and then takes that one out to count it.
    expectErrors();
    EXPECT_FALSE(video.prepare());
    EXPECT_EQ(takeErrors().size(), 1u);
    auto clip = std::make_shared<VideoClip>();
    uint8_t px[4] = {255, 255, 255, 255};
    for (int i = 0; i < 6; ++i) clip->frames.push_back(Sprite::whole("f", Texture::create(1, 1, px)));
    clip->frameRate = 12;  // half a second
    video.clip = clip;
    int prepared = 0, finished = 0;
    video.onPrepared.add([&](VideoPlayer&) { ++prepared; });
    video.onFinished.add([&](VideoPlayer&) { ++finished; });
    ASSERT_TRUE(video.prepare());
    EXPECT_EQ(prepared, 0) << "told on the next update";
    frames(1);
    EXPECT_EQ(prepared, 1);
    video.play();
    frames(15);
    // 15 frames are 0.25 s, and 0.25 times 12 pictures a second gives picture 3.
    EXPECT_NEAR(video.time(), 0.25, 1e-4);
    EXPECT_EQ(video.frame(), 3);
    video.stop();
    EXPECT_EQ(video.time(), 0);
    video.play();
    // After a stop, play starts from the beginning without another prepare. 40 frames are 0.67 s,
    // past the clip's half second, so the end is reached and told once.
    frames(40);
    EXPECT_FALSE(video.isPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(video.frame(), 5) << "holds the last picture";
}

}  // namespace effects_test
