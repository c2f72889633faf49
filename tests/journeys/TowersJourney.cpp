#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/screens/PageTower.h"
#include "features/contents/towers/screens/PageTowerInfinite.h"
#include "features/contents/towers/screens/PopupBattleResultTower.h"
#include "features/contents/towers/screens/PopupMagiciteMineDailyReward.h"
#include "features/contents/towers/screens/TowerInfiniteRanking.h"
#include "features/contents/towers/screens/TowerPopups.h"
#include "features/contents/towers/screens/WorldmapTower.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/purchase/PopupMultiPayItem.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/IslandsSteps.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace towers_journey {

using namespace features;
using namespace testing_support;

// The veteran comes back to a new sky season: the season popup shows the floor before and after, its confirmation
// lists the rewards below the new floor, the page shows the boss at 40%, and a lost challenge leaves the boss with
// what it has left; after a restart the page shows the same health and one ticket fewer.
TEST(TowersJourney, TheSkyTowersBossKeepsItsWoundsAcrossALostFightAndARestart) {
    TempFolder dir("towers-journey-sky");
    auto options = veteranAtTitleIn(dir);
    int tickets = 0;
    float remain = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(throughTowerChoice(driver, 0));
        ASSERT_TRUE(driver.until("Tower").ok);
        ASSERT_TRUE(driver.until("TowerSeasonReward").ok) << "the first visit of a season shows the change";
        driver.wait(1);
        EXPECT_EQ(textOf(driver, "_beforeFloorText"), "20");
        EXPECT_EQ(textOf(driver, "_currentFloorText"), "12");
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_confimBtn"));
        ASSERT_TRUE(driver.until("RewardList").ok) << "the rewards of floors 1 to 11";
        driver.wait(1);
        UIManager::HideAllPopup();
        driver.wait(0.5);
        EXPECT_NE(textOf(driver, "_bossHpPercentText").find("(40%)"), std::string::npos)
            << textOf(driver, "_bossHpPercentText");
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_rewardListBtn"));
        ASSERT_TRUE(driver.until("TowerRewardList").ok) << "every floor's reward";
        driver.wait(0.5);
        {
            // The floors sit on rows kept ready from the list's making; a tap beside the panel closes it.
            auto* floors = UIManager::get<features::PopupTowerRewardList>(UI::Type::TowerRewardList);
            ASSERT_NE(floors, nullptr);
            int rows = 0;
            for (auto& child : floors->_scroll->content()->gameObject().children())
                rows += child->getComponent<features::SlotTowerRewardList>() ? 1 : 0;
            EXPECT_GE(rows, features::PopupTowerRewardList::PooledRows);
            ASSERT_TRUE(driver.tap("Popup-Worldmap_Tower_RewardList/_dimBtn").ok);
            driver.wait(0.3);
            EXPECT_FALSE(UIManager::isActive(UI::Type::TowerRewardList));
            // The next-floor question, opened without answers, only closes by a tap beside it.
            ASSERT_TRUE(driver.open("TowerInfiniteNextLv").ok);
            driver.wait(0.3);
            EXPECT_FALSE(driver.tap("Popup-Worldmap_Tower_Infinite_NextLv/_closeBtn").ok) << "no close mark of its own";
            ASSERT_TRUE(driver.tap("Popup-Worldmap_Tower_Infinite_NextLv/_dimBtn").ok);
            driver.wait(0.3);
            EXPECT_FALSE(UIManager::isActive(UI::Type::TowerInfiniteNextLv));
        }
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_rewardListBtn"));
        ASSERT_TRUE(driver.until("TowerRewardList").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
        tickets = TowerDataSet::getPlayerTower()->ticket_count;
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_enterBtn"));
        ASSERT_TRUE(driver.until("BattleResultTower", 120).ok);
        driver.wait(1);
        auto tower = TowerDataSet::getPlayerTower();
        EXPECT_EQ(tower->floor, 12);
        EXPECT_EQ(tower->ticket_count, tickets - 1);
        remain = tower->remain_progress;
        EXPECT_GT(remain, 0.0f);
        EXPECT_LE(remain, 0.4f);
        auto* hp = driver.find("_bossHpObj");
        ASSERT_NE(hp, nullptr);
        EXPECT_TRUE(hp->activeInHierarchy()) << "a loss shows the boss's health left";
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_confirm"));
        ASSERT_TRUE(driver.until("Tower").ok);
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::TowerSeasonReward)) << "the season change is told once";
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(throughTowerChoice(driver, 0));
        ASSERT_TRUE(driver.until("Tower").ok);
        driver.wait(1);
        auto tower = TowerDataSet::getPlayerTower();
        EXPECT_FLOAT_EQ(tower->remain_progress, remain);
        EXPECT_EQ(tower->ticket_count, tickets - 1);
        EXPECT_NE(textOf(driver, "_ticketCountText").find(std::to_string(tickets - 1) + "/"), std::string::npos);
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}

