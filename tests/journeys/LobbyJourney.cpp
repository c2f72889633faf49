#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/CombatLobbyObject.h"
#include "features/battle/view/DummyShipObject.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace lobby_journey {

using namespace features;
using namespace testing_support;

namespace {

CombatLobbyObject* lounge() {
    auto* lobby = CombatLobbyMain::instance();
    return lobby && lobby->lobbyFieldManager ? lobby->lobbyFieldManager->combatLobbyObj.tryGet() : nullptr;
}

/// The lounge's standing figures: the captain's first, then the heroes' ids in slot order (0 for an empty place).
std::vector<int> standing() {
    std::vector<int> out;
    auto* l = lounge();
    if (!l) return out;
    for (size_t i = 0; i < l->viewList.size(); ++i) {
        auto* v = l->viewList[i].tryGet();
        bool shown = v && v->isActive && v->skelObject && v->skelObject->activeSelf();
        out.push_back(!shown ? 0 : i == 0 ? -1 : v->currentHeroId);
    }
    return out;
}

int heroesStanding() {
    int n = 0;
    for (int id : standing()) n += id > 0;
    return n;
}

/// Edits the awakening's party in the party page with the given buttons, then saves.
void editParty(Driver& driver, std::initializer_list<const char*> buttons) {
    ASSERT_TRUE(driver.tap("_formationBtn").ok);
    ASSERT_TRUE(driver.until("PartyEdit").ok);
    skipIntro(driver);
    for (const char* b : buttons) ASSERT_TRUE(driver.tap(b).ok) << b;
    ASSERT_TRUE(driver.tap("_saveBtn").ok);
    driver.wait(2);
}
}  // namespace

