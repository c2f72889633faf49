/*
 * Sends the friend requests to the server and stores what the replies bring. Most calls follow one
 * path: the caller's callback goes into a static slot, the request is sent, and the reply handler,
 * which captures nothing, writes the data sets, hides the overlay and runs the callback from the
 * slot. The data comes first, so callbacks and listeners read the new state. A slot belongs to a
 * kind of request, not to one call: a second call of that kind before the first reply replaces the
 * waiting callback.
 */
#include "features/social/friends/logic/FriendLogic.h"

#include "features/missions/data/MissionDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

namespace {

void run(const FriendLogic::Callback& cb) {
    // Screens pass nullptr when a change message is enough for them, and calling an empty
    // std::function throws std::bad_function_call.
    if (cb) cb();
}

/// Applies the reply's reward lines and keeps the gained ones.
std::vector<ResultItemRef> gained(const Response& res) {
    // A reply that yields no list becomes an empty one, so callers needn't test for it. The call
    // changes state as well as reading it, so use it once per reply.
    return ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(std::vector<ResultItemRef>{});
}

void showRewards(const std::vector<ResultItemRef>& lines) {
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
}

/// A count the server writes as text or as a number; `fallback` when absent or unreadable.
int countOf(const engine::Json& json, const char* key, int fallback) {
    return foundation::Bean::GetJsonInt(json, key, fallback);
}

}  // namespace

void FriendLogic::page(Callback cb) {
    pageCb = std::move(cb);
    ServerOverlay::send("friend/friend_page", [](Response& res) {
        applyPage(res.json);
        ServerOverlay::hide();
        run(pageCb);
    });
}

void FriendLogic::AskPageAgain(Callback done) {
    ServerOverlay::show();
    // Both outcomes end through this one closure, so neither can leave the overlay up. `done`
    // travels inside it and not in `pageCb`, so a `page` call still waiting for its reply keeps
    // its own callback.
    auto finish = [done = std::move(done)] {
        ServerOverlay::hide();
        run(done);
    };
    // A failure here says nothing: the failed action has been told of already.
    foundation::Comm::request(
        foundation::CommType::main, "friend/friend_page",
        [finish](Response& res) {
            // Only a good reply is stored; after a failure the data sets stay as they were and
            // `finish` alone runs.
            applyPage(res.json);
            finish();
        },
        [finish](Response&) { finish(); });
}

void FriendLogic::applyPage(const engine::Json& r) {
    FriendDataSet::initFriend(r);
    // The key is looked up only once the reply is known to be an object. Without it the setter
    // still runs, with an empty Json, so each reply reaches both raid setters.
    FriendDataSet::setFriendRaidBattleInfo(
        r.isObject() && r.contains("raid_battle_info_friend") ? r["raid_battle_info_friend"] : engine::Json());
    FriendDataSet::setMyJoinPlayerRaidBattle(
        r.isObject() && r.contains("player_raid_battle_my_join") ? r["player_raid_battle_my_join"] : engine::Json());
}

void FriendLogic::recommendFriend(Callback cb) {
    recommendCb = std::move(cb);
    ServerOverlay::send("friend/recommend_list", [](Response& res) {
        FriendDataSet::setRecommendList(res.json);
        ServerOverlay::hide();
        run(recommendCb);
    });
}

void FriendLogic::search(const std::string& name, SearchCallback cb) {
    // The search shows the overlay before it keeps its callback.
    ServerOverlay::show();
    searchCb = std::move(cb);
    foundation::Comm::request(foundation::CommType::main, "friend/search",
                              [](Response& res) {
                                  // Stays without a value when the reply has no "friend_view_list"
                                  // array, which the caller can tell apart from a list with no one
                                  // in it. Entries that are not objects are skipped: an array of
                                  // three holding one plain number gives two results.
                                  std::optional<std::vector<FriendViewRef>> found;
                                  if (res.json.isObject() && res.json["friend_view_list"].isArray()) {
                                      found.emplace();
                                      for (auto item : res.json["friend_view_list"].elements())
                                          if (item.isObject())
                                              found->push_back(foundation::Bean::makeBean<FriendView>(item));
                                  }
                                  ServerOverlay::hide();
                                  if (searchCb) searchCb(std::move(found));
                              },
                              {{"name", name}});
}

void FriendLogic::sendRequest(int targetId, Callback cb) {
    sendReqCb = std::move(cb);
    ServerOverlay::send("friend/send_request",
                        [](Response& res) {
                            FriendDataSet::setSendRequestList(res.json);
                            // The reply also carries mission progress, stored before the callback
                            // runs.
                            MissionDataSet::SetCanClearViewList(res.json, true);
                            ServerOverlay::hide();
                            run(sendReqCb);
                            // Published after the callback, so the tapped row has reacted before
                            // the pages listening for this key rebuild.
                            MM::pub(MMKey::FriendChangeInfo);
                        },
                        {{"target_id", targetId}});
}