namespace {

// The veteran signs in and opens the sky tower's page, with the popups of its first visit closed.
void openSkyTower(Driver& driver) {
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(throughTowerChoice(driver, 0));
    ASSERT_TRUE(driver.until("Tower").ok);
    driver.wait(1);
    UIManager::HideAllPopup();
    driver.wait(0.5);
}

}  // namespace

// The sky tower's page shows its ranking's top three from its first visit. The tower's ranking brings the sky
// tower's season with its rows: after a look at it the client holds the season its page told, still running and
// ending when it ends, where it held a season of no state (read as closed) that ended half an hour later.
// A new player's towers are shut by what opens them (the level tower by the captain level): their cards say so,
// not that a season is being counted.
TEST(TowersJourney, TheShutTowersSayWhatOpensThem) {
    DriverOptions options;
    options.account = "new";
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(driver.start(&why)) << why;
    ASSERT_TRUE(driver.open("TowerChoice").ok);
    driver.wait(0.5);
    ASSERT_FALSE(features::ContentsDataSet::IsLevelTowerUnlock());
    auto shown = textOf(driver, "_levelClosed");
    EXPECT_NE(shown, foundation::Locale::get("TOWER.CLOSED"));
    auto row = features::ContentsDataSet::GetContentsModel(features::ContentsType::LevelTower);
    ASSERT_TRUE(row);
    EXPECT_EQ(shown, foundation::Locale::getValue("COMMON.CAPTAIN_LEVEL", std::to_string(row->unlock_value)));
    // The other two, not yet open to a new player either, say what opens them too.
    for (auto [note, type] : {std::pair{"_towerClosed", features::ContentsType::Tower},
                              std::pair{"_infiniteClosed", features::ContentsType::TowerInfinite}}) {
        SCOPED_TRACE(note);
        ASSERT_FALSE(features::ContentsDataSet::IsContentsUnlock(type));
        EXPECT_EQ(textOf(driver, note), features::ContentsDataSet::GetLockMessage(type));
    }
    // A tap beside the panel closes the choice.
    ASSERT_TRUE(driver.tap("Popup-Worldmap_Choice_Tower/_dimBtn").ok);
    driver.wait(0.3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::TowerChoice));

    // The floor list, which the game never opens, lists the floors from the first on rows it keeps ready.
    ASSERT_TRUE(driver.open("TowerLevel").ok);
    driver.wait(0.5);
    auto* floors = UIManager::get<features::PopupWorldContentsTowerLevel>(UI::Type::TowerLevel);
    ASSERT_NE(floors, nullptr);
    int rows = 0;
    for (auto& child : floors->_scroll->content()->gameObject().children())
        rows += child->getComponent<features::SlotWorldContentsTowerLevel>() ? 1 : 0;
    EXPECT_GE(rows, features::PopupWorldContentsTowerLevel::PooledRows);
    EXPECT_EQ(textOf(driver, "_floorText"), "Floor 1");
    ASSERT_TRUE(driver.tap("Popup-World_Cont_Tower_Level/_dimBtn").ok);
    driver.wait(0.3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::TowerLevel));
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

