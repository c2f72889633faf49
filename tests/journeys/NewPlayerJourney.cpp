// A new account from the title into its first contents: the opening, the captain's card and the guide's steps, then
// each content beyond the core as its unlock opens, reached through its own button, its lesson seen once, one play of
// each; a restart keeps them open and their lessons seen. The servers bring the contents past the first half hour
// one stage apart instead of eight, so that they open within one sitting.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "collections/CollectionRules.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/colorful/PageColorful.h"
#include "features/captain/screens/colorful/PopupColorfulGamut.h"
#include "features/contents/abyss/screens/PageAbyssInfinit.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/contents/dungeons/screens/PageFlyIsland.h"
#include "features/contents/dungeons/screens/PageMagiciteMine.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "features/rewards/data/PickItemDataSet.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "features/shop/screens/skin/PageShopSkinVer3.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/screens/RelationshipScreens.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/story/logic/TutorialLogic.h"
#include "features/story/screens/UITutorial.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "journeys/ShopSteps.h"
#include "player/PlayerTables.h"
#include "server/Sandbox.h"
#include "stage/StageTables.h"
#include "support/Driver.h"
#include "support/GuidedPlayer.h"
#include "support/Journey.h"
#include "support/ScreenAudit.h"
#include "support/TempFolder.h"

