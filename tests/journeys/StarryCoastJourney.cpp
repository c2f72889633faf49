// The starry coast as the veteran plays it: the world map's shovels, the board under the page, a dig that takes a
// shovel and a dig, a dig that turns up a relic piece and its popup a second later, the coast gun that spares the
// digs, and a restart that keeps it all. Then a map's life: another map chosen, all its pieces dug up, the finish
// that opens the next maps, the research and a sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/text/Label.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/starry_coast/scene/StarryCoastMain.h"
#include "features/contents/starry_coast/screens/StarryCoastScreens.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace starry_coast_journey {

using namespace features;
using namespace testing_support;
using D = StarryCoastDataSet;
using foundation::MM;
using foundation::MMKey;

namespace {

std::string text(Driver& driver, const std::string& name) {
    auto* o = driver.find(name);
    auto* label = o ? o->getComponent<engine::Label>() : nullptr;
    return label ? label->plainText() : std::string("<none>");
}

std::string tileName(CoastPoint p) {
    return "coast_tile_" + std::to_string(static_cast<int>(p.x)) + "_" + std::to_string(static_cast<int>(p.y));
}

bool enterCoast(Driver& driver, std::string* why, const std::string& ticket = "7 / 10") {
    if (!signInForHeroes(driver, why, 4)) return false;
    UIManager::HideAllPopup();
    driver.wait(0.5);
    if (!driver.tap("_worldmapBtn").ok || !driver.until("Worldmap").ok) {
        *why = "the world map did not open";
        return false;
    }
    driver.wait(1);
    auto shovels = text(driver, "_starryCoast/_ticketText");
    if (shovels != ticket) {
        *why = "the world map shows " + shovels + " shovels";
        return false;
    }
    auto tap = driver.tap("_starryCoast/_btn");
    if (!tap.ok || !driver.until("StarryCoast").ok) {
        *why = "the coast did not open: " + tap.output;
        return false;
    }
    bool built = waitUntil(
        driver, [] { return StarryCoastMain::Instance() && StarryCoastMain::Instance()->tileCount() > 0; }, 10);
    driver.wait(1);
    if (!built) *why = "the board was not laid out";
    return built;
}

/// A tile still standing, with nothing on or under it but sand.
std::optional<CoastPoint> plainTile() {
    for (auto& [p, tile] : D::GetPlayerTiles())
        if (tile->hp > 0 && !D::GetPlayerRelicTile(p) && !D::GetPlayerObstacleTile(p) && !D::GetPlayerRewardTile(p))
            return p;
    return std::nullopt;
}

std::optional<CoastPoint> hiddenPiece() {
    for (auto& piece : D::GetPlayerRelicTileList())
        if (!piece->is_get && !D::GetPlayerObstacleTile(piece->point)) return piece->point;
    return std::nullopt;
}

int shovels() { return D::Player ? D::Player->coast_shovel : -1; }
int digsLeft() { return D::PlayerMap ? D::PlayerMap->current_hp : -1; }
int piecesFound() { return D::GetRelicCount(); }

int shovelNotices = 0;
void countShovelNotice() { ++shovelNotices; }

/// Digs up every piece of the map still hidden, closing each piece's popup.
void digAllPieces(Driver& driver) {
    for (int guard = 0; guard < 6; ++guard) {
        auto piece = hiddenPiece();
        if (!piece) return;
        ASSERT_TAP(driver.tap(tileName(*piece)));
        ASSERT_TRUE(driver.until("StarryCoastRelicReward", 5).ok);
        driver.wait(1);
        ASSERT_TAP(driver.tap("Popup-RewardList_Coast/_closeBtn"));
        driver.wait(0.8);
    }
}

}  // namespace

