// The follow rewards of the game's three community pages: each is granted once, on the first visit the client
// reports, and the player's follow records come back whole.
#include "server/Sandbox.h"

namespace sandbox {
namespace {

struct Community {
    int id;
    const char* rewardType;
    const char* amount;
};
constexpr Community kCommunities[] = {{1, "Cash", "100"}, {2, "Cash", "100"}, {3, "Mana", "20000"}};

const Community* communityOf(int64_t id) {
    for (auto& c : kCommunities)
        if (c.id == id) return &c;
    return nullptr;
}

void reward(Call& call) {
    int64_t id = call.integer("community_id");
    auto* community = communityOf(id);
    if (!community) call.refuse(406, "not_found_community");
    auto& records = call.list("player_community_follow");
    for (auto& v : records)
        if (intAt(v.as_object(), "community_id") == id) call.refuse(406, "already_rewarded");
    records.push_back(
        json::object{{"player_id", intAt(call.state("player"), "id")}, {"community_id", id}, {"is_rewarded", true}});
    call.grant(community->rewardType, 0, *Amount::parse(community->amount));
    call.reply["player_community_follow"] = records;
}

}  // namespace

void installCommunityFollow(Server& server) {
    server.table("version_hot_news", [] {
        json::array rows;
        for (auto& c : kCommunities)
            rows.push_back(json::object{
                {"id", c.id}, {"reward_type", c.rewardType}, {"reward_id", 0}, {"reward_value", c.amount}});
        return json::object{{"version_hot_news_data_set", json::object{{"version_hot_news_model", json::array{}},
                                                                       {"community_follow_model", std::move(rows)}}}};
    });
    // The veteran already followed the first page.
    server.sample([](json::object& account, SampleContext& s) {
        json::array records;
        if (s.veteran())
            records.push_back(json::object{
                {"player_id", intAt(objectAt(account, "player"), "id")}, {"community_id", 1}, {"is_rewarded", true}});
        account["player_community_follow"] = std::move(records);
    });
    server.on("version_hot_news/check_community_follow_reward", reward);
}

}  // namespace sandbox
