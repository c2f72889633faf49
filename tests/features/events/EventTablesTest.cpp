// The event table set and the rules read off it: weights and repeated keys, a damaged set, the player's states that
// a load empties, growth buffs, boosts, ranking rows, achievement slots and the short event's days and rewards.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "support/EventTestData.h"

namespace event_tables_test {

using namespace features;
using engine::Json;
using foundation::TimeControl;

namespace {

// Whole seconds. The manual clock takes milliseconds, so it is set to this value times 1000, and
// the event windows below are written as offsets from it.
constexpr int64_t kNow = 1767225600;  // 2026-01-01 00:00 UTC, 08:00 in the server's zone

using testing_support::event;
using testing_support::eventSet;

// EventDataSet, TimeControl and MM are used through static calls, so their state outlives a test
// object. The fixture therefore empties them on both sides of each test, and a test loads just the
// tables it names.
class EventTablesTest : public ::testing::Test {
protected:
    // The manual clock goes in before TimeControl is given the server time, and both start at the
    // same second. Later a test moves this clock alone and the event days follow, so the two must
    // agree from the start.
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 0);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTimezone(8);
        TimeControl::setServerTime(kNow);
        foundation::MM::reset();
        EventDataSet::clear();
    }
    // The data and the server time are dropped while the manual clock is still installed; the
    // clock itself is taken out last.
    void TearDown() override {
        EventDataSet::clear();
        foundation::MM::reset();
        TimeControl::reset();
        engine::Clock::install(nullptr);
    }
    // Takes event rows already joined by commas, wraps them as the reply's "event" array and hands
    // that to EventLoaded the way a response would arrive. An empty string gives an empty array,
    // which is how a test gets a calendar without events.
    void calendar(const std::string& rows) {
        foundation::Response res;
        res.json = Json::parse("{\"event\":[" + rows + "]}");
        EventDataSet::EventLoaded(res);
    }
    // Kept by the fixture so that a test can move time after SetUp, as the short event's day count
    // does.
    std::shared_ptr<engine::ManualClock> clock;
};

