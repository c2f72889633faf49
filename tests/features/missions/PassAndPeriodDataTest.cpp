// The pass tracks' claim rules and score arithmetic, and the period mission's day and red dot, which follow the
// run's own start rather than the game day.
#include <gtest/gtest.h>

#include "features/missions/data/MissionDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/passes/PassSlots.h"
#include "features/missions/period/PanelPeriodMission.h"
#include "features/missions/period/PeriodMissionDataSet.h"
#include "features/missions/screens/SlotMission.h"
#include "foundation/core/TimeControl.h"
#include "support/EngineFixture.h"

namespace pass_and_period_data_test {

using namespace features;
using engine::Json;

namespace {

// Shared model rows for the pass tests. Pass 1 has content levels at 10 and 20, and pass 3 has one
// level at 0. Season 1 takes 100 score a level, season 2 takes 0. Season levels 2 and 3 carry an
// unknown reward name and no reward names on purpose.
constexpr const char* kPass = R"({"pass":{
  "model_contents":[{"id":1,"objective":"StageClearCount"},{"id":3,"objective":"RPCount"}],
  "model_contents_level":[{"pass_id":1,"level":1,"condition_value":10},{"pass_id":1,"level":2,"condition_value":20},
                          {"pass_id":3,"level":1,"condition_value":0}],
  "model_season":[{"id":1,"content_id":7,"level_score":100},{"id":2,"content_id":7,"level_score":0}],
  "model_season_level":[{"pass_id":1,"content_id":7,"level":1,"base_reward_type":"Cash","gold_reward_type":"GachaTicket"},
                        {"pass_id":1,"content_id":7,"level":2,"base_reward_type":"NoSuchThing"},
                        {"pass_id":1,"content_id":7,"level":3},{"pass_id":2,"content_id":7,"level":1}]}})";

class PassDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MissionDataSet::InitModel(Json::parse("{}"));
        PassDataSet::InitModel(Json::parse(kPass));
        // A count of 25 is past both of pass 1's conditions, 10 and 20, so its two levels count as
        // reached and the claim results depend only on what each state says was claimed or owned.
        MissionDataSet::SetPlayerMissionCount(Json::parse(R"([{"objective":"StageClearCount","total_count":25}])"));
    }
    // The data sets are static and outlive the fixture, so empty models are loaded to keep these
    // rows and player states from reaching later tests.
    void TearDown() override {
        PassDataSet::InitModel(Json::parse("{}"));
        MissionDataSet::InitModel(Json::parse("{}"));
        EngineTest::TearDown();
    }
};

// A track has something to claim when a reached level lies above that track's claimed level, and
// the gold track counts only if is_gold is set. With levels 1 and 2 reached, base_level 1 leaves
// level 2 open, while 2 on both tracks leaves nothing.
TEST_F(PassDataTest, AContentsLevelIsClaimableOnATrackWhenReachedAndAboveWhatWasClaimed) {
    struct Case {
        const char* state;
        bool can;
    } cases[] = {
        {R"({"pass_id":1,"base_level":2,"gold_level":0,"is_gold":false})", false},  // gold rows reached, not owned
        {R"({"pass_id":1,"base_level":2,"gold_level":0,"is_gold":true})", true},    // gold owned, claimed long ago
        {R"({"pass_id":1,"base_level":1,"gold_level":2,"is_gold":true})", true},    // base level 2 reached
        {R"({"pass_id":1,"base_level":2,"gold_level":2,"is_gold":true})", false},
    };
    for (auto& c : cases) {
        PassDataSet::SetPlayerPassContents(Json::parse(c.state));
        EXPECT_EQ(PassDataSet::GetPlayerPassContents(1)->CanGetReward(), c.can) << c.state;
    }
    // The raid pass counts raid points and never lights the contents dot.
    PassDataSet::SetPlayerPassContents(Json::parse(R"({"pass_id":3,"base_level":0,"is_gold":false})"));
    EXPECT_TRUE(PassDataSet::GetPlayerPassContents(3)->CanGetReward());
    // The last case above left pass 1 fully claimed, so pass 3 is the one pass with a reward here
    // and the false result shows that it is left out.
    EXPECT_FALSE(PassDataSet::CanGetRewardContentsPass());
}

TEST_F(PassDataTest, ASeasonLevelReadsItsTwoRewardKindsByNameAndAnUnknownOrMissingOneIsNone) {
    using T = foundation::ResultItem::Target;
    auto first = PassDataSet::GetSeasonLevelModel(1, 7, 1), second = PassDataSet::GetSeasonLevelModel(1, 7, 2);
    // Both pointers are read below, so the test has to stop here if a row was not found.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->baseRewardType, T::Cash);
    EXPECT_EQ(first->goldRewardType, T::GachaTicket);
    // An unknown name such as NoSuchThing must fall back to None without the row being dropped;
    // level 2 also has no gold key, which gives None as well.
    EXPECT_EQ(second->baseRewardType, T::None);
    EXPECT_EQ(second->goldRewardType, T::None);
}

