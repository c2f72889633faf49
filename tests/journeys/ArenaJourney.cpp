// The arena with real taps: the world map's counter, the season popups once, opponents partly hidden at the
// veteran's score, a shown battle and its result with the records, a skipped one behind the page, and a restart
// that keeps it all.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/text/Label.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/battle/CombatArenaStates.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/arena/screens/ArenaSeasonPopups.h"
#include "features/social/arena/screens/PageArena.h"
#include "features/social/arena/screens/PopupBattleResultArena.h"
#include "foundation/core/CSave.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace arena_journey {

using namespace features;
using namespace testing_support;
using D = ArenaDataSet;

namespace {

std::string arenaText(Driver& driver, const std::string& name) {
    auto* o = driver.find(name);
    auto* label = o ? o->getComponent<engine::Label>() : nullptr;
    return label ? label->plainText() : std::string("<none>");
}

/// From the stage to the arena page through the world map.
bool enterArena(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    UIManager::HideAllPopup();
    driver.wait(0.5);
    if (!driver.tap("_worldmapBtn").ok || !driver.until("Worldmap").ok) {
        *why = "the world map did not open";
        return false;
    }
    driver.wait(1);
    auto tap = driver.tap("_arena/_btn");
    if (!tap.ok || !driver.until("Arena").ok) {
        *why = "the arena did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

int tickets() { return D::getPlayerArena() ? D::getPlayerArena()->ticket_count : -1; }

}  // namespace

// With the result's auto-continue on, the result counts down as it shows and starts a battle against another
// opponent by itself, paying its ticket, and the next result does the same.
TEST(ArenaJourney, AResultWithAutoContinueOnStartsTheNextBattleByItself) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(enterArena(driver, &why)) << why;
    for (auto season : {"ArenaSeasonChampion", "ArenaSeasonReward"}) {
        ASSERT_TRUE(driver.until(season).ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, season, "_dimBtn").ok);
    }
    driver.wait(0.5);
    auto player = PlayerDataSet::getPlayer();
    ASSERT_TRUE(player);
    foundation::CSave::SetBoolByAccount(PopupBattleResultArena::ARENA_AUTO_CONTINUE, std::to_string(player->id), true);
    ASSERT_TRUE(driver.tap("_skipToggle").ok);
    ASSERT_TRUE(CombatArenaState::useCombatSkip);
    int starts = driver.sent("game/arena/arena_start").count, before = tickets();
    ASSERT_TRUE(driver.tap("_battleBtn").ok);
    ASSERT_TRUE(driver.until("BattleResultArena", 120).ok);
    EXPECT_EQ(driver.sent("game/arena/arena_start").count, starts + 1);
    bool next = waitUntil(driver, [&] { return driver.sent("game/arena/arena_start").count == starts + 2; }, 10);
    EXPECT_TRUE(next) << "the result started no battle by itself";
    EXPECT_TRUE(waitUntil(
        driver, [&] { return driver.sent("game/arena/arena_start").count == starts + 3; }, 60))
        << "the next result started no battle either";
    EXPECT_EQ(tickets(), before - 3);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// Tickets bought for gems, which the servers sell while the reply is lost or comes cut short: after the popup the
// purchase closes and the page shows the tickets, the purchases and the gems the servers hold.
TEST(ArenaJourney, ATicketPurchaseWhoseReplyIsLostShowsTheServersTicketsAndGems) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(enterArena(driver, &why)) << why;
    // The season that ended is told first.
    for (const char* told : {"ArenaSeasonChampion", "ArenaSeasonReward"}) {
        ASSERT_TRUE(driver.until(told).ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, told, "_dimBtn").ok);
    }
    driver.wait(0.5);
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "lost");
        int64_t bought = serverValue(driver, "player_arena", "buy_ticket_count");
        ASSERT_TRUE(tapOnScreen(driver, "Arena", "_buyTicketBtn").ok);
        ASSERT_TRUE(driver.until("CommonPopupPay").ok);
        driver.wait(0.5);
        driver.loseReply("arena/buy_ticket", cut);
        ASSERT_TRUE(tapUnder(driver, "_confirmBtn", "Popup-CommonPay", 0, 0.4).ok);
        EXPECT_TRUE(closeErrorPopup(driver));
        driver.wait(1);
        EXPECT_GT(serverValue(driver, "player_arena", "buy_ticket_count"), bought) << "the servers sold the tickets";
        EXPECT_FALSE(UIManager::isActive(UI::Type::CommonPopupPay)) << "the purchase stays on counts that are past";
        EXPECT_EQ(tickets(), serverValue(driver, "player_arena", "ticket_count")) << "the tickets shown";
        EXPECT_EQ(D::getPlayerArena()->buy_ticket_count, serverValue(driver, "player_arena", "buy_ticket_count"));
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A start whose reply is lost or comes cut short after the servers took its ticket: after the popup the page shows
// the tickets the servers hold, so the next start is not sent on a ticket already spent.
TEST(ArenaJourney, AStartWhoseReplyIsLostShowsTheServersTickets) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(enterArena(driver, &why)) << why;
    for (const char* told : {"ArenaSeasonChampion", "ArenaSeasonReward"}) {
        ASSERT_TRUE(driver.until(told).ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, told, "_dimBtn").ok);
    }
    driver.wait(0.5);
    auto* page = UIManager::get<PageArena>(UI::Type::Arena);
    ASSERT_NE(page, nullptr);
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "lost");
        int64_t held = serverValue(driver, "player_arena", "ticket_count");
        driver.loseReply("arena/arena_start", cut);
        ASSERT_TRUE(driver.tap("_battleBtn").ok);
        driver.wait(1.5);
        dismissSystemPopups(driver);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup));
        EXPECT_EQ(serverValue(driver, "player_arena", "ticket_count"), held - 1) << "the servers took a ticket";
        EXPECT_EQ(tickets(), held - 1) << "the tickets held";
        EXPECT_EQ(page->_ticketText->plainText(), std::to_string(held - 1) + " / 5");
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_TRUE(UIManager::isActive(UI::Type::Arena));
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

