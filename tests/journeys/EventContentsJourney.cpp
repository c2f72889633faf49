// The event contents with real taps: the seven-day missions button opens the event page on the running mission's
// panel, and its back key leaves it; the dungeon event's floors are fought, swept and remembered, and its sweep and
// fight whose replies are lost leave the floor page showing the servers' tickets and floors.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/events/contents/battle/CombatEventDungeonStates.h"
#include "features/events/contents/screens/EventBonusPopups.h"
#include "features/events/contents/screens/PageEvent.h"
#include "features/events/contents/screens/PageEventDungeon.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/period/PanelPeriodMission.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/UIStageMain.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"
#include "support/TrackedNames.h"

namespace event_contents_journey {

using namespace features;
using namespace testing_support;

namespace {

/// Opens the event page as the veteran does: the newcomer contest's hub stands in for the main stage's
/// period-mission button while the contest runs, and its seven-day missions button opens the page.
bool openEventPage(Driver& driver, std::string* why) {
    auto tap = tapPast(driver, "_RookieKingBtn");
    if (tap.ok && driver.until("PageRookieKingEnter").ok) {
        driver.wait(1);
        tap = tapOnScreen(driver, "PageRookieKingEnter", "_leftBtn1");
    } else {
        tap = tapOnScreen(driver, "StageMain", "_thisBtn");
    }
    if (!tap.ok || !driver.until("Event").ok) {
        *why = "the event page did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

}  // namespace

TEST(EventContentsJourney, TheSevenDayMissionsOpenTheEventPageAcrossARestart) {
    TempFolder dir("event-contents-journey");
    auto options = veteranAtTitleIn(dir.path());
    int day = 0;
    for (int run = 0; run < 2; ++run) {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ASSERT_TRUE(openEventPage(driver, &why)) << why;
        auto* page = UIManager::get<PageEvent>(UI::Type::Event);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->_panelPeriodMission);
        auto* panel = page->_panelPeriodMission.get();
        ASSERT_NE(panel->gameEvent, nullptr) << "the page shows the mission the button stands for";
        EXPECT_TRUE(panel->gameObject().activeInHierarchy());
        EXPECT_FALSE(panel->detailRows().empty()) << "the day's missions are listed";
        // Each listed mission shows: its slot finds the player's state and count that the page's reply brought.
        EXPECT_FALSE(panel->gameObject().getComponentsInChildren<SlotPeriodMissionDetail>().empty())
            << "the day's missions show";
        // A mission's claim is greyed by its state's look until it is met (the veteran's third day: the log-in is,
        // the stage boss is not).
        int usable = 0, greyed = 0;
        for (auto* slot : panel->gameObject().getComponentsInChildren<SlotPeriodMissionDetail>()) {
            if (!slot->gameObject().activeInHierarchy()) continue;
            bool met = slot->_stateTypeSetting->currentId == static_cast<int>(MissionState::CanClear);
            bool grey = slot->_getRewardBtn->gameObject().getComponent<engine::Image>()->grey;
            EXPECT_EQ(grey, !met) << slot->_descText->plainText();
            ++(grey ? greyed : usable);
        }
        if (run == 0) EXPECT_TRUE(usable > 0 && greyed > 0) << usable << " usable, " << greyed << " greyed";
        shot(driver, "seven-day-missions");
        if (run == 0)
            day = panel->currentDay();
        else
            EXPECT_EQ(panel->currentDay(), day);
        ASSERT_TRUE(driver.tap("_backBtn").ok);
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::Event));
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}

namespace {

Ref<PlayerEventDungeon> dungeon() { return EventDataSet::_playerEventDungeon; }

/// From the main stage to the dungeon event's floor page through the world map's button.
bool openDungeon(Driver& driver, std::string* why) {
    auto map = tapPast(driver, "_worldmapBtn");
    if (!map.ok || !driver.until("Worldmap").ok) {
        *why = "no world map: " + map.output;
        return false;
    }
    driver.wait(1);
    auto enter = driver.tap("_eventDungeon/_btn");
    if (!enter.ok || !driver.until("EventDungeon", 20).ok) {
        *why = "the dungeon's floor page did not open: " + enter.output;
        return false;
    }
    driver.wait(1);
    return true;
}

}  // namespace

// The dungeon event: from the world map to the floor page (five tickets), the first floor's fight with the boss's
// level bar to a clear, the result, back to the floors, a sweep of two, fast mode on. After a restart the floor is
// marked cleared, two tickets are left and the next fight runs at double speed.
TEST(EventContentsJourney, TheDungeonsFirstFloorIsClearedSweptAndRemembered) {
    TempFolder dir("event-dungeon-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openDungeon(driver, &why)) << why;
        ASSERT_TRUE(dungeon());
        EXPECT_EQ(dungeon()->dungeon_ticket, 5);
        auto* page = UIManager::get<PageEventDungeon>(UI::Type::EventDungeon);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentFloor(), 1);
        EXPECT_FALSE(page->_clearObj->activeSelf());

        // The floor's bonus heroes, each with the dungeon bonus its grade gives.
        ASSERT_TRUE(driver.tap("_bonusInfoBtn").ok);
        ASSERT_TRUE(driver.until("PopupEventDungeonHeroBonus").ok);
        driver.wait(0.5);
        EXPECT_TRUE(driver.find("_normalText") != nullptr);
        ASSERT_TRUE(tapBeside(driver, "PopupEventDungeonHeroBonus").ok);
        driver.wait(0.5);

        // A bonus hero's portrait opens the hero's page over the floors, and closing it comes back to them.
        ASSERT_TRUE(driver.tap("_objHeroCircleList/_thisBtn").ok);
        ASSERT_TRUE(driver.until("HeroInfo").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.back().ok);
        ASSERT_TRUE(driver.until("EventDungeon", 5).ok) << "the floors were let go under the hero page";
        EXPECT_FALSE(UIManager::isActive(UI::Type::HeroInfo));
        driver.wait(0.5);

        // A sweep of an uncleared floor is refused without a request.
        takeRequestsOf(driver, "");
        ASSERT_TRUE(driver.tap("_sweepBtn").ok);
        driver.wait(0.5);
        EXPECT_EQ(takeRequestsOf(driver, "event/dungeon_sweep"), 0);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupMultiPayEventDungeon));

        auto tracked = testing_support::TrackedNames::listen();
        ASSERT_TRUE(driver.tap("_battleBtn").ok);
        driver.wait(0.5);
        if (driver.find("_yesBtn")) ASSERT_TRUE(driver.tap("_yesBtn").ok);
        for (int i = 0; i < 600 && CombatMain::gameMode() != GameMode::EventDungeon; ++i) driver.frames(1);
        ASSERT_EQ(CombatMain::gameMode(), GameMode::EventDungeon);
        // The ready state only covers the switch: the lobby is left as the fight begins, and the fight sets its
        // field up after its hold.
        EXPECT_FALSE(foundation::SceneManager::IsSceneActive(foundation::SceneType::combat_lobby));
        const auto& enemies = CombatMain::instance()->m_enemyGroup.GetAllUnitList();
        EXPECT_TRUE(enemies.empty() || !dynamic_cast<EventDungeonBossUnit*>(enemies.front().tryGet()))
            << "the boss comes after the hold";
        auto running = EventDataSet::getNowDungeonModel();
        ASSERT_TRUE(running && !running->dungeon_bgm_key.empty());
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::BossMain_Wasteland)) << "the fight holds a second under the cover";
        EXPECT_NE(foundation::SoundManager::currentBgm(), running->dungeon_bgm_key)
            << "the fight's music waits for its screens";
        // The boss's bar opens over what the top layer holds, keeping it: nothing is there in the dungeon, so a
        // stage screen stands in for it here.
        UIManager::show(UI::Type::StageMain);
        ASSERT_TRUE(driver.until("BossMain_Wasteland", 30).ok) << "the boss's level bar";
        driver.wait(0.2);
        EXPECT_TRUE(UIManager::isActive(UI::Type::StageMain)) << "the bar keeps the top layer's screen behind it";
        UIManager::hide(UI::Type::StageMain);
        EXPECT_EQ(foundation::SoundManager::currentBgm(), running->dungeon_bgm_key);
        testing_support::TrackedNames::stop(tracked);
        for (const auto& name : tracked->names)
            EXPECT_EQ(name.find("log_game_mode_"), std::string::npos) << name << ": the dungeon's fight tracks no mode";
        ASSERT_TRUE(driver.until("BattleInfo").ok);
        for (int i = 0; i < 300 && !CombatMain::isPlaying(); ++i) driver.frames(1);
        // Fast mode on, whatever an earlier run left.
        if (auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo)) {
            bool wasFast = hud->useFastMode;
            ASSERT_TRUE(driver.tap("spdModeBtn").ok);
            if (wasFast) ASSERT_TRUE(driver.tap("spdModeBtn").ok);
        }
        auto* bar = driver.find("_levelText");
        if (bar) EXPECT_NE(bar->getComponent<engine::Label>()->plainText().find("Lv."), std::string::npos);
        ASSERT_TRUE(driver.until("BattleResultEventDungeon", 90).ok);
        auto* result = UIManager::get<PopupBattleResultEventDungeon>(UI::Type::BattleResultEventDungeon);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->_isWin) << "the veteran clears the first floor";
        EXPECT_TRUE(dungeon()->isCanSweep(1));
        EXPECT_EQ(dungeon()->dungeon_ticket, 4);
        driver.wait(1);
        ASSERT_TRUE(driver.tap("_confirm").ok);
        ASSERT_TRUE(driver.until("EventDungeon", 30).ok);
        driver.wait(2);
        UIManager::HideAllPopup();  // the floor's first cutscene, if it plays, is not this journey's
        driver.wait(0.5);

        // A tap beside the count's panel closes it and sends nothing.
        takeRequestsOf(driver, "");
        ASSERT_TRUE(driver.tap("_sweepBtn").ok);
        ASSERT_TRUE(driver.until("PopupMultiPayEventDungeon").ok);
        driver.wait(0.5);
        ASSERT_TRUE(tapBeside(driver, "PopupMultiPayEventDungeon").ok);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupMultiPayEventDungeon)) << "a tap beside the count left it open";
        EXPECT_EQ(takeRequestsOf(driver, "event/dungeon_sweep"), 0);

        // Two sweeps of the cleared floor.
        ASSERT_TRUE(driver.tap("_sweepBtn").ok);
        ASSERT_TRUE(driver.until("PopupMultiPayEventDungeon").ok);
        driver.wait(0.5);
        auto* sweepPopup = UIManager::get<PopupMultiPayEventDungeon>(UI::Type::PopupMultiPayEventDungeon);
        ASSERT_NE(sweepPopup, nullptr);
        EXPECT_EQ(sweepPopup->_ticketCountText->plainText(), "1 / 4");
        ASSERT_TRUE(driver.tap("_plusBtn").ok);
        driver.wait(0.2);
        EXPECT_EQ(sweepPopup->_ticketCountText->plainText(), "2 / 4");
        // The cost on the sweep button is the running dungeon's own ticket, not the kind's.
        EXPECT_NE(
            sweepPopup->_confirmBtnText->text().find(fmt::format("icon_resultitem_2102_{}_s", dungeon()->contents_id)),
            std::string::npos)
            << sweepPopup->_confirmBtnText->text();
        ASSERT_TRUE(driver.tap("_sweepBtn", 1).ok || driver.tap("_sweepBtn").ok);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupMultiPayEventDungeon)) << "the count closes as it is sent";
        ASSERT_TRUE(driver.until("RewardList").ok);
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(dungeon()->dungeon_ticket, 2);
        EXPECT_TRUE(CombatEventDungeonState::useFastMode);
        CombatEventDungeonState::useFastMode = false;  // the restart reads it back from the device
        for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openDungeon(driver, &why)) << why;
        EXPECT_EQ(dungeon()->dungeon_ticket, 2);
        auto* page = UIManager::get<PageEventDungeon>(UI::Type::EventDungeon);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->_clearObj->activeSelf()) << "the first floor is marked cleared";
        ASSERT_TRUE(driver.tap("_battleBtn").ok);
        driver.wait(0.5);
        if (driver.find("_yesBtn")) ASSERT_TRUE(driver.tap("_yesBtn").ok);
        ASSERT_TRUE(driver.until("BossMain_Wasteland", 30).ok);
        for (int i = 0; i < 300 && !CombatMain::isPlaying(); ++i) driver.frames(1);
        driver.frames(2);
        EXPECT_TRUE(CombatEventDungeonState::useFastMode);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 2.0f);
    }
}

