// The event mini-games with real taps: the seasonal event's roulette and the dungeon event's mooncake wheel play once,
// then on their own until stopped, holding the player on their tab meanwhile, and their tickets and mission count
// survive a restart; the dungeon event's board throws the die and keeps the piece where the server put it; every
// game's play whose reply is lost leaves the game showing the servers' tickets.
#include <gtest/gtest.h>

#include "engine/routines/Routine.h"

#include "events/EventRules.h"
#include "features/events/contents/screens/minigame/MiniGamePanels.h"
#include "features/events/contents/screens/minigame/MiniGameStarMachineOven.h"
#include "features/events/contents/screens/minigame/MiniGameWheels.h"
#include "features/events/contents/screens/minigame/SlotMiniGameBlueMarble.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace mini_game_journey {

using namespace features;
using namespace testing_support;

namespace {

/// Moves the servers' clock a day at a time until the dungeon event runs the content `content` (1 the board, 2 the
/// mooncake wheel), not on the last day of its turn, so that a restart finds the same event.
void toDungeonGame(sandbox::Sandbox& servers, int content) {
    for (int day = 0; day < 40; ++day) {
        auto dungeon = sandbox::runningEvent(servers.now(), "DungeonEvent");
        if (dungeon.contentId == content && dungeon.end - servers.now() >= 86400) return;
        servers.moveClock(86400);
    }
    FAIL() << "no dungeon event runs content " << content;
}

DriverOptions onDungeonGame(const std::filesystem::path& dir, int content) {
    auto options = veteranAtTitleIn(dir);
    options.beforeBoot = [content](sandbox::Sandbox& servers) { toDungeonGame(servers, content); };
    return options;
}

/// The same for the seasonal event's turn of the content `content` (1 the roulette).
DriverOptions onSeasonalGame(const std::filesystem::path& dir, int content) {
    auto options = veteranAtTitleIn(dir);
    options.beforeBoot = [content](sandbox::Sandbox& servers) {
        for (int day = 0; day < 40; ++day) {
            auto seasonal = sandbox::runningEvent(servers.now(), "SeasonalEvent");
            if (seasonal.contentId == content && seasonal.end - servers.now() >= 86400) return;
            servers.moveClock(86400);
        }
        FAIL() << "no seasonal event runs content " << content;
    };
    return options;
}

/// From the main stage, through the event's button, to its popup's mini-game tab.
bool openMiniGameTab(Driver& driver, const std::string& button, const std::string& screen, std::string* why) {
    auto tap = tapPast(driver, button);
    if (!tap.ok || !driver.until(screen).ok) {
        *why = "the event popup did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    tap = tapOnScreen(driver, screen, "_miniGameTab");
    if (!tap.ok) {
        *why = "no mini-game tab: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

int dungeonTickets() {
    auto state = EventDataSet::_playerEventDungeon;
    return state ? state->mini_game_ticket : -1;
}

int seasonalTickets() {
    auto state = EventDataSet::_playerEventSeasonal;
    return state ? state->mini_game_ticket : -1;
}

/// The game shown on the mini-game tab of an event popup (the dungeon event's unless told).
template <class Game>
Game* shownGame(UI::Type popupType = UI::Type::DungeonEvent) {
    auto* popup = UIManager::get<UIBase>(popupType);
    auto* panel = popup ? popup->gameObject().getComponentInChildren<PanelMiniGameBase>() : nullptr;
    return panel ? dynamic_cast<Game*>(panel->currentGame()) : nullptr;
}

/// Turns a wheel on its own from its popup's mini-game tab, sees back refused meanwhile, and stops it while it
/// turns; `tickets` reads the event's tickets. Returns the tickets left.
template <class Wheel>
int playOnItsOwnThenStop(Driver& driver, const std::string& screen, UI::Type type, int (*tickets)()) {
    int before = tickets();
    EXPECT_TRUE(tapOnScreen(driver, screen, "_autoText").ok);
    driver.wait(0.1);
    auto* wheel = shownGame<Wheel>(type);
    EXPECT_TRUE(wheel && wheel->getIsPlaying());
    driver.back();
    driver.wait(0.2);
    EXPECT_TRUE(UIManager::isActive(type)) << "back is refused while the wheel plays";
    EXPECT_NE(driver.tree().find(foundation::Locale::get("SERVER_minigame_playing")), std::string::npos);
    driver.wait(3);
    // Stopped while the wheel turns, not while a result's list covers it for its second.
    EXPECT_TRUE(waitUntil(
        driver,
        [type] {
            return shownGame<Wheel>(type) && !UIManager::isActive(UI::Type::RewardList) &&
                   !UIManager::isActive(UI::Type::CommonPopup);
        },
        10));
    EXPECT_TRUE(tapOnScreen(driver, screen, "_autoText").ok) << "stop";
    wheel = shownGame<Wheel>(type);
    EXPECT_TRUE(wheel && !wheel->isAuto());
    EXPECT_TRUE(waitUntil(
        driver,
        [type] {
            auto* w = shownGame<Wheel>(type);
            return w && !w->getIsPlaying();
        },
        10));
    int left = tickets();
    EXPECT_LT(left, before) << "it played on its own";
    EXPECT_GT(left, 0) << "and stopped when told";
    return left;
}

}  // namespace

TEST(MiniGameJourney, TheWheelPlaysOnceThenOnItsOwnUntilStoppedAndRemembersItsTickets) {
    TempFolder dir("minigame-wheel-journey");
    auto options = onDungeonGame(dir.path(), 2);
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openMiniGameTab(driver, "_dungeonEventBtn", "DungeonEvent", &why)) << why;
        ASSERT_TRUE(shownGame<SlotMiniGameMooncake>()) << "the mooncake wheel shows";
        EXPECT_EQ(dungeonTickets(), 10);
        EXPECT_EQ(textOf(driver, "_countText"), "0/3");
        shot(driver, "minigame-mooncake");
        // The odds of the wheel's prizes.
        ASSERT_TRUE(tapOnScreen(driver, "DungeonEvent", "_rateBtn").ok);
        ASSERT_TRUE(driver.until("EventMiniGameRate").ok) << "the odds open";
        driver.back();
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::EventMiniGameRate));

