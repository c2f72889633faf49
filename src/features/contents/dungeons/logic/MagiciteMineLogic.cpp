#include "features/contents/dungeons/logic/MagiciteMineLogic.h"

#include "engine/core/Enum.h"
#include "features/battle/data/BattleEnums.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"

namespace features {

using engine::Json;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

namespace {
/// The player's state on the mine, which every reply of its own carries: its tickets and purchases, its best stage
/// and the open fight's id, without which the fight's end would be refused. A reply without it is told as broken.
Json mineRecord(const Json& r) { return DungeonsUtil::Record(r, PlayerMagiciteMine::KEY); }

/// After a paid action that failed, once the mine's record is the servers' again: the page follows its tickets, and
/// `redraw` rebuilds what the caller shows of them.
ContentsLogic::Callback redrawTickets(MagiciteMineLogic::Action redraw) {
    return [redraw = std::move(redraw)] {
        foundation::MM::pub(foundation::MMKey::ChangeMagiciteMineTicket);
        if (redraw) redraw();
    };
}
}  // namespace

void MagiciteMineLogic::reset() {
    _battleStartCb = _battleStartFailCb = _battleEndCb = nullptr;
    _sweepCb = nullptr;
    _buyTicketCb = _buyTicketAdvCb = nullptr;
}

void MagiciteMineLogic::EnterMagiciteMine() {
    // The daily magicite chests are asked for on the way in, without overlay or callback.
    LevelTowerLogic::MagiciteChestPage(nullptr, nullptr, false);
    ContentLobby::Enter(GameMode::MagiciteReady, PartyType::MagiciteMine, UI::Type::MagiciteMine);
}

void MagiciteMineLogic::BattleStart(int stage, Action cb, Action failCb, Action redraw) {
    _battleStartCb = std::move(cb);
    _battleStartFailCb = std::move(failCb);
    // The page waits for the fight of the latest start: an earlier start's reply overtaken by it is dropped.
    foundation::Comm::WhenOvertaken latestStart(nullptr, true);
    ContentsLogic::SendPaid("magicite_mine/battle_start", &MagiciteMineLogic::AfterBattleStart,
                            &MagiciteMineLogic::AfterBattleStartFail, std::move(redraw), {{"stage", stage}});
}

void MagiciteMineLogic::AfterBattleStart(Response& res) {
    MagiciteMineDataSet::SetPlayerMagiciteMine(mineRecord(res.json));
    // A new fight shows only what its own end pays.
    MagiciteMineDataSet::SetBattleReward({});
    MissionDataSet::SetCanClearViewList(res.json, true);
    if (_battleStartCb) _battleStartCb();
    ServerOverlay::hide();
}

void MagiciteMineLogic::AfterBattleStartFail(Response&) {
    if (_battleStartFailCb) _battleStartFailCb();
    ServerOverlay::hide();
}

void MagiciteMineLogic::BattleEnd(int battleId, int level, Action cb, Action failed) {
    _battleEndCb = std::move(cb);
    ServerOverlay::sendThenOnFailure("magicite_mine/battle_end", &MagiciteMineLogic::AfterBattleEnd, std::move(failed),
                                     {{"battle_id", battleId}, {"level", level}});
}

void MagiciteMineLogic::AfterBattleEnd(Response& res) {
    MagiciteMineDataSet::SetPlayerMagiciteMine(mineRecord(res.json));
    MagiciteMineDataSet::SetBattleReward(DungeonsUtil::Gained(res.json));
    MissionDataSet::SetCanClearViewList(res.json, true);
    if (_battleEndCb) _battleEndCb();
    ServerOverlay::hide();
}

void MagiciteMineLogic::Sweep(int stage, int count, MagiciteMineDataSet::SweepBonusType type, RewardAction cb,
                              Action failed) {
    _sweepCb = std::move(cb);
    ContentsLogic::SendPaid(
        "magicite_mine/sweep", &MagiciteMineLogic::AfterSweep, redrawTickets(std::move(failed)),
        {{"stage", stage}, {"count", count}, {"sweep_bonus_type", std::string(engine::enumName(type))}});
}

void MagiciteMineLogic::AfterSweep(Response& res) {
    MagiciteMineDataSet::SetPlayerMagiciteMine(mineRecord(res.json));
    auto rewards = DungeonsUtil::Gained(res.json);
    MissionDataSet::SetCanClearViewList(res.json, true);
    if (_sweepCb) _sweepCb(rewards);
    ServerOverlay::hide();
}

void MagiciteMineLogic::BuyTicket(LineAction cb, Action failed) {
    _buyTicketCb = std::move(cb);
    ContentsLogic::SendPaid("magicite_mine/buy_ticket", &MagiciteMineLogic::AfterBuyTicket,
                            redrawTickets(std::move(failed)));
}

void MagiciteMineLogic::AfterBuyTicket(Response& res) {
    MagiciteMineDataSet::SetPlayerMagiciteMine(mineRecord(res.json));
    MissionDataSet::SetCanClearViewList(res.json, true);
    auto line = ResultItemUtil::setResultItemAndGetAcquireOne(res.json);
    if (_buyTicketCb) _buyTicketCb(line);
    ServerOverlay::hide();
}

void MagiciteMineLogic::BuyTicketAdv(LineAction cb, Action failed) {
    _buyTicketAdvCb = std::move(cb);
    ContentsLogic::SendPaid("magicite_mine/buy_ticket_adv", &MagiciteMineLogic::AfterBuyTicketAdv,
                            redrawTickets(std::move(failed)));
}

void MagiciteMineLogic::AfterBuyTicketAdv(Response& res) {
    MagiciteMineDataSet::SetPlayerMagiciteMine(mineRecord(res.json));
    AdvContentsDataSet::SetPlayerAdv(DungeonsUtil::Member(res.json, "player_adv"));
    MissionDataSet::SetCanClearViewList(res.json, true);
    auto line = ResultItemUtil::setResultItemAndGetAcquireOne(res.json);
    if (_buyTicketAdvCb) _buyTicketAdvCb(line);
    ServerOverlay::hide();
}

}  // namespace features
