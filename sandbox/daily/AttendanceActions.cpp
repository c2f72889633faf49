// Attendance on the game server: the calendars that count one day each game day when the page is asked for (the
// first days' calendar, the ordinary one, an event's and one with an end of its own), and the calendars of the
// first days that the player claims day by day.
#include <algorithm>
#include <string>

#include "events/EventRules.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

constexpr int kFirstDays = 1, kNormal = 2, kEvent = 12, kTarget = 20;
constexpr int kNewbieOpen = 1, kNewbieLevel = 2, kNewbieLevelNeeded = 30, kNewbieDays = 7;
// The open window of the first days' calendars; the event's calendar runs in the event attendance's turn.
constexpr int64_t kAlways = 4102444800;

json::object dayRow(int calendar, int idx, const char* type, int64_t amount, int rewardId = 0) {
    return json::object{{"attendance_id", calendar},
                        {"idx", idx},
                        {"reward_type", type},
                        {"reward_id", rewardId},
                        {"reward_value", amount}};
}

json::object attendanceTable(int64_t now) {
    auto turn = attendanceTurn(now);
    json::array calendars{
        json::object{{"id", kFirstDays},
                     {"info_name", "first days"},
                     {"type", "Newbie"},
                     {"period", 7},
                     {"reward_type", "GachaTicket"},
                     {"reward_id", 0},
                     {"reward_value", 10},
                     {"start_at", 0},
                     {"end_at", 0},
                     {"event_type", -1}},
        json::object{{"id", kNormal},
                     {"info_name", "every day"},
                     {"type", "Normal"},
                     {"period", 7},
                     {"reward_type", "GachaTicket"},
                     {"reward_id", 0},
                     {"reward_value", 5},
                     {"start_at", 0},
                     {"end_at", 0},
                     {"event_type", -1}},
        json::object{{"id", kEvent},
                     {"info_name", "winter festival"},
                     {"type", "Event"},
                     {"period", 7},
                     {"reward_type", "SkinTicket"},
                     {"reward_id", 0},
                     {"reward_value", 1},
                     {"start_at", turn.start},
                     {"end_at", turn.end},
                     {"event_type", 12}},
        json::object{{"id", kTarget},
                     {"info_name", "welcome back"},
                     {"type", "Target"},
                     {"period", 7},
                     {"reward_type", "Cash"},
                     {"reward_id", 0},
                     {"reward_value", 500},
                     {"start_at", 0},
                     {"end_at", 0},
                     {"event_type", 3}},
    };
    json::array days;
    const char* kinds[] = {"Mana", "Cash", "Magicite", "GachaTicket", "Cash", "Mana", "Cash"};
    const int64_t amounts[] = {200000, 50, 20000, 1, 100, 500000, 200};
    for (int d = 1; d <= 7; ++d) days.push_back(dayRow(kFirstDays, d, kinds[d - 1], amounts[d - 1] * 2));
    for (int d = 1; d <= 28; ++d)
        days.push_back(dayRow(kNormal, d, kinds[(d - 1) % 7], amounts[(d - 1) % 7] * (1 + d / 7)));
    for (int d = 1; d <= 7; ++d)
        // The holiday's points are counted by the holiday they belong to.
        days.push_back(d % 2 ? dayRow(kEvent, d, "HolidayEventToken", 30, kHolidayId) : dayRow(kEvent, d, "Cash", 80));
    for (int d = 1; d <= 7; ++d) days.push_back(dayRow(kTarget, d, kinds[d - 1], amounts[d - 1]));
    json::array newbies{
        json::object{{"id", kNewbieOpen},
                     {"is_active", true},
                     {"unlock_type", "NONE"},
                     {"unlock_value", 0},
                     {"start_at", 1},
                     {"end_at", kAlways}},
        json::object{{"id", kNewbieLevel},
                     {"is_active", true},
                     {"unlock_type", "PlayerLevelTotal"},
                     {"unlock_value", kNewbieLevelNeeded},
                     {"start_at", 1},
                     {"end_at", kAlways}},
    };
    json::array newbieDays;
    for (int id : {kNewbieOpen, kNewbieLevel})
        for (int d = 1; d <= kNewbieDays; ++d)
            newbieDays.push_back(json::object{{"attendance_id", id},
                                              {"day", d},
                                              {"reward_type", "Cash"},
                                              {"reward_id", 0},
                                              {"reward_value", (id == kNewbieOpen ? 100 : 150) * d}});
    return json::object{
        {"attendance_model_set", json::object{{"attendance_model", std::move(calendars)},
                                              {"attendance_item_model", std::move(days)},
                                              {"attendance_newbie_model", std::move(newbies)},
                                              {"attendance_newbie_item_model", std::move(newbieDays)}}}};
}

