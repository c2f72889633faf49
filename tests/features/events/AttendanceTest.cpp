// Attendance's rules: the calendars and days from the table, the player's rows from a reply (none without them),
// the first days' claimable day by game days since the account was made, their unlock by an objective, the looks of
// the days, the rewards of a counted day, and the events logged for the attendance count; and the table of a new turn
// taken while the game runs, or the old one kept when it does not come.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/events/daily/logic/AttendanceLogic.h"
#include "features/events/daily/screens/attendance/AttendancePopups.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/ScriptedGuildServer.h"
#include "foundation/core/CSave.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"

namespace attendance_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;
using D = AttendanceDataSet;

namespace {

// 2027-01-15 10:00 at the servers (UTC+8): a game day that began at 06:00.
constexpr int64_t kNow = 1'799'978'400;
// A game day turns at 06:00, which is kNow - 4 * kHour, so offsets in these units put a moment on
// one side of that edge or the other.
constexpr int64_t kHour = 3600, kDay = 24 * kHour;

// The data sets and clocks used here are static, so each test starts from this table and this
// moment, and gives both back in TearDown.
class AttendanceTest : public testing::Test {
protected:
    void SetUp() override {
        // The manual clock is set in milliseconds and an offset in minutes, while TimeControl
        // below takes the same moment in seconds and its zone in hours. Both must name the same
        // instant, or the days would be reckoned from two clocks.
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTimezone(8);
        TimeControl::setServerTime(kNow);
        D::ResetPlayer();
        // The rows are uneven on purpose: two Normal calendars, a type that is no known name,
        // first-days rows out of day order (2, 1, 3), and a first-days calendar 3 that has neither
        // an unlock nor days.
        D::InitModel(Json::parse(R"({"attendance_model_set":{
            "attendance_model":[{"id":2,"type":"Normal","period":7,"reward_type":"Cash","reward_value":500},
                                {"id":5,"type":"Normal","period":3},{"id":12,"type":"whatever","event_type":12}],
            "attendance_item_model":[{"attendance_id":5,"idx":1,"reward_type":"Mana","reward_value":10},
                                     {"attendance_id":5,"idx":2,"reward_type":"Cash","reward_value":20},
                                     {"attendance_id":5,"idx":3,"reward_type":"Cash","reward_value":30}],
            "attendance_newbie_model":[{"id":1,"unlock_type":"NONE"},{"id":2,"unlock_type":"PlayerLevelTotal","unlock_value":30},
                                       {"id":3}],
            "attendance_newbie_item_model":[{"attendance_id":1,"day":2,"reward_value":20},{"attendance_id":1,"day":1,"reward_value":10},
                                            {"attendance_id":1,"day":3,"reward_value":30},{"attendance_id":2,"day":1}]}})"));
    }
    void TearDown() override {
        D::clear();
        PlayerDataSet::reset();
        TimeControl::reset();
        engine::Clock::install(nullptr);
    }
    // Sets when the account was made, in seconds. NewbieEndDay takes only a calendar id, so this
    // reaches it through the player's data.
    void createdAt(int64_t t) {
        PlayerDataSet::updatePlayer(Json::parse(R"({"id":1,"create_at":)" + std::to_string(t) + "}"));
    }
    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(AttendanceTest, TheTableGivesCalendarsDaysAndTheLastNormalCalendar) {
    // The value is the calendar's id and not its place in the table: ids 2 and 5 are both Normal,
    // and the later row wins.
    EXPECT_EQ(D::normalAttendanceModelIdx, 5) << "the last Normal calendar of the table";
    EXPECT_EQ(D::getAttendanceModel(12)->type, AttendanceType::Event) << "an unknown type reads as an event";
    EXPECT_EQ(D::getAttendanceModel(2)->rewardType, foundation::ResultItemTarget::Cash);
    EXPECT_EQ(D::getAttendanceModel(5)->event_type, 0) << "a calendar that names no look takes the first themed one";
    EXPECT_EQ(D::getAttendanceItemModelList(5).size(), 3u);
    EXPECT_EQ(D::GetNewbieMaxDay(1), 3) << "the largest day, whatever the order";
    // Calendar 3 has a row but no days, so its largest day is 0 and not an error.
    EXPECT_EQ(D::GetNewbieMaxDay(3), 0);
    // The row leaves unlock_type out and reads the same as calendar 1, which writes NONE.
    EXPECT_EQ(D::GetNewbieModel(3)->unlockType, MissionObjective::NONE);

    // No player rows have been taken yet, and that alone makes the player a newbie; a single row
    // in the reply below ends it.
    EXPECT_TRUE(D::IsPlayerNewbie());
    D::initAndUpdateAttendance(
        Json::parse(R"({"player_attendance":[{"attendance_id":5,"cur_idx":2,"is_processed":true}]})"));
    EXPECT_FALSE(D::IsPlayerNewbie());
    EXPECT_EQ(D::refreshAt, kNow);
    // The clock does not move in this test, so the first reply's stamp would also pass the last
    // check. Zeroing it proves that a reply without rows stamps the time too.
    D::refreshAt = 0;
    D::initAndUpdateAttendance(Json::parse(R"({"result":[]})"));
    EXPECT_TRUE(D::getPlayerAttendanceList().empty()) << "a reply without rows leaves none";
    EXPECT_EQ(D::refreshAt, kNow);
}

TEST_F(AttendanceTest, TheFirstDaysOpenOneDayAGameDayAfterTheAccountWasMade) {
    // The rows come as an array here and as a single object further down; both forms are taken.
    // cur_idx is the last day claimed, so 0 means none yet.
    D::SetPlayerNewbie(Json::parse(R"([{"attendance_id":1,"cur_idx":0},{"attendance_id":3,"cur_idx":0}])"));
    // The last open day is one more than the game days passed since the account was made. Made at
    // 10:00 yesterday or at 05:59:59 today, nearly twenty hours apart, the account falls in the
    // same game day and has day 2 open. Thirty days would give 31, but calendar 1 stops at 3.
    struct Case {
        int64_t created;
        int endDay;
    } cases[] = {
        {kNow - kHour, 1},          // made this game day
        {kNow - 4 * kHour - 1, 2},  // made before 06:00 today: yesterday's game day
        {kNow - kDay, 2},
        {kNow - 30 * kDay, 3},  // never past the largest day
    };
    for (auto& c : cases) {
        createdAt(c.created);
        EXPECT_EQ(D::NewbieEndDay(1), c.endDay) << c.created;
    }
    // Made at 09:00 today, so only day 1 is open; with cur_idx 0 it can be claimed, and with
    // cur_idx 1 nothing is left until the next game day.
    createdAt(kNow - kHour);
    EXPECT_TRUE(D::CanGetNewbie(1));
    D::SetPlayerNewbie(Json::parse(R"({"attendance_id":1,"cur_idx":1})"));
    EXPECT_FALSE(D::CanGetNewbie(1)) << "today's day is claimed";
    // Twenty hours after 10:00 is exactly 06:00, so this also shows that the edge itself belongs
    // to the new day: the end day becomes 2 against a cur_idx of 1. The device's clock and the
    // server's time are moved together to stay in step.
    clock->advance(static_cast<double>(20 * kHour));
    TimeControl::setServerTime(kNow + 20 * kHour);
    EXPECT_TRUE(D::CanGetNewbie(1)) << "06:00 opens the next day";
    EXPECT_FALSE(D::CanGetNewbie(3)) << "a calendar without days";
    EXPECT_FALSE(D::CanGetNewbie(2)) << "no row for it";

    EXPECT_TRUE(D::IsNewbiePassUnlock(1));
    EXPECT_FALSE(D::IsNewbiePassUnlock(2)) << "an objective never counted";
    // The count equals the unlock_value of 30, so reaching the value is enough and passing it is
    // not needed.
    MissionDataSet::SetPlayerMissionCount(Json::parse(R"({"objective":"PlayerLevelTotal","total_count":30})"));
    EXPECT_TRUE(D::IsNewbiePassUnlock(2));
}

TEST_F(AttendanceTest, DayLooksRewardsAndLoggedCounts) {
    // With cur 6, the ordinary days 4 and 6 look claimed (1) and 7 and 8 unclaimed (0), while days
    // 5 and 10 have looks of their own, 3 once claimed and 2 before. The first days know no such
    // special days: 1 is claimed, 0 is open up to newbieEnd, and 2 lies past it, as day 10 does
    // with an end of 9 and day 8 with an end of 7.
    struct Look {
        int idx, cur, ordinary, newbieEnd, newbie;
    } looks[] = {{4, 6, 1, 9, 1}, {5, 6, 3, 9, 1}, {6, 6, 1, 9, 1}, {7, 6, 0, 9, 0}, {10, 6, 2, 9, 2}, {8, 6, 0, 7, 2}};
    for (auto& l : looks) {
        EXPECT_EQ(SlotAttendanceReward::LookOf(l.idx, l.cur), l.ordinary) << l.idx;
        EXPECT_EQ(SlotAttendanceNewbie::LookOf(l.idx, l.cur, l.newbieEnd), l.newbie) << l.idx;
    }
    auto model = D::getAttendanceModel(5);
    // The row is made by hand and never stored, since RewardLines works from the calendar and the
    // row it is given. With cur_idx 2 it gives the reward of day 2 alone, which is 20.
    PlayerAttendance row;
    row.attendance_id = 5;
    row.cur_idx = 2;
    auto lines = PopupAttendanceNew::RewardLines(*model, row);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->amount, 20);
    // Calendar 5 has a period of 3, so this is its last day, and the calendar's own reward follows
    // the day's as a second line.
    row.cur_idx = 3;
    lines = PopupAttendanceNew::RewardLines(*model, row);
    ASSERT_EQ(lines.size(), 2u) << "the period reached adds the final reward";
    EXPECT_EQ(lines[1]->target, model->rewardType);

