/*
 * Asks the servers for content states, hands the replies to the data sets, and picks the cutscene,
 * tutorial or content-open popup that follows the player's progress. A request method keeps its
 * callback in a static slot or list, and the matching reply handler fills the data sets before
 * running it, so callbacks can read what the reply brought. Paid actions go through PlayerLogic
 * and come back here for the world map's states when they fail. ContentsDataSet is the shared
 * ground: the stage-clear triggers leave the chosen cutscene or tutorial id there.
 */
#include "features/player/logic/ContentsLogic.h"

#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::CommType;
using foundation::Response;

void ContentsLogic::reset() {
    _worldmapPageCb = nullptr;
    _worldmapPageShowLoading = false;
    _viewPromoteCutsceneCb = nullptr;
    _specialContentsList.clear();
    _refreshingPlayerContents = false;
    _refreshPlayerContentsShowLoading = false;
    _refreshPlayerContentsCbs.clear();
}

// The flag is kept beside the callback because the reply handler hides the overlay only if this
// call put it up. An empty `cb` is allowed.
void ContentsLogic::worldmapPage(Callback cb, bool showLoading) {
    _worldmapPageCb = std::move(cb);
    _worldmapPageShowLoading = showLoading;
    if (showLoading) ServerOverlay::show();
    Comm::request("contents/worldmap_page", &ContentsLogic::afterWorldmapPage);
}

void ContentsLogic::afterWorldmapPage(Response& res) {
    const engine::Json& r = res.json;
    // Each content's state goes to its data set in a fixed order; an absent key hands none, and each receiver
    // decides what none means for it.
    if (r.isObject() && r.contains("today")) ContentsDataSet::SetServerToday(r["today"].asText());
    // Runs even when the reply is no JSON object, unlike the setters below.
    IslandsDataSet::ApplyWorldmapPageData(r);
    if (r.isObject()) {
        FlyIslandDataSet::SetPlayerFlyIsland(r[PlayerFlyIsland::KEY]);
        FlyIslandDataSet::SetPlayerFlyIslandParty(r[PlayerFlyIslandParty::KEY]);
        SoulDungeonDataSet::setPlayerSoulDungeon(r[PlayerSoulDungeon::KEY]);
        ArenaDataSet::setPlayerArena(r["player_arena"]);
        ArenaDataSet::setArenaSeason(r["arena_season"]);
        TowerDataSet::setPlayerTower(r["player_tower"]);
        TowerDataSet::setTowerSeason(r["tower_season"]);
        TowerDataSet::setPlayerTowerInfinite(r["player_tower_infinite"]);
        TowerDataSet::setPlayerTowerInfiniteFloor(r["player_tower_infinite_floor"]);
        TowerDataSet::setTowerInfiniteSeason(r["tower_infinite_season"]);
        TowerDataSet::SetPlayerTowerInfiniteShop(r[PlayerTowerInfiniteShop::KEY]);
        GVGDataSet::SetPlayerGVG(r[PlayerGVG::KEY]);
        RaidDataSet::SetRaidSeason(r["raid_season"]);
        RaidDataSet::SetPlayerRaid(r["player_raid"]);
        GuildBossDataSet::SetGuildBossSeason(r[GuildBossSeason::KEY]);
        GuildBossDataSet::SetPlayerGuildBoss(r[PlayerGuildBoss::KEY]);
        GuildCashBossDataSet::SetPlayerGuildCashBoss(r[PlayerGuildCashBoss::Key]);
        MagiciteMineDataSet::SetPlayerMagiciteMine(r[PlayerMagiciteMine::KEY]);
        StarryCoastDataSet::SetPlayer(r[PlayerStarryCoast::KEY]);
        // Tested for, unlike the keys above: a reply without this key leaves the event dungeon
        // state as it stands instead of handing on an empty value.
        if (r.contains("player_event_dungeon")) EventDataSet::SetPlayerDungeon(r["player_event_dungeon"]);
    }
    if (_worldmapPageCb) _worldmapPageCb();
    if (_worldmapPageShowLoading) ServerOverlay::hide();
}

// `redraw` belongs to the failure path and to an overtaken reply; an ordinary success is left to
// `after`. After a failed send the order is player/main, contents/worldmap_page, then `redraw`,
// which therefore draws from states asked for after the failure.
void ContentsLogic::SendPaid(const std::string& action, std::function<void(Response&)> after, Callback redraw,
                             const foundation::Params& params) {
    PlayerLogic::SendPaid(
        action, std::move(after), [redraw = std::move(redraw)] { worldmapPage(redraw, true); }, params);
}

