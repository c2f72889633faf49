// The event calendar of the stand-in servers and a few of its actions: every kind runs, the checksum turns with the
// day, a dungeon floor costs a ticket and clears, shop refusals change nothing, a mini-game's ladder pays a step
// once its plays are reached, and each kind ends and is followed by the next, the player's part turning over too.
#include <set>

#include "SandboxFixture.h"

namespace sandbox_testing {
namespace event_actions_test {
namespace {

using sandbox::intAt;
using sandbox::textAt;

int64_t pickUpId(const Reply& list) {
    for (auto& v : list.response().at("event").as_array())
        if (textAt(v.as_object(), "type") == "PickUp") return intAt(v.as_object(), "id");
    return 0;
}

TEST_F(SandboxTest, TheCalendarRunsEveryKindAndTurnsAtSix) {
    open();
    signIn();
    auto list = post("/game/event/event_list");
    ASSERT_EQ(list.status, 200);
    int64_t check = intAt(list.body.as_object(), "event_check");
    EXPECT_GT(check, 0);
    std::set<std::string> running, shows;
    std::set<std::string> seenKinds;
    int64_t now = kBeforeDayChange;
    for (auto& v : list.response().at("event").as_array()) {
        auto& row = v.as_object();
        EXPECT_EQ(row.size(), 10u) << "every member in every row";
        EXPECT_LT(intAt(row, "id"), 9999);
        std::string kind = textAt(row, "type");
        bool runs = intAt(row, "start_at") <= now && now < intAt(row, "end_at");
        // The current row of a kind stands first among its kind.
        if (!seenKinds.count(kind)) EXPECT_TRUE(runs || kind == "NONE") << kind;
        seenKinds.insert(kind);
        if (runs) running.insert(kind);
        shows.insert(textAt(row, "event_show_type"));
    }
    EXPECT_EQ(running.size(), 15u);
    EXPECT_EQ(shows.size(), 4u);

    int64_t firstPickUp = pickUpId(list);
    servers->moveClock(20);
    auto next = post("/game/event/event_list");
    EXPECT_NE(intAt(next.body.as_object(), "event_check"), check);
    EXPECT_NE(pickUpId(next), firstPickUp) << "the day's pick-up ended at 06:00";
}

TEST_F(SandboxTest, ADungeonFloorCostsATicketAndClearsOnce) {
    open();
    signIn();
    ASSERT_EQ(post("/game/event/check_event_start").status, 200);
    EXPECT_EQ(post("/game/event/dungeon_battle_start", {{"floor", "2"}}).status, 406) << "floor 1 first";
    auto start = post("/game/event/dungeon_battle_start", {{"floor", "1"}});
    ASSERT_EQ(start.status, 200);
    std::string battle = textAt(start.at("player_event_dungeon"), "battle_id");
    auto end = post("/game/event/dungeon_battle_end", {{"battle_id", battle}, {"level", "5"}});
    ASSERT_EQ(end.status, 200);
    bool ticketLine = false;
    for (auto& v : end.response().at("result").as_array()) {
        auto& line = v.as_object();
        if (textAt(line, "target") != "DungeonEventTicket") continue;
        ticketLine = true;
        EXPECT_EQ(textAt(line.at("bean").as_object(), "floor"), "0 1") << "the line carries the whole state";
        EXPECT_EQ(intAt(line.at("bean").as_object(), "dungeon_ticket"), 4);
    }
    EXPECT_TRUE(ticketLine);
    // The won floor moves the dungeon event's mission counter of wins, under the name its missions carry.
    std::set<std::string> counted;
    for (auto& v : end.at("player_mission_list").at("update_count_list").as_array())
        counted.insert(textAt(v.as_object(), "objective"));
    EXPECT_EQ(counted, std::set<std::string>{"DGEventDungeonWin"});
    EXPECT_EQ(post("/game/event/dungeon_battle_end", {{"battle_id", battle}, {"level", "5"}}).status, 406)
        << "a battle ends once";
}

TEST_F(SandboxTest, ShopRefusalsChangeNothing) {
    open();
    signIn();
    ASSERT_EQ(post("/game/event/check_event_start").status, 200);
    auto page = post("/game/event/seasonal_event_page");
    ASSERT_EQ(page.status, 200);
    std::string event = std::to_string(intAt(page.at("player_event_seasonal"), "contents_id"));
    auto token = [&] { return intAt(stored().at("player_event_seasonal").as_object(), "token"); };
    int64_t before = token();
    struct Case {
        const char* shop;
        int status;
    };
    // 5 sells once; 4's window is long past; 3 waits for an objective; 9 does not exist.
    for (auto c : {Case{"5", 200}, Case{"5", 406}, Case{"4", 406}, Case{"3", 406}, Case{"9", 400}}) {
        auto r = post("/game/event/seasonal_buy",
                      {{"seasonal_event_id", event}, {"shop_id", c.shop}, {"pick_id", "0"}, {"count", "1"}});
        EXPECT_EQ(r.status, c.status) << c.shop;
    }
    EXPECT_EQ(token(), before - 40) << "only the one purchase was paid";
}

TEST_F(SandboxTest, AMiniGameLadderStepIsPaidOnceItsPlaysAreReached) {
    open();
    signIn();
    ASSERT_EQ(post("/game/event/check_event_start").status, 200);
    auto page = post("/game/event/seasonal_event_page");
    ASSERT_EQ(page.status, 200);
    int64_t content = intAt(page.at("player_event_seasonal"), "contents_id");
    // The running seasonal event's game, played once.
    auto playOnce = [&] {
        std::string id = std::to_string(content);
        if (content == 1) return post("/game/event/roulette", {{"is_seasonal", "True"}, {"id", id}}).status;
        if (content == 2) return post("/game/event/oven_stack", {{"is_seasonal", "True"}, {"id", id}}).status;
        return post("/game/event/starmachine", {{"is_seasonal", "True"}, {"id", id}}).status;
    };
    auto claim = [&] { return post("/game/event/seasonal_miniGame_mission_clear"); };
    EXPECT_EQ(claim().status, 406) << "nothing played yet";
    for (int i = 0; i < 3; ++i) ASSERT_EQ(playOnce(), 200) << i;
    auto paid = claim();
    ASSERT_EQ(paid.status, 200);
    EXPECT_EQ(intAt(paid.at("player_event_seasonal"), "mini_game_reward_count"), 1);
    bool cash = false;
    for (auto& v : paid.response().at("result").as_array())
        cash = cash || (textAt(v.as_object(), "target") == "Cash" && intAt(v.as_object(), "amount") == 30);
    EXPECT_TRUE(cash) << "the first step's own reward";
    EXPECT_EQ(claim().status, 406) << "the second step asks for ten plays";
}

/// The running row of a kind in a list of the calendar, as the client finds it: the first of its kind.
object runningOf(const Reply& list, std::string_view kind, int64_t now, std::string_view content = "") {
    for (auto& v : list.response().at("event").as_array()) {
        auto& row = v.as_object();
        if (textAt(row, "type") != kind) continue;
        if (!content.empty() && std::to_string(intAt(row, "content_id")) != content) continue;
        if (intAt(row, "start_at") <= now && now < intAt(row, "end_at")) return row;
    }
    return {};
}

// The calendar's kinds that ran around the servers' day end and are followed by the next of their kind: the event
// attendance and the holiday every two weeks, the event pass and the buff too, the notices, each boost and the hot
// time every week. The next begins where one ends, under another id; two months on each kind still runs, for no
// longer than its turn.
TEST_F(SandboxTest, EveryKindOfTheCalendarEndsAndTheNextOfItsKindBegins) {
    open();
    signIn();
    struct Kind {
        const char* type;
        const char* content;
        int64_t days;
    };
    const Kind kinds[] = {{"EventAttendance", "", 14}, {"EventPass", "", 14}, {"Buff", "", 14},
                          {"HolidayEvent", "", 14},    {"InfoOnly", "", 7},   {"HotTime", "", 7},
                          {"EventBoost", "1", 7},      {"EventBoost", "4", 7}};
    for (auto& kind : kinds) {
        SCOPED_TRACE(std::string(kind.type) + kind.content);
        int64_t now = servers->now();
        auto first = runningOf(post("/game/event/event_list"), kind.type, now, kind.content);
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(intAt(first, "end_at") - intAt(first, "start_at"), kind.days * 86400);
        servers->moveClock(intAt(first, "end_at") - now + 3600);
        auto next = runningOf(post("/game/event/event_list"), kind.type, servers->now(), kind.content);
        ASSERT_FALSE(next.empty());
        EXPECT_NE(intAt(next, "id"), intAt(first, "id"));
        EXPECT_EQ(intAt(next, "start_at"), intAt(first, "end_at"));
    }
    for (int day = 0; day < 60; ++day) {
        servers->moveClock(86400);
        auto list = post("/game/event/event_list");
        for (auto& kind : kinds) {
            auto row = runningOf(list, kind.type, servers->now(), kind.content);
            ASSERT_FALSE(row.empty()) << kind.type << " on day " << day;
            EXPECT_LE(intAt(row, "end_at") - servers->now(), kind.days * 86400) << kind.type;
        }
    }
}

class EventTurnSandboxTest : public VeteranSandboxTest {};

// The player's part in each turns over with it: the next hot time is claimed once again, the next holiday counts
// its points from nothing with its shop's stock full, and the event's attendance starts again from its first day,
// its calendar's window the new turn's (the attendance table changes with it).
TEST_F(EventTurnSandboxTest, AHotTimeAHolidayAndAnAttendanceStartAgainWithTheirNextTurn) {
    auto state = [&](const char* key) { return sandbox::json::value(stored().at(key)); };
    auto hotTime = runningOf(post("/game/event/event_list"), "HotTime", servers->now());
    ASSERT_FALSE(hotTime.empty());
    EXPECT_TRUE(state("player_event_hot_time").as_object().at("is_reward").as_bool()) << "the veteran took this week's";
    EXPECT_EQ(post("/game/event/hot_time_get", {{"event_id", std::to_string(intAt(hotTime, "id"))}}).status, 406);
    ASSERT_EQ(post("/game/holiday_event/buy", {{"holiday_event_id", "1"}, {"shop_id", "1"}, {"count", "1"}}).status,
              200);
    EXPECT_EQ(intAt(state("player_holiday_event").as_array().at(0).as_object(), "point"), 350);
    auto tableCheck = [&] {
        auto list = post("/game/model/list");
        for (auto& v : list.response().at("model").as_array())
            if (textAt(v.as_object(), "key") == "attendance") return intAt(v.as_object(), "checksum");
        return int64_t{0};
    };
    int64_t attendanceCheck = tableCheck();
    auto eventDay = [&] {
        auto rows = state("player_attendance");
        for (auto& v : rows.as_array())
            if (intAt(v.as_object(), "attendance_id") == 12) return intAt(v.as_object(), "cur_idx");
        return int64_t{-1};
    };
    EXPECT_EQ(eventDay(), 3);

    // Two weeks on: every one of the three has turned at least once.
    servers->moveClock(14 * 86400);
    ASSERT_EQ(post("/game/attendance/page").status, 200);
    auto nextHotTime = runningOf(post("/game/event/event_list"), "HotTime", servers->now());
    auto taken = state("player_event_hot_time").as_object();
    EXPECT_EQ(intAt(taken, "event_id"), intAt(nextHotTime, "id"));
    EXPECT_FALSE(taken.at("is_reward").as_bool());
    std::string id = std::to_string(intAt(nextHotTime, "id"));
    EXPECT_EQ(post("/game/event/hot_time_get", {{"event_id", id}}).status, 200);
    EXPECT_EQ(post("/game/event/hot_time_get", {{"event_id", id}}).status, 406) << "once a hot time";

    auto holiday = runningOf(post("/game/event/event_list"), "HolidayEvent", servers->now());
    auto holidays = state("player_holiday_event");
    auto& points = holidays.as_array().at(0).as_object();
    EXPECT_EQ(intAt(points, "start_at"), intAt(holiday, "start_at"));
    EXPECT_EQ(intAt(points, "end_at"), intAt(holiday, "end_at"));
    EXPECT_EQ(intAt(points, "point"), 30) << "from nothing, with the event attendance's first day";
    EXPECT_TRUE(state("player_holiday_event_shop").as_array().empty());

    EXPECT_EQ(eventDay(), 1) << "the new turn's first day, counted at this sign-in";
    EXPECT_NE(tableCheck(), attendanceCheck);
    auto table = post("/game/model/detail", {{"key", "attendance"}});
    auto attendance = runningOf(post("/game/event/event_list"), "EventAttendance", servers->now());
    for (auto& v : table.response().at("attendance_model_set").at("attendance_model").as_array())
        if (intAt(v.as_object(), "id") == 12) {
            EXPECT_EQ(intAt(v.as_object(), "start_at"), intAt(attendance, "start_at"));
            EXPECT_EQ(intAt(v.as_object(), "end_at"), intAt(attendance, "end_at"));
        }
}

// An account stored before the calendars rolled on (the abyss's one season of its own, the hot time and the holiday
// under their fixed ids and windows, no turn of the event attendance seen) loads, and turns over with the next day:
// to the running hot time and holiday, the attendance kept where it stood until its next turn, and a week on to the
// abyss's next season with its chest.
TEST_F(EventTurnSandboxTest, AnAccountStoredBeforeTheCalendarsRolledOnTurnsOverWithThem) {
    int64_t now = servers->now();
    auto old = stored();
    old["abyss_season"] = object{{"id", 1},
                                 {"start_at", now - 86400},
                                 {"close_at", now + 6 * 86400},
                                 {"end_at", now + 7 * 86400},
                                 {"state", "running"},
                                 {"boss_id", 0}};
    old["player_event_hot_time"] =
        object{{"player_id", 0}, {"event_id", 1401}, {"hot_time_id", 1}, {"is_reward", true}, {"reward_at", now}};
    auto& holiday = old["player_holiday_event"].as_array().at(0).as_object();
    holiday["start_at"] = now - 5 * 86400;
    holiday["end_at"] = holiday["view_end_at"] = now + 9 * 86400;
    old["_sandbox"].as_object().erase("attendance_event_turn");
    servers->saveAccount(servers->accountName(), old);

    servers->moveClock(86400);
    ASSERT_EQ(post("/game/attendance/page").status, 200);
    auto list = post("/game/event/event_list");
    auto account = stored();
    for (auto& v : account.at("player_attendance").as_array())
        if (intAt(v.as_object(), "attendance_id") == 12) EXPECT_EQ(intAt(v.as_object(), "cur_idx"), 4);
    EXPECT_EQ(intAt(account.at("player_event_hot_time").as_object(), "event_id"),
              intAt(runningOf(list, "HotTime", servers->now()), "id"));
    EXPECT_EQ(intAt(account.at("player_holiday_event").as_array().at(0).as_object(), "start_at"),
              intAt(runningOf(list, "HolidayEvent", servers->now()), "start_at"));
    EXPECT_EQ(intAt(account.at("abyss_season").as_object(), "end_at") -
                  intAt(account.at("abyss_season").as_object(), "start_at"),
              7 * 86400)
        << "the clock's season";
    servers->moveClock(7 * 86400);
    auto page = post("/game/abyss/page");
    ASSERT_EQ(page.status, 200);
    EXPECT_EQ(intAt(page.at("player_abyss"), "season_id"), 2);
    EXPECT_EQ(intAt(page.at("player_abyss_rollback_reward"), "source_season_id"), 1);
}

// The event dungeons' stories are cutscenes of their own, outside the main story, kept in the story table; the
// veteran has seen the main story's first chapters and the other side stories, so only the dungeons' play for it.
// The floor's page shows the token bonus of the party's bonus heroes; a fight and a sweep pay it. Floor 1 names heroes
// 2 and 5, both in the veteran's party: their grades and awakenings give +80%, so 10 tokens become 18.
TEST_F(VeteranSandboxTest, ADungeonFloorPaysTheTokenBonusOfThePartysBonusHeroes) {
    ASSERT_EQ(post("/game/event/check_event_start").status, 200);
    auto tokensIn = [](const Reply& r) {
        int64_t sum = 0;
        for (auto& v : r.response().at("result").as_array())
            if (textAt(v.as_object(), "target") == "DungeonEventTokenA") sum += intAt(v.as_object(), "amount");
        return sum;
    };
    auto start = post("/game/event/dungeon_battle_start", {{"floor", "1"}});
    ASSERT_EQ(start.status, 200);
    std::string battle = textAt(start.at("player_event_dungeon"), "battle_id");
    auto end = post("/game/event/dungeon_battle_end", {{"battle_id", battle}, {"level", "5"}});
    ASSERT_EQ(end.status, 200);
    EXPECT_EQ(tokensIn(end), 18);
    auto sweep = post("/game/event/dungeon_sweep", {{"floor", "1"}, {"count", "2"}});
    ASSERT_EQ(sweep.status, 200);
    EXPECT_EQ(tokensIn(sweep), 36);
}

TEST_F(VeteranSandboxTest, TheDungeonsStoriesAreEventCutscenesAndTheVeteransSeenListKeepsEveryStory) {
    std::set<int64_t> cutscenes;
    for (auto& r : servers->tables().get("contents").at("contents_model_set").as_object().at("cutscene").as_array())
        cutscenes.insert(intAt(r.as_object(), "id"));
    auto& set = servers->tables().get("event").at("event").as_object();
    std::set<int64_t> named;
    for (auto* rows : {"dungeon_model", "dungeon_floor_model"})
        for (auto& r : set.at(rows).as_array())
            if (int64_t id = intAt(r.as_object(), "cutscene_id"); id != 0) named.insert(id);
    ASSERT_FALSE(named.empty());
    for (int64_t id : named) {
        EXPECT_GE(id, 10000) << "a dungeon names story cutscene " << id;
        EXPECT_TRUE(cutscenes.count(id)) << "no cutscene " << id;
    }
    std::set<int64_t> seen;
    for (auto& piece : sandbox::piecesOf(textAt(stored().at("player_contents").as_object(), "cutscene_list")))
        seen.insert(std::stoll(piece));
    for (int64_t id : {0, 1, 2, 3, 4, 5, 10004, 20001}) EXPECT_TRUE(seen.count(id)) << "the veteran forgot " << id;
    for (int64_t id : named) EXPECT_FALSE(seen.count(id)) << id;
}

}  // namespace
}  // namespace event_actions_test
}  // namespace sandbox_testing
