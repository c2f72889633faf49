// Friends: the store's recommendation pages, farm-seed rule and request lists, and the requests' replies: which
// popups the gifts open and which lists a reply replaces or merges.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/net/InProcessHttpClient.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/friends/logic/FriendLogic.h"
#include "support/GameServerFixture.h"

namespace friend_test {

using namespace features;
using engine::Json;

namespace {

// Gives the rows joined by commas but without the brackets, so the caller sets them inside its own
// array. The range includes both ends, and a from above to gives an empty string.
std::string players(int from, int to) {
    std::string out;
    for (int id = from; id <= to; ++id)
        out += std::string(out.empty() ? "" : ",") + R"({"info_id":)" + std::to_string(id) + "}";
    return out;
}

// One id fills both friend_id and info_id, so friendRow(20) and the row for 20 from players()
// stand for the same player.
std::string friendRow(int id, int64_t loginAt = 0) {
    return R"({"friend_id":)" + std::to_string(id) + R"(,"info_id":)" + std::to_string(id) + R"(,"login_at":)" +
           std::to_string(loginAt) + "}";
}

// Keeps the page's order, so comparing the result checks the order as well as the members.
std::vector<int> ids(const std::vector<FriendViewRef>& page) {
    std::vector<int> out;
    for (auto& v : page) out.push_back(v->info_id);
    return out;
}

// The friend store is static and outlives a test, so it is cleared on both sides of each one.
// Requests are answered from the replies map, which a test fills before it makes the call.
class FriendTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        FriendDataSet::clear();
    }
    void TearDown() override {
        FriendDataSet::clear();
        GameServerTest::TearDown();
    }
    // Wraps the prepared JSON in the "response" envelope. An action with no prepared reply still
    // gets an answer, an empty object, which the search at the end of the last test relies on.
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& r) override {
        actions.push_back(action);
        engine::InProcessHttpClient::Reply reply;
        reply.body = R"({"response":)" + (replies.count(action) ? replies[action] : "{}") + "}";
        return reply;
    }
    std::map<std::string, std::string> replies;
    std::vector<std::string> actions;
};

TEST_F(FriendTest, RecommendationsComeTenAtATimeFromTheEndAndDropNewFriends) {
    FriendDataSet::initFriend(
        Json::parse(R"({"friend":[)" + friendRow(20) + R"(],"friend_view_list":[)" + players(1, 25) + "]}"));
    // Whole pages are counted: 25 rows give 2, and the odd five add nothing.
    EXPECT_EQ(FriendDataSet::refreshRecommendCount(), 2);
    EXPECT_FALSE(FriendDataSet::isRefreshRecommendList());
    // Each call uses up the rows it passes. Friend 20 is dropped without taking a place, so ten
    // are still returned and the page reaches down to 15; the next one runs from 14 to 5 and
    // leaves 4 to 1.
    EXPECT_EQ(ids(FriendDataSet::getRecommendList()), (std::vector<int>{25, 24, 23, 22, 21, 19, 18, 17, 16, 15}))
        << "reversed, and the friend is skipped";
    EXPECT_EQ(ids(FriendDataSet::getRecommendList()).front(), 14);
    EXPECT_TRUE(FriendDataSet::isRefreshRecommendList()) << "four remain but the pages are spent";

    // The new list replaces the four rows left over, or the next page would hold ten. Nine rows
    // make no whole page, yet one call still hands them all out.
    FriendDataSet::setRecommendList(Json::parse(R"({"friend_view_list":[)" + players(1, 9) + "]}"));
    EXPECT_EQ(FriendDataSet::refreshRecommendCount(), 0);
    EXPECT_EQ(ids(FriendDataSet::getRecommendList()).size(), 9u);
    // The count goes on below zero instead of stopping there.
    EXPECT_EQ(FriendDataSet::refreshRecommendCount(), -1);
    EXPECT_TRUE(FriendDataSet::getRecommendList().empty());
}

