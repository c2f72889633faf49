// The veteran's whole game with real taps: every content from the button where the game puts it (the world map,
// the stage, the home screen, the quick menu), a fight of each content that fights, a reward of each, and the way
// back to the stage; each half of the game is played across a restart in its middle. At the end the player holds
// what the tour gave: the stage no lower than at its start, gems and essence their start plus what the replies'
// reward lines said, and each content's progress as its fight left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/starry_coast/scene/StarryCoastMain.h"
#include "features/contents/starry_coast/screens/RelicScreens.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "features/events/campaigns/screens/rookie/PageRookieKingRushPack.h"
#include "features/events/contents/screens/short/PopupShortEvent.h"
#include "features/events/contents/screens/short/ShortEventTrading.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/screens/attendance/AttendancePopups.h"
#include "features/events/daily/screens/bingo/PopupBingo.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/screens/PageCollection.h"
#include "features/social/collections/universal/screens/PageCollectorDetail.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "features/stage/screens/worldmap/PageWorldmap.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"
#include "server/Call.h"
#include "server/Json.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace whole_game_journey {

using namespace features;
using namespace testing_support;

namespace {

std::string shown(Driver& driver) {
    std::string out;
    for (auto& s : driver.screens()) out += s + " ";
    return out;
}

/// Taps a visible node and waits for the screen it leads to.
void tapTo(Driver& driver, const std::string& button, const std::string& screen, double timeout = 30, int nth = 0) {
    auto r = driver.tap(button, nth);
    ASSERT_TRUE(r.ok) << button << ": " << r.output << " on " << shown(driver);
    ASSERT_TRUE(driver.until(screen, timeout).ok) << button << " did not lead to " << screen << " on " << shown(driver);
    driver.wait(0.8);
}

/// The same for a node of one open screen.
void tapOnTo(Driver& driver, const std::string& on, const std::string& button, const std::string& screen,
             double timeout = 30, int nth = 0) {
    auto r = tapOnScreen(driver, on, button, nth);
    ASSERT_TRUE(r.ok) << on << "/" << button << ": " << r.output << " on " << shown(driver);
    ASSERT_TRUE(driver.until(screen, timeout).ok) << button << " did not lead to " << screen << " on " << shown(driver);
    driver.wait(0.8);
}

/// From the stage to the world map and through a content's button there.
void fromMap(Driver& driver, const std::string& button, const std::string& screen) {
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "_worldmapBtn", "Worldmap"));
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, button + "/_btn", screen));
}

/// A fight from its button to the result and back to the content's page: a question before it is answered yes,
/// and what the result brings over itself (a new league, the rewards) is closed before its confirm.
void fight(Driver& driver, const std::string& on, const std::string& button, const std::string& result, int nth = 0,
           double timeout = 240) {
    auto r = tapOnScreen(driver, on, button, nth);
    ASSERT_TRUE(r.ok) << on << "/" << button << ": " << r.output << " on " << shown(driver);
    driver.wait(0.6);
    if (UIManager::isActive(UI::Type::CommonPopup) && driver.find("_yesBtn")) confirmYes(driver);
    ASSERT_TRUE(driver.until(result, timeout).ok) << "no " << result << " on " << shown(driver);
    driver.wait(1.5);
    UI::Type resultType = UI::Type::NONE;
    for (auto type : engine::enumValues<UI::Type>())
        if (engine::enumName(type) == result) resultType = type;
    for (int i = 0; i < 6; ++i) {
        std::vector<UI::Type> over;
        for (auto type : UIManager::shownTypes())
            if (isPopup(type) && type != resultType) over.push_back(type);
        if (over.empty()) break;
        if (UIManager::isActive(UI::Type::RewardList)) {
            closeRewards(driver);
            continue;
        }
        for (auto type : over) {
            auto name = std::string(engine::enumName(type));
            if (tapOnScreen(driver, name, "_dimBtn").ok || tapOnScreen(driver, name, "_closeBtn").ok) break;
        }
        driver.wait(0.6);
    }
    auto confirm = tapOnScreen(driver, result, "_confirm");
    ASSERT_TRUE(confirm.ok) << result << "/_confirm: " << confirm.output << " on " << shown(driver);
    // Some results pay out as they close.
    auto onPage = [&] {
        auto screens = driver.screens();
        return std::find(screens.begin(), screens.end(), on) != screens.end();
    };
    bool back = false;
    for (int i = 0; i < 80 && !back; ++i) {
        driver.wait(0.5);
        if (UIManager::isActive(UI::Type::RewardList))
            closeRewards(driver);
        else
            back = !UIManager::isActive(resultType) && onPage();
    }
    ASSERT_TRUE(back) << "the result did not lead back to " << on << " on " << shown(driver);
    driver.wait(1);
}

/// The rewards a claim lists: its reward list comes and is closed.
void claim(Driver& driver, const std::string& on, const std::string& button, int nth = 0) {
    auto r = tapOnScreen(driver, on, button, nth);
    ASSERT_TRUE(r.ok) << on << "/" << button << ": " << r.output << " on " << shown(driver);
    ASSERT_TRUE(driver.until("RewardList", 15).ok) << button << " listed no rewards on " << shown(driver);
    ASSERT_TRUE(closeRewards(driver));
    driver.wait(0.5);
}

double magicite() { return PlayerDataSet::playerResource()->magicite.toDouble(); }

/// A whole number the servers keep for the account, found down a path of keys from its stored record ("_sandbox"
/// leads to what only the servers see); -1 when it is not there.
int64_t serverValue(Driver& driver, const std::vector<const char*>& path) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    if (!account) return -1;
    const sandbox::json::value* v = nullptr;
    const sandbox::json::object* at = &*account;
    for (const char* key : path) {
        v = at ? at->if_contains(key) : nullptr;
        if (!v) return -1;
        at = v->is_object() ? &v->as_object() : nullptr;
    }
    return v && v->is_int64() ? v->as_int64() : -1;
}

/// A counted thing the client shows, by the reward target the servers count it by; -1 when the client has none.
int64_t resource(const char* target) {
    for (auto& h : clientCountedHoldings())
        if (h.target == target) return h.amount;
    return -1;
}

