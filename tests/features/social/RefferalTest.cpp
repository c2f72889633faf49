// Referrals: which tiers wait and how each one looks, the table and player records as the sign-in and the replies
// fill them, and the naming of a referrer. Beside them the community follow rewards, which are asked for once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/net/InProcessHttpClient.h"
#include "features/events/daily/data/VersionHotNewsDataSet.h"
#include "features/events/daily/logic/VersionHotNewsLogic.h"
#include "features/social/referral/data/RefferalDataSet.h"
#include "features/social/referral/logic/RefferalLogic.h"
#include "foundation/core/MM.h"
#include "support/GameServerFixture.h"

namespace refferal_test {

using namespace features;
using engine::Json;

namespace {

// The thresholds 1, 3, 5 and 10 are numbers, while the amounts are text, which leaves room for a
// form such as "5E4". The first kind is in lower case and the third is one the code does not know,
// so the row tries both ways of reading a kind by name.
const char* kTable = R"({"refferal_model_set":{"refferal_const_model":{
    "reward_refferal_type":"cash","reward_refferal_id":0,"reward_refferal_count":"200",
    "reward_refferal_count1":1,"reward_refferal_count2":3,"reward_refferal_count3":5,"reward_refferal_count4":10,
    "reward_type1":"Cash","reward_id1":0,"reward_count1":"100","reward_type2":"Mana","reward_count2":"5E4",
    "reward_type3":"Unheard","reward_count3":"3","reward_type4":"Cash","reward_count4":"1000"}}})";

// A file-level counter, because the listener is a plain function that can capture nothing. It
// keeps its value between uses, so a test sets it to zero before subscribing.
int changes = 0;
void countChange() { ++changes; }

// Feeds the data set a player record as a reply would. stateOf(4, {1, 2}) parses
// {"player_refferal":{"total_refferal_count":4,"reward_recv1":true,"reward_recv2":true}}; a tier
// not named in taken has no key.
void stateOf(int total, std::vector<int> taken) {
    std::string json = R"({"player_refferal":{"total_refferal_count":)" + std::to_string(total);
    for (int tier : taken) json += R"(,"reward_recv)" + std::to_string(tier) + R"(":true)";
    RefferalDataSet::initRefferal(Json::parse(json + "}}"));
}

class RefferalTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        // The data set is static and outlives a test, so it is emptied before the table goes in.
        // The other order would throw the table away.
        RefferalDataSet::clear();
        RefferalDataSet::InitModel(Json::parse(kTable));
    }
    void TearDown() override {
        RefferalDataSet::clear();
        // Only the community test fills this second data set, but it is static too and is emptied
        // with the first.
        VersionHotNewsDataSet::clear();
        GameServerTest::TearDown();
    }
    // Notes the action before answering, so a test can tell that a request was made, or that none
    // was. An action without a scripted reply gets {"response":{}}, a success that carries no
    // keys.
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest&) override {
        actions.push_back(action);
        engine::InProcessHttpClient::Reply reply;
        reply.body = R"({"response":)" + (replies.count(action) ? replies[action] : "{}") + "}";
        return reply;
    }
    std::map<std::string, std::string> replies;
    std::vector<std::string> actions;
};

TEST_F(RefferalTest, TheTableRowReadsKindsByNameAndAmountsAsText) {
    auto model = RefferalDataSet::getRefferalConstModel();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->rewardRefferalType, foundation::ResultItemTarget::Cash) << "letter case aside";
    EXPECT_EQ(model->rewardRefferalCount.toLong(), 200);
    EXPECT_EQ(model->RewardType(2), foundation::ResultItemTarget::Mana);
    // The text "5E4" is read as 5 times 10 to the 4th.
    EXPECT_EQ(model->RewardCount(2).toLong(), 50000);
    EXPECT_EQ(model->RewardType(3), foundation::ResultItemTarget::None) << "an unknown kind";
    EXPECT_EQ(model->NeededCount(4), 10);
}

