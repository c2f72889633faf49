/*
 * Requests the idle reward state and its three kinds of collection, and stores the answers for the
 * screens. Each request puts the caller's callback in a slot of its own and names an `After...`
 * handler, which updates the data sets before it runs that callback. There is one slot per action,
 * so a second request made before the first answer replaces the first callback. Collections go
 * through `ServerOverlay`, and their handlers must hide it again; the page request uses `Comm`
 * directly.
 */
#include "features/stage/logic/IdleRewardLogic.h"

#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/IdleRewardDataSet.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {
using foundation::Comm;
using foundation::CommType;
using foundation::Response;

namespace {
/// The stage progress rides with every collection, so the server pays for the stage actually reached.
foundation::Params syncFields() {
    foundation::Params params;
    // Without stage info the list stays empty and the collection is still sent.
    if (auto info = PlayerDataSet::getPlayerStageInfo())
        for (auto& [name, value] : info->getParam()) params.push_back({name, value});
    return params;
}

void collect(const std::string& action, foundation::ResponseCallback after, foundation::Params params) {
    ServerOverlay::send(action, std::move(after), params);
}

/// The gained lines of a collection, kept for the reward list the caller shows.
void keepGained(Response& res) {
    // An answer without gained lines stores an empty list, so the rewards of an earlier collection
    // are not shown again.
    IdleRewardDataSet::SetBaseRewardList(foundation::ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(
        std::vector<foundation::ResultItemRef>{}));
}
}  // namespace

// A late answer after this still updates the data, because the handlers test their slot before
// calling it.
void IdleRewardLogic::reset() { _pageCb = _baseRewardCb = _baseRewardAdvCb = _baseRewardItemCb = nullptr; }

void IdleRewardLogic::Page(std::function<void()> cb) {
    _pageCb = std::move(cb);
    Comm::request(CommType::main, "idle_reward/page", &IdleRewardLogic::AfterPage);
}

void IdleRewardLogic::AfterPage(Response& res) {
    // Stored before the callback runs, so the caller already reads the new state.
    IdleRewardDataSet::SetPlayerIdleRewardBase(res.json[PlayerIdleRewardBase::KEY]);
    if (_pageCb) _pageCb();
}

void IdleRewardLogic::BaseReward(std::function<void()> cb) {
    _baseRewardCb = std::move(cb);
    collect("idle_reward/base_reward", &IdleRewardLogic::AfterBaseReward, syncFields());
}

void IdleRewardLogic::AfterBaseReward(Response& res) {
    IdleRewardDataSet::SetPlayerIdleRewardBase(res.json[PlayerIdleRewardBase::KEY]);
    keepGained(res);
    MissionDataSet::SetCanClearViewList(res, true);
    // The reward list and missions are set by now, so the callback can show both.
    if (_baseRewardCb) _baseRewardCb();
    ServerOverlay::hide();
}

void IdleRewardLogic::BaseRewardAdv(std::function<void()> cb) {
    _baseRewardAdvCb = std::move(cb);
    collect("idle_reward/base_reward_adv", &IdleRewardLogic::AfterBaseRewardAdv, syncFields());
}

void IdleRewardLogic::AfterBaseRewardAdv(Response& res) {
    IdleRewardDataSet::SetPlayerIdleRewardBase(res.json[PlayerIdleRewardBase::KEY]);
    // This collection also changes the player's ad record, which is refreshed before the callback.
    AdvContentsDataSet::SetPlayerAdv(res.json[PlayerAdv::KEY]);
    keepGained(res);
    MissionDataSet::SetCanClearViewList(res, true);
    if (_baseRewardAdvCb) _baseRewardAdvCb();
    ServerOverlay::hide();
}

void IdleRewardLogic::BaseRewardItem(int count, std::function<void()> cb) {
    _baseRewardItemCb = std::move(cb);
    foundation::Params params{{"count", count}};
    // The stage fields are appended after the item count, so both travel in one request.
    for (auto& p : syncFields()) params.push_back(p);
    collect("idle_reward/base_reward_item", &IdleRewardLogic::AfterBaseRewardItem, params);
}

void IdleRewardLogic::AfterBaseRewardItem(Response& res) {
    IdleRewardDataSet::SetPlayerIdleRewardBase(res.json[PlayerIdleRewardBase::KEY]);
    keepGained(res);
    if (_baseRewardItemCb) _baseRewardItemCb();
    ServerOverlay::hide();
    // Here the missions are updated last, after the callback and the overlay's removal, so this
    // callback must not count on the new mission state.
    MissionDataSet::SetCanClearViewList(res, true);
}

}  // namespace features