TEST(StarryCoastJourney, TheVeteranDigsFindsAPieceFiresTheGunAndKeepsItAfterARestart) {
    TempFolder dir("coast-journey");
    auto options = veteranAtTitleIn(dir);
    int shovelsAfter = 0, digsAfter = 0, piecesAfter = 0;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterCoast(driver, &why)) << why;
        shot(driver, "coast-board");
        EXPECT_EQ(text(driver, "_shovelText"), "7 / 10");
        EXPECT_FALSE(text(driver, "_shovelTimeText").empty()) << "the next shovel counts down";
        EXPECT_EQ(text(driver, "_hpText"), "12 / 20");

        // A tap on the page's buttons never digs.
        auto plain = plainTile();
        ASSERT_TRUE(plain);
        auto* tile = StarryCoastMain::Instance()->TileAt(*plain);
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->m_isActive);
        ASSERT_TAP(driver.tap(tileName(*plain)));
        driver.wait(1.5);
        EXPECT_EQ(shovels(), 6);
        EXPECT_EQ(text(driver, "_shovelText"), "6 / 10");
        EXPECT_EQ(text(driver, "_hpText"), "11 / 20");
        EXPECT_FALSE(tile->m_isActive) << "the dug-out tile takes no more taps";

        // A hidden piece: a second after the dig its popup shows it, and closing it counts one more found.
        int found = piecesFound();
        auto piece = hiddenPiece();
        ASSERT_TRUE(piece);
        ASSERT_TAP(driver.tap(tileName(*piece)));
        driver.wait(0.6);
        EXPECT_FALSE(UIManager::isActive(UI::Type::StarryCoastRelicReward)) << "the piece shows itself first";
        ASSERT_TRUE(driver.until("StarryCoastRelicReward", 3).ok);
        driver.wait(1);
        shot(driver, "coast-piece");
        ASSERT_TAP(driver.tap("Popup-RewardList_Coast/_closeBtn"));
        driver.wait(0.8);
        EXPECT_EQ(piecesFound(), found + 1);
        auto* page = UIManager::get<PageStarryCoast>(UI::Type::StarryCoast);
        ASSERT_NE(page, nullptr);

        // The gun: on, one shot takes a charge and no dig.
        ASSERT_TAP(driver.tap("_gunBtn"));
        EXPECT_TRUE(StarryCoastMain::Instance()->isCoastGunState);
        EXPECT_EQ(text(driver, "_gunCountText"), foundation::Locale::get("COAST.GUN_USE_CANCEL"));
        int digs = digsLeft();
        auto target = plainTile();
        ASSERT_TRUE(target);
        ASSERT_TAP(driver.tap(tileName(*target)));
        driver.wait(1.5);
        EXPECT_EQ(D::Player->coast_gun, 1);
        EXPECT_EQ(digsLeft(), digs) << "the gun spares the digs";
        EXPECT_TRUE(StarryCoastMain::Instance()->isCoastGunState) << "the gun stays aimed";

        // A shot and a dig the servers drop: a popup each, nothing spent, and the board answers the next tap.
        auto spare = plainTile();
        ASSERT_TRUE(spare);
        driver.fail("starry_coast/coast_gun", 500);
        ASSERT_TAP(driver.tap(tileName(*spare)));
        EXPECT_TRUE(closeErrorPopup(driver)) << "the dropped shot is told";
        EXPECT_FALSE(StarryCoastMain::Instance()->tileTouchLock) << "the board is free again";
        EXPECT_EQ(D::Player->coast_gun, 1);
        ASSERT_TAP(driver.tap("_gunBtn"));
        EXPECT_FALSE(StarryCoastMain::Instance()->isCoastGunState);
        int shovelsBefore = shovels();
        driver.fail("starry_coast/select_tile", 500);
        ASSERT_TAP(driver.tap(tileName(*spare)));
        EXPECT_TRUE(closeErrorPopup(driver)) << "the dropped dig is told";
        EXPECT_FALSE(StarryCoastMain::Instance()->tileTouchLock);
        EXPECT_EQ(shovels(), shovelsBefore);
        ASSERT_TAP(driver.tap(tileName(*spare)));
        driver.wait(1.5);
        EXPECT_EQ(shovels(), shovelsBefore - 1) << "the next tap digs";
        shovelsAfter = shovels();
        digsAfter = digsLeft();
        piecesAfter = piecesFound();

        // Back to the world map: the scene goes and the map shows the shovels.
        ASSERT_TAP(driver.tap("_closeBtn"));
        ASSERT_TRUE(driver.until("Worldmap").ok);
        ASSERT_TRUE(waitUntil(driver, [] { return StarryCoastMain::Instance() == nullptr; }, 10));
        driver.wait(1);
        EXPECT_EQ(text(driver, "_starryCoast/_ticketText"), std::to_string(shovelsAfter) + " / 10");
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterCoast(driver, &why, std::to_string(shovelsAfter) + " / 10")) << why;
        EXPECT_EQ(shovels(), shovelsAfter);
        EXPECT_EQ(digsLeft(), digsAfter);
        EXPECT_EQ(piecesFound(), piecesAfter);

        // The shovel countdown: a due time already past shows a zero and adds nothing; a countdown that ends adds
        // one shovel on this page alone and counts down to the next.
        auto tick = D::GetConst()->coast_shovel_tick;
        auto now = foundation::TimeControl::getCurrentServerTime();
        D::Player->last_coast_shovel_at = now - tick - 5;
        MM::pub(MMKey::ChangeCoastShovel);
        driver.wait(1.5);
        EXPECT_EQ(text(driver, "_shovelTimeText"), "00:00:00");
        EXPECT_EQ(shovels(), shovelsAfter) << "a past due time adds nothing";
        D::Player->last_coast_shovel_at = foundation::TimeControl::getCurrentServerTime() - tick + 2;
        MM::pub(MMKey::ChangeCoastShovel);
        shovelNotices = 0;
        MM::sub(MMKey::ChangeCoastShovel, &countShovelNotice);
        driver.wait(3.5);
        MM::unsub(MMKey::ChangeCoastShovel, &countShovelNotice);
        EXPECT_EQ(shovels(), shovelsAfter + 1);
        EXPECT_EQ(text(driver, "_shovelText"), std::to_string(shovelsAfter + 1) + " / 10");
        EXPECT_NE(text(driver, "_shovelTimeText"), "00:00:00") << "the next shovel counts down";
        EXPECT_EQ(shovelNotices, 0) << "the page draws its own shovel once, telling no one";

        // Home: the page goes at once, then the way home runs and lets the coast's scene go.
        ASSERT_TAP(driver.tap("_homeBtn"));
        EXPECT_FALSE(UIManager::isActive(UI::Type::StarryCoast)) << "the page hides before the way home begins";
        ASSERT_TRUE(driver.until("StageMain").ok);
        ASSERT_TRUE(waitUntil(driver, [] { return StarryCoastMain::Instance() == nullptr; }, 10));
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}

