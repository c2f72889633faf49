// The raid's requests against scripted replies: what a fight's report applies and hands on, a refused start and a
// refused report, the collections' saved summon choice, and the shared slot of the two paid searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/net/InProcessHttpClient.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/RaidSummon.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/Comm.h"
#include "support/GameServerFixture.h"

namespace raid_requests_test {

using namespace features;
using namespace foundation;
using engine::Json;
using D = RaidDataSet;

namespace {

// Stands in for the server: a test scripts replies or failures by action, sends a request through
// RaidLogic, runs a few frames for the answer to arrive, and then looks at the fields sent and the
// data kept.
class RaidRequestsTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        D::InitModel(Json::parse(R"({"raid_model_set":{"const":{"my_battle_count":3}}})"));
        // Catches the popup's message and its confirmation instead of opening it, so a test
        // decides when the player confirms. Each popup replaces the confirmation held before.
        Comm::hooks().showSystemPopup = [this](const std::string& m, std::function<void()> ok) {
            popups.push_back(m);
            confirm = std::move(ok);
        };
        // Saved values can outlive a test, and a summon choice left by another one could pass for
        // one saved here.
        for (const char* k : {"raid_season", "raid_tier", "raid_level"}) CSave::DelData(k);
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it must be gone before the fixture is.
        Comm::hooks().showSystemPopup = nullptr;
        D::InitModel(Json::parse("{}"));
        GameServerTest::TearDown();
    }
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& r) override {
        // Recorded before the failure check, so the fields of a refused request can be read as
        // well. A second request of the same action overwrites the first.
        fields[action] = r.fields;
        engine::InProcessHttpClient::Reply reply;
        // A scripted failure wins over a scripted reply for the same action.
        if (auto f = failures.find(action); f != failures.end()) {
            reply.status = f->second;
            reply.body = R"({"message":"raid_pass_time"})";
            return reply;
        }
        // An action without a script still succeeds, with an empty response object.
        reply.body = R"({"response":)" + (replies.count(action) ? replies[action] : "{}") + "}";
        return reply;
    }
    std::string field(const std::string& action, const std::string& name) {
        for (auto& [k, v] : fields[action])
            if (k == name) return v;
        // A marker rather than an empty text, so that a field never sent differs from one sent
        // empty.
        return "<absent>";
    }
    std::map<std::string, std::string> replies;
    std::map<std::string, int> failures;
    std::map<std::string, engine::HttpPairs> fields;
    std::vector<std::string> popups;
    std::function<void()> confirm;
};

TEST_F(RaidRequestsTest, AReportSendsTheFightAndKeepsTheServersRaidRewardsAndHeartState) {
    // Two lines share the target RaidPoint and the id 0, so they must come out as one line of 30 +
    // 20 = 50.
    replies["raid/battle_finish"] = R"({"battle_raid_info":{"battle_id":5,"remain_hp":"0","max_hp":"1.000000E+06"},
        "raid_battle_heart_state":"2","is_sweep_update":true,
        "result":[{"type":"Acquire","target":"RaidPoint","reward_id":0,"amount":30},
                  {"type":"Acquire","target":"RaidPoint","reward_id":0,"amount":20}]})";
    bool sweep = false, ok = false;
    RaidLogic::BattleFinish(5, BBNumber(1234.5), BBNumber::Zero, true, [&](bool s, bool n) {
        sweep = s;
        ok = n;
    });
    frames(5);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sweep);
    EXPECT_EQ(field("raid/battle_finish", "is_win"), "True");
    EXPECT_EQ(field("raid/battle_finish", "damage"), BBNumber(1234.5).ToString());
    ASSERT_TRUE(D::BattleRaidInfo);
    EXPECT_EQ(D::BattleRaidInfo->battle_id, 5);
    EXPECT_EQ(D::BattleHeartState, 2);
    ASSERT_EQ(D::BattleRewardList.size(), 1u) << "lines of one target and id are merged";
    EXPECT_EQ(D::BattleRewardList.front()->amount, 50);
    // Without a heart state the fight broke nothing.
    replies["raid/battle_finish"] = R"({"battle_raid_info":{"battle_id":5},"is_sweep_update":false})";
    // The state must go back to 0 here and not keep the 2 from the first report.
    RaidLogic::BattleFinish(5, BBNumber::Zero, BBNumber(10), false, [](bool, bool) {});
    frames(5);
    EXPECT_EQ(D::BattleHeartState, 0);
}