        ASSERT_TRUE(tapOnScreen(driver, "DungeonEvent", "_onceBtn").ok);
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(dungeonTickets(), 9);
        EXPECT_EQ(textOf(driver, "_countText"), "1/3") << "the strip counts the play";

        // On its own: the wheel turns, and the player stays on the tab until the automatic mode is stopped.
        playOnItsOwnThenStop<SlotMiniGameMooncake>(driver, "DungeonEvent", UI::Type::DungeonEvent, &dungeonTickets);
        shot(driver, "minigame-mooncake-stopped");
        closePopups(driver);
        EXPECT_FALSE(UIManager::isActive(UI::Type::DungeonEvent)) << "stopped, the popup closes again";
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        int left = dungeonTickets();
        EXPECT_GT(left, 0);
        ASSERT_TRUE(openMiniGameTab(driver, "_dungeonEventBtn", "DungeonEvent", &why)) << why;
        EXPECT_EQ(textOf(driver, "_countText"), std::to_string(10 - left) + "/3") << "every play counted";
        // The strip's info button lists the ladder's rewards.
        ASSERT_TRUE(tapOnScreen(driver, "DungeonEvent", "_infoBtn", 1).ok) << "the strip's, after the popup's own";
        ASSERT_TRUE(driver.until("EventMiniGameReward").ok) << "the mission rewards open";
        driver.back();
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::EventMiniGameReward));
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}