/// What a reward paid is what the servers hold: each counted thing the client shows equals the servers' record.
void expectHoldingsAgree(Driver& driver, const std::string& after) {
    auto differ = holdingsThatDiffer(driver);
    EXPECT_TRUE(differ.empty()) << "after " << after << ": " << joinedDifferences(differ);
}

// The world map's contents.

void flyIsland(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_flyIsland", "FlyIslandChoice"));
    ASSERT_TRUE(tapUnder(driver, "_thisBtn", "Popup-Worldmap_Choice_FlyIsland", 2, 0.4).ok);
    ASSERT_TRUE(driver.until("FlyIsland").ok);
    driver.wait(1);
    // The best floor sweeps for its materials; the floor after it is fought.
    ASSERT_TRUE(tapOnScreen(driver, "FlyIsland", "_sweepBtn").ok);
    ASSERT_TRUE(driver.until("MultiPay").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapUnder(driver, "_confirmBtn", "Popup-MultiPay", 0, 0.4).ok);
    ASSERT_TRUE(driver.until("RewardList").ok) << "the sweep's materials";
    ASSERT_TRUE(closeRewards(driver));
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(fight(driver, "FlyIsland", "_battleBtn", "BattleResultFlyIsland"));
}

void arena(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_arena", "Arena"));
    closeEntryPopups(driver, {UI::Type::Arena});
    int64_t coins = resource("HonorCoin");
    ASSERT_NO_FATAL_FAILURE(fight(driver, "Arena", "_battleBtn", "BattleResultArena"));
    EXPECT_GT(resource("HonorCoin"), coins) << "a fight of the arena pays honour coins";
}

void soulDungeon(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_soulDungeon", "SoulDungeon"));
    // The floor after the cleared ones.
    ASSERT_TRUE(tapOnScreen(driver, "SoulDungeon", "_battleBtn", 2).ok);
    driver.wait(0.3);
    int64_t orbs = resource("EquipmentOrb");
    ASSERT_NO_FATAL_FAILURE(fight(driver, "SoulDungeon", "_battleBtn", "BattleResultSoul", 4));
    EXPECT_GT(resource("EquipmentOrb"), orbs) << "the floor pays equipment orbs";
}

void raid(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_raid", "Raid"));
    closeEntryPopups(driver, {UI::Type::Raid});
    int64_t points = resource("RaidPoint");
    ASSERT_NO_FATAL_FAILURE(fight(driver, "Raid", "_battleBtn", "BattleResultRaid"));
    EXPECT_GT(resource("RaidPoint"), points) << "a fight of one's own raid pays raid points";
}

/// The tower's choice: the sky tower, the endless tower and the level tower.
void towerChoice(Driver& driver, int entry, const std::string& page) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_tower", "TowerChoice"));
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "Popup-Worldmap_Choice_Tower/_thisBtn", page, 60, entry));
}

void skyTower(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(towerChoice(driver, 0, "Tower"));
    // The new season's floors pay out once.
    EXPECT_GE(closeEntryPopups(driver, {UI::Type::Tower}), 1) << "the season's rewards";
    ASSERT_NO_FATAL_FAILURE(fight(driver, "Tower", "_enterBtn", "BattleResultTower"));
}

void endlessTower(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(towerChoice(driver, 1, "TowerInfinite"));
    EXPECT_GE(closeEntryPopups(driver, {UI::Type::TowerInfinite}), 1) << "the roll-back's stars";
    ASSERT_NO_FATAL_FAILURE(fight(driver, "TowerInfinite", "_enterBtn", "BattleResultTowerInfinite"));
}

void levelTower(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(towerChoice(driver, 2, "PageLevelTower"));
    // The next floor is fought and won; what it pays is checked with the holdings after the visit.
    auto tower = [] { return LevelTowerDataSet::getPlayerLevelTower(); };
    ASSERT_TRUE(tower());
    int best = tower()->max_cleared_floor;
    ASSERT_TRUE(tapOnScreen(driver, "PageLevelTower", "_enterBtn").ok);
    ASSERT_TRUE(driver.until("PopupBattleResultLevelTower", 180).ok);
    // Its result climbs on by itself after a countdown; the confirm leaves for the page first.
    driver.wait(0.3);
    ASSERT_TRUE(tapOnScreen(driver, "PopupBattleResultLevelTower", "_confirm").ok);
    ASSERT_TRUE(driver.until("PageLevelTower", 60).ok);
    driver.wait(1);
    EXPECT_GT(tower()->max_cleared_floor, best) << "the next floor is won";
}

void mine(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_magiciteMine", "MagiciteMine"));
    closeEntryPopups(driver, {UI::Type::MagiciteMine});
    double before = magicite();
    ASSERT_NO_FATAL_FAILURE(fight(driver, "MagiciteMine", "_startBtn", "MagiciteMineBattleResult"));
    EXPECT_GT(magicite(), before) << "the mine pays magicite";
}

void wasteland(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_wasteland", "WastelandChoice"));
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "_wastelandBtn/_thisBtn", "Wasteland"));
    int64_t cores = PlayerDataSet::playerResource()->core;
    ASSERT_NO_FATAL_FAILURE(fight(driver, "Wasteland", "_challengeBtn", "BattleResultWasteland"));
    EXPECT_GT(PlayerDataSet::playerResource()->core, cores) << "the wasteland pays cores";
}

void petDungeon(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_wasteland", "WastelandChoice"));
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "_petDungeonBtn/_thisBtn", "PetDungeon"));
    int crystals = PetDataSet::GetPlayerPetDungeon()->pet_crystal;
    ASSERT_NO_FATAL_FAILURE(fight(driver, "PetDungeon", "_challengeBtn", "BattleResultPetDungeon"));
    EXPECT_GT(PetDataSet::GetPlayerPetDungeon()->pet_crystal, crystals) << "the pet dungeon pays crystals";
}

