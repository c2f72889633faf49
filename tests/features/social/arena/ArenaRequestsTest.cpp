// The arena's requests against scripted replies: what a battle end applies and hands on, and how a refused start or
// end comes back to its caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/net/InProcessHttpClient.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/arena/logic/ArenaLogic.h"
#include "foundation/core/Log.h"
#include "foundation/session/Comm.h"
#include "support/GameServerFixture.h"

namespace arena_requests_test {

using namespace features;
using namespace foundation;
using engine::Json;
using D = ArenaDataSet;

namespace {

class ArenaRequestsTest : public testing_support::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        D::initModel(Json::parse(R"({"arena_model_set":{"arena_const_model":{"max_ticket":5},
            "arena_league_model":[{"id":2,"league":2},{"id":3,"league":3},{"id":4,"league":4}]}})"));
        D::battleEnemyInfo = ArenaBattleEnemyInfo();
        Comm::hooks().showSystemPopup = [this](const std::string& m, std::function<void()>) { popups.push_back(m); };
    }
    void TearDown() override {
        Comm::hooks().showSystemPopup = nullptr;
        D::initModel(Json::parse("{}"));
        GameServerTest::TearDown();
    }
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& r) override {
        fields[action] = r.fields;
        engine::InProcessHttpClient::Reply reply;
        if (auto f = failures.find(action); f != failures.end()) {
            reply.status = f->second;
            reply.body = R"({"message":"no_luck"})";
            return reply;
        }
        reply.body = R"({"response":)" + (replies.count(action) ? replies[action] : "{}") + "}";
        return reply;
    }
    std::map<std::string, std::string> replies;
    std::map<std::string, int> failures;
    std::map<std::string, engine::HttpPairs> fields;
    std::vector<std::string> popups;
};

TEST_F(ArenaRequestsTest, AnEndKeepsTheScoreBeforeItTheCheckedLeagueTheRecordAndTheFirstReward) {
    D::setPlayerArena(Json::parse(R"({"score":1480,"league_id":3})"));
    replies["arena/arena_end"] = R"({"checked_league":3,"player_arena":{"score":1512,"league_id":4,"cur_streak_win":2},
        "arena_battle_history":{"id":9},
        "result":[{"type":"Acquire","target":"HonorCoin","reward_id":0,"amount":20},
                  {"type":"Acquire","target":"Cash","reward_id":0,"amount":5}]})";
    int code = -1;
    ArenaLogic::End(true, [&](int c) { code = c; });
    frames(5);
    EXPECT_EQ(code, ArenaLogic::END_WIN);
    EXPECT_EQ(fields["arena/arena_end"].at(0).second, "True");
    EXPECT_EQ(D::prevArenaScore, 1480);
    EXPECT_EQ(D::prevArenaLeagueId, 3);
    EXPECT_EQ(D::getPlayerArena()->score, 1512);
    ASSERT_EQ(D::battleHistoryAttackList.size(), 1u);
    EXPECT_EQ(D::battleHistoryAttackList.front()->id, 9);
    ASSERT_TRUE(D::battleReward);
    EXPECT_EQ(D::battleReward->target, ResultItem::Target::HonorCoin);
}

TEST_F(ArenaRequestsTest, AFailedEndAlwaysEndsWithTheFailureCodeAndIsToldOnce) {
    expectErrors();
    // A servers' fault is told by the end itself; a refusal by the transport, as the caller here tells nothing (the
    // fight's own caller does, and then nothing more is shown).
    std::vector<std::string> lines;
    int listener = engine::Log::listen([&](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        lines.emplace_back(line);
    });
    for (auto [status, popupCount] : std::vector<std::pair<int, size_t>>{{500, 1}, {406, 1}}) {
        popups.clear();
        lines.clear();
        failures["arena/arena_end"] = status;
        D::setPlayerArena(Json::parse(R"({"score":100})"));
        int code = -1;
        ArenaLogic::End(false, [&](int c) { code = c; });
        frames(5);
        EXPECT_EQ(code, ArenaLogic::END_FAILED) << status;
        EXPECT_EQ(popups.size(), popupCount) << status;
        EXPECT_EQ(D::getPlayerArena()->score, 100) << "the state from before the battle stays";
        // A refusal is logged as one line, its words straight after the mark.
        bool logged = std::find(lines.begin(), lines.end(), "FAIL END ARENA - SERVER_no_luck") != lines.end();
        EXPECT_EQ(logged, status != 500) << status;
    }
    engine::Log::unlisten(listener);
}

TEST_F(ArenaRequestsTest, ARefusedOrUnusableStartRunsTheFailureCallbackAndBuildsNoOpponent) {
    expectErrors();
    failures["arena/arena_start"] = 406;
    bool started = false, failed = false;
    ArenaLogic::Start(50001, [&] { started = true; }, [&] { failed = true; });
    frames(5);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(started);
    EXPECT_EQ(fields["arena/arena_start"].at(0).second, "50001");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], "no_luck") << "a refusal without words of its own is shown as the servers wrote it";
    // A reply without the opponent's party cannot be fought; the player's own state it carries comes first and
    // is kept, as the servers made the start all the same.
    failures.clear();
    failed = false;
    D::setPlayerArena(Json::parse(R"({"score":100})"));
    replies["arena/arena_start"] = R"({"player_arena":{"score":77},"target_arena":{"player_id":5},"target_captain":{},
        "target_captain_preset":{},"target_hero":[]})";
    ArenaLogic::Start(5, [&] { started = true; }, [&] { failed = true; });
    frames(5);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(started);
    EXPECT_TRUE(D::battleEnemyInfo.empty());
    EXPECT_EQ(D::getPlayerArena()->score, 77);
}

}  // namespace

}  // namespace arena_requests_test
