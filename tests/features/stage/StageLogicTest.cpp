/*
 * Runs the stage logic against an in-process server whose answers each test scripts, and checks
 * what was sent, what was kept and which callbacks ran. A test fills the reply and status maps,
 * calls the logic, then runs a few frames so that the reply can arrive. The logic and data classes
 * hold static state, so the fixture resets them around each test. Time moves only by hand: the
 * manual clock drives the half-hour rule for battle records, and explicit ticks drive the repeated
 * elite reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/core/Clock.h"
#include "engine/net/InProcessHttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/logic/StageLogic.h"
#include "foundation/core/CSave.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "support/GameServerFixture.h"

namespace stage_logic_test {

using namespace features;
using namespace foundation;
using engine::Json;

namespace {

/// The stage checkpoints and battle records against scripted replies.
class StageLogicTest : public testing_support::GameServerTest {
protected:
    // The manual clock goes in before the base fixture starts, so nothing set up there sees
    // another clock. The player is set last because the resets before it would drop it again; its
    // id, 10001, is also the account under which battle records are stored.
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        engine::Clock::install(clock);
        GameServerTest::SetUp();
        TickGenerator::reset();
        PlayerDataSet::reset();
        ContentsDataSet::reset();
        ContentsLogic::reset();
        StageLogic::reset();
        StageDataSet::reset();
        PlayerDataSet::setPlayer(Json::parse(R"({"player":{"id":10001,"level":1,"max_stage":30}})"));
    }
    // Answers one request. The action and its fields are noted before the duringSync hook runs, so
    // the hook can change the game's state without changing what this request carried. The hook is
    // swapped for null before it is called and so runs for one sync only. Status 200 wraps the
    // scripted object, or an empty one, in "response"; another status sends an error message
    // instead.
    engine::InProcessHttpClient::Reply serve(const std::string& action, const engine::HttpRequest& r) override {
        sent.push_back(action);
        fields[action] = r.fields;
        if (action == "player/sync" && duringSync) std::exchange(duringSync, nullptr)();
        engine::InProcessHttpClient::Reply reply;
        if (auto s = statuses.find(action); s != statuses.end()) reply.status = s->second;
        reply.body = reply.status == 200 ? R"({"response":)" + (replies.count(action) ? replies[action] : "{}") + "}"
                                         : R"({"message":"stage_error"})";
        return reply;
    }
    void TearDown() override {
        StageLogic::reset();
        TickGenerator::reset();
        PlayerDataSet::reset();
        ContentsDataSet::reset();
        ContentsLogic::reset();
        GameServerTest::TearDown();
        engine::Clock::install(nullptr);
    }
    // Replies are handled as frames run, so an effect of a request is checked after this and not
    // straight after the call.
    void settle() { frames(5); }
    int count(const std::string& action) const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), action));
    }
    // Reads the latest request of that action, since serve overwrites the fields each time. The
    // marker keeps a field that was not sent apart from one sent empty.
    std::string field(const std::string& action, const std::string& name) {
        for (auto& [n, v] : fields[action])
            if (n == name) return v;
        return "<absent>";
    }
    void record(int stage) {
        StageBattleRecordLogic::TryRecordMainStageBattle(true, stage, 0, BBNumber(1234567), BBNumber(900), BBNumber(42),
                                                         BBNumber(0), BBNumber(0));
    }

    std::shared_ptr<engine::ManualClock> clock;
    std::map<std::string, std::string> replies;
    std::map<std::string, int> statuses;
    std::vector<std::string> sent;
    std::function<void()> duringSync;
    std::map<std::string, engine::HttpPairs> fields;
};

// A won stage is worth repeating because the server has not yet counted it, so a refusal leaves a
// retry pending for the next tick. The callback still runs once in total, not once for each try.
TEST_F(StageLogicTest, AWonEliteStageIsReportedAgainASecondLaterAndGivenUpAfterAFewRefusals) {
    statuses["stage/elite_progression"] = 500;
    expectErrors();
    int done = 0;
    StageLogic::EliteProgression(20, true, [&] { ++done; });
    settle();
    EXPECT_EQ(count("stage/elite_progression"), 1);
    EXPECT_EQ(field("stage/elite_progression", "stage"), "20");
    EXPECT_TRUE(StageLogic::eliteRetryPending());
    // Nothing more within the frame: the next try waits for the tick.
    settle();
    EXPECT_EQ(count("stage/elite_progression"), 1);
    // The first report and ten ticks could make eleven requests, so a count equal to the limit
    // shows that the retries stopped by themselves.
    for (int i = 0; i < 10; ++i) {
        TickGenerator::tick();
        settle();
    }
    EXPECT_EQ(count("stage/elite_progression"), StageLogic::ELITE_RETRY_LIMIT);
    EXPECT_FALSE(StageLogic::eliteRetryPending());
    EXPECT_EQ(done, 1);
}

// The refusal is the same as for a won stage; only the false changes. No tick sends it again, and
// the callback still runs so that the caller can go on.
TEST_F(StageLogicTest, ALostEliteStageIsNotReportedAgain) {
    statuses["stage/elite_progression"] = 500;
    expectErrors();
    int done = 0;
    StageLogic::EliteProgression(20, false, [&] { ++done; });
    settle();
    TickGenerator::tick();
    TickGenerator::tick();
    settle();
    EXPECT_EQ(count("stage/elite_progression"), 1);
    EXPECT_EQ(done, 1);
}

// The player starts at max_stage 30 from SetUp, so 40 can only come from the player object in the
// reply.
TEST_F(StageLogicTest, AnAcceptedEliteStageMovesThePlayerOn) {
    replies["stage/elite_progression"] = R"({"player":{"id":10001,"level":1,"max_stage":40}})";
    int done = 0;
    StageLogic::EliteProgression(40, true, [&] { ++done; });
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(PlayerDataSet::getPlayer()->max_stage, 40);
}

// BossEnd is not given the battle number. The logic keeps the 77 from the start reply and sends it
// with the result, so the start has to be answered before the end is sent.
TEST_F(StageLogicTest, ABossBattleQuotesTheNumberItsStartGave) {
    replies["stage/boss_start"] = R"({"battle_id":77})";
    replies["stage/boss_end"] = R"({"player":{"id":10001,"level":2,"last_boss_id":1},"result":[]})";
    bool started = false;
    StageLogic::BossStart(1, [&] { started = true; });
    settle();
    ASSERT_TRUE(started);
    EXPECT_EQ(field("stage/boss_start", "stage_id"), "1");
    // The optional tells a callback that ran with an empty result list (0) from one that never ran
    // (no value).
    std::optional<size_t> lines;
    StageLogic::BossEnd(true, 3, 1, 20, false, false, [&](auto& l) { lines = l.size(); });
    settle();
    EXPECT_EQ(field("stage/boss_end", "battle_id"), "77");
    EXPECT_EQ(lines, 0u);
    EXPECT_EQ(PlayerDataSet::getPlayer()->level, 2);
}

// A refused boss result is handled as any refused request: the cover closes at once, and the battle's own way back
// runs instead of its result.
TEST_F(StageLogicTest, ARefusedBossResultClosesTheCoverAndRunsNoResult) {
    statuses["stage/boss_end"] = 500;
    expectErrors();
    bool result = false, failed = false;
    StageLogic::BossEnd(true, 3, 1, 20, false, false, [&](auto&) { result = true; }, [&] { failed = true; });
    // The cover is up as soon as BossEnd returns, before a frame has run, so it already blocks the
    // wait for the reply.
    EXPECT_TRUE(LoadingManager::GetNowLoading(LoadingType::Server));
    settle();
    EXPECT_FALSE(result);
    EXPECT_TRUE(failed);
    EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server));
}

// The wait is 1800 seconds from the last accepted battle. At 1799 stage 6 is dropped, not queued,
// and one second is left; at 1800 stage 7 is taken. The list runs from newest to oldest.
TEST_F(StageLogicTest, AtMostOneBattleIsRecordedEachHalfHourAndTenAreKept) {
    record(5);
    clock->advance(1799);
    record(6);
    ASSERT_EQ(StageBattleRecordLogic::GetRecords().size(), 1u);
    EXPECT_EQ(StageBattleRecordLogic::GetRemainSecondsToNextRecord(), 1);
    clock->advance(1);
    record(7);
    auto records = StageBattleRecordLogic::GetRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.front().stage, 7);
    // Damage is kept as display text, so the expected value goes through the same formatting. The
    // length reads 1 although record() passes 0 after the stage.
    EXPECT_EQ(records.front().totalDamage, BBNumber(1234567).toSimpleString(0, 2));
    EXPECT_EQ(records.front().battleSeconds, 1);
    // Twelve battles have been accepted by the end of this loop, so the two oldest, stages 5 and
    // 7, fall off and 109 down to 100 remain.
    for (int i = 0; i < 10; ++i) {
        clock->advance(1800);
        record(100 + i);
    }
    records = StageBattleRecordLogic::GetRecords();
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records.front().stage, 109);
    EXPECT_EQ(records.back().stage, 100);
}

TEST_F(StageLogicTest, ASyncForgetsOnlyTheRecordItCarried) {
    auto info = engine::makeRef<PlayerStageInfo>();
    record(5);
    // A battle recorded while the sync is on its way replaces the pending record; the reply must not delete it.
    duringSync = [this] {
        // Without this step the half-hour rule would refuse stage 6, and there would be no newer
        // record for the reply to delete by mistake.
        clock->advance(1800);
        record(6);
    };
    PlayerDataSet::ServerSaveSyncData(info, false, nullptr);
    settle();
    auto carried = field("player/sync", "stage_record");
    ASSERT_NE(carried, "<absent>");
    EXPECT_EQ(Json::parse(carried)["stage"].asInt(), 5);
    auto pending = StageBattleRecordLogic::MakeSyncParamIfExists();
    ASSERT_TRUE(pending);
    EXPECT_EQ(Json::parse(pending->second)["stage"].asInt(), 6);
    // The hook has been used up, so nothing is recorded during this sync. The record it carries is
    // still the pending one when the reply comes, and is forgotten.
    PlayerDataSet::ServerSaveSyncData(info, false, nullptr);
    settle();
    EXPECT_FALSE(StageBattleRecordLogic::MakeSyncParamIfExists());
}

// A record is forgotten on an accepted reply, not on sending, so a refused sync leaves it for the
// next one to carry.
TEST_F(StageLogicTest, AFailedSyncKeepsThePendingRecord) {
    statuses["player/sync"] = 500;
    expectErrors();
    record(5);
    PlayerDataSet::ServerSaveSyncData(engine::makeRef<PlayerStageInfo>(), false, nullptr);
    settle();
    EXPECT_TRUE(StageBattleRecordLogic::MakeSyncParamIfExists());
}

TEST_F(StageLogicTest, AnUnreadableRecordListIsEmptyAndOverwritten) {
    // The account has to match the player's id from SetUp; under another one the list would be
    // empty without the broken text ever being read.
    CSave::SetStringByAccount(StageBattleRecordLogic::RECORD_LIST_KEY, "10001", "{not json");
    EXPECT_TRUE(StageBattleRecordLogic::GetRecords().empty());
    record(3);
    EXPECT_EQ(StageBattleRecordLogic::GetRecords().size(), 1u);
}

}  // namespace

}  // namespace stage_logic_test
