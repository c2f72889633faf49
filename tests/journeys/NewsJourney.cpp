// The version news with real taps: the main screen's news button asks for the player's news and opens the page,
// whose banners come in their order, only those in their window, from their level and for this app; a banner opens
// its screen; a restart shows the same page.
#include <gtest/gtest.h>

#include <algorithm>

#include "features/events/daily/screens/news/PageVersionHotNews.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace news_journey {

using namespace features;
using namespace testing_support;

namespace {

// Ids come in the order the page holds its rows. A page that is not there gives an empty list, so
// the caller's size check fails instead of a null page being read.
std::vector<int> shownIds() {
    std::vector<int> ids;
    if (auto* page = UIManager::get<PageVersionHotNews>(UI::Type::VersionHotNews))
        for (auto& row : page->rows()) ids.push_back(row->id);
    return ids;
}

// On failure `why` says which step stopped it. The sign-in writes its own reason, and the later
// steps add the tap's output.
bool openNews(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    auto tap = tapPast(driver, "_versionHotNewsBtn");
    if (!tap.ok || !driver.until("VersionHotNews").ok) {
        *why = "the news page did not open: " + tap.output;
        return false;
    }
    // The page counts as open before this second passes, which leaves its rows time to settle
    // before they are read or tapped.
    driver.wait(1);
    return true;
}

Driver::Result tapBanner(Driver& driver, int id) {
    // The slots share one button name, so the banner is found by its model's id and tapped by its
    // place among them. A slot without a model is passed over, and a negative place means that no
    // slot matched.
    int n = nthWhere<SlotVersionHotNews>(driver, "_thisBtn",
                                         [id](SlotVersionHotNews& s) { return s.model() && s.model()->id == id; });
    return n < 0 ? Driver::Result{false, "no banner " + std::to_string(id)} : driver.tap("_thisBtn", n);
}

}  // namespace

TEST(NewsJourney, TheNewsPageListsItsBannersInOrderAndABannerOpensItsScreen) {
    TempFolder dir("news-journey");
    auto options = veteranAtTitleIn(dir.path());
    // Kept outside both blocks, so that the second run can be compared with what the first one
    // showed.
    std::vector<int> first;
    {
        // This Driver ends with its block, before the next one starts on the same options and
        // folder. That makes the second block a restart.
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openNews(driver, &why)) << why;
        EXPECT_EQ(takeRequestsOf(driver, "version_hot_news/page"), 1);
        first = shownIds();
        // At least four ids must be there, or the range of the first four below would run past the
        // end.
        ASSERT_GE(first.size(), 4u);
        EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 4), (std::vector<int>{1, 2, 3, 4}))
            << "by order, then id";
        for (int hidden : {6, 7, 8})
            EXPECT_EQ(std::count(first.begin(), first.end(), hidden), 0)
                << "banner " << hidden << " is before its window, for another app or from a higher level";
        shot(driver, "news-page");

        // Banner 2 goes first and banner 1 second. Each opened screen is closed again, because the
        // next tap needs the news page in front.
        ASSERT_TRUE(tapBanner(driver, 2).ok);
        ASSERT_TRUE(driver.until("FortuneWheel").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "FortuneWheel", "_closeBtn").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapBanner(driver, 1).ok);
        ASSERT_TRUE(driver.until("AttendanceNewbie").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "AttendanceNewbie", "_closeBtn").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "VersionHotNews", "_backBtn").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::VersionHotNews));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openNews(driver, &why)) << why;
        EXPECT_EQ(shownIds(), first);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace news_journey