// The captain's awakening trial from the world map: the temple lounge shows the captain and the party, the
// figures follow the party as it is edited, the fight opens with its banner and HUDs and plays at double speed,
// and confirming its result brings the lounge back. After a restart the world map's button opens it again.
TEST(LobbyJourney, TheTempleLoungeShowsThePartyFightsAndComesBack) {
    TempFolder dir("lobby-journey");
    testing_support::DriverOptions options;
    options.account = "veteran";
    options.dataDir = dir.string();
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        EXPECT_FALSE(CombatLobbyMain::isLobbyState());
        ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
        ASSERT_TRUE(driver.until("Worldmap").ok);
        driver.wait(1);
        auto enter = driver.tap("_sanctuary/_btn");
        ASSERT_TRUE(enter.ok) << enter.output;
        // A second entry while the lobby is being built is dropped, its follow-up with it.
        ASSERT_TRUE(CombatLobbyMain::isLobbyMaking());
        bool secondRan = false;
        CombatLobbyMain::EnterLobby(
            CombatLobbyMain::MakeBaseParam(GameMode::CaptainPromoteReady, PartyType::CaptainPromote,
                                           UI::Type::CaptainPromoteBattle, nullptr),
            [&secondRan] { secondRan = true; });
        ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok);
        skipIntro(driver);
        driver.wait(1);
        ASSERT_TRUE(CombatLobbyMain::isLobbyState());
        EXPECT_FALSE(CombatLobbyMain::isLobbyMaking()) << "the build ends once the page is up";
        EXPECT_FALSE(secondRan);
        EXPECT_FALSE(UIManager::isActive(UI::Type::CaptainPromoteBattle));
        ASSERT_NE(lounge(), nullptr);
        auto* lobby = CombatLobbyMain::instance();
        EXPECT_EQ(lobby->lobbyFieldManager->curFieldKey, "combat_lobby/lounge_temple_awaken.prefab");
        EXPECT_EQ(lobby->lobbyCameraManager->m_curCamMode, CamMode::ArenaLounge);
        EXPECT_EQ(standing().at(0), -1) << "the captain stands in the lounge";
        EXPECT_TRUE(CombatMain::isPlaying() || CombatMain::isStageChangeProc()) << "the stage runs on behind";
        shot(driver, "lobby-temple");

        // An emptied party leaves the captain alone with the spark over the open places; the auto line-up fills
        // the lounge again.
        editParty(driver, {"_resetBtn"});
        ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok);
        driver.wait(1);
        EXPECT_EQ(heroesStanding(), 0);
        EXPECT_TRUE(lounge()->emptySlotAlarmPlaying());
        auto* before = lounge();
        editParty(driver, {"_autoSetBtn"});
        ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok);
        driver.wait(1);
        EXPECT_EQ(lounge(), before) << "the same content keeps its lounge";
        int heroes = 0;
        for (auto& h : PartyDataSet::GetPartyHeroList(PartyType::CaptainAwaken)) heroes += h->hero_id > 0 ? 1 : 0;
        ASSERT_GT(heroes, 0);
        EXPECT_EQ(heroesStanding(), heroes) << "each hero of the party stands in the lounge";
        shot(driver, "lobby-temple-party");

        // The fight: the lobby goes, the banner and the HUDs come, the speed doubles.
        ASSERT_TRUE(driver.tap("_battleStartBtn").ok);
        driver.wait(0.5);
        if (driver.find("_yesBtn")) ASSERT_TRUE(driver.tap("_yesBtn").ok);
        for (int i = 0; i < 100 && CombatLobbyMain::isLobbyState(); ++i) driver.wait(0.1);
        EXPECT_FALSE(CombatLobbyMain::isLobbyState()) << "the fight leaves the lobby";
        ASSERT_TRUE(driver.until("BattleInfo").ok);
        // The speed remembered from an earlier fight may be double already: a tap halves it, the next doubles it.
        auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo);
        ASSERT_NE(hud, nullptr);
        bool wasFast = hud->useFastMode;
        auto speed = driver.tap("spdModeBtn");
        ASSERT_TRUE(speed.ok) << speed.output;
        EXPECT_NE(hud->useFastMode, wasFast);
        if (!hud->useFastMode) ASSERT_TRUE(driver.tap("spdModeBtn").ok);
        for (int i = 0; i < 300 && !CombatMain::isPlaying(); ++i) driver.frames(1);
        ASSERT_TRUE(CombatMain::isPlaying());
        driver.frames(2);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 2.f) << "the speed button doubles the pace";
        EXPECT_TRUE(UIManager::isActive(UI::Type::BattleInfo_Enemy)) << "the foes' HUD stands over the fight";
        shot(driver, "lobby-fight");
        ASSERT_TRUE(waitFor(driver, "BattleResultCaptainAwakenBattle")) << "the fight never ended";
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_confirm").ok);
        ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok);
        skipIntro(driver);
        driver.wait(1);
        EXPECT_TRUE(CombatLobbyMain::isLobbyState()) << "the result returns to the lounge";
        EXPECT_EQ(CombatMain::gameMode(), GameMode::Stage);
        EXPECT_EQ(standing().at(0), -1);

        // Back to the world map: the lobby goes and the stage shows again.
        ASSERT_TRUE(driver.back().ok);
        // The page first brings the world map up to date; the lounge's scene goes a frame after the lobby.
        for (int i = 0; i < 50 && (CombatLobbyMain::isLobbyState() || !CombatMain::stageViewEnable); ++i)
            driver.wait(0.1);
        EXPECT_FALSE(CombatLobbyMain::isLobbyState());
        EXPECT_TRUE(CombatMain::stageViewEnable);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        ASSERT_TRUE(driver.tap("_worldmapBtn").ok);
        ASSERT_TRUE(driver.until("Worldmap").ok);
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_sanctuary/_btn").ok);
        ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok);
        driver.wait(1);
        EXPECT_TRUE(CombatLobbyMain::isLobbyState());
        EXPECT_GT(heroesStanding(), 0) << "the edited party is still there after a restart";
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace lobby_journey