TEST(TowersJourney, TheTowersRankingKeepsTheSeasonItsPageTold) {
    Driver driver(veteranAtTitle());
    ASSERT_NO_FATAL_FAILURE(openSkyTower(driver));
    auto told = TowerDataSet::getTowerSeason();
    ASSERT_TRUE(told);
    ASSERT_FALSE(told->isSeasonClosed());
    int64_t endAt = told->end_at;
    // The page's own reply brings the ranking's top three: they show before the ranking is ever opened.
    for (const char* place : {"_rankingFirstText", "_rankingSecondText", "_rankingThirdText"}) {
        EXPECT_NE(textOf(driver, place), "-") << place;
        EXPECT_NE(textOf(driver, place), "") << place;
    }
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_rankingBtn"));
    ASSERT_TRUE(driver.until("NewRanking").ok);
    driver.wait(1);
    auto season = TowerDataSet::getTowerSeason();
    ASSERT_TRUE(season);
    EXPECT_FALSE(season->isSeasonClosed()) << "the ranking closed the running season";
    EXPECT_EQ(season->end_at, endAt) << "the ranking moved the season's end";
    ASSERT_TRUE(driver.back().ok);
    EXPECT_TRUE(driver.until("Tower").ok);
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

// A refused end report does not leave the player on the finished fight: after the error the tower's page is back.
TEST(TowersJourney, ARefusedEndReportLeadsBackToTheTower) {
    Driver driver(veteranAtTitle());
    ASSERT_NO_FATAL_FAILURE(openSkyTower(driver));
    driver.fail("tower/tower_end", 500);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_enterBtn"));
    ASSERT_TRUE(driver.until("SystemPopup", 120).ok) << "the error is told";
    EXPECT_TRUE(closeErrorPopup(driver));
    ASSERT_TRUE(driver.until("Tower", 30).ok) << "and the tower's page comes back";
    EXPECT_FALSE(UIManager::isActive(UI::Type::BattleResultTower));
}

// The endless tower: the unclaimed roll-back reward opens with the page and must be claimed; a fight on the next
// floor takes the last free try, and going on once the tries are spent asks before it takes a ticket.
TEST(TowersJourney, TheEndlessTowerClaimsItsRollBackAndAsksBeforeTakingATicket) {
    UnknownNames names;
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(throughTowerChoice(driver, 1));
    ASSERT_TRUE(driver.until("TowerInfinite").ok);
    ASSERT_TRUE(driver.until("PopupMoneyInfo").ok) << "the unclaimed roll-back reward comes first";
    driver.wait(1);
    int stars = TowerDataSet::getPlayerTowerInfinite()->star;
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_claimBtn"));
    ASSERT_TRUE(driver.until("RewardList").ok);
    EXPECT_EQ(TowerDataSet::claimed, 1);
    EXPECT_EQ(TowerDataSet::getPlayerTowerInfinite()->star, stars + 120);
    EXPECT_TRUE(closeRewards(driver));
    driver.wait(1);
    // Once claimed, the reward button says so in the game's own words, whatever the servers' text column.
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Btn_back"));
    driver.wait(0.3);
    EXPECT_NE(toastsShown().find("退层奖励已领取"), std::string::npos) << toastsShown();
    EXPECT_FALSE(UIManager::isActive(UI::Type::PopupMoneyInfo));
    auto* page = UIManager::get<PageTowerInfinite>(UI::Type::TowerInfinite);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentFloor(), 30);
    EXPECT_EQ(page->maxFloor(), 30) << "best floor 29 lists the first thirty floors";
    EXPECT_EQ(textOf(driver, "_tryCountText"), "1/3");
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_enterBtn"));
    ASSERT_TRUE(driver.until("BattleResultTowerInfinite", 120).ok);
    EXPECT_EQ(TowerDataSet::getPlayerTowerInfinite()->try_count, 3);
    driver.wait(5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_continueButton"));
    auto* result = UIManager::get<PopupBattleResultTowerInfinite>(UI::Type::BattleResultTowerInfinite);
    ASSERT_NE(result, nullptr);
    if (TowerDataSet::getPlayerTowerInfinite()->best_floor < result->continueFloor()) {
        ASSERT_TRUE(driver.until("TowerInfiniteNextLv").ok) << "a new floor without a free try asks first";
        driver.wait(0.5);
        EXPECT_EQ(textOf(driver, "Popup-Worldmap_Tower_Infinite_NextLv/_tryCountText"), "0/3");
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_noBtn"));
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::TowerInfiniteNextLv));
    }
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_confirm"));
    ASSERT_TRUE(driver.until("TowerInfinite").ok);
    driver.wait(1);
    // The wheel over the floor list moves it, and the boss block steps aside until a floor is tapped.
    page = UIManager::get<PageTowerInfinite>(UI::Type::TowerInfinite);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->_bossInfo->activeSelf());
    auto* list = page->_stageScroll->gameObject().getComponent<engine::RectTransform>();
    ASSERT_NE(list, nullptr);
    engine::Input::injectPointerMove(list->worldRect().center());
    engine::Input::injectWheel(-120);
    driver.wait(0.5);
    EXPECT_FALSE(page->_bossInfo->activeSelf()) << "the wheel scrolled the floors";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_thisButton", 2));
    driver.wait(0.5);
    EXPECT_TRUE(page->_bossInfo->activeSelf()) << "a tapped floor shows its boss again";
    EXPECT_TRUE(driver.unexpectedErrors().empty());
    // The star shop's floor condition and the floor's mission counter are named as the game names them.
    names.expectNone("the tables and a fight on the endless tower");
}