    D::SetPlayerNewbie(Json::parse(R"({"attendance_id":1,"cur_idx":2})"));
    // Days 1 and 2 give 10 + 20; day 3 is not claimed and stays out, or the total would be 60.
    EXPECT_EQ(PopupAttendanceNewbie::ClaimedTotal(1), 30);

    // The named counts are not one unbroken range: 8 has no event although 7 and 10 have one. A
    // count without an event gives an empty name.
    for (auto [count, name] : std::vector<std::pair<int, std::string>>{{0, ""},
                                                                       {1, "attendance_1"},
                                                                       {7, "attendance_7"},
                                                                       {8, ""},
                                                                       {10, "attendance_10"},
                                                                       {14, "attendance_14"},
                                                                       {15, ""}})
        EXPECT_EQ(AttendanceLogic::attendanceEventName(count), name);
}

TEST_F(AttendanceTest, TheFinalRewardShowsASkinOrOddsWhereADayOfTheFirstDaysOnlyNamesItsReward) {
    using T = foundation::ResultItemTarget;
    // This table replaces the one from SetUp. Its two days carry rewards that open a skin or odds
    // screen when they are a calendar's final reward, so the two paths can be compared.
    D::InitModel(Json::parse(R"({"attendance_model_set":{"attendance_newbie_model":[{"id":1}],
        "attendance_newbie_item_model":[{"attendance_id":1,"day":1,"reward_type":"HeroSkin","reward_id":4},
                                        {"attendance_id":1,"day":2,"reward_type":"RandomResource","reward_id":6}]}})"));
    // Skins lead to the skin's screen, and random heroes and resources to their odds. A random
    // familiar has no odds screen here and falls back to the plain reward info, as cash does.
    struct Case {
        T target;
        UI::Type last;
    } cases[] = {
        {T::CaptainSkin, UI::Type::PopupShopSkinInfo},          {T::HeroSkin, UI::Type::PopupShopSkinInfo},
        {T::RandomHeroCondition, UI::Type::ResultItemRateHero}, {T::RandomResource, UI::Type::ResultItemRateEnum},
        {T::RandomFamiliarCondition, UI::Type::RewardInfo},     {T::Cash, UI::Type::RewardInfo}};
    for (auto& c : cases)
        EXPECT_EQ(PopupAttendanceNew::LastRewardScreenOf(c.target, 4).first, c.last) << engine::enumName(c.target);
    // Day 1 is a HeroSkin and day 2 a RandomResource, yet both open the plain info, with the
    // reward handed over under the key "target".
    for (int day : {1, 2}) {
        auto [type, param] = SlotAttendanceNewbie::DayInfoScreenOf(1, day);
        EXPECT_EQ(type, UI::Type::RewardInfo) << day;
        ASSERT_TRUE(param);
        EXPECT_EQ(param->get<T>("target"), D::GetNewbieItemModel(1, day)->rewardType);
    }
    // A missing day is told by the empty parameter, not by the screen type, so a caller has to
    // look at the second value before opening anything.
    EXPECT_FALSE(SlotAttendanceNewbie::DayInfoScreenOf(1, 3).second) << "no such day, nothing opens";
}