namespace {

/// The dungeon's state as the servers hold it.
boost::json::object serverDungeon(Driver& driver) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* state = account ? account->if_contains("player_event_dungeon") : nullptr;
    return state && state->is_object() ? state->as_object() : boost::json::object{};
}

bool clearedOnServers(Driver& driver, int floor) {
    auto state = serverDungeon(driver);
    auto* floors = state.if_contains("floor");
    std::istringstream in(floors && floors->is_string() ? std::string(floors->as_string()) : std::string());
    for (int n; in >> n;)
        if (n == floor) return true;
    return false;
}

/// The servers count the first floor as cleared, as a won fight would have left it.
void clearFirstFloorOnServers(Driver& driver) {
    auto& servers = driver.servers();
    auto account = servers.storedAccount(servers.accountName());
    ASSERT_TRUE(account && (*account)["player_event_dungeon"].is_object());
    (*account)["player_event_dungeon"].as_object()["floor"] = "0 1";
    servers.saveAccount(servers.accountName(), *account);
}

PageEventDungeon* floorPage() { return UIManager::get<PageEventDungeon>(UI::Type::EventDungeon); }

/// The sweep's count for the chosen floor, from the floor page's button.
bool openSweep(Driver& driver) {
    if (!tapOnScreen(driver, "EventDungeon", "_sweepBtn").ok || !driver.until("PopupMultiPayEventDungeon").ok)
        return false;
    driver.wait(0.5);
    return true;
}

