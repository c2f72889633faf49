// The seasonal event with real taps: the main stage's button opens its popup on the missions; a claim pays and
// scores; the ranking shows yesterday's granted daily reward once, the rivals and the player's own row, how the
// score is earned and the reward table on both tabs; the achievement bar pays a due point. After a restart the score
// stands and the granted reward does not show again.
#include <gtest/gtest.h>

#include "features/events/contents/screens/EventMissionPanels.h"
#include "features/events/contents/screens/PopupSeasonalEvent.h"
#include "features/events/contents/screens/SeasonalEventRanking.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "foundation/ui/UIManager.h"
#include "server/Json.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace seasonal_event_journey {

using namespace features;
using namespace testing_support;

namespace {

bool openSeasonal(Driver& driver, std::string* why) {
    auto tap = tapPast(driver, "_seasonalEventBtn");
    if (!tap.ok || !driver.until("SesonalEvent").ok) {
        *why = "the seasonal event popup did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

int seasonalScore() {
    auto state = EventDataSet::_playerEventSeasonal;
    return state ? state->score : -1;
}

}  // namespace

TEST(SeasonalEventJourney, MissionsRankingAndRewardsAcrossARestart) {
    TempFolder dir("seasonal-event-journey");
    auto options = veteranAtTitleIn(dir.path());
    int scoreAfterClaim = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openSeasonal(driver, &why)) << why;
        auto* popup = UIManager::get<PopupSeasonalEvent>(UI::Type::SesonalEvent);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->currentTab(), PopupSeasonalEvent::PanelType::Mission);
        EXPECT_GT(driver.sent("game/mission/event_page").count, 0) << "the mission tab asks for its page";
        int before = seasonalScore();

