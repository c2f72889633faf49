#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/social/friends/data/FriendDataSet.h"

namespace foundation {
struct Response;
}

namespace features {

/// The friends' requests: the friend page, recommendations and search, requests both ways, deleting a friend and
/// the day's gifts. Each reply refills `FriendDataSet`, then the caller's callback runs and, for most, a change
/// message tells the open screens.
class FriendLogic {
public:
    using Callback = std::function<void()>;
    using SearchCallback = std::function<void(std::optional<std::vector<FriendViewRef>>)>;

    static void page(Callback cb);
    /// The friend page asked again after an action on friends whose reply was lost or broken: under the overlay,
    /// with nothing shown when this fails too (the player has been told once); `done` runs either way.
    static void AskPageAgain(Callback done);
    static void recommendFriend(Callback cb);
    static void search(const std::string& name, SearchCallback cb);
    static void sendRequest(int targetId, Callback cb);
    static void cancelSendRequest(int requestId, Callback cb);
    static void cancelSendRequestAll(Callback cb);
    static void rejectReceivedRequest(int requestId, Callback cb);
    static void rejectReceivedRequestAll(Callback cb);
    static void applyFriend(int targetId, Callback cb);
    static void deleteFriend(int friendId, Callback cb);
    /// The day's gifts, taken and sent to all (to one friend): after a lost or broken reply, once the transport has
    /// told of it, the holdings (the friend points) and the friend page are asked again and the friends' page redraws,
    /// so that no friend already given a gift today is offered one again.
    static void exchangeGiftAll(Callback cb);
    static void sendGift(int friendId, Callback cb);
    /// Whether a collect-and-send-all reply moved a gift either way ("send_count" above 0 or "receive_count" 1
    /// or more), and so opens the reward list.
    static bool GiftAllMovedSomething(const engine::Json& reply);

private:
    static void applyPage(const engine::Json& reply);
    static void AskGiftsAgain();
    static inline Callback pageCb, recommendCb, sendReqCb, cancelSendReqCb, rejectReqCb, applyCb, deleteCb, sendGiftCb;
    static inline SearchCallback searchCb;
};

}  // namespace features