TEST(ArenaJourney, SeasonPopupsOnceAShownAndASkippedBattleAndARestartKeepsThem) {
    TempFolder dir("arena-journey");
    auto options = veteranAtTitleIn(dir.path());
    int after = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        UIManager::HideAllPopup();
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
        ASSERT_TRUE(driver.until("Worldmap").ok);
        driver.wait(1);
        EXPECT_EQ(arenaText(driver, "_arena/_ticketText"), "3 / 5");
        ASSERT_TRUE(driver.tap("_arena/_btn").ok);
        ASSERT_TRUE(driver.until("Arena").ok);
        // The season that ended: its champions, then the rewards of the league it ended in.
        ASSERT_TRUE(driver.until("ArenaSeasonChampion").ok);
        driver.wait(0.5);
        {
            // Each card of the podium says its place, first to third, as the ranking rows and the guild boss's
            // podium do.
            auto* champions = UIManager::get<PopupArenaSeasonChampion>(UI::Type::ArenaSeasonChampion);
            ASSERT_NE(champions, nullptr);
            ASSERT_EQ(champions->_slotTopTierList.size(), 3u);
            const char* medals[] = {"🥇", "🥈", "🥉"};
            for (int place = 0; place < 3; ++place) {
                auto& card = champions->_slotTopTierList[place];
                EXPECT_TRUE(card._medalText->gameObject().activeInHierarchy()) << place + 1;
                EXPECT_EQ(card._medalText->plainText(), medals[place]) << place + 1;
            }
        }
        {
            auto closed = tapOnScreen(driver, "ArenaSeasonChampion", "_dimBtn");
            ASSERT_TRUE(closed.ok) << closed.output;
        }
        ASSERT_TRUE(driver.until("ArenaSeasonReward").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "ArenaSeasonReward", "_dimBtn").ok);
        driver.wait(0.5);
        EXPECT_FALSE(D::prevSeasonData) << "the season is told once";

        auto* page = UIManager::get<PageArena>(UI::Type::Arena);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_ticketText->plainText(), "3 / 5");
        EXPECT_TRUE(page->_ticketTimeText->gameObject().activeSelf()) << "below the cap the next ticket counts down";
        // At 3,400 points names, scores and three places of each opponent are hidden.
        ASSERT_EQ(page->_seedPanel->_slotArenaSeedList.size(), 3u);
        // The page opens on its opponents: the records and rankings are laid out when their tabs are first shown.
        EXPECT_FALSE(page->_recordPanel);
        EXPECT_FALSE(page->_rankingPanel);
        for (auto* row : page->_seedPanel->_slotArenaSeedList.all()) {
            EXPECT_EQ(row->_nameText->plainText(), "???");
            EXPECT_EQ(row->_scoreText->plainText(), "-");
            EXPECT_EQ(row->blindInfo().size(), 3u) << row->blindInfo();
        }

        // The line-up of the first opponent, the league rewards and the rules.
        ASSERT_TRUE(tapUnder(driver, "_infoBtn", "_seedPanel").ok);
        ASSERT_TRUE(driver.until("ArenaBattleInfo").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "ArenaBattleInfo", "_closeBtn").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_seasonRewardInfoBtn").ok);
        ASSERT_TRUE(driver.until("ArenaSeasonRewardInfo").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "ArenaSeasonRewardInfo", "_closeBtn").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_infoBtn", 3).ok);
        ASSERT_TRUE(driver.until("ToastInfoArenaAbility").ok);
        driver.wait(0.5);
        // "Tap anywhere to close": a tap at the screen's edge, beside the panel, closes it.
        engine::Input::injectPointerDown({12, 640});
        driver.frames(1);
        engine::Input::injectPointerUp({12, 640});
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::ToastInfoArenaAbility)) << "a tap beside the panel left it open";
        UIManager::hide(UI::Type::ToastInfoArenaAbility);
        driver.wait(0.5);

        // A shown battle against the first opponent, to its result.
        int score = D::getPlayerArena()->score;
        ASSERT_TRUE(driver.tap("_battleBtn").ok);
        ASSERT_TRUE(driver.until("BattleResultArena", 180).ok);
        driver.wait(1);
        EXPECT_EQ(tickets(), 2);
        auto* result = UIManager::get<PopupBattleResultArena>(UI::Type::BattleResultArena);
        ASSERT_NE(result, nullptr);
        if (result->_isWin) {
            EXPECT_GT(D::getPlayerArena()->score, score);
            EXPECT_EQ(result->_addScoreText->plainText().front(), '+');
            EXPECT_TRUE(result->_streakCountObj->activeSelf()) << "two wins before make a streak of three";
            // The win of the streak lifts the veteran into the next league.
            ASSERT_TRUE(driver.until("ArenaTierChange").ok);
            driver.wait(0.5);
            ASSERT_TRUE(tapOnScreen(driver, "ArenaTierChange", "_dimBtn").ok);
            driver.wait(0.5);
        }
        ASSERT_TRUE(driver.tap("_statisticBtn").ok);
        ASSERT_TRUE(driver.until("ArenaBattleStatistic").ok);
        driver.wait(0.5);
        UIManager::hide(UI::Type::ArenaBattleStatistic);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_confirm").ok);
        ASSERT_TRUE(driver.until("Arena").ok);
        driver.wait(1.5);
        page = UIManager::get<PageArena>(UI::Type::Arena);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->_ticketText->plainText(), "2 / 5");
        ASSERT_TRUE(driver.tap("_recordToggle").ok);
        driver.wait(0.5);
        EXPECT_EQ(page->_recordPanel->_recordCountText->plainText(), "1/8") << "the new record comes first";
        EXPECT_FALSE(page->_rankingPanel);
        ASSERT_TRUE(driver.tap("_rankingToggle").ok);
        driver.wait(0.5);
        ASSERT_TRUE(page->_rankingPanel);
        EXPECT_TRUE(page->_rankingPanel->gameObject().activeInHierarchy());
        EXPECT_GT(page->_rankingPanel->rowCount(), 0u) << "the league's rows from the page's reply";
        shot(driver, "arena-ranking");
        EXPECT_FALSE(page->_recordPanel->gameObject().activeSelf()) << "one tab's panel at a time";
        ASSERT_TRUE(driver.tap("_seedToggle").ok);
        driver.wait(0.5);

        // With skip on the battle runs behind the page, which stays up.
        ASSERT_TRUE(driver.tap("_skipToggle").ok);
        EXPECT_TRUE(CombatArenaState::useCombatSkip);
        ASSERT_TRUE(driver.tap("_battleBtn").ok);
        // While the unseen fight plays, the entrance's overlay stays over the page: nothing on it can be tapped.
        for (int i = 0; i < 600 && !CombatMain::isPlaying(); ++i) driver.frames(1);
        ASSERT_TRUE(CombatMain::isPlaying()) << "the skipped fight did not start";
        EXPECT_TRUE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Transparent));
        ASSERT_TRUE(driver.until("BattleResultArena", 120).ok);
        EXPECT_TRUE(UIManager::isActive(UI::Type::Arena));
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_confirm").ok);
        driver.wait(1.5);
        EXPECT_TRUE(UIManager::isActive(UI::Type::Arena));
        EXPECT_EQ(tickets(), 1);
        after = D::getPlayerArena()->score;
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterArena(driver, &why)) << why;
        EXPECT_FALSE(UIManager::isActive(UI::Type::ArenaSeasonChampion)) << "a season told stays told";
        EXPECT_EQ(D::getPlayerArena()->score, after);
        EXPECT_EQ(D::battleHistoryAttackList.size(), 9u);
        EXPECT_EQ(tickets(), 1);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace arena_journey