        // The claimable mission pays and scores.
        ASSERT_TRUE(tapOnScreen(driver, "SesonalEvent", "_getRewardBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        scoreAfterClaim = seasonalScore();
        EXPECT_GT(scoreAfterClaim, before) << "a mission claim counts for the ranking";

        // A due point of the achievement bar pays from the first unclaimed point on, into the mailbox, and its
        // reward list says so.
        ASSERT_GE(nthOnScreen(driver, "SesonalEvent", "_claimBtn"), 0) << "the claim made a point due";
        {
            auto mails = [&] {
                auto stored = driver.servers().storedAccount(driver.servers().accountName());
                return stored ? stored->at("_sandbox").as_object().at("mailbox").as_array().size() : 0u;
            };
            size_t before = mails();
            ASSERT_TRUE(tapOnScreen(driver, "SesonalEvent", "_claimBtn").ok);
            ASSERT_TRUE(driver.until("RewardList").ok);
            driver.wait(0.5);
            EXPECT_GT(mails(), before) << "the point's rewards went to the mailbox";
            auto* notice = driver.find("Popup-RewardList/_mailNoticeObj");
            EXPECT_TRUE(notice && notice->activeInHierarchy()) << "the reward list tells of the mailbox";
            ASSERT_TRUE(closeRewards(driver));
        }

        // The ranking: yesterday's daily reward first, then the rows.
        ASSERT_TRUE(tapOnScreen(driver, "SesonalEvent", "_rankingBtn").ok);
        ASSERT_TRUE(driver.until("PopupSesonalEventRanking").ok);
        ASSERT_TRUE(driver.until("RewardList").ok) << "the granted daily reward shows";
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(EventDataSet::rewardSeasonalRank, -1);
        auto* ranking = UIManager::get<PopupSeasonalEventRanking>(UI::Type::PopupSesonalEventRanking);
        ASSERT_NE(ranking, nullptr);
        EXPECT_EQ(ranking->state(), PopupSeasonalEventRanking::EventRankingState::Daily);
        EXPECT_GT(ranking->rowCount(), 0);
        EXPECT_TRUE(ranking->_mySlotRanking->isRanked()) << "the day's claim gave the player a score";
        shot(driver, "seasonal-ranking");
        ASSERT_TRUE(driver.tap("_allToggle").ok);
        driver.wait(0.5);
        EXPECT_EQ(ranking->state(), PopupSeasonalEventRanking::EventRankingState::All);

        ASSERT_TRUE(driver.tap("_InfoBtn").ok);
        ASSERT_TRUE(driver.until("EventRankingToastInfo").ok);
        driver.wait(0.5);
        shot(driver, "seasonal-ranking-info");
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);

        // The reward table opens on the tab the ranking shows.
        ASSERT_TRUE(driver.tap("_rewardInfoBtn").ok);
        ASSERT_TRUE(driver.until("PopupSesonalEventRankingRewardInfo").ok);
        driver.wait(0.5);
        auto* table = UIManager::get<PopupSeasonalEventReward>(UI::Type::PopupSesonalEventRankingRewardInfo);
        ASSERT_NE(table, nullptr);
        EXPECT_FALSE(table->isDaily());
        EXPECT_GT(table->rowCount(), 0);
        shot(driver, "seasonal-reward-total");
        ASSERT_TRUE(tapOnScreen(driver, "PopupSesonalEventRankingRewardInfo", "_dailyToggle").ok);
        driver.wait(0.5);
        EXPECT_TRUE(table->isDaily());
        EXPECT_GT(table->rowCount(), 0);
        ASSERT_TRUE(tapOnScreen(driver, "PopupSesonalEventRankingRewardInfo", "_closeBtn").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SesonalEvent));
        // Closed, the popup keeps counting down and keeps its tab's panel live until the tab is left.
        popup = UIManager::get<PopupSeasonalEvent>(UI::Type::SesonalEvent);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->countdownRunning()) << "the countdown runs on after the close";
        ASSERT_NE(popup->currentPanel(), nullptr);
        EXPECT_TRUE(popup->currentPanel()->gameObject().activeSelf()) << "the missions stay live after the close";
        for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openSeasonal(driver, &why)) << why;
        EXPECT_EQ(seasonalScore(), scoreAfterClaim) << "the score stands after a restart";
        ASSERT_TRUE(tapOnScreen(driver, "SesonalEvent", "_rankingBtn").ok);
        ASSERT_TRUE(driver.until("PopupSesonalEventRanking").ok);
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::RewardList)) << "the granted reward shows only once";
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.back().ok);
        for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
    }
}

// The mission tab's Claim all pays what its Claim would: the claimable mission's reward shows in the reward list and
// reaches the purse, the mission is claimed, and the achievement bar's points move.
TEST(SeasonalEventJourney, ClaimAllPaysWhatTheClaimsPay) {
    TempFolder dir("seasonal-claim-all-journey");
    Driver driver(veteranAtTitleIn(dir.path()));
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(openSeasonal(driver, &why)) << why;
    ASSERT_TRUE(MissionDataSet::CanClearSeasonalEvent) << "the veteran has a claimable mission";
    auto cash = [] { return PlayerDataSet::playerCash()->totalCash(); };
    auto points = [] {
        auto state = EventDataSet::_playerEventSeasonal;
        return state ? state->mission_achieve_count : -1;
    };
    int cashBefore = cash(), pointsBefore = points();
    ASSERT_TRUE(tapOnScreen(driver, "SesonalEvent", "_allClearBtn").ok);
    ASSERT_TRUE(driver.until("RewardList").ok);
    driver.wait(0.5);
    EXPECT_FALSE(MissionDataSet::RewardList.empty()) << "the reward list shows what was paid";
    EXPECT_GT(cash(), cashBefore);
    EXPECT_GT(points(), pointsBefore);
    EXPECT_FALSE(MissionDataSet::CanClearSeasonalEvent) << "nothing is left to claim";
    ASSERT_TRUE(closeRewards(driver));
    for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
}

}  // namespace seasonal_event_journey