void ContentsLogic::AskAgain(Callback redraw) {
    PlayerLogic::AskHoldingsAgain([redraw = std::move(redraw)] { worldmapPage(redraw, true); });
}

void ContentsLogic::SendPaid(const std::string& action, std::function<void(Response&)> after,
                             std::function<void(Response&)> fail, Callback redraw, const foundation::Params& params) {
    PlayerLogic::SendPaid(
        action, std::move(after), std::move(fail), [redraw = std::move(redraw)] { worldmapPage(redraw, true); },
        params);
}

void ContentsLogic::ViewPromoteCutscene(Callback cb) {
    _viewPromoteCutsceneCb = std::move(cb);
    Comm::request("contents/view_promote_cutscene", &ContentsLogic::AfterViewPromoteCutscene);
}

void ContentsLogic::AfterViewPromoteCutscene(Response& res) {
    if (res.json.isObject()) ContentsDataSet::SetPlayerContents(res.json["player_contents"], false);
    if (_viewPromoteCutsceneCb) _viewPromoteCutsceneCb();
}

void ContentsLogic::playCutscene(int id) { CutsceneLogic::CutscenePlay(id, false); }

void ContentsLogic::ShowPromoteCutscene() {
    playCutscene(10001);
    ViewPromoteCutscene(nullptr);
}

// Clearing battle 6 plays 10002 and battle 10 plays 10003; another id, say 7, only drops whatever
// cutscene id an earlier stage clear left behind.
void ContentsLogic::AfterPromoteStageClear(int promoteBattleId) {
    ContentsDataSet::playCutsceneId = ContentsDataSet::CUTSCENE_NONE;
    if (promoteBattleId == 10) playCutscene(10003);
    if (promoteBattleId == 6) playCutscene(10002);
}

// Only marks the cutscene; AfterStageClear plays it. The stage must match exactly: with
// cutscene_id 7 and its row at stage 40, clearing 40 marks 7, while 39 or 41 changes nothing.
void ContentsLogic::CheckCutscene(int stage) {
    auto contents = ContentsDataSet::PlayerContents();
    if (!contents) return;
    // The story progress names the cutscene that comes next on the stage ladder.
    int id = contents->cutscene_id;
    auto row = ContentsDataSet::GetCutsceneModel(id);
    if (row && row->stage == stage) ContentsDataSet::playCutsceneId = id;
}

// A cutscene and the popup exclude each other: once a cutscene plays, the method returns before
// looking for opened contents. Both ids are cleared first because CheckCutscene writes only on a
// match, and an old id would otherwise be played again.
void ContentsLogic::AfterStageClear(int stage, bool isStoryBoss) {
    ContentsDataSet::playCutsceneId = ContentsDataSet::CUTSCENE_NONE;
    ContentsDataSet::playTutorialId = 0;
    if (isStoryBoss) CheckCutscene(stage);
    if (ContentsDataSet::playCutsceneId != ContentsDataSet::CUTSCENE_NONE) {
        playCutscene(ContentsDataSet::playCutsceneId);
        return;
    }
    std::vector<ContentsType> open;
    for (ContentsType c : ContentsDataSet::GetNewSpecialContentsOpenList()) {
        auto row = ContentsDataSet::GetContentsModel(c);
        // Other unlock types stay out of this popup; relationship contents, for instance, are
        // shown by ShowRelationshipContentsOpenIfNeeded.
        if (row && (row->unlockType() == UnlockType::Stage || row->unlockType() == UnlockType::Level))
            open.push_back(c);
    }
    // The padlocks of what has opened came off when the reply that opened it arrived.
    ShowContentsOpen(open);
}

void ContentsLogic::ShowNewSpecialContents() {
    _specialContentsList = ContentsDataSet::GetNewSpecialContentsOpenList();
    if (_specialContentsList.empty()) return;
    ShowContentsOpen(_specialContentsList);
    UIManager::eventUpdateCheck();
}

void ContentsLogic::ShowContentsOpen(const std::vector<ContentsType>& contents) {
    if (contents.empty()) return;
    UIManager::show(UI::Type::ContentsOpen, PopupContentsOpen::MakeParam(contents), false);
}

