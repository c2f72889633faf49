/*
 * Checks an insertion-ordered dictionary in two ways. A templated helper applies the same random
 * operations to a Dict and to a plain vector of pairs, comparing the two as it goes, and one test
 * runs it with four sets of keys. Another test settles how the different lookups answer a key that
 * is not there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Error.h"

namespace dict_test {

using namespace engine;

namespace {

/// Random sets, increments, erasures, lookups, copies and clears, checked after each step against a plain list in
/// insertion order: the order, the values and the misses. Keys with a common step of 1024 all share the low bits
/// of their hash, and the many operations make the index grow and rebuild.
template <class K, class Key>
void followsAPlainList(Key key, int keys) {
    // The seed is fixed, so a failing sequence of operations comes back on the next run. A failed
    // ASSERT leaves only this helper; the calling test still goes on to its next kind of key.
    std::mt19937 random(5);
    Dict<K, int> dict;
    std::vector<std::pair<K, int>> list;
    for (int step = 0; step < 20000; ++step) {
        K k = key(static_cast<int>(random() % static_cast<unsigned>(keys)));
        // Looked up before the switch changes anything, so each case knows from the list alone
        // whether the key was present.
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == k; });
        switch (random() % 8) {
            case 0:
            case 1:
            case 2: {
                int v = static_cast<int>(random() % 1000);
                dict.set(k, v);
                if (it != list.end())
                    it->second = v;
                else
                    list.emplace_back(k, v);
                break;
            }
            case 3:
                dict[k] += 1;
                if (it != list.end())
                    ++it->second;
                else
                    list.emplace_back(k, 1);
                break;
            case 4:
                ASSERT_EQ(dict.erase(k), it != list.end());
                if (it != list.end()) list.erase(it);
                break;
            case 5: {
                auto copy = dict;
                dict.clear();
                // About one time in twenty the clear is kept. Otherwise the copy is put back,
                // which also shows that clearing the original left the copy whole.
                if (random() % 20 == 0)
                    list.clear();
                else
                    dict = copy;
                break;
            }
            default:
                ASSERT_EQ(dict.contains(k), it != list.end());
                ASSERT_EQ(dict.get(k, -1), it != list.end() ? it->second : -1);
        }
        ASSERT_EQ(dict.size(), list.size());
    }
    ASSERT_TRUE(std::equal(dict.begin(), dict.end(), list.begin(), list.end()));
    for (auto& [k, v] : list) EXPECT_EQ(dict.at(k), v);
}

TEST(Dict, KeepsInsertionOrderAndFindsEveryKeyThroughGrowthAndErasure) {
    followsAPlainList<int>([](int i) { return i; }, 300);
    followsAPlainList<int>([](int i) { return i * 1024; }, 300);
    followsAPlainList<long long>([](int i) { return static_cast<long long>(i) << 40; }, 300);
    followsAPlainList<std::string>([](int i) { return "row" + std::to_string(i); }, 300);
}

TEST(Dict, AMissingKeyIsAnErrorOnlyForAt) {
    // Key 1 comes twice: the later pair replaces the value but keeps the first place, hence a size
    // of 2 with "uno" in front.
    Dict<int, std::string> dict{{1, "one"}, {2, "two"}, {1, "uno"}};
    EXPECT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict.begin()->second, "uno");
    EXPECT_THROW(dict.at(3), GameError);
    EXPECT_EQ(dict.find(3), nullptr);
    const Dict<int, int> empty;
    EXPECT_FALSE(empty.contains(0));
    EXPECT_EQ(empty.get(0, 7), 7);
}

}  // namespace

}  // namespace dict_test
