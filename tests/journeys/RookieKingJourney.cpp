// The newcomer contest with real taps: the home button (with its dot) opens the hub; a free rush pack is claimed
// and shows its claimed mark; a spending quest of the second category is claimed and the list follows; leaving
// the hub starts the next spending page on the first category; the ranking shows its rewards and a vanguard
// milestone is claimed. A restart keeps the pack and the quests claimed.
#include <gtest/gtest.h>

#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingRushPack.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingSpend.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingVanGuard.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace rookie_king_journey {

using namespace features;
using namespace testing_support;
using D = RookieKingDataSet;

namespace {

// This is matched against a pack's `order`, not its position in the list. The test also uses
// `kFreePack + 1`, so order 3 is the pack expected to be unlocked once order 2 is claimed.
constexpr int kFreePack = 2;

// Needs a signed-in game with the contest button within reach, so it serves both the first entry
// and the return after leaving the hub. `why` is written only on failure and must not be null. The
// page wait is skipped if the tap itself failed.
bool tapHub(Driver& driver, std::string* why) {
    auto tap = tapPast(driver, "_RookieKingBtn");
    if (!tap.ok || !driver.until("PageRookieKingEnter").ok) {
        *why = "the contest's hub did not open: " + tap.output;
        return false;
    }
    driver.wait(0.5);
    return true;
}

// Signs in first, so it is called once per run; later entries use `tapHub`. With `expectDot` false
// the dot is not looked at, which is not a check that it is absent.
bool openHub(Driver& driver, std::string* why, bool expectDot) {
    if (!signInForHeroes(driver, why, 4)) return false;
    if (expectDot && !driver.find("_rookieKingReddot")) {
        *why = "the contest's button shows no dot";
        return false;
    }
    return tapHub(driver, why);
}

// Finds the slot on screen that shows the pack with this `order`, or null if there is none.
// `nthWhere` gives an index among the nodes named `_this`, so `find` must be given the same name
// for the index to point at the same node.
SlotRookieKingPack* packOf(Driver& driver, int order) {
    int n = nthWhere<SlotRookieKingPack>(
        driver, "_this", [order](SlotRookieKingPack& s) { return s.pack() && s.pack()->order == order; });
    auto* node = n < 0 ? nullptr : driver.find("_this", n);
    // The slot component may sit on the node itself or on one of its ancestors, so the walk starts
    // at the node and takes the nearest.
    for (auto* p = node; p; p = p->parent())
        if (auto* slot = p->getComponent<SlotRookieKingPack>()) return slot;
    return nullptr;
}

// Works only from the hub, since the tap is confined to that page. Callers come back to the hub
// before opening another section.
bool openPacks(Driver& driver) {
    if (!tapOnScreen(driver, "PageRookieKingEnter", "_rightBtn2").ok || !driver.until("PageRookieKingRushPack").ok)
        return false;
    driver.wait(1);
    return true;
}

bool openSpending(Driver& driver) {
    if (!tapOnScreen(driver, "PageRookieKingEnter", "_rightBtn1").ok || !driver.until("PageRookieKingSpend").ok)
        return false;
    driver.wait(1);
    return true;
}

// Quests that cannot be claimed yet do not count against the category, so one claimed quest beside
// one still out of reach gives true. A category with nothing claimable also gives true, while a
// missing page model gives false.
bool allClaimed(int category) {
    auto page = D::GetSpendPageModel();
    if (!page) return false;
    for (auto& q : page->rookie_king_spend_quest_list)
        if (q->idx == category && q->can_claim && !q->claimed) return false;
    return true;
}

}  // namespace

