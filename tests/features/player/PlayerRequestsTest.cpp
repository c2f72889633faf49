/*
 * Drives the player's requests through the logic and data classes while an in-process server
 * answers from a script. A test fills `replies` and `statuses`, calls a logic method, then runs
 * frames so that the request reaches `serve` and its reply comes back to the callbacks. What was
 * sent is read from `actions` and `fields`, and what was stored from the static data sets. Those
 * statics outlive a test, so the fixture resets them before and after it.
 */
#include <gtest/gtest.h>

#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "support/GameServerFixture.h"

namespace player_player_requests_test {

using namespace features;
using namespace foundation;
using engine::Json;

namespace {

/// The player's requests against scripted replies; every action is recorded with its fields.
class PlayerRequestsTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        PlayerDataSet::reset();
        ContentsDataSet::reset();
        ContentsLogic::reset();
    }
    // An action without a script still succeeds, with an empty response object; a status other
    // than 200 swaps the body for a "stage_error" message. `fields` keeps just the latest request
    // of an action, while `actions` grows by one entry per request.
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& r) override {
        actions.push_back(action);
        fields[action] = r.fields;
        engine::InProcessHttpClient::Reply reply;
        if (auto s = statuses.find(action); s != statuses.end()) reply.status = s->second;
        reply.body = reply.status == 200 ? R"({"response":)" + (replies.count(action) ? replies[action] : "{}") + "}"
                                         : R"({"message":"stage_error"})";
        return reply;
    }
    void TearDown() override {
        PlayerDataSet::reset();
        ContentsDataSet::reset();
        ContentsLogic::reset();
        GameServerTest::TearDown();
    }
    void settle() { frames(5); }
    // A missing field gives "<absent>", so it can't be confused with one that was sent empty.
    std::string field(const std::string& action, const std::string& name) {
        for (auto& [n, v] : fields[action])
            if (n == name) return v;
        return "<absent>";
    }
    std::map<std::string, std::string> replies;
    std::map<std::string, int> statuses;
    std::vector<std::string> actions;
    std::map<std::string, engine::HttpPairs> fields;
};

TEST_F(PlayerRequestsTest, ContentRefreshesWhileOneIsUnderWayOnlyWait) {
    replies["player/main"] = R"({"player_contents":{"contents_list":"3","tutorial_list":"","cutscene_list":""}})";
    std::vector<char> ran;
    ContentsLogic::RefreshPlayerContents([&] { ran.push_back('A'); }, false);
    // No frame has run since the first call, so its request is still unanswered and B joins it:
    // one "player/main" goes out and both callbacks run in call order.
    ContentsLogic::RefreshPlayerContents([&] { ran.push_back('B'); }, true);
    EXPECT_TRUE(LoadingManager::GetNowLoading(LoadingType::Server)) << "the second call brings the overlay";
    settle();
    EXPECT_EQ(actions, std::vector<std::string>{"player/main"});
    EXPECT_EQ(ran, (std::vector<char>{'A', 'B'}));
    EXPECT_FALSE(ContentsLogic::refreshing());
    ASSERT_TRUE(ContentsDataSet::PlayerContents());
    EXPECT_EQ(ContentsDataSet::PlayerContents()->contentsList, std::vector<int>{3});
    bool now = false;
    ContentsLogic::EnsureRelationshipContentsOpenedOnServer([&] { now = true; });
    EXPECT_TRUE(now) << "nothing unsynced: the callback runs at once and nothing is sent";
    EXPECT_EQ(actions.size(), 1u);
}

