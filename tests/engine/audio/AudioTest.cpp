/*
 * Checks volumes, playing time and clean-up of sounds, using silent WAV data built in memory. The
 * first test needs no sound device: it counts engine frames of 1/60 s against a half-second clip
 * to see when sources and one-shots end. The second opens a dummy device and walks the same calls
 * through real channels before closing it.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace audio_test {

using namespace engine;

namespace {
/// A silent 16-bit mono WAV of `seconds` at 8000 frames a second.
std::vector<uint8_t> wav(float seconds) {
    // Each frame is one 16-bit sample, so half a second is 4000 frames and 8000 bytes.
    uint32_t frames = static_cast<uint32_t>(seconds * 8000), data = frames * 2;
    std::vector<uint8_t> b;
    auto put = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    auto u32 = [&](uint32_t v) {
        // WAV numbers are little-endian, so the lowest byte goes first whatever the host's order.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put("RIFF");
    // The RIFF size counts what follows it: 36 bytes of header plus the samples.
    u32(36 + data);
    put("WAVE");
    put("fmt ");
    u32(16);
    // Format 1 is PCM, and the 1 after it is the number of channels.
    u16(1);
    u16(1);
    u32(8000);
    // Bytes per second: 8000 frames of 2 bytes.
    u32(16000);
    u16(2);
    u16(16);
    put("data");
    u32(data);
    b.resize(b.size() + data, 0);
    return b;
}
}  // namespace

class AudioTest : public testing_support::EngineTest {};

TEST_F(AudioTest, GroupsAreDecibelsAndSilentSourcesStillKeepTime) {
    EXPECT_FLOAT_EQ(Audio::toLinear(0), 1);
    // The plain formula would give 0.0001 at -80, so this level is treated as a floor and not
    // computed.
    EXPECT_FLOAT_EQ(Audio::toLinear(-80), 0) << "-80 is silence";
    EXPECT_NEAR(Audio::toLinear(-6), 0.501f, 1e-3);
    Audio::setGroupVolume("Effect", -20);
    Audio::setGroupVolume("Master", -6);
    // The source's own volume, its group and Master multiply: 0.5 * 0.1 * 0.501 is about 0.025.
    EXPECT_NEAR(Audio::heardVolume("Effect", 0.5f), 0.5f * 0.1f * 0.501f, 1e-4);
    // Group volumes are static and would otherwise carry over into later tests.
    Audio::setGroupVolume("Effect", 0);
    Audio::setGroupVolume("Master", 0);

    auto clip = AudioClip::fromWav("hit", wav(0.5f));
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    auto o = GameObject::create("Speaker");
    auto& src = o->addComponent<AudioSource>();
    src.clip = clip;
    src.play();
    frames(15);
    EXPECT_TRUE(src.isPlaying()) << "a quarter second into a half-second sound";
    frames(20);
    EXPECT_FALSE(src.isPlaying());
    src.loop = true;
    src.play();
    // Two seconds are four lengths of the clip, so only looping can keep it playing.
    frames(120);
    EXPECT_TRUE(src.isPlaying());
    src.stop();
    src.playOneShot(clip);
    frames(6);
    src.playOneShot(clip);
    EXPECT_EQ(src.oneShotsPlaying(), 2) << "one-shots overlap";
    // The first one-shot is now 33 frames old, 0.55 s, and the second 27 frames, 0.45 s, on either
    // side of the clip's 0.5 s.
    frames(27);
    EXPECT_EQ(src.oneShotsPlaying(), 1) << "the first is over, the second not yet";
    src.play();
    EXPECT_EQ(src.oneShotsPlaying(), 1) << "a clip that starts leaves the one-shots playing";
    src.stop();
    EXPECT_EQ(src.oneShotsPlaying(), 0) << "stopping the source ends its one-shots too";
    src.playOneShot(clip);
    // Deactivating the object ends its one-shots just as stop() does.
    o->setActive(false);
    EXPECT_EQ(src.oneShotsPlaying(), 0);
    o->setActive(true);

    // A higher pitch gets through a sound sooner.
    src.loop = false;
    src.pitch = 2;
    src.play();
    src.playOneShot(clip);
    frames(12);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.oneShotsPlaying(), 1);
    frames(6);  // 0.3 s: past the quarter second the half-second sound lasts at double speed
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.oneShotsPlaying(), 0);

    // The broken clip reports an error, which has to be announced beforehand and is then counted.
    expectErrors();
    EXPECT_EQ(AudioClip::fromWav("broken", std::vector<uint8_t>{'R', 'I', 'F', 'F'}), nullptr);
    EXPECT_EQ(takeErrors().size(), 1u);
}

TEST_F(AudioTest, WithADeviceSoundsPlayOnChannelsAndStopWithTheirSource) {
    // The driver is chosen from the environment, so it must be set before the device is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays into nothing
    if (!Audio::open(true)) GTEST_SKIP() << "no sound driver here";
    {
        // The clip and object pointers live in this inner scope and are released before the device
        // is closed.
        auto clip = AudioClip::fromWav("hit", wav(0.5f));
        ASSERT_TRUE(clip);
        auto o = GameObject::create("Speaker");
        auto& src = o->addComponent<AudioSource>();
        src.clip = clip;
        src.group = "Effect";
        Audio::setGroupVolume("Effect", -80);
        src.play();
        // The pitch changes while the clip is already playing on a channel.
        src.pitch = 1.5f;
        for (int i = 0; i < 3; ++i) src.playOneShot(clip, 0.5f);
        EXPECT_EQ(src.oneShotsPlaying(), 3);
        frames(10);
        src.stop();
        o->destroy();
        frames(1);
        Audio::setGroupVolume("Effect", 0);
    }
    Audio::close();
    EXPECT_FALSE(Audio::hasDevice());
}

}  // namespace audio_test