void starryCoast(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_starryCoast", "StarryCoast"));
    ASSERT_TRUE(waitUntil(
        driver, [] { return StarryCoastMain::Instance() && StarryCoastMain::Instance()->tileCount() > 0; }, 10));
    driver.wait(1);
    // A dig over a hidden relic piece turns it up.
    std::optional<CoastPoint> piece;
    for (auto& p : StarryCoastDataSet::GetPlayerRelicTileList())
        if (!p->is_get && !StarryCoastDataSet::GetPlayerObstacleTile(p->point)) piece = p->point;
    ASSERT_TRUE(piece) << "the veteran's map hides a piece";
    int found = StarryCoastDataSet::GetRelicCount();
    auto tile =
        "coast_tile_" + std::to_string(static_cast<int>(piece->x)) + "_" + std::to_string(static_cast<int>(piece->y));
    ASSERT_TRUE(driver.tap(tile).ok);
    ASSERT_TRUE(driver.until("StarryCoastRelicReward", 5).ok) << shown(driver);
    driver.wait(1);
    ASSERT_TRUE(driver.tap("Popup-RewardList_Coast/_closeBtn").ok);
    driver.wait(0.8);
    EXPECT_EQ(StarryCoastDataSet::GetRelicCount(), found + 1) << "the piece is the player's";
}

void guildBoss(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_guildBoss", "PopupWorldmapChoiceGuild"));
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "guildBossBtn/_thisBtn", "GuildBoss"));
    closeEntryPopups(driver, {UI::Type::GuildBoss});
    int64_t coins = resource("GuildCoin");
    ASSERT_TRUE(tapOnScreen(driver, "GuildBoss", "_battleBtn").ok);
    ASSERT_TRUE(confirmYes(driver));
    ASSERT_TRUE(driver.until("GuildBossBattleMain", 40).ok) << shown(driver);
    ASSERT_TRUE(driver.until("GuildBossBattleResult", 240).ok) << shown(driver);
    driver.wait(1.5);
    closeEntryPopups(driver, {UI::Type::GuildBossBattleResult});
    ASSERT_TRUE(tapOnScreen(driver, "GuildBossBattleResult", "_confirm").ok) << shown(driver);
    ASSERT_TRUE(driver.until("GuildBoss", 40).ok) << shown(driver);
    driver.wait(1);
    EXPECT_GT(resource("GuildCoin"), coins) << "a fight of the guild boss pays guild coins";
}

/// The event dungeon on the first dungeon's turn, the tour's last visit: the dungeon's cutscene is skipped, and its
/// fight and result show over the dungeon's own screens, never the home's bar and menu.
void eventDungeonOnItsTurn(Driver& driver) {
    closePopups(driver, 8);  // the new days' sign-ins and their rewards
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_eventDungeon", "EventDungeon"));
    skipIntro(driver);
    driver.wait(2);
    closeEntryPopups(driver, {UI::Type::EventDungeon});
    auto homeShown = [] {
        std::string out;
        for (auto type : {UI::Type::StageMain, UI::Type::BottomMenu, UI::Type::Home})
            if (UIManager::isActive(type)) out += std::string(engine::enumName(type)) + " ";
        return out;
    };
    EXPECT_EQ(homeShown(), "") << "over the dungeon's page";
    auto state = [] { return EventDataSet::_playerEventDungeon; };
    ASSERT_TRUE(state());
    int tokens = state()->token1;
    ASSERT_TRUE(tapOnScreen(driver, "EventDungeon", "_battleBtn").ok) << shown(driver);
    driver.wait(0.6);
    if (UIManager::isActive(UI::Type::CommonPopup) && driver.find("_yesBtn")) confirmYes(driver);
    ASSERT_TRUE(waitUntil(driver, [] { return UIManager::isActive(UI::Type::BattleInfo); }, 60)) << shown(driver);
    driver.wait(4);
    EXPECT_EQ(homeShown(), "") << "over the dungeon's fight";
    shot(driver, "whole-game-event-dungeon-fight");
    ASSERT_TRUE(driver.until("BattleResultEventDungeon", 240).ok) << shown(driver);
    driver.wait(1.5);
    EXPECT_EQ(homeShown(), "") << "over the dungeon's result";
    closeEntryPopups(driver, {UI::Type::BattleResultEventDungeon});
    ASSERT_TRUE(tapOnScreen(driver, "BattleResultEventDungeon", "_confirm").ok) << shown(driver);
    ASSERT_TRUE(driver.until("EventDungeon", 60).ok) << shown(driver);
    driver.wait(1);
    skipIntro(driver);  // a floor's own cutscene, when it has one
    EXPECT_GT(state()->token1, tokens) << "a floor fought pays the event's first token";
    EXPECT_EQ(serverValue(driver, {"player_event_dungeon", "token1"}), state()->token1);
}

void farm(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "tBtn_Farm", "PageWorldmapFarm"));
    // A ripe land is harvested from its bubble; the farm's boss is fought from its page.
    auto harvest = tapOnScreen(driver, "PageWorldmapFarm", "tBubble_mature");
    EXPECT_TRUE(harvest.ok) << harvest.output;
    driver.wait(1);
    ASSERT_NO_FATAL_FAILURE(tapOnTo(driver, "PageWorldmapFarm", "tBtn_Relic", "PageWorldmapFarmBattle"));
    ASSERT_NO_FATAL_FAILURE(fight(driver, "PageWorldmapFarmBattle", "_challengeBtn", "BattleResultFarm"));
}

void islands(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "tBtn_Islands", "PageWorldmapIsland"));
    closeEntryPopups(driver, {UI::Type::PageWorldmapIsland});
    // The next island of the top layer, taken by the idle party slot.
    int target = IslandsDataSet::GetPlayableTopLayer();
    int cell = -1;
    for (int n = 0; n < 40 && cell < 0; ++n) {
        auto* button = driver.find("_thisButton", n);
        if (!button) break;
        auto* slot = button->parent() ? button->parent()->getComponent<SlotWorldmapIsland>() : nullptr;
        if (slot && slot->smallIslandsId() == target) cell = n;
    }
    ASSERT_GE(cell, 0) << "no cell of island " << target;
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "_thisButton", "PopupBattleInfoIsland", 30, cell));
    ASSERT_TRUE(driver.tap("_filterBtnTemplate", 1).ok);
    driver.wait(1);
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "Btn_OK", "UIBattleIsland", 60));
    ASSERT_TRUE(waitFor(driver, "PopupBattleResultIsland", 12)) << shown(driver);
    driver.wait(1.5);
    ASSERT_TRUE(tapOnScreen(driver, "PopupBattleResultIsland", "_confirm").ok);
    ASSERT_TRUE(driver.until("PageWorldmapIsland").ok);
    driver.wait(1);
}