TEST(RookieKingJourney, PacksQuestsRankingAndVanguardWithARestart) {
    // The folder and the options are declared outside both blocks, so they outlive the first
    // driver and the second run starts on what the first one left there.
    TempFolder dir("rookie-king-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openHub(driver, &why, true)) << why;

        // The free pack: its rewards, then its claimed mark; the pack after it opens.
        ASSERT_TRUE(openPacks(driver));
        auto* pack = packOf(driver, kFreePack);
        ASSERT_NE(pack, nullptr);
        ASSERT_TRUE(pack->pack()->can_claim);
        // The index is worked out again among the `_buyBtn` nodes, because a position counted
        // among the `_this` nodes need not be the same.
        ASSERT_TRUE(driver
                        .tap("_buyBtn", nthWhere<SlotRookieKingPack>(driver, "_buyBtn",
                                                                     [](SlotRookieKingPack& s) {
                                                                         return s.pack() &&
                                                                                s.pack()->order == kFreePack;
                                                                     }))
                        .ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(1);
        // Looked up afresh instead of reusing the pointer from before the claim, so the checks
        // read the slot that shows the pack now.
        pack = packOf(driver, kFreePack);
        ASSERT_NE(pack, nullptr);
        EXPECT_TRUE(pack->_claimedObj->activeSelf());
        EXPECT_FALSE(pack->_buyBtn->gameObject().activeSelf());
        ASSERT_TRUE(packOf(driver, kFreePack + 1));
        EXPECT_TRUE(packOf(driver, kFreePack + 1)->pack()->unlocked);
        ASSERT_TRUE(driver.back().ok);
        ASSERT_TRUE(driver.until("PageRookieKingEnter").ok);

        // Spending, second category: its claim pays every open quest there and the list follows.
        ASSERT_TRUE(openSpending(driver));
        ASSERT_TRUE(driver.tap("_spendTab2").ok);
        driver.wait(1);
        EXPECT_EQ(D::GetCurrentSpendIdx(), 2);
        // Without this check, the one after the claim would prove nothing: a category with nothing
        // to claim already counts as all claimed.
        ASSERT_FALSE(allClaimed(2));
        ASSERT_TRUE(driver.tap("_claimBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(1);
        EXPECT_TRUE(allClaimed(2));
        EXPECT_EQ(driver.find("_claimBtn"), nullptr) << "no claim left in view";
        ASSERT_TRUE(driver.back().ok);
        ASSERT_TRUE(driver.until("PageRookieKingEnter").ok);

        // Leaving the hub resets the category: the next spending page opens on the first.
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
        // Still signed in, so only the button is tapped again.
        ASSERT_TRUE(tapHub(driver, &why)) << why;
        ASSERT_TRUE(openSpending(driver));
        auto* spend = UIManager::get<PageRookieKingSpend>(UI::Type::PageRookieKingSpend);
        ASSERT_NE(spend, nullptr);
        // The spending page was last left on category 2, so a 1 here can only come from the reset.
        EXPECT_EQ(spend->FirstOnTab(), 1);
        ASSERT_TRUE(driver.back().ok);
        ASSERT_TRUE(driver.until("PageRookieKingEnter").ok);

        // The ranking, its rewards, and a vanguard milestone claimed.
        ASSERT_TRUE(tapOnScreen(driver, "PageRookieKingEnter", "_rankingBtn").ok);
        ASSERT_TRUE(driver.until("PageRookieKingRanking").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "PageRookieKingRanking", "_rewardBtn").ok);
        ASSERT_TRUE(driver.until("PopupRookieKingRankingReward").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "PopupRookieKingRankingReward", "_closeBtn").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.find("_redDot")) << "a milestone waits";
        ASSERT_TRUE(tapOnScreen(driver, "PageRookieKingRanking", "_pioneerRewardBtn").ok);
        ASSERT_TRUE(driver.until("PageRookieKingVanGuard").ok);
        driver.wait(1);
        // Picks a slot by the state worked out from its milestone, checking first that it has one.
        // The index counts `_rewardBtn` nodes, so the tap below has to use that same name.
        int claim = nthWhere<SlotRookieKingVanGuard>(driver, "_rewardBtn", [](SlotRookieKingVanGuard& s) {
            return s.milestone() &&
                   SlotRookieKingVanGuard::StateOf(*s.milestone()) == SlotRookieKingVanGuard::State::Claimable;
        });
        // The index is negative when no milestone is claimable.
        ASSERT_GE(claim, 0);
        ASSERT_TRUE(driver.tap("_rewardBtn", claim).ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(1);
        // The whole list is checked after a single tap, so that one claim must leave no milestone
        // claimable, and the flag in the hub's model must drop with it.
        for (auto& m : D::GetVanguardList())
            EXPECT_NE(SlotRookieKingVanGuard::StateOf(*m), SlotRookieKingVanGuard::State::Claimable);
        EXPECT_FALSE(D::GetEnterModel()->has_rookie_king_vanguard_clear);
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        // No dot is asked for this time, as the first run has already claimed rewards.
        ASSERT_TRUE(openHub(driver, &why, false)) << why;
        ASSERT_TRUE(openPacks(driver));
        auto* pack = packOf(driver, kFreePack);
        ASSERT_NE(pack, nullptr);
        EXPECT_TRUE(pack->pack()->claimed);
        ASSERT_TRUE(driver.back().ok);
        ASSERT_TRUE(driver.until("PageRookieKingEnter").ok);
        ASSERT_TRUE(openSpending(driver));
        ASSERT_TRUE(driver.tap("_spendTab2").ok);
        driver.wait(1);
        // The spending page is opened before this because `allClaimed` reads its model and answers
        // false without one.
        EXPECT_TRUE(allClaimed(2));
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}

}  // namespace rookie_king_journey