TEST_F(PassDataTest, ASeasonLevelComesFromScoreAndAStateOfNoEventClaimsNothing) {
    PassDataSet::SetPlayerPassSeason(
        Json::parse(R"({"pass_id":1,"content_id":7,"score":250,"base_level":0,"event_id":9})"));
    auto state = PassDataSet::GetPlayerPassSeason(1);
    // The level is the score divided by the season's level_score, rounded down: 250 / 100 gives 2.
    // Level 3 needs 3 * 100 = 300, so it stays out of reach.
    EXPECT_EQ(state->Level(), 2);
    EXPECT_EQ(PassDataSet::GetSeasonLevelModel(1, 7, 3)->NeedScore(), 300);
    EXPECT_TRUE(state->CanGetReward());
    PassDataSet::SetPlayerPassSeason(
        Json::parse(R"({"pass_id":1,"content_id":7,"score":999,"base_level":0,"event_id":0})"));
    // A score of 999 would cover all three levels, so event_id 0 alone is what blocks the claim.
    EXPECT_FALSE(PassDataSet::GetPlayerPassSeason(1)->CanGetReward());
    // A level score of 0: every level needs 0 and the level is 0.
    PassDataSet::SetPlayerPassSeason(Json::parse(R"({"pass_id":2,"content_id":7,"score":0,"event_id":3})"));
    // The zero level_score must not be used as a divisor. Level 1 is still claimable although
    // Level() is 0, because its needed score is 0 and the player has 0; a claim check resting on
    // Level() alone would miss it.
    EXPECT_EQ(PassDataSet::GetPlayerPassSeason(2)->Level(), 0);
    EXPECT_TRUE(PassDataSet::GetPlayerPassSeason(2)->CanGetReward());
    // A reload forgets the player's passes until the next reply.
    PassDataSet::InitModel(Json::parse(kPass));
    EXPECT_FALSE(PassDataSet::GetPlayerPassSeason(1));
}

// The looks are 0 for no state or a level not reached, 1 for claimable, 2 for claimed and 3 for a
// gold reward without gold owned. Claimed means the claimed level is at or above the reward's
// level: 2 against 2 gives look 2, 1 against 2 gives look 1 if reached.
TEST(PassRewardLooks, EachRewardShowsOneOfFourLooks) {
    struct Case {
        bool hasState, gold, isGold;
        int claimed, level;
        bool reached;
        int look;
    } cases[] = {
        {false, false, false, 0, 1, true, 0}, {true, true, false, 0, 1, true, 3}, {true, false, true, 2, 2, true, 2},
        {true, false, true, 1, 2, true, 1},   {true, true, true, 1, 2, false, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(PassRewardLook(c.hasState, c.gold, c.isGold, c.claimed, c.level, c.reached), c.look)
            << c.hasState << c.gold << c.isGold << c.claimed << c.level << c.reached;
}

// In the Clear state the target replaces the count, so 3 of 10 reads (10/10) with a full bar.
// Otherwise the bar is count / target, as 12 / 15 = 0.8, and a target of 0 gives 1 instead of a
// division by zero.
TEST(MissionCounts, TheCountTextMeetsItsTargetOnceClaimableAndABarOfNoTargetIsFull) {
    struct Case {
        int64_t count, target;
        MissionState state;
        const char* text;
        float bar;
    } cases[] = {{3, 10, MissionState::Clear, "(10/10)", 1.f},
                 {3, 10, MissionState::Ready, "(3/10)", .3f},
                 {12, 15, MissionState::Ready, "(12/15)", .8f},
                 {0, 0, MissionState::Ready, "(0/0)", 1.f}};
    for (auto& c : cases) {
        EXPECT_EQ(SlotMission::CountText(c.count, c.target, c.state), c.text);
        EXPECT_NEAR(SlotMission::CountFraction(c.count, c.target, c.state), c.bar, 1e-6);
    }
    using T = ObjectiveType;
    // A Check objective is done or not done, so its text ignores the count and the target of 5 and
    // goes by the state alone.
    EXPECT_EQ(SlotPeriodMissionDetail::CountText(T::Check, 0, 5, MissionState::Ready), "0/1");
    EXPECT_EQ(SlotPeriodMissionDetail::CountText(T::Check, 0, 5, MissionState::Clear), "1/1");
    // The text keeps a count above its target, but the bar stops at 1.
    EXPECT_EQ(SlotPeriodMissionDetail::CountText(T::Count, 15, 10, MissionState::Ready), "15/10");
    EXPECT_EQ(SlotPeriodMissionDetail::CountFraction(T::Count, 15, 10, MissionState::Ready), 1.f);
    EXPECT_EQ(SlotPeriodMissionDetail::CountFraction(T::Count, 4, 0, MissionState::Ready), 1.f);
}

class PeriodMissionDataTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PeriodMissionDataSet::InitModel(Json::parse(R"({"period_mission":{
          "model":[{"id":1,"title_locale_key":"T"}],
          "model_detail":[{"period_mission_id":1,"day":1,"id":1,"reward_score":10},
                          {"period_mission_id":1,"day":3,"id":1,"reward_score":15},
                          {"period_mission_id":1,"day":7,"id":1,"reward_score":5}],
          "model_score":[{"period_mission_id":1,"id":1,"score":10},{"period_mission_id":1,"id":2,"score":30}]}})"));
    }
    void TearDown() override {
        PeriodMissionDataSet::InitModel(Json::parse("{}"));
        EngineTest::TearDown();
    }
    // Replaces the player's run with one starting startOffset seconds from now, so a negative
    // offset means it has already begun. The run lasts seven days, and got is the id of the last
    // score step claimed, 0 for none. The doubled braces are fmt's escape for literal ones.
    static void run(int64_t startOffset, int score, int got) {
        int64_t start = foundation::TimeControl::getCurrentServerTime() + startOffset;
        PeriodMissionDataSet::SetPlayerMission(Json::parse(
            fmt::format(R"([{{"period_mission_id":1,"start_at":{},"end_at":{},"score":{},"get_score_id":{}}}])", start,
                        start + 7 * 86400, score, got)));
    }
};