TEST(StarryCoastJourney, AMapIsChangedDugOutAndFinishedWhichOpensTheNextMaps) {
    TempFolder dir("coast-life-journey");
    Driver driver(veteranAtTitleIn(dir));
    std::string why;
    ASSERT_TRUE(enterCoast(driver, &why)) << why;

    // Research: a level for coast coins, then the list shows the next level.
    ASSERT_TAP(driver.tap("_researchBtn"));
    ASSERT_TRUE(driver.until("StarryCoastResearch").ok);
    driver.wait(0.5);
    {
        auto* cost = driver.find("_costText");
        auto* label = cost ? cost->getComponent<engine::Label>() : nullptr;
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text().rfind("<sprite name=icon_resultitem_1702_s> ", 0), 0u)
            << "a level's cost reads as coast coins with their icon: " << label->text();
    }
    int coins = D::Player->coast_coin;
    ASSERT_TAP(driver.tap("_levelUpBtn"));
    driver.wait(1);
    EXPECT_LT(D::Player->coast_coin, coins);
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.5);

    // Another map: the warning, the finish, then the choice of the next map.
    ASSERT_TAP(driver.tap("_changeBtn"));
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("StarryCoastFinish", 5).ok);
    ASSERT_TRUE(driver.until("StarryCoastLevel", 5).ok);
    driver.wait(1);
    EXPECT_TRUE(driver.back().ok);
    EXPECT_TRUE(UIManager::isActive(UI::Type::StarryCoastLevel)) << "only a new map leads out";
    // Cancer Normal, one step up: Hard, which Normal's clear opens.
    ASSERT_TAP(driver.tap("_nextDifficultyBtn"));
    EXPECT_EQ(text(driver, "_difficultyText"), D::GetCoastDifficultyStr(CoastDifficulty::Hard));
    ASSERT_TAP(driver.tap("_createBtn"));
    ASSERT_TRUE(driver.until("StarryCoastStart", 5).ok);
    ASSERT_TRUE(waitUntil(driver, [] { return !UIManager::isActive(UI::Type::StarryCoastStart); }, 5));
    driver.wait(1);
    ASSERT_TRUE(D::PlayerMap);
    EXPECT_EQ(D::PlayerMap->map_id, 13);
    EXPECT_EQ(text(driver, "_hpText"), "20 / 20");

    // Every piece dug up while digs remain: finish now, which clears the map and opens the next one.
    digAllPieces(driver);
    ASSERT_TRUE(driver.until("StarryCoastComplete", 5).ok);
    driver.wait(1);
    shot(driver, "coast-complete");
    ASSERT_TAP(driver.tap("_finishBtn"));
    ASSERT_TRUE(driver.until("StarryCoastFinish", 5).ok);
    ASSERT_TRUE(driver.until("StarryCoastOpening", 5).ok);
    EXPECT_EQ(D::UnlockMapList, std::vector<int>{14});
    driver.wait(1);
    ASSERT_TAP(driver.tap("Popup-WorldMap_Coast_Opening/_closeBtn"));
    ASSERT_TRUE(driver.until("StarryCoastLevel", 5).ok);
    driver.wait(1);
    EXPECT_TRUE(D::UnlockMapList.empty());

    // Back to Normal, cleared before: a sweep takes its pieces at once and leads to the next choice.
    ASSERT_TAP(driver.tap("_prevDifficultyBtn"));
    ASSERT_TAP(driver.tap("_createBtn"));
    ASSERT_TRUE(driver.until("StarryCoastStart", 5).ok);
    ASSERT_TRUE(waitUntil(driver, [] { return !UIManager::isActive(UI::Type::StarryCoastStart); }, 5));
    driver.wait(1);
    int before = shovels();
    ASSERT_TAP(driver.tap("_sweepBtn"));
    ASSERT_TRUE(driver.until("CommonPopupPay", 5).ok);
    driver.wait(1);
    ASSERT_TAP(driver.tap("_confirmBtn"));
    ASSERT_TRUE(driver.until("StarryCoastRelicReward", 5).ok);
    driver.wait(1);
    EXPECT_NE(shovels(), before) << "the sweep's price is paid";
    EXPECT_TRUE(D::PlayerMap->is_finish);
    ASSERT_TAP(driver.tap("Popup-RewardList_Coast/_closeBtn"));
    ASSERT_TRUE(driver.until("RewardList", 5).ok);
    driver.wait(3);
    ASSERT_TAP(tapUnder(driver, "_closeBtn", "Popup-RewardList", 0, 0.4));
    ASSERT_TRUE(driver.until("StarryCoastLevel", 5).ok);
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

