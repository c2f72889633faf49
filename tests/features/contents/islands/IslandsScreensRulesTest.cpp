// The islands screens' own numbers: the pass's preview and working levels and what a pass item owns, the shop's
// buy-several limit, when a roster counts as full, the parties the new roster heroes fill, and the difficulty grid.
#include <gtest/gtest.h>

#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/islands/screens/IslandsRoster.h"
#include "features/contents/islands/screens/PagePassIsland.h"
#include "features/contents/islands/screens/PopupIslandDifficultyChoose.h"
#include "features/contents/islands/screens/PopupIslandShop.h"

namespace islands_screens_rules_test {

using namespace features;

namespace {

// The preview is the next multiple of ten strictly above the top level, held to the pass's last
// level, while the working level is one past the top within the same bound.
TEST(IslandsScreensRulesTest, PassPreviewAndWorkingLevels) {
    // A top of 10 already previews 20, and 23 of 25 would give 30 but stops at 25. A last level of
    // 0 sets no bound, so 0 of 0 still previews 10.
    struct Case {
        int top, max, preview;
    } previews[] = {{7, 30, 10}, {10, 30, 20}, {23, 25, 25}, {0, 8, 8}, {0, 0, 10}, {0, 30, 10}, {30, 30, 30}};
    for (auto& c : previews)
        EXPECT_EQ(IslandsPassRules::PreviewLevel(c.top, c.max), c.preview) << c.top << " of " << c.max;
    EXPECT_EQ(IslandsPassRules::WorkingLevel(0, 30), 1);
    EXPECT_EQ(IslandsPassRules::WorkingLevel(12, 30), 13);
    EXPECT_EQ(IslandsPassRules::WorkingLevel(30, 30), 30);
    // With no levels at all the result is still 1, so the lower bound wins over a last level of 0.
    EXPECT_EQ(IslandsPassRules::WorkingLevel(0, 0), 1);
}

TEST(IslandsScreensRulesTest, PassItemsAreOwnedAndSoldByTheirTracks) {
    PlayerIslandsPass pass;
    IslandsPassPurchaseState state;
    // Only the bundle's flag is set, so 668 can be bought while 666 stays closed: each item
    // answers to its own flag.
    state.can_buy_bundle = true;
    EXPECT_FALSE(IslandsPassRules::Owns(668, pass));
    EXPECT_TRUE(IslandsPassRules::Buyable(668, state));
    EXPECT_FALSE(IslandsPassRules::Buyable(666, state));
    pass.is_advanced = true;
    EXPECT_TRUE(IslandsPassRules::Owns(666, pass));
    EXPECT_FALSE(IslandsPassRules::Owns(667, pass));
    EXPECT_TRUE(IslandsPassRules::Owns(668, pass)) << "the bundle is gone once either track is owned";
    // An id that is none of the pass items is not owned, even with a track bought.
    EXPECT_FALSE(IslandsPassRules::Owns(1, pass));
}

// The base track is never locked, not even before the player's pass is known; the two bought tracks open with
// their own pass.
TEST(IslandsScreensRulesTest, OnlyTheBoughtTracksLock) {
    PlayerIslandsPass advanced;
    advanced.is_advanced = true;
    // The second case has one bought track only, which shows that track 1 opening leaves track 2
    // locked.
    const struct {
        const PlayerIslandsPass* pass;
        bool base, advanced, premium;
    } cases[] = {{nullptr, false, true, true}, {&advanced, false, false, true}};
    for (auto& c : cases) {
        EXPECT_EQ(IslandsPassRules::Locked(0, c.pass), c.base) << (c.pass ? "with a pass" : "without a pass");
        EXPECT_EQ(IslandsPassRules::Locked(1, c.pass), c.advanced);
        EXPECT_EQ(IslandsPassRules::Locked(2, c.pass), c.premium);
    }
}

TEST(IslandsScreensRulesTest, TheShopOffersWhatIsLeftOrWhatTheBalancePays) {
    // A limit of 0 stands for no limit, and then the balance decides: 120 / 50 gives 2.
    auto row = [](int limit, int bought, int cost) {
        IslandsShopModel m;
        m.buy_count = limit;
        m.bought_count = bought;
        m.cost = cost;
        return m;
    };
    EXPECT_EQ(IslandsShopMaxCount(row(3, 1, 50), 0), 2) << "a limit offers the rest, whatever the balance";
    EXPECT_EQ(IslandsShopMaxCount(row(3, 3, 50), 1000), 0);
    EXPECT_EQ(IslandsShopMaxCount(row(0, 0, 50), 120), 2);
    EXPECT_EQ(IslandsShopMaxCount(row(0, 0, 50), 10), 1) << "at least one";
    // A cost of 0 must not reach the division by cost.
    EXPECT_EQ(IslandsShopMaxCount(row(0, 0, 0), 10), 1) << "a free good without a limit offers one";
    // Without a limit the 40 already bought count for nothing: the good is not sold out, has no
    // stock text and passes the count check.
    ContentShopGood unlimited;
    unlimited.limited = false;
    unlimited.buyCount = 40;
    EXPECT_FALSE(unlimited.soldOut());
    EXPECT_EQ(ContentShop::StockText(unlimited), "");
    EXPECT_EQ(ContentShop::Refusal(unlimited, false, true, {ContentShop::Check::Count}), "");
}

TEST(IslandsScreensRulesTest, ARosterIsFullOnceEveryHeroThatMayJoinIsPlaced) {
    // A 0 is an empty place, so this roster holds two heroes in six places.
    std::vector<int> two{5, 0, 7, 0, 0, 0};
    EXPECT_FALSE(IslandsRosterRules::IsFull(&two, 6));
    EXPECT_TRUE(IslandsRosterRules::IsFullOfEligible(&two, 6, {5, 7}));
    EXPECT_FALSE(IslandsRosterRules::IsFullOfEligible(&two, 6, {5, 7, 9})) << "hero 9 could still join";
    std::vector<int> one{5, 0, 0};
    // One hero stands in two usable places and three may join, so a place can still be filled.
    EXPECT_FALSE(IslandsRosterRules::IsFullOfEligible(&one, 2, {5, 7, 9})) << "enough heroes for every place";
    EXPECT_TRUE(IslandsRosterRules::IsFullOfEligible(&two, 6, {})) << "nothing is left to place";
    // Hero 5 fills two places, and although no other hero may join, the roster does not read as
    // full.
    std::vector<int> twice{5, 5, 0};
    EXPECT_FALSE(IslandsRosterRules::IsFullOfEligible(&twice, 3, {5}));
}

TEST(IslandsScreensRulesTest, NewRosterHeroesFillPartiesSixAtATime) {
    std::vector<int> eighteen;
    for (int i = 1; i <= 18; ++i) eighteen.push_back(i);
    // The arguments are the heroes, the first party slot and the number of usable slots. Each job
    // pairs a slot with its six places, so slot 3 gets heroes 13 to 18.
    auto jobs = PopupIslandRosterSet::DefaultPartyJobs(eighteen, 1, 3);
    // An assertion that ends the test here keeps the indexing below within the list.
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[2].first, 3);
    EXPECT_EQ(jobs[2].second, (std::vector<int>{13, 14, 15, 16, 17, 18}));
    auto late = PopupIslandRosterSet::DefaultPartyJobs({21, 22, 23, 24, 25, 26}, 3, 2);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].first, 2) << "the start slot is held to the usable ones";
    auto few = PopupIslandRosterSet::DefaultPartyJobs({31, 32}, 2, 2);
    // A short party is padded with 0 to six places.
    EXPECT_EQ(few[0].second, (std::vector<int>{31, 32, 0, 0, 0, 0}));
    // Starting at slot 3 of 3 leaves room for one party, so 12 of the 18 heroes get no job.
    EXPECT_EQ(PopupIslandRosterSet::DefaultPartyJobs(eighteen, 3, 3).size(), 1u) << "heroes beyond stay out";
    EXPECT_TRUE(PopupIslandRosterSet::DefaultPartyJobs({}, 1, 3).empty());
}

TEST(IslandsScreensRulesTest, TheDifficultyGridSpansItsColumns) {
    // Five cells in three columns take two rows. The height is 20 + 80 + 10 + 80 + 20 = 210 and
    // the width 20 + 3 x 200 + 2 x 10 + 20 = 660.
    auto five = PopupIslandDifficultyChoose::MeasureCenter(5, 3, 0, {200, 80}, engine::Edges::all(20), 10);
    EXPECT_EQ(five.rows, 2);
    EXPECT_FLOAT_EQ(five.height, 210);
    EXPECT_FLOAT_EQ(five.width, 660);
    // With 0 columns given, the count comes from the width: 520 less the padding leaves 496, where
    // two cells and a gap take 492 and a third would need 744.
    auto fitted = PopupIslandDifficultyChoose::MeasureCenter(3, 0, 520, {240, 80}, engine::Edges::all(12), 12);
    EXPECT_EQ(fitted.columns, 2);
    EXPECT_EQ(fitted.rows, 2);
}

}  // namespace

}  // namespace islands_screens_rules_test
