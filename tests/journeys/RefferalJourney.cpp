// Referrals as the veteran meets them: the quick menu's referral entry with its dot, the second tier claimed with
// its reward list, a search that lists other captains, one of them named as the referrer after a confirmation, and
// after a restart the popup shows that referrer in place of the search.
#include <gtest/gtest.h>

#include <string>

#include "features/events/daily/data/VersionHotNewsDataSet.h"
#include "features/social/referral/data/RefferalDataSet.h"
#include "features/social/referral/screens/RefferalScreens.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace refferal_journey {

using features::PopupRefferal;
using features::RefferalDataSet;
using namespace testing_support;

namespace {

// Takes the quick menu's route to the referral popup, waiting for each screen before the next tap.
// A step that fails writes its name, and for a tap the driver's output, into `why` and returns
// false through the comma operator, so `why` must not be null. The restart run uses it; the first
// run walks the same route by hand because it checks the dot and the requests on the way.
bool openReferrals(Driver& driver, std::string* why) {
    if (auto r = tapPast(driver, "_menuBtn"); !r.ok) return *why = "menu: " + r.output, false;
    if (!driver.until("QuickMenu").ok) return *why = "no quick menu", false;
    driver.wait(0.5);
    if (auto r = driver.tap("_recommendBtn"); !r.ok) return *why = "referral entry: " + r.output, false;
    if (!driver.until("Refferal").ok) return *why = "no referral popup", false;
    driver.wait(0.8);
    return true;
}

}  // namespace

// The order of the steps matters. Naming a referrer takes the search away from the popup, so every
// search has to come before it, and the tier is claimed while its button is still the only one.
TEST(RefferalJourney, ATierClaimedAReferrerNamedAndBothKeptAfterARestart) {
    TempFolder dir("refferal-journey");
    // Both runs start from these options and so from the same folder, which is how the second
    // finds what the first one saved.
    auto options = veteranAtTitleIn(dir);
    {
        // The driver lives in its own block, so the first game is gone before the second is made.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
        ASSERT_TRUE(driver.until("QuickMenu").ok);
        driver.wait(0.5);
        EXPECT_TRUE(driver.find("_recommendReddot")) << "the second tier waits: the entry is lit";
        // The returned count is dropped on purpose: requests sent up to here are taken out first,
        // so the check after the tap counts what opening the popup sends.
        takeRequestsOf(driver, "");
        ASSERT_TRUE(driver.tap("_recommendBtn").ok);
        ASSERT_TRUE(driver.until("Refferal").ok);
        driver.wait(0.8);
        EXPECT_EQ(takeRequestsOf(driver, "refferal/page"), 1);
        EXPECT_EQ(textOf(driver, "_rewardCountText"), "4/10");
        auto* popup = UIManager::get<PopupRefferal>(UI::Type::Refferal);
        ASSERT_NE(popup, nullptr);
        int rowsReady = 0;
        // Counted before any search, so these rows cannot come from results. The scroll's content
        // also holds the slot kept in `_refferalSlot`, which is passed over, as is any child
        // without the row component.
        for (auto& child : popup->_refferalScroll->content()->gameObject().children())
            if (child.get() != &popup->_refferalSlot->gameObject() && child->getComponent<features::SlotRefferal>())
                ++rowsReady;
        EXPECT_EQ(rowsReady, 10) << "ten result rows wait from the popup's making";
        // The whole list is compared, so the number of tiers and their order are checked along
        // with their states. The second tier reads 2 here and 0 once claimed; with the count at
        // 4/10 the third offers no button even then.
        std::vector<int> looks;
        for (auto* tier : popup->_refferalRewardList.all()) looks.push_back(tier->curState);
        EXPECT_EQ(looks, (std::vector<int>{0, 2, 3, 3})) << "taken, claimable, then locked behind the second";
        shot(driver, "refferal-tiers");

        ASSERT_TRUE(tapIn(driver, "_getRewardBtn", "Popup-Recommend").ok) << "the only claim button is tier two's";
        ASSERT_TRUE(driver.until("RewardList", 5).ok);
        EXPECT_EQ(takeRequestsOf(driver, "refferal/refferal_reward"), 1);
        EXPECT_EQ(RefferalDataSet::TierState(2), 0);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        EXPECT_FALSE(driver.find("Popup-Recommend/_getRewardBtn")) << "nothing else to claim";

        // Before a search the results take no room: the popup ends below its field. A search that finds nobody
        // says so in a line.
        EXPECT_FALSE(driver.find("Popup-Recommend/_refferalScroll")) << "an empty frame for results not searched";
        EXPECT_FALSE(driver.find("Popup-Recommend/_searchEmptyText"));
        ASSERT_TRUE(tapIn(driver, "_searchInput", "Popup-Recommend").ok);
        ASSERT_TRUE(driver.type("Nobody Of This Name").ok);
        ASSERT_TRUE(tapIn(driver, "_searchBtn", "Popup-Recommend").ok);
        driver.wait(0.8);
        // One request shows that the empty list is the answer to a search that was really sent,
        // unlike the one-letter try further down, which sends none.
        EXPECT_EQ(takeRequestsOf(driver, "refferal/search"), 1);
        EXPECT_TRUE(popup->searchList().empty());
        EXPECT_FALSE(driver.find("Popup-Recommend/_refferalScroll"));
        EXPECT_EQ(textOf(driver, "Popup-Recommend/_searchEmptyText"),
                  foundation::Locale::get("RECOMMEND.SEARCH_EMPTY"));
        shot(driver, "refferal-search-empty");
        // Emptied directly, so that the long name cannot stay in front of the single letter typed
        // next and make it long enough to search.
        popup->_searchInput->setText("");

        // One letter is too short to search by: no request.
        ASSERT_TRUE(tapIn(driver, "_searchInput", "Popup-Recommend").ok);
        ASSERT_TRUE(driver.type("M").ok);
        ASSERT_TRUE(tapIn(driver, "_searchBtn", "Popup-Recommend").ok);
        driver.wait(0.5);
        EXPECT_EQ(takeRequestsOf(driver, "refferal/search"), 0);
        // The refused search puts up a popup to confirm. Expecting true checks that it came, and
        // answering it frees the field for the next search.
        EXPECT_TRUE(confirmYes(driver));
        ASSERT_TRUE(tapIn(driver, "_searchInput", "Popup-Recommend").ok);
        // Nothing empties the field after the one-letter try, so the earlier letter may still
        // stand before these three; the text is long enough to search either way.
        ASSERT_TRUE(driver.type("ira").ok);
        ASSERT_TRUE(tapIn(driver, "_searchBtn", "Popup-Recommend").ok);
        driver.wait(0.8);
        EXPECT_EQ(takeRequestsOf(driver, "refferal/search"), 1);
        ASSERT_FALSE(popup->searchList().empty());
        EXPECT_TRUE(driver.find("_nameText")) << "the results are listed";
        EXPECT_FALSE(driver.find("Popup-Recommend/_searchEmptyText"));
        shot(driver, "refferal-search");

        // The tap is limited to the result list, so the button belongs to a row found by the
        // search.
        ASSERT_TRUE(tapIn(driver, "_refferalBtn", "_refferalScroll").ok);
        ASSERT_TRUE(driver.until("RefferalConfirm").ok);
        driver.wait(0.5);
        shot(driver, "refferal-confirm");
        ASSERT_TRUE(tapIn(driver, "_confirmBtn", "Popup-Recommend_Confirm").ok);
        ASSERT_TRUE(driver.until("RewardList", 5).ok) << "the naming's reward";
        EXPECT_EQ(takeRequestsOf(driver, "refferal/refferal_player"), 1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::RefferalConfirm));
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        // The expected name is read from the data set and not written out here, so the check holds
        // whichever captain the tapped row belonged to.
        auto mine = RefferalDataSet::getMyRefferalView();
        ASSERT_TRUE(mine);
        EXPECT_EQ(textOf(driver, "_myRefferalSlot/_nameText"), mine->player_name) << "the search gave way";
        EXPECT_FALSE(driver.find("Popup-Recommend/_searchBtn"));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openReferrals(driver, &why)) << why;
        // Read only once the popup is open, since opening it is what asks for the referral page.
        auto mine = RefferalDataSet::getMyRefferalView();
        ASSERT_TRUE(mine) << "the referrer is kept";
        EXPECT_EQ(textOf(driver, "_myRefferalSlot/_nameText"), mine->player_name);
        EXPECT_EQ(RefferalDataSet::TierState(2), 0) << "and the claimed tier";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The community pages: no screen of the game leads to them, so the popup is opened by name. A first visit to a page
