#include <gtest/gtest.h>

#include <vector>

#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/PartyUtil.h"

namespace party_util_test {

using features::Party;
using features::PartyUtil;

namespace {

void fill(const std::vector<int>& ids) {
    Party p;
    for (int slot = 1; slot <= 6; ++slot) p.heroMap[slot] = ids.at(slot - 1);
    PartyUtil::SetPartyData(p);
}

}  // namespace

// A hero stands in one place at most: putting it somewhere moves it, swapping with what stood there, and only the
// places that changed are reported.
TEST(PartyUtilTest, PlacingAHeroMovesItAndReportsTheChangedPlaces) {
    struct Case {
        std::vector<int> before;
        int slot, hero;
        std::vector<int> after, changed;
    } cases[] = {
        {{11, 12, 0, 0, 0, 0}, 1, 12, {12, 11, 0, 0, 0, 0}, {1, 2}},  // a swap of two placed heroes
        {{0, 0, 11, 0, 0, 0}, 1, 11, {11, 0, 0, 0, 0, 0}, {1, 3}},    // a move into an empty place
        {{11, 0, 0, 0, 0, 0}, 1, 11, {11, 0, 0, 0, 0, 0}, {}},        // the place it already holds
        {{11, 0, 0, 0, 0, 0}, 4, 13, {11, 0, 0, 13, 0, 0}, {4}},      // a new hero
    };
    for (auto& c : cases) {
        fill(c.before);
        EXPECT_EQ(PartyUtil::SetPartyMember(c.slot, c.hero), c.changed) << "hero " << c.hero << " to " << c.slot;
        EXPECT_EQ(PartyUtil::heroList(), c.after) << "hero " << c.hero << " to " << c.slot;
    }
    PartyUtil::Clear();
    EXPECT_EQ(PartyUtil::heroList(), std::vector<int>(6, 0));
    EXPECT_TRUE(PartyUtil::IsEqual(std::vector<int>(6, 0), 1, 0));
}

}  // namespace party_util_test
