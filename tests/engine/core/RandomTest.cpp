/*
 * Checks that random numbers can be repeated from a seed, that named streams are independent, and
 * that ranges are kept. The first two tests work on the state shared behind Random::seed, so each
 * seeds it before drawing; the last uses a generator of its own.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Random.h"

namespace random_test {

using namespace engine;

namespace {

std::vector<int> draw(Random& r, int n, int hi = 1000000) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.range(0, hi));
    return out;
}

TEST(Random, TheSameSeedGivesTheSameNumbersEverywhere) {
    Random::seed(1);
    // Pinned: a change here changes every recorded run.
    EXPECT_EQ(draw(Random::current(), 5), (std::vector<int>{702921, 520436, 574105, 391328, 697178}));
    Random::seed(42);
    auto a = draw(Random::current(), 100);
    float f = Random::current().value();
    Random::seed(42);
    EXPECT_EQ(draw(Random::current(), 100), a);
    EXPECT_EQ(Random::current().value(), f);
    Random::seed(43);
    EXPECT_NE(draw(Random::current(), 100), a);
}

TEST(Random, NamedStreamsDoNotShiftEachOther) {
    Random::seed(7);
    auto arena = draw(Random::stream("arena"), 50);
    Random::seed(7);
    // These draws sit between the seeding and the second reading of "arena". If the streams shared
    // one sequence, the 600 numbers taken here would shift it.
    draw(Random::stream("battle"), 300);
    draw(Random::current(), 300);
    EXPECT_EQ(draw(Random::stream("arena"), 50), arena);
    EXPECT_NE(draw(Random::stream("battle"), 50), arena);
}

TEST(Random, StaysInsideItsRangesAndSpreadsEvenly) {
    SeededRandom r(9);
    struct Row {
        int lo, hi;
    };
    // An empty or reversed range gives its lower bound; otherwise the upper bound is left out, so
    // {INT_MAX - 1, INT_MAX} can only give INT_MAX - 1. The span from INT_MIN to INT_MAX does not
    // fit in an int.
    for (auto [lo, hi] : std::vector<Row>{{5, 5}, {5, 4}, {0, 1}, {-3, 3}, {INT_MIN, INT_MAX}, {INT_MAX - 1, INT_MAX}})
        for (int i = 0; i < 1000; ++i) {
            int v = r.range(lo, hi);
            if (hi <= lo)
                ASSERT_EQ(v, lo);
            else
                ASSERT_TRUE(v >= lo && v < hi) << lo << ".." << hi << ": " << v;
        }
    std::vector<int> counts(6);
    for (int i = 0; i < 60000; ++i) ++counts[r.range(0, 6)];
    // 60000 draws over six values average 10000 each, with a standard deviation of about 91, so
    // 400 leaves ample room.
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = r.value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_TRUE(v >= 0 && v <= 1);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    float x = r.range(2.f, 3.f);
    EXPECT_TRUE(x >= 2 && x <= 3);
}

}  // namespace

}  // namespace random_test
