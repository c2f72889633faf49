/*
 * Sends the ad-reward requests and takes in their replies. A request parks the caller's callback
 * in a static slot of its own kind, and the matching After function reads it when the reply comes;
 * a second request of the same kind before that replaces the first callback. The replies store the
 * new player state and refresh the missions before the callback runs, so the callback reads the
 * state after the reward.
 */
#include "features/events/daily/logic/AdvContentsLogic.h"

#include "features/missions/data/MissionDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "foundation/core/Log.h"
#include "foundation/session/ServerOverlay.h"

namespace features {

using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;
using D = AdvContentsDataSet;

namespace {
// A reply that yields no list becomes an empty one, so callbacks need no separate case for it.
AdvContentsLogic::Lines linesOf(const Response& res) {
    return ResultItemUtil::setResultItemList(res.json).value_or(AdvContentsLogic::Lines{});
}
}  // namespace

void AdvContentsLogic::FortuneWheel(AdvContentsDataSet::FortuneWheelType type,
                                    std::function<void(foundation::ResultItemRef)> cb) {
    _fortuneWheelCb = std::move(cb);
    ServerOverlay::send("adv_contents/fortune_wheel", &AdvContentsLogic::AfterFortuneWheel,
                        {{"type", type == AdvContentsDataSet::FortuneWheelType::Adv ? "Adv" : "Free"}});
}

void AdvContentsLogic::AfterFortuneWheel(Response& res) {
    D::SetPlayerFortuneWheel(res.json[PlayerFortuneWheel::KEY]);
    D::SetPlayerAdv(res.json[PlayerAdv::KEY]);
    MissionDataSet::SetCanClearViewList(res, true);
    auto line = ResultItemUtil::setResultItemAndGetAcquireOne(res.json);
    // The overlay goes whatever the caller does with the reward.
    try {
        if (_fortuneWheelCb) _fortuneWheelCb(line);
    } catch (const std::exception& e) {
        foundation::Log::e(std::string("AdvContentsLogic.AfterFortuneWheel: ") + e.what());
    }
    ServerOverlay::hide();
}

void AdvContentsLogic::getStampReward(std::function<void(const Lines&)> cb, std::function<void()> failed) {
    _stampRewardCb = std::move(cb);
    // `failed` is handed on as the callback of the fresh card request. It therefore runs from
    // AfterGetPlayerAdv, after the card is stored, and takes that request's callback slot.
    PlayerLogic::SendPaid("adv_contents/get_reward", &AdvContentsLogic::AfterGetStampReward,
                          [failed = std::move(failed)] { getPlayerAdv(failed); });
}

void AdvContentsLogic::AfterGetStampReward(Response& res) {
    D::SetPlayerAdv(res.json[PlayerAdv::KEY]);
    MissionDataSet::SetCanClearViewList(res, true);
    auto lines = linesOf(res);
    // The callback runs while the overlay is still up, unlike in AfterGetPlayerAdv and
    // AfterAdvMail.
    if (_stampRewardCb) _stampRewardCb(lines);
    ServerOverlay::hide();
}

void AdvContentsLogic::getPlayerAdv(std::function<void()> cb) {
    _playerAdvCb = std::move(cb);
    ServerOverlay::send("adv_contents/get_player_adv", &AdvContentsLogic::AfterGetPlayerAdv);
}

void AdvContentsLogic::AfterGetPlayerAdv(Response& res) {
    D::SetPlayerAdv(res.json[PlayerAdv::KEY]);
    MissionDataSet::SetCanClearViewList(res, true);
    // Hidden before the callback, so that an overlay raised by the callback's own request is not
    // taken down by this hide.
    ServerOverlay::hide();
    if (_playerAdvCb) _playerAdvCb();
}

void AdvContentsLogic::AdvMail(std::function<void(const Lines&)> cb) {
    _advMailCb = std::move(cb);
    ServerOverlay::send("adv_contents/adv_mail", &AdvContentsLogic::AfterAdvMail);
}

void AdvContentsLogic::AfterAdvMail(Response& res) {
    D::SetPlayerAdv(res.json[PlayerAdv::KEY]);
    MissionDataSet::SetCanClearViewList(res, true);
    // The list is read before the callback is checked, so the reply's items are processed even
    // when no caller waits for them.
    auto lines = linesOf(res);
    ServerOverlay::hide();
    if (_advMailCb) _advMailCb(lines);
}

}  // namespace features