namespace {
/// From the stage into the endless tower, its roll-back reward claimed and put away.
void enterEndlessTower(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(throughTowerChoice(driver, 1));
    ASSERT_TRUE(driver.until("TowerInfinite").ok);
    driver.wait(1);
    if (UIManager::isActive(UI::Type::PopupMoneyInfo)) {
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_claimBtn"));
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_TRUE(closeRewards(driver));
        driver.wait(1);
    }
}
}  // namespace

// The challenge of either tower holds the back key from the tap on: a started fight does not free it, the page that
// the fight hides keeps it held until it shows again, so a back press under the fight's cover goes nowhere.
TEST(TowersJourney, TheTowersChallengeHoldsTheBackKeyUntilTheFightHidesThePage) {
    struct Case {
        bool endless;
        GameMode ready;
        UI::Type page;
    };
    for (auto [endless, ready, pageType] : {Case{false, GameMode::TowerReady, UI::Type::Tower},
                                            Case{true, GameMode::TowerInfiniteReady, UI::Type::TowerInfinite}}) {
        SCOPED_TRACE(endless ? "the endless tower" : "the sky tower");
        Driver driver(veteranAtTitle());
        if (endless) {
            std::string why;
            ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
            ASSERT_NO_FATAL_FAILURE(enterEndlessTower(driver));
        } else {
            ASSERT_NO_FATAL_FAILURE(openSkyTower(driver));
        }
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_enterBtn"));
        for (int i = 0; i < 600 && CombatMain::gameMode() != ready; ++i) driver.frames(1);
        ASSERT_EQ(CombatMain::gameMode(), ready) << "the start was taken";
        auto* page = UIManager::get<PageWorldmapContents>(pageType);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isBlockBack()) << "the start reply freed the back key";
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}

// With its toggle on, the endless tower's result goes on by itself after its countdown: after a loss, back to the
// tower. The choice is the account's: the next result counts down at once.
TEST(TowersJourney, TheEndlessTowersResultContinuesByItselfOnceItsToggleIsOn) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(enterEndlessTower(driver));
    auto showLoss = [&] {
        UIManager::show(UI::Type::BattleResultTowerInfinite, PopupBattleResultTowerInfinite::makeParam(false, 30, ""));
        driver.wait(0.5);
        return UIManager::get<PopupBattleResultTowerInfinite>(UI::Type::BattleResultTowerInfinite);
    };
    auto* popup = showLoss();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->counting()) << "the toggle starts off";
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_autoToggle"));
    driver.wait(0.2);
    EXPECT_TRUE(popup->counting());
    EXPECT_NE(textOf(driver, "_autoNotice").find("自动战斗"), std::string::npos) << textOf(driver, "_autoNotice");
    driver.wait(3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::BattleResultTowerInfinite)) << "the countdown went back by itself";
    ASSERT_TRUE(driver.until("TowerInfinite").ok);
    driver.wait(1);
    popup = showLoss();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->counting()) << "the account's choice is kept";
    driver.wait(3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::BattleResultTowerInfinite));
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