/// The scripted servers at a game day of the player 7, signed in with the event calendar 12 about to end.
class AttendanceTableTest : public testing_support::ScriptedGuildServerTest {
protected:
    // The running turn of calendar 12 ends an hour after the sign-in. A day later it is over and
    // the next turn, which starts at that same end, is under way.
    static constexpr int64_t kTurnEnd = kNow + kHour, kNextTurnEnd = kNow + 15 * kDay;
    // The table is picked from the list by its key. Its checksum, 42, is what the cached one is
    // compared with.
    static constexpr const char* kList = R"({"model":[{"key":"gvg","checksum":5},{"key":"attendance","checksum":42}]})";

    void SetUp() override {
        ScriptedGuildServerTest::SetUp();
        // Counts the popups instead of showing them and leaves their callback unrun.
        foundation::Comm::hooks().showSystemPopup = [this](const std::string&, std::function<void()>) { ++popups; };
        signIn();
    }
    void TearDown() override {
        // The hook is global and holds this fixture, so it must go before the fixture does.
        foundation::Comm::hooks().showSystemPopup = nullptr;
        AttendanceLogic::clear();
        D::clear();
        foundation::CSave::deleteChecksum("attendance");
        ScriptedGuildServerTest::TearDown();
    }
    // A table whose calendar 12 runs from start to end. The two times are the only difference
    // between one turn and the next, so end_at tells which table is held.
    static std::string table(int64_t start, int64_t end) {
        return R"({"attendance_model_set":{"attendance_model":[{"id":2,"type":"Normal","period":7},
            {"id":12,"type":"Event","period":7,"start_at":)" +
               std::to_string(start) + R"(,"end_at":)" + std::to_string(end) + R"(}],
            "attendance_item_model":[{"attendance_id":12,"idx":1,"reward_type":"Cash","reward_value":80}]}})";
    }
    /// The sign-in of the day: its table, the player's rows, and the servers' next turn ready.
    void signIn() {
        // Clearing the logic also forgets the waiters and the day's question of an earlier
        // sign-in, so this can be called again within one test.
        AttendanceLogic::clear();
        D::clear();
        TimeControl::setServerTime(kNow);
        D::InitModel(Json::parse(table(kTurnEnd - 14 * kDay, kTurnEnd)));
        D::initAndUpdateAttendance(Json::parse(R"({"player_attendance":[{"attendance_id":2,"cur_idx":6},
            {"attendance_id":12,"cur_idx":5}]})"));
        // With 42 still cached the list would look unchanged and the download would be skipped.
        foundation::CSave::deleteChecksum("attendance");
        // The request counts start again from 0 with each sign-in.
        sent.clear();
        replies["model/list"] = {200, kList};
        replies["model/detail"] = {200, table(kTurnEnd, kNextTurnEnd)};
    }
    // Each call adds one waiter, so settled tells how many have been let go on, whether or not a
    // request was sent.
    void ask() {
        AttendanceLogic::takeTableOfTheDay([this] { ++settled; });
    }
    int settled = 0, popups = 0;
};

