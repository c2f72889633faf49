#pragma once
#include <cstdint>
#include <memory>

namespace engine {

/// The game's one source of random numbers. Seeded, so the same seed and the same taps give the same run; tests
/// replace or reseed it.
class Random {
public:
    virtual ~Random() = default;
    /// Uniform in [0, 1].
    virtual float value() = 0;
    /// Uniform whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int range(int minInclusive, int maxExclusive) = 0;

    static Random& current();
    /// Replaces the generator; null restores a seeded default.
    static void install(std::shared_ptr<Random> random);
    static void seed(uint64_t seed);
};

}  // namespace engine