TEST(MiniGameJourney, TheSeasonalRoulettePlaysOnceThenOnItsOwnUntilStoppedAndRemembersItsTickets) {
    TempFolder dir("minigame-roulette-journey");
    auto options = onSeasonalGame(dir.path(), 1);
    int left = 0;
    std::string count;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openMiniGameTab(driver, "_seasonalEventBtn", "SesonalEvent", &why)) << why;
        ASSERT_TRUE(shownGame<SlotMiniGameRoulette>(UI::Type::SesonalEvent)) << "the roulette shows";
        EXPECT_EQ(seasonalTickets(), 10);
        shot(driver, "minigame-roulette");

        ASSERT_TRUE(tapOnScreen(driver, "SesonalEvent", "_onceBtn").ok);
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_EQ(seasonalTickets(), 9) << "x1 takes one ticket";
        left = playOnItsOwnThenStop<SlotMiniGameRoulette>(driver, "SesonalEvent", UI::Type::SesonalEvent,
                                                          &seasonalTickets);
        count = textOf(driver, "_countText");
        EXPECT_FALSE(count.empty()) << "the mission strip counts the plays";
        closePopups(driver);
        EXPECT_FALSE(UIManager::isActive(UI::Type::SesonalEvent)) << "stopped, the popup closes again";
        for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        EXPECT_EQ(seasonalTickets(), left) << "the tickets stand after a restart";
        ASSERT_TRUE(openMiniGameTab(driver, "_seasonalEventBtn", "SesonalEvent", &why)) << why;
        ASSERT_TRUE(shownGame<SlotMiniGameRoulette>(UI::Type::SesonalEvent));
        EXPECT_EQ(textOf(driver, "_countText"), count) << "and so does the strip's count";
        for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
    }
}

TEST(MiniGameJourney, TheBoardWalksThePieceWhereTheServerPutItAndKeepsItThere) {
    TempFolder dir("minigame-board-journey");
    auto options = onDungeonGame(dir.path(), 1);
    int cell = -1;
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openMiniGameTab(driver, "_dungeonEventBtn", "DungeonEvent", &why)) << why;
        ASSERT_TRUE(shownGame<SlotMiniGameBlueMarble>()) << "the board shows";
        shot(driver, "minigame-board");
        ASSERT_TRUE(tapOnScreen(driver, "DungeonEvent", "_onceBtn").ok);
        // The throw and the walk run on the game root: the UI root's own routines ending leaves them to finish.
        auto* board = shownGame<SlotMiniGameBlueMarble>();
        ASSERT_NE(board, nullptr);
        for (int i = 0; i < 300 && !board->getIsPlaying(); ++i) driver.wait(1.0 / 60);
        ASSERT_TRUE(board->getIsPlaying()) << "the reply came and the die rolls";
        engine::Routines::stopAllOf(startup::UIMain::instance);
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_FALSE(board->getIsPlaying());
        auto state = EventDataSet::_playerEventDungeon;
        ASSERT_TRUE(state);
        cell = state->mini_game_value;
        EXPECT_GT(cell, 0) << "the piece left the start";
        EXPECT_LE(cell, 6);
        EXPECT_EQ(state->mini_game_ticket, 9);
        closePopups(driver);
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openMiniGameTab(driver, "_dungeonEventBtn", "DungeonEvent", &why)) << why;
        auto* board = shownGame<SlotMiniGameBlueMarble>();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->currentPos(), cell) << "the piece stands where it was left";
        EXPECT_EQ(board->_spaceList[cell].look(), SlotMiniGameBlueMarbleSpace::Standing);
        // The gift button names the reward of a full lap; a tap anywhere closes it.
        ASSERT_TRUE(tapOnScreen(driver, "DungeonEvent", "_rewardBtn").ok);
        ASSERT_TRUE(driver.until("PopupToastInfoBlueMarbleReward").ok) << "the lap reward shows";
        driver.back();
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupToastInfoBlueMarbleReward));
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
}

