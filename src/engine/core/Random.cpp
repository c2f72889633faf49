#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

class SeededRandom : public Random {
public:
    explicit SeededRandom(uint64_t seed) : _gen(seed) {}
    float value() override { return std::uniform_real_distribution<float>(0.f, 1.f)(_gen); }
    int range(int lo, int hi) override {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi - 1)(_gen);
    }

private:
    std::mt19937_64 _gen;
};

std::shared_ptr<Random>& slot() {
    static std::shared_ptr<Random> r = std::make_shared<SeededRandom>(1);
    return r;
}

}  // namespace

Random& Random::current() { return *slot(); }
void Random::install(std::shared_ptr<Random> random) {
    slot() = random ? std::move(random) : std::make_shared<SeededRandom>(1);
}
void Random::seed(uint64_t s) { slot() = std::make_shared<SeededRandom>(s); }

}  // namespace engine
