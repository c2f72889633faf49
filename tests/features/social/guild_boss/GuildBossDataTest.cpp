// The guild boss's records and data set: the tables' grade fallback, the level and grade growth of the boss, the
// texts the replies carry (seats, used heroes, rank, season state) and the ranking order; the page's countdowns.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/screens/PageGuildBoss.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/TimeControl.h"

namespace guild_boss_data_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;

namespace {

// Server time in seconds; the fixture and the tests write their times as offsets from it, so no
// result depends on the day the tests run.
constexpr int64_t kNow = 1'800'000'000;

/// Grades 1 to 4 of one grade set; reward rows for the same grades.
const char* kTables = R"({"guild_boss_model_set":{
  "const":{"max_ticket":2,"torch_power":0.2,"torch_cost":1,"join_member_count":3,"battle_time":60},
  "model":[{"id":1,"monster_grade_id":5}],
  "monster_grade":[{"id":5,"grade":1,"monster_id":11,"need_purify":4},{"id":5,"grade":2,"monster_id":12,"need_purify":6},
                   {"id":5,"grade":3,"monster_id":13,"need_purify":8},{"id":5,"grade":4,"monster_id":14,"need_purify":10}],
  "monster":[{"id":11,"monster_id":201,"attribute":"water","atk":"100","max_hp":"1000000"},
             {"id":12,"monster_id":202,"attribute":"","atk":"1.0E+002","max_hp":"1000"},
             {"id":13,"monster_id":203,"attribute":"Shadow","atk":"100","max_hp":"1000"},
             {"id":14,"monster_id":204,"attribute":"Wind","atk":"100","max_hp":"1000"},
             {"id":15,"monster_id":205,"attribute":"2","atk":"100","max_hp":"1000"}],
  "reward":[{"grade":1,"purify_guild_coin":5},{"grade":2,"purify_guild_coin":10},{"grade":3,"purify_guild_coin":15},
            {"grade":4,"purify_guild_coin":20}],
  "season_reward":[{"id":3,"start":4,"end":10},{"id":1,"start":1,"end":1},{"id":2,"is_percent":1,"start":1,"end":10}]}})";

// The data set, TimeControl and the installed clock are all static state shared by the whole test
// program, so SetUp fills each one and TearDown empties it again. A test that skipped this would
// see the season, boss or time another one left behind.
class GuildBossDataTest : public testing::Test {
protected:
    void SetUp() override {
        // The manual clock takes milliseconds, hence the factor of 1000, and its zone in minutes:
        // 8 * 60 is the same zone as the 8 hours given to setServerTimezone below. The two must
        // change together.
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTimezone(8);
        TimeControl::setServerTime(kNow);
        GuildBossDataSet::InitModel(Json::parse(kTables));
    }
    void TearDown() override {
        GuildBossDataSet::clear();
        TimeControl::reset();
        engine::Clock::install(nullptr);
    }
    // By its times this season is always under way: started 100 s ago, in battle for 50 s, closing
    // in 1000 s. Only the state text varies, so any difference between two calls comes from the
    // state. The text is pasted into the JSON unescaped and must hold no quote.
    void season(const std::string& state) {
        GuildBossDataSet::SetGuildBossSeason(
            Json::parse(R"({"id":7,"guild_boss_id":1,"start_at":)" + std::to_string(kNow - 100) +
                        R"(,"battle_start_at":)" + std::to_string(kNow - 50) + R"(,"close_at":)" +
                        std::to_string(kNow + 1000) + R"(,"state":")" + state + "\"}"));
    }
    // Kept beside the installed copy so that a test can move the time on.
    std::shared_ptr<engine::ManualClock> clock;
};