TEST_F(EventTablesTest, WeightsCountEveryRowReadAndARepeatedSlotKeepsTheLaterRowInItsPlace) {
    // Three rows share id 1, and the third repeats slot 1. The second has a reward kind that
    // cannot be read, yet it must still load and still weigh.
    EventDataSet::InitModel(Json::parse(eventSet({{"miniGame_roulette_model", R"([
        {"id":1,"slot_id":1,"weight":10,"reward_type":"Cash","reward_id":0,"reward_value":5},
        {"id":1,"slot_id":2,"weight":5,"reward_type":"nonsense","reward_id":0,"reward_value":6},
        {"id":1,"slot_id":1,"weight":30,"reward_type":"Magicite","reward_id":0,"reward_value":7}])"}})));
    // The total is summed over the rows as they are read, 10 + 5 + 30 = 45. Summing the two cells
    // that remain would give 5 + 30 = 35, because the first row of slot 1 has been replaced by
    // then.
    EXPECT_EQ(EventDataSet::GetMiniGameRouletteTotalWeight(1), 45);
    // An id without rows weighs 0.
    EXPECT_EQ(EventDataSet::GetMiniGameRouletteTotalWeight(2), 0);
    auto cells = EventDataSet::getMiniGameRoulette(1);
    // A fatal check, as the next lines index both cells.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->reward_value, 7) << "slot 1 keeps its place with the later row";
    EXPECT_EQ(cells[1]->rewardType, foundation::ResultItemTarget::None) << "an unknown kind reads as None";
    EXPECT_EQ(EventDataSet::getMiniGameRoulette(1, 9), nullptr);
}

TEST_F(EventTablesTest, ALoadEmptiesThePlayersSideAndADamagedSetKeepsThePreviousTables) {
    EventDataSet::InitModel(Json::parse(eventSet({{"short_model", R"([{"id":4,"mini_game_type":"Bingo"}])"}})));
    // The opened cells come as one text parted by spaces. The double space before 12 must not add
    // an empty or zero entry, so the list is exactly 3, 7, 12.
    EventDataSet::SetPlayerShort(Json::parse(R"({"contents_id":4,"obj_opened":"3 7  12"})"));
    EventDataSet::SetPlayerSeasonalShop(Json::parse(R"([{"contents_id":1,"shop_id":2,"buy_count":3}])"));
    EventDataSet::SetPlayerShortTrading(Json::parse(R"([{"contents_id":4,"floor":1,"reward_1":true}])"));
    EXPECT_EQ(EventDataSet::_playerEventShort->obj_opened, (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(EventDataSet::GetPlayerEventSeasonalShop(1, 2)->buy_count, 3);

    // This load throws, and the checks after it show what a failed load must leave alone: the
    // short row read earlier and the player's state. So nothing may be replaced or emptied before
    // the whole set has been read.
    EXPECT_THROW(EventDataSet::InitModel(Json::parse(eventSet({}, "short_bingo_model"))), engine::GameError);
    EXPECT_EQ(EventDataSet::getShortModel(4)->shortMiniGameType, ShortMiniGameType::Bingo) << "kept whole";
    EXPECT_NE(EventDataSet::_playerEventShort, nullptr);

    // A good set replaces everything, even when it holds no rows. Row 4 is not merged over from
    // the earlier load, and the player's short, shop and trading states go with the old tables.
    EventDataSet::InitModel(Json::parse(eventSet({})));
    EXPECT_EQ(EventDataSet::getShortModel(4), nullptr) << "removed rows are gone";
    EXPECT_EQ(EventDataSet::_playerEventShort, nullptr);
    EXPECT_EQ(EventDataSet::GetPlayerEventSeasonalShop(1, 2), nullptr);
    EXPECT_EQ(EventDataSet::GetPlayerEventShortTrading(4, 1), nullptr) << "no other account's trades at a sign-in";
}

TEST_F(EventTablesTest, GrowthBuffsAddTheOwnedTargetHeroesGradesAndAwakenings) {
    // Seasonal row 1 ties the parts together: it names heroes 1 and 2, buff row 1 for grades and
    // buff row 2 for awakenings. Both buff rows have the same type, so one total can draw on both.
    EventDataSet::InitModel(Json::parse(eventSet(
        {{"seasonal_model", R"([{"id":1,"mini_game_type":"Oven","target_hero_id":"1 2","normal_growth_buff_id":1,
                                  "awaken_growth_buff_id":2,"shop_product_id":"1001  1002"}])"},
         {"seasonal_buff_model", R"([{"id":1,"buff_type":"ReturnMagicite","value":"0.01 0.02 0.03"},
                                     {"id":2,"buff_type":"ReturnMagicite","value":"0.1 0.2 0.3 0.4 0.5 0.6 0.7"}])"}})));
    auto seasonal = EventDataSet::getSeasonalModel(1);
    // The hero ids fill a fixed array of four, and places the text does not name stay 0. The
    // product ids go to a list that is as long as the text, with the double space adding nothing.
    EXPECT_EQ(seasonal->target_hero_id, (std::array<int, 4>{1, 2, 0, 0}));
    EXPECT_EQ(seasonal->shopProductId, (std::vector<int>{1001, 1002}));
    struct Case {
        int grade;
        float value;
    };
    // The grade counts from 1 into the buff's value list: grade 1 reads 0.01 and grade 3 reads
    // 0.03. Grade 0, and grades past the three values given, add 0 rather than reading outside the
    // list.
    for (auto c : {Case{0, 0.f}, Case{1, 0.01f}, Case{3, 0.03f}, Case{4, 0.f}, Case{5, 0.f}, Case{9, 0.f}})
        EXPECT_FLOAT_EQ(EventDataSet::GetBuffValue(true, 1, c.grade), c.value) << c.grade;
    EXPECT_FLOAT_EQ(EventDataSet::GetBuffValue(true, 2, 5), 0.5f) << "only five values count";

    // The tables alone give no bonus. The total depends on a seasonal event in the calendar, which
    // is loaded just below.
    EXPECT_FLOAT_EQ(EventDataSet::GetSeasonalTotalBuffValue(EventSeasonalBuffType::ReturnMagicite), 0.f)
        << "no seasonal event in view";
    // The event's content id 1 is what selects seasonal row 1 and through it the two buff rows.
    calendar(event(8, "SeasonalEvent", 1, kNow - 10, kNow + 100));
    HeroDataSet::setHeroList(
        Json::parse(R"({"hero":[{"hero_id":2,"grade":2,"awake":1,"level":1,"battle_power":"0"}]})"));
    // Hero 2 has grade 2, the second value of buff 1, 0.02, and awakening 1, the first value of
    // buff 2, 0.1. Together that is 0.12.
    EXPECT_FLOAT_EQ(EventDataSet::GetSeasonalTotalBuffValue(EventSeasonalBuffType::ReturnMagicite), 0.02f + 0.1f)
        << "hero 1 is not owned; hero 2 adds grade 2 and awakening 1";
    EXPECT_FLOAT_EQ(EventDataSet::GetSeasonalTotalBuffValue(EventSeasonalBuffType::SeasonalEventToken), 0.f);
    // The heroes are kept in HeroDataSet, which the fixture does not clear, so the test empties
    // the list itself to keep hero 2 out of later tests.
    HeroDataSet::setHeroList(Json::parse(R"({"hero":[]})"));
}

TEST_F(EventTablesTest, TheFirstBoostOfAKindDecidesEvenWhenItHasEnded) {
    EventDataSet::InitModel(Json::parse(eventSet({{"boost_model", R"([
        {"id":1,"boost_type":"ReturnMagiciteBonus","boost_value":1.25},
        {"id":2,"boost_type":"ReturnMagiciteBonus","boost_value":2.0},
        {"id":3,"boost_type":"CorvaneDash","boost_value":1.5}])"}})));
    // Boosts 1 and 2 are of the same kind. The first ended ten seconds ago while the second is
    // running, so the two checks that follow tell whether the kind is settled by the first row or
    // by the first running one.
    calendar(event(1, "EventBoost", 1, kNow - 100, kNow - 10) + "," + event(2, "EventBoost", 2, kNow - 10, kNow + 90) +
             "," + event(3, "EventBoost", 3, kNow - 10, kNow + 90));
    EXPECT_FALSE(EventDataSet::IsEventBoostActive(EventBoostType::ReturnMagiciteBonus));
    // An inactive boost is worth 1, which changes nothing when multiplied. Neither the ended 1.25
    // nor the running 2.0 comes through.
    EXPECT_FLOAT_EQ(EventDataSet::GetEventBoostValue(EventBoostType::ReturnMagiciteBonus), 1.f);
    EXPECT_TRUE(EventDataSet::IsEventBoostActive(EventBoostType::CorvaneDash));
    EXPECT_EQ(EventDataSet::GetEventBoostByType(EventBoostType::ReturnMagiciteBonus)->id, 1);
    // Asking by content id reaches the second boost, which asking by kind passes over.
    EXPECT_EQ(EventDataSet::GetEventBoostByContentId(2)->id, 2);
    // The display value is the gain in percent: 1.25 is shown as 25.
    EXPECT_FLOAT_EQ(EventDataSet::GetEventBoostModel(1)->getDisplayValue(), 25.f);
}

TEST_F(EventTablesTest, AHotTimeClaimIsRefusedOnlyAfterItsEndOrWhenThisEventWasTaken) {
    // One row is one calendar plus one stored state. An empty refusal means the claim may go
    // ahead; otherwise the text is the key of the message.
    struct Case {
        const char* name;
        int64_t start, end;
        const char* state;  // the stored hot-time state, or none
        const char* refusal;
        int64_t viewEnd = 0;  // a view window that outlasts the hot time, when not 0
    };
    // The start is not part of the rule, as a hot time ten seconds ahead is not refused. The
    // stored state counts only when both its event id matches and its reward flag is set: id 7, or
    // id 8 with the flag false, leaves the claim open.
    const Case cases[] = {
        {"no hot time", 0, 0, nullptr, "EVENT.END_DESC"},
        {"running, nothing taken", kNow - 10, kNow + 90, nullptr, ""},
        {"current but not begun", kNow + 10, kNow + 90, nullptr, ""},
        {"taken for this event", kNow - 10, kNow + 90, R"({"event_id":8,"is_reward":true})",
         "SERVER_already_get_reward"},
        {"taken for an earlier event", kNow - 10, kNow + 90, R"({"event_id":7,"is_reward":true})", ""},
        {"this event, not taken", kNow - 10, kNow + 90, R"({"event_id":8,"is_reward":false})", ""},
        {"at the very second of its end", kNow - 10, kNow, nullptr, "", kNow + 90},
        {"a second after its end, still in view", kNow - 10, kNow - 1, nullptr, "EVENT.END_DESC", kNow + 90},
    };
    for (const auto& c : cases) {
        // Drops the calendar and the stored hot-time state of the case before, so a case without a
        // state really has none.
        EventDataSet::clear();
        // An end of 0 stands for no event at all, which leaves the calendar empty.
        std::string row = c.end ? event(8, "HotTime", 1, c.start, c.end) : "";
        if (c.viewEnd) {
            // The row is built with its view window ending together with the event, so that exact
            // text is looked for and only the view end is exchanged. If the helper wrote it
            // differently, find would return npos and replace would throw out_of_range.
            std::string from = "\"view_end_at\":" + std::to_string(c.end);
            row.replace(row.find(from), from.size(), "\"view_end_at\":" + std::to_string(c.viewEnd));
        }
        calendar(row);
        if (c.state) EventDataSet::SetPlayerHotTime(Json::parse(c.state));
        // The end second itself still counts as running: an end equal to now is accepted and an
        // end one second back is refused. The longer view window keeps the event present in both
        // cases, so it is the hot time's own end that decides.
        EXPECT_EQ(EventDataSet::HotTimeClaimRefusal(), c.refusal) << c.name;
    }
}

TEST_F(EventTablesTest, DailyRankingRowsAreFoundByRangeAndANegativeBoundTakesEveryRank) {
    // In these rows max_rank is the better place, the smaller number, and min_rank the worse one.
    // Row 2 thus covers ranks 2 to 3 and row 3 covers 3 to 10, with rank 3 belonging to both.
    EventDataSet::InitModel(Json::parse(eventSet({{"seasonal_daily_ranking_reward_model", R"([
        {"seasonal_event_id":1,"id":1,"max_rank":1,"min_rank":1},
        {"seasonal_event_id":1,"id":2,"max_rank":2,"min_rank":3},
        {"seasonal_event_id":1,"id":3,"max_rank":3,"min_rank":10},
        {"seasonal_event_id":2,"id":4,"max_rank":-1,"min_rank":5},
        {"seasonal_event_id":2,"id":5,"max_rank":1,"min_rank":9}])"}})));
    struct Case {
        int event, rank, id;
    };
    // Rank 3 fits two rows and the earlier one, id 2, answers. Ranks 11 and 0 lie outside every
    // range of event 1. In event 2 the bound of -1 makes row 4 match rank 99 as well, despite its
    // min_rank of 5, and event 3 has no rows.
    for (auto c :
         {Case{1, 3, 2}, Case{1, 10, 3}, Case{1, 11, 0}, Case{1, 0, 0}, Case{2, 4, 4}, Case{2, 99, 4}, Case{3, 1, 0}}) {
        // No matching row comes back as null, which the check turns into id 0 so that it can stand
        // in the table of cases.
        auto row = EventDataSet::GetSeasonalDailyRewardModelByRank(c.event, c.rank);
        EXPECT_EQ(row ? row->id : 0, c.id) << c.event << " " << c.rank;
    }
    EXPECT_EQ(EventDataSet::getSeasonalDailyRankingRewardModelList(1).front()->reward_target_1,
              foundation::ResultItemTarget::SeasonalEventMiniGameTicket)
        << "absent kinds keep their defaults";
}

TEST_F(EventTablesTest, AchievementSlotsAreLockedClaimedOrDue) {
    EventDataSet::InitModel(Json::parse(eventSet({{"achieve_reward", R"([
        {"id":1,"slot_id":1,"achieve_count":5,"reward_type":"Cash","reward_id":0,"reward_value":10},
        {"id":1,"slot_id":2,"achieve_count":10,"reward_type":"Cash","reward_id":0,"reward_value":20},
        {"id":1,"slot_id":3,"achieve_count":20,"reward_type":"Cash","reward_id":0,"reward_value":30}])"}})));
    auto rows = EventDataSet::getAchieveRewardList(1);
    using S = EventAchieveSlotState;
    // The last two arguments are the points and the highest slot claimed. The claim is looked at
    // first: slot 1 is claimed with 10 points, slot 2 needs exactly 10 and is due, and slot 3
    // needs 20 and stays locked.
    EXPECT_EQ(EventDataSet::GetAchieveSlotState(*rows[0], 10, 1), S::Claimed);
    EXPECT_EQ(EventDataSet::GetAchieveSlotState(*rows[1], 10, 1), S::Due) << "points equal to the threshold";
    EXPECT_EQ(EventDataSet::GetAchieveSlotState(*rows[2], 10, 1), S::Locked);
    // True because of slot 2 alone, as slot 1 is claimed and slot 3 is out of reach.
    EXPECT_TRUE(EventDataSet::IsAchieveRewardDue(1, 10, 1));
    EXPECT_FALSE(EventDataSet::IsAchieveRewardDue(1, 99, 3)) << "every slot claimed";
    EXPECT_EQ(EventDataSet::GetAchieveClaimRows(1, 1, 2).size(), 2u);
}

TEST_F(EventTablesTest, TheShortEventCountsGameDaysFrom0600AndPaysItsScoreDaysInOrder) {
    EventDataSet::InitModel(Json::parse(
        eventSet({{"short_model", R"([{"id":1,"mini_game_type":"Mining","mini_game_content_id":7}])"},
                  {"short_score_model",
                   R"([{"id":1,"day":1,"idx":1,"score":100,"reward_type":"Cash","reward_id":0,"reward_value":1},
                                   {"id":1,"day":2,"idx":1,"score":300,"reward_type":"Cash","reward_id":0,"reward_value":2},
                                   {"id":1,"day":2,"idx":2,"score":900,"reward_type":"Cash","reward_id":0,"reward_value":3}])"}})));
    // With the tables loaded but no short event in the calendar, the day is 0.
    EXPECT_EQ(EventDataSet::getShortEventDays(), 0);
    // The event starts at 07:00 server time today; the server's 06:00 is 22:00 UTC.
    int64_t start = kNow - 3600;
    calendar(event(15, "ShortEvent", 1, start, start + 7 * 86400));
    struct Case {
        int64_t at;
        int day;
    };
    // Now is 08:00 server time, so 22 hours later is 06:00 the next morning. A minute before that,
    // well past midnight, it is still day 1. Day 2 then begins only 23 hours after the start, so
    // the days are not counted as full 24-hour spans.
    for (auto c :
         {Case{kNow, 1}, Case{kNow + 13 * 3600, 1}, Case{kNow + 22 * 3600 - 60, 1}, Case{kNow + 22 * 3600, 2}}) {
        // Only the wall clock moves; the server time is not set again.
        clock->setWallMillis(c.at * 1000);
        EXPECT_EQ(EventDataSet::getShortEventDays(), c.day) << (c.at - kNow) / 3600.0;
    }
    // Back to day 1 before the score checks. The claim below is for score day 2, so the game day
    // does not hold a score reward back.
    clock->setWallMillis(kNow * 1000);
    EXPECT_FALSE(EventDataSet::CanGetShortScoreReward()) << "no state yet";
    // Day 1 is claimed, so day 2 is next. Its idx 1 row asks for 300, which the score meets
    // exactly; its idx 2 row asks for 900 and would have said no.
    EventDataSet::SetPlayerShort(Json::parse(R"({"contents_id":1,"score":300,"score_reward":1})"));
    EXPECT_TRUE(EventDataSet::CanGetShortScoreReward()) << "idx 1 of day 2 sets the threshold";
    // Day 2 is the last in the table, so no score, however high, leaves anything to claim.
    EventDataSet::SetPlayerShort(Json::parse(R"({"contents_id":1,"score":5000,"score_reward":2})"));
    EXPECT_FALSE(EventDataSet::CanGetShortScoreReward()) << "every day claimed";
}

TEST_F(EventTablesTest, DungeonStatesReadTheirFloorListsAndBattleIds) {
    struct Case {
        const char* json;
        std::vector<int> floors;
        int current, battle;
    };
    // The current floor is the last one in the list, 2 and 3 here, and 1 when the list is empty.
    // The battle id arrives as text, and text that is not a number reads as 0 instead of failing.
    const Case cases[] = {
        {R"({"floor":"0 1 2","battle_id":"17"})", {0, 1, 2}, 2, 17},
        {R"({"floor":"1  3","battle_id":"x"})", {1, 3}, 3, 0},
        {R"({"floor":"","battle_id":""})", {}, 1, 0},
    };
    for (auto& c : cases) {
        EventDataSet::SetPlayerDungeon(Json::parse(c.json));
        auto& s = *EventDataSet::_playerEventDungeon;
        EXPECT_EQ(s.floor, c.floors) << c.json;
        EXPECT_EQ(s.getCurrentFloor(), c.current) << c.json;
        EXPECT_EQ(s.battle_id, c.battle) << c.json;
    }
    // Reads the state left by the last case, so the case with the empty floor list has to stay at
    // the end of the table.
    EXPECT_FALSE(EventDataSet::_playerEventDungeon->isCanBattle(0)) << "an empty list opens nothing";
}

// A shop item's objective is read by name: none when missing or empty, and an unknown name is none with a warning,
// so a table naming an objective this client lacks never locks the item on a count it cannot have.
TEST_F(EventTablesTest, AShopItemsUnknownObjectiveIsNoneAndWarns) {
    // Filled by the listener through a reference, so the listener must be removed before this goes
    // out of scope.
    std::vector<std::string> warned;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        // Other log lines may come up during the load, so just the enum parser's warnings are
        // kept. Without this filter the exact comparison at the end would depend on unrelated
        // messages.
        if (level == engine::LogLevel::Warning && line.find("[StringToEnum]") != std::string_view::npos)
            warned.emplace_back(line);
    });
    // The seasonal rows cover a known name, an empty one and a missing key. The dungeon and short
    // rows each hold an unknown name, so the rule is checked in all three shop tables.
    EventDataSet::InitModel(Json::parse(testing_support::eventSet(
        {{"seasonal_shop_model",
          R"([{"seasonal_event_id":1,"shop_id":1,"objective":"StageClearCount","objective_value":5},
            {"seasonal_event_id":1,"shop_id":2,"objective":""},{"seasonal_event_id":1,"shop_id":3}])"},
         {"dungeon_shop_model", R"([{"dungeon_event_id":1,"shop_id":1,"objective":"NoSuchGoal","objective_value":5}])"},
         {"short_shop_model", R"([{"short_event_id":1,"shop_id":1,"objective":"Gone","objective_value":5}])"}})));
    engine::Log::unlisten(listener);
    EXPECT_EQ(EventDataSet::GetSeasonalShopModel(1, 1)->objective, MissionObjective::StageClearCount);
    EXPECT_EQ(EventDataSet::GetSeasonalShopModel(1, 2)->objective, MissionObjective::NONE);
    EXPECT_EQ(EventDataSet::GetSeasonalShopModel(1, 3)->objective, MissionObjective::NONE);
    EXPECT_EQ(EventDataSet::GetDungeonShopModel(1, 1)->objective, MissionObjective::NONE);
    EXPECT_EQ(EventDataSet::GetShortShopModel(1, 1)->objective, MissionObjective::NONE);
    // The lists are compared in order, so the dungeon table has to be read before the short one.
    EXPECT_EQ(warned, (std::vector<std::string>{"[StringToEnum] Parse failed!! String is NoSuchGoal",
                                                "[StringToEnum] Parse failed!! String is Gone"}))
        << "a missing or empty objective is no warning";
}

// A short bingo opening's rewards are the daily bingo's reward rows and read as those rows read (an id written
// 8.0 is 8, a text amount counts), in the reply's order.
TEST_F(EventTablesTest, AShortBingoOpeningsRewardsReadAsBingoRewardRows) {
    // The first row gives its id and amount as text, the second gives the id as 8.0 and the amount
    // as a plain number. Both must end up as integers.
    EventDataSet::SetBingoRewardList(Json::parse(R"([
        {"difficulty":0,"id":1,"reward_type":"Mileage","reward_id":"7","reward_amount":"12"},
        {"difficulty":0,"id":2,"reward_type":"Mileage","reward_id":8.0,"reward_amount":30}])"));
    const auto& list = EventDataSet::BingoRewardList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->target, foundation::ResultItem::Target::Mileage);
    EXPECT_EQ(list[0]->reward_id, 7);
    EXPECT_EQ(list[0]->amount, 12);
    EXPECT_EQ(list[1]->reward_id, 8);
    EXPECT_EQ(list[1]->amount, 30);
    // A null in place of the array empties the list, so rewards of an earlier opening do not stay
    // behind.
    EventDataSet::SetBingoRewardList(Json::parse("null"));
    EXPECT_TRUE(EventDataSet::BingoRewardList().empty());
}

TEST_F(EventTablesTest, TheBingoBoardHasElevenLines) {
    // The five cells run from corner 1 to corner 25, each 6 further on, and make up the one
    // diagonal that counts. With five rows and five columns that gives the eleven lines.
    EXPECT_EQ(BingoBoard::completedLines({1, 7, 13, 19, 25}), 1);
    // Cells 1 to 5 are one line and 1, 6, 11, 16, 21 another. They share cell 1, so nine cells
    // complete two lines.
    EXPECT_EQ(BingoBoard::completedLines({1, 2, 3, 4, 5, 6, 11, 16, 21}), 2);
    // These cells lie on the other diagonal, from 5 to 21, which is not a line. Its middle cell,
    // 13, is left out because the counted diagonal runs through it too.
    for (int cell : {5, 9, 17, 21}) EXPECT_FALSE(BingoBoard::onDiagonal(cell)) << cell;
    // Cells count from 1 but rows and columns from 0: 13 - 1 = 12, and 12 divided by 5 is 2 with 2
    // left over.
    EXPECT_EQ(BingoBoard::row(13), 2);
    EXPECT_EQ(BingoBoard::column(13), 2);
}

}  // namespace

}  // namespace event_tables_test