// A tier shows locked while the one directly before it is untaken, and only that one counts: with
// 12 referrals and tiers 1 and 3 taken, tier 4 is claimable although tier 2 is not taken. In each
// row the waiting answer is true exactly where some tier looks claimable.
TEST_F(RefferalTest, ATierWaitsWhenItsCountIsReachedWhateverTheTiersBeforeIt) {
    struct Case {
        int total;
        std::vector<int> taken;
        bool waits;
        std::vector<int> looks;  // tiers 1 to 4: 0 taken, 1 not reached, 2 claimable, 3 locked
    } cases[] = {
        {4, {1, 2}, false, {0, 0, 1, 3}}, {5, {1, 2}, true, {0, 0, 2, 3}},  {3, {1}, true, {0, 2, 3, 3}},
        {5, {1}, true, {0, 2, 3, 3}},  // tier 3 is due though tier 2 waits too: it shows locked
        {4, {}, true, {2, 3, 3, 3}},      {2, {1, 3}, false, {0, 1, 0, 1}}, {12, {1, 3}, true, {0, 2, 0, 2}},
        {0, {}, false, {1, 3, 3, 3}},
    };
    for (auto& c : cases) {
        // Each call replaces the whole player record. The third case relies on this: tier 2 was
        // taken in the case before it and must be claimable again.
        stateOf(c.total, c.taken);
        EXPECT_EQ(RefferalDataSet::AbleReceiveReward(), c.waits) << "total " << c.total;
        std::vector<int> looks;
        for (int tier = 1; tier <= 4; ++tier) looks.push_back(RefferalDataSet::TierState(tier));
        EXPECT_EQ(looks, c.looks) << "total " << c.total;
    }
    // Clearing drops the table as well, so it is loaded again. What is left is a table without a
    // player, the state before any player record has come.
    RefferalDataSet::clear();
    RefferalDataSet::InitModel(Json::parse(kTable));
    EXPECT_FALSE(RefferalDataSet::AbleReceiveReward()) << "no dot without the player's state";
}

TEST_F(RefferalTest, TablesWithoutTheSetChangeNothingAndANewTableForgetsThePlayer) {
    stateOf(4, {1});
    // This reply carries only the referrer's view, so the player record set just above must
    // survive it.
    RefferalDataSet::initRefferal(Json::parse(R"({"refferal_view":{"info_id":5003,"player_name":"Bram"}})"));
    // A table reply without the referral set leaves both the old table and the player's records,
    // whereas the full table loaded further down drops the player's records.
    RefferalDataSet::InitModel(Json::parse(R"({"other":{}})"));
    EXPECT_TRUE(RefferalDataSet::getRefferalConstModel());
    EXPECT_TRUE(RefferalDataSet::getPlayerRefferal()) << "kept";
    RefferalDataSet::initRefferal(Json::parse(R"({"something_else":1})"));
    ASSERT_TRUE(RefferalDataSet::getMyRefferalView()) << "a reply without the keys keeps the records";
    EXPECT_EQ(RefferalDataSet::getMyRefferalView()->info_id, 5003);
    RefferalDataSet::InitModel(Json::parse(kTable));
    EXPECT_FALSE(RefferalDataSet::getPlayerRefferal()) << "a new sign-in's tables start the player afresh";
    EXPECT_FALSE(RefferalDataSet::getMyRefferalView());
}