/// One sweep, from the count's button.
bool sweep(Driver& driver) { return tapOnScreen(driver, "PopupMultiPayEventDungeon", "_sweepBtn").ok; }

/// The chosen floor's fight under way, from the floor page's button; it reports itself at its end.
bool startFight(Driver& driver) {
    if (!tapOnScreen(driver, "EventDungeon", "_battleBtn").ok) return false;
    driver.wait(0.5);
    if (driver.find("_yesBtn") && !driver.tap("_yesBtn").ok) return false;
    return driver.until("BattleInfo").ok;
}

/// A paid action of the dungeon event: what it asks the servers, how the floor page opens it and pays it (none
/// for a fight, which reports itself), and how long its failure may take to come (a fight's report comes at its
/// end).
struct LostDungeonAction {
    const char* name;
    const char* action;
    bool (*open)(Driver&);
    bool (*pay)(Driver&);
    double failsWithin;
};

/// The action's reply lost, then cut short, after the servers made it: each time the player is told once, and back
/// on the floor page (the sweep's popup, opened on the past tickets, closed) the page, the client's state and the
/// holdings are the servers'. Then a sweep of the floor goes out on them and goes through.
void playLostDungeonAction(const LostDungeonAction& c) {
    SCOPED_TRACE(c.name);
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    // The sweep needs a cleared floor; the fight clears it on the servers while its report is lost.
    if (std::string(c.action) == "event/dungeon_sweep") ASSERT_NO_FATAL_FAILURE(clearFirstFloorOnServers(driver));
    ASSERT_TRUE(openDungeon(driver, &why)) << why;
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "lost");
        int64_t held = serverValue(driver, "player_event_dungeon", "dungeon_ticket");
        ASSERT_EQ(dungeon()->dungeon_ticket, held);
        driver.loseReply(c.action, cut);
        ASSERT_TRUE(c.open(driver));
        int told = UIManager::toldCount();
        if (c.pay) ASSERT_TRUE(c.pay(driver));
        ASSERT_TRUE(waitUntil(
            driver, [&] { return UIManager::toldCount() > told; }, c.failsWithin))
            << "the player is told";
        driver.wait(0.3);
        closeErrorPopup(driver);
        ASSERT_TRUE(driver.until("EventDungeon", 30).ok);
        driver.wait(1.5);
        EXPECT_EQ(UIManager::toldCount() - told, 1) << "told once";
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupMultiPayEventDungeon)) << "the count of the past tickets";
        int64_t left = serverValue(driver, "player_event_dungeon", "dungeon_ticket");
        ASSERT_EQ(left, held - 1) << "the servers took a ticket";
        EXPECT_EQ(dungeon()->dungeon_ticket, left) << "the tickets held";
        auto* page = floorPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(shownCount(*page->_ticketUIObjEnum), left) << "the page's tickets";
        ASSERT_TRUE(clearedOnServers(driver, 1));
        EXPECT_TRUE(dungeon()->isCanSweep(1)) << "the floor the servers count as cleared";
        EXPECT_TRUE(page->_clearObj->activeSelf()) << "the floor's clear mark";
        EXPECT_EQ(dungeon()->token1, serverValue(driver, "player_event_dungeon", "token1")) << "the event's tokens";
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
        EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    }
    int64_t held = serverValue(driver, "player_event_dungeon", "dungeon_ticket");
    ASSERT_TRUE(openSweep(driver) && sweep(driver));
    ASSERT_TRUE(driver.until("RewardList").ok) << "the next sweep goes through";
    EXPECT_TRUE(closeRewards(driver));
    EXPECT_EQ(serverValue(driver, "player_event_dungeon", "dungeon_ticket"), held - 1);
    EXPECT_EQ(shownCount(*floorPage()->_ticketUIObjEnum), held - 1);
    for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
}

}  // namespace

