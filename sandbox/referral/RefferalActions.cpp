// Referrals: a player names once the captain who referred them, and earns the table's reward for it; a player
// named by others claims four tiers as their count grows. The referrers are the other captains of the server.
#include <string>

#include "friends/OtherCaptains.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

constexpr int kTiers = 4;
constexpr int kNeeded[kTiers] = {1, 3, 5, 10};
/// What each tier pays, and what naming a referrer pays.
constexpr const char* kTierType[kTiers] = {"Cash", "Mana", "GachaTicket", "Cash"};
constexpr const char* kTierAmount[kTiers] = {"100", "50000", "3", "1000"};
constexpr const char* kNamingType = "Cash";
constexpr const char* kNamingAmount = "200";

json::object& stateOf(Call& call) {
    auto& s = call.state("player_refferal");
    for (const char* key : {"refferal_id", "total_refferal_count"})
        if (!s.contains(key)) s[key] = 0;
    for (int tier = 1; tier <= kTiers; ++tier)
        if (!s.contains("reward_recv" + std::to_string(tier))) s["reward_recv" + std::to_string(tier)] = false;
    return s;
}

bool taken(const json::object& s, int tier) {
    auto* v = s.if_contains("reward_recv" + std::to_string(tier));
    return v && v->is_bool() && v->as_bool();
}

void refferalAnswer(Call& call) {
    call.reply["player_refferal"] = stateOf(call);
    auto& account = call.account();
    if (auto* view = account.if_contains("refferal_view"); view && view->is_object())
        call.reply["refferal_view"] = *view;
}

/// Captains whose name holds the text; the caller too when their own name does.
void refferalSearch(Call& call) {
    std::string text = call.text("name");
    if (text.size() < 2) call.refuse(406, "invalid_search_length");
    call.reply["refferal_view_list"] = captainsNamedLike(call, text);
}

/// Names the referrer: once, another captain of the server, never the caller.
void namePlayer(Call& call) {
    int64_t id = call.integer("refferal_id");
    auto& s = stateOf(call);
    if (intAt(s, "refferal_id") > 0) call.refuse(406, "already_refferal");
    if (id == intAt(call.state("player"), "id")) call.refuse(406, "self_refferal");
    if (!isOther(id)) call.refuse(406, "not_found_player");
    s["refferal_id"] = id;
    call.account()["refferal_view"] = viewOf(id, call.now());
    call.grant(kNamingType, 0, *Amount::parse(kNamingAmount));
    refferalAnswer(call);
}

/// Claims a tier: one not yet taken whose count is reached, with no tier below it left behind the highest taken.
void refferalClaim(Call& call) {
    int64_t tier = call.integer("slot");
    if (tier < 1 || tier > kTiers) call.refuse(400, "invalid_slot");
    auto& s = stateOf(call);
    int t = static_cast<int>(tier);
    if (taken(s, t)) call.refuse(406, "already_received");
    if (intAt(s, "total_refferal_count") < kNeeded[t - 1]) call.refuse(406, "lack_refferal_count");
    int highest = 0;
    for (int i = kTiers; i >= 1 && highest == 0; --i)
        if (taken(s, i)) highest = i;
    if (highest < t - 1) call.refuse(406, "not_received_before");
    s["reward_recv" + std::to_string(t)] = true;
    call.grant(kTierType[t - 1], 0, *Amount::parse(kTierAmount[t - 1]));
    call.reply["player_refferal"] = s;
}

}  // namespace

void installReferral(Server& server) {
    server.table("refferal", [] {
        json::object row{
            {"reward_refferal_type", kNamingType}, {"reward_refferal_id", 0}, {"reward_refferal_count", kNamingAmount}};
        for (int tier = 1; tier <= kTiers; ++tier) {
            auto n = std::to_string(tier);
            row["reward_refferal_count" + n] = kNeeded[tier - 1];
            row["reward_type" + n] = kTierType[tier - 1];
            row["reward_id" + n] = 0;
            row["reward_count" + n] = kTierAmount[tier - 1];
        }
        return json::object{{"refferal_model_set", json::object{{"refferal_const_model", std::move(row)}}}};
    });
    // The veteran has been named by four players and took the first tier; nobody has named a referrer.
    server.sample([](json::object& account, SampleContext& s) {
        account["player_refferal"] = json::object{{"refferal_id", 0},
                                                  {"total_refferal_count", s.veteran() ? 4 : 0},
                                                  {"reward_recv1", s.veteran()},
                                                  {"reward_recv2", false},
                                                  {"reward_recv3", false},
                                                  {"reward_recv4", false}};
    });
    server.on("refferal/page", refferalAnswer);
    server.on("refferal/search", refferalSearch);
    server.on("refferal/refferal_player", namePlayer);
    server.on("refferal/refferal_reward", refferalClaim);
}

}  // namespace sandbox