TEST_F(AttendanceTableTest, OnceADayTheNextTurnsTableReplacesTheCalendarsAndKeepsThePlayersRows) {
    ask();
    settle();
    EXPECT_EQ(count("model/list"), 0) << "the sign-in brought the day's table";
    EXPECT_EQ(settled, 1);

    TimeControl::setServerTime(kNow + kDay);
    ask();
    // The second call comes before any reply and joins the question under way: one request is sent
    // and both waiters run, bringing settled from 1 to 3.
    ask();
    settle();
    EXPECT_EQ(count("model/list"), 1) << "one question for both";
    EXPECT_EQ(count("model/detail"), 1);
    EXPECT_EQ(fields["key"], "attendance");
    EXPECT_EQ(settled, 3);
    EXPECT_EQ(D::getAttendanceModel(12)->end_at, kNextTurnEnd) << "the next turn's calendar";
    EXPECT_EQ(D::getPlayerAttendance(12)->cur_idx, 5) << "the player's rows wait for the servers' own";
    EXPECT_FALSE(D::IsPlayerNewbie());
    // The version went from 0 at the sign-in to 1, one step for the one table replaced.
    EXPECT_EQ(D::tableVersion, 1);
    EXPECT_EQ(foundation::CSave::getModelChecksum("attendance"), 42) << "cached as a sign-in caches it";
    ask();
    settle();
    EXPECT_EQ(count("model/list"), 1) << "once a day";

    // A new day asks for the list again, but its 42 now equals the cached checksum, so the held
    // table stays and its version with it.
    TimeControl::setServerTime(kNow + 2 * kDay);
    ask();
    settle();
    EXPECT_EQ(count("model/list"), 2);
    EXPECT_EQ(count("model/detail"), 1) << "an unchanged checksum is not fetched";
    EXPECT_EQ(D::tableVersion, 1);

    // Asked on the day after, and answered only after a new sign-in: the earlier session's waiters are not run.
    TimeControl::setServerTime(kNow + 3 * kDay);
    ask();
    AttendanceLogic::clear();
    settle();
    // One waiter on the sign-in's day, two on the next, one more that same day and one on the day
    // after make five; the sixth was dropped by the clear.
    EXPECT_EQ(settled, 5);
    EXPECT_EQ(popups, 0);
    // Dropping the waiters must not leave the server's loading state switched on.
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
}

