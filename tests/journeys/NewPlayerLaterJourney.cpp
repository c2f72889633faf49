// A new account further up the stage ladder, as a player who grows the crew: the help of the ship and the crew that
// opens there, each met through its own button as it opens, used once and checked against the servers; a restart
// finds each still open and as it was left. The servers bring the contents past the first half hour one stage apart
// instead of eight, so that they open within one sitting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/companions/data/PetDataSet.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/logic/EngineLogic.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/story/screens/UITutorial.h"
#include "foundation/ui/UIManager.h"
#include "player/PlayerTables.h"
#include "server/Json.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/GuidedPlayer.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"

namespace new_player_later_journey {

using namespace features;
using namespace testing_support;
namespace json = sandbox::json;
using sandbox::intAt;
using sandbox::textAt;

namespace {

std::string shown(Driver& driver) {
    std::string out;
    for (auto& s : driver.screens()) out += s + " ";
    return out;
}

/// The account as the servers hold it now.
json::object stored(Driver& driver) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    return account ? *account : json::object{};
}

/// A record of the stored account, empty without one.
json::object recordOf(Driver& driver, const char* key) {
    auto account = stored(driver);
    auto* o = account.if_contains(key);
    return o && o->is_object() ? o->as_object() : json::object{};
}

bool shownNode(Driver& driver, const std::string& name) {
    auto* o = driver.find(name);
    return o && o->activeInHierarchy();
}

/// A new account's game kept in a folder, on servers that bring the contents past the first half hour one stage
/// apart; the sample's pace comes back when it goes.
struct NewAccount {
    DriverOptions options;
    explicit NewAccount(const std::filesystem::path& dir) {
        options.account = "new";
        options.title = true;
        options.dataDir = dir.string();
        options.beforeBoot = [](sandbox::Sandbox& servers) {
            sandbox::setContentsStep(1);
            servers.changeTable("contents");
        };
    }
    ~NewAccount() { sandbox::setContentsStep(0); }
    NewAccount(const NewAccount&) = delete;
    NewAccount& operator=(const NewAccount&) = delete;
};

/// From the stage to the engine tab's screen, its first lesson read. A tab left open is changed for the home tab
/// first, so that the engine's screen opens afresh, as the locks it shows are built when it opens.
void engineEnter(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    if (UIManager::isActive(UI::Type::Engine) || UIManager::isActive(UI::Type::CorvaneComponent)) {
        ASSERT_TRUE(tapPast(driver, "_homeBtn").ok) << shown(driver);
        ASSERT_TRUE(driver.until("Home").ok) << shown(driver);
        driver.wait(0.5);
    }
    ASSERT_TRUE(tapPast(driver, "_engineBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("Engine").ok) << shown(driver);
    settleScreenChange(driver);
    if (UITutorial::isPlaying()) passTutorial(driver);
}

/// The stage's buff button and the account buffs' popup, with the pioneer buff below them.
void buffsEnter(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    ASSERT_TRUE(tapPast(driver, "_playerBuffBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("PlayerBuff").ok) << shown(driver);
    driver.wait(1);
}

/// The pioneer buff, open, grows from the last return to base as the servers stamped it, and shows its percent.
void pioneerMeet(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(buffsEnter(driver));
    int64_t start = intAt(recordOf(driver, "player_return"), "pioneer_start_at");
    ASSERT_NE(start, 0) << "no return to base started the pioneer buff";
    auto ret = PlayerDataSet::playerReturn();
    ASSERT_TRUE(ret);
    EXPECT_EQ(ret->pioneer_start_at, start);
    std::string percent = textOf(driver, "_percentText");
    EXPECT_EQ(percent, "+" + PlayerDataSet::GetPioneerBuffBonus().toSimpleString(0, 2) + "%");
    EXPECT_NE(percent, "0%");
    shot(driver, "new-player-later-PioneerBuff");
}

/// The engine's automatic switch, once open, takes the engine's steps by itself with the metal the voyage brings;
/// the servers hold the engine where the client shows it.
void autoReinforceMeet(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(engineEnter(driver));
    EXPECT_FALSE(shownNode(driver, "_autoLock")) << "the switch still shows the lock";
    auto engine = EngineDataSet::playerEngine();
    ASSERT_TRUE(engine);
    int before = engine->grade * 100 + engine->reinforce;
    ASSERT_TRUE(tapOnScreen(driver, "Engine", "_autoToggle").ok) << shown(driver);
    EXPECT_TRUE(EngineLogic::isAutoLevelUp()) << "the switch did not turn the automatic mode on";
    auto stepped = [&] {
        auto e = EngineDataSet::playerEngine();
        return e && e->grade * 100 + e->reinforce > before;
    };
    // How soon the voyage brings the metal of the next step depends on how the crew has grown: the switch must
    // take the step within a few seconds of the metal being there.
    auto affordable = [&] {
        auto e = EngineDataSet::playerEngine();
        auto r = PlayerDataSet::playerResource();
        return stepped() || (e && r && r->Metal() > EngineDataSet::GetUpPrice(*e));
    };
    ASSERT_TRUE(waitUntil(driver, affordable, 900)) << "the voyage brought no metal for a step in a quarter hour";
    EXPECT_TRUE(waitUntil(driver, stepped, 5)) << "the metal is there and the switch took no step";
    driver.wait(2);
    auto server = recordOf(driver, "player_engine");
    engine = EngineDataSet::playerEngine();
    EXPECT_EQ(intAt(server, "grade"), engine->grade);
    EXPECT_EQ(intAt(server, "reinforce"), engine->reinforce);
    shot(driver, "new-player-later-AutoReinforce");
}

/// What the servers hold equipped of the ship's components: (type, id) in their order.
std::vector<std::pair<std::string, int64_t>> serverComponents(Driver& driver) {
    std::vector<std::pair<std::string, int64_t>> out;
    auto account = stored(driver);
    if (auto* list = account.if_contains("corvane_component"); list && list->is_array())
        for (auto& c : list->as_array()) out.emplace_back(textAt(c.as_object(), "type"), intAt(c.as_object(), "id"));
    return out;
}

/// Whether the client shows each of the servers' equipped components in its slot.
void expectComponentsAsServed(Driver& driver) {
    auto served = serverComponents(driver);
    EXPECT_FALSE(served.empty()) << "nothing equipped";
    for (auto& [type, id] : served) {
        auto c = CorvaneComponentDataSet::GetComponent(engine::enumParse(type, CorvaneComponentType::NONE));
        EXPECT_TRUE(c && c->id == id) << type << " " << id << " is not shown equipped";
    }
}

/// Whether the popup that offers a drawn component shows.
bool drawnShown() {
    return UIManager::isActive(UI::Type::CorvaneComponentGet) || UIManager::isActive(UI::Type::CorvaneComponentChange);
}

/// The engine screen's component button leads to the ship's components, where the lesson leads to the draw: one box
/// drawn and its component kept. The servers hold it equipped and the box spent, and the client shows them so.
void componentsMeet(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(engineEnter(driver));
    EXPECT_FALSE(shownNode(driver, "_componentLock")) << "the button still shows the lock";
    int64_t boxes = intAt(recordOf(driver, "player_corvane_component"), "box");
    EXPECT_GT(boxes, 0) << "a new player who meets the components has no box to draw";
    ASSERT_TRUE(tapOnScreen(driver, "Engine", "_componentBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("CorvaneComponent").ok) << shown(driver);
    settleScreenChange(driver);
    bool lesson = waitUntil(driver, [] { return UITutorial::isPlaying(); }, 5);
    EXPECT_TRUE(lesson) << "the components' lesson does not play";
    passTutorial(driver);
    ASSERT_GT(boxes, 0);
    // The lesson's last step is the draw button; a player who read it otherwise draws now.
    if (!waitUntil(driver, drawnShown, 3)) {
        EXPECT_EQ(textOf(driver, "_boxText"), std::to_string(boxes));
        ASSERT_TRUE(tapOnScreen(driver, "CorvaneComponent", "_pickBtn").ok) << shown(driver);
        ASSERT_TRUE(waitUntil(driver, drawnShown, 10)) << shown(driver);
    }
    driver.wait(1);
    shot(driver, "new-player-later-component-drawn");
    ASSERT_TRUE(tapPast(driver, "_selectBtn").ok) << shown(driver);
    driver.wait(1);
    EXPECT_TRUE(driver.until("CorvaneComponent", 5).ok) << shown(driver);
    EXPECT_EQ(intAt(recordOf(driver, "player_corvane_component"), "box"), boxes - 1);
    EXPECT_EQ(textOf(driver, "_boxText"), std::to_string(boxes - 1));
    expectComponentsAsServed(driver);
    shot(driver, "new-player-later-ComponentTab");
}

/// The party editor from the stage's party button.
void partyEnter(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    ASSERT_TRUE(tapPast(driver, "_partyBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("PartyEdit").ok) << shown(driver);
    driver.wait(1);
    if (UITutorial::isPlaying()) passTutorial(driver);
}

int64_t serverPetLevel(Driver& driver) {
    auto account = stored(driver);
    auto* pets = account.if_contains("player_pet");
    if (!pets || !pets->is_array()) return 0;
    for (auto& p : pets->as_array())
        if (intAt(p.as_object(), "pet_id") == 1) return intAt(p.as_object(), "level");
    return 0;
}

/// The party editor's pet button, once open, leads to the pet: one purchase of its shop for crystals, and one level
/// bought with them; the servers hold the level, the crystals and the gems the client shows.
void petMeet(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(partyEnter(driver));
    ASSERT_TRUE(tapOnScreen(driver, "PartyEdit", "_petBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("PetInfo").ok) << shown(driver);
    driver.wait(1);
    if (UITutorial::isPlaying()) passTutorial(driver);
    int64_t level = serverPetLevel(driver);
    int64_t crystals = intAt(recordOf(driver, "player_pet_dungeon"), "pet_crystal");
    ASSERT_TRUE(tapOnScreen(driver, "PetInfo", "_shopToggle").ok) << shown(driver);
    driver.wait(0.5);
    auto shopRow = PetDataSet::GetPetShopModel(PetDataSet::GetPlayerPetShop()->level);
    ASSERT_TRUE(shopRow);
    int64_t cash = serverHoldings(driver).cash;
    ASSERT_TRUE(tapOnScreen(driver, "PetInfo", "_buyBtn").ok) << shown(driver);
    EXPECT_TRUE(closeRewards(driver)) << "the purchase shows nothing it gave";
    EXPECT_EQ(serverHoldings(driver).cash, cash - shopRow->dia_cost) << "the gems the shop asks";
    EXPECT_EQ(intAt(recordOf(driver, "player_pet_dungeon"), "pet_crystal"), crystals + shopRow->reward_amount);
    ASSERT_TRUE(tapOnScreen(driver, "PetInfo", "_infoToggle").ok) << shown(driver);
    driver.wait(0.5);
    auto levelRow = PetDataSet::GetPetLevelModel(static_cast<int>(level));
    ASSERT_TRUE(levelRow);
    ASSERT_TRUE(tapOnScreen(driver, "PetInfo", "_levelUpBtn").ok) << shown(driver);
    driver.wait(1);
    EXPECT_EQ(serverPetLevel(driver), level + 1);
    EXPECT_EQ(intAt(recordOf(driver, "player_pet_dungeon"), "pet_crystal"),
              crystals + shopRow->reward_amount - levelRow->level_up_cost);
    EXPECT_EQ(PetDataSet::GetPlayerPet(1)->level, serverPetLevel(driver));
    EXPECT_EQ(PetDataSet::GetPlayerPetDungeon()->pet_crystal,
              intAt(recordOf(driver, "player_pet_dungeon"), "pet_crystal"));
    shot(driver, "new-player-later-Pet");
}

/// A content further up and the way the new player meets it and uses it once.
struct Later {
    ContentsType type;
    std::function<void(Driver&)> meet;
};

const Later kLater[] = {
    {ContentsType::AutoReinforce, autoReinforceMeet},
    {ContentsType::ComponentTab, componentsMeet},
    {ContentsType::Pet, petMeet},
};

/// A lesson or what the opening brought up, read and closed.
void settle(Driver& driver, GuidedPlayer& player, const std::function<double()>& elapsed) {
    auto busy = [] { return UIManager::isActive(UI::Type::BossMain) || ContentsDataSet::isCutscenePlaying(); };
    for (double at = elapsed(); busy() && elapsed() - at < 120;) player.step();
    for (int i = 0; i < 20 && (UIManager::isActive(UI::Type::ContentsOpen) || UITutorial::isPlaying()); ++i) {
        if (UITutorial::isPlaying()) passTutorial(driver);
        driver.back();
        driver.wait(0.5);
    }
}

/// The home screen's return to base, once its cool time is past: the servers pay the very total the confirm counts,
/// the stage's magicite with the account's bonuses, the pioneer buff's share, the return boost and the growth bonus.
void returnWithThePioneer(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    // Half an hour on, the return's cool time is over and the pioneer buff has grown by as much.
    driver.clock(1800);
    ASSERT_TRUE(tapPast(driver, "_homeBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("Home").ok) << shown(driver);
    driver.wait(1);
    ASSERT_TRUE(tapOnScreen(driver, "Home", "_returnBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("ReturnConfirm").ok) << shown(driver);
    driver.wait(1);
    EXPECT_TRUE(PlayerDataSet::GetPioneerBuffBonus() > BBNumber::Zero) << "the pioneer buff does not grow";
    int stage = CombatMain::m_curStageIdx();
    BBNumber counted = BBNumber::Floor(PlayerDataSet::GetReturnMagiciteForReturn(stage, 0, true, true, true));
    EXPECT_TRUE(counted > PlayerDataSet::GetBaseReturnMagicite(stage, 1.15)) << "the confirm counts no bonus";
    auto magicite = [&] { return BBNumber(textAt(recordOf(driver, "player_resource"), "magicite", "0")); };
    BBNumber before = magicite();
    shot(driver, "new-player-later-return");
    ASSERT_TRUE(tapOnScreen(driver, "ReturnConfirm", "_returnBtn").ok) << shown(driver);
    ASSERT_TRUE(confirmYes(driver)) << shown(driver);
    ASSERT_TRUE(driver.until("ReturnResult", 20).ok) << shown(driver);
    EXPECT_EQ((magicite() - before).ToString(), counted.ToString()) << "the servers pay other than the confirm counts";
    driver.wait(1);
    ASSERT_TRUE(tapOnScreen(driver, "ReturnResult", "_magiciteBtn").ok) << shown(driver);
    driver.wait(2);
}

/// The engine's first visit plays its lesson, which leads to the engine's own up button and leaves the player on
/// the engine; the component button shows the lock and keeps the player there until the components open.
void engineLesson(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    ASSERT_TRUE(tapPast(driver, "_engineBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("Engine").ok) << shown(driver);
    settleScreenChange(driver);
    EXPECT_TRUE(waitUntil(driver, [] { return UITutorial::isPlaying(); }, 5)) << "the engine's lesson does not play";
    passTutorial(driver);
    driver.wait(1);
    EXPECT_TRUE(UIManager::isActive(UI::Type::Engine) && !UIManager::isActive(UI::Type::CorvaneComponent))
        << "the engine's lesson leads away: " << shown(driver);
    ASSERT_TRUE(driver.until("Engine", 5).ok) << shown(driver);
    EXPECT_TRUE(shownNode(driver, "_autoLock")) << "the automatic switch shows no lock";
    EXPECT_TRUE(shownNode(driver, "_componentLock")) << "the component button shows no lock";
    ASSERT_TRUE(tapOnScreen(driver, "Engine", "_componentBtn").ok) << shown(driver);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::CorvaneComponent)) << "the closed components open";
    ASSERT_TRUE(driver.home().ok) << shown(driver);
}

}  // namespace

// A new account from the title plays on as a player who grows the crew, past the first night and up the ladder to
// the help of the ship and the crew further up. Before they open, the engine's lesson leads to its own button and
// the locked help shows its lock. Each then opens at its stage and its button leads to it: the engine's automatic
// switch takes its steps, a component box is drawn and kept, the pet's shop sells crystals for a level; a return to
// base pays what its confirm counts. What the servers hold matches each. After a restart each is still open and as
// it was left, and the pioneer buff grows again from the return.
TEST(NewPlayerLaterJourney, TheHelpFurtherUpOpensAsTheCrewClimbsAndKeepsAfterARestart) {
    TempFolder dir("new-player-later");
    NewAccount account(dir.path());
    auto& options = account.options;
    int64_t petLevel = 0;
    {
        Driver driver(options);
        GuidedPlayer player{driver};
        std::function<double()> elapsed;
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        elapsed = [began = engine::Time::unscaledTime] { return engine::Time::unscaledTime - began; };
        followTheGuide(driver, player, elapsed);
        if (HasFatalFailure()) return;
        player.bossEvery = 30;
        player.growEvery = 120;
        auto stage = [] { return PlayerDataSet::getPlayer()->max_stage; };
        for (auto& later : kLater)
            EXPECT_FALSE(ContentsDataSet::IsContentsUnlock(later.type)) << engine::enumName(later.type) << " is open";
        EXPECT_FALSE(ContentsDataSet::IsContentsUnlock(ContentsType::PioneerBuff));
        // The engine tab opens within the first half hour; the player looks at it first, before growing the crew
        // takes the engine's steps.
        for (double from = elapsed();
             !ContentsDataSet::IsContentsUnlock(ContentsType::EngineTab) && elapsed() - from < 1200;)
            player.step();
        ASSERT_TRUE(ContentsDataSet::IsContentsUnlock(ContentsType::EngineTab)) << player.trail();
        settle(driver, player, elapsed);
        ASSERT_NO_FATAL_FAILURE(engineLesson(driver));
        for (auto& later : kLater) {
            std::string name(engine::enumName(later.type));
            SCOPED_TRACE(name);
            double from = elapsed();
            while (!ContentsDataSet::IsContentsUnlock(later.type) && elapsed() - from < 1200) player.step();
            ASSERT_TRUE(ContentsDataSet::IsContentsUnlock(later.type))
                << "still closed after " << elapsed() << " s at stage " << stage() << ": " << player.trail();
            settle(driver, player, elapsed);
            ASSERT_NO_FATAL_FAILURE(later.meet(driver));
            ASSERT_TRUE(driver.home().ok) << shown(driver);
        }
        EXPECT_TRUE(ContentsDataSet::IsContentsUnlock(ContentsType::PioneerBuff));
        ASSERT_NO_FATAL_FAILURE(returnWithThePioneer(driver));
        // The automatic switch is left on for the restart.
        ASSERT_NO_FATAL_FAILURE(engineEnter(driver));
        if (!EngineLogic::isAutoLevelUp()) ASSERT_TRUE(tapOnScreen(driver, "Engine", "_autoToggle").ok);
        EXPECT_TRUE(EngineLogic::isAutoLevelUp());
        ASSERT_TRUE(driver.home().ok) << shown(driver);
        petLevel = serverPetLevel(driver);
        RecordProperty("game_seconds", static_cast<int>(elapsed()));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        options.title = false;
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(driver.start(&why)) << why;
        for (auto& later : kLater)
            EXPECT_TRUE(ContentsDataSet::IsContentsUnlock(later.type))
                << engine::enumName(later.type) << " is closed after the restart";
        // The pioneer buff grows again from the return, on the stage's buff button (which an open tab's panel
        // covers, so it is looked at as the game starts, before a tab opens).
        EXPECT_TRUE(ContentsDataSet::IsContentsUnlock(ContentsType::PioneerBuff));
        driver.clock(600);
        ASSERT_NO_FATAL_FAILURE(pioneerMeet(driver));
        EXPECT_EQ(PlayerDataSet::playerReturn()->pioneer_start_at,
                  intAt(recordOf(driver, "player_return"), "last_return_at"));
        // The automatic switch is still on.
        ASSERT_NO_FATAL_FAILURE(engineEnter(driver));
        expectNoLesson(driver);
        EXPECT_TRUE(EngineLogic::isAutoLevelUp()) << "the automatic switch is off after the restart";
        // The kept component in its slot.
        ASSERT_TRUE(tapOnScreen(driver, "Engine", "_componentBtn").ok) << shown(driver);
        ASSERT_TRUE(driver.until("CorvaneComponent").ok) << shown(driver);
        settleScreenChange(driver);
        expectNoLesson(driver);
        expectComponentsAsServed(driver);
        // The pet at its level.
        ASSERT_NO_FATAL_FAILURE(partyEnter(driver));
        ASSERT_TRUE(tapOnScreen(driver, "PartyEdit", "_petBtn").ok) << shown(driver);
        ASSERT_TRUE(driver.until("PetInfo").ok) << shown(driver);
        EXPECT_EQ(PetDataSet::GetPlayerPet(1)->level, petLevel);
        ASSERT_TRUE(driver.home().ok) << shown(driver);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace new_player_later_journey