namespace new_player_journey {

using namespace features;
using namespace testing_support;

namespace {

std::string shown(Driver& driver) {
    std::string out;
    for (auto& s : driver.screens()) out += s + " ";
    return out;
}

/// A first content: what opens it, its button on the world map, its page, its lesson (0 without one) and one play
/// from its page.
struct First {
    ContentsType type;
    const char* button;
    const char* page;
    std::function<void(Driver&)> enter;
    std::function<void(Driver&)> play;
};

/// The lesson of a page, 0 for a page without one.
int lessonOf(const std::string& page) {
    for (auto type : engine::enumValues<UI::Type>())
        if (engine::enumName(type) == page) return TutorialManager::GetTutorialMeta(type);
    return 0;
}

/// A content's page as the new player first sees it: a picture for the record, and what a player would see wrong on
/// it (a white block where a picture never came, a text still a key or out of its box, buttons over each other).
void lookAtPage(Driver& driver, const std::string& name, const std::string& page) {
    shot(driver, "new-player-" + name);
    for (auto& [type, row] : UIMeta::dictionary()) {
        if (engine::enumName(type) != page) continue;
        ScreenAudit audit;
        audit.checkPictures = true;
        for (auto& f : audit.check(row->obj.tryGet()))
            ADD_FAILURE() << name << ": " << f.kind << " " << f.where << " " << f.detail;
    }
}

/// A content's fight button; a content whose party was never set asks first, and the player goes ahead.
void startFight(Driver& driver, const std::string& page, const std::string& button) {
    ASSERT_TRUE(tapOnScreen(driver, page, button).ok) << shown(driver);
    driver.wait(0.6);
    if (UIManager::isActive(UI::Type::CommonPopup)) ASSERT_TRUE(confirmYes(driver));
}

void flyIslandEnter(Driver& driver) {
    ASSERT_TRUE(driver.tap("_flyIsland/_btn").ok);
    ASSERT_TRUE(driver.until("FlyIslandChoice").ok) << shown(driver);
    driver.wait(0.5);
    // The earth ladder opens first; the others follow the guide's step there.
    ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-Worldmap_Choice_FlyIsland", 2, 0.4).ok);
    ASSERT_TRUE(driver.until("FlyIsland").ok) << shown(driver);
}

void flyIslandPlay(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(startFight(driver, "FlyIsland", "_battleBtn"));
    ASSERT_TRUE(driver.until("BattleResultFlyIsland", 120).ok) << shown(driver);
    driver.wait(1);
    ASSERT_TRUE(tapUnder(driver, "_confirm", "Popup-BattleResult_FlyIsland", 0, 0.4).ok);
    ASSERT_TRUE(driver.until("FlyIsland").ok) << shown(driver);
}

void raidEnter(Driver& driver) {
    ASSERT_TRUE(driver.tap("_raid/_btn").ok);
    ASSERT_TRUE(driver.until("Raid").ok) << shown(driver);
}

/// A first raid: a boss summoned with the free stone, then fought.
void raidPlay(Driver& driver) {
    ASSERT_TRUE(tapOnScreen(driver, "Raid", "_summonBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("RaidLevel").ok) << shown(driver);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "RaidLevel", "_summonBtn").ok) << shown(driver);
    driver.wait(1.5);
    ASSERT_NO_FATAL_FAILURE(startFight(driver, "Raid", "_battleBtn"));
    ASSERT_TRUE(driver.until("BattleResultRaid", 240).ok) << shown(driver);
    driver.wait(1);
    ASSERT_TRUE(tapOnScreen(driver, "BattleResultRaid", "_confirm").ok) << shown(driver);
    ASSERT_TRUE(driver.until("Raid", 30).ok) << shown(driver);
}

void towerEnter(Driver& driver) {
    ASSERT_TRUE(driver.tap("_tower/_btn").ok);
    ASSERT_TRUE(driver.until("TowerChoice").ok) << shown(driver);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("Popup-Worldmap_Choice_Tower/_thisBtn").ok);
    ASSERT_TRUE(driver.until("Tower").ok) << shown(driver);
}

void towerPlay(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(startFight(driver, "Tower", "_enterBtn"));
    ASSERT_TRUE(driver.until("BattleResultTower", 240).ok) << shown(driver);
    driver.wait(1);
    ASSERT_TRUE(tapOnScreen(driver, "BattleResultTower", "_confirm").ok) << shown(driver);
    ASSERT_TRUE(driver.until("Tower", 30).ok) << shown(driver);
}

const First kFirsts[] = {
    {ContentsType::FlyIsland, "_flyIsland", "FlyIsland", flyIslandEnter, flyIslandPlay},
    {ContentsType::Raid, "_raid", "Raid", raidEnter, raidPlay},
    {ContentsType::Tower, "_tower", "Tower", towerEnter, towerPlay},
};

/// Whether a visible node of that name lies under the named button of the world map.
bool shownOn(Driver& driver, const std::string& button, const std::string& node) {
    auto* o = driver.find(button + "/" + node);
    return o && o->activeInHierarchy();
}

/// A new account's game kept in a folder, on servers that bring the contents past the first half hour one stage
/// apart (and with a pace the bosses nearer); the sample's pace comes back when it goes.
/// With `captainNear` the account relationship levels lie four times nearer, so that the first heroes'
/// relationships reach the colour workshop's level.
struct NewAccount {
    DriverOptions options;
    explicit NewAccount(const std::filesystem::path& dir, int bossPace = 0, int levelsEach = 1,
                        bool captainNear = false) {
        options.account = "new";
        options.title = true;
        options.dataDir = dir.string();
        options.beforeBoot = [bossPace, levelsEach, captainNear](sandbox::Sandbox& servers) {
            sandbox::setContentsStep(1);
            servers.changeTable("contents");
            if (bossPace > 0) {
                sandbox::setBossPace(bossPace, levelsEach);
                servers.changeTable("stage");
            }
            if (captainNear) {
                sandbox::setRelationshipStep(25);
                servers.changeTable("collection");
            }
        };
    }
    ~NewAccount() {
        sandbox::setContentsStep(0);
        sandbox::setBossPace(0);
        sandbox::setRelationshipStep(0);
    }
    NewAccount(const NewAccount&) = delete;
    NewAccount& operator=(const NewAccount&) = delete;
};

}  // namespace

/// A new account's game kept in a folder of the test's own (see NewAccount): `begin` starts it on the title and
/// follows the guide's first steps, `comeBack` closes it and starts it again past the title, as a player who returns.
class NewPlayerJourney : public testing::Test {
protected:
    /// The servers' boss pace as for NewAccount; `between` runs after each look the guided player takes.
    void begin(int bossPace = 0, int levelsEach = 1, const std::function<void()>& between = {},
               bool captainNear = false) {
        _account.emplace(_dir.path(), bossPace, levelsEach, captainNear);
        _driver.emplace(_account->options);
        _player.emplace(GuidedPlayer{*_driver});
        std::string why;
        ASSERT_TRUE(_driver->start(&why)) << why;
        elapsed = [began = engine::Time::unscaledTime] { return engine::Time::unscaledTime - began; };
        followTheGuide(*_driver, *_player, elapsed, between);
    }
    void comeBack() {
        _player.reset();
        _driver.reset();
        _account->options.title = false;
        _driver.emplace(_account->options);
        std::string why;
        ASSERT_TRUE(_driver->start(&why)) << why;
    }
    Driver& game() { return *_driver; }
    GuidedPlayer& guided() { return *_player; }
    /// The seconds played since `begin`.
    std::function<double()> elapsed;

private:
    TempFolder _dir{testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::optional<NewAccount> _account;
    std::optional<Driver> _driver;
    std::optional<GuidedPlayer> _player;
};

// From the title: the opening, the captain's card and the guide's first steps, then playing on as the guide leaves
// the player until the first contents past the core open one after another: each shows open on the world map as it
// opens, with the dot of a content not yet visited; its button leads to its page, where its lesson plays
// once, and one play of it ends on its page again; the earth isle's floor passes the guide's step there, which opens
// the other isles. After a restart the contents stay open, their dots are gone and their lessons do not play again.
TEST_F(NewPlayerJourney, TheFirstContentsOpenAsTheNewPlayerClimbsAndStayOpenAfterARestart) {
    {
        ASSERT_NO_FATAL_FAILURE(begin());
        auto& driver = game();
        auto& player = guided();

        // The core's first half hour opens none of them.
        for (auto& first : kFirsts)
            EXPECT_FALSE(ContentsDataSet::IsContentsUnlock(first.type)) << engine::enumName(first.type) << " is open";
        for (auto& first : kFirsts) {
            std::string name(engine::enumName(first.type));
            SCOPED_TRACE(name);
            while (!ContentsDataSet::IsContentsUnlock(first.type) && elapsed() < 3 * 3600) player.step();
            ASSERT_TRUE(ContentsDataSet::IsContentsUnlock(first.type))
                << "still closed after " << elapsed() << " s at stage " << PlayerDataSet::getPlayer()->max_stage << ": "
                << player.trail();
            // What the opening brought up is read before the player turns to it.
            for (int i = 0; i < 20 && UIManager::isActive(UI::Type::ContentsOpen); ++i) {
                driver.back();
                driver.wait(0.5);
            }
            ASSERT_TRUE(driver.home().ok) << shown(driver);

            // The world map shows it open, with its dot until it is visited.
            ASSERT_TRUE(tapPast(driver, "_worldmapBtn").ok) << shown(driver);
            ASSERT_TRUE(driver.until("Worldmap").ok);
            driver.wait(1.5);
            EXPECT_FALSE(shownOn(driver, first.button, "_lockInfoText")) << "its button still shows the lock";
            EXPECT_TRUE(shownOn(driver, first.button, "_reddotObj")) << "its button shows no dot";
            ASSERT_NO_FATAL_FAILURE(first.enter(driver));
            // Its lesson, where it has one, plays once on its page and leaves the page to the player.
            if (int lesson = lessonOf(first.page)) {
                bool played = waitUntil(driver, [] { return UITutorial::isPlaying(); }, 5);
                EXPECT_TRUE(played) << "its lesson " << lesson << " does not play";
                passTutorial(driver);
                EXPECT_TRUE(ContentsDataSet::IsTutorialAlreadyView(lesson)) << "the lesson is seen";
                EXPECT_TRUE(driver.until(first.page, 5).ok) << "the lesson leads away from " << first.page;
            }
            driver.wait(1);
            closePopups(driver, 2);
            ASSERT_NO_FATAL_FAILURE(first.play(driver));
            lookAtPage(driver, name, first.page);
            ASSERT_TRUE(driver.home().ok) << shown(driver);
        }
        // The earth isle's floor won above is the guide's step there: claimed at the stage's mission box, it opens
        // the other three isles, and the fire isle's button leads to its page.
        int earthStep = MissionDataSet::GetGuideModelIdx(MissionObjective::FlyIslandEarthClear);
        ASSERT_GT(earthStep, 0);
        for (double from = elapsed(); guideId() <= earthStep && elapsed() - from < 600;) player.step();
        EXPECT_GT(guideId(), earthStep) << "the earth isle's step is not claimed: " << player.trail();
        ASSERT_TRUE(driver.home().ok) << shown(driver);
        ASSERT_TRUE(tapPast(driver, "_worldmapBtn").ok) << shown(driver);
        ASSERT_TRUE(driver.until("Worldmap").ok);
        driver.wait(1.5);
        ASSERT_TRUE(driver.tap("_flyIsland/_btn").ok);
        ASSERT_TRUE(driver.until("FlyIslandChoice").ok) << shown(driver);
        driver.wait(0.5);
        for (int k = 0; k < 4; ++k) {
            auto* node = driver.find("Popup-Worldmap_Choice_FlyIsland/_thisBtn", k);
            while (node && !node->getComponent<ObjWorldmapFlyIslandBtn>()) node = node->parent();
            ASSERT_TRUE(node) << "isle " << k;
            EXPECT_TRUE(node->getComponent<ObjWorldmapFlyIslandBtn>()->IsUnlock()) << "isle " << k << " stays locked";
        }
        shot(driver, "new-player-fly-islands-open");
        ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-Worldmap_Choice_FlyIsland", 0, 0.4).ok);
        ASSERT_TRUE(driver.until("FlyIsland").ok) << "the fire isle leads nowhere: " << shown(driver);
        ASSERT_TRUE(driver.home().ok) << shown(driver);
        RecordProperty("game_seconds", static_cast<int>(elapsed()));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        ASSERT_NO_FATAL_FAILURE(comeBack());
        auto& driver = game();
        ASSERT_TRUE(tapPast(driver, "_worldmapBtn").ok) << shown(driver);
        ASSERT_TRUE(driver.until("Worldmap").ok);
        driver.wait(1.5);
        for (auto& first : kFirsts) {
            SCOPED_TRACE(engine::enumName(first.type));
            EXPECT_TRUE(ContentsDataSet::IsContentsUnlock(first.type)) << "open after the restart";
            EXPECT_FALSE(shownOn(driver, first.button, "_lockInfoText"));
            EXPECT_FALSE(shownOn(driver, first.button, "_reddotObj")) << "visited, so no dot";
        }
        // A content's page opens again without its lesson.
        ASSERT_NO_FATAL_FAILURE(raidEnter(driver));
        driver.wait(1);
        expectNoLesson(driver);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

namespace {

/// A content that opens with the adventurer's level: whether the client holds it open, and the way to it from the
/// stage through the button where it lives, ending on its page.
struct ByLevel {
    ContentsType type;
    const char* page;
    std::function<bool()> open;
    std::function<void(Driver&)> enter;
    /// Whether the button that leads to it is open, when that opens otherwise.
    std::function<bool()> way = nullptr;
};

void toHome(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    ASSERT_TRUE(tapPast(driver, "_homeBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("Home").ok) << shown(driver);
    driver.wait(1);
}

/// The guild button of the home screen leads a player without a guild to the guilds that take members; the first
/// takes anyone, and joining leads into its lobby.
void guildEnter(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(toHome(driver));
    ASSERT_TRUE(tapPast(driver, "_guildBtn").ok) << shown(driver);
    if (!driver.until("GuildBefore", 10).ok) {
        // Already a member (after the restart): straight into the lobby.
        ASSERT_TRUE(driver.until("GuildMain", 20).ok) << shown(driver);
        return;
    }
    driver.wait(1);
    ASSERT_TRUE(driver.tap("btnJoin").ok) << shown(driver);
    ASSERT_TRUE(driver.until("GuildCommon").ok) << shown(driver);
    driver.wait(0.6);
    ASSERT_TRUE(driver.tap("yesBtn").ok) << shown(driver);
    ASSERT_TRUE(confirmYes(driver)) << shown(driver);
    ASSERT_TRUE(driver.until("GuildMain", 20).ok) << shown(driver);
    driver.wait(1);
    closePopups(driver, 2);
}

void worldmapEnter(Driver& driver, const std::string& button) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    auto map = tapPast(driver, "_worldmapBtn");
    if (!map.ok) shot(driver, "new-player-no-map");
    ASSERT_TRUE(map.ok) << map.output << " on " << shown(driver);
    ASSERT_TRUE(driver.until("Worldmap").ok);
    driver.wait(1.5);
    EXPECT_FALSE(shownOn(driver, button, "_lockInfoText")) << button << " still shows the lock";
    ASSERT_TRUE(driver.tap(button + "/_btn").ok) << shown(driver);
}

void arenaEnter(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(worldmapEnter(driver, "_arena"));
    ASSERT_TRUE(driver.until("Arena").ok) << shown(driver);
}

/// The level tower is the third way up the tower's choice.
void levelTowerEnter(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(worldmapEnter(driver, "_tower"));
    ASSERT_TRUE(driver.until("TowerChoice").ok) << shown(driver);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("Popup-Worldmap_Choice_Tower/_thisBtn", 2).ok) << shown(driver);
    ASSERT_TRUE(driver.until("PageLevelTower").ok) << shown(driver);
}

/// The universal collection opens from the captain's own profile, which the home screen's captain room shows.
void collectionEnter(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(toHome(driver));
    ASSERT_TRUE(tapPast(driver, "_captainRoomBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("UserInfoPopup").ok) << shown(driver);
    driver.wait(1);
    ASSERT_TRUE(tapOnScreen(driver, "UserInfoPopup", "_collectBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("PageCollect").ok) << shown(driver);
}

const ByLevel kByLevel[] = {
    {ContentsType::Guild, "GuildMain", [] { return ContentsDataSet::IsContentsUnlock(ContentsType::Guild); },
     guildEnter},
    {ContentsType::Arena, "Arena", [] { return ContentsDataSet::IsContentsUnlock(ContentsType::Arena); }, arenaEnter},
    // The level tower is one of the tower's ways up, so it is reached once the tower's own button opens.
    {ContentsType::LevelTower, "PageLevelTower", [] { return ContentsDataSet::IsLevelTowerUnlock(); }, levelTowerEnter,
     [] { return ContentsDataSet::IsContentsUnlock(ContentsType::Tower); }},
    {ContentsType::Collection, "PageCollect",
     [] { return ContentsDataSet::IsContentsUnlock(ContentsType::Collection); }, collectionEnter},
};

/// What the announcement of opened contents shows now, if it shows.
ContentsType announcing() {
    auto* popup = UIManager::get<PopupContentsOpen>(UI::Type::ContentsOpen);
    return popup && UIManager::isActive(UI::Type::ContentsOpen) ? popup->current() : ContentsType::NONE;
}

}  // namespace

// A new account from the title plays on past its first contents and takes on the stage bosses as they come; each
// boss raises the adventurer's level, and the guild, the arena, the level tower and the universal collection open at
// their levels: each opening is announced, its button (the home screen's guild and captain room, the world map's
// arena and tower) leads to it, and the arena's lesson plays on its first visit. After a restart they are still open.
// The servers bring the bosses two to a stage instead of one in ten, each raising three levels instead of one.
TEST_F(NewPlayerJourney, TheContentsOfTheLevelOpenAsTheBossesFallAndStayOpenAfterARestart) {
    {
        std::set<ContentsType> announced;
        auto look = [&] {
            if (auto c = announcing(); c != ContentsType::NONE) announced.insert(c);
        };
        // Two bosses a stage, each raising three levels.
        ASSERT_NO_FATAL_FAILURE(begin(20, 3, look));
        auto& driver = game();
        auto& player = guided();
        // From here the player takes on each boss as soon as the servers offer it.
        player.bossEvery = 3;
        for (auto& content : kByLevel)
            EXPECT_FALSE(content.open()) << engine::enumName(content.type) << " is open before its level";
        for (auto& content : kByLevel) {
            std::string name(engine::enumName(content.type));
            SCOPED_TRACE(name);
            int level = ContentsDataSet::GetContentsUnlockLevel(content.type);
            // Each boss falls within half an hour of play, or the way up has stopped.
            int boss = PlayerDataSet::getPlayer()->last_boss_id;
            double bossAt = elapsed();
            while (!content.open() && elapsed() - bossAt < 1800) {
                player.step();
                look();
                if (PlayerDataSet::getPlayer()->last_boss_id != boss) {
                    boss = PlayerDataSet::getPlayer()->last_boss_id;
                    bossAt = elapsed();
                }
            }
            // The announcement may wait for the story that a boss's fall plays first.
            auto wayOpen = [&] { return !content.way || content.way(); };
            for (double openedAt = elapsed();
                 (!announced.count(content.type) || !wayOpen()) && elapsed() - openedAt < 1800;) {
                player.step();
                look();
            }
            auto p = PlayerDataSet::getPlayer();
            ASSERT_TRUE(content.open()) << "still closed after " << elapsed() << " s at level " << p->level << " (boss "
                                        << p->last_boss_id << ", stage " << p->max_stage << "): " << player.trail();
            EXPECT_GE(p->level, level);
            EXPECT_TRUE(announced.count(content.type)) << "its opening was not announced";
            for (int i = 0; i < 20 && (UIManager::isActive(UI::Type::ContentsOpen) || UITutorial::isPlaying()); ++i) {
                if (UITutorial::isPlaying()) passTutorial(driver);
                driver.back();
                driver.wait(0.5);
            }
            ASSERT_NO_FATAL_FAILURE(content.enter(driver));
            if (int lesson = lessonOf(content.page)) {
                EXPECT_TRUE(waitUntil(driver, [] { return UITutorial::isPlaying(); }, 5)) << "its lesson does not play";
                passTutorial(driver);
                EXPECT_TRUE(ContentsDataSet::IsTutorialAlreadyView(lesson)) << "the lesson is seen";
            }
            driver.wait(1);
            lookAtPage(driver, name, content.page);
            ASSERT_TRUE(driver.home().ok) << shown(driver);
        }
        RecordProperty("game_seconds", static_cast<int>(elapsed()));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        ASSERT_NO_FATAL_FAILURE(comeBack());
        auto& driver = game();
        for (auto& content : kByLevel) {
            SCOPED_TRACE(engine::enumName(content.type));
            EXPECT_TRUE(content.open()) << "open after the restart";
            ASSERT_NO_FATAL_FAILURE(content.enter(driver));
            driver.wait(1);
            expectNoLesson(driver);
            ASSERT_TRUE(driver.home().ok) << shown(driver);
        }
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

namespace {

/// A content further up the stage ladder: the way from the stage through its button to its page, and what the
/// player finds there.
struct Further {
    ContentsType type;
    const char* page;
    std::function<void(Driver&)> enter;
    std::function<void(Driver&)> check = nullptr;
};

/// The world map's button, and on through the choice it opens when it opens one.
std::function<void(Driver&)> onMap(std::string button, std::string choice = "", std::string way = "") {
    return [=](Driver& driver) {
        ASSERT_NO_FATAL_FAILURE(worldmapEnter(driver, button));
        if (choice.empty()) return;
        ASSERT_TRUE(driver.until(choice).ok) << shown(driver);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap(way).ok) << shown(driver);
    };
}

/// The endless tower is the tower choice's second way.
void endlessTowerEnter(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(worldmapEnter(driver, "_tower"));
    ASSERT_TRUE(driver.until("TowerChoice").ok) << shown(driver);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("Popup-Worldmap_Choice_Tower/_thisBtn", 1).ok) << shown(driver);
}

/// The abyss is the stage's own button.
void abyssEnter(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    ASSERT_TRUE(tapPast(driver, "tBtn_BattleAbyssBoss").ok) << shown(driver);
}

/// The abyss's season, as a new player first meets it, counts down to its close; it is not being counted.
void abyssSeasonRuns(Driver& driver) {
    auto* page = UIManager::get<PageAbyssInfinit>(UI::Type::PageAbyssInfinit);
    ASSERT_NE(page, nullptr);
    std::string season = page->tText_Season->plainText();
    EXPECT_FALSE(season.empty());
    EXPECT_NE(season, foundation::Locale::get("WORLDMAP.BATTLE_PAYING")) << "the season is being counted";
}

/// The heroes tab's strip leads to the soul link.
void soulLinkEnter(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    ASSERT_TRUE(tapPast(driver, "_tarrantBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("HeroList").ok) << shown(driver);
    settleScreenChange(driver);
    ASSERT_TRUE(tapOnScreen(driver, "HeroList", "_soulLinkBtn").ok) << shown(driver);
}

/// The stage's party button.
void partyEnter(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    ASSERT_TRUE(tapPast(driver, "_partyBtn").ok) << shown(driver);
}

/// The line-up's places as the party page shows them: a place whose content is closed is locked and says the
/// stage that opens it, an open one is empty or holds a hero; the fight's cells count the open places and the
/// captain, so that a line-up with every open place filled raises no alarm of an empty cell.
void expectThePlaces(Driver& driver) {
    auto* page = UIManager::get<PagePartyEdit>(UI::Type::PartyEdit);
    ASSERT_NE(page, nullptr);
    int open = 0;
    for (size_t i = 0; i < page->_slotPartyList.size(); ++i) {
        auto& place = page->_slotPartyList[i];
        SCOPED_TRACE("place " + std::to_string(place.SlotId()));
        auto opens = PartyDataSet::GetSlotContentsType(place.SlotId());
        if (PartyDataSet::IsSlotUnlock(place.SlotId())) {
            ++open;
            EXPECT_NE(place.look(), SlotPartyEdit::Look::Locked);
            continue;
        }
        EXPECT_EQ(place.look(), SlotPartyEdit::Look::Locked);
        EXPECT_EQ(place._lockText->plainText(), ContentsDataSet::GetLockMessage(opens));
        EXPECT_NE(place._lockText->plainText().find(std::to_string(ContentsDataSet::GetContentsUnlockLevel(opens))),
                  std::string::npos)
            << "the lock names its stage";
    }
    EXPECT_EQ(PartyDataSet::GetUnlockSlotCount(), open + 1) << "the cells count other places than the page opens";
}

/// The gift shop's button on the stage stays within reach while a bottom tab lies over the stage's lower part.
/// The back key on an open tab asks whether to quit the game, and staying keeps the tab open.
void giftShopEnter(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    ASSERT_TRUE(tapPast(driver, "_enchantBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("Enchant").ok) << shown(driver);
    settleScreenChange(driver);
    ASSERT_TRUE(driver.back().ok);
    ASSERT_TRUE(waitUntil(
        driver, [] { return UIManager::isActive(UI::Type::CommonPopup); }, 5))
        << "the back key on the tab asks nothing: " << shown(driver);
    driver.wait(0.5);
    EXPECT_NE(driver.tree().find(foundation::Locale::get("COMMON.GAME_QUIT")), std::string::npos) << driver.tree();
    ASSERT_TRUE(tapOnScreen(driver, "CommonPopup", "_noBtn").ok) << shown(driver);
    driver.wait(0.5);
    EXPECT_TRUE(UIManager::isActive(UI::Type::Enchant)) << "staying closes the tab: " << shown(driver);
    auto gifts = driver.tap("tBtn_GiftShop");
    ASSERT_TRUE(gifts.ok) << gifts.output;
}

int pureSouls() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->pure_soul : -1;
}

/// After a lost fight the crew grows for ten minutes of play before the next try.
void growAfterALoss(GuidedPlayer& player, const std::function<double()>& elapsed) {
    for (double at = elapsed(); elapsed() - at < 600;) player.step();
}

void trialsEnter(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(worldmapEnter(driver, "_captainPromoteBattle"));
    ASSERT_TRUE(driver.until("CaptainPromoteBattle").ok) << shown(driver);
    driver.wait(1);
}

/// The promotion on the captain's page, reached from the trials' page: it costs the grade's pure souls.
void promoteOnTheCaptainsPage(Driver& driver) {
    auto captain = [] { return PlayerDataSet::GetPlayerCaptain(); };
    int grade = captain()->grade, souls = pureSouls();
    auto cost = CaptainDataSet::GetPromoteModel(grade);
    ASSERT_TRUE(cost);
    ASSERT_TRUE(tapOnScreen(driver, "CaptainPromoteBattle", "_captainBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("CaptainInfo").ok) << shown(driver);
    skipIntro(driver);
    ASSERT_TRUE(driver.tap("_promoteToggle").ok) << shown(driver);
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("_promoteBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("CaptainPromoteResult").ok) << shown(driver);
    driver.wait(2);
    EXPECT_EQ(captain()->grade, grade + 1);
    EXPECT_EQ(pureSouls(), souls - cost->pure_soul) << "the promotion costs its pure souls";
    ASSERT_TRUE(driver.home().ok) << shown(driver);
}

/// A captain's fight line-up, set from its page's formation button as a player sets it before the first fight
/// there: filled by itself and saved, back on the page.
void lineUp(Driver& driver, const std::string& page, PartyType type) {
    ASSERT_TRUE(tapOnScreen(driver, page, "_formationBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("PartyEdit").ok) << shown(driver);
    driver.wait(0.5);
    if (UITutorial::isPlaying()) passTutorial(driver);
    ASSERT_TRUE(tapOnScreen(driver, "PartyEdit", "_autoSetBtn").ok) << shown(driver);
    driver.wait(0.3);
    ASSERT_TRUE(tapOnScreen(driver, "PartyEdit", "_saveBtn").ok) << shown(driver);
    driver.wait(0.8);
    if (UIManager::isActive(UI::Type::PartyEdit)) driver.back();
    ASSERT_TRUE(driver.until(page).ok) << shown(driver);
    driver.wait(0.5);
    auto party = PartyDataSet::GetParty(type);
    ASSERT_TRUE(party) << "no line-up saved";
    int heroes = 0;
    for (int id : party->heroIdList()) heroes += id != 0;
    EXPECT_GE(heroes, 2) << "the line-up takes no crew";
}

/// The next of the captain's trials, fought from its page with its line-up: a won trial pays one pure soul, a lost
/// one nothing.
void fightTheNextTrial(Driver& driver, bool& won) {
    auto captain = [] { return PlayerDataSet::GetPlayerCaptain(); };
    int souls = pureSouls(), cleared = captain()->clear_promote_battle;
    if (cleared == 0) ASSERT_NO_FATAL_FAILURE(lineUp(driver, "CaptainPromoteBattle", PartyType::CaptainPromote));
    ASSERT_NO_FATAL_FAILURE(startFight(driver, "CaptainPromoteBattle", "_battleBtn"));
    ASSERT_TRUE(driver.until("BattleResultCaptainPromote", 240).ok) << shown(driver);
    driver.wait(1);
    won = captain()->clear_promote_battle > cleared;
    EXPECT_EQ(pureSouls(), souls + (won ? 1 : 0)) << "a won trial pays one pure soul, a lost one nothing";
    ASSERT_TRUE(tapOnScreen(driver, "BattleResultCaptainPromote", "_confirm").ok) << shown(driver);
    ASSERT_TRUE(driver.until("CaptainPromoteBattle", 30).ok) << shown(driver);
}

/// The captain climbs to `grade` with real taps from the trials' page: a promotion the pure souls pay for, with
/// `keep` of them left over, is bought on the captain's page, else the next trial is fought for more, the crew
/// growing after a loss.
void promoteThroughTrials(Driver& driver, GuidedPlayer& player, const std::function<double()>& elapsed, int grade,
                          int keep = 0) {
    auto captain = [] { return PlayerDataSet::GetPlayerCaptain(); };
    auto affords = [&] {
        auto cost = CaptainDataSet::GetPromoteModel(captain()->grade);
        return captain()->CanPromote() && cost && pureSouls() >= cost->pure_soul + keep;
    };
    for (double from = elapsed(); captain()->grade < grade && elapsed() - from < 3 * 3600;) {
        ASSERT_NO_FATAL_FAILURE(trialsEnter(driver));
        if (affords()) {
            ASSERT_NO_FATAL_FAILURE(promoteOnTheCaptainsPage(driver));
            continue;
        }
        bool won = false;
        ASSERT_NO_FATAL_FAILURE(fightTheNextTrial(driver, won));
        ASSERT_TRUE(driver.home().ok) << shown(driver);
        if (!won) growAfterALoss(player, elapsed);
    }
    ASSERT_GE(captain()->grade, grade) << "the captain stands at grade " << captain()->grade << " with "
                                       << captain()->clear_promote_battle << " trials won: " << player.trail();
}

engine::Ref<PlayerMagiciteMine> mineState() { return MagiciteMineDataSet::GetPlayerMagiciteMine(); }

/// The mine's page on a stage it has cleared, stepping back from the next one where it opens.
void toAClearedMineStage(Driver& driver) {
    auto* page = UIManager::get<PageMagiciteMine>(UI::Type::MagiciteMine);
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 3 && page->CurrentStage() > mineState()->stage; ++i) {
        ASSERT_TRUE(tapOnScreen(driver, "MagiciteMine", "_prevStageBtn").ok) << shown(driver);
        driver.wait(0.4);
    }
    ASSERT_LE(page->CurrentStage(), mineState()->stage) << "no cleared stage to sweep";
}

/// One sweep of a cleared stage from the mine's page, doubled when asked: it takes a ticket, and a doubled one its
/// bonus tickets.
void sweepTheMine(Driver& driver, bool doubled) {
    ASSERT_NO_FATAL_FAILURE(toAClearedMineStage(driver));
    int tickets = mineState()->ticket, bonus = mineState()->sweep_bonus_ticket;
    ASSERT_TRUE(tapOnScreen(driver, "MagiciteMine", "_sweepBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("MagiciteMineSweep").ok) << shown(driver);
    driver.wait(0.5);
    auto* sweep = UIManager::get<PopupMagiciteMineSweep>(UI::Type::MagiciteMineSweep);
    ASSERT_NE(sweep, nullptr);
    if (doubled) {
        ASSERT_TRUE(tapUnder(driver, "_doubleToggle", "Popup-Worldmap_MagiciteMine_Sweep", 0, 0.3).ok) << shown(driver);
        EXPECT_EQ(sweep->sweepType(), MagiciteMineDataSet::SweepBonusType::Double);
    }
    shot(driver, doubled ? "new-player-mine-doubled-sweep" : "new-player-mine-sweep");
    ASSERT_TRUE(tapUnder(driver, "_sweepBtn", "Popup-Worldmap_MagiciteMine_Sweep", 0, 0.4).ok) << shown(driver);
    ASSERT_TRUE(driver.until("RewardList").ok) << shown(driver);
    EXPECT_EQ(mineState()->ticket, tickets - 1) << "the sweep takes one ticket";
    EXPECT_EQ(mineState()->sweep_bonus_ticket, bonus - (doubled ? sweep->PerRun() : 0));
    ASSERT_TRUE(closeRewards(driver));
    driver.wait(0.5);
}

/// The mine opens with the day's tickets: a won fight clears its first stage, which is then swept.
void mineFightAndSweep(Driver& driver) {
    ASSERT_TRUE(mineState());
    EXPECT_GE(mineState()->ticket, 2) << "the mine opens without the day's tickets";
    ASSERT_NO_FATAL_FAILURE(startFight(driver, "MagiciteMine", "_startBtn"));
    ASSERT_TRUE(driver.until("MagiciteMineBattleResult", 120).ok) << shown(driver);
    driver.wait(2);
    EXPECT_GE(mineState()->stage, 1) << "the first stage is not won";
    ASSERT_TRUE(tapOnScreen(driver, "MagiciteMineBattleResult", "_confirm").ok) << shown(driver);
    ASSERT_TRUE(driver.until("MagiciteMine", 30).ok) << shown(driver);
    driver.wait(1);
    ASSERT_NO_FATAL_FAILURE(sweepTheMine(driver, false));
}

/// The soul dungeon opens with the day's tickets: its first floor, chosen on the page, is fought from the page's
/// challenge and takes one.
void soulDungeonFight(Driver& driver) {
    auto soul = [] { return SoulDungeonDataSet::playerSoulDungeon(); };
    ASSERT_TRUE(soul());
    int tickets = soul()->ticket_count;
    ASSERT_GE(tickets, 1) << "the soul dungeon opens without the day's tickets";
    // The four floors' own buttons come first, the first floor is chosen; the fifth is the challenge.
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_battleBtn", 0).ok) << shown(driver);
    driver.wait(0.3);
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_battleBtn", 4).ok) << shown(driver);
    driver.wait(0.6);
    if (UIManager::isActive(UI::Type::CommonPopup)) ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("BattleResultSoul", 120).ok) << shown(driver);
    driver.wait(1);
    EXPECT_EQ(soul()->ticket_count, tickets - 1) << "the fight takes one ticket";
    ASSERT_TRUE(tapUnder(driver, "_confirm", "Popup-BattleResult_SoulDungeon", 0, 0.4).ok) << shown(driver);
    ASSERT_TRUE(driver.until("SoulDungeon", 30).ok) << shown(driver);
}

/// The islands open with the day's attack tickets.
void islandsTickets(Driver&) {
    auto wallet = IslandsDataSet::Wallet();
    ASSERT_TRUE(wallet);
    EXPECT_GE(wallet->isl_ticket, 1) << "the islands open without the day's tickets";
}

/// Once the sweep bonus opens, the mine's page sells its tickets in a package on the mine's bonus days; the clock
/// goes on to the next of them. Bought with the account's purchase tokens, they double a sweep.
void mineBonusSweep(Driver& driver) {
    for (int i = 0; i < 7 && !MagiciteMineDataSet::IsBonusDay(); ++i)
        driver.clock(static_cast<double>(foundation::TimeControl::getServerNextDayStartByGame() -
                                         foundation::TimeControl::getCurrentServerTime() + 60));
    ASSERT_TRUE(MagiciteMineDataSet::IsBonusDay());
    // The page is opened afresh on the bonus day.
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    closePopups(driver, 2);
    ASSERT_NO_FATAL_FAILURE(worldmapEnter(driver, "_magiciteMine"));
    ASSERT_TRUE(driver.until("MagiciteMine").ok) << shown(driver);
    driver.wait(1);
    int bonus = mineState()->sweep_bonus_ticket;
    EXPECT_EQ(bonus, 0) << "a new account holds the sweep bonus's tickets before it buys them";
    ASSERT_TRUE(tapOnScreen(driver, "MagiciteMine", "_shopBtn").ok) << "no bonus day's shop: " << shown(driver);
    ASSERT_TRUE(driver.until("ShopInAppPurchasePackage").ok) << shown(driver);
    driver.wait(0.5);
    shot(driver, "new-player-mine-package");
    ASSERT_TRUE(tapOnScreen(driver, "ShopInAppPurchasePackage", "_buyBtn").ok) << shown(driver);
    ASSERT_TRUE(confirmYes(driver)) << shown(driver);
    ASSERT_TRUE(driver.until("RewardList", 10).ok) << shown(driver);
    ASSERT_TRUE(collectTheMail(driver)) << shown(driver);
    EXPECT_GT(mineState()->sweep_bonus_ticket, bonus) << "the package brings no sweep bonus ticket";
    closePopups(driver, 2);
    ASSERT_TRUE(driver.until("MagiciteMine").ok) << shown(driver);
    ASSERT_NO_FATAL_FAILURE(sweepTheMine(driver, true));
}

/// A boss fight the player went to is fought out first, the story its fall brings read on, and what the opening
/// brought up read and closed.
void settleTheOpening(Driver& driver, GuidedPlayer& player, const std::function<double()>& elapsed) {
    auto busy = [] { return UIManager::isActive(UI::Type::BossMain) || ContentsDataSet::isCutscenePlaying(); };
    for (double at = elapsed(); busy() && elapsed() - at < 120;) player.step();
    for (int i = 0; i < 20 && (UIManager::isActive(UI::Type::ContentsOpen) || UITutorial::isPlaying()); ++i) {
        if (UITutorial::isPlaying()) passTutorial(driver);
        driver.back();
        driver.wait(0.5);
    }
}

/// In the order the ladder opens them; the party's places are seen on its page as they open.
const Further kFurther[] = {
    {ContentsType::TowerInfinite, "TowerInfinite", endlessTowerEnter},
    {ContentsType::SoulDungeon, "SoulDungeon", onMap("_soulDungeon"), soulDungeonFight},
    {ContentsType::PartySlot4, "PartyEdit", partyEnter, expectThePlaces},
    {ContentsType::PartySlot3, "PartyEdit", partyEnter, expectThePlaces},
    {ContentsType::PartySlot5, "PartyEdit", partyEnter, expectThePlaces},
    {ContentsType::CaptainPromoteBattle, "CaptainPromoteBattle", onMap("_captainPromoteBattle")},
    {ContentsType::Wasteland, "Wasteland", onMap("_wasteland", "WastelandChoice", "_wastelandBtn/_thisBtn")},
    {ContentsType::PartySlot6, "PartyEdit", partyEnter, expectThePlaces},
    {ContentsType::StarryCoast, "StarryCoast", onMap("_starryCoast")},
    {ContentsType::SoulLink, "SoulLink", soulLinkEnter},
    {ContentsType::MagiciteMine, "MagiciteMine", onMap("_magiciteMine"), mineFightAndSweep},
    {ContentsType::EventDungeon, "EventDungeon", onMap("_eventDungeon")},
    {ContentsType::MagiciteMineSweepBonus, "MagiciteMine", onMap("_magiciteMine"), mineBonusSweep},
    {ContentsType::PetDungeon, "PetDungeon", onMap("_wasteland", "WastelandChoice", "_petDungeonBtn/_thisBtn")},
    {ContentsType::AbyssDungeon, "PageAbyssInfinit", abyssEnter, abyssSeasonRuns},
    {ContentsType::Farm, "PageWorldmapFarm", onMap("tBtn_Farm")},
    {ContentsType::GreatGiftShop, "PageGiftShop", giftShopEnter},
    {ContentsType::Islands, "PageWorldmapIsland", onMap("tBtn_Islands"), islandsTickets},
};

/// The stage where the night falls: its monsters are the first the crew must grow for.
constexpr int kFirstNight = 41;

}  // namespace

// A new account from the title plays on past its first contents as a player who grows the crew: it takes on each
// boss as the servers offer it, and where the stages stop climbing it collects the voyage's log, levels the party's
// heroes with magicite, lets the enchants buy themselves and takes the engine's steps for metal. So the crew passes the
// first night stage, and the contents further up the stage ladder open one after another, each reached through its
// button (the world map's, the stage's, the heroes tab's, or the gift shop's with a tab open) and its lesson seen; the
// party's places open one by one on its page. The soul dungeon opens with the day's tickets and its first floor is
// fought; the islands open with theirs. The mine opens with the day's tickets, a won fight and a sweep; once
// its sweep bonus opens, the next bonus day's package brings the bonus tickets for a doubled sweep. The captain is then
// promoted halfway up its grades and wins a trial. After a restart they are still open. The bosses and the stages are
// as served; only the ladder's contents come one stage apart.
TEST_F(NewPlayerJourney, AGrowingCrewPassesTheFirstNightAndMeetsTheContentsFurtherUp) {
    {
        ASSERT_NO_FATAL_FAILURE(begin());
        auto& driver = game();
        auto& player = guided();
        player.bossEvery = 30;
        player.growEvery = 120;
        auto stage = [] { return PlayerDataSet::getPlayer()->max_stage; };
        // The places from the third on are still locked, each with its stage.
        ASSERT_NO_FATAL_FAILURE(partyEnter(driver));
        ASSERT_TRUE(driver.until("PartyEdit").ok) << shown(driver);
        passTutorial(driver);
        ASSERT_NO_FATAL_FAILURE(expectThePlaces(driver));
        // They open in the order the fight's cells count them, the fourth before the third, so that no cell
        // counts as open before its place does.
        int before = 0;
        for (auto type :
             {ContentsType::PartySlot4, ContentsType::PartySlot3, ContentsType::PartySlot5, ContentsType::PartySlot6}) {
            EXPECT_FALSE(ContentsDataSet::IsContentsUnlock(type)) << engine::enumName(type) << " is open";
            EXPECT_GT(ContentsDataSet::GetContentsUnlockLevel(type), before)
                << engine::enumName(type) << " opens early";
            before = ContentsDataSet::GetContentsUnlockLevel(type);
        }
        ASSERT_TRUE(driver.home().ok) << shown(driver);
        // The night's first stage is passed within an hour of play.
        while (stage() <= kFirstNight && elapsed() < 3600) player.step();
        ASSERT_GT(stage(), kFirstNight) << "the crew stands at stage " << stage() << " after " << elapsed()
                                        << " s: " << player.trail();
        RecordProperty("first_night_seconds", static_cast<int>(elapsed()));
        for (auto& further : kFurther) {
            std::string name(engine::enumName(further.type));
            SCOPED_TRACE(name);
            double from = elapsed();
            while (!ContentsDataSet::IsContentsUnlock(further.type) && elapsed() - from < 1200) player.step();
            ASSERT_TRUE(ContentsDataSet::IsContentsUnlock(further.type))
                << "still closed after " << elapsed() << " s at stage " << stage() << ": " << player.trail();
            ASSERT_NO_FATAL_FAILURE(settleTheOpening(driver, player, elapsed));
            // A page met before (the party's) has its lesson behind it.
            int lesson = lessonOf(further.page);
            bool metBefore = lesson && ContentsDataSet::IsTutorialAlreadyView(lesson);
            ASSERT_NO_FATAL_FAILURE(further.enter(driver));
            ASSERT_TRUE(driver.until(further.page).ok) << shown(driver);
            if (metBefore) {
                expectNoLesson(driver);
            } else if (lesson) {
                EXPECT_TRUE(waitUntil(driver, [] { return UITutorial::isPlaying(); }, 5)) << "its lesson does not play";
                passTutorial(driver);
                EXPECT_TRUE(ContentsDataSet::IsTutorialAlreadyView(lesson)) << "the lesson is seen";
            }
            driver.wait(1);
            if (further.check) ASSERT_NO_FATAL_FAILURE(further.check(driver));
            lookAtPage(driver, name, further.page);
            ASSERT_TRUE(driver.home().ok) << shown(driver);
        }
        // The captain is promoted on the pure souls, which the trials pay for when they run short. The sanctuary of
        // the captain's awakening, whose fights ask for the captain's last grade, opens only there and then takes
        // the trials' place on the world map: halfway up, the trials stay, and the next one is won.
        EXPECT_EQ(ContentsDataSet::GetContentsUnlockLevel(ContentsType::CaptainAwakenBattle), HeroDataSet::maxGrade());
        ASSERT_NO_FATAL_FAILURE(promoteThroughTrials(driver, player, elapsed, 3));
        driver.wait(2);
        EXPECT_FALSE(ContentsDataSet::IsContentsUnlock(ContentsType::CaptainAwakenBattle)) << "open halfway up";
        ASSERT_NO_FATAL_FAILURE(trialsEnter(driver));
        shot(driver, "new-player-trials-halfway");
        bool won = false;
        ASSERT_NO_FATAL_FAILURE(fightTheNextTrial(driver, won));
        EXPECT_TRUE(won) << "the first trial is lost";
        ASSERT_TRUE(driver.home().ok) << shown(driver);
        RecordProperty("game_seconds", static_cast<int>(elapsed()));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        ASSERT_NO_FATAL_FAILURE(comeBack());
        auto& driver = game();
        EXPECT_GT(PlayerDataSet::getPlayer()->max_stage, kFirstNight);
        for (auto& further : kFurther) {
            SCOPED_TRACE(engine::enumName(further.type));
            EXPECT_TRUE(ContentsDataSet::IsContentsUnlock(further.type)) << "open after the restart";
        }
        // A page opens again without its lesson.
        ASSERT_NO_FATAL_FAILURE(kFurther[1].enter(driver));
        ASSERT_TRUE(driver.until(kFurther[1].page).ok) << shown(driver);
        driver.wait(1);
        expectNoLesson(driver);
        // The captain keeps the grade and the won trial, and the trials stay open.
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->grade, 3);
        EXPECT_GE(PlayerDataSet::GetPlayerCaptain()->clear_promote_battle, 1);
        ASSERT_NO_FATAL_FAILURE(trialsEnter(driver));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

namespace {

/// The sanctuary from the world map, where the trials' button stood, and one fight of its next stage; the fight
/// ends on its result, and its confirm leads back to the sanctuary's page. `won` says whether the stage fell.
void sanctuaryFight(Driver& driver, bool& won) {
    ASSERT_NO_FATAL_FAILURE(worldmapEnter(driver, "_sanctuary"));
    ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok) << shown(driver);
    skipIntro(driver);
    if (waitUntil(driver, [] { return UITutorial::isPlaying(); }, 3)) passTutorial(driver);
    driver.wait(1);
    shot(driver, "new-player-sanctuary");
    int best = CaptainDataSet::GetPlayerAwakenBattle()->best_stage;
    if (best == 0) ASSERT_NO_FATAL_FAILURE(lineUp(driver, "CaptainAwakenBattle", PartyType::CaptainAwaken));
    ASSERT_NO_FATAL_FAILURE(startFight(driver, "CaptainAwakenBattle", "_battleStartBtn"));
    ASSERT_TRUE(driver.until("BattleResultCaptainAwakenBattle", 240).ok) << shown(driver);
    driver.wait(1);
    EXPECT_NE(takeRequestsOf(driver, "captain/awaken_battle_end"), 0) << "the fight's end is not reported";
    won = CaptainDataSet::GetPlayerAwakenBattle()->best_stage > best;
    EXPECT_GE(CaptainDataSet::GetPlayerAwakenBattle()->best_stage, best);
    ASSERT_TRUE(tapOnScreen(driver, "BattleResultCaptainAwakenBattle", "_confirm").ok) << shown(driver);
    ASSERT_TRUE(driver.until("CaptainAwakenBattle", 30).ok) << shown(driver);
    ASSERT_TRUE(driver.home().ok) << shown(driver);
}

/// A whole number of the captain's look as the servers keep it (what other players see), -1 when there is none.
int64_t serverLook(Driver& driver, const char* field) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* c = account ? account->if_contains("player_captain") : nullptr;
    auto* view = c && c->is_object() ? c->as_object().if_contains("captain_view") : nullptr;
    auto* v = view && view->is_object() ? view->as_object().if_contains(field) : nullptr;
    return v && v->is_int64() ? v->as_int64() : -1;
}

/// The souls the servers keep for a hero of the account, -1 for a hero they do not know.
int64_t serverSouls(Driver& driver, int heroId) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* heroes = account ? account->if_contains("hero") : nullptr;
    if (heroes && heroes->is_array())
        for (auto& h : heroes->as_array())
            if (h.is_object() && h.as_object().at("hero_id").to_number<int64_t>() == heroId)
                return h.as_object().at("soul").to_number<int64_t>();
    return -1;
}

int heroSouls(int heroId) {
    auto hero = HeroDataSet::getHero(heroId);
    return hero ? hero->soul : 0;
}

/// The stage with its home tab: the colour button stands low in the side column, which shows under that tab alone.
void homeTab(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    if (!UIManager::isActive(UI::Type::Home)) {
        ASSERT_TRUE(driver.tap("UI-BottomMenu/_homeBtn").ok) << shown(driver);
        ASSERT_TRUE(driver.until("Home").ok) << shown(driver);
        driver.wait(0.5);
    }
}

/// Souls for the awakening from the soul boxes a new account keeps in the storehouse: `units` of them opened at
/// once, their souls going to the fire hero chosen in the box's list.
void soulsFromTheStorehouse(Driver& driver, int heroId, int units) {
    ASSERT_NO_FATAL_FAILURE(homeTab(driver));
    int before = heroSouls(heroId);
    std::string why;
    ASSERT_TRUE(openStorehouseBox(driver, foundation::ResultItemTarget::PickSoul, &why, units)) << why;
    ASSERT_TRUE(driver.tap("_fireToggle").ok) << shown(driver);
    driver.wait(0.3);
    auto* select = UIManager::get<PopupResultItemSelect>(UI::Type::ResultItemSelect);
    ASSERT_NE(select, nullptr);
    bool chosen = false;
    for (int k = 0; k < 6 && !chosen; ++k) {
        if (!tapIn(driver, "_thisBtn", "Popup-ResultItem_Select", k).ok) break;
        chosen = select->CurrentState() && select->CurrentState()->CurrentId == heroId;
    }
    ASSERT_TRUE(chosen) << "hero " << heroId << " is not among the box's fire heroes";
    auto offer = PickItemDataSet::GetSoul(select->CurrentState()->rewardId, heroId);
    ASSERT_TRUE(offer);
    ASSERT_TRUE(driver.tap("_selectBtn").ok) << shown(driver);
    ASSERT_TRUE(closeRewards(driver));
    EXPECT_EQ(heroSouls(heroId), before + units * offer->soul_count);
    EXPECT_EQ(serverSouls(driver, heroId), heroSouls(heroId)) << "the servers keep other souls than shown";
    ASSERT_TRUE(driver.home().ok) << shown(driver);
}

/// The captain's first awakening on its page, reached from the sanctuary's captain button: the tab shows the pure
/// souls and stones the captain holds, each picker takes a hero with the souls, and the awakening takes its pure
/// souls, stones and each hero's souls, on the screen and on the servers alike; its result opens the job change.
void awakenTheCaptain(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(worldmapEnter(driver, "_sanctuary"));
    ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok) << shown(driver);
    driver.wait(1);
    ASSERT_TRUE(tapOnScreen(driver, "CaptainAwakenBattle", "_captainBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("CaptainInfo").ok) << shown(driver);
    skipIntro(driver);
    EXPECT_EQ(driver.find("_jobChangeBtn"), nullptr) << "the job change shows before the awakening";
    ASSERT_TRUE(driver.tap("_awakenToggle").ok) << shown(driver);
    driver.wait(0.5);
    auto cost = CaptainDataSet::GetAwakenModel(0);
    ASSERT_TRUE(cost);
    auto res = PlayerDataSet::playerResource();
    int souls = res->pure_soul, stones = res->awaken_stone;
    EXPECT_EQ(textOf(driver, "_pureSoulObj/_enumValueText"), std::to_string(souls));
    EXPECT_EQ(textOf(driver, "_awakenStoneObj/_enumValueText"), std::to_string(stones));
    // The stones it costs show the stones' own picture, not the mutated stones'.
    auto* stoneCost = driver.find("_needAwakenStoneText");
    ASSERT_TRUE(stoneCost);
    EXPECT_EQ(
        stoneCost->getComponent<engine::Label>()->text(),
        foundation::ResultItemUtil::getAmountStr(foundation::ResultItemTarget::AwakenStone, cost->awaken_stone, true));
    ASSERT_NO_FATAL_FAILURE(pickAwakenSouls(driver, "_selectBtn1"));
    ASSERT_NO_FATAL_FAILURE(pickAwakenSouls(driver, "_selectBtn2"));
    auto* page = UIManager::get<PageCaptainInfo>(UI::Type::CaptainInfo);
    ASSERT_NE(page, nullptr);
    int first = page->_panelAwaken->_slotAwakenSelect1.HeroId, second = page->_panelAwaken->_slotAwakenSelect2.HeroId;
    ASSERT_NE(first, second);
    int firstSouls = heroSouls(first), secondSouls = heroSouls(second);
    shot(driver, "new-player-awaken");
    ASSERT_TRUE(driver.tap("_awakenBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("CaptainInfoAwakenResult").ok) << shown(driver);
    driver.wait(1);
    shot(driver, "new-player-awaken-result");
    EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->awake, 1);
    EXPECT_EQ(serverValue(driver, "player_captain", "awake"), 1);
    EXPECT_EQ(pureSouls(), souls - cost->pure_soul);
    EXPECT_EQ(serverValue(driver, "player_resource", "pure_soul"), pureSouls());
    EXPECT_EQ(PlayerDataSet::playerResource()->awaken_stone, stones - cost->awaken_stone);
    EXPECT_EQ(serverValue(driver, "player_resource", "awaken_stone"), PlayerDataSet::playerResource()->awaken_stone);
    for (auto [hero, had] : {std::pair{first, firstSouls}, {second, secondSouls}}) {
        EXPECT_EQ(heroSouls(hero), had - cost->hero_soul) << "hero " << hero;
        EXPECT_EQ(serverSouls(driver, hero), heroSouls(hero)) << "hero " << hero;
    }
    ASSERT_TRUE(driver.back().ok);
    driver.wait(0.5);
    EXPECT_EQ(textOf(driver, "_pureSoulObj/_enumValueText"), std::to_string(pureSouls())) << "the tab shows";
    EXPECT_NE(driver.find("_jobChangeBtn"), nullptr) << "the awakening opens the job change";
    ASSERT_TRUE(driver.home().ok) << shown(driver);
}

/// The relationships of the first heroes, claimed level by level on their page from the quick menu, until the
/// account relationship level opens the colour workshop.
void claimRelationships(Driver& driver) {
    ASSERT_TRUE(driver.home().ok) << shown(driver);
    ASSERT_TRUE(tapPast(driver, "_menuBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("QuickMenu").ok) << shown(driver);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "QuickMenu", "_relationshipBtn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("Relationship").ok) << shown(driver);
    driver.wait(0.8);
    if (UITutorial::isPlaying()) passTutorial(driver);
    int need = ContentsDataSet::GetContentsUnlockLevel(ContentsType::CaptainSkinColor);
    for (int i = 0; i < 12 && CollectionDataSet::GetRelationshipLevel() < need; ++i) {
        int row = nthWhere<SlotRelationshipList>(driver, "_rewardBtn", [](SlotRelationshipList& slot) {
            return slot._rewardBtn->gameObject().activeInHierarchy();
        });
        ASSERT_GE(row, 0) << "no relationship to claim at account level " << CollectionDataSet::GetRelationshipLevel();
        ASSERT_TRUE(driver.tap("_rewardBtn", row).ok) << shown(driver);
        driver.wait(0.8);
        closePopups(driver, 1);
    }
    EXPECT_GE(CollectionDataSet::GetRelationshipLevel(), need);
    shot(driver, "new-player-relationships");
}

/// The relationship pass's reached levels, claimed from the page: the third hands out a colour's ten stones, which
/// the colour workshop counts once it opens.
void claimThePass(Driver& driver) {
    ASSERT_TRUE(tapOnScreen(driver, "Relationship", "L_Btn").ok) << shown(driver);
    ASSERT_TRUE(driver.until("PopupRelationshipPass").ok) << shown(driver);
    driver.wait(0.8);
    ASSERT_TRUE(tapOnScreen(driver, "PopupRelationshipPass", "Btn_receiveAll").ok) << shown(driver);
    ASSERT_TRUE(closeRewards(driver));
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "PopupRelationshipPass", "Btn_Back").ok) << shown(driver);
    driver.wait(0.5);
    ASSERT_TRUE(tapOnScreen(driver, "Relationship", "_backBtn").ok) << shown(driver);
    driver.wait(0.5);
}

/// The costume tab of the skin shop, from the heroes tab's shop button: a captain's outfit bought with skin tickets,
/// which a new account holds from the start and earns on its days; the outfit is the captain's at once and on the
/// servers.
int buyACostume(Driver& driver) {
    int outfit = 0;
    [&] {
        ASSERT_TRUE(driver.home().ok) << shown(driver);
        ASSERT_TRUE(tapPast(driver, "_tarrantBtn").ok) << shown(driver);
        ASSERT_TRUE(driver.until("HeroList").ok) << shown(driver);
        settleScreenChange(driver);
        ASSERT_TRUE(tapOnScreen(driver, "HeroList", "_shopBtn").ok) << shown(driver);
        ASSERT_TRUE(driver.until("ShopInAppSkin").ok) << shown(driver);
        driver.wait(0.5);
        ASSERT_TRUE(tapIn(driver, "_costumeToggle", "Page-Shop_Skin_ver.3").ok) << shown(driver);
        driver.wait(0.8);
        shot(driver, "new-player-costumes");
        auto costume = [](SlotShopSkinVer3& s) {
            auto item = s.entry() ? s.entry()->getSkinItemModel() : nullptr;
            return item && item->rewardType == foundation::ResultItemTarget::CaptainSkin;
        };
        int slot = nthWhere<SlotShopSkinVer3>(driver, "_buyBtn", costume);
        ASSERT_GE(slot, 0) << "the costume tab sells no outfit";
        auto* cell = driver.find("_buyBtn", slot)->parent();
        while (cell && !cell->getComponent<SlotShopSkinVer3>()) cell = cell->parent();
        ASSERT_TRUE(cell);
        auto entry = cell->getComponent<SlotShopSkinVer3>()->entry();
        outfit = entry->getSkinItemModel()->reward_id;
        auto tickets = PlayerDataSet::playerResource()->skin_ticket;
        ASSERT_GE(tickets, entry->cost) << "a new account cannot pay the outfit";
        ASSERT_FALSE(PlayerDataSet::GetPlayerCaptain()->isHaveSkin(outfit));
        ASSERT_TRUE(buyInPurchasePopup<SlotShopSkinVer3>(driver, costume)) << shown(driver);
        driver.wait(0.5);
        EXPECT_TRUE(PlayerDataSet::GetPlayerCaptain()->isHaveSkin(outfit)) << "the outfit is not the captain's";
        EXPECT_EQ(PlayerDataSet::playerResource()->skin_ticket, tickets - entry->cost);
        EXPECT_EQ(serverValue(driver, "player_resource", "skin_ticket"), PlayerDataSet::playerResource()->skin_ticket);
        ASSERT_TRUE(driver.home().ok) << shown(driver);
    }();
    return outfit;
}

/// The colour workshop from the stage's button, with the outfit worn first from its outfits tab: the workshop's
/// choice then offers that outfit, ten stones are placed and smelted into a colour of it.
void smeltAColour(Driver& driver, int outfit) {
    ASSERT_NO_FATAL_FAILURE(homeTab(driver));
    closePopups(driver, 2);
    ASSERT_TRUE(tapPast(driver, "tBtn_ColorSkin").ok) << "no colour button: " << shown(driver);
    ASSERT_TRUE(driver.until("Colorful").ok) << shown(driver);
    driver.wait(1);
    auto stones = CaptainSkinColorDataSet::GetPlayerStone(1);
    EXPECT_TRUE(stones && stones->count >= 10) << "the pass's stones are not in the workshop";
    if (UITutorial::isPlaying()) passTutorial(driver);
    ASSERT_TRUE(driver.tap("tBtn_Clothes").ok) << shown(driver);
    ASSERT_TRUE(driver.until("CaptainInfo").ok) << shown(driver);
    driver.wait(1);
    auto* info = UIManager::get<PageCaptainInfo>(UI::Type::CaptainInfo);
    ASSERT_NE(info, nullptr);
    auto viewed = [info] { return info->_panelSkin->currentSkin() ? info->_panelSkin->currentSkin()->id : -1; };
    for (int k = 0; k < 6 && viewed() != outfit; ++k)
        if (!driver.tap("_panelSkin/_thisBtn", k).ok) break;
    ASSERT_EQ(viewed(), outfit) << "the outfits tab does not list outfit " << outfit;
    ASSERT_TRUE(driver.tap("_setSkinBtn").ok) << shown(driver);
    driver.wait(1);
    EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->captainView->set_skin, outfit);
    ASSERT_TRUE(driver.back().ok);
    ASSERT_TRUE(driver.until("Colorful").ok) << shown(driver);
    driver.wait(0.5);
    int owned = CaptainSkinColorDataSet::GetPlayerColorCount();
    ASSERT_TRUE(driver.tap("tBtn_Jewel").ok) << shown(driver);
    ASSERT_TRUE(driver.until("ColorfulChoice").ok) << shown(driver);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_tBtn_Confirm").ok) << shown(driver);
    ASSERT_TRUE(driver.until("ColorfulSmelt").ok) << shown(driver);
    driver.wait(0.5);
    auto* page = UIManager::get<PageColorful>(UI::Type::Colorful);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->SelectedCaptainSkinId(), outfit) << "the choice offers another outfit than the one worn";
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(driver.tap("thisBtn").ok) << "stone " << i;
    ASSERT_TRUE(driver.tap("_btnConfirm").ok) << shown(driver);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_tBtn_ActionSmelt").ok) << shown(driver);
    ASSERT_TRUE(driver.until("RewardList", 10).ok) << shown(driver);
    shot(driver, "new-player-colour");
    EXPECT_EQ(CaptainSkinColorDataSet::GetPlayerColorCount(), owned + 1) << "the smelt gives no colour";
    ASSERT_TRUE(closeRewards(driver));
}

/// The new colour worn from the outfit's range, opened on the outfits tab from the workshop: the captain's figure on
/// the page and the look the servers keep wear it. Returns the colour variant.
int wearTheColour(Driver& driver, int outfit) {
    int variant = 0;
    [&] {
        for (auto& c : CaptainSkinColorDataSet::GetPlayerColorList())
            if (c->captainskin_id == outfit) variant = c->captainskincolor_id;
        ASSERT_GT(variant, 0) << "no colour of outfit " << outfit << " is owned";
        UIManager::HideAllPopup();
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("tBtn_Clothes").ok) << shown(driver);
        ASSERT_TRUE(driver.until("CaptainInfo").ok) << shown(driver);
        driver.wait(1);
        ASSERT_TRUE(driver.tap("tBtn_ColourfulGamut").ok) << shown(driver);
        ASSERT_TRUE(driver.until("ColorfulGamut").ok) << shown(driver);
        driver.wait(0.5);
        auto* gamut = UIManager::get<PopupColorfulGamut>(UI::Type::ColorfulGamut);
        ASSERT_NE(gamut, nullptr);
        auto picked = [gamut] { return gamut->selected() ? gamut->selected()->captainskincolor_id : 0; };
        for (int k = 0; k < 6 && picked() != variant; ++k)
            if (!driver.tap("Popup-ColorfulGamut/_thisBtn", k).ok) break;
        ASSERT_EQ(picked(), variant) << "the range does not offer the new colour";
        shot(driver, "new-player-colour-range");
        ASSERT_TRUE(driver.tap("_confirmBtn").ok) << shown(driver);
        driver.wait(1);
        auto equip = CaptainSkinColorDataSet::GetPlayerEquip(outfit);
        ASSERT_TRUE(equip);
        EXPECT_EQ(equip->equipped_captainskincolor_id, variant);
        auto colour = CaptainSkinColorDataSet::GetColorModel(variant);
        ASSERT_TRUE(colour);
        std::string look = PlayerDataSet::GetPlayerCaptain()->GetSkeletonKey();
        EXPECT_TRUE(look == colour->skeleton_male_key || look == colour->skeleton_female_key) << look;
        auto* figure = driver.find("_captainSD");
        auto* skel = figure ? figure->getComponent<engine::SkeletonGraphic>() : nullptr;
        ASSERT_TRUE(skel && skel->skeletonData);
        EXPECT_EQ(skel->skeletonData->name, look) << "the page's figure does not wear the colour";
        shot(driver, "new-player-in-colour");
        EXPECT_EQ(serverLook(driver, "set_skin"), outfit);
        EXPECT_EQ(serverLook(driver, "skin_color_id"), variant) << "the servers keep another look";
        ASSERT_TRUE(driver.home().ok) << shown(driver);
    }();
    return variant;
}

}  // namespace

// A new account from the title grows its crew as above, on servers whose account relationship levels lie four
// times nearer. Once the trials open, the captain climbs to its last grade on the pure souls, the trials, fought
// with their line-up set, paying for those it runs short of and for the two that the first awakening takes; the
// sanctuary opens there, and its button on the world map leads to its page and a fight. The storehouse's soul boxes
// give two fire heroes the souls the awakening takes, the account's stones pay the rest, and the captain awakens on
// its page. The first heroes' relationships, claimed on their page, raise the account to the colour workshop's
// level; the relationship pass then hands out a colour's stones. An outfit bought with skin tickets in the skin
// shop's costume tab is worn, the workshop, from the stage's button, smelts a colour of it, and the captain wears
// that colour. After a restart the sanctuary and the workshop stay open, the grade, the awakening, the colour and
// the look kept.
TEST_F(NewPlayerJourney, TheCaptainAwakensAndWearsASmeltedColourAsANewCrewAndKeepsBothAfterARestart) {
    int colours = 0, outfit = 0, variant = 0;
    std::string look;
    {
        ASSERT_NO_FATAL_FAILURE(begin(0, 1, {}, true));
        auto& driver = game();
        auto& player = guided();
        player.bossEvery = 30;
        player.growEvery = 120;
        for (double from = elapsed();
             !ContentsDataSet::IsContentsUnlock(ContentsType::CaptainPromoteBattle) && elapsed() - from < 3600;)
            player.step();
        ASSERT_TRUE(ContentsDataSet::IsContentsUnlock(ContentsType::CaptainPromoteBattle)) << player.trail();
        ASSERT_NO_FATAL_FAILURE(settleTheOpening(driver, player, elapsed));
        ASSERT_NO_FATAL_FAILURE(trialsEnter(driver));
        if (waitUntil(driver, [] { return UITutorial::isPlaying(); }, 3)) passTutorial(driver);
        ASSERT_TRUE(driver.home().ok) << shown(driver);
        EXPECT_FALSE(ContentsDataSet::IsContentsUnlock(ContentsType::CaptainAwakenBattle));
        // The trials' entry leaves the map once the sanctuary opens, so the pure souls of the first awakening are
        // won in trials before the last promotion.
        auto awakening = CaptainDataSet::GetAwakenModel(0);
        ASSERT_TRUE(awakening);
        ASSERT_NO_FATAL_FAILURE(
            promoteThroughTrials(driver, player, elapsed, HeroDataSet::maxGrade(), awakening->pure_soul));
        EXPECT_GE(pureSouls(), awakening->pure_soul);
        ASSERT_TRUE(waitUntil(
            driver, [] { return ContentsDataSet::IsContentsUnlock(ContentsType::CaptainAwakenBattle); }, 5))
            << "the sanctuary stays closed at the last grade";
        ASSERT_NO_FATAL_FAILURE(settleTheOpening(driver, player, elapsed));
        bool won = false;
        ASSERT_NO_FATAL_FAILURE(sanctuaryFight(driver, won));
        std::vector<int> fire;
        for (auto& row : HeroListManager::ActiveHeroModelList())
            if (row->base_grade > 2 && row->attribute == foundation::Attribute::Fire) fire.push_back(row->id);
        std::sort(fire.begin(), fire.end());
        ASSERT_GE(fire.size(), 2u);
        // A soul box gives a hero of that grade ten souls (the storehouse's step checks what it gave).
        constexpr int kSoulsABox = 10;
        auto need = awakening->hero_soul;
        for (int hero : {fire[0], fire[1]})
            ASSERT_NO_FATAL_FAILURE(
                soulsFromTheStorehouse(driver, hero, (need - heroSouls(hero) + kSoulsABox - 1) / kSoulsABox));
        ASSERT_NO_FATAL_FAILURE(awakenTheCaptain(driver));

        EXPECT_FALSE(ContentsDataSet::IsContentsUnlock(ContentsType::CaptainSkinColor));
        ASSERT_NO_FATAL_FAILURE(claimRelationships(driver));
        ASSERT_TRUE(waitUntil(
            driver, [] { return ContentsDataSet::IsContentsUnlock(ContentsType::CaptainSkinColor); }, 5))
            << "the colour workshop stays closed at account level " << CollectionDataSet::GetRelationshipLevel();
        ASSERT_NO_FATAL_FAILURE(claimThePass(driver));
        ASSERT_NO_FATAL_FAILURE(settleTheOpening(driver, player, elapsed));
        ASSERT_NO_FATAL_FAILURE(outfit = buyACostume(driver));
        ASSERT_NO_FATAL_FAILURE(smeltAColour(driver, outfit));
        ASSERT_NO_FATAL_FAILURE(variant = wearTheColour(driver, outfit));
        colours = CaptainSkinColorDataSet::GetPlayerColorCount();
        look = PlayerDataSet::GetPlayerCaptain()->GetSkeletonKey();
        RecordProperty("game_seconds", static_cast<int>(elapsed()));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        ASSERT_NO_FATAL_FAILURE(comeBack());
        auto& driver = game();
        EXPECT_TRUE(ContentsDataSet::IsContentsUnlock(ContentsType::CaptainAwakenBattle)) << "open after the restart";
        EXPECT_TRUE(ContentsDataSet::IsContentsUnlock(ContentsType::CaptainSkinColor)) << "open after the restart";
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->grade, HeroDataSet::maxGrade());
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->awake, 1);
        EXPECT_EQ(CaptainSkinColorDataSet::GetPlayerColorCount(), colours);
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->captainView->set_skin, outfit);
        EXPECT_EQ(PlayerDataSet::GetPlayerCaptain()->GetSkeletonKey(), look) << "the captain's look is lost";
        ASSERT_NO_FATAL_FAILURE(worldmapEnter(driver, "_sanctuary"));
        ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok) << shown(driver);
        driver.wait(1);
        expectNoLesson(driver);
        ASSERT_TRUE(tapOnScreen(driver, "CaptainAwakenBattle", "_captainBtn").ok) << shown(driver);
        ASSERT_TRUE(driver.until("CaptainInfo").ok) << shown(driver);
        driver.wait(1);
        EXPECT_NE(driver.find("_jobChangeBtn"), nullptr) << "the job change is closed again";
        auto* figure = driver.find("_captainSD");
        auto* skel = figure ? figure->getComponent<engine::SkeletonGraphic>() : nullptr;
        ASSERT_TRUE(skel && skel->skeletonData);
        EXPECT_EQ(skel->skeletonData->name, look) << "the captain's page shows another look";
        EXPECT_EQ(CaptainSkinColorDataSet::GetPlayerEquip(outfit)->equipped_captainskincolor_id, variant);
        ASSERT_NO_FATAL_FAILURE(homeTab(driver));
        ASSERT_TRUE(tapPast(driver, "tBtn_ColorSkin").ok) << shown(driver);
        ASSERT_TRUE(driver.until("Colorful").ok) << shown(driver);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

}  // namespace new_player_journey
