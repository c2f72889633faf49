// The version news of the game server: its banners and their rewards, and the follow rewards of the game's three
// community pages: each is granted once, on the first visit the client reports, and the records come back whole.
#include "server/Sandbox.h"

namespace sandbox {
namespace {

// One row drives a follow reward from end to end: it becomes a row of the published
// community_follow_model and is also what reward() grants from, so the amount shown and the amount
// paid can't drift apart. The amount stays text until Amount::parse reads it at grant time, so it
// has to be a number that parse accepts.
struct Community {
    int id;
    const char* rewardType;
    const char* amount;
};
constexpr Community kCommunities[] = {{1, "Cash", "100"}, {2, "Cash", "100"}, {3, "Mana", "20000"}};

// Returns a pointer into the constant table, which stays valid for the whole run, or null for an
// id that isn't there; the caller must test it before use.
const Community* communityOf(int64_t id) {
    for (auto& c : kCommunities)
        if (c.id == id) return &c;
    return nullptr;
}

// The news banners: one of each kind of tap, one on the first days' calendar, one on a step-up package, one
// before its window, one only for another publisher's app and one from a level the veteran has not reached.
constexpr int64_t kOpen = 1, kForever = 4102444800, kLater = 4000000000;

// Start and level default to a banner that is open at once from level 1, so a row only spells them
// out to be held back. Each banner built here pays 50 Cash.
json::object news(int id, int order, const char* banner, const char* callback, const std::string& data,
                  int64_t start = kOpen, int level = 1) {
    return json::object{{"id", id},
                        {"order", order},
                        {"level", level},
                        {"banner_key", std::string("https://banner.corvane.game/hot_news/") + banner + ".png"},
                        {"callback_type", callback},
                        {"data", data},
                        {"start_at", start},
                        {"end_at", kForever},
                        {"reward_type", "Cash"},
                        {"reward_id", 0},
                        {"reward_value", "50"}};
}

json::array newsRows() {
    // Built apart from the list because it is the only row with the extra view_app_id key, which
    // news() doesn't write.
    auto other = news(7, 7, "news_4", "ExternalLink", "https://corvane.game/news/other-app");
    other["view_app_id"] = "am_999001 am_999002";
    return json::array{news(1, 1, "news_1", "Popup", "UIType:AttendanceNewbie Id:1"),
                       news(2, 2, "news_2", "Popup", "UIType:FortuneWheel"),
                       news(3, 2, "news_3", "ExternalLink", "https://corvane.game/news/version"),
                       news(4, 4, "news_4", "InternalLink", "https://corvane.game/community/second"),
                       news(5, 5, "news_5", "Popup", "UIType:ShopInAppChain Id:1"),
                       news(6, 6, "news_2", "Popup", "UIType:Bingo", kLater),
                       std::move(other),
                       news(8, 8, "news_3", "Popup", "UIType:Help", kOpen, 999)};
}

// Answers with the banner records only; the follow records under player_community_follow are not
// part of this page.
void communityFollowPage(Call& call) { call.reply["player_version_hot_news"] = call.list("player_version_hot_news"); }

/// A banner's reward, once.
void checkReward(Call& call) {
    int64_t id = call.integer("hot_news_id");
    const json::object* row = nullptr;
    for (auto& r :
         call.table("version_hot_news").at("version_hot_news_data_set").at("version_hot_news_model").as_array())
        if (intAt(r.as_object(), "id") == id) row = &r.as_object();
    // The code below dereferences row, so it relies on refuse() not returning.
    if (!row) call.refuse(406, "not_found_hot_news");
    auto& records = call.list("player_version_hot_news");
    for (auto& v : records)
        if (intAt(v.as_object(), "hot_news_id") == id) call.refuse(406, "already_rewarded");
    // The record is what makes a second call for the same banner stop in the loop above. It goes
    // in through a reference to the account's list, so the reply below already contains it.
    records.push_back(
        json::object{{"player_id", intAt(call.state("player"), "id")}, {"hot_news_id", id}, {"is_rewarded", true}});
    call.grant(textAt(*row, "reward_type"), static_cast<int>(intAt(*row, "reward_id")),
               *Amount::parse(textAt(*row, "reward_value", "0")));
    call.reply["player_version_hot_news"] = records;
}

// Follows the same steps as checkReward, but looks the id up in kCommunities instead of the
// published table and keeps its own record list. Community 3, for example, grants 20000 Mana, and
// asking again is refused with 406.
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
        // checkReward walks these same keys to find a banner, so renaming a level here breaks its
        // lookup.
        return json::object{{"version_hot_news_data_set", json::object{{"version_hot_news_model", newsRows()},
                                                                       {"community_follow_model", std::move(rows)}}}};
    });
    // The veteran already followed the first page.
    server.sample([](json::object& account, SampleContext& s) {
        json::array records;
        // With this record the veteran is refused for community 1, while 2 and 3 can still be
        // claimed; other accounts can claim all three.
        if (s.veteran())
            records.push_back(json::object{
                {"player_id", intAt(objectAt(account, "player"), "id")}, {"community_id", 1}, {"is_rewarded", true}});
        account["player_community_follow"] = std::move(records);
        account["player_version_hot_news"] = json::array{};
    });
    // The follow reward shares the version_hot_news prefix with the two banner routes.
    server.on("version_hot_news/check_community_follow_reward", reward);
    server.on("version_hot_news/page", communityFollowPage);
    server.on("version_hot_news/check_reward", checkReward);
}

}  // namespace sandbox