// The popup is worked out from the two levels without waiting for the servers. The refresh has its
// own test, since the popup may be held back by one already open and contents may still be
// unsynced from before.
void ContentsLogic::OnRelationshipLevelReached(int oldLevel, int newLevel) {
    ShowRelationshipContentsOpenIfNeeded(oldLevel, newLevel);
    if (!ContentsDataSet::GetNewlyUnlockedRelationshipContents(oldLevel, newLevel).empty() ||
        ContentsDataSet::HasUnsyncedRelationshipContents())
        RefreshPlayerContents(nullptr, false);
}

void ContentsLogic::ShowRelationshipContentsOpenIfNeeded(int oldLevel, int newLevel) {
    auto list = ContentsDataSet::GetNewlyUnlockedRelationshipContents(oldLevel, newLevel);
    if (!list.empty() && !UIManager::isActive(UI::Type::ContentsOpen)) ShowContentsOpen(list);
}

// `cb` runs at once when nothing is unsynced, otherwise after the refresh, even a failed one, so
// its running does not prove that the servers opened the contents.
void ContentsLogic::EnsureRelationshipContentsOpenedOnServer(Callback cb) {
    if (ContentsDataSet::HasUnsyncedRelationshipContents()) {
        RefreshPlayerContents(std::move(cb), true);
        return;
    }
    if (cb) cb();
}

void ContentsLogic::RefreshPlayerContents(Callback cb, bool showLoading) {
    // Empty callbacks are not stored, which lets FinishRefreshPlayerContents call the entries
    // without a test.
    if (cb) _refreshPlayerContentsCbs.push_back(std::move(cb));
    if (!_refreshingPlayerContents) {
        _refreshingPlayerContents = true;
        _refreshPlayerContentsShowLoading = showLoading;
        if (showLoading) ServerOverlay::show();
        Comm::request(CommType::main, "player/main", &ContentsLogic::AfterRefreshPlayerContents,
                      &ContentsLogic::AfterRefreshPlayerContentsFail);
        return;
    }
    // Say A asks without the overlay, then B and C with it before the reply: one request goes out,
    // B shows the overlay, C adds none, and the single hide at the end matches.
    if (showLoading && !_refreshPlayerContentsShowLoading) {
        _refreshPlayerContentsShowLoading = true;
        ServerOverlay::show();
    }
}

void ContentsLogic::AfterRefreshPlayerContents(Response& res) {
    if (res.json.isObject() && res.json["player_contents"].isObject())
        ContentsDataSet::SetPlayerContents(res.json["player_contents"], false);
    FinishRefreshPlayerContents();
}

void ContentsLogic::AfterRefreshPlayerContentsFail(Response&) { FinishRefreshPlayerContents(); }

void ContentsLogic::FinishRefreshPlayerContents() {
    bool overlay = _refreshPlayerContentsShowLoading;
    // Cleared before the callbacks run, so a callback that asks for another refresh starts a new
    // request instead of joining the finished one.
    _refreshingPlayerContents = false;
    _refreshPlayerContentsShowLoading = false;
    if (overlay) ServerOverlay::hide();
    // The list is taken out first, so a callback that queues itself again does not change the
    // vector being walked.
    auto waiting = std::move(_refreshPlayerContentsCbs);
    _refreshPlayerContentsCbs.clear();
    for (auto& cb : waiting) cb();
}

void ContentsLogic::CheckTutorialId(int tutorialId) {
    // Before the player's contents arrive nothing says which tutorials were seen, and none can be reported.
    if (!ContentsDataSet::PlayerContents()) return;
    if (ContentsDataSet::IsTutorialAlreadyView(tutorialId)) return;
    UIManager::PlayTutorial(tutorialId);
}

// Records the first match in list order without playing it. With unseen rows at stages 0, 5 and
// 10, stage 12 picks the row of 5; rows of stage 0 are skipped. Call it after AfterStageClear,
// which zeroes playTutorialId.
void ContentsLogic::CheckTutorial(int stage) {
    for (auto& row : ContentsDataSet::GetTutorialModelList()) {
        if (row->stage == 0 || ContentsDataSet::IsTutorialAlreadyView(row->id)) continue;
        if (row->stage <= stage) {
            ContentsDataSet::playTutorialId = row->id;
            return;
        }
    }
}

}  // namespace features
