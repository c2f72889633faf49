// Friends: the player's friends with the day's friend-point gifts both ways, requests sent and received,
// recommendations and search among the other captains of the server, which are made from their ids.
#include <algorithm>

#include "friends/OtherCaptains.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

constexpr int kMaxFriend = 30, kMaxSent = 20, kMaxReceived = 30, kMaxGift = 30;
constexpr int kGiftPoints = 10;
json::object friendOf(int64_t id, int64_t now, bool canSend, bool canReceive) {
    auto f = viewOf(id, now);
    f["friend_id"] = id;
    // A gift already sent went out earlier today.
    f["send_reward_at"] = canSend ? 0 : std::max(ServerClock::dayStart(now), now - 1800);
    f["receive_reward_at"] = 0;
    f["available_send_reward"] = canSend;
    f["available_receive_reward"] = canReceive;
    return f;
}

int64_t friendPlayerIdOf(Call& call) { return intAt(call.state("player"), "id"); }

json::array& friends(Call& call) { return call.list("friend"); }

/// Every friend action answers from kept records: their captains' last sign-ins are brought up to now first.
Handler seen(void (*handler)(Call&)) {
    return [handler](Call& call) {
        for (const char* key : {"friend", "send_friend_request", "receive_friend_request"})
            refreshLogins(call.list(key), call.now());
        handler(call);
    };
}

json::object* findIn(json::array& list, std::string_view key, int64_t value) {
    for (auto& v : list)
        if (intAt(v.as_object(), key) == value) return &v.as_object();
    return nullptr;
}

void removeFrom(json::array& list, std::string_view key, int64_t value) {
    auto at = std::remove_if(list.begin(), list.end(), [&](auto& v) { return intAt(v.as_object(), key) == value; });
    list.erase(at, list.end());
}

json::object& counters(Call& call) {
    auto& p = call.state("player_friend");
    p["friend"] = static_cast<int64_t>(friends(call).size());
    return p;
}

bool related(Call& call, int64_t id) {
    return findIn(friends(call), "friend_id", id) || findIn(call.list("send_friend_request"), "player_id", id) ||
           findIn(call.list("receive_friend_request"), "requester_id", id);
}

json::array recommendations(Call& call) {
    json::array out;
    for (int64_t id = kFirstOther; id < kFirstOther + kOthers && out.size() < 25; ++id)
        if (!related(call, id)) out.push_back(viewOf(id, call.now()));
    return out;
}

/// A request sent at `sentAt`, its captain seen at `now`.
json::object requestOf(int64_t requestId, int64_t to, int64_t from, int64_t shown, int64_t now, int64_t sentAt) {
    auto r = viewOf(shown, now);
    r["id"] = requestId;
    r["player_id"] = to;
    r["requester_id"] = from;
    r["send_at"] = sentAt;
    return r;
}

int64_t nextRequestId(Call& call) {
    auto& notes = call.notes();
    int64_t id = intAt(notes, "next_friend_request_id", 100);
    notes["next_friend_request_id"] = id + 1;
    return id;
}

void friendPage(Call& call) {
    call.reply["player_friend"] = counters(call);
    call.reply["friend"] = friends(call);
    call.reply["send_friend_request"] = call.list("send_friend_request");
    call.reply["receive_friend_request"] = call.list("receive_friend_request");
}

void recommend(Call& call) { call.reply["friend_view_list"] = recommendations(call); }

/// Captains whose name holds the text, letter case aside; the player is among them when the name matches.
void searchCaptains(Call& call) {
    std::string text = call.text("name");
    if (text.size() < 2) call.refuse(406, "invalid_search_length");
    call.reply["friend_view_list"] = captainsNamedLike(call, text);
}

void sendRequest(Call& call) {
    int64_t target = call.integer("target_id");
    // Captains met in chat, rankings and raids carry ids past the listed pool: they may be asked too. Below the
    // pool, and the caller, nobody is there.
    if (target < kFirstOther || target == friendPlayerIdOf(call)) call.refuse(406, "not_found_player");
    if (findIn(friends(call), "friend_id", target)) call.refuse(406, "already_friend");
    auto& sent = call.list("send_friend_request");
    if (findIn(sent, "player_id", target)) call.refuse(406, "already_send_friend_request");
    if (static_cast<int>(sent.size()) >= kMaxSent) call.refuse(406, "max_friend_request_send");
    sent.push_back(requestOf(nextRequestId(call), target, friendPlayerIdOf(call), target, call.now(), call.now()));
    call.count("FriendRequestSend");
    call.reply["send_friend_request"] = sent;
}

/// Takes the request named by "request_id" off one of the player's two request lists (the sent or the received)
/// and answers that list; a request not on it is refused.
void dropRequest(Call& call, const char* listKey) {
    int64_t id = call.integer("request_id");
    auto& requests = call.list(listKey);
    if (!findIn(requests, "id", id)) call.refuse(406, "not_found_friend_request");
    removeFrom(requests, "id", id);
    call.reply[listKey] = requests;
}

void cancelFriendRequest(Call& call) { dropRequest(call, "send_friend_request"); }

void rejectRequest(Call& call) { dropRequest(call, "receive_friend_request"); }