void guildWar(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_gvg", "GVG"));
    skipIntro(driver);
    closeEntryPopups(driver, {UI::Type::GVG});
    ASSERT_NO_FATAL_FAILURE(fight(driver, "GVG", "_battleBtn", "BattleResultGVG"));
}

/// The captain's awakening battles: the next stage is fought, and what it pays is the servers' too.
void sanctuary(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMap(driver, "_sanctuary", "CaptainAwakenBattle"));
    skipIntro(driver);
    auto state = CaptainDataSet::GetPlayerAwakenBattle();
    ASSERT_TRUE(state);
    int best = state->best_stage;
    int souls = PlayerDataSet::playerResource()->pure_soul;
    ASSERT_NO_FATAL_FAILURE(fight(driver, "CaptainAwakenBattle", "_battleStartBtn", "BattleResultCaptainAwakenBattle"));
    state = CaptainDataSet::GetPlayerAwakenBattle();
    EXPECT_EQ(state->best_stage, best + 1) << "the next stage of the sanctuary is won";
    EXPECT_GT(PlayerDataSet::playerResource()->pure_soul, souls) << "its first clear pays pure souls";
    EXPECT_EQ(serverValue(driver, {"player_captain_awaken_battle", "best_stage"}), state->best_stage);
    EXPECT_EQ(serverValue(driver, {"player_resource", "pure_soul"}), PlayerDataSet::playerResource()->pure_soul);
}

// The contents of the stage, the home screen and the quick menu.

/// Taps a button of the stage, closing what lies over it first.
void fromStage(Driver& driver, const std::string& button, const std::string& screen) {
    auto r = tapPast(driver, button);
    ASSERT_TRUE(r.ok) << button << ": " << r.output << " on " << shown(driver);
    ASSERT_TRUE(driver.until(screen, 30).ok) << button << " did not lead to " << screen << " on " << shown(driver);
    driver.wait(1);
}

/// The home tab of the bottom menu, then a button of the home screen.
void fromHome(Driver& driver, const std::string& button, const std::string& screen) {
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "_homeBtn", "Home"));
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, button, screen));
}

/// The quick menu, then one of its buttons.
void fromMenu(Driver& driver, const std::string& button, const std::string& screen) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "_menuBtn", "QuickMenu"));
    ASSERT_NO_FATAL_FAILURE(tapOnTo(driver, "QuickMenu", button, screen));
}

void abyss(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "tBtn_BattleAbyssBoss", "PageAbyssInfinit"));
    EXPECT_GE(closeEntryPopups(driver, {UI::Type::PageAbyssInfinit}), 1) << "the season's chest";
    ASSERT_NO_FATAL_FAILURE(fight(driver, "PageAbyssInfinit", "tBtn_challenge", "PopupBattleResultAbyssInfinite"));
}

void guild(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromHome(driver, "_guildBtn", "GuildMain"));
    // The day's first visit reports the attendance and lists its reward.
    EXPECT_GE(closeEntryPopups(driver, {UI::Type::GuildMain}), 1) << "the guild's attendance";
}

void relics(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromHome(driver, "_relicBtn", "RelicList"));
    // The relic whose five pieces are found is restored.
    int ready = nthWhere<ObjRelic>(driver, "_btn", [](ObjRelic& cell) {
        return cell.gameObject().activeInHierarchy() && cell._glowObj->activeSelf();
    });
    ASSERT_GE(ready, 0) << "no relic is ready to restore";
    ASSERT_TRUE(driver.tap("_btn", ready).ok);
    ASSERT_TRUE(driver.until("RelicRestore").ok) << shown(driver);
    driver.wait(0.5);
    ASSERT_NO_FATAL_FAILURE(tapOnTo(driver, "RelicRestore", "_restoreBtn", "RelicRestoreResult"));
    ASSERT_TRUE(tapOnScreen(driver, "RelicRestoreResult", "_dimBtn").ok);
    driver.wait(0.5);
}

/// The rankings: the newcomers' reward that the veteran's ended window still owes is claimed from its panel; it
/// comes by mail, which the reward list leads to, and its gems and essence arrive as the servers count them.
void rankings(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "_rankingBtn", "NewRanking"));
    closeEntryPopups(driver, {UI::Type::NewRanking});
    ASSERT_TRUE(tapOnScreen(driver, "NewRanking", "_newbieRankingBtn").ok) << "the newcomers' panel is offered";
    driver.wait(1);
    ASSERT_NO_FATAL_FAILURE(tapOnTo(driver, "NewRanking", "_getRewardBtn", "NewbieRankingCheck"));
    auto before = clientHoldings();
    ASSERT_TRUE(tapOnScreen(driver, "NewbieRankingCheck", "_confirmBtn").ok);
    ASSERT_TRUE(driver.until("RewardList", 15).ok) << "the ranks' rewards";
    driver.wait(1);
    EXPECT_FALSE(PlayerDataSet::playerNewbie()->available_receive_reward);
    ASSERT_TRUE(tapIn(driver, "_mailBtn", "Popup-RewardList").ok) << "the rewards come by mail";
    ASSERT_TRUE(driver.until("Mail", 10).ok);
    driver.wait(1);
    ASSERT_TRUE(tapIn(driver, "_receiveAllBtn", "Popup-Mail").ok) << shown(driver);
    ASSERT_TRUE(driver.until("RewardList", 10).ok) << "the mails' rewards";
    ASSERT_TRUE(closeRewards(driver));
    auto after = clientHoldings();
    // Second of the stage ranking and twelfth of the heroes': 1000 and 300 gems, 500 and 200 essence.
    EXPECT_EQ(after.cash - before.cash, 1300);
    EXPECT_EQ(after.essence - before.essence, 700);
    expectHoldingsAgree(driver, "the newcomers' reward");
}