TEST(StarryCoastJourney, ALockedCoastAsksForItsPageAndAnswersWithTheLockToast) {
    TempFolder dir("coast-locked-journey");
    auto options = returningAtTitle();
    options.dataDir = dir.string();
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TAP(driver.tap("_worldmapBtn"));
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1);
    ASSERT_FALSE(ContentsDataSet::IsContentsUnlock(ContentsType::StarryCoast));
    EXPECT_EQ(text(driver, "_starryCoast/_lockInfoText"), ContentsDataSet::GetLockMessage(ContentsType::StarryCoast));
    int asked = driver.sent("game/starry_coast/page").count;
    ASSERT_TAP(driver.tap("_starryCoast/_btn"));
    driver.wait(0.5);
    EXPECT_EQ(driver.sent("game/starry_coast/page").count, asked + 1) << "the page is asked for even while locked";
    EXPECT_NE(driver.tree().find(ContentsDataSet::GetLockToastMessage(ContentsType::StarryCoast)), std::string::npos);
    driver.wait(2);
    EXPECT_EQ(StarryCoastMain::Instance(), nullptr) << "the coast stays closed";
    EXPECT_TRUE(ContentsDataSet::IsWorldmapContentsAccess(ContentsType::StarryCoast)) << "the visit is recorded";
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

