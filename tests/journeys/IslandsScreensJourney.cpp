// The islands' own screens with real taps from the islands map: the exchange and its stock across a restart, the
// roster with its medicine, free heal and reset, the pass with its claim and missions, the ranking and its rewards,
// and the difficulty choice.
#include <gtest/gtest.h>

#include <algorithm>

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/screens/IslandsRoster.h"
#include "features/contents/islands/screens/PageIslandRanking.h"
#include "features/contents/islands/screens/PagePassIsland.h"
#include "features/contents/islands/screens/PopupIslandReport.h"
#include "features/contents/islands/screens/PopupIslandShop.h"
#include "features/contents/islands/screens/PopupPartyEditIsland.h"
#include "features/missions/screens/PageMission.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/IslandsSteps.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace islands_screens_journey {

using namespace features;
using namespace testing_support;
using D = IslandsDataSet;
using foundation::Locale;

namespace {

/// The stock text of the shop's good of that id, as its row shows it.
std::string stockOf(int shopId) {
    auto* popup = UIManager::get<PopupIslandShop>(UI::Type::PopupIslandShop);
    if (!popup) return "no shop";
    for (auto* slot : popup->gameObject().getComponentsInChildren<SlotIslandShop>())
        if (slot->gameObject().activeInHierarchy() && slot->model() && slot->model()->id == shopId)
            return slot->_buyCountText->text();
    return "no row";
}

}  // namespace

TEST(IslandsScreensJourney, AGoodOfThreeASeasonIsBoughtAndItsStockStaysAfterARestart) {
    TempFolder dir("islands-journey-shop");
    auto options = veteranAtTitleIn(dir);
    int coins = 0;
    {
        Driver driver(options);
        ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
        coins = D::Wallet()->isl_lg_coin;
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
        ASSERT_TRUE(driver.until("PopupIslandShop").ok);
        driver.wait(1);
        EXPECT_EQ(stockOf(1), "3/3");
        // The heal pills come first in the shop's order; three may be bought this season.
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtnText"));
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtn"));
        ASSERT_TRUE(waitUntil(driver, [] { return !UIManager::isActive(UI::Type::MultiPayItem); }, 5));
        driver.wait(1);
        EXPECT_EQ(D::Wallet()->isl_lg_coin, coins - 50);
        EXPECT_EQ(stockOf(1), "2/3") << "the row is redrawn in place";
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
    {
        Driver driver(options);
        ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
        EXPECT_EQ(D::Wallet()->isl_lg_coin, coins - 50);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
        ASSERT_TRUE(driver.until("PopupIslandShop").ok);
        driver.wait(1);
        EXPECT_EQ(stockOf(1), "2/3");
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
}

TEST(IslandsScreensJourney, TheRosterHealsAHeroFreeHealsAllAndItsResetReopensThePick) {
    TempFolder dir("islands-journey-roster");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupIslandRosterSet)) << "a full roster is not offered again";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_heroBtn"));
    ASSERT_TRUE(driver.until("PopupIslandRosterGet").ok);
    driver.wait(1);
    // Heal mode, then a tap on the hero at 40 %: one pill, a higher bar.
    int pills = D::Wallet()->isl_heal_pill;
    int64_t before = D::GetPlayerIslandsHero(2)->hp;
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Heal"));
    ASSERT_NO_FATAL_FAILURE(tapRosterHero(driver, 2));
    ASSERT_TRUE(waitUntil(driver, [&] { return D::GetPlayerIslandsHero(2)->hp > before; }, 5));
    EXPECT_EQ(D::Wallet()->isl_heal_pill, pills - 1);
    // The free heal brings every hero back to full and counts one use.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_free_heal"));
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(
        waitUntil(driver, [] { return D::GetPlayerIslandsHero(2)->hp >= D::GetPlayerIslandsHero(2)->max_hp_base; }, 5));
    driver.wait(0.5);
    EXPECT_EQ(textOf(driver, "Text_free_healCount"),
              Locale::format(Locale::get("ISLANDS.PARTY_FREE_HEAL_COUNT"), {"1", "2"}));
    // A reset empties the roster and offers the pick again.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Reset"));
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("PopupIslandRosterSet").ok);
    driver.wait(0.5);
    EXPECT_FALSE(D::IsRosterConfirmed());
    // An open place lists the heroes; a tap on one fills the place.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "thisBtn"));
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_thisBtn"));
    driver.wait(0.5);
    auto* pick = UIManager::get<PopupIslandRosterSet>(UI::Type::PopupIslandRosterSet);
    ASSERT_NE(pick, nullptr);
    EXPECT_GT(pick->selectedHeroIds()[0], 0) << "the first place holds the hero tapped";
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsScreensJourney, ThePassClaimsWhatIsReachedAndItsMissionsOpenOnTheirTab) {
    TempFolder dir("islands-journey-pass");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    EXPECT_TRUE(driver.find("islandPassReddot")) << "a reached level waits";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_islandPass"));
    ASSERT_TRUE(driver.until("PagePassIsland").ok);
    driver.wait(1);
    auto* page = UIManager::get<PagePassIsland>(UI::Type::PagePassIsland);
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->rowCount(), 0);
    EXPECT_GT(page->previewLevel(), 0) << "the next tenth level shows under the list";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Receive"));
    ASSERT_TRUE(closeRewards(driver));
    EXPECT_FALSE(D::HasClaimableIslandsPassReward());
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Mission"));
    ASSERT_TRUE(driver.until("Mission").ok);
    driver.wait(1);
    auto* missions = UIManager::get<PageMission>(UI::Type::Mission);
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(missions->currentPageIndex(), PageMission::IslandsPageIndex);
    EXPECT_FALSE(missions->entries().empty());
    ASSERT_TRUE(driver.back().ok);
    ASSERT_TRUE(driver.until("PagePassIsland").ok);
    ASSERT_TRUE(driver.back().ok);
    ASSERT_TRUE(driver.until("PageWorldmapIsland").ok);
    driver.wait(0.5);
    EXPECT_FALSE(driver.find("islandPassReddot")) << "nothing left to claim";
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsScreensJourney, APartySlotIsFilledOnItsPageAndTheSlotsComeBack) {
    TempFolder dir("islands-journey-parties");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_Formation"));
    ASSERT_TRUE(driver.until("PopupPartyEditIsland").ok);
    driver.wait(1);
    auto* popup = UIManager::get<PopupPartyEditIsland>(UI::Type::PopupPartyEditIsland);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rowCount(), D::GetMaxTeamBattleCount());
    // The first slot holds an island and refuses editing; the second opens its page.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_saveBtn"));
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::PageIslandPartyEdit));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_saveBtn", 1));
    ASSERT_TRUE(driver.until("PageIslandPartyEdit").ok);
    driver.wait(1);
    EXPECT_EQ(D::EditingPartySlot, 2);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_autoSetBtn"));
    driver.wait(0.5);
    int sets = driver.sent("game/islands/party_set").count;
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_saveBtn"));
    ASSERT_TRUE(driver.until("PopupPartyEditIsland").ok) << "the slots come back when the page closes";
    EXPECT_EQ(driver.sent("game/islands/party_set").count, sets + 1);
    auto ids = D::GetPartySlotHeroIds(2);
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [](int id) { return id > 0; }));
    for (int id : ids)
        if (id > 0) EXPECT_TRUE(D::IsRosterHero(id)) << id << " is not of the roster";
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