/// The friends' page: the day's gifts to everyone, whose reward lists (the hearts, then the farm seeds) lead to the
/// mailbox, where a gift is taken.
void friendsAndMail(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "_friendBtn", "Friend"));
    ASSERT_TRUE(tapIn(driver, "_sendGiftAllBtn", "Page-Friend").ok);
    ASSERT_TRUE(driver.until("RewardList", 10).ok) << "the friendship points of the gifts";
    ASSERT_TRUE(closeRewards(driver));
    driver.wait(1);
    ASSERT_TRUE(driver.until("RewardList", 10).ok) << "the farm seeds the gifts exchanged";
    driver.wait(1);
    ASSERT_TRUE(tapIn(driver, "_mailBtn", "Popup-RewardList").ok);
    ASSERT_TRUE(driver.until("Mail", 10).ok);
    driver.wait(1);
    ASSERT_TRUE(tapIn(driver, "_receiveAllBtn", "Popup-Mail").ok) << shown(driver);
    ASSERT_TRUE(driver.until("RewardList", 10).ok) << "the mails' rewards";
    ASSERT_TRUE(closeRewards(driver));
}

/// The stage's chat bar opens the chat, where a line is sent to the world channel.
void chat(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "_chatBtn", "Chat"));
    ASSERT_TRUE(tapIn(driver, "_inputField", "_worldObj").ok);
    ASSERT_TRUE(driver.type("Fair winds").ok);
    ASSERT_TRUE(tapIn(driver, "_chatBtn", "_worldObj").ok);
    driver.wait(1);
}

/// The quick menu shows the calendars of the attendance; today is counted already, so there is nothing to claim.
void attendance(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMenu(driver, "_attendanceBtn", "AttendanceNew"));
    ASSERT_TRUE(tapOnScreen(driver, "AttendanceNew", "_closeBtn").ok);
    driver.wait(0.5);
}

/// The player comes back the next day: leaving the world map counts the new day in each calendar, whose rewards
/// follow one calendar after another; then the first days' calendar, where the day is claimed.
void attendanceNextDay(Driver& driver) {
    auto normal = AttendanceDataSet::getPlayerAttendance(2);
    ASSERT_TRUE(normal);
    int day = normal->cur_idx;
    driver.clock(toNextDay());
    driver.wait(2);
    ASSERT_NO_FATAL_FAILURE(tapTo(driver, "_worldmapBtn", "Worldmap"));
    driver.back();
    int calendars = 0, shownId = 0;
    auto calendar = [] { return UIManager::get<PopupAttendanceNew>(UI::Type::AttendanceNew); };
    for (int round = 0; round < 6; ++round) {
        bool next = waitUntil(
            driver,
            [&] {
                return UIManager::isActive(UI::Type::AttendanceNew) && calendar() && calendar()->model() &&
                       calendar()->model()->id != shownId;
            },
            10);
        if (!next) break;
        shownId = calendar()->model()->id;
        ++calendars;
        ASSERT_TRUE(driver.until("RewardList", 10).ok) << "the rewards of calendar " << shownId;
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        ASSERT_TRUE(tapOnScreen(driver, "AttendanceNew", "_closeBtn").ok);
        driver.wait(0.5);
    }
    EXPECT_GE(calendars, 1) << "the new day was counted";
    EXPECT_EQ(AttendanceDataSet::getPlayerAttendance(2)->cur_idx, day + 1);
    int64_t stored = -1;
    if (auto account = driver.servers().storedAccount(driver.servers().accountName()))
        for (auto& row : account->at("player_attendance").as_array())
            if (sandbox::intAt(row.as_object(), "attendance_id") == 2)
                stored = sandbox::intAt(row.as_object(), "cur_idx");
    EXPECT_EQ(stored, day + 1) << "the servers counted the day";
    ASSERT_TRUE(driver.until("AttendanceNewbie", 10).ok) << "the first days' calendar";
    driver.wait(1);
    int claimable =
        nthWhere<SlotAttendanceNewbie>(driver, "_getBtn", [](SlotAttendanceNewbie& s) { return s.look() == 0; });
    ASSERT_GE(claimable, 0) << "the day of the first days' calendar to claim";
    ASSERT_TRUE(driver.tap("_getBtn", claimable).ok);
    ASSERT_TRUE(driver.until("RewardList", 10).ok);
    ASSERT_TRUE(closeRewards(driver));
    ASSERT_TRUE(tapOnScreen(driver, "AttendanceNewbie", "_closeBtn").ok);
    driver.wait(1);
    expectHoldingsAgree(driver, "the attendance");
}

void bingo(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "_bingoButton", "Bingo"));
    closeEntryPopups(driver, {UI::Type::Bingo});
    // A cell not yet opened is opened with a ticket.
    int cell = nthWhere<ObjBingoGame>(driver, "_thisBtn", [](ObjBingoGame& c) { return !c.opened(); });
    ASSERT_GE(cell, 0) << "every cell is open";
    ASSERT_TRUE(driver.tap("_thisBtn", cell).ok);
    ASSERT_TRUE(driver.until("RewardList").ok) << "the cell's reward";
    ASSERT_TRUE(closeRewards(driver));
}

void fortuneWheel(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "_fortuneWheelBtn", "FortuneWheel"));
    ASSERT_NO_FATAL_FAILURE(claim(driver, "FortuneWheel", "_confirmBtn"));
}

/// The short event's game of the day is played once: a trade of the first offer, or tiles opened with tickets until
/// one pays; what it pays shows in its reward list, and the servers count the tokens or tickets it took.
void shortEvent(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "_shortEventBtn", "ShortEvent"));
    closeEntryPopups(driver, {UI::Type::ShortEvent});
    auto state = [] { return EventDataSet::_playerEventShort; };
    ASSERT_TRUE(state());
    auto* popup = UIManager::get<PopupShortEvent>(UI::Type::ShortEvent);
    ASSERT_NE(popup, nullptr);
    auto* trading = popup->gameObject().getComponentInChildren<SlotShortEventMiniGameTrading>(true);
    if (trading && trading->gameObject().activeInHierarchy()) {
        int tokens = state()->token;
        ASSERT_NO_FATAL_FAILURE(tapOnTo(driver, "ShortEvent", "_tradeBtn", "ShopPurchase"));
        ASSERT_TRUE(driver.tap("_buyBtn").ok);
        ASSERT_TRUE(driver.until("RewardList", 10).ok) << "the trade's goods";
        ASSERT_TRUE(closeRewards(driver));
        EXPECT_LT(state()->token, tokens);
        EXPECT_EQ(serverValue(driver, {"_sandbox", "player_event_short", "token"}), state()->token);
        return;
    }
    // A tile already open sends nothing; a find may be the way to the next floor, with no reward of its own.
    bool paid = false;
    for (int tile = 0; tile < 25 && !paid; ++tile) {
        int tickets = state()->mini_game_ticket;
        ASSERT_GT(tickets, 0) << "the tickets ran out before a find paid";
        if (!tapOnScreen(driver, "ShortEvent", "_objBtn", tile).ok) break;
        driver.wait(1);
        if (state()->mini_game_ticket == tickets) continue;
        paid = UIManager::isActive(UI::Type::RewardList);
        for (int i = 0;
             i < 3 && (UIManager::isActive(UI::Type::RewardList) || UIManager::isActive(UI::Type::CommonPopup)); ++i) {
            if (UIManager::isActive(UI::Type::RewardList))
                closeRewards(driver);
            else
                driver.back();
            driver.wait(0.5);
        }
        EXPECT_EQ(serverValue(driver, {"_sandbox", "player_event_short", "mini_game_ticket"}),
                  state()->mini_game_ticket);
    }
    EXPECT_TRUE(paid) << "no tile of the game paid a reward";
}

