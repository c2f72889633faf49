/*
 * Runs RankingLogic's fetches against an in-process server and checks what each reply leaves in
 * RankingDataSet, which callback runs and whether the loading overlay ends. A test scripts its
 * replies or statuses by action name, starts the fetch, then lets frames() carry the request and
 * its reply before it looks at the stores.
 */
#include <gtest/gtest.h>

#include "engine/net/InProcessHttpClient.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/social/ranking/logic/RankingLogic.h"
#include "foundation/session/LoadingManager.h"
#include "support/GameServerFixture.h"

namespace ranking_requests_test {

using namespace features;
using namespace foundation;

namespace {

/// The ranking fetches against scripted replies.
class RankingRequestsTest : public testing_support::GameServerTest {
protected:
    // Store and logic both keep static state, so each is reset around every test, inside the base
    // fixture's own setup and teardown.
    void SetUp() override {
        GameServerTest::SetUp();
        RankingDataSet::Clear();
        RankingLogic::reset();
    }
    void TearDown() override {
        RankingDataSet::Clear();
        RankingLogic::reset();
        GameServerTest::TearDown();
    }
    // Answers by action name and records the call. A scripted body is wrapped, so ranking_stage
    // gets {"response":{"rank_stage_all":[]}}; an unscripted action gets an empty response, and a
    // status other than 200 gets only an error message.
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& r) override {
        actions.push_back(action);
        engine::InProcessHttpClient::Reply reply;
        if (auto s = statuses.find(action); s != statuses.end()) reply.status = s->second;
        reply.body = reply.status == 200 ? R"({"response":)" + (replies.count(action) ? replies[action] : "{}") + "}"
                                         : R"({"message":"ranking_error"})";
        return reply;
    }
    std::map<std::string, std::string> replies;
    std::map<std::string, int> statuses;
    std::vector<std::string> actions;
};

TEST_F(RankingRequestsTest, AStageReplyFillsTheStoresAndCallsBackBeforeTheOverlayCloses) {
    // Both stores start filled, so the reply's empty list can be seen to replace the old one while
    // the missing own row leaves rank 9 in place.
    RankingDataSet::setMyRankingStage(engine::Json::parse(R"({"rank":9})"));
    RankingDataSet::setRankingStageList(engine::Json::parse(R"([{"rank":1}])"));
    replies["ranking/ranking_stage"] = R"({"rank_stage_all":[]})";
    bool overlayAtCallback = false;
    int calls = 0;
    RankingLogic::rankingStage([&] {
        ++calls;
        // The overlay has to be read inside the callback, because it is already closed once the
        // frames have run.
        overlayAtCallback = LoadingManager::GetNowLoading(LoadingType::Server);
    });
    frames(5);
    EXPECT_EQ(actions, std::vector<std::string>{"ranking/ranking_stage"});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(overlayAtCallback);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
    ASSERT_TRUE(RankingDataSet::myRankingStage) << "an absent own row keeps the one before";
    EXPECT_EQ(RankingDataSet::myRankingStage->rank, 9);
    EXPECT_TRUE(RankingDataSet::getRankingStageList().empty());
}

TEST_F(RankingRequestsTest, PairedFetchesShareOneCallbackAndNewcomersShareTheStores) {
    replies["ranking/ranking_abyss"] =
        R"({"rank_abyss_all":[{"rank":1,"player_id":5}],"rank_abyss_player":{"rank":1}})";
    replies["ranking/ranking_abyss_daily"] = R"({"rank_abyss_daily_all":[{"rank":1},{"rank":2}]})";
    replies["ranking/ranking_newbie_hero"] = R"({"rank_hero_all":[{"rank":4,"grade5":2}]})";
    std::string log;
    // Both abyss fetches use one callback slot. The second call puts B in place of A before either
    // reply arrives, so each reply runs B and the log reads "BB", not "AB".
    RankingLogic::rankingAbyss([&] { log += "A"; });
    RankingLogic::rankingAbyssDaily([&] { log += "B"; });
    RankingLogic::rankingNewbieHero(nullptr);  // no callback: the stores still fill, the overlay still ends
    frames(8);
    EXPECT_EQ(log, "BB");
    EXPECT_EQ(RankingDataSet::getRankingAbyssList().size(), 2u) << "the daily reply came last";
    EXPECT_FALSE(RankingDataSet::myRankingAbyss) << "the daily reply had no own row";
    // The newcomers' reply lands in the ordinary hero list, so whichever of the two rankings is
    // fetched last is the one the store holds.
    ASSERT_EQ(RankingDataSet::getRankingHeroList().size(), 1u);
    EXPECT_EQ(RankingDataSet::getRankingHeroList()[0]->grade5, 2);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
}

TEST_F(RankingRequestsTest, AFailedFetchChangesNothingAndCallsNothing) {
    RankingDataSet::setGuildRankingFameList(engine::Json::parse(R"([{"rank":1}])"));
    statuses["ranking/ranking_guild_fame"] = 500;
    // The refusal is logged as an error, so the fixture is told to expect it before the frames
    // run.
    expectErrors();
    bool called = false;
    RankingLogic::rankingGuildFame([&] { called = true; });
    frames(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(RankingDataSet::getGuildRankingFameList().size(), 1u);
    // The overlay ends on a failure too, even though the callback is skipped; otherwise the screen
    // would stay covered.
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
}

}  // namespace

}  // namespace ranking_requests_test