/// Accepts the request that player sent: only a pending received request makes a friend.
void apply(Call& call) {
    int64_t target = call.integer("target_id");
    auto& received = call.list("receive_friend_request");
    if (!findIn(received, "requester_id", target)) call.refuse(406, "not_found_friend_request");
    if (static_cast<int>(friends(call).size()) >= kMaxFriend) call.refuse(406, "max_friend");
    removeFrom(received, "requester_id", target);
    friends(call).push_back(friendOf(target, call.now(), true, false));
    call.reply["player_friend"] = counters(call);
    call.reply["friend"] = json::array{friends(call).back()};
    call.reply["receive_friend_request"] = received;
}

void remove(Call& call) {
    int64_t id = call.integer("friend_id");
    if (!findIn(friends(call), "friend_id", id)) call.refuse(406, "not_found_friend");
    removeFrom(friends(call), "friend_id", id);
    call.reply["player_friend"] = counters(call);
    call.reply["friend"] = friends(call);
}

/// Sends one friend the day's gift; the sender earns points too.
bool give(Call& call, json::object& f) {
    auto& p = counters(call);
    if (!f["available_send_reward"].is_bool() || !f["available_send_reward"].as_bool()) return false;
    if (intAt(p, "today_send_gift") >= kMaxGift) return false;
    f["available_send_reward"] = false;
    f["send_reward_at"] = call.now();
    p["today_send_gift"] = intAt(p, "today_send_gift") + 1;
    call.grant("FriendPoint", 0, Amount(kGiftPoints));
    return true;
}

void sendGift(Call& call) {
    auto* f = findIn(friends(call), "friend_id", call.integer("friend_id"));
    if (!f) call.refuse(406, "not_found_friend");
    if (!(*f)["available_send_reward"].as_bool()) call.refuse(406, "already_send_gift");
    if (!give(call, *f)) call.refuse(406, "max_send_gift");
    call.count("FriendPointSend");
    call.reply["player_friend"] = counters(call);
    call.reply["friend"] = *f;
}

/// Takes every gift waiting and sends one to every friend who can have one, within the day's limit.
void exchangeAll(Call& call) {
    int64_t sent = 0, received = 0;
    for (auto& v : friends(call)) {
        auto& f = v.as_object();
        if (f["available_receive_reward"].is_bool() && f["available_receive_reward"].as_bool()) {
            f["available_receive_reward"] = false;
            f["receive_reward_at"] = call.now();
            call.grant("FriendPoint", 0, Amount(kGiftPoints));
            ++received;
        }
        if (give(call, f)) ++sent;
    }
    if (sent > 0) call.count("FriendPointSend", sent);
    call.reply["player_friend"] = counters(call);
    call.reply["friend"] = friends(call);
    call.reply["send_count"] = std::to_string(sent);
    call.reply["receive_count"] = std::to_string(received);
}

}  // namespace

void installFriends(Server& server) {
    server.table("friend", [] {
        return json::object{
            {"friend_model_set",
             json::object{{"friend_const_model", json::object{{"max_friend", kMaxFriend},
                                                              {"max_friend_request_send", kMaxSent},
                                                              {"max_friend_request_receive", kMaxReceived},
                                                              {"max_send_gift", kMaxGift}}}}}};
    });
    server.sample([](json::object& account, SampleContext& s) {
        int64_t me = intAt(objectAt(account, "player"), "id");
        json::array list, sent, received;
        if (s.veteran()) {
            // Five friends: gifts to send, gifts waiting, both and neither.
            const bool send[] = {true, true, false, true, false}, receive[] = {true, false, true, true, false};
            for (int i = 0; i < 5; ++i) list.push_back(friendOf(kFirstOther + i, s.now, send[i], receive[i]));
            sent.push_back(requestOf(1, kFirstOther + 5, me, kFirstOther + 5, s.now, s.now - 3600));
            received.push_back(requestOf(2, me, kFirstOther + 6, kFirstOther + 6, s.now, s.now - 7200));
            received.push_back(requestOf(3, me, kFirstOther + 7, kFirstOther + 7, s.now, s.now - 600));
        }
        // The day's count holds the gifts already sent.
        auto sentToday = std::count_if(list.begin(), list.end(),
                                       [](auto& f) { return !f.as_object()["available_send_reward"].as_bool(); });
        account["player_friend"] = json::object{{"today_send_gift", static_cast<int64_t>(sentToday)},
                                                {"refresh_at", ServerClock::nextDayStart(s.now)},
                                                {"friend", static_cast<int64_t>(list.size())}};
        account["friend"] = std::move(list);
        account["send_friend_request"] = std::move(sent);
        account["receive_friend_request"] = std::move(received);
    });
    // The gifts come back at 06:00.
    server.onNewDay([](Call& call) {
        auto& p = call.state("player_friend");
        p["today_send_gift"] = 0;
        p["refresh_at"] = ServerClock::nextDayStart(call.now());
        for (auto& v : call.list("friend")) v.as_object()["available_send_reward"] = true;
    });
    server.on("friend/friend_page", seen(friendPage));
    server.on("friend/recommend_list", recommend);
    server.on("friend/search", searchCaptains);
    server.on("friend/send_request", seen(sendRequest));
    server.on("friend/cancel_send_request", seen(cancelFriendRequest));
    server.on("friend/cancel_send_request_all", [](Call& call) { call.list("send_friend_request").clear(); });
    server.on("friend/reject_received_request", seen(rejectRequest));
    server.on("friend/reject_received_request_all", [](Call& call) { call.list("receive_friend_request").clear(); });
    server.on("friend/apply_friend", seen(apply));
    server.on("friend/delete_friend", seen(remove));
    server.on("friend/send_gift", seen(sendGift));
    server.on("friend/exchange_gift_all", seen(exchangeAll));
}

}  // namespace sandbox