TEST_F(RefferalTest, ASearchWithoutAListAnswersNoneAndNamingTellsTheScreens) {
    // Two flags, since a callback that did not run and one that ran with a list would both leave
    // none false.
    bool called = false, none = false;
    RefferalLogic::search("Mira", [&](std::optional<std::vector<RefferalViewRef>> found) {
        called = true;
        none = !found.has_value();
    });
    // The answer arrives over later frames, and the callback writes to locals of this test, so the
    // frames must run before they are read.
    frames(5);
    EXPECT_TRUE(called);
    EXPECT_TRUE(none);

    replies["refferal/search"] = R"({"refferal_view_list":[{"info_id":5001,"player_name":"Mira"},7]})";
    std::vector<RefferalViewRef> list;
    // An absent list becomes an empty one here, so a missing answer fails on the size below
    // instead of throwing.
    RefferalLogic::search("Mira", [&](auto found) { list = found.value_or(std::vector<RefferalViewRef>{}); });
    frames(5);
    ASSERT_EQ(list.size(), 1u) << "what is not a record is left out";
    EXPECT_FALSE(list[0]->captainView) << "no looks without \"captain_view\"";

    changes = 0;
    // Subscribed only now, so the count covers the naming request alone. Removal needs the same
    // key and the same function.
    foundation::MM::sub(foundation::MMKey::RefferalChange, countChange);
    replies["refferal/refferal_player"] =
        R"({"player_refferal":{"refferal_id":5001},"refferal_view":{"info_id":5001,"player_name":"Mira"}})";
    bool named = false;
    RefferalLogic::refferalPlayer(5001, [&] { named = true; });
    frames(5);
    foundation::MM::unsub(foundation::MMKey::RefferalChange, countChange);
    EXPECT_TRUE(named);
    // The reply carries two records, yet the screens are told once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(RefferalDataSet::getPlayerRefferal()->refferal_id, 5001);
    EXPECT_EQ(RefferalDataSet::getMyRefferalView()->player_name, "Mira");
    EXPECT_EQ(actions.back(), "refferal/refferal_player");
}

TEST_F(RefferalTest, ACommunityIsAskedForUntilItsRewardIsGrantedAndEachReplyReplacesTheRecords) {
    VersionHotNewsDataSet::InitModel(Json::parse(R"({"version_hot_news_data_set":{"community_follow_model":[
        {"id":1,"reward_type":"Cash","reward_id":0,"reward_value":"100"},{"id":3,"reward_value":"5"}]}})"));
    ASSERT_TRUE(VersionHotNewsDataSet::GetCommunityFollowModel(3));
    // The row for community 3 has no "reward_type", which reads as None and does not cost the row
    // its place.
    EXPECT_EQ(VersionHotNewsDataSet::GetCommunityFollowModel(3)->rewardType, foundation::ResultItemTarget::None);
    EXPECT_EQ(VersionHotNewsDataSet::GetCommunityFollowModel(1)->rewardValue.toLong(), 100);
    // This setter takes the bare list, not a reply with the list under a key.
    VersionHotNewsDataSet::SetPlayerCommunityFollow(
        Json::parse(R"([{"community_id":1,"is_rewarded":true},{"community_id":2,"is_rewarded":true}])"));

    // The check looks at the player's records first and sends nothing when the reward is already
    // granted.
    VersionHotNewsLogic::CheckCommunityFollowReward(1);
    frames(5);
    EXPECT_TRUE(actions.empty()) << "a granted reward is not asked for again";

    replies["version_hot_news/check_community_follow_reward"] =
        R"({"player_community_follow":[{"community_id":1,"is_rewarded":true},{"community_id":3,"is_rewarded":true}]})";
    VersionHotNewsLogic::CheckCommunityFollowReward(3);
    frames(5);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_TRUE(VersionHotNewsDataSet::IsCommunityRewarded(3));
    EXPECT_FALSE(VersionHotNewsDataSet::GetPlayerCommunityFollow(2)) << "the reply's list replaces the records";
    // Community 2 was granted at the start, but the last reply did not list it. The record is
    // gone, and with it the reason not to ask.
    VersionHotNewsLogic::CheckCommunityFollowReward(2);
    frames(5);
    EXPECT_EQ(actions.size(), 2u) << "so the next tap on that page asks again";
}

}  // namespace

}  // namespace refferal_test
