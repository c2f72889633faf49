// The bingo board with real taps: the home button opens the board, two openings complete the first row and its
// mark shows, the missions tab lists claimable missions first and a claim earns openings; a restart keeps it all.
#include <gtest/gtest.h>

#include "features/events/daily/data/BingoDataSet.h"
#include "features/events/daily/screens/bingo/PopupBingo.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

using namespace features;
using namespace testing_support;
using D = BingoDataSet;

namespace {

bool openBingo(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    auto tap = tapPast(driver, "_bingoButton");
    if (!tap.ok || !driver.until("Bingo").ok) {
        *why = "the bingo board did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

Driver::Result tapCell(Driver& driver, int cell) {
    int n = nthWhere<ObjBingoGame>(driver, "_thisBtn", [cell](ObjBingoGame& c) { return c.objId() == cell; });
    return n < 0 ? Driver::Result{false, "no cell " + std::to_string(cell)} : driver.tap("_thisBtn", n);
}

bool lineMarkShown(Driver& driver, int line) { return driver.find("_lineMark" + std::to_string(line)) != nullptr; }

}  // namespace

TEST(BingoJourney, OpeningsCompleteALineAndMissionsEarnMoreAcrossARestart) {
    TempFolder dir("bingo-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openBingo(driver, &why)) << why;
        auto board = D::GetPlayerBingo();
        ASSERT_TRUE(board);
        ASSERT_EQ(board->bingo_count, 3);
        EXPECT_FALSE(lineMarkShown(driver, 0));

        // Cells 3 and 4 (numbers 2 and 3) finish the first row, which the veteran had started.
        for (int cell : {2, 3}) {
            ASSERT_TRUE(tapCell(driver, cell).ok);
            ASSERT_TRUE(driver.until("RewardList").ok);
            ASSERT_TRUE(closeRewards(driver));
            driver.wait(0.5);
        }
        EXPECT_EQ(D::GetPlayerBingo()->bingo_count, 1);
        EXPECT_EQ(D::GetPlayerBingo()->total_bingo, 1);
        EXPECT_TRUE(lineMarkShown(driver, 0)) << "the first row's mark";
        // An opened cell takes no opening.
        takeRequestsOf(driver, "");
        ASSERT_TRUE(tapCell(driver, 2).ok);
        driver.wait(0.5);
        EXPECT_EQ(takeRequestsOf(driver, "bingo/bingo_open"), 0);

        // The first line's step is claimable now.
        ASSERT_TRUE(tapOnScreen(driver, "Bingo", "_claimBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        EXPECT_EQ(D::GetPlayerBingo()->achieve_reward_count, 1);

        // The missions: the claimable ones come first; claiming all earns as many openings.
        ASSERT_TRUE(driver.tap("_missionToggle").ok);
        driver.wait(1);
        auto* popup = UIManager::get<PopupBingo>(UI::Type::Bingo);
        ASSERT_NE(popup, nullptr);
        ASSERT_GE(popup->_missionPanel->missions().size(), 3u);
        int claimable = 0;
        for (int id : popup->_missionPanel->missions()) {
            auto state = MissionDataSet::GetPlayerMissionBingo(id);
            claimable += state && state->state == MissionState::CanClear ? 1 : 0;
        }
        ASSERT_GE(claimable, 3);
        auto first = MissionDataSet::GetPlayerMissionBingo(popup->_missionPanel->missions().front());
        EXPECT_EQ(first->state, MissionState::CanClear) << "claimable missions first";
        ASSERT_TRUE(driver.tap("_allClearBtn").ok);
        ASSERT_TRUE(waitUntil(driver, [&] { return D::GetPlayerBingo()->bingo_count == 1 + claimable; }, 3));
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_gameToggle").ok);
        driver.wait(0.5);
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(openBingo(driver, &why)) << why;
        EXPECT_GE(D::GetPlayerBingo()->bingo_count, 4);
        EXPECT_EQ(D::GetPlayerBingo()->achieve_reward_count, 1);
        EXPECT_TRUE(lineMarkShown(driver, 0));
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}
