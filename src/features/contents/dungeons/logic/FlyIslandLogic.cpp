/*
 * Sends the flying islands' requests to the game server and applies the replies to the session's
 * shared data sets. Each action puts its callback in a static slot before sending, so a second
 * call of the same action before the reply replaces the first caller's callback. The
 * after-handlers store the reply first and call back afterwards, so the caller already reads the
 * new state. A start stores the battle id, and a win or loss that was taken sets it back to 0.
 */
#include "features/contents/dungeons/logic/FlyIslandLogic.h"

#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/gear/data/AlchemyDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "foundation/core/Bean.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::CommType;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

namespace {
/// The player's state on the flying islands, which the page draws and the start's reply carries with the ticket
/// taken: a reply of those without it is told as broken. The other replies bring it in their reward lines, if at all.
Json flyIslandRecord(const Json& r) { return DungeonsUtil::Record(r, PlayerFlyIsland::KEY); }
}  // namespace

// A reply handled after this still updates the data sets but calls nobody, since each handler
// tests its slot first. The battle id and rewards kept in FlyIslandDataSet are not touched here.
void FlyIslandLogic::reset() {
    _pageCb = _startCb = _startFailCb = _winCb = _loseCb = _sweepCb = nullptr;
    _buyTicketCb = nullptr;
    _sweepCount = 0;
    battleFlyIslandId = 0;
}

void FlyIslandLogic::page(Action cb) {
    _pageCb = std::move(cb);
    Comm::request(CommType::main, "fly_island/page", &FlyIslandLogic::afterPage);
}

void FlyIslandLogic::afterPage(Response& res) {
    FlyIslandDataSet::SetPlayerFlyIsland(flyIslandRecord(res.json));
    FlyIslandDataSet::SetPlayerFlyIslandParty(DungeonsUtil::Member(res.json, PlayerFlyIslandParty::KEY));
    if (_pageCb) _pageCb();
}

void FlyIslandLogic::start(int flyIslandId, int floor, Action cb, Action failCb, Action redraw) {
    _startCb = std::move(cb);
    _startFailCb = std::move(failCb);
    // Set when the request is sent, not when it is answered, so it changes even if the start then
    // fails. The win and lose handlers leave it alone because the result still needs it.
    battleFlyIslandId = flyIslandId;
    // The page waits for the fight of the latest start: an earlier start's reply overtaken by it is dropped.
    foundation::Comm::WhenOvertaken latestStart(nullptr, true);
    ContentsLogic::SendPaid("fly_island/start", &FlyIslandLogic::afterStart, &FlyIslandLogic::AfterStartFail,
                            std::move(redraw), {{"fly_island_id", flyIslandId}, {"floor", floor}});
}

void FlyIslandLogic::afterStart(Response& res) {
    FlyIslandDataSet::SetPlayerFlyIsland(flyIslandRecord(res.json));
    // A reply without the id stores 0, the same value that a finished fight leaves.
    FlyIslandDataSet::SetBattleId(foundation::Bean::GetJsonInt(res.json, "battle_id", 0));
    MissionDataSet::SetCanClearViewList(res.json, true);
    // Runs while the overlay is still up, so what the callback opens is in place before the
    // overlay goes.
    if (_startCb) _startCb();
    ServerOverlay::hide();
}

void FlyIslandLogic::AfterStartFail(Response&) {
    if (_startFailCb) _startFailCb();
    ServerOverlay::hide();
}

// Only `cb` goes into a slot; `failed` travels with the request. After a failure the stored battle
// id stays, because only afterWin clears it.
void FlyIslandLogic::win(int battleId, Action cb, Action failed) {
    _winCb = std::move(cb);
    ServerOverlay::sendThenOnFailure("fly_island/win", &FlyIslandLogic::afterWin, std::move(failed),
                                     {{"battle_id", battleId}});
}

void FlyIslandLogic::afterWin(Response& res) {
    // Must be read before the reward lines are applied, as the new best floor they bring can open
    // alchemy.
    bool wasOpen = AlchemyDataSet::IsAlchemyOpen();
    // The reward lines carry the fly island's new state (on its ticket line), and with it the new best floor.
    FlyIslandDataSet::SetRewardItem(ResultItemUtil::setResultItemAndGetAcquireOne(res.json));
    FlyIslandDataSet::SetBattleId(0);
    FlyIslandDataSet::SetPlayerFlyIslandParty(DungeonsUtil::Member(res.json, PlayerFlyIslandParty::KEY));
    MissionDataSet::SetCanClearViewList(res.json, true);
    // Raised only by the win that opens alchemy: closed before and open now sets it, while open
    // both times leaves it as it was.
    if (!wasOpen && AlchemyDataSet::IsAlchemyOpen()) AlchemyDataSet::isAlchemyUnlocked = true;
    if (_winCb) _winCb();
    ServerOverlay::hide();
}

void FlyIslandLogic::lose(int battleId, Action cb, Action failed) {
    _loseCb = std::move(cb);
    ServerOverlay::sendThenOnFailure("fly_island/lose", &FlyIslandLogic::afterLose, std::move(failed),
                                     {{"battle_id", battleId}});
}

void FlyIslandLogic::afterLose(Response& res) {
    // A loss may come without the island's state, so this does not use flyIslandRecord, which
    // would tell such a reply as broken.
    FlyIslandDataSet::SetPlayerFlyIsland(DungeonsUtil::Member(res.json, PlayerFlyIsland::KEY));
    FlyIslandDataSet::SetBattleId(0);
    if (_loseCb) _loseCb();
    ServerOverlay::hide();
}

void FlyIslandLogic::sweep(int flyIslandId, int floor, int count, Action cb, Action failed) {
    _sweepCb = std::move(cb);
    _sweepCount = count;
    // The floor travels under the key "stage" here, while the start sends it as "floor".
    ContentsLogic::SendPaid("fly_island/sweep", &FlyIslandLogic::afterSweep, std::move(failed),
                            {{"fly_island_id", flyIslandId}, {"stage", floor}, {"count", count}});
}

void FlyIslandLogic::afterSweep(Response& res) {
    FlyIslandDataSet::SetRewardItem(ResultItemUtil::setResultItemAndGetAcquireOne(res.json));
    MissionDataSet::SetCanClearViewList(res.json, true);
    if (_sweepCb) _sweepCb();
    ServerOverlay::hide();
}

void FlyIslandLogic::buyTicket(int count, std::function<void(Rewards)> cb, Action failed) {
    _buyTicketCb = std::move(cb);
    ContentsLogic::SendPaid("fly_island/buy_ticket", &FlyIslandLogic::afterBuyTicket, std::move(failed),
                            {{"buy_count", count}});
}

void FlyIslandLogic::afterBuyTicket(Response& res) {
    auto lines = ResultItemUtil::setResultItemAndGetAcquireList(res.json);
    MissionDataSet::SetCanClearViewList(res.json, true);
    // With no list the callback gets an empty one, so callers need no null check.
    if (_buyTicketCb) _buyTicketCb(lines ? *lines : Rewards{});
    ServerOverlay::hide();
}

}  // namespace features