TEST_F(AttendanceTableTest, ATableThatDoesNotComeLeavesTheCalendarsQuietlyAndIsAskedAgain) {
    // Each row fails at a later point than a bare refusal of the list: the key not found, the
    // download refused, then replies of status 200 whose content is no usable table.
    struct Failure {
        const char* name;
        std::pair<int, std::string> list, detail;
    } failures[] = {
        {"the list refused", {500, R"({"message":"internal"})"}, {200, table(kTurnEnd, kNextTurnEnd)}},
        {"no such table in the list", {200, R"({"model":[{"key":"gvg","checksum":5}]})"}, {200, ""}},
        {"the download refused", {200, kList}, {406, R"({"message":"not_found_model"})"}},
        {"a table without its calendars", {200, kList}, {200, R"({"attendance_model_set":{"attendance_model":[]}})"}},
        {"a table of another shape", {200, kList}, {200, R"({"attendance_model_set":[1,2]})"}},
        {"rows of another kind", {200, kList}, {200, R"({"attendance_model_set":{"attendance_model":[{"id":"x"}]}})"}},
    };
    expectErrors();  // the transport's lines of the refusals
    for (auto& f : failures) {
        SCOPED_TRACE(f.name);
        signIn();
        // Both counters belong to the fixture and would carry over from the round before.
        settled = popups = 0;
        replies["model/list"] = f.list;
        replies["model/detail"] = f.detail;
        TimeControl::setServerTime(kNow + kDay);
        ask();
        settle();
        EXPECT_EQ(settled, 1) << "the waiter goes on with the old table";
        EXPECT_EQ(D::getAttendanceModel(12)->end_at, kTurnEnd) << "the old table stays";
        EXPECT_EQ(D::getAttendanceItemModelList(12).size(), 1u);
        EXPECT_EQ(D::getPlayerAttendance(12)->cur_idx, 5);
        EXPECT_EQ(D::tableVersion, 0);
        // Were 42 stored after a failure, the next question would find the checksum unchanged and
        // the old table would stay for good.
        EXPECT_NE(foundation::CSave::getModelChecksum("attendance"), 42) << "nothing cached";
        EXPECT_EQ(popups, 0) << "a question the player did not ask is not told";

        // The day has not moved on. A failed question does not use up the day as a successful one
        // does, so the servers' good replies are asked for at once.
        replies["model/list"] = {200, kList};
        replies["model/detail"] = {200, table(kTurnEnd, kNextTurnEnd)};
        ask();
        settle();
        // One list request failed and one succeeded in this round.
        EXPECT_EQ(count("model/list"), 2) << "asked again";
        EXPECT_EQ(D::getAttendanceModel(12)->end_at, kNextTurnEnd);
    }
}

}  // namespace

}  // namespace attendance_test
