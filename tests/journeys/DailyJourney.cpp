// The daily contents with real taps. The bingo board: the home button opens it, two openings complete the first row
// and its mark shows, the missions tab lists claimable missions first and a claim earns openings; a restart keeps it
// all. The manual: from the menu, an entry, its neighbours and a related entry, and back to the list.
#include <gtest/gtest.h>

#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/events/daily/data/BingoDataSet.h"
#include "features/events/daily/screens/adv/AdvContentsPopups.h"
#include "features/events/daily/screens/bingo/PopupBingo.h"
#include "features/events/daily/screens/help/PopupHelp.h"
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

TEST(HelpJourney, TheManualFromTheMenuWithItsSearchArrowsAndRelatedEntries) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
    ASSERT_TRUE(driver.until("QuickMenu").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_helpBtn").ok);
    ASSERT_TRUE(driver.until("Help").ok);
    driver.wait(0.5);
    auto* help = UIManager::get<PopupHelp>(UI::Type::Help);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->shown().size(), 6u);

    // An entry, its neighbour, and a related entry.
    ASSERT_TRUE(tapOnScreen(driver, "Help", "_thisBtn").ok);
    driver.wait(0.5);
    EXPECT_EQ(help->currentId(), 1);
    ASSERT_TRUE(tapOnScreen(driver, "Help", "_leftBtn").ok);
    driver.wait(0.3);
    EXPECT_EQ(help->currentId(), 6) << "the first entry's left neighbour is the last";
    ASSERT_TRUE(tapOnScreen(driver, "Help", "_rightBtn").ok);
    driver.wait(0.3);
    EXPECT_EQ(help->currentId(), 1);
    ASSERT_TRUE(tapOnScreen(driver, "Help", "_thisBtn", 0).ok);  // the first related entry
    driver.wait(0.3);
    EXPECT_EQ(help->currentId(), 2);

    // Close returns to the list; the back key closes the popup.
    ASSERT_TRUE(tapOnScreen(driver, "Help", "_closeBtn").ok);
    driver.wait(0.3);
    EXPECT_EQ(help->currentId(), 0);
    driver.back();
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::Help));
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

TEST(FortuneWheelJourney, FreeSpinsThenAVideoSpinStampsTheCardWhichPaysWhenFull) {
    TempFolder dir("wheel-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_TRUE(driver.find("_fortuneWheelReddot")) << "free spins wait";
        ASSERT_TRUE(tapPast(driver, "_fortuneWheelBtn").ok);
        ASSERT_TRUE(driver.until("FortuneWheel").ok);
        driver.wait(0.5);
        auto* wheel = UIManager::get<PopupFortuneWheel>(UI::Type::FortuneWheel);
        ASSERT_NE(wheel, nullptr);
        using C = PopupFortuneWheel::ConfirmType;
        // The free spins first: each opens the reward list, with no stamp card after it.
        for (int spin = 0; spin < 2; ++spin) {
            EXPECT_EQ(wheel->confirmType(), C::Free);
            ASSERT_TRUE(tapOnScreen(driver, "FortuneWheel", "_confirmBtn").ok);
            ASSERT_TRUE(driver.until("RewardList").ok);
            ASSERT_TRUE(closeRewards(driver));
            driver.wait(0.5);
            EXPECT_FALSE(UIManager::isActive(UI::Type::EventStamp));
        }
        // Then a spin for a video: its reward list leads to the stamp card, which the video has filled.
        EXPECT_EQ(wheel->confirmType(), C::CanAdv);
        int stamps = AdvContentsDataSet::GetPlayerAdv()->stamp_count;
        ASSERT_TRUE(tapOnScreen(driver, "FortuneWheel", "_confirmBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        ASSERT_TRUE(driver.until("EventStamp").ok);
        driver.wait(0.5);
        EXPECT_EQ(AdvContentsDataSet::GetPlayerAdv()->stamp_count, stamps + 1);
        auto* card = UIManager::get<PopupEventStamp>(UI::Type::EventStamp);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->canReward());
        EXPECT_EQ(wheel->confirmType(), C::CannotAdv) << "the next video spin waits for its cooldown";
        // A tap anywhere claims the full card.
        ASSERT_TRUE(tapOnScreen(driver, "EventStamp", "_rewardBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        EXPECT_FALSE(card->canReward());
        EXPECT_EQ(AdvContentsDataSet::GetPlayerAdv()->stamp_count, 0);
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        EXPECT_EQ(AdvContentsDataSet::GetPlayerAdv()->stamp_count, 0);
        EXPECT_EQ(AdvContentsDataSet::GetPlayerFortuneWheel()->free_count, 2);
        // The quick menu's stamp button shows the card without stamping.
        ASSERT_TRUE(tapPast(driver, "_menuBtn").ok);
        ASSERT_TRUE(driver.until("QuickMenu").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_stampBtn").ok);
        ASSERT_TRUE(driver.until("EventStamp").ok);
        EXPECT_TRUE(UIManager::get<PopupEventStamp>(UI::Type::EventStamp)->isView());
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}
