// The short event with real taps, one test a game: the stage's button opens the popup on its game; the mining grid
// opens a tile, shows its odds and floor rewards, digs on its own until stopped (and stops when a dig is refused),
// and keeps its tiles across a restart; the trading game trades a floor's first offer; the bingo opens a cell and
// shows another board for viewing, whose cells refuse to open.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <boost/json.hpp>

#include "events/EventRules.h"
#include "features/events/contents/screens/EventMissionPanels.h"
#include "features/events/contents/screens/short/PopupShortEvent.h"
#include "features/events/contents/screens/short/ShortEventBingo.h"
#include "features/events/contents/screens/short/ShortEventMining.h"
#include "features/events/contents/screens/short/ShortEventRewards.h"
#include "features/events/contents/screens/short/ShortEventTrading.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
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

    // Every special offer traded: the next special reward hides, the slot keeps the last offer it looked at, and
    // its button opens nothing.
    auto looked = trading->nextSpecialTradingModel();
    ASSERT_TRUE(looked);
    boost::json::array rows;
    int last = 0;
    for (int f = 1; EventDataSet::GetEventShortMiniGameTradingModelList(looked->id, f); ++f, ++last)
        rows.push_back(boost::json::object{{"contents_id", state()->contents_id},
                                           {"floor", f},
                                           {"reward_1", true},
                                           {"reward_2", true},
                                           {"reward_3", true}});
    EventDataSet::SetPlayerShortTrading(engine::Json::parse(boost::json::serialize(rows)));
    trading->Build({});
    EXPECT_FALSE(trading->hasNextSpecial());
    ASSERT_TRUE(trading->nextSpecialTradingModel()) << "the last offer looked at stays";
    EXPECT_EQ(trading->nextSpecialTradingModel()->floor, last);
    ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "_nextSpecialRewardBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::RewardInfo)) << "a hidden next special reward explains nothing";
    ASSERT_TRUE(driver.tap("_closeBtn").ok);
    driver.wait(0.5);
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

TEST(ShortEventJourney, ClaimAllOnTheMissionsTabIsOnWhileAMissionCanBeClaimedAndClaimsIt) {
    // The veteran has signed in today: its attendance already meets the first mission of every day.
    TempFolder dir("short-missions-journey");
    Driver driver(onTurnOf(dir.path(), 2));
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(openShortEvent(driver, &why)) << why;
    ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "tab", 1).ok) << "the missions tab";
    driver.wait(1);
    auto* popup = UIManager::get<PopupShortEvent>(UI::Type::ShortEvent);
    ASSERT_NE(popup, nullptr);
    auto* panel = popup->gameObject().getComponentInChildren<PanelShortEventMission>();
    ASSERT_NE(panel, nullptr);
    auto row = EventDataSet::getNowShortModel();
    ASSERT_NE(row, nullptr);
    auto claimable = [&] {
        int n = 0;
        for (auto& mission : MissionDataSet::GetEventShortModelList(row->id, 1))
            if (auto s = mission ? MissionDataSet::GetPlayerMissionEventShort(mission->id, mission->day, mission->idx)
                                 : nullptr;
                s && s->state == MissionState::CanClear)
                ++n;
        return n;
    };
    ASSERT_GT(claimable(), 0) << "a mission whose count meets its target is claimable";
    EXPECT_TRUE(panel->_allClearBtn->button().interactable) << "Claim all is greyed while a mission can be claimed";
    int score = state()->score;
    auto tapped = tapOnScreen(driver, "ShortEvent", "_allClearBtn");
    ASSERT_TRUE(tapped.ok) << tapped.output;
    driver.wait(1);
    EXPECT_EQ(driver.sent("game/event/short_mission_all_clear").count, 1);
    EXPECT_EQ(claimable(), 0);
    EXPECT_GT(state()->score, score) << "the claimed missions score for the ladder";
    closeRewards(driver);
    driver.wait(0.5);
    EXPECT_FALSE(panel->_allClearBtn->button().interactable) << "nothing is left to claim";
    EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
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