// The dungeon event's actions paid in its tickets, each with its reply lost and then cut short after the servers
// took the ticket: the sweep, and the fight, whose report is where the servers take its ticket and clear its floor.
TEST(EventContentsJourney, DungeonActionsWhoseRepliesAreLostShowTheServersTicketsAndFloors) {
    const LostDungeonAction cases[] = {
        {"sweep", "event/dungeon_sweep", &openSweep, &sweep, 5},
        {"fight", "event/dungeon_battle_end", &startFight, nullptr, 90},
    };
    for (const auto& c : cases) playLostDungeonAction(c);
}

// The event bonuses from the main stage: the boosts running now with their time left, the seasonal event's growth
// diary (its heroes' grade and awakening bonuses) when the seasonal event is in view, the hot time, whose claim
// the veteran has already taken, and the boost's line on the return's confirmation.
// The floor page asks nothing before a fight: with a place of the dungeon's party left open, the start goes out at
// the first tap.
TEST(EventContentsJourney, AFightStartsAtOnceWithAnOpenPlaceInTheParty) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    ASSERT_TRUE(openDungeon(driver, &why)) << why;
    auto party = PartyDataSet::GetParty(PartyType::EventDungeon);
    ASSERT_TRUE(party);
    party->heroMap[1] = 0;
    ASSERT_TRUE(party->IsEmptyHero());
    takeRequestsOf(driver, "");
    ASSERT_TRUE(driver.tap("_battleBtn").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::CommonPopup)) << "a question stood before the fight";
    EXPECT_EQ(takeRequestsOf(driver, "event/dungeon_battle_start"), 1);
}

