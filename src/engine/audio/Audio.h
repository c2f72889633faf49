#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

struct PitchedSound;

/// A sound read from a WAV file. Its length is known with or without a sound device.
class AudioClip {
public:
    /// Null, with an error line naming the clip, when the bytes are no WAV sound.
    static std::shared_ptr<AudioClip> fromWav(std::string name, std::span<const uint8_t> bytes);
    static std::shared_ptr<AudioClip> fromFile(const std::string& path);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return _name; }
    /// Seconds.
    float length() const { return _length; }

private:
    friend class AudioSource;
    AudioClip() = default;
    std::string _name;
    float _length = 0;
    void* _chunk = nullptr;  // the device's copy, when there is a device
};

/// The sound device and the mixer groups. Groups are named freely ("BGM", "Effect", ...); their volumes are in
/// decibels, 0 as recorded and -80 (or less) silent, and multiply with the "Master" group's. Without a sound device
/// the game runs silent: sources still keep time, so what waits for a sound to end still goes on.
struct Audio {
    /// Opens the device; with `wanted` false, or when there is none, it stays silent with one info line.
    static bool open(bool wanted);
    static void close();
    static bool hasDevice();

    static void setGroupVolume(std::string_view group, float decibels);
    static float groupVolume(std::string_view group);
    /// Decibels to a factor: -80 and below is 0, 0 is 1.
    static float toLinear(float decibels);
    /// What a source of that group and volume is heard at, 0..1.
    static float heardVolume(std::string_view group, float volume);

    /// Raised when the platform's sound output changes: true when another output device appeared, false when an
    /// output went away and the sound was reset onto what is left.
    static Event<bool>& configurationChanged();
    /// Tells the listeners of an output added or removed; the platform's event loop calls it.
    static void outputChanged(bool removed);
};

/// Plays sounds from its object: one clip that may loop, and any number of overlapping one-shots.
class AudioSource : public Component {
    COMPONENT(AudioSource)
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;
    /// Speed and height of what starts playing from now on (2 is an octave up and twice as fast), 0.25 to 4.
    float pitch = 1;
    std::string group;
    bool playOnAwake = false;

    void play();
    /// Ends everything the source plays: its clip and the one-shots it started.
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const { return _playing && !_paused; }
    /// Seconds into the clip.
    float time() const { return _time; }
    /// Plays a clip once beside whatever plays, at `volumeScale` of the source's volume.
    void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    /// One-shots still sounding.
    int oneShotsPlaying() const { return static_cast<int>(_shots.size()); }

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

private:
    struct Shot {
        std::shared_ptr<const AudioClip> clip;
        float left;
        float scale;
        int channel;
        std::shared_ptr<PitchedSound> voice;
    };
    void applyVolume();
    /// Ends the clip alone; the one-shots play on.
    void stopClip();
    int _channel = -1;
    std::shared_ptr<PitchedSound> _voice;
    float _pitchPlaying = 1;
    float _time = 0;
    bool _playing = false, _paused = false;
    std::vector<Shot> _shots;
};

}  // namespace engine