// The day is the elapsed seconds divided by 86400, rounded toward zero, plus 1, and at most 7. So
// 86390 seconds is still day 1 and 86400 is day 2. A start 3600 seconds ahead rounds to 0 and
// gives day 1, while one a full day ahead gives -1 + 1 = 0.
TEST_F(PeriodMissionDataTest, TheDayCountsWholeSpansFromTheRunsOwnStart) {
    struct Case {
        int64_t offset;
        int day;
    } cases[] = {{-1, 1}, {-86390, 1}, {-86400, 2}, {-2 * 86400 - 5, 3}, {-30 * 86400, 7}, {3600, 1}, {-1 + 86401, 0}};
    for (auto& c : cases) {
        run(c.offset, 0, 0);
        EXPECT_EQ(PeriodMissionDataSet::GetPlayerMission(1)->GetCurrentDay(), c.day) << c.offset;
    }
    // The reward scores of the three details add up to 10 + 15 + 5 = 30, the same as the last
    // score step.
    EXPECT_EQ(PeriodMissionDataSet::GetTotalScore(1), 30);
}

TEST_F(PeriodMissionDataTest, TheRedDotLightsForADayReachedOrTheNextScoreStepOnly) {
    run(-86400 - 10, 5, 0);  // day 2
    PeriodMissionDataSet::SetPlayerDetail(
        Json::parse(R"([{"period_mission_id":1,"day":3,"detail_id":1,"state":"CanClear"}])"));
    EXPECT_FALSE(PeriodMissionDataSet::IsReddot(1));  // a locked day never lights it
    // The day 3 detail stored above is still CanClear and its day is now open, but setting the run
    // does not refresh the dot either, so it stays off until UpdateReddot.
    run(-2 * 86400 - 10, 5, 0);                       // day 3
    PeriodMissionDataSet::SetPlayerDetail(
        Json::parse(R"({"period_mission_id":1,"day":1,"detail_id":1,"state":"Clear"})"));
    EXPECT_FALSE(PeriodMissionDataSet::IsReddot(1));  // a single object recomputes nothing
    PeriodMissionDataSet::UpdateReddot();
    EXPECT_TRUE(PeriodMissionDataSet::IsReddot(1));
    // The array form refreshes the dot itself, so no UpdateReddot call is needed before the check.
    // With day 3 at Clear and a score of 5 below the first step's 10, nothing lights it.
    PeriodMissionDataSet::SetPlayerDetail(
        Json::parse(R"([{"period_mission_id":1,"day":3,"detail_id":1,"state":"Clear"}])"));
    EXPECT_FALSE(PeriodMissionDataSet::IsReddot(1));
    run(-2 * 86400 - 10, 10, 0);  // step 1 reached
    PeriodMissionDataSet::UpdateReddot(1);
    EXPECT_TRUE(PeriodMissionDataSet::IsReddot(1));
    // Only the step after the claimed one is compared: step 2 needs 30 and the score is 20. Step 1
    // is also covered by that score but must not light the dot again.
    run(-2 * 86400 - 10, 20, 1);  // step 1 claimed, step 2 not reached
    PeriodMissionDataSet::UpdateReddot(1);
    EXPECT_FALSE(PeriodMissionDataSet::IsReddot(1));
}

}  // namespace

}  // namespace pass_and_period_data_test