// The endless tower's ranking shows the player's league and all players with their podiums and the league's
// reward bands; its star shop locks the good of an unreached floor and sells several of another for stars, which
// a restart keeps.
TEST(TowersJourney, TheEndlessTowersRankingAndStarShop) {
    TempFolder dir("towers-journey-endless-shop");
    auto options = veteranAtTitleIn(dir);
    int stars = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(enterEndlessTower(driver));

        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_rankingBtn"));
        ASSERT_TRUE(driver.until("TowerInfiniteRanking").ok);
        driver.wait(1);
        auto* ranking = UIManager::get<PageTowerInfiniteRanking>(UI::Type::TowerInfiniteRanking);
        ASSERT_NE(ranking, nullptr);
        EXPECT_TRUE(ranking->isLeague());
        ASSERT_EQ(ranking->rows().size(), 30u);
        EXPECT_EQ(ranking->rows().front()->league_rank, 1);
        EXPECT_EQ(textOf(driver, "_leagueText"), "Silver league") << "best floor 29 stands in the third league";
        EXPECT_GT(RankingDataSet::myRankingTowerInfinite->league_rank, 3) << "behind the league's leaders";
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Page-Worldmap_Tower_Infinite_Ranking/allToggle"));
        driver.wait(0.5);
        EXPECT_FALSE(ranking->isLeague());
        EXPECT_EQ(ranking->rows().front()->rank, 1);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Page-Worldmap_Tower_Infinite_Ranking/_rewardBtn"));
        ASSERT_TRUE(driver.until("TowerInfiniteRankingReward").ok);
        driver.wait(0.5);
        auto* rewards = UIManager::get<PopupTowerInfiniteRankingReward>(UI::Type::TowerInfiniteRankingReward);
        ASSERT_NE(rewards, nullptr);
        EXPECT_EQ(rewards->bandCount(), 1) << "the third league has one band";
        // The bands sit on rows kept ready from the popup's making; a tap beside the panel closes it.
        int bandRows = 0;
        for (auto& child : rewards->_scroll->content()->gameObject().children())
            bandRows += child->getComponent<features::SlotTowerInfiniteRankingReward>() ? 1 : 0;
        EXPECT_GE(bandRows, PopupTowerInfiniteRankingReward::PooledRows);
        ASSERT_TRUE(driver.tap("Popup-Worldmap_Tower_Infinite_Reward/_dimBtn").ok);
        driver.wait(0.3);
        EXPECT_FALSE(UIManager::isActive(UI::Type::TowerInfiniteRankingReward));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Page-Worldmap_Tower_Infinite_Ranking/_rewardBtn"));
        ASSERT_TRUE(driver.until("TowerInfiniteRankingReward").ok);
        driver.wait(0.5);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Popup-Worldmap_Tower_Infinite_Reward/_closeBtn"));
        driver.wait(0.5);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.until("TowerInfinite").ok);

        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
        ASSERT_TRUE(driver.until("TowerInfiniteShop").ok);
        driver.wait(1);
        stars = TowerDataSet::getPlayerTowerInfinite()->star;
        // The fourth good asks for best floor 30: the tap is refused at once and sends nothing.
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtnText", 3));
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPayItem));
        EXPECT_EQ(TowerDataSet::getPlayerTowerInfiniteShop(1, 4), nullptr);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtnText", 4));
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        auto* pay = UIManager::get<features::PopupMultiPayItem>(UI::Type::MultiPayItem);
        ASSERT_NE(pay, nullptr);
        EXPECT_EQ(pay->_titleText->text(), foundation::Locale::get("TOWER.INFINITE_TITLE_1")) << "the tower's name";
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Popup-MultiPay_Item/_upBtn"));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Popup-MultiPay_Item/_buyBtn"));
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_EQ(TowerDataSet::getPlayerTowerInfinite()->star, stars - 40);
        ASSERT_NE(TowerDataSet::getPlayerTowerInfiniteShop(1, 5), nullptr);
        EXPECT_EQ(TowerDataSet::getPlayerTowerInfiniteShop(1, 5)->buy_count, 2);
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(enterEndlessTower(driver));
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
        ASSERT_TRUE(driver.until("TowerInfiniteShop").ok);
        driver.wait(1);
        EXPECT_EQ(TowerDataSet::getPlayerTowerInfinite()->star, stars - 40);
        ASSERT_NE(TowerDataSet::getPlayerTowerInfiniteShop(1, 5), nullptr);
        EXPECT_EQ(TowerDataSet::getPlayerTowerInfiniteShop(1, 5)->buy_count, 2);
        // A tap beside the panel closes the shop, which has its close button below and no close mark above.
        EXPECT_FALSE(driver.tap("Popup-Worldmap_TowerInfinite_TokenShop/_closeBtn").ok);
        ASSERT_TRUE(driver.tap("Popup-Worldmap_TowerInfinite_TokenShop/_dimBtn").ok);
        driver.wait(0.3);
        EXPECT_FALSE(UIManager::isActive(UI::Type::TowerInfiniteShop));
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
}