// The page's three countdowns write the time left in the game's own forms, which count whole seconds left and
// never round a part second up: seven tenths of a second after the turn, 1:02:04.7 left reads 01:02:04.
TEST_F(GuildBossDataTest, ThePageCountdownsCountWholeSecondsLeft) {
    // From here every target has a fraction left: kNow + 3725 is 3724.7 s away, which must count
    // as 3724, or 01:02:04. Without this step, rounding up and rounding down would give the same
    // text.
    clock->advance(0.3);
    struct Case {
        const char* what;
        std::string text, expected;
    };
    // The season splits off days: 90061 whole seconds are one day of 86400 and 3661 more,
    // 01:01:01. The other two never do. The torch has minutes and seconds only, so 3725 s reads
    // 62:05, and the ticket lets its hours run on to 25. A time already passed stops at zero
    // instead of going negative.
    const Case cases[] = {
        {"the season", PageGuildBoss::SeasonTimeText(kNow + 90062),
         "1" + foundation::Locale::get("COMMON.DAY") + " 01:01:01"},
        {"the torch", PageGuildBoss::TorchTimeText(kNow + 126), "02:05"},
        {"the torch past an hour", PageGuildBoss::TorchTimeText(kNow + 3726), "62:05"},
        {"the ticket refill", PageGuildBoss::TicketTimeText(kNow + 3725), "01:02:04"},
        {"the ticket refill past a day", PageGuildBoss::TicketTimeText(kNow + 90001), "25:00:00"},
        {"a time passed", PageGuildBoss::TicketTimeText(kNow - 5), "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.what;
}

TEST_F(GuildBossDataTest, GradesWithoutARowFallBackFourAtATime) {
    struct Case {
        int grade, expected;  // 0: none
    };
    // The tables have rows for grades 1 to 4. Grade 7 lands on 7 - 4 = 3, and 9 needs two steps, 9
    // to 5 to 1. Zero and negative grades find nothing and must not wrap round to a row.
    for (auto c : {Case{1, 1}, Case{4, 4}, Case{7, 3}, Case{8, 4}, Case{9, 1}, Case{0, 0}, Case{-2, 0}}) {
        auto row = GuildBossDataSet::GetRewardModel(c.grade);
        EXPECT_EQ(row ? row->grade : 0, c.expected) << c.grade;
        auto g = GuildBossDataSet::GetMonsterGradeModel(5, c.grade);
        EXPECT_EQ(g ? g->grade : 0, c.expected) << c.grade;
    }
    EXPECT_FALSE(GuildBossDataSet::GetMonsterGradeModel(99, 1)) << "an unknown grade set has no rows";
    // Season rewards are listed by id.
    auto rows = GuildBossDataSet::GetSeasonRewardModelList();
    // The table lists these rows as 3, 1, 2, so the order checked here is not simply the order
    // they were read in.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->id, 1);
    EXPECT_EQ(rows[2]->id, 3);
}

TEST_F(GuildBossDataTest, TheBossGrowsEveryFourGradesAndEveryFiveLevels) {
    BBNumber base(1000000);
    // The arguments after the base are grade, then level. Grade 5 has passed one grade step (1.1)
    // and level 7 one level step (1.5), so 1,000,000 becomes 1,650,000.
    EXPECT_NEAR(GuildBossDataSet::GetGuildBossHp(base, 5, 7).toDouble(), 1650000.0, 1.0);
    // Grade 3 and level 4 are the last values before a step, so they must still give the same
    // health as the very start.
    EXPECT_EQ(GuildBossDataSet::GetGuildBossHp(base, 3, 4).toDouble(),
              GuildBossDataSet::GetGuildBossHp(base, 0, 1).toDouble());
    EXPECT_NEAR(GuildBossDataSet::GetGuildBossHp(base, 1, 5).toDouble(), 1500000.0, 1.0);
    // Attack takes its steps at the same points, grade 4 and level 5, but with factors of its own.
    EXPECT_NEAR(GuildBossDataSet::GetGuildBossAtk(BBNumber(100), 4, 5).toDouble(), 100 * 1.1 * 1.2, 0.01);
    EXPECT_NEAR(GuildBossDataSet::GetGuildBossAtk(BBNumber(100), 3, 4).toDouble(), 100.0, 0.001);
}

TEST_F(GuildBossDataTest, MonsterRowsReadTheirElementAndBigNumbers) {
    EXPECT_EQ(GuildBossDataSet::GetMonsterModel(11)->attribute, foundation::Attribute::Water);
    EXPECT_EQ(GuildBossDataSet::GetMonsterModel(12)->attribute, foundation::Attribute::Fire) << "empty: Fire";
    EXPECT_EQ(GuildBossDataSet::GetMonsterModel(13)->attribute, foundation::Attribute::Fire) << "unknown: Fire";
    EXPECT_EQ(GuildBossDataSet::GetMonsterModel(14)->attribute, foundation::Attribute::Wind);
    EXPECT_EQ(GuildBossDataSet::GetMonsterModel(15)->attribute, foundation::Attribute::Fire) << "a number: Fire";
    // The table writes this one as the text 1.0E+002, so exponent notation with a padded exponent
    // has to be read as well as plain digits.
    EXPECT_EQ(GuildBossDataSet::GetMonsterModel(12)->atk.toDouble(), 100.0);
    EXPECT_EQ(GuildBossDataSet::GetMonsterModel(11)->maxHp.toDouble(), 1000000.0);
}

TEST_F(GuildBossDataTest, RepliesGiveSeatsUsedHeroesAndTheRank) {
    GuildBossDataSet::SetGuildBoss(Json::parse(
        R"({"current_grade":2,"join_member_0":{"player_id":4},"join_member_1":{"player_id":0},
            "join_member_2":{"player_id":9},"join_member_3":{"player_id":6}})"));
    auto boss = GuildBossDataSet::GetGuildBoss();
    ASSERT_EQ(boss->joinMemberList.size(), 3u) << "as many seats as the settings have, never the fourth";
    // Seat 1 is free, with player id 0, but still takes up its index; dropping it would move
    // player 9 to index 1.
    EXPECT_EQ(boss->joinMemberList[2]->player_id, 9);

    struct Case {
        const char* json;
        std::vector<int> heroes;
    };
    // Doubled and trailing spaces must not produce an extra hero of id 0, and a missing field
    // counts the same as an empty one.
    for (auto& c : {Case{R"({"battle_hero":"12 7"})", {12, 7}}, Case{R"({"battle_hero":"3  5 "})", {3, 5}},
                    Case{R"({"battle_hero":""})", {}}, Case{R"({})", {}}}) {
        GuildBossDataSet::SetPlayerGuildBoss(Json::parse(c.json));
        EXPECT_EQ(GuildBossDataSet::GetPlayerGuildBoss()->battleHeroList, c.heroes) << c.json;
    }
    Party party;
    // One shared hero is enough: the party has 7 but not 12.
    party.heroMap[2] = 7;
    GuildBossDataSet::SetPlayerGuildBoss(Json::parse(R"({"battle_hero":"12 7","ticket":2})"));
    EXPECT_TRUE(GuildBossDataSet::GetPlayerGuildBoss()->IsContainsBattleHero(party));
    // Full because the 2 tickets in the reply equal max_ticket in the tables.
    EXPECT_TRUE(GuildBossDataSet::GetPlayerGuildBoss()->IsMaxTicket());

    // The cases run in order on one static value: after 12, the unreadable text has to write 0,
    // not leave the old rank standing.
    for (auto [text, rank] : {std::pair{R"("12")", 12}, {R"("x3")", 0}, {"null", 0}, {"15", 15}}) {
        GuildBossDataSet::SetMyGuildRanking(Json::parse(text));
        EXPECT_EQ(GuildBossDataSet::MyGuildRanking, rank) << text;
    }
    GuildBossDataSet::SetGuildBoss(Json());
    EXPECT_FALSE(GuildBossDataSet::GetGuildBoss()) << "a reply without the boss clears it";
    EXPECT_FALSE(GuildBossDataSet::IsTorchActive());
}

TEST_F(GuildBossDataTest, TheSeasonStateDecidesBeforeItsTimes) {
    season("running");
    auto s = GuildBossDataSet::GetGuildBossSeason();
    EXPECT_TRUE(s->IsRunning());
    EXPECT_FALSE(s->IsPrepare()) << "a running season is never preparing";
    EXPECT_FALSE(s->IsClosed());
    season("Finished");
    s = GuildBossDataSet::GetGuildBossSeason();
    // The state reads as not started, yet the season counts as closed although its closing time is
    // still 1000 s ahead.
    EXPECT_EQ(s->state, GuildBossSeason::SeasonState::notStarted);
    EXPECT_TRUE(s->IsClosed());
    season("waiting");
    EXPECT_FALSE(GuildBossDataSet::GetGuildBossSeason()->IsRunning());
    season("2");
    EXPECT_EQ(GuildBossDataSet::GetGuildBossSeason()->state, GuildBossSeason::SeasonState::notStarted)
        << "a number names no state";
    EXPECT_TRUE(GuildBossDataSet::GetGuildBossSeason()->IsClosed());
    season("RUNNING");
    EXPECT_TRUE(GuildBossDataSet::GetGuildBossSeason()->IsRunning()) << "the name in any case";
}

TEST_F(GuildBossDataTest, TheMonstersGradeRowFollowsItsGrade) {
    // The season is needed first: its boss id leads to the model row, and that row names grade set
    // 5, where the monster's grade is looked up.
    season("running");
    GuildBossDataSet::SetGuildBossMonster(Json::parse(R"({"grade":2,"purify_count":3})"));
    auto monster = GuildBossDataSet::GetGuildBossMonster();
    EXPECT_EQ(monster->GetGradeModel()->need_purify, 6);
    // This writes to the data set's own record, which is why GetCurrentBossNeedPurifyCount below
    // sees the change too.
    monster->grade = 5;  // falls back to grade 1
    EXPECT_EQ(monster->GetGradeModel()->need_purify, 4);
    EXPECT_EQ(monster->GetModel()->id, 11);
    EXPECT_EQ(GuildBossDataSet::GetCurrentBossNeedPurifyCount(), 4);
    auto infos = GuildBossDataSet::MakeGuildBossInfo();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0]->m_unitType, CombatUnitType::guildraid_boss);
    // Only the table row falls back; the unit made for the fight keeps the real grade, 5.
    EXPECT_EQ(infos[0]->m_unitGrade, 5);
    // Four of the five monsters: no grade row names monster 15.
    EXPECT_EQ(GuildBossDataSet::GetMonsterModelListBySeason().size(), 4u);
}