const json::object* calendarOf(Call& call, int64_t id) {
    for (auto& r : call.table("attendance").at("attendance_model_set").at("attendance_model").as_array())
        if (intAt(r.as_object(), "id") == id) return &r.as_object();
    return nullptr;
}

const json::object* newbieOf(Call& call, int64_t id) {
    for (auto& r : call.table("attendance").at("attendance_model_set").at("attendance_newbie_model").as_array())
        if (intAt(r.as_object(), "id") == id) return &r.as_object();
    return nullptr;
}

/// A day's row of an ordinary calendar (`day` true) or of a calendar of the first days.
const json::object* dayOf(Call& call, bool ordinary, int64_t id, int64_t day) {
    auto& set = call.table("attendance").at("attendance_model_set");
    for (auto& r : set.at(ordinary ? "attendance_item_model" : "attendance_newbie_item_model").as_array()) {
        auto& row = r.as_object();
        if (intAt(row, "attendance_id") == id && intAt(row, ordinary ? "idx" : "day") == day) return &row;
    }
    return nullptr;
}

int64_t daysOf(Call& call, bool ordinary, int64_t id) {
    int64_t n = 0;
    while (dayOf(call, ordinary, id, n + 1)) ++n;
    return n;
}

void grantAttendanceRow(Call& call, const json::object& row, const char* amountKey) {
    call.grant(textAt(row, "reward_type"), static_cast<int>(intAt(row, "reward_id")), Amount(intAt(row, amountKey)));
}

/// Whether a calendar counts a day now: an event's only inside its window, one with an end only before it.
bool counts(Call& call, const json::object& calendar, const json::object& row) {
    std::string type = textAt(calendar, "type");
    if (type == "Event") return call.now() > intAt(calendar, "start_at") && call.now() < intAt(calendar, "end_at");
    if (type == "Target") return call.now() < intAt(row, "end_at");
    return true;
}

/// The day's attendance, counted once per game day: every calendar moves on a day (starting again after its last),
/// pays the day and, on reaching its period, its final reward.
void attendancePage(Call& call) {
    bool due = call.notes()["attendance_due"].is_bool() && call.notes()["attendance_due"].as_bool();
    call.notes()["attendance_due"] = false;
    json::array rows;
    bool any = false;
    for (auto& r : call.list("player_attendance")) {
        auto& row = r.as_object();
        row["is_processed"] = false;
        json::object sent = row;
        const auto* calendar = calendarOf(call, intAt(row, "attendance_id"));
        if (due && calendar && counts(call, *calendar, row)) {
            int64_t days = daysOf(call, true, intAt(row, "attendance_id"));
            int64_t next = days > 0 ? intAt(row, "cur_idx") % days + 1 : 0;
            row["cur_idx"] = next;
            row["attendance_at"] = call.now();
            if (const auto* day = dayOf(call, true, intAt(row, "attendance_id"), next))
                grantAttendanceRow(call, *day, "reward_value");
            if (next == intAt(*calendar, "period")) grantAttendanceRow(call, *calendar, "reward_value");
            sent = row;
            sent["is_processed"] = true;
            any = true;
        }
        rows.push_back(std::move(sent));
    }
    if (any) call.count("Attendance");
    call.reply["player_attendance"] = std::move(rows);
    call.reply["is_processed"] = any;
}

void load(Call& call) {
    json::array rows;
    for (auto& r : call.list("player_attendance")) {
        json::object row = r.as_object();
        row["is_processed"] = false;
        rows.push_back(std::move(row));
    }
    call.reply["player_attendance"] = std::move(rows);
}

