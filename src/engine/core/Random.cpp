/*
 * Keeps one seed in a single state object and derives its generators from it: the shared stream
 * from the seed itself, a named one from the seed xor a hash of its name. Reseeding puts a new
 * object in the shared slot, so a reference from current() must be fetched again afterwards; named
 * streams are overwritten in place and their references stay good.
 */
#include "engine/core/Random.h"

#include <map>
#include <string>

namespace engine {
namespace {

// Advances the caller's x, so repeated calls give different words.
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// k must lie in 1 to 63: a k of 0 would shift by 64, which is undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t nameHash(std::string_view name) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : name) h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

struct RandomState {
    uint64_t seed = 1;
    std::shared_ptr<Random> shared = std::make_shared<SeededRandom>(1);
    std::map<std::string, std::unique_ptr<SeededRandom>, std::less<>> streams;
};
RandomState& randomState() {
    static RandomState s;
    return s;
}

}  // namespace

SeededRandom::SeededRandom(uint64_t seed) {
    // The mixing is one-to-one and x differs each time, so at most one word is zero. An all-zero
    // state would yield zeros for ever.
    for (auto& word : _s) word = splitmix(seed);
}

uint64_t SeededRandom::next() {
    uint64_t result = rotl(_s[1] * 5, 7) * 9;
    // Taken before _s[1] changes below; the order of these steps defines the sequence a seed
    // gives.
    uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = rotl(_s[3], 45);
    return result;
}

float SeededRandom::value() {
    // 24 bits, the precision of a float, spread over [0, 1] with both ends reachable.
    return static_cast<float>(next() >> 40) / static_cast<float>((1 << 24) - 1);
}

int SeededRandom::range(int lo, int hi) {
    // Returns without drawing, so an empty range does not advance the stream.
    if (hi <= lo) return lo;
    // Lemire's multiply-and-reject: unbiased, and the same on every platform.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // This is 2^64 mod span. For range(1, 7) span is 6 and the threshold 4: a product whose low
    // half is 0 to 3 is drawn again, and the high half, 0 to 5, is added to 1.
    uint64_t threshold = (0 - span) % span;
    for (;;) {
        unsigned __int128 m = static_cast<unsigned __int128>(next()) * span;
        if (static_cast<uint64_t>(m) >= threshold) return static_cast<int>(lo + static_cast<int64_t>(m >> 64));
    }
}

Random& Random::current() { return *randomState().shared; }

void Random::install(std::shared_ptr<Random> random) {
    // Null starts again from the last seed; the named streams carry on where they were.
    randomState().shared = random ? std::move(random) : std::make_shared<SeededRandom>(randomState().seed);
}

void Random::seed(uint64_t s) {
    auto& st = randomState();
    st.seed = s;
    st.shared = std::make_shared<SeededRandom>(s);
    // Must stay the same formula as in stream(), so that a stream made before the seeding and one
    // made after it give the same numbers.
    for (auto& [name, stream] : st.streams) *stream = SeededRandom(s ^ nameHash(name));
}

Random& Random::stream(std::string_view name) {
    auto& st = randomState();
    auto it = st.streams.find(name);
    if (it == st.streams.end())
        it = st.streams.emplace(std::string(name), std::make_unique<SeededRandom>(st.seed ^ nameHash(name))).first;
    return *it->second;
}

}  // namespace engine