TEST_F(FriendTest, ASignInLoadReplacesRequestsAndTheSeedRuleNeedsAFarm) {
    FriendDataSet::initFriend(Json::parse(R"({"send_friend_request":[{"id":1,"player_id":7}],
        "friend":[)" + friendRow(3) + "," +
                                          friendRow(4) +
                                          R"(],"friend_farm_status":[
        {"friend_id":3,"hasFarmPage":true,"availableSendFarmSeedReward":true},
        {"friend_id":4,"hasFarmPage":false,"availableSendFarmSeedReward":true}]})"));
    EXPECT_TRUE(FriendDataSet::isSendRequestPlayer(7));
    EXPECT_TRUE(FriendDataSet::IsFriendFarmseedSendable(3));
    EXPECT_FALSE(FriendDataSet::IsFriendFarmseedSendable(4)) << "no farm, no seed";
    EXPECT_FALSE(FriendDataSet::IsFriendFarmseedSendable(9)) << "no flags, no seed";
    // The mark wins over the server's flag, which still says that friend 3 can be sent a seed.
    FriendDataSet::MarkAllFriendFarmseedSent();
    EXPECT_FALSE(FriendDataSet::IsFriendFarmseedSendable(3));
    // The empty load brings no farm flags, so friend 3 being sendable again shows that the earlier
    // flags stay while the marks go.
    FriendDataSet::initFriend(Json::parse("{}"));
    EXPECT_TRUE(FriendDataSet::IsFriendFarmseedSendable(3)) << "a full load forgets the marks";
    EXPECT_EQ(FriendDataSet::getSendReqCount(), 0) << "a reply without the key empties the sent list";
    EXPECT_EQ(FriendDataSet::getFriendList().size(), 2u) << "but keeps the friends";

    // Unlike the empty load above, this drops the friends too.
    FriendDataSet::clearPlayerState();
    EXPECT_TRUE(FriendDataSet::getFriendList().empty()) << "another account signing in starts with none";
}

TEST_F(FriendTest, GiftsOpenTheRewardListOnlyWhenSomethingMovedAndAcceptMergesWhileDeleteReplaces) {
    // The counts arrive as strings, so "0" has to be read as a number, and an absent count is
    // taken as zero. Either count above zero is enough.
    struct Case {
        const char* reply;
        bool popup;
    } cases[] = {{R"({"send_count":"0","receive_count":"0"})", false},
                 {R"({"send_count":"0"})", false},
                 {R"({"send_count":"2"})", true},
                 {R"({"receive_count":"1"})", true}};
    for (auto& c : cases) EXPECT_EQ(FriendLogic::GiftAllMovedSomething(Json::parse(c.reply)), c.popup) << c.reply;
    int done = 0;
    replies["friend/exchange_gift_all"] = R"({"send_count":"0"})";
    FriendLogic::exchangeGiftAll([&] { ++done; });
    // The reply comes back while frames run, so the result is checked after a few of them.
    frames(5);
    EXPECT_EQ(done, 1) << "the callback runs also when nothing moved";

    FriendDataSet::setFriendList(Json::parse(R"({"friend":[)" + friendRow(1) + "]}"));
    // The reply names friend 2 alone; friend 1 must survive it, which makes two.
    replies["friend/apply_friend"] = R"({"friend":[)" + friendRow(2) + "]}";
    FriendLogic::applyFriend(2, nullptr);
    frames(5);
    EXPECT_EQ(FriendDataSet::getFriendList().size(), 2u);
    // Here the reply is the whole remaining list. Merging it would leave friend 1 in place and the
    // size at 2.
    replies["friend/delete_friend"] = R"({"friend":[)" + friendRow(2) + "]}";
    FriendLogic::deleteFriend(1, nullptr);
    frames(5);
    ASSERT_EQ(FriendDataSet::getFriendList().size(), 1u);
    EXPECT_EQ(FriendDataSet::getFriendList()[0]->friend_id, 2);

    // Starts as an empty list rather than as no list, so the check below passes only if the
    // callback ran and handed over none.
    std::optional<std::vector<FriendViewRef>> found = std::vector<FriendViewRef>{};
    FriendLogic::search("ab", [&](auto list) { found = std::move(list); });
    frames(5);
    EXPECT_FALSE(found) << "no result list reaches the page as none";
}

}  // namespace

}  // namespace friend_test