void FriendLogic::cancelSendRequest(int requestId, Callback cb) {
    cancelSendReqCb = std::move(cb);
    ServerOverlay::send("friend/cancel_send_request",
                        [](Response& res) {
                            FriendDataSet::setSendRequestList(res.json);
                            ServerOverlay::hide();
                            run(cancelSendReqCb);
                            MM::pub(MMKey::FriendChange);
                        },
                        {{"request_id", requestId}});
}

void FriendLogic::cancelSendRequestAll(Callback cb) {
    cancelSendReqCb = std::move(cb);
    // The reply's content isn't read: success means that no sent request is left, so the list is
    // emptied here. The slot is shared with `cancelSendRequest`, and the callback is the only
    // notice the caller gets.
    ServerOverlay::send("friend/cancel_send_request_all", [](Response&) {
        FriendDataSet::clearSendRequestList();
        ServerOverlay::hide();
        run(cancelSendReqCb);
    });
}

void FriendLogic::rejectReceivedRequest(int requestId, Callback cb) {
    rejectReqCb = std::move(cb);
    ServerOverlay::send("friend/reject_received_request",
                        [](Response& res) {
                            FriendDataSet::setReceiveRequestList(res.json);
                            ServerOverlay::hide();
                            run(rejectReqCb);
                            MM::pub(MMKey::FriendChange);
                        },
                        {{"request_id", requestId}});
}

void FriendLogic::rejectReceivedRequestAll(Callback cb) {
    rejectReqCb = std::move(cb);
    // Shares its callback slot with `rejectReceivedRequest` and empties the stored list without
    // reading the reply.
    ServerOverlay::send("friend/reject_received_request_all", [](Response&) {
        FriendDataSet::clearReceiveRequestList();
        ServerOverlay::hide();
        run(rejectReqCb);
        MM::pub(MMKey::FriendChange);
    });
}

void FriendLogic::applyFriend(int targetId, Callback cb) {
    applyCb = std::move(cb);
    ServerOverlay::send("friend/apply_friend",
                        [](Response& res) {
                            // Accepting a request touches the player's counts, the friend list and
                            // the received requests. All three are stored before the message goes
                            // out, since a listening page may draw from each of them.
                            FriendDataSet::setPlayerFriend(res.json);
                            FriendDataSet::updateFriendList(res.json);
                            FriendDataSet::setReceiveRequestList(res.json);
                            ServerOverlay::hide();
                            run(applyCb);
                            MM::pub(MMKey::FriendChange);
                        },
                        {{"target_id", targetId}});
}

void FriendLogic::deleteFriend(int friendId, Callback cb) {
    deleteCb = std::move(cb);
    ServerOverlay::send("friend/delete_friend",
                        [](Response& res) {
                            FriendDataSet::setPlayerFriend(res.json);
                            FriendDataSet::setFriendList(res.json);
                            ServerOverlay::hide();
                            run(deleteCb);
                            MM::pub(MMKey::FriendChange);
                        },
                        {{"friend_id", friendId}});
}

void FriendLogic::exchangeGiftAll(Callback cb) {
    sendGiftCb = std::move(cb);
    PlayerLogic::SendPaid(
        "friend/exchange_gift_all",
        [](Response& res) {
            FriendDataSet::setPlayerFriend(res.json);
            FriendDataSet::updateFriendList(res.json);
            // Must run even when no popup follows: it applies the rewards as well as listing them,
            // so it stands outside the test below.
            auto lines = gained(res);
            MissionDataSet::SetCanClearViewList(res.json, true);
            ServerOverlay::hide();
            if (GiftAllMovedSomething(res.json)) showRewards(lines);
            // No message is published on this path, so a screen that needs redrawing does it from
            // its callback.
            run(sendGiftCb);
        },
        &FriendLogic::AskGiftsAgain);
}

bool FriendLogic::GiftAllMovedSomething(const engine::Json& reply) {
    // A missing count reads as 0. A reply with "send_count" 0 and "receive_count" 2 gives true;
    // one with neither gives false.
    return countOf(reply, "send_count", 0) > 0 || countOf(reply, "receive_count", 0) >= 1;
}

void FriendLogic::sendGift(int friendId, Callback cb) {
    sendGiftCb = std::move(cb);
    PlayerLogic::SendPaid("friend/send_gift",
                          [](Response& res) {
                              FriendDataSet::setPlayerFriend(res.json);
                              FriendDataSet::updateFriend(res.json);
                              MissionDataSet::SetCanClearViewList(res.json, true);
                              ServerOverlay::hide();
                              // Unlike the gift to all, a single gift opens the reward list
                              // without looking at the counts.
                              showRewards(gained(res));
                              run(sendGiftCb);
                              MM::pub(MMKey::FriendSendGift);
                          },
                          &FriendLogic::AskGiftsAgain, {{"friend_id", friendId}});
}

void FriendLogic::AskGiftsAgain() {
    // `AskPageAgain` runs this whether or not the page could be read again, so listeners redraw in
    // both cases.
    AskPageAgain([] { MM::pub(MMKey::FriendSendGift); });
}

}  // namespace features
