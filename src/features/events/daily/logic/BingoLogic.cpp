/*
 * Sends the bingo board's requests and handles their replies: each reply drops the overlay and
 * replaces the stored player bingo, so listeners read the new board. Opening a cell and claiming
 * steps park the caller's callback in a static slot until the reply; a new request of the same
 * kind overwrites that slot. Moving on takes no callback and announces the change through MM.
 */
#include "features/events/daily/logic/BingoLogic.h"

#include "features/events/daily/data/BingoDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"

namespace features {

using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

namespace {
std::vector<foundation::ResultItemRef> applyRewards(const Response& res) {
    return ResultItemUtil::setResultItemList(res.json).value_or(std::vector<foundation::ResultItemRef>{});
}
}  // namespace

void BingoLogic::BingoOpen(int objId, RewardCb cb) {
    _openCb = std::move(cb);
    ServerOverlay::send("bingo/bingo_open", &BingoLogic::AfterBingoOpen, {{"obj_id", objId}});
}

void BingoLogic::AfterBingoOpen(Response& res) {
    ServerOverlay::hide();
    auto lines = applyRewards(res);
    // Stored before the callback runs, so the caller redraws from the new board.
    BingoDataSet::SetPlayerBingo(res.json["player_bingo"]);
    if (_openCb) _openCb(lines);
}

void BingoLogic::GetAchieveReward(RewardCb cb) {
    _achieveCb = std::move(cb);
    ServerOverlay::send("bingo/bingo_achieve_open", &BingoLogic::AfterGetAchieveReward);
}

void BingoLogic::AfterGetAchieveReward(Response& res) {
    ServerOverlay::hide();
    auto lines = applyRewards(res);
    BingoDataSet::SetPlayerBingo(res.json["player_bingo"]);
    if (_achieveCb) _achieveCb(lines);
}

void BingoLogic::NextStage() { ServerOverlay::send("bingo/next_stage", &BingoLogic::AfterNextStage); }

void BingoLogic::AfterNextStage(Response& res) {
    ServerOverlay::hide();
    BingoDataSet::SetPlayerBingo(res.json["player_bingo"]);
    MissionDataSet::SetCanClearViewList(res, true);
    MissionDataSet::CheckExistCanClear();
    // Published last, once the board and the missions' claimable list have both been updated from
    // the reply.
    MM::pub(MMKey::BingoNextStage);
    MM::pub(MMKey::BingoChange);
}

}  // namespace features
