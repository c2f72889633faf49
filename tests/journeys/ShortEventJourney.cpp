// The short event with real taps, one test a game: the stage's button opens the popup on its game; the mining grid
// opens a tile, shows its odds and floor rewards, digs on its own until stopped (and stops when a dig is refused),
// and keeps its tiles across a restart; the trading game trades a floor's first offer; the bingo opens a cell and
// shows another board for viewing, whose cells refuse to open.
#include <gtest/gtest.h>

#include <algorithm>

#include "events/EventRules.h"
#include "features/events/contents/screens/short/PopupShortEvent.h"
#include "features/events/contents/screens/short/ShortEventBingo.h"
#include "features/events/contents/screens/short/ShortEventMining.h"
#include "features/events/contents/screens/short/ShortEventRewards.h"
#include "features/events/contents/screens/short/ShortEventTrading.h"
#include "features/events/framework/data/EventDataSet.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace short_event_journey {

using namespace features;
using namespace testing_support;

namespace {

constexpr int64_t kTurn = 3 * 86400;

/// The veteran at the title on the turn of the short event whose content is `content` (1 mining, 2 trading, 3 bingo).
DriverOptions onTurnOf(const std::filesystem::path& dir, int content) {
    auto options = veteranAtTitleIn(dir);
    options.beforeBoot = [content](sandbox::Sandbox& servers) {
        for (int k = 0; k < 3; ++k)
            if (sandbox::runningEvent(servers.now() + k * kTurn, "ShortEvent").contentId == content) {
                servers.moveClock(k * kTurn);
                return;
            }
    };
    return options;
}

Ref<PlayerEventShort> state() { return EventDataSet::_playerEventShort; }

bool opened(int tile) {
    auto s = state();
    return s && std::find(s->obj_opened.begin(), s->obj_opened.end(), tile) != s->obj_opened.end();
}

/// From the main stage to the short event's popup.
bool openShortEvent(Driver& driver, std::string* why) {
    auto tap = tapPast(driver, "_shortEventBtn");
    if (!tap.ok || !driver.until("ShortEvent").ok) {
        *why = "the short event did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

/// Closes what an opening shows: its reward list or the portal's notice.
void closeFind(Driver& driver) {
    for (int i = 0; i < 3 && (UIManager::isActive(UI::Type::RewardList) || UIManager::isActive(UI::Type::CommonPopup));
         ++i) {
        driver.back();
        driver.wait(0.5);
    }
}

SlotShortEventMiniGameMining* mining() {
    auto* popup = UIManager::get<PopupShortEvent>(UI::Type::ShortEvent);
    return popup ? popup->gameObject().getComponentInChildren<SlotShortEventMiniGameMining>(true) : nullptr;
}

}  // namespace

TEST(ShortEventJourney, TheMiningGridDigsShowsItsOddsDigsOnItsOwnAndKeepsItsTiles) {
    TempFolder dir("short-mining-journey");
    auto options = onTurnOf(dir.path(), 1);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openShortEvent(driver, &why)) << why;
        ASSERT_TRUE(state());
        auto* grid = mining();
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->gameObject().activeInHierarchy()) << "the game tab shows the mining grid";
        int tickets = state()->mini_game_ticket;
        ASSERT_GT(tickets, 2);

        ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "_objBtn").ok);
        driver.wait(1);
        EXPECT_TRUE(opened(1));
        EXPECT_EQ(state()->mini_game_ticket, tickets - 1);
        EXPECT_TRUE(UIManager::isActive(UI::Type::RewardList) || UIManager::isActive(UI::Type::CommonPopup))
            << "the find is shown";
        closeFind(driver);
        EXPECT_TRUE(grid->_objDic[1].isOpened());
        shot(driver, "short-event-mining");

        takeRequestsOf(driver, "");
        ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "_objBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(takeRequestsOf(driver, "event/short_mini_game"), 0) << "an open tile sends nothing";

        ASSERT_TRUE(driver.tap("_miniGameRewardRateBtn").ok);
        ASSERT_TRUE(driver.until("ShortEventMiniGameRewardRate").ok);
        driver.wait(0.5);
        EXPECT_TRUE(driver.find("_probText") != nullptr);
        driver.back();
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_floorRewardBtn").ok);
        ASSERT_TRUE(driver.until("ShortEventFloorReward").ok);
        driver.wait(0.5);
        EXPECT_TRUE(driver.find("_nameText") != nullptr);
        driver.back();
        driver.wait(0.5);

        // The auto dig opens the next closed tile; a tap on its cover (once the find's popup is closed) ends the run
        // at its next step.
        ASSERT_TRUE(driver.tap("_autoBtn").ok);
        driver.wait(0.3);
        EXPECT_TRUE(grid->isAuto());
        EXPECT_TRUE(opened(2));
        closeFind(driver);
        ASSERT_TRUE(driver.tap("_autoStopDimBtn").ok);
        driver.wait(2.5);
        EXPECT_FALSE(grid->isAuto());
        EXPECT_FALSE(grid->_autoStopDimBtn->gameObject().activeSelf());
        EXPECT_FALSE(opened(3)) << "nothing more was dug";
        closeFind(driver);

        // A refused dig ends the run at once: the cover does not stay over the grid.
        driver.fail("event/short_mini_game", 406);
        ASSERT_TRUE(driver.tap("_autoBtn").ok);
        driver.wait(1);
        EXPECT_FALSE(grid->isAuto());
        EXPECT_FALSE(grid->_autoStopDimBtn->gameObject().activeSelf());
        driver.back();
        driver.wait(0.5);
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openShortEvent(driver, &why)) << why;
        auto* grid = mining();
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->_objDic[1].isOpened()) << "an opened tile stays open";
        EXPECT_TRUE(grid->_objDic[2].isOpened());
        EXPECT_FALSE(grid->_objDic[25].isOpened());
        ASSERT_TRUE(driver.tap("_closeBtn").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::ShortEvent));
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}