namespace {

/// What the servers keep under `key` in their own notes of the account: the short event's record, its trades.
boost::json::value serverNote(Driver& driver, const char* key) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* notes = account ? account->if_contains("_sandbox") : nullptr;
    auto* v = notes && notes->is_object() ? notes->as_object().if_contains(key) : nullptr;
    return v ? *v : boost::json::value();
}

/// A count of the short event's record as the servers keep it, -1 without one.
int64_t serverShort(Driver& driver, const char* field) {
    auto record = serverNote(driver, "player_event_short");
    auto* v = record.is_object() ? record.as_object().if_contains(field) : nullptr;
    return v && v->is_int64() ? v->as_int64() : -1;
}

/// The tiles or cells the servers hold open on the player's floor.
std::vector<int> serverOpened(Driver& driver) {
    auto record = serverNote(driver, "player_event_short");
    auto* v = record.is_object() ? record.as_object().if_contains("obj_opened") : nullptr;
    std::vector<int> cells;
    std::istringstream in(v && v->is_string() ? std::string(v->as_string()) : std::string());
    for (int n; in >> n;) cells.push_back(n);
    std::sort(cells.begin(), cells.end());
    return cells;
}

/// Whether the servers hold the first floor's trade `idx` as made.
bool serverTraded(Driver& driver, int idx) {
    auto rows = serverNote(driver, "player_event_short_trading");
    if (!rows.is_array()) return false;
    for (auto& row : rows.as_array()) {
        auto* o = row.if_object();
        auto* floor = o ? o->if_contains("floor") : nullptr;
        auto* flag = o ? o->if_contains("reward_" + std::to_string(idx)) : nullptr;
        if (floor && floor->is_int64() && floor->as_int64() == 1 && flag && flag->is_bool()) return flag->as_bool();
    }
    return false;
}

PopupShortEvent* shortPopup() { return UIManager::get<PopupShortEvent>(UI::Type::ShortEvent); }

/// The cells the game shows open: the mining grid's tiles or the bingo board's cells.
std::vector<int> shownOpened() {
    std::vector<int> cells;
    auto* popup = shortPopup();
    if (!popup) return cells;
    if (auto* grid = popup->gameObject().getComponentInChildren<SlotShortEventMiniGameMining>(true))
        for (auto& [number, tile] : grid->_objDic.items())
            if (auto* t = tile.tryGet(); t && t->isOpened()) cells.push_back(number);
    if (auto* board = popup->gameObject().getComponentInChildren<SlotShortEventMiniGameBingo>(true))
        for (auto* cell : board->_objBingoDic.all())
            if (cell->isOpened() && !cell->_coverObj->activeSelf()) cells.push_back(cell->objId());
    std::sort(cells.begin(), cells.end());
    return cells;
}

/// The first floor's trade `idx` as its slot shows it.
SlotShortEventShopTokenTrading* shownTrade(int idx) {
    auto* popup = shortPopup();
    if (!popup) return nullptr;
    for (auto* stage : popup->gameObject().getComponentsInChildren<SlotShortEventMiniGameTradingStage>())
        if (stage->floor() == 1)
            return idx == 1   ? &*stage->_slotShortEventShopTokenTrading1
                   : idx == 2 ? &*stage->_slotShortEventShopTokenTrading2
                              : &*stage->_slotShortEventShopTokenTrading3;
    return nullptr;
}

/// A trade from its button through the purchase popup's.
void trade(Driver& driver, int idx) {
    ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "_tradeBtn", idx - 1).ok);
    ASSERT_TRUE(driver.until("ShopPurchase").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_buyBtn").ok);
}

}  // namespace