TEST(IslandsScreensJourney, TheRankingTheReportsAndTheDifficultyOpenFromTheMap) {
    TempFolder dir("islands-journey-ranking");
    auto options = veteranAtTitleIn(dir);
    Driver driver(options);
    ASSERT_NO_FATAL_FAILURE(signInToIslands(driver));
    // The season's countdown on the map counts the days left, never below nothing.
    std::string left = textOf(driver, "_timeText");
    EXPECT_EQ(left.rfind(Locale::get("ISLANDS.MAP_TIME_LEFT"), 0), 0u) << left;
    EXPECT_EQ(left.find('-'), std::string::npos) << left;
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_rankBtn"));
    ASSERT_TRUE(driver.until("PageIslandRanking").ok);
    driver.wait(1);
    auto* page = UIManager::get<PageIslandRanking>(UI::Type::PageIslandRanking);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isGroup());
    EXPECT_EQ(page->rows().size(), 4u);
    for (size_t k = 1; k < page->rows().size(); ++k) EXPECT_LT(page->rows()[k - 1]->rank, page->rows()[k]->rank);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "allToggle"));
    ASSERT_TRUE(waitUntil(driver, [&] { return !page->isGroup() && D::RankInfo()->rank_type == "global"; }, 5));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_rewardBtn"));
    ASSERT_TRUE(driver.until("PopupIslandRankingReward").ok);
    driver.wait(0.5);
    auto* rewards = UIManager::get<PopupIslandRankingReward>(UI::Type::PopupIslandRankingReward);
    ASSERT_NE(rewards, nullptr);
    EXPECT_FALSE(rewards->isGroup()) << "opened on the ranking shown";
    EXPECT_GT(rewards->rowCount(), 0);
    ASSERT_TRUE(driver.back().ok);
    ASSERT_TRUE(driver.back().ok);
    ASSERT_TRUE(driver.until("PageWorldmapIsland").ok);
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_stageDifficultyBtn"));
    ASSERT_TRUE(driver.until("PopupIslandDifficultyChoose").ok);
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_confirmBtn"));
    ASSERT_TRUE(waitUntil(driver, [] { return !UIManager::isActive(UI::Type::PopupIslandDifficultyChoose); }, 3));
    EXPECT_GE(D::SelectedStageDifficulty, 0) << "the choice is stored";
    // The reports: three attacks, two defences, and one battle's details.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_reportBtn"));
    ASSERT_TRUE(driver.until("PopupIslandReport").ok);
    driver.wait(1);
    auto* reports = UIManager::get<PopupIslandReport>(UI::Type::PopupIslandReport);
    ASSERT_NE(reports, nullptr);
    EXPECT_EQ(reports->rowCount(), 3);
    int logs = driver.sent("game/islands/battle_log_list").count;
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_defenseToggle"));
    driver.wait(0.5);
    EXPECT_EQ(reports->rowCount(), 2);
    EXPECT_EQ(driver.sent("game/islands/battle_log_list").count, logs) << "the tabs share one page";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_thisBtn"));
    ASSERT_TRUE(driver.until("PopupIslandReportInfo").ok);
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
}

}  // namespace islands_screens_journey