/// The levels of every research, as the client holds them and as the servers do.
std::pair<std::vector<int64_t>, std::vector<int64_t>> researchLevels(Driver& driver) {
    std::pair<std::vector<int64_t>, std::vector<int64_t>> levels;
    for (auto& row : D::GetResearchModelList()) {
        auto mine = D::GetPlayerResearch(row->id);
        levels.first.push_back(mine ? mine->level : 0);
        levels.second.push_back(std::max<int64_t>(
            0, serverRowValue(driver, "player_starry_coast_research", "research_id", row->id, "level")));
    }
    return levels;
}

// A shovel purchase and a research level, each with its reply lost and then cut short after the servers made it:
// after the one popup the coast shows the servers' shovels, purchases, research and holdings.
TEST(StarryCoastJourney, PaymentsWhoseRepliesAreLostShowTheServersRecords) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(enterCoast(driver, &why)) << why;
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "shovel, cut short" : "shovel, lost");
        int64_t bought = serverValue(driver, "player_starry_coast", "buy_coast_shovel_count");
        driver.loseReply("starry_coast/buy_coast_shovel", cut);
        ASSERT_TAP(tapOnScreen(driver, "StarryCoast", "_buyShovelBtn"));
        ASSERT_TRUE(driver.until("CommonPopupPay").ok);
        driver.wait(0.5);
        ASSERT_TAP(tapUnder(driver, "_confirmBtn", "Popup-CommonPay", 0, 0.4));
        EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        ASSERT_EQ(serverValue(driver, "player_starry_coast", "buy_coast_shovel_count"), bought + 1);
        EXPECT_EQ(D::Player->buy_coast_shovel_count, bought + 1);
        EXPECT_EQ(D::Player->coast_shovel, serverValue(driver, "player_starry_coast", "coast_shovel"));
        EXPECT_EQ(text(driver, "_shovelText").rfind(std::to_string(D::Player->coast_shovel), 0), 0u)
            << text(driver, "_shovelText");
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    }
    ASSERT_TAP(driver.tap("_researchBtn"));
    ASSERT_TRUE(driver.until("StarryCoastResearch").ok);
    driver.wait(0.5);
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "research, cut short" : "research, lost");
        auto before = researchLevels(driver).second;
        driver.loseReply("starry_coast/research_level_up", cut);
        // The first research, then the second: the coins the servers left pay for the second's first level.
        ASSERT_TAP(driver.tap("_levelUpBtn", cut ? 1 : 0));
        EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
        driver.wait(1);
        auto [shown, held] = researchLevels(driver);
        ASSERT_NE(held, before) << "the servers raised a research";
        EXPECT_EQ(shown, held);
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

#undef ASSERT_TAP

}  // namespace starry_coast_journey