// A paid action that fails asks for the player's state again and takes from it the records the content names, by
// the rows a login reads them with; a reply without them leaves the records as they were.
TEST_F(PlayerRequestsTest, AFailedPaidActionTakesTheNamedRecordsFromThePlayersStateAskedAgain) {
    expectErrors();
    std::vector<std::string> popups;
    Comm::hooks().showSystemPopup = [&](const std::string& m, std::function<void()>) { popups.push_back(m); };
    // The row table is held by reference and outlives the test, and the rows put in below capture
    // the local `applied`, so the copy goes back at the end. The checks in between are EXPECTs,
    // which don't return early and so can't skip that step.
    auto kept = startup::StartFlowLogin::playerMainRows();
    std::vector<std::string> applied;
    startup::StartFlowLogin::playerMainRows() = {
        {"player_part, part_bonus", [&](const Json& r) { applied.push_back("parts " + r["player_part"].asText()); }},
        {"player_other", [&](const Json&) { applied.push_back("other"); }},
    };
    statuses["content/paid"] = 500;
    // `player_cash` is taken although the call names just `player_part`, so the total becomes 70.
    // `player_other` is in the reply too, but its row must not run.
    replies["player/main"] = R"({"player_cash":{"cash1":70},"player_part":"rank 4","player_other":1})";
    int again = 0;
    PlayerLogic::SendPaid("content/paid", nullptr, [&] { ++again; }, {}, {"player_part"});
    frames(40);
    EXPECT_EQ(popups.size(), 1u) << "the failure is told once";
    EXPECT_EQ(actions, (std::vector<std::string>{"content/paid", "player/main"}));
    EXPECT_EQ(applied, std::vector<std::string>{"parts rank 4"}) << "only the row that reads the named record";
    EXPECT_EQ(PlayerDataSet::playerCash()->totalCash(), 70);
    EXPECT_EQ(again, 1);

    // The callback still runs when the named record is missing, so `again` goes from 1 to 2 while
    // `applied` stays at one entry.
    replies["player/main"] = R"({"player_cash":{"cash1":60}})";
    PlayerLogic::SendPaid("content/paid", nullptr, [&] { ++again; }, {}, {"player_part"});
    frames(40);
    EXPECT_EQ(applied.size(), 1u) << "a state without the record leaves it";
    EXPECT_EQ(again, 2);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
    startup::StartFlowLogin::playerMainRows() = kept;
}

TEST_F(PlayerRequestsTest, BuffsAndPickBoxesSendTheirFields) {
    replies["player/player_buff"] = R"({"player_buff":{"buff_id":2,"end_at":99,"adv_count":1}})";
    bool done = false;
    PlayerLogic::GetPlayerBuff(2, [&] { done = true; });
    settle();
    EXPECT_EQ(field("player/player_buff", "buff_id"), "2");
    EXPECT_TRUE(done);
    EXPECT_EQ(PlayerDataSet::GetPlayerBuff(2)->adv_count, 1);

    replies["storehouse/use_pick_item"] = R"({"result":[{"type":"Acquire","target":"Essence","amount":5}]})";
    size_t gained = 0;
    // The numbers differ from one another so that swapped arguments show: "use_count" must carry
    // the 2. The scripted line has no bean, yet it is still handed to the callback.
    StorehouseLogic::UsePickItem(
        ResultItemTarget::PickHero, 7, 1, 2, 3, [&](const std::vector<ResultItemRef>& lines) { gained = lines.size(); },
        nullptr);
    settle();
    EXPECT_EQ(field("storehouse/use_pick_item", "pick_target"), "PickHero");
    EXPECT_EQ(field("storehouse/use_pick_item", "use_count"), "2");
    EXPECT_EQ(gained, 1u);
}

TEST_F(PlayerRequestsTest, AStageErrorStopsEverySyncAfterIt) {
    PlayerDataSet::SetPlayerStageInfoGameStart(Json::parse(R"({"player":{"id":5}})"));
    PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":5}})"));
    // `serve` pairs this status with the message "stage_error", and it is that pair which stops
    // the syncing.
    statuses["player/sync"] = 406;
    expectErrors();  // the refused reply is logged
    std::vector<std::string> popups;
    Comm::hooks().showSystemPopup = [&](const std::string& m, std::function<void()>) { popups.push_back(m); };
    PlayerDataSet::SaveData(true, false);
    settle();
    EXPECT_EQ(field("player/sync", "is_repeat_stage"), "False");
    EXPECT_TRUE(PlayerStageInfo::SyncStop);
    EXPECT_EQ(popups.size(), 1u);
    // Cleared so that the empty check below sees the second save alone.
    actions.clear();
    PlayerDataSet::SaveData(true, false);
    settle();
    EXPECT_TRUE(actions.empty());
    // The hook captures the local `popups` by reference, so it is dropped before that vector goes
    // out of scope.
    Comm::hooks().showSystemPopup = nullptr;
}

}  // namespace

}  // namespace player_player_requests_test
