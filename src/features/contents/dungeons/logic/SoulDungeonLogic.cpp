#include "features/contents/dungeons/logic/SoulDungeonLogic.h"

#include "features/battle/screens/UIBattleResultBase.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

namespace {
/// The player's state on the dungeon, which every reply of its own but a win's carries: without it the page would
/// show every floor locked and no enemy, so such a reply is told as broken.
Json key(const Json& r) { return DungeonsUtil::Record(r, PlayerSoulDungeon::KEY); }
bool holds(const Json& r) { return r.isObject() && r.contains(PlayerSoulDungeon::KEY); }
}  // namespace

void SoulDungeonLogic::reset() {
    _pageCb = _refreshCb = _refreshCashCb = _startCb = _startFailCb = _winCb = _loseCb = nullptr;
    _sweepCb = nullptr;
}

void SoulDungeonLogic::Page(Action cb) {
    _pageCb = std::move(cb);
    ServerOverlay::send("soul_dungeon/page", &SoulDungeonLogic::AfterPage);
}

void SoulDungeonLogic::AfterPage(Response& res) {
    SoulDungeonDataSet::setPlayerSoulDungeon(key(res.json));
    ServerOverlay::hide();
    if (_pageCb) _pageCb();
}

void SoulDungeonLogic::Refresh(Action cb) {
    _refreshCb = std::move(cb);
    ServerOverlay::sendThenOnFailure("soul_dungeon/refresh", &SoulDungeonLogic::AfterRefresh,
                                     [] { AskAgainAfterFailedRefresh(_refreshCb); });
}

void SoulDungeonLogic::AskAgainAfterFailedRefresh(Action cb) {
    // A refresh whose reply was lost or broken may still have gone through on the servers, and one they refused
    // for lack of count shows the page counted one more than was left: either way the state kept is no longer
    // theirs, so it is asked for again and the page drawn from it.
    Page(std::move(cb));
}

void SoulDungeonLogic::AfterRefresh(Response& res) {
    SoulDungeonDataSet::setPlayerSoulDungeon(key(res.json));
    ServerOverlay::hide();
    if (_refreshCb) _refreshCb();
}

void SoulDungeonLogic::RefreshCube(Action cb) {
    _refreshCashCb = std::move(cb);
    PlayerLogic::SendPaid("soul_dungeon/refresh_cube", &SoulDungeonLogic::AfterRefreshCube,
                          [] { AskAgainAfterFailedRefresh(_refreshCashCb); });
}

void SoulDungeonLogic::AfterRefreshCube(Response& res) {
    SoulDungeonDataSet::setPlayerSoulDungeon(key(res.json));
    ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    if (_refreshCashCb) _refreshCashCb();
}

void SoulDungeonLogic::Start(int floorId, Action cb, Action failCb, Action redraw) {
    _startCb = std::move(cb);
    _startFailCb = std::move(failCb);
    // The page waits for the fight of the latest start: an earlier start's reply overtaken by it is dropped.
    foundation::Comm::WhenOvertaken latestStart(nullptr, true);
    PlayerLogic::SendPaid("soul_dungeon/start", &SoulDungeonLogic::AfterStart, &SoulDungeonLogic::AfterStartFail,
                          [redraw = std::move(redraw)] { Page(redraw); }, {{"floor_id", floorId}});
}

void SoulDungeonLogic::AfterStart(Response& res) {
    SoulDungeonDataSet::setPlayerSoulDungeon(key(res.json));
    ServerOverlay::hide();
    MissionDataSet::SetCanClearViewList(res.json, true);
    if (_startCb) _startCb();
}

void SoulDungeonLogic::AfterStartFail(Response&) {
    if (_startFailCb) _startFailCb();
    ServerOverlay::hide();
}

void SoulDungeonLogic::Win(int battleId, Action cb, Action failed) {
    _winCb = std::move(cb);
    ServerOverlay::sendThenOnFailure("soul_dungeon/win", &SoulDungeonLogic::AfterWin, std::move(failed),
                                     {{"battle_id", battleId}});
}

void SoulDungeonLogic::AfterWin(Response& res) {
    auto player = SoulDungeonDataSet::playerSoulDungeon();
    int before = player ? player->max_floor_id : 0;
    if (holds(res.json)) SoulDungeonDataSet::setPlayerSoulDungeon(key(res.json));
    MissionDataSet::SetCanClearViewList(res.json, true);
    SoulDungeonDataSet::setRewardItem(DungeonsUtil::Gained(res.json));
    SoulDungeonDataSet::CheckUnlock(before);
    ServerOverlay::hide();
    if (_winCb) _winCb();
}

void SoulDungeonLogic::Lose(int battleId, Action cb) {
    _loseCb = std::move(cb);
    ServerOverlay::send("soul_dungeon/lose", &SoulDungeonLogic::AfterLose, {{"battle_id", battleId}});
}

void SoulDungeonLogic::AfterLose(Response& res) {
    SoulDungeonDataSet::setPlayerSoulDungeon(key(res.json));
    UIManager::show(UI::Type::BattleResultSoul, UIBattleResultBase::makeParam(false));
    ServerOverlay::hide();
    if (_loseCb) _loseCb();
}

void SoulDungeonLogic::Sweep(int floorId, std::function<void(Rewards)> cb, Action failed) {
    _sweepCb = std::move(cb);
    // The ticket it may have taken, and what it paid, come back with the holdings and the page asked again.
    PlayerLogic::SendPaid("soul_dungeon/sweep", &SoulDungeonLogic::AfterSweep,
                          [failed = std::move(failed)] { Page(failed); }, {{"floor_id", floorId}});
}

void SoulDungeonLogic::AfterSweep(Response& res) {
    SoulDungeonDataSet::setPlayerSoulDungeon(key(res.json));
    MissionDataSet::SetCanClearViewList(res.json, true);
    auto rewards = DungeonsUtil::Gained(res.json);
    ServerOverlay::hide();
    if (_sweepCb) _sweepCb(rewards);
}

}  // namespace features