void seasonalEvent(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "_seasonalEventBtn", "SesonalEvent"));
    ASSERT_NO_FATAL_FAILURE(claim(driver, "SesonalEvent", "_getRewardBtn"));
}

/// The dungeon event's popup: its mini-game is played once with a ticket, and what it pays shows.
void dungeonEvent(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "_dungeonEventBtn", "DungeonEvent"));
    closeEntryPopups(driver, {UI::Type::DungeonEvent});
    ASSERT_TRUE(tapOnScreen(driver, "DungeonEvent", "_miniGameTab").ok);
    driver.wait(1);
    auto state = [] { return EventDataSet::_playerEventDungeon; };
    ASSERT_TRUE(state());
    int tickets = state()->mini_game_ticket;
    ASSERT_NO_FATAL_FAILURE(claim(driver, "DungeonEvent", "_onceBtn"));
    EXPECT_EQ(state()->mini_game_ticket, tickets - 1);
    EXPECT_EQ(serverValue(driver, {"player_event_dungeon", "mini_game_ticket"}), tickets - 1);
}

/// The newcomer contest: the free rush pack is claimed, and shows claimed.
void rookieKing(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "_RookieKingBtn", "PageRookieKingEnter"));
    closeEntryPopups(driver, {UI::Type::PageRookieKingEnter});
    ASSERT_NO_FATAL_FAILURE(tapOnTo(driver, "PageRookieKingEnter", "_rightBtn2", "PageRookieKingRushPack"));
    int pack = nthWhere<SlotRookieKingPack>(driver, "_buyBtn", [](SlotRookieKingPack& s) {
        return s.pack() && s.pack()->can_claim && !s.pack()->claimed &&
               SlotRookieKingPack::KindOf(*s.pack()) == SlotRookieKingPack::Kind::Free;
    });
    ASSERT_GE(pack, 0) << "no free pack to claim";
    int order = driver.find("_buyBtn", pack)->getComponentInParent<SlotRookieKingPack>()->pack()->order;
    ASSERT_TRUE(driver.tap("_buyBtn", pack).ok);
    ASSERT_TRUE(driver.until("RewardList", 15).ok) << "the pack's rewards";
    ASSERT_TRUE(closeRewards(driver));
    driver.wait(0.5);
    auto page = RookieKingDataSet::GetPackPageModel();
    ASSERT_TRUE(page);
    bool claimed = false;
    for (auto& p : page->rookie_king_pack_list)
        if (p->order == order) claimed = p->claimed;
    EXPECT_TRUE(claimed) << "the pack shows claimed";
    expectHoldingsAgree(driver, "the free pack");
}

void giftShop(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromStage(driver, "tBtn_GiftShop", "PageGiftShop"));
    closeEntryPopups(driver, {UI::Type::PageGiftShop});
    ASSERT_NO_FATAL_FAILURE(claim(driver, "PageGiftShop", "Btn_Obtain"));
}

/// The collection book: a hero's next grade is claimed from its card, for the gems its row names.
void collections(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMenu(driver, "_collectionBtn", "Collection"));
    closeEntryPopups(driver, {UI::Type::Collection});
    int card = nthWhere<SlotCollectionHeroCard>(driver, "_rewardBtn", [](SlotCollectionHeroCard& c) {
        return c.gameObject().activeInHierarchy() && c.state() == SlotCollectionHeroCard::CanClaim;
    });
    ASSERT_GE(card, 0) << "no card shows its claim";
    int hero = driver.find("_rewardBtn", card)->getComponentInParent<SlotCollectionHeroCard>()->heroId();
    int grade = HeroDataSet::getHero(hero)->collection_grade;
    auto row = CollectionDataSet::getHeroModel(grade + 1);
    ASSERT_NE(row, nullptr);
    int64_t gems = clientHoldings().cash;
    ASSERT_TRUE(driver.tap("_rewardBtn", card).ok);
    ASSERT_TRUE(waitUntil(driver, [&] { return HeroDataSet::getHero(hero)->collection_grade == grade + 1; }, 5));
    driver.wait(0.5);
    EXPECT_EQ(clientHoldings().cash, gems + row->reward_value);
    expectHoldingsAgree(driver, "the grade's reward");
}

/// The universal collection from the captain's profile: the collector rank's reward that waits is received, for
/// its gems.
void universalCollection(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromHome(driver, "_captainRoomBtn", "UserInfoPopup"));
    ASSERT_NO_FATAL_FAILURE(tapOnTo(driver, "UserInfoPopup", "_collectBtn", "PageCollect"));
    ASSERT_NO_FATAL_FAILURE(tapOnTo(driver, "PageCollect", "Btn_CollectLvDetail", "PageCollectorDetail"));
    int receive = nthWhere<SlotCollectorLvReward>(driver, "Btn_receive", [](SlotCollectorLvReward& row) {
        return row.gameObject().activeInHierarchy() && row.Btn_receive->interactable;
    });
    ASSERT_GE(receive, 0) << "no collector rank's reward waits";
    int64_t gems = clientHoldings().cash;
    ASSERT_TRUE(driver.tap("Btn_receive", receive).ok);
    ASSERT_TRUE(driver.until("PopupCollectorSuccess", 10).ok);
    driver.wait(0.5);
    EXPECT_GT(clientHoldings().cash, gems) << "the rank pays gems";
    ASSERT_TRUE(tapOnScreen(driver, "PopupCollectorSuccess", "_dimBtn").ok);
    driver.wait(0.5);
}

