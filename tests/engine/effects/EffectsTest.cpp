#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "engine/effects/VideoPlayer.h"
#include "engine/effects/WorldText.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "support/EngineFixture.h"

using namespace engine;

class EffectsTest : public testing_support::EngineTest {};

TEST_F(EffectsTest, ParticlesPlayStopClearTellWhenDoneAndRestartWhenShown) {
    auto o = GameObject::create("Hit");
    auto child = GameObject::create("Sparks", o.get());
    auto& fx = o->addComponent<ParticleSystem>();
    fx.loop = false;
    fx.duration = 0.5f;
    fx.rateOverTime = 0;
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
    frames(20);
    EXPECT_GT(first.position().y, 20 + 25) << "rises fast first";
    EXPECT_LT(first.getComponent<Label>()->color.a, 1) << "fading in its last part";
    frames(15);
    EXPECT_EQ(texts.activeCount(), 0);
    EXPECT_EQ(texts.pooledCount(), 2);
    GameObject& again = texts.show("MISS", {0, 0, 0}, style);
    EXPECT_EQ(&again, &first) << "the object comes back from the pool";
    EXPECT_EQ(pool->childCount(), 2);
}

TEST_F(EffectsTest, AVideoPreparesPlaysStopsAndTellsItsEnd) {
    auto o = GameObject::create("Screen");
    auto& video = o->addComponent<VideoPlayer>();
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
    EXPECT_NEAR(video.time(), 0.25, 1e-4);
    EXPECT_EQ(video.frame(), 3);
    video.stop();
    EXPECT_EQ(video.time(), 0);
    video.play();
    frames(40);
    EXPECT_FALSE(video.isPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(video.frame(), 5) << "holds the last picture";
}
