#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

/// The game's one source of random numbers. Seeded, so the same seed and the same taps give the same run; tests
/// replace or reseed it. The generator and the way it maps bits to ranges are our own, so a seed gives the same
/// numbers with every compiler and library.
///
/// Besides the shared stream there are named ones (`Random::stream("arena")`), each seeded from the one seed and
/// its name, so that drawing more numbers for one purpose does not shift the numbers of another.
class Random {
public:
    virtual ~Random() = default;
    /// Uniform in [0, 1].
    virtual float value() = 0;
    /// Uniform whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int range(int minInclusive, int maxExclusive) = 0;
    /// Uniform in [min, max].
    float range(float min, float max) { return min + (max - min) * value(); }

    static Random& current();
    /// Replaces the generator; null restores a seeded default.
    static void install(std::shared_ptr<Random> random);
    /// Reseeds the shared stream and every named stream.
    static void seed(uint64_t seed);
    /// The named stream, made on first use.
    static Random& stream(std::string_view name);
};

/// The generator behind every stream (xoshiro256**, seeded through splitmix64).
class SeededRandom : public Random {
public:
    explicit SeededRandom(uint64_t seed);
    float value() override;
    int range(int minInclusive, int maxExclusive) override;
    using Random::range;
    uint64_t next();

private:
    uint64_t _s[4];
};

}  // namespace engine