void relationships(Driver& driver) {
    ASSERT_NO_FATAL_FAILURE(fromMenu(driver, "_relationshipBtn", "Relationship"));
    ASSERT_NO_FATAL_FAILURE(tapOnTo(driver, "Relationship", "L_Btn", "PopupRelationshipPass"));
    ASSERT_NO_FATAL_FAILURE(claim(driver, "PopupRelationshipPass", "Btn_receiveAll"));
}

/// A number the servers keep of a content's progress, down a path of keys of the account.
using ProgressPath = std::vector<const char*>;

struct Visit {
    /// The node of the content's button on the world map, or the name of the content elsewhere.
    const char* name;
    std::function<void(Driver&)> play;
    /// What the visit's fight or claim leaves of the content's progress, which nothing later in the tour may move.
    std::vector<ProgressPath> progress = {};
};

/// What the tour keeps of the player as it goes: where the stage stood at its start, each currency's start and
/// what the reward lines of every reply said of it since, and the progress each content's fight left.
struct Ledger {
    int stage = 0;
    int64_t bestStage = 0;
    Holdings start;
    double mana = 0;
    /// Per reward target, what the replies' lines gained less what they spent.
    std::map<std::string, double> lines;
    std::vector<std::tuple<std::string, ProgressPath, int64_t>> progress;

    /// The servers' side: every reply's reward lines, summed by target as the client is told them.
    std::function<void(sandbox::Server&)> listener() {
        return [this](sandbox::Server& server) {
            server.afterAction([this](sandbox::Call& call) {
                auto* result = call.reply.if_contains("result");
                if (!result || !result->is_array()) return;
                for (auto& v : result->as_array()) {
                    if (!v.is_object()) continue;
                    auto& line = v.as_object();
                    double amount = static_cast<double>(sandbox::intAt(line, "amount"));
                    if (auto big = sandbox::Amount::parse(sandbox::textAt(line, "big_amount"))) amount = big->value();
                    lines[sandbox::textAt(line, "target")] +=
                        sandbox::textAt(line, "type") == "Consume" ? -amount : amount;
                }
            });
        };
    }

    /// The start of the tour, once the player is on the stage.
    void open(Driver& driver) {
        stage = PlayerDataSet::getPlayerStageInfo()->GetStage();
        bestStage = serverValue(driver, {"player", "max_stage"});
        start = serverHoldings(driver);
        mana = PlayerDataSet::getPlayerStageInfo()->getMana().toDouble();
        lines.clear();
    }

    /// What a visit's fight left, as the servers keep it.
    void note(Driver& driver, const Visit& visit) {
        for (auto& path : visit.progress) {
            int64_t value = serverValue(driver, path);
            EXPECT_GE(value, 0) << visit.name << ": the servers keep no " << pathText(path);
            progress.emplace_back(visit.name, path, value);
        }
    }

    static std::string pathText(const ProgressPath& path) {
        std::string out;
        for (auto* key : path) out += std::string(out.empty() ? "" : ".") + key;
        return out;
    }

    /// The progress of every content as its fight left it.
    void expectProgressKept(Driver& driver) const {
        for (auto& [name, path, value] : progress)
            EXPECT_EQ(serverValue(driver, path), value) << name << ": " << pathText(path) << " moved after its visit";
    }

    /// What the player holds at the end: the stage no lower than at the start, gems and essence their start plus
    /// what the reward lines said, on the servers and as the client shows them, and mana at least its start plus
    /// the lines (the engine adds to it meanwhile).
    void expectHoldings(Driver& driver) const {
        // A session opens on the stage before an elite or boss stage, so a restart may stand one stage back.
        EXPECT_GE(PlayerDataSet::getPlayerStageInfo()->GetStage(), stage - 1) << "the stage went back";
        EXPECT_GE(serverValue(driver, {"player", "max_stage"}), bestStage) << "the servers' best stage went back";
        EXPECT_GE(serverValue(driver, {"player_sync_data", "stage"}), stage - 1)
            << "the servers were told a lower stage";
        auto said = [this](const char* target) {
            auto it = lines.find(target);
            return it == lines.end() ? 0.0 : it->second;
        };
        auto now = serverHoldings(driver);
        EXPECT_EQ(now.cash, start.cash + static_cast<int64_t>(said("Cash"))) << "gems moved without a line saying so";
        EXPECT_EQ(now.essence, start.essence + static_cast<int64_t>(said("Essence")))
            << "essence moved without a reward line saying so";
        EXPECT_EQ(clientHoldings(), now) << "the client shows other gems or essence than the servers hold";
        EXPECT_GE(PlayerDataSet::getPlayerStageInfo()->getMana().toDouble() * (1 + 1e-9), mana + said("Mana"))
            << "mana the reward lines gave did not arrive";
    }
};

/// Plays one content and goes back to the stage as a player finds the way.
void play(Driver& driver, const Visit& visit, Ledger* ledger = nullptr) {
    SCOPED_TRACE(visit.name);
    visit.play(driver);
    shot(driver, std::string("whole-game-") + visit.name);
    expectHoldingsAgree(driver, visit.name);
    if (ledger) ledger->note(driver, visit);
    auto home = driver.home();
    EXPECT_TRUE(home.ok) << visit.name << ": no way back to the stage: " << home.output;
}

/// The buttons the world map shows.
std::set<std::string> mapButtons(Driver& driver) {
    std::set<std::string> names;
    UIManager::HideAllPopup();
    tapTo(driver, "_worldmapBtn", "Worldmap");
    if (auto* page = UIManager::get<PageWorldmap>(UI::Type::Worldmap))
        for (auto* button : page->gameObject().getComponentsInChildren<ObjWorldmapContents>())
            if (button->gameObject().activeInHierarchy()) names.insert(button->gameObject().name());
    driver.home();
    return names;
}

}  // namespace