TEST(ShortEventJourney, TheTradingGameTradesAFloorsFirstOffer) {
    TempFolder dir("short-trading-journey");
    Driver driver(onTurnOf(dir.path(), 2));
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(openShortEvent(driver, &why)) << why;
    auto* popup = UIManager::get<PopupShortEvent>(UI::Type::ShortEvent);
    ASSERT_NE(popup, nullptr);
    auto* trading = popup->gameObject().getComponentInChildren<SlotShortEventMiniGameTrading>(true);
    ASSERT_NE(trading, nullptr);
    EXPECT_TRUE(trading->gameObject().activeInHierarchy());
    EXPECT_FALSE(trading->floors().empty());
    EXPECT_TRUE(trading->hasNextSpecial());
    EXPECT_FALSE(popup->_miniGameTicketUIObjEnum->gameObject().activeSelf()) << "trading shows no tickets";
    int tokens = state()->token;
    shot(driver, "short-event-trading");

    ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "_tradeBtn").ok);
    ASSERT_TRUE(driver.until("ShopPurchase").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_buyBtn").ok);
    ASSERT_TRUE(driver.until("RewardList").ok);
    driver.wait(0.5);
    auto mine = EventDataSet::GetPlayerEventShortTrading(state()->contents_id, 1);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->traded(1));
    EXPECT_LT(state()->token, tokens);
    closeFind(driver);

    takeRequestsOf(driver, "");
    ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "_tradeBtn").ok);
    driver.wait(0.5);
    EXPECT_EQ(takeRequestsOf(driver, "event/short_trade"), 0) << "a traded offer sends nothing";
    EXPECT_FALSE(UIManager::isActive(UI::Type::ShopPurchase));

    ASSERT_TRUE(driver.tap("_miniGameRewardRateBtn").ok);
    ASSERT_TRUE(driver.until("CommonPopupTitle").ok) << "trading explains its rules, not odds";
    driver.back();
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_jumpToLatestBtn").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    driver.wait(0.5);
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

TEST(ShortEventJourney, TheBingoOpensACellAndShowsAnotherBoardForViewing) {
    TempFolder dir("short-bingo-journey");
    Driver driver(onTurnOf(dir.path(), 3));
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(openShortEvent(driver, &why)) << why;
    auto* popup = UIManager::get<PopupShortEvent>(UI::Type::ShortEvent);
    ASSERT_NE(popup, nullptr);
    auto* bingo = popup->gameObject().getComponentInChildren<SlotShortEventMiniGameBingo>(true);
    ASSERT_NE(bingo, nullptr);
    EXPECT_TRUE(bingo->gameObject().activeInHierarchy());
    EXPECT_FALSE(popup->_tokenUIObjEnum->gameObject().activeSelf()) << "the bingo shows no tokens";
    int tickets = state()->mini_game_ticket;

    ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "_objBtn").ok);
    driver.wait(1);
    EXPECT_TRUE(opened(1));
    EXPECT_EQ(state()->mini_game_ticket, tickets - 1);
    EXPECT_TRUE(bingo->_objBingoDic.all().front()->isOpened());
    closeFind(driver);
    shot(driver, "short-event-bingo");

    // The second board's sticker shows that board; its cells refuse to open and nothing is sent.
    int sticker = -1;
    for (int n = 0; sticker < 0 && driver.find("_thisBtn", n); ++n)
        if (auto* slot = driver.find("_thisBtn", n)->parent()->getComponent<SlotShortEventSticker>();
            slot && slot->floor() == 2)
            sticker = n;
    ASSERT_GE(sticker, 0) << "the second board's sticker shows";
    ASSERT_TRUE(driver.tap("_thisBtn", sticker).ok);
    driver.wait(0.5);
    EXPECT_EQ(bingo->viewFloor(), 2);
    takeRequestsOf(driver, "");
    ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "_objBtn", 3).ok);
    driver.wait(0.5);
    EXPECT_EQ(takeRequestsOf(driver, "event/short_bingo_open"), 0);

    ASSERT_TRUE(driver.tap("_miniGameRewardRateBtn").ok);
    ASSERT_TRUE(driver.until("CommonPopupTitle").ok);
    driver.back();
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    driver.wait(0.5);
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

}  // namespace short_event_journey
