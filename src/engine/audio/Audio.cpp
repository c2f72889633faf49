/*
 * Loads WAV sounds and plays them through SDL_mixer, and keeps the game's timing the same when
 * there is no device. An AudioClip holds a sound's length and, with a device open, its decoded
 * chunk; an AudioSource plays one main clip and any number of overlapping shots. Each sound gets a
 * mixer channel, and a shared table records which source took it, so a source halts only channels
 * that are still its own. Sources count play time themselves in `update` rather than asking the
 * mixer. `Audio::open` has to come before clips are loaded, since a clip gets its chunk only at
 * loading.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
struct AudioState {
    // True only between a successful `open` and `close`; the code here checks it before calling
    // the mixer.
    bool device = false;
    // The transparent comparison lets a `string_view` look a group up without building a string.
    std::map<std::string, float, std::less<>> groups;  // decibels
    // Indexed by mixer channel. A sound that ends by itself leaves its entry in place until
    // `haltOwned` clears it or the next sound on that channel overwrites it.
    std::vector<AudioSource*> channelOwners;
};
AudioState& audioState() {
    static AudioState s;
    return s;
}
constexpr int kChannels = 32;

// The top byte is widened to unsigned before the shift, because 128 or more shifted by 24 would
// not fit a signed int.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

/// The length in seconds of a RIFF WAV sound, or a negative number when it is none.
float wavLength(std::span<const uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return -1;
    uint32_t rate = 0, bytesPerFrame = 0;
    size_t pos = 12;
    // Walks the chunks, each an id of 4 bytes, a size of 4 bytes and a body. Unknown chunks are
    // skipped, and one that claims to reach past the end of the data rejects the sound.
    while (pos + 8 <= b.size()) {
        uint32_t size = le32(b.data() + pos + 4);
        const uint8_t* body = b.data() + pos + 8;
        if (pos + 8 + size > b.size()) return -1;
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16) {
            uint16_t channels = le16(body + 2);
            rate = le32(body + 4);
            uint16_t bits = le16(body + 14);
            // Bits are rounded up to whole bytes: 2 channels of 16 bits make 4 bytes per frame. At
            // a rate of 44100, a data chunk of 176400 bytes is then 44100 frames, or 1 second.
            bytesPerFrame = channels * ((bits + 7u) / 8u);
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            // The format has to come before the data; otherwise the length cannot be worked out.
            // The test also prevents a division by zero.
            if (!rate || !bytesPerFrame) return -1;
            return static_cast<float>(size / bytesPerFrame) / static_cast<float>(rate);
        }
        // Chunks start at even offsets, so a body of odd size is followed by one padding byte.
        pos += 8 + size + (size & 1);
    }
    return -1;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string name, std::span<const uint8_t> bytes) {
    float length = wavLength(bytes);
    if (length < 0) {
        Log::e("[Audio] {} is not a WAV sound", name);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_length = length;
    // Without a device the clip still has its name and length, so sources can time it silently.
    // The same holds when the mixer cannot decode it: that gives a warning, not a null clip.
    if (audioState().device) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes the mixer close `rw`. Decoding yields a separate chunk, so `bytes` need not
        // outlive this call.
        clip->_chunk = Mix_LoadWAV_RW(rw, 1);
        if (!clip->_chunk) Log::w("[Audio] {} cannot be played: {}", clip->_name, Mix_GetError());
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::e("[Audio] {} cannot be read", path);
        return nullptr;
    }
    // Read whole into a buffer of the file's size: a piece of music copied from the stream byte by byte costs
    // milliseconds of the start.
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
        // Cut to what was really read, so a short read leaves no zero bytes at the end.
        bytes.resize(static_cast<size_t>(in.gcount()));
    } else {
        // Reached when the size is 0 or unknown, as with a stream that cannot seek. The failed
        // seek left error flags that would block reading, so they are cleared first.
        in.clear();
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return fromWav(path, bytes);
}

AudioClip::~AudioClip() {
    if (_chunk && audioState().device) {
        // A chunk must not be freed while a channel plays it.
        for (int c = 0; c < kChannels; ++c)
            if (Mix_GetChunk(c) == _chunk) Mix_HaltChannel(c);
        Mix_FreeChunk(static_cast<Mix_Chunk*>(_chunk));
    }
}

bool Audio::open(bool wanted) {
    auto& s = audioState();
    if (s.device) return true;
    // Done even when the game will run silent, so the table has its full size in either case.
    s.channelOwners.assign(kChannels, nullptr);
    if (!wanted) {
        Log::i("[Audio] no sound device asked for: the game runs silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::i("[Audio] no sound device ({}): the game runs silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.device = true;
    return true;
}

Event<bool>& Audio::configurationChanged() {
    static Event<bool> changed;
    return changed;
}

void Audio::outputChanged(bool removed) {
    // The platform also lists every output when its sound starts; only a change to a running device is news.
    if (!audioState().device) return;
    // Listeners get true when an output was added and false when one was removed.
    configurationChanged()(!removed);
}

void Audio::close() {
    auto& s = audioState();
    if (!s.device) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // From here on, clips and pitched copies that are destroyed later no longer call the mixer.
    s.device = false;
}

bool Audio::hasDevice() { return audioState().device; }

void Audio::setGroupVolume(std::string_view group, float decibels) {
    auto it = audioState().groups.find(group);
    if (it == audioState().groups.end())
        audioState().groups.emplace(std::string(group), decibels);
    else
        it->second = decibels;
}

// A group that was never set reads as 0 decibels, which is full volume.
float Audio::groupVolume(std::string_view group) {
    auto it = audioState().groups.find(group);
    return it == audioState().groups.end() ? 0.f : it->second;
}

// Every 20 decibels down is a tenth: -20 gives 0.1 and -40 gives 0.01. At -80 and below it is true
// silence, and values above 0 are capped at 1, so groups can lower a sound but not boost it.
float Audio::toLinear(float db) {
    if (db <= -80) return 0;
    return std::min(1.f, std::pow(10.f, db / 20.f));
}

float Audio::heardVolume(std::string_view group, float volume) {
    float v = std::clamp(volume, 0.f, 1.f) * toLinear(groupVolume("Master"));
    // Master applies to everything and is not counted twice for its own group. A volume of 0.5
    // with Master at -20 and the group at -20 is heard at 0.5 * 0.1 * 0.1 = 0.005.
    if (!group.empty() && group != "Master") v *= toLinear(groupVolume(group));
    return v;
}

// Sets the main clip and every shot from the current volume, mute and group. `update` calls it
// each frame, so a changed setting is heard by the next frame without any notice to the source.
void AudioSource::applyVolume() {
    if (!audioState().device) return;
    float heard = mute ? 0 : Audio::heardVolume(group, volume);
    if (_channel >= 0) Mix_Volume(_channel, static_cast<int>(std::lround(heard * MIX_MAX_VOLUME)));
    for (auto& s : _shots)
        if (s.channel >= 0)
            Mix_Volume(s.channel,
                       static_cast<int>(std::lround(heard * std::clamp(s.scale, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

/// A copy of a sound played faster or slower (higher or lower): its own samples, made when it starts.
struct PitchedSound {
    std::vector<uint8_t> samples;
    Mix_Chunk* chunk = nullptr;
    ~PitchedSound() {
        // The samples are ours: the chunk does not own them. After the device closed, the mixer is gone too.
        if (chunk && audioState().device) Mix_FreeChunk(chunk);
    }
};

namespace {
// The lower bound also catches 0 and negative pitches, so later divisions by the pitch are valid.
// A pitch that is not a finite number counts as 1.
float clampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.25f, 4.f) : 1.f; }

/// The device's copy of a clip at another pitch, by linear interpolation; null (play it as it is) when the pitch is
/// 1 or the device's sample format is not one of the usual two.
std::shared_ptr<PitchedSound> pitched(void* chunk, float pitch) {
    if (!audioState().device || !chunk || std::abs(pitch - 1) < 1e-3f) return nullptr;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || channels <= 0) return nullptr;
    if (format != AUDIO_S16SYS && format != AUDIO_F32SYS) return nullptr;
    auto* src = static_cast<Mix_Chunk*>(chunk);
    size_t sampleBytes = format == AUDIO_S16SYS ? 2 : 4;
    size_t frameBytes = sampleBytes * static_cast<size_t>(channels);
    size_t frames = src->alen / frameBytes;
    size_t outFrames = static_cast<size_t>(static_cast<double>(frames) / pitch);
    // Two frames are needed to interpolate, and with fewer the `frames - 2` below would wrap round
    // to a huge index.
    if (frames < 2 || outFrames < 1) return nullptr;
    auto out = std::make_shared<PitchedSound>();
    out->samples.resize(outFrames * frameBytes);
    auto read = [&](size_t frame, int ch) -> float {
        const uint8_t* p = src->abuf + frame * frameBytes + static_cast<size_t>(ch) * sampleBytes;
        if (format == AUDIO_S16SYS) {
            int16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        float v;
        std::memcpy(&v, p, 4);
        return v;
    };
    for (size_t f = 0; f < outFrames; ++f) {
        double at = static_cast<double>(f) * pitch;
        // At pitch 0.5, output frame 3 lies at 1.5, halfway between source frames 1 and 2. With
        // 100 source frames the last output frame, 199, lies at 99.5: the index stops at 98, and
        // the weight of 1.5 is capped at 1, which gives frame 99 instead of reading past the end.
        size_t i = std::min(static_cast<size_t>(at), frames - 2);
        float k = static_cast<float>(at - static_cast<double>(i));
        for (int ch = 0; ch < channels; ++ch) {
            float v = read(i, ch) + (read(i + 1, ch) - read(i, ch)) * std::min(1.f, k);
            uint8_t* d = out->samples.data() + f * frameBytes + static_cast<size_t>(ch) * sampleBytes;
            if (format == AUDIO_S16SYS) {
                auto s16 = static_cast<int16_t>(std::clamp(v, -32768.f, 32767.f));
                std::memcpy(d, &s16, 2);
            } else {
                std::memcpy(d, &v, 4);
            }
        }
    }
    // Wraps the samples without copying them.
    out->chunk = Mix_QuickLoad_RAW(out->samples.data(), static_cast<Uint32>(out->samples.size()));
    if (!out->chunk) return nullptr;
    return out;
}

/// Plays a chunk on a free channel that this source then owns; -1 when silent or when every channel is busy.
int playChunk(void* chunk, bool loop, AudioSource* owner) {
    auto& s = audioState();
    if (!s.device || !chunk) return -1;
    int c = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(chunk), loop ? -1 : 0);
    if (c < 0) {
        Log::w("[Audio] every channel is busy; a sound is dropped");
        return -1;
    }
    if (c < static_cast<int>(s.channelOwners.size())) s.channelOwners[static_cast<size_t>(c)] = owner;
    return c;
}
// The owner check matters because the mixer hands out a channel again once its sound ends; the old
// number kept by a source may by then carry another source's sound.
void haltOwned(int channel, AudioSource* owner) {
    auto& s = audioState();
    if (!s.device || channel < 0 || channel >= static_cast<int>(s.channelOwners.size())) return;
    if (s.channelOwners[static_cast<size_t>(channel)] != owner) return;  // reused by another source already
    Mix_HaltChannel(channel);
    s.channelOwners[static_cast<size_t>(channel)] = nullptr;
}
}  // namespace

void AudioSource::play() {
    // Ends only the main clip, so shots already sounding carry on.
    stopClip();
    if (!clip) {
        Log::w("[AudioSource] {} has no clip to play", gameObject().path());
        return;
    }
    // Set whether or not a channel is found below, so a silent or dropped clip still runs for its
    // full length and then ends.
    _playing = true;
    _paused = false;
    _time = 0;
    _pitchPlaying = clampPitch(pitch);
    _voice = pitched(clip->_chunk, _pitchPlaying);
    _channel = playChunk(_voice ? _voice->chunk : clip->_chunk, loop, this);
    // A mixer channel keeps the volume of the sound before it, so the right one is set at once
    // rather than at the next update.
    applyVolume();
}

void AudioSource::stop() {
    stopClip();
    // Channels are halted before the shots are cleared, because clearing may free the pitched
    // samples they are playing.
    for (auto& s : _shots) haltOwned(s.channel, this);
    _shots.clear();
}

// The halt comes before `_voice` is released for the same reason: the channel reads from its
// samples. Clearing both flags keeps `_paused` from being true while nothing plays.
void AudioSource::stopClip() {
    haltOwned(_channel, this);
    _voice.reset();
    _channel = -1;
    _playing = false;
    _paused = false;
    _time = 0;
}

// Acts on the main clip alone; shots keep sounding and running down.
void AudioSource::pause() {
    if (!_playing || _paused) return;
    _paused = true;
    if (audioState().device && _channel >= 0) Mix_Pause(_channel);
}

void AudioSource::unPause() {
    if (!_paused) return;
    _paused = false;
    if (audioState().device && _channel >= 0) Mix_Resume(_channel);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    if (!shot) return;
    float p = clampPitch(pitch);
    auto voice = pitched(shot->_chunk, p);
    int channel = playChunk(voice ? voice->chunk : shot->_chunk, false, this);
    // The shot holds on to its clip and pitched copy until it is removed. Its time left is in real
    // seconds: a 3 second clip at pitch 1.5 lasts 2. The pitch is fixed now, so later changes do
    // not reach it.
    _shots.push_back({shot, shot->length() / p, volumeScale, channel, std::move(voice)});
    applyVolume();
}

// Runs at each enabling, so switching the object off and on plays the clip from its beginning.
void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

// Stopping a second time is harmless: the channel is then -1 and the list of shots empty.
void AudioSource::onDestroy() { onDisable(); }

void AudioSource::update() {
    // Unscaled, because the mixer plays in real time whatever the game's time scale is.
    float dt = Time::unscaledDeltaTime;
    if (_playing && !_paused && clip) {
        _time += dt * _pitchPlaying;  // clip time: a higher pitch gets through it sooner
        if (_time >= clip->length()) {
            // The remainder carries over: 2.1 s into a 2 s loop becomes 0.1 s. A clip of length 0
            // is stopped even when looping, which avoids a remainder by zero.
            if (loop && clip->length() > 0)
                _time = std::fmod(_time, clip->length());
            else
                stopClip();
        }
    }
    for (auto& s : _shots) s.left -= dt;
    // The channel is halted before the shot is dropped, since erasing it may free the samples in
    // use. The ownership check leaves the channel alone if another source has taken it meanwhile.
    std::erase_if(_shots, [this](const Shot& s) {
        if (s.left > 0) return false;
        haltOwned(s.channel, this);
        return true;
    });
    applyVolume();
}

}  // namespace engine