// earns its reward once; a page already rewarded only opens.
TEST(RefferalJourney, ACommunityPageEarnsItsRewardOnTheFirstVisitOnly) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(driver.open("CommunityFollow").ok);
    driver.wait(0.5);
    shot(driver, "community-follow");
    // Clears the requests of the sign-in and the opening, so that the zero expected below speaks
    // for the tap alone.
    takeRequestsOf(driver, "");
    ASSERT_TRUE(tapIn(driver, "_taptapBtn", "Popup-Community_Follow").ok);
    driver.wait(0.5);
    EXPECT_EQ(takeRequestsOf(driver, "version_hot_news/check_community_follow_reward"), 0) << "rewarded before";
    ASSERT_TRUE(tapIn(driver, "_wechatBtn", "Popup-Community_Follow").ok);
    // This page does pay, so its reward list has to be closed before the same button can be tapped
    // again.
    ASSERT_TRUE(closeRewards(driver));
    EXPECT_EQ(takeRequestsOf(driver, "version_hot_news/check_community_follow_reward"), 1);
    EXPECT_TRUE(features::VersionHotNewsDataSet::IsCommunityRewarded(3));
    // The same button a second time: the count goes from 1 to 0 because the page now stands as
    // rewarded.
    ASSERT_TRUE(tapIn(driver, "_wechatBtn", "Popup-Community_Follow").ok);
    driver.wait(0.5);
    EXPECT_EQ(takeRequestsOf(driver, "version_hot_news/check_community_follow_reward"), 0) << "once";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace refferal_journey