// Each game's play with its reply lost, and then another cut short (the automatic mode's first play where the game
// has one, the oven's stack to full), after the servers took its tickets: after the one popup nothing plays, the
// game and the popup's counter show the servers' tickets, the oven its fill and the board its piece, the holdings
// are the servers', and the next play (the full oven's cook) goes through on them.
TEST(MiniGameJourney, MiniGamePlaysWhoseRepliesAreLostShowTheServersTickets) {
    struct Game {
        const char* name;
        const char* action;
        DriverOptions (*options)(const std::filesystem::path&, int);
        int content;
        const char* button;
        const char* screen;
        UI::Type type;
        const char* record;
        int (*tickets)();
        /// The button of the play whose reply comes cut short, and of the play after both.
        const char* secondPlay;
        const char* nextPlay;
        /// What the game shows of its own value (the fill, the piece's cell), to match the servers'; none for a
        /// game without one.
        int64_t (*shownValue)(SlotMiniGame&);
    };
    // The oven's "fill/full" under its slider.
    auto fill = [](SlotMiniGame& game) -> int64_t {
        auto text = dynamic_cast<SlotMiniGameOven&>(game)._sliderText->plainText();
        return std::stoll(text.substr(0, text.find('/')));
    };
    auto piece = [](SlotMiniGame& game) -> int64_t {
        auto& board = dynamic_cast<SlotMiniGameBlueMarble&>(game);
        int cell = board.currentPos();
        return board._spaceList[cell].look() == SlotMiniGameBlueMarbleSpace::Standing ? cell : -1;
    };
    const Game cases[] = {
        {"roulette", "event/roulette", &onSeasonalGame, 1, "_seasonalEventBtn", "SesonalEvent", UI::Type::SesonalEvent,
         "player_event_seasonal", &seasonalTickets, "_autoText", "_onceBtn", nullptr},
        {"mooncake", "event/mooncake", &onDungeonGame, 2, "_dungeonEventBtn", "DungeonEvent", UI::Type::DungeonEvent,
         "player_event_dungeon", &dungeonTickets, "_autoText", "_onceBtn", nullptr},
        {"star machine", "event/starmachine", &onSeasonalGame, 3, "_seasonalEventBtn", "SesonalEvent",
         UI::Type::SesonalEvent, "player_event_seasonal", &seasonalTickets, "_onceBtn", "_onceBtn", nullptr},
        {"oven", "event/oven_stack", &onSeasonalGame, 2, "_seasonalEventBtn", "SesonalEvent", UI::Type::SesonalEvent,
         "player_event_seasonal", &seasonalTickets, "_multiBtn", "_cookBtn", fill},
        {"board", "event/bluemarble", &onDungeonGame, 1, "_dungeonEventBtn", "DungeonEvent", UI::Type::DungeonEvent,
         "player_event_dungeon", &dungeonTickets, "_autoText", "_onceBtn", piece},
    };
    // One game's run; a fatal failure in it leaves the others' runs to go on.
    auto play = [](const Game& c) {
        SCOPED_TRACE(c.name);
        TempFolder dir("minigame-lost-journey");
        Driver driver(c.options(dir.path(), c.content));
        std::string why;
        ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
        ASSERT_TRUE(openMiniGameTab(driver, c.button, c.screen, &why)) << why;
        for (bool cut : {false, true}) {
            SCOPED_TRACE(cut ? "cut short" : "lost");
            int64_t held = serverValue(driver, c.record, "mini_game_ticket");
            ASSERT_EQ(c.tickets(), held);
            driver.loseReply(c.action, cut);
            ASSERT_TRUE(tapOnScreen(driver, c.screen, cut ? c.secondPlay : "_onceBtn").ok);
            EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
            driver.wait(1);
            int64_t left = serverValue(driver, c.record, "mini_game_ticket");
            ASSERT_LT(left, held) << "the servers took the play's tickets";
            EXPECT_EQ(c.tickets(), left);
            auto* popup = UIManager::get<UIBase>(c.type);
            auto* counter = popup ? popup->gameObject().findDeep("_miniGameTicketUIObjEnum") : nullptr;
            ASSERT_NE(counter, nullptr);
            EXPECT_EQ(shownCount(*counter->getComponent<UIObjEnum>()), left) << "the popup's tickets";
            auto* game = shownGame<SlotMiniGame>(c.type);
            ASSERT_NE(game, nullptr);
            EXPECT_FALSE(game->getIsPlaying()) << "nothing plays, nor goes on playing on its own";
            if (c.shownValue) EXPECT_EQ(c.shownValue(*game), serverValue(driver, c.record, "mini_game_value"));
            EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
            EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        }
        ASSERT_TRUE(tapOnScreen(driver, c.screen, c.nextPlay).ok);
        ASSERT_TRUE(closeRewards(driver)) << "the next play goes through";
        EXPECT_EQ(c.tickets(), serverValue(driver, c.record, "mini_game_ticket"));
        for (auto& line : driver.unexpectedErrors()) ADD_FAILURE() << line;
    };
    for (auto& c : cases) play(c);
}

}  // namespace mini_game_journey