TEST_F(RaidRequestsTest, ARefusedStartAndARefusedReportComeBackInTheirOrder) {
    expectErrors();
    failures["raid/battle_start"] = 406;
    std::vector<std::string> order;
    // Writes down how many popups had opened when the refusal arrived. The 0 expected below proves
    // the order.
    RaidLogic::BattleStart(
        5, [&] { order.push_back("started"); }, [&] { order.push_back("refused:" + std::to_string(popups.size())); });
    frames(5);
    EXPECT_EQ(order, std::vector<std::string>{"refused:0"}) << "the caller hears before the popup opens";
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], "raid_pass_time") << "a refusal without words of its own is shown as the servers wrote it";

    failures["raid/battle_finish"] = 406;
    std::vector<std::string> lines;
    // Each line is copied into a string of its own, stripped of its marks, because the view is
    // only lent for the call.
    int listener = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        lines.emplace_back(line);
    });
    int calls = 0;
    // Starts as true, so the false at the end can only have been set by the callback.
    bool notError = true;
    RaidLogic::BattleFinish(5, BBNumber::Zero, BBNumber::Zero, false, [&](bool, bool n) {
        ++calls;
        notError = n;
    });
    frames(5);
    // The listener refers to a local list and must be removed before the test ends.
    engine::Log::unlisten(listener);
    // The refusal is logged as one line, its words straight after the mark.
    std::string logged = "FAIL END RAID - " + foundation::Locale::get("SERVER_raid_pass_time");
    EXPECT_NE(std::find(lines.begin(), lines.end(), logged), lines.end()) << logged;
    EXPECT_EQ(calls, 0) << "only the popup's confirmation goes on";
    ASSERT_TRUE(confirm);
    // Plays the player's tap on the second popup. Only now does the caller learn, once, that the
    // report failed.
    confirm();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(notError);
}

TEST_F(RaidRequestsTest, CollectingAClearAtTheBestSavesTheNewBestAndALowerOneSavesNothing) {
    // The best held before any collection, 2/7. The first clear, 2/3, lies below it.
    D::SetPlayerRaid(Json::parse(R"({"season_id":4,"tier":2,"level":7})"));
    replies["raid/calculate"] = R"({"calculate_raid_battle_info":{"battle_id":1,"tier":2,"level":3,"is_clear":true},
        "player_raid":{"season_id":4,"tier":2,"level":7}})";
    RaidLogic::Calculate(1, [](const Ref<RaidBattleInfo>&, const RaidLogic::Lines&) {});
    frames(5);
    EXPECT_FALSE(CSave::isExist(PopupRaidLevel::CSAVE_TIER_KEY)) << "a lower level changes no choice";
    // This clear equals the best held, and the reply raises the best to 2/8. The 8 is what gets
    // saved, not the level just cleared.
    replies["raid/calculate"] = R"({"calculate_raid_battle_info":{"battle_id":2,"tier":2,"level":7,"is_clear":true},
        "player_raid":{"season_id":4,"tier":2,"level":8}})";
    Ref<RaidBattleInfo> got;
    RaidLogic::Calculate(2, [&](const Ref<RaidBattleInfo>& r, const RaidLogic::Lines&) { got = r; });
    frames(5);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->battle_id, 2);
    EXPECT_EQ(CSave::GetInt(PopupRaidLevel::CSAVE_LEVEL_KEY, 0), 8);
    EXPECT_EQ(CSave::GetInt(PopupRaidLevel::CSAVE_SEASON_KEY, 0), 4);

    // Tier 3 level 1 beats 2/8, as the tier counts first. The reply leaves out the losses, and the
    // -1 below shows that a 0 was really handed over.
    replies["raid/calculate_all"] = R"({"win_count":2,"player_raid":{"season_id":4,"tier":3,"level":1}})";
    int wins = -1, losses = -1;
    RaidLogic::CalculateAll([&](int w, int l, const RaidLogic::Lines&) {
        wins = w;
        losses = l;
    });
    frames(5);
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(losses, 0) << "an absent count is none";
    EXPECT_EQ(CSave::GetInt(PopupRaidLevel::CSAVE_TIER_KEY, 0), 3) << "a higher tier is the new choice";
}

TEST_F(RaidRequestsTest, TheCashSearchAnswersItsOwnCaller) {
    replies["raid/search_dia"] = R"({"player_raid":{"reward_grade":2}})";
    bool points = false, cash = false;
    // Both searches are sent before a frame runs, so the second call takes over the slot while the
    // first is still waiting for its reply.
    RaidLogic::Search(1, [&](const RaidLogic::Lines&) { points = true; }, nullptr);
    RaidLogic::SearchDia(3, [&](const RaidLogic::Lines&) { cash = true; }, nullptr);
    frames(5);
    EXPECT_TRUE(cash);
    EXPECT_FALSE(points) << "the two paid searches share one slot: the later caller hears both";
    EXPECT_EQ(field("raid/search_dia", "count"), "3");
    EXPECT_EQ(D::PlayerRaid->reward_grade, 2);
}

}  // namespace

}  // namespace raid_requests_test