TEST(EventContentsJourney, TheBoostsTheGrowthDiaryAndTheHotTimeOpenFromTheStage) {
    TempFolder dir("event-bonus-journey");
    Driver driver(veteranAtTitleIn(dir.path()));
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;

    ASSERT_TRUE(tapPast(driver, "_eventBoostBtn").ok);
    ASSERT_TRUE(driver.until("EventBoost").ok);
    driver.wait(0.5);
    auto* boost = UIManager::get<PopupEventBoost>(UI::Type::EventBoost);
    ASSERT_NE(boost, nullptr);
    EXPECT_FALSE(boost->boosts().empty()) << "the veteran's calendar runs boosts";
    ASSERT_TRUE(tapBeside(driver, "EventBoost").ok);
    driver.wait(0.5);

    if (EventDataSet::IsEventView(GameEventType::SeasonalEvent)) {
        ASSERT_TRUE(tapPast(driver, "_eventGrowthDiaryBtn").ok);
        ASSERT_TRUE(driver.until("EventGrowthDiary").ok);
        driver.wait(0.5);
        EXPECT_TRUE(driver.find("_normalText") != nullptr);
        ASSERT_TRUE(tapBeside(driver, "EventGrowthDiary").ok);
        driver.wait(0.5);
    }

    ASSERT_TRUE(tapPast(driver, "_hotTimeEventButton").ok);
    ASSERT_TRUE(driver.until("HotTime").ok);
    driver.wait(0.5);
    takeRequestsOf(driver, "");
    ASSERT_TRUE(driver.tap("_claimBtn").ok);
    driver.wait(0.5);
    EXPECT_EQ(takeRequestsOf(driver, "event/hot_time_get"), 0) << "a claimed hot time asks nothing";
    ASSERT_TRUE(tapBeside(driver, "HotTime").ok);
    driver.wait(0.5);
    EXPECT_FALSE(UIManager::isActive(UI::Type::HotTime));

    // The return's confirmation names the running return-magicite boost.
    ASSERT_TRUE(driver.tap("_returnBtn").ok);
    ASSERT_TRUE(driver.until("ReturnConfirm").ok);
    driver.wait(0.5);
    auto* boostLine = driver.find("_eventBuffText");
    ASSERT_NE(boostLine, nullptr) << "the boost's line shows while the boost runs";
    EXPECT_EQ(boostLine->getComponent<engine::Label>()->plainText(), "+50%");
    driver.back();
    driver.wait(0.5);
    for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
}