TEST_F(GuildBossDataTest, TheRankingKeepsTheReplysOrderOnTies) {
    GuildBossDataSet::SetJoinMemberBattleInfo(Json::parse(
        R"([{"player_id":1,"total_purify_count":3},{"player_id":2,"total_purify_count":9},
            {"player_id":3,"total_purify_count":3},{"player_id":4,"total_purify_count":9}])"));
    std::vector<int> order;
    for (auto& r : GuildBossDataSet::GetMemberBattleInfoRank()) order.push_back(r->player_id);
    // Players 2 and 4 tie on 9, and 1 and 3 on 3. Each pair stays in the order of the reply, so
    // the sort has to be a stable one.
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
    GuildBossDataSet::SetJoinMemberBattleInfo(Json());
    EXPECT_TRUE(GuildBossDataSet::GetMemberBattleInfoRank().empty());
}

TEST_F(GuildBossDataTest, TheManualRefreshRestsFiveSeconds) {
    EXPECT_TRUE(GuildBossDataSet::CanRefresh);
    GuildBossDataSet::Refresh();
    EXPECT_FALSE(GuildBossDataSet::CanRefresh);
    // A bound instead of exactly 5, so the check holds even if the first second has already been
    // counted off.
    EXPECT_GE(GuildBossDataSet::RefreshTimer().getRemainCount(), 4);
    // Called by hand in place of waiting out the timer. It also puts the static flag back, which
    // the first line of this test relies on.
    GuildBossDataSet::OnCompleteRefreshTimer();
    EXPECT_TRUE(GuildBossDataSet::CanRefresh);
}

}  // namespace

}  // namespace guild_boss_data_test