// Every button of the world map leads to its content; each content that fights is fought once, each pays a reward,
// and the way back is the back key. The second half is played after a restart, from where the first left off; the
// tour ends days later with the event dungeon on its turn, its cutscene skipped.
TEST(WholeGameJourney, TheVeteranPlaysEveryContentOfTheWorldMapAcrossARestart) {
    TempFolder dir("whole-game-map");
    Ledger ledger;
    auto options = veteranAtTitleIn(dir.path());
    options.serverExtra = ledger.listener();
    const std::vector<Visit> before = {{"_flyIsland", flyIsland},
                                       {"_arena", arena, {{"player_arena", "score"}}},
                                       {"_soulDungeon", soulDungeon},
                                       {"_raid", raid, {{"player_raid", "accumulate_raid_point"}}},
                                       {"_tower", skyTower, {{"player_tower", "floor"}}},
                                       {"endless tower", endlessTower, {{"player_tower_infinite", "floor"}}},
                                       {"level tower", levelTower, {{"player_level_tower", "max_cleared_floor"}}},
                                       {"_magiciteMine", mine}};
    const std::vector<Visit> after = {{"_wasteland", wasteland, {{"player_wasteland", "wasteland_level"}}},
                                      {"pet dungeon", petDungeon, {{"player_pet_dungeon", "pet_crystal"}}},
                                      {"_starryCoast", starryCoast},
                                      {"_guildBoss", guildBoss, {{"player_guild_boss", "battle_count"}}},
                                      {"tBtn_Farm", farm},
                                      {"tBtn_Islands", islands},
                                      {"_gvg", guildWar},
                                      {"_sanctuary", sanctuary, {{"player_captain_awaken_battle", "best_stage"}}}};
    const Visit last = {"_eventDungeon", eventDungeonOnItsTurn, {{"player_event_dungeon", "token1"}}};
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ledger.open(driver);
        // Every content button the map shows is among the visits.
        std::set<std::string> visited{last.name};
        for (auto* list : {&before, &after})
            for (auto& v : *list) visited.insert(v.name);
        for (auto& name : mapButtons(driver)) EXPECT_TRUE(visited.count(name)) << name << " is never visited";
        for (auto& visit : before) play(driver, visit, &ledger);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        for (auto& visit : after) play(driver, visit, &ledger);
        // Nothing since moved what a content's fight left.
        ledger.expectProgressKept(driver);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        // Five days later the veteran comes back for the first event dungeon's turn.
        auto later = options;
        later.beforeBoot = [](sandbox::Sandbox& servers) { servers.moveClock(432000); };
        Driver driver(later);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        play(driver, last, &ledger);
        ledger.expectHoldings(driver);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// The contents that open from the stage, the home screen and the quick menu: each is reached with taps, pays a
// reward where it has one to pay, and the back key leads home; the second half is played after a restart.
TEST(WholeGameJourney, TheVeteranPlaysTheContentsOfTheStageTheHomeAndTheMenusAcrossARestart) {
    TempFolder dir("whole-game-menus");
    Ledger ledger;
    auto options = veteranAtTitleIn(dir.path());
    options.serverExtra = ledger.listener();
    const std::vector<Visit> before = {{"abyss", abyss},
                                       {"guild", guild},
                                       {"relics", relics},
                                       {"friends and mail", friendsAndMail},
                                       {"rankings", rankings},
                                       {"chat", chat},
                                       {"attendance", attendance},
                                       {"bingo", bingo},
                                       {"fortune wheel", fortuneWheel}};
    const std::vector<Visit> after = {{"short event", shortEvent},
                                      {"seasonal event", seasonalEvent},
                                      {"dungeon event", dungeonEvent},
                                      {"rookie king", rookieKing},
                                      {"gift shop", giftShop},
                                      {"collections", collections},
                                      {"universal collection", universalCollection},
                                      {"relationships", relationships},
                                      {"attendance the next day", attendanceNextDay}};
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        ledger.open(driver);
        for (auto& visit : before) play(driver, visit, &ledger);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
        for (auto& visit : after) play(driver, visit, &ledger);
        ledger.expectProgressKept(driver);
        ledger.expectHoldings(driver);
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// A content's own token that the servers hold and the client does not show fails the holdings' check, as a reward
// lost on its way to the device would: the level tower's essence, the islands' coins and the guild war's tokens,
// each once its page has loaded what the player holds of it.
TEST(WholeGameJourney, AContentsTokenTheClientDoesNotShowFailsTheHoldingsCheck) {
    TempFolder dir("whole-game-lost-token");
    auto options = veteranAtTitleIn(dir.path());
    struct Lost {
        const char* target;
        std::function<void(Driver&)> open;
    };
    const Lost lost[] = {
        {"LevelEssence", [](Driver& d) { towerChoice(d, 2, "PageLevelTower"); }},
        {"IslLgCoin",
         [](Driver& d) {
             fromMap(d, "tBtn_Islands", "PageWorldmapIsland");
             closeEntryPopups(d, {UI::Type::PageWorldmapIsland});
         }},
        {"GVGEventToken",
         [](Driver& d) {
             fromMap(d, "_gvg", "GVG");
             skipIntro(d);
             closeEntryPopups(d, {UI::Type::GVG});
         }},
    };
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 4)) << why;
    auto& servers = driver.servers();
    // The servers change their count and tell the client nothing.
    auto change = [&](const char* target, bool gain) {
        auto account = servers.storedAccount(servers.accountName());
        ASSERT_TRUE(account);
        sandbox::Call call(servers, "test", sandbox::Form{}, &*account, sandbox::HttpRequest{});
        if (gain)
            call.grant(target, 0, sandbox::Amount(1));
        else
            call.spend(target, 0, sandbox::Amount(1));
        servers.saveAccount(servers.accountName(), *account);
    };
    for (auto& row : lost) {
        SCOPED_TRACE(row.target);
        ASSERT_NO_FATAL_FAILURE(row.open(driver));
        EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the page shows what the servers hold";
        ASSERT_NO_FATAL_FAILURE(change(row.target, true));
        auto differ = holdingsThatDiffer(driver);
        ASSERT_EQ(differ.size(), 1u) << joinedDifferences(differ);
        EXPECT_EQ(differ[0].rfind(std::string(row.target) + ":", 0), 0u) << differ[0];
        ASSERT_NO_FATAL_FAILURE(change(row.target, false));
        EXPECT_TRUE(driver.home().ok);
    }
}

}  // namespace whole_game_journey