// Several of a good bought for stars, which the servers sell while the reply is lost: after the popup the shop
// shows the stars and the goods bought that the servers hold.
TEST(TowersJourney, AStarShopPurchaseWhoseReplyIsLostShowsTheServersStars) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    ASSERT_NO_FATAL_FAILURE(enterEndlessTower(driver));
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_shopBtn"));
    ASSERT_TRUE(driver.until("TowerInfiniteShop").ok);
    driver.wait(1);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_buyBtnText", 4));
    ASSERT_TRUE(driver.until("MultiPayItem").ok);
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Popup-MultiPay_Item/_upBtn"));
    driver.loseReply("tower/infinite_buy");
    ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "Popup-MultiPay_Item/_buyBtn"));
    EXPECT_TRUE(closeErrorPopup(driver));
    driver.wait(1);
    EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    auto bought = TowerDataSet::getPlayerTowerInfiniteShop(1, 5);
    ASSERT_NE(bought, nullptr) << "the goods the servers sold are not shown as bought";
    EXPECT_EQ(bought->buy_count, 2);
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The day's magicite chests from the magicite mine: the chest button asks for confirmation, opens the day's chests
// and shows the result with the magicite above it; a second tap that day only explains that they are gone, also
// after a restart.
TEST(TowersJourney, TheMinesDailyChestsOpenOnceADay) {
    TempFolder dir("towers-journey-daily-chests");
    auto options = veteranAtTitleIn(dir);
    auto enterMine = [](Driver& driver) {
        ASSERT_NO_FATAL_FAILURE(throughWorldmap(driver, "_magiciteMine/_btn"));
        ASSERT_TRUE(driver.until("MagiciteMine").ok);
        driver.wait(1);
    };
    auto magicite = [] { return PlayerDataSet::playerResource()->magicite; };
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(enterMine(driver));
        auto chests = LevelTowerDataSet::getMagiciteChestInfo();
        ASSERT_NE(chests, nullptr) << "the way in asks for the day's chests";
        EXPECT_TRUE(chests->claimable);
        EXPECT_EQ(textOf(driver, "_dailyRewardText"), "1") << "floor 9 grants one chest a day";
        // The count reads beside the chest on the button's middle line, as the page's other counts do.
        auto* count = driver.find("_dailyRewardText");
        auto* button = driver.find("_dailyRewardBtn");
        ASSERT_TRUE(count && button);
        auto c = count->getComponent<engine::RectTransform>()->worldRect();
        auto b = button->getComponent<engine::RectTransform>()->worldRect();
        EXPECT_NEAR(c.center().y, b.center().y, 4) << "the chest count sits off the button's middle";
        EXPECT_GT(c.x, b.x + b.w / 3) << "the count stands after the chest";
        BBNumber before = magicite();
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_dailyRewardBtn"));
        ASSERT_TRUE(driver.until("CommonPopup").ok);
        driver.wait(0.5);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_yesBtn"));
        ASSERT_TRUE(driver.until("MagiciteMineDailyReward").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        auto* popup = UIManager::get<PopupMagiciteMineDailyReward>(UI::Type::MagiciteMineDailyReward);
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->isPreview());
        EXPECT_EQ(magicite(), before + BBNumber(5000));
        EXPECT_FALSE(LevelTowerDataSet::getMagiciteChestInfo()->claimable);
        EXPECT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "PopupWorldmapMagiciteMineDailyReward/_confirmBtn"));
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::MagiciteMineDailyReward)) << "the result's confirm closes it";
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_NO_FATAL_FAILURE(enterMine(driver));
        BBNumber before = magicite();
        ASSERT_NO_FATAL_FAILURE(tapOrFail(driver, "_dailyRewardBtn"));
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::CommonPopup)) << "the day's chests are gone: a toast, no question";
        EXPECT_EQ(LevelTowerDataSet::getPlayerDaily()->daily_claimed, 1);
        EXPECT_EQ(magicite(), before);
        EXPECT_TRUE(driver.unexpectedErrors().empty()) << driver.unexpectedErrors().front();
    }
}

}  // namespace towers_journey