// The hot time's countdown on the stage display runs on while another page hides the display.
TEST(EventContentsJourney, TheHotTimeCountdownRunsOnWhileTheStageDisplayIsAway) {
    TempFolder dir("hot-time-away-journey");
    Driver driver(veteranAtTitleIn(dir.path()));
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    auto* hud = UIManager::get<UIStageMain>(UI::Type::StageMain);
    ASSERT_TRUE(hud && hud->isActive && hud->_remainHotTimeTxt);
    ASSERT_TRUE(hud->_hotTimeEventButton && hud->_hotTimeEventButton->gameObject().activeSelf())
        << "the veteran's calendar runs a hot time";
    UIManager::hide(UI::Type::StageMain);
    driver.wait(0.2);
    ASSERT_FALSE(hud->isActive);
    hud->_remainHotTimeTxt->setText("away");
    driver.wait(1.5);
    EXPECT_NE(hud->_remainHotTimeTxt->plainText(), "away") << "the countdown stopped while the display was away";
    UIManager::show(UI::Type::StageMain);
    driver.wait(0.5);
    for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
}

namespace {

int currentStage() {
    auto info = PlayerDataSet::getPlayerStageInfo();
    return info ? info->GetStage() : 0;
}

/// The stage the servers hold for the account, as the syncs left it.
int64_t storedStage(Driver& driver) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    return account ? sandbox::intAt(account->at("player_sync_data").as_object(), "stage") : 0;
}

/// Skips the cutscene that plays, waiting a little for it to come up; false when none did.
bool skipTheCutscene(Driver& driver) {
    for (int i = 0; i < 60 && !driver.skipCutscene(); ++i) driver.wait(0.2);
    for (int i = 0; i < 60 && ContentsDataSet::isCutscenePlaying(); ++i) driver.wait(0.2);
    driver.wait(2);
    return !ContentsDataSet::isCutscenePlaying();
}

}  // namespace

// On the first dungeon's turn the veteran opens it from the world map: its own story plays, is skipped, and the
// floors stay where they are. The game's first chapter, which the dungeon's tables once named, plays there as any
// story does: the floors stay, and the veteran's stage never moves back, here nor in what the servers are told.
TEST(EventContentsJourney, AStoryOnTheWayIntoTheDungeonLeavesTheVeteransStage) {
    TempFolder dir("event-dungeon-story-journey");
    auto options = veteranAtTitleIn(dir.path());
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    int stage = currentStage();
    ASSERT_GT(stage, 1000);
    driver.clock(432000);
    driver.wait(2);
    driver.closeDayPopups();
    ASSERT_TRUE(openDungeon(driver, &why)) << why;
    for (int i = 0; i < 50 && !ContentsDataSet::isCutscenePlaying(); ++i) driver.wait(0.2);
    ASSERT_TRUE(ContentsDataSet::isCutscenePlaying()) << "the dungeon's story on a first visit";
    EXPECT_GE(ContentsDataSet::playCutsceneId, ContentsDataSet::STAGE_CUTSCENE_LIMIT_ID) << "an event story";
    ASSERT_TRUE(skipTheCutscene(driver));
    ASSERT_TRUE(UIManager::isActive(UI::Type::EventDungeon)) << "the floors after the story";
    auto mode = CombatMain::gameMode();

    CutsceneLogic::CutscenePlay(ContentsDataSet::NEXT_PROLOGUE_ID, false);
    ASSERT_TRUE(skipTheCutscene(driver));
    driver.wait(3);
    EXPECT_TRUE(UIManager::isActive(UI::Type::EventDungeon)) << "the floors after the first chapter";
    EXPECT_EQ(CombatMain::gameMode(), mode) << "the first chapter left the dungeon";
    ASSERT_TRUE(driver.home().ok);
    driver.wait(5);
    EXPECT_GE(currentStage(), stage) << "the first chapter put the stage back";
    PlayerDataSet::SaveData(true, false);
    driver.wait(2);
    EXPECT_GE(storedStage(driver), stage) << "the servers were told of a lower stage";
    for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
}

}  // namespace event_contents_journey