// Each game's paid action with its reply lost, and then another cut short (the mining's automatic dig), after the
// servers made it: after the one popup the game shows the servers' tiles, cells or trades, the popup their tickets or
// tokens, the holdings are the servers', and the next tap goes through on them (or, on a trade made, sends nothing).
TEST(ShortEventJourney, PaidActionsWhoseRepliesAreLostShowTheServersRecord) {
    struct Game {
        const char* name;
        int content;
        const char* action;
        /// The player's counter the action spends, by its field.
        const char* spends;
        /// The action's tap in the round: 0 lost, 1 cut short, 2 the next one, which goes through.
        void (*play)(Driver&, int round);
        /// What the game shows of the servers' record matches it.
        void (*matches)(Driver&);
    };
    const Game cases[] = {
        {"mining", 1, "event/short_mini_game", "mini_game_ticket",
         [](Driver& driver, int round) {
             if (round == 1) {
                 ASSERT_TRUE(driver.tap("_autoBtn").ok);
                 return;
             }
             // The tiles are listed in their order: tile 1, then tile 3 (the automatic dig took the second).
             ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "_objBtn", round).ok);
         },
         [](Driver& driver) {
             EXPECT_EQ(shownOpened(), serverOpened(driver)) << "the grid's open tiles";
             auto* grid = mining();
             ASSERT_NE(grid, nullptr);
             EXPECT_FALSE(grid->isAuto()) << "the automatic dig ends";
             EXPECT_FALSE(grid->_autoStopDimBtn->gameObject().activeSelf());
         }},
        {"trading", 2, "event/short_trade", "token", [](Driver& driver, int round) { trade(driver, round + 1); },
         [](Driver& driver) {
             for (int idx = 1; idx <= 2; ++idx) {
                 auto* slot = shownTrade(idx);
                 ASSERT_NE(slot, nullptr);
                 EXPECT_EQ(slot->status() >= 2, serverTraded(driver, idx)) << "trade " << idx;
             }
         }},
        {"bingo", 3, "event/short_bingo_open", "mini_game_ticket",
         [](Driver& driver, int round) { ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "_objBtn", round).ok); },
         [](Driver& driver) { EXPECT_EQ(shownOpened(), serverOpened(driver)) << "the board's open cells"; }},
    };
    auto run = [](const Game& c) {
        SCOPED_TRACE(c.name);
        TempFolder dir("short-lost-journey");
        Driver driver(onTurnOf(dir.path(), c.content));
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openShortEvent(driver, &why)) << why;
        auto counter = [&c] {
            auto* popup = shortPopup();
            return std::string(c.spends) == "token" ? shownCount(*popup->_tokenUIObjEnum)
                                                    : shownCount(*popup->_miniGameTicketUIObjEnum);
        };
        for (int round : {0, 1}) {
            SCOPED_TRACE(round == 0 ? "lost" : "cut short");
            int64_t held = serverShort(driver, c.spends);
            driver.loseReply(c.action, round == 1);
            c.play(driver, round);
            EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
            driver.wait(2);
            int64_t left = serverShort(driver, c.spends);
            ASSERT_LT(left, held) << "the servers made the action";
            ASSERT_NE(shortPopup(), nullptr);
            EXPECT_EQ(counter(), left) << "the popup's counter";
            c.matches(driver);
            EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
            EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
            closeFind(driver);
        }
        int64_t held = serverShort(driver, c.spends);
        takeRequestsOf(driver, "");
        if (std::string(c.action) == "event/short_trade") {
            // The trade made under the lost reply shows as made: its button sends nothing.
            ASSERT_TRUE(tapOnScreen(driver, "ShortEvent", "_tradeBtn").ok);
            driver.wait(0.5);
            EXPECT_FALSE(UIManager::isActive(UI::Type::ShopPurchase));
            EXPECT_EQ(takeRequestsOf(driver, c.action), 0);
        } else {
            c.play(driver, 2);
            driver.wait(1.5);
            EXPECT_EQ(serverShort(driver, c.spends), held - 1) << "the next tap goes through";
            EXPECT_EQ(counter(), held - 1);
            c.matches(driver);
        }
        closeFind(driver);
        for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
    };
    for (auto& c : cases) run(c);
}

}  // namespace short_event_journey