json::object& newbieRowOf(Call& call, int64_t id) {
    for (auto& r : call.list("player_attendance_newbie"))
        if (intAt(r.as_object(), "attendance_id") == id) return r.as_object();
    call.refuse(406, "not_found_attendance");
}

/// One day of a calendar of the first days: the next day, once its game day has come and the calendar is open.
void procNewbie(Call& call) {
    int64_t id = call.integer("attendance_id");
    const auto* calendar = newbieOf(call, id);
    if (!calendar) call.refuse(406, "not_found_attendance");
    auto& row = newbieRowOf(call, id);
    auto& player = call.state("player");
    if (textAt(*calendar, "unlock_type") == "PlayerLevelTotal" &&
        intAt(player, "level") < intAt(*calendar, "unlock_value"))
        call.refuse(406, "not_open_contents");
    int64_t reached = ServerClock::dayOf(call.now()) - ServerClock::dayOf(intAt(player, "create_at")) + 1;
    int64_t endDay = std::min(reached, daysOf(call, false, id));
    int64_t next = intAt(row, "cur_idx") + 1;
    if (next > endDay) call.refuse(406, "already_get_reward");
    const auto* day = dayOf(call, false, id, next);
    if (!day) call.refuse(406, "already_get_reward");
    grantAttendanceRow(call, *day, "reward_value");
    row["cur_idx"] = next;
    call.reply["player_attendance_newbie"] = row;
}

}  // namespace

void installAttendance(Server& server) {
    server.table("attendance", attendanceTable, [](int64_t now) { return attendanceTurn(now).index; });
    // A newcomer's first days' calendar counts its first day after the prologue; every other player has already
    // been counted today; the veteran is a few days into the ordinary, the event's and a welcome-back calendar, and has
    // days of the first days' calendar left to claim.
    server.sample([](json::object& account, SampleContext& s) {
        auto row = [&](int calendar, int cur, int64_t end) {
            return json::object{{"player_id", 0}, {"attendance_id", calendar}, {"cur_idx", cur}, {"attendance_at", 0},
                                {"end_at", end},  {"is_processed", false}};
        };
        if (s.veteran()) {
            account["player_attendance"] =
                json::array{row(kNormal, 6, 0), row(kEvent, 3, 0), row(kTarget, 2, s.now + 5 * ServerClock::kDay)};
            account["player_attendance_newbie"] =
                json::array{json::object{{"attendance_id", kNewbieOpen}, {"cur_idx", 3}}};
        } else if (!s.fresh()) {
            // The other players signed in before today too.
            account["player_attendance"] = json::array{row(kNormal, 1, 0)};
            account["player_attendance_newbie"] =
                json::array{json::object{{"attendance_id", kNewbieOpen}, {"cur_idx", 7}}};
        } else {
            account["player_attendance"] = json::array{row(kFirstDays, 0, 0)};
            account["player_attendance_newbie"] =
                json::array{json::object{{"attendance_id", kNewbieOpen}, {"cur_idx", 0}},
                            json::object{{"attendance_id", kNewbieLevel}, {"cur_idx", 0}}};
            objectAt(account, "_sandbox")["attendance_due"] = true;
        }
        objectAt(account, "_sandbox")["attendance_event_turn"] = attendanceTurn(s.now).index;
    });
    // The event's calendar starts again from its first day with each turn of the event.
    server.onNewDay([](Call& call) {
        call.notes()["attendance_due"] = true;
        int64_t turn = attendanceTurn(call.now()).index;
        // An account stored before the turns were kept is taken to be in the running one.
        bool seen = call.notes().contains("attendance_event_turn");
        if (seen && intAt(call.notes(), "attendance_event_turn") == turn) return;
        call.notes()["attendance_event_turn"] = turn;
        if (!seen) return;
        for (auto& r : call.list("player_attendance"))
            if (intAt(r.as_object(), "attendance_id") == kEvent) r.as_object()["cur_idx"] = 0;
    });
    server.on("attendance/page", attendancePage);
    server.on("attendance/load", load);
    server.on("attendance/proc_newbie", procNewbie);
}

}  // namespace sandbox
