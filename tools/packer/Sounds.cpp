/*
 * Synthesises sound effects, murmured speech and a looping tune from named recipes and returns
 * them as WAV bytes. synthesise wraps the caller's parameters in Params and runs the recipe, whose
 * voice function render calls for one sample after another. It then checks the parameter names,
 * fades the tail where needed and hands the floats to wav. Randomness comes from Noise with a
 * fixed starting state, so equal input gives equal samples.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace packer {
namespace {
constexpr int kRate = 22050;
constexpr float kPi = 3.14159265358979f;

// Collects the names a recipe asks for, so that check can refuse the rest; it therefore has to run
// after the recipe. "pitch" given to "whoosh" throws, because that recipe does not read it. The
// map is held by reference and must outlive this object.
struct Params {
    const std::map<std::string, float>& given;
    std::vector<std::string> known;
    float get(const std::string& name, float fallback) {
        known.push_back(name);
        auto it = given.find(name);
        return it == given.end() ? fallback : it->second;
    }
    void check() const {
        for (auto& [name, value] : given)
            if (std::find(known.begin(), known.end(), name) == known.end())
                throw std::invalid_argument("unknown sound parameter \"" + name + "\"");
    }
};

/// A small deterministic noise source, so that the same recipe always gives the same file.
struct Noise {
    // Must not be zero: shifts and exclusive-ors would keep it zero, and next would return -1 for
    // ever.
    uint32_t state = 0x9e3779b9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

// Rises in a straight line from 0 to 1, then falls exponentially. `decay` is the time to drop to
// about 37%: with attack 0.001 and decay 0.008, that point is at t = 0.009.
float envelope(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Calls the voice once per sample with rising time; voices that filter noise carry state from call
// to call and depend on this order. A part sample is dropped, so 0.05 seconds gives 1102 samples.
std::vector<float> render(float seconds, const std::function<float(float)>& voice) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = voice(static_cast<float>(i) / kRate);
    return samples;
}

/// A soft plucked tone: a sine with a little octave and fifth, fading.
float pluck(float t, float freq, float decay) {
    // The octave has a second, quicker decay on top of the shared one, so the tone grows duller as
    // it fades. The three weights add up to 1.
    float e = envelope(t, 0.004f, decay);
    return e *
           (std::sin(2 * kPi * freq * t) * 0.7f + std::sin(4 * kPi * freq * t) * 0.2f * std::exp(-t / (decay * 0.4f)) +
            std::sin(3 * kPi * freq * t) * 0.1f);
}

using Recipe = std::function<std::vector<float>(Params&)>;

const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> table = {
        {"click",
         [](Params& p) {
             float pitch = p.get("pitch", 1), length = p.get("length", 0.05f);
             Noise noise;
             return render(length, [&, low = 0.f](float t) mutable {
                 // A simple low-pass filter: `low` moves a quarter of the way to the new noise
                 // value at each sample, which takes the edge off the hiss. Smaller factors, as in
                 // "hit", sound duller.
                 low += (noise.next() - low) * 0.25f;
                 return envelope(t, 0.001f, 0.008f) * (low * 0.5f + std::sin(2 * kPi * 1800 * pitch * t) * 0.5f);
             });
         }},
        {"pop",
         [](Params& p) {
             float pitch = p.get("pitch", 1), length = p.get("length", 0.09f);
             return render(length, [&](float t) {
                 // As f is multiplied by t in the sine, the heard pitch climbs twice as fast as f
                 // itself: at pitch 1, f goes from 420 to 1320, but the tone ends near 2220 Hz.
                 float f = (420 + 900 * t / length) * pitch;
                 return envelope(t, 0.003f, length * 0.35f) * std::sin(2 * kPi * f * t);
             });
         }},
        {"hit",
         [](Params& p) {
             float pitch = p.get("pitch", 1), length = p.get("length", 0.16f);
             Noise noise;
             return render(length, [&, low = 0.f](float t) mutable {
                 low += (noise.next() - low) * 0.12f;
                 float thump = std::sin(2 * kPi * (140 - 260 * t) * pitch * t) * envelope(t, 0.002f, 0.05f);
                 return thump * 0.8f + low * envelope(t, 0.001f, 0.03f) * 0.9f;
             });
         }},
        {"coin",
         [](Params& p) {
             float pitch = p.get("pitch", 1), length = p.get("length", 0.35f);
             return render(length, [&](float t) {
                 float first = pluck(t, 988 * pitch, 0.06f) * (t < 0.07f ? 1.f : 0.f);
                 // The second note gets its own clock from 0, so its attack starts from silence.
                 float second = t >= 0.07f ? pluck(t - 0.07f, 1319 * pitch, 0.12f) : 0.f;
                 return (first + second) * 0.6f;
             });
         }},
        {"chime",
         [](Params& p) {
             float pitch = p.get("pitch", 1), length = p.get("length", 0.8f);
             const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
             return render(length, [&](float t) {
                 float v = 0;
                 for (int i = 0; i < 4; ++i) {
                     // Notes enter 0.08 seconds apart and ring over each other, hence the low
                     // weight of 0.3 for each.
                     float start = i * 0.08f;
                     if (t >= start) v += pluck(t - start, notes[i] * pitch, 0.25f) * 0.3f;
                 }
                 return v;
             });
         }},
        {"whoosh",
         [](Params& p) {
             float length = p.get("length", 0.3f);
             Noise noise;
             return render(length, [&, low = 0.f](float t) mutable {
                 // The filter opens from 0.02 to 0.22 at the middle and closes again, in step with
                 // the loudness below.
                 float cutoff = 0.02f + 0.2f * std::sin(kPi * t / length);
                 low += (noise.next() - low) * cutoff;
                 return low * std::sin(kPi * t / length) * 1.2f;
             });
         }},
        {"voice",
         [](Params& p) {
             // A murmur of syllables for a spoken line: vowel-like tones on a gently falling contour, with short
             // breaths between words. `seed` varies the syllables, `pitch` the speaker (below 1 a lower voice).
             float pitch = p.get("pitch", 1), length = p.get("length", 1.6f);
             Noise noise;
             // The multiplication spreads small seeds over many bits. The seed is cut to a whole
             // number, so 1.5 sounds like 1.
             noise.state ^= static_cast<uint32_t>(p.get("seed", 1)) * 2654435761u;
             struct Syllable {
                 float start, end, freq, formant;
             };
             std::vector<Syllable> syllables;
             // Syllables last 0.09 to 0.16 seconds and are followed by a gap, so they do not
             // overlap. A length of 0.1 leaves no room for any and gives silence.
             for (float t = 0.05f; t < length - 0.15f;) {
                 float d = 0.09f + 0.07f * (noise.next() * 0.5f + 0.5f);
                 float contour = 1.f - 0.18f * t / length;
                 // Braces evaluate left to right, so the order of the noise calls is fixed. Adding
                 // or moving one changes the murmur for every seed.
                 syllables.push_back({t, t + d, 180 * pitch * contour * (1 + 0.08f * noise.next()),
                                      600 + 500 * (noise.next() * 0.5f + 0.5f)});
                 t += d + (noise.next() > 0.55f ? 0.12f : 0.02f);
             }
             return render(length, [&](float t) {
                 for (auto& s : syllables) {
                     if (t < s.start || t >= s.end) continue;
                     float u = (t - s.start) / (s.end - s.start);
                     // Squared below, this half sine takes each syllable smoothly from silence and
                     // back to it.
                     float e = std::sin(kPi * u);
                     float base = std::sin(2 * kPi * s.freq * t);
                     float form =
                         std::sin(2 * kPi * s.formant * t) * 0.35f + std::sin(2 * kPi * 2.1f * s.formant * t) * 0.15f;
                     return e * e * (base * 0.6f + form * (0.5f + 0.5f * base));
                 }
                 return 0.f;
             });
         }},
        {"tune",
         [](Params& p) {
             // Four bars of a slow pentatonic melody over a soft pad; the length is whole bars, so it loops cleanly.
             float bpm = p.get("bpm", 76), root = p.get("root", 220);
             const float beat = 60.f / bpm;
             const int melody[] = {0, 2, 4, 7, 4, 2, 4, 9, 7, 4, 2, 4, 0, 2, -3, 0};
             const int chords[4][3] = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}};
             const float seconds = 16 * beat;
             // Twelve semitones double the frequency. The melody is played 12 above its table, so
             // with root 220 its 0 is 440 Hz, an octave over the chords.
             auto freq = [&](int semitones) { return root * std::pow(2.f, semitones / 12.f); };
             return render(seconds, [&](float t) {
                 float v = 0;
                 int step = static_cast<int>(t / beat);
                 // The notes still ringing from the last beats of the loop sound again at its start, so the seam is
                 // silent.
                 for (int back = 0; back < 3; ++back) {
                     int s = step - back;
                     float local = t - s * beat;
                     // In C++ the remainder of a negative number is negative, so 16 is added: at
                     // step 0, s = -1 gives index 15, the last note. A note is dropped after three
                     // beats, when it has faded to about 4%.
                     int index = ((s % 16) + 16) % 16;
                     v += pluck(local, freq(melody[index] + 12), beat * 0.9f) * 0.28f;
                 }
                 int bar = static_cast<int>(t / (4 * beat)) % 4;
                 float barT = std::fmod(t, 4 * beat);
                 // The pad is silent at both ends of a bar, so the chord can change there without
                 // a jump.
                 float swell = std::sin(kPi * barT / (4 * beat));
                 for (int n : chords[bar]) v += std::sin(2 * kPi * freq(n) * t) * 0.06f * swell;
                 return v;
             });
         }},
    };
    return table;
}

// Numbers are written byte by byte, lowest first, whatever the host's byte order. The header takes
// 44 bytes, so 1102 samples of two bytes make a file of 2248 bytes.
std::string wav(const std::vector<float>& samples, float volume) {
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 255));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 255));
        out.push_back(static_cast<char>(v >> 8));
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (float s : samples) {
        // Louder values are clipped, not wrapped. Full scale is 32000, a little under the 16-bit
        // limit, and the cast through int16_t keeps the bits of negative samples.
        float v = std::clamp(s * volume, -1.f, 1.f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32000))));
    }
    return out;
}
}  // namespace

bool knownRecipe(const std::string& recipe) { return recipes().count(recipe) != 0; }

// An unknown recipe makes at() throw std::out_of_range; knownRecipe lets a caller ask first.
// Volume is read here, which makes it a valid parameter for all recipes.
std::string synthesise(const std::string& recipe, const std::map<std::string, float>& params) {
    Params p{params, {}};
    float volume = p.get("volume", 0.5f);
    auto samples = recipes().at(recipe)(p);
    p.check();
    // Soften the first and last milliseconds of short sounds so that they never click; a loop keeps its ends.
    if (recipe != "tune") {
        // The ramp covers 44 samples, about 2 milliseconds, or half of a shorter sound. It counts
        // back from the end, so the last sample becomes 0; with no samples the loop does not run.
        size_t fade = std::min<size_t>(samples.size() / 2, kRate / 500);
        for (size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return wav(samples, volume);
}

}  // namespace packer
