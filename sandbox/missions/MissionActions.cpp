// The mission actions of the game server. The shared objective counter moves the counts; here those counts make
// missions claimable, claims pay and move the missions on, and the daily and weekly missions start again at their
// refresh times. A refusal changes nothing.
#include <algorithm>
#include <string>
#include <vector>

#include "events/EventRules.h"
#include "missions/MissionRules.h"

namespace sandbox {

// Walks from table to set to key and hands back the array itself, not a copy, so the row lookups
// below can return pointers into it. A missing or wrongly typed set or key gives the shared empty
// array, which lets callers loop without a check; it is static because a reference to it leaves
// the function.
const json::array& rowsOf(Call& call, std::string_view table, std::string_view set, std::string_view key) {
    static const json::array empty;
    auto* s = call.table(table).if_contains(set);
    auto* rows = s && s->is_object() ? s->as_object().if_contains(key) : nullptr;
    return rows && rows->is_array() ? rows->as_array() : empty;
}

// Answers a copy, so changing the result does not move a count; counts move through call.count. An
// objective that was never counted reads as zeros, which spares the callers a missing case.
json::object countsOf(Call& call, std::string_view objective) {
    for (auto& v : call.list("mission_count_list"))
        if (v.is_object() && textAt(v.as_object(), "objective") == objective) return v.as_object();
    return json::object{{"objective", objective}, {"daily_count", 0}, {"weekly_count", 0}, {"total_count", 0}};
}

// For objectives that hold a best value, not a number of events. It counts only the difference:
// with a total of 30, reaching 34 counts 4, while reaching 30 again or 28 counts nothing. The
// total therefore never goes down, and repeated reports are harmless.
void reach(Call& call, std::string_view objective, int64_t value) {
    int64_t now = intAt(countsOf(call, objective), "total_count");
    if (value > now) call.count(objective, value - now);
}

// Puts a copy of the state into the reply, so callers set the state to CanClear first; a later
// change to the account's state does not show in the copy.
void reportClaimable(Call& call, std::string_view listKey, const json::object& state) {
    arrayAt(objectAt(call.reply, "player_mission_list"), listKey).push_back(state);
}

// Pays the reward a table row names. A row with no type, or with "None", pays nothing and the
// claim still goes through. The value may be text, parsed as an Amount, or a plain integer; text
// that does not parse falls back to a default Amount.
void payReward(Call& call, const json::object& row, std::string_view valueKey) {
    std::string target = textAt(row, "reward_type");
    if (target.empty() || target == "None") return;
    auto* v = row.if_contains(valueKey);
    Amount amount = v && v->is_string() ? Amount::parse(v->as_string()).value_or(Amount()) : Amount(intOf(*v));
    call.grant(target, static_cast<int>(intAt(row, "reward_id")), amount);
}

namespace {
// Declared ahead because claimEventMission, which stands outside the unnamed namespace, uses both
// before their definitions further down.
const json::object* eventRow(Call& call, int64_t setId, int64_t missionId);
const json::object* shortRow(Call& call, int64_t id, int64_t day, int64_t idx);
}  // namespace

// Claims one mission of the seasonal, dungeon or short event. A nonzero setId means the first two,
// whose rows are found by set and mission; zero means the short event, whose rows are found by
// event, day and index. It does not test that the state is claimable, so the caller must, as
// eventClear does.
void claimEventMission(Call& call, const EventMissionKind& kind, json::object& s) {
    auto* row = kind.setId ? eventRow(call, kind.setId, intAt(s, "mission_id"))
                           : shortRow(call, intAt(s, "content_id"), intAt(s, "day"), intAt(s, "idx"));
    // The refusal does not return, so the code below may use the row without another check. It
    // comes before the payment, so nothing has changed yet.
    if (!row) call.refuse(406, "mission_not_clear");
    payReward(call, *row);
    bool repeat = textAt(s, "mission_type") == "Repeat";
    if (kind.setId) s["clear_count"] = intAt(s, "clear_count") + 1;
    // A repeat mission goes back to Ready, and judgeEvents compares it with its next, higher goal
    // when its objective counts again. Other missions stay Clear; of the seasonal and dungeon
    // ones, newDay reopens those of type Daily.
    s["state"] = repeat ? "Ready" : "Clear";
    auto* event = eventState(call, kind.eventState);
    // Without a state for the event, the reward and the new mission state stand, and only the
    // event's own count or score is left out.
    if (!event) return;
    // The seasonal and dungeon events count their claimed missions toward their achievement tracks, and the seasonal
    // one scores them for its ranking; the short event's missions each give their score.
    if (kind.setId) {
        (*event)["mission_achieve_count"] = intAt(*event, "mission_achieve_count") + 1;
        // The string_view makes this compare the text of the two names, not the addresses of two C
        // strings.
        if (kind.eventState == std::string_view(kSeasonalState))
            addSeasonalScore(call, repeat ? "repeat_mission_score" : "daily_mission_score", 1);
    } else {
        (*event)["score"] = intAt(*event, "score") + intAt(*row, "reward_score");
    }
    // Copied last, so the reply carries the count or score changed above.
    call.reply[kind.eventState] = *event;
}

namespace {

// The "model" rows hold the daily, weekly and repeat missions together; makeMissionState splits
// them into lists by type. Answers null for an unknown id, and the judging functions then skip
// that state while the claims refuse.
const json::object* missionRow(Call& call, int64_t id) {
    for (auto& r : rowsOf(call, "mission", "mission_model_set", "model"))
        if (intAt(r.as_object(), "mission_id") == id) return &r.as_object();
    return nullptr;
}

// One step of an achievement chain, found by chain and step number. Null also means that the chain
// has no further step, which is how achievementClear notices the end.
const json::object* missionStepRow(Call& call, int64_t chain, int64_t idx) {
    for (auto& r : rowsOf(call, "mission", "mission_model_set", "achievement_model"))
        if (intAt(r.as_object(), "mission_id") == chain && intAt(r.as_object(), "idx") == idx) return &r.as_object();
    return nullptr;
}

// Null tells guideClear that the guide has no step left, since the guide's id simply goes up by
// one with each claim.
const json::object* guideRow(Call& call, int64_t id) {
    for (auto& r : rowsOf(call, "mission", "mission_model_set", "guide_model"))
        if (intAt(r.as_object(), "id") == id) return &r.as_object();
    return nullptr;
}

// In these rows `id` is the event's set, as judgeAll passes it (1 seasonal, 2 dungeon), and
// `mission_id` is the mission, so both have to match.
const json::object* eventRow(Call& call, int64_t setId, int64_t missionId) {
    for (auto& r : rowsOf(call, "mission", "mission_model_set", "event_model"))
        if (intAt(r.as_object(), "id") == setId && intAt(r.as_object(), "mission_id") == missionId)
            return &r.as_object();
    return nullptr;
}

const json::object* bingoRow(Call& call, int64_t missionId) {
    for (auto& r : rowsOf(call, "mission", "mission_model_set", "bingo_model"))
        if (intAt(r.as_object(), "mission_id") == missionId) return &r.as_object();
    return nullptr;
}

// The short event has no mission id: event, day and index together name one mission. The row's
// `id` corresponds to the state's `content_id`.
const json::object* shortRow(Call& call, int64_t id, int64_t day, int64_t idx) {
    for (auto& r : rowsOf(call, "mission", "mission_model_set", "event_short_model")) {
        auto& o = r.as_object();
        if (intAt(o, "id") == id && intAt(o, "day") == day && intAt(o, "idx") == idx) return &o;
    }
    return nullptr;
}

// A state without the field counts as Ready here but not as claimable in canClear, so such a
// mission can still be judged but cannot be claimed.
bool isReady(const json::object& s) { return textAt(s, "state", "Ready") == "Ready"; }
bool canClear(const json::object& s) { return textAt(s, "state") == "CanClear"; }

// Any type other than Daily and Weekly is measured by the total, which is what repeat missions
// need because their goal keeps growing.
int64_t countFor(Call& call, std::string_view type, std::string_view objective) {
    auto c = countsOf(call, objective);
    if (type == "Daily") return intAt(c, "daily_count");
    if (type == "Weekly") return intAt(c, "weekly_count");
    return intAt(c, "total_count");
}

/// A state found in an account list by its keys; the refusal names what is missing.
json::object& stateIn(Call& call, std::string_view list, std::initializer_list<std::pair<const char*, int64_t>> keys) {
    // The first entry whose keys all match is returned by reference into the account's list, so
    // what a claim writes to it changes the account. When none matches, the refusal ends the
    // action, which is why no return follows.
    for (auto& v : call.list(list)) {
        if (!v.is_object()) continue;
        bool all = true;
        for (auto& [k, value] : keys) all = all && intAt(v.as_object(), k) == value;
        if (all) return v.as_object();
    }
    call.refuse(406, "not_found_mission");
}

/// Whether a step is met, and reports it when it becomes claimable.
void judgeLimits(Call& call, std::string_view objective) {
    for (auto& v : call.list("mission_limit_list")) {
        auto& s = v.as_object();
        auto* row = missionRow(call, intAt(s, "mission_id"));
        // Only Ready missions of the counted objective go on. One that is already claimable or
        // claimed is skipped, so it is not reported to the client a second time.
        if (!row || textAt(*row, "objective") != objective || !isReady(s)) continue;
        // The mission's type picks the count: a daily mission with a goal of 3 needs a daily count
        // of 3, however high the weekly count or the total is.
        if (countFor(call, textAt(s, "mission_type"), objective) < intAt(*row, "objective_value")) continue;
        s["state"] = "CanClear";
        reportClaimable(call, "can_clear_limit_list", s);
    }
}

// The total is not reduced by a claim, so the goal grows instead: with a value of 10 and 3 claims
// made, the next one needs a total of 10 * (3 + 1) = 40.
bool repeatMet(Call& call, const json::object& s) {
    auto* row = missionRow(call, intAt(s, "mission_id"));
    if (!row) return false;
    return intAt(countsOf(call, textAt(*row, "objective")), "total_count") >=
           intAt(*row, "objective_value") * (intAt(s, "clear_count") + 1);
}

// A repeat mission offers one claim at a time. Counts beyond the goal are not lost: they stay in
// the total, and claimRepeat looks at them again after the claim.
void judgeRepeats(Call& call, std::string_view objective) {
    for (auto& v : call.list("mission_repeat_list")) {
        auto& s = v.as_object();
        auto* row = missionRow(call, intAt(s, "mission_id"));
        if (!row || textAt(*row, "objective") != objective || !isReady(s) || !repeatMet(call, s)) continue;
        s["state"] = "CanClear";
        reportClaimable(call, "can_clear_repeat_list", s);
    }
}

// Looks only at the chain's current step. A chain past its last step has no row and is never met.
bool stepMet(Call& call, const json::object& s) {
    auto* step = missionStepRow(call, intAt(s, "mission_id"), intAt(s, "current_idx"));
    return step && intAt(countsOf(call, textAt(*step, "objective")), "total_count") >= intAt(*step, "objective_value");
}

void judgeAchievements(Call& call, std::string_view objective) {
    for (auto& v : call.list("mission_achievement_list")) {
        auto& s = v.as_object();
        auto* step = missionStepRow(call, intAt(s, "mission_id"), intAt(s, "current_idx"));
        // The objective is read from the current step and not from the chain, so two steps of one
        // chain may count different things.
        if (!step || textAt(*step, "objective") != objective || !isReady(s) || !stepMet(call, s)) continue;
        s["state"] = "CanClear";
        reportClaimable(call, "can_clear_achievement_list", s);
    }
}

// Serves the seasonal and the dungeon event: setId picks the table rows, list the account's
// states, and reportKey the reply list for the missions that became claimable.
void judgeEvents(Call& call, std::string_view objective, const char* list, const char* reportKey, int setId) {
    for (auto& v : call.list(list)) {
        auto& s = v.as_object();
        auto* row = eventRow(call, setId, intAt(s, "mission_id"));
        if (!row || textAt(*row, "objective") != objective || !isReady(s)) continue;
        // A repeat mission's goal grows with each claim; a daily one's stays, its count starting again each day.
        int64_t target = intAt(*row, "objective_value");
        // With a value of 5 and 2 claims made, the goal is 5 * 3 = 15. countFor then measures it
        // against the total, since Repeat is neither Daily nor Weekly.
        if (textAt(s, "mission_type") == "Repeat") target *= intAt(s, "clear_count") + 1;
        if (countFor(call, textAt(s, "mission_type"), objective) < target) continue;
        s["state"] = "CanClear";
        reportClaimable(call, reportKey, s);
    }
}

// Bingo missions are measured by the total alone and have no claim count, so each becomes
// claimable once.
void judgeBingo(Call& call, std::string_view objective) {
    for (auto& v : call.list("player_mission_bingo")) {
        auto& s = v.as_object();
        auto* row = bingoRow(call, intAt(s, "mission_id"));
        if (!row || textAt(*row, "objective") != objective || !isReady(s)) continue;
        if (intAt(countsOf(call, objective), "total_count") < intAt(*row, "objective_value")) continue;
        s["state"] = "CanClear";
        reportClaimable(call, "can_clear_bingo_list", s);
    }
}

void judgeShort(Call& call, std::string_view objective) {
    for (auto& v : call.list("player_mission_event_short")) {
        auto& s = v.as_object();
        auto* row = shortRow(call, intAt(s, "content_id"), intAt(s, "day"), intAt(s, "idx"));
        if (!row || textAt(*row, "objective") != objective || !isReady(s)) continue;
        // Uses the daily count. newDay does not touch these states, so a mission met on one day
        // stays claimable on the next, although the count it was met by starts again.
        if (intAt(countsOf(call, objective), "daily_count") < intAt(*row, "objective_value")) continue;
        s["state"] = "CanClear";
        reportClaimable(call, "can_clear_event_short_list", s);
    }
}

// Runs for each objective that is counted, through the hook set in installMissionActions. Claims
// count objectives themselves, such as DailyClear, so a claim can make further missions claimable
// and report them in the same reply.
void judgeAll(Call& call, std::string_view objective) {
    judgeLimits(call, objective);
    judgeRepeats(call, objective);
    judgeAchievements(call, objective);
    judgeEvents(call, objective, "mission_event_seasonal_list", "can_clear_event_seasonal_list", 1);
    judgeEvents(call, objective, "mission_event_dungeon_list", "can_clear_event_dungeon_list", 2);
    judgeBingo(call, objective);
    judgeShort(call, objective);
    judgePeriodDetails(call, objective);
}

/// The daily missions start again each game day, the weekly ones each game week.
void newDay(Call& call) {
    // The note counts only when it is a true boolean; a missing note or one of another type means
    // the week goes on.
    bool newWeek = call.notes()["new_week"].is_bool() && call.notes()["new_week"].get_bool();
    for (auto& v : call.list("mission_limit_list")) {
        auto& s = v.as_object();
        // The list holds daily and weekly missions, so a new week reopens all of them and another
        // day only the daily ones. A reward left unclaimed goes with the reset, as CanClear
        // becomes Ready too.
        if (textAt(s, "mission_type") == "Daily" || newWeek) s["state"] = "Ready";
    }
    // Repeat missions of the events are left alone, because their goals run on the total and not
    // on the day.
    for (auto* list : {"mission_event_seasonal_list", "mission_event_dungeon_list"})
        for (auto& v : call.list(list))
            if (textAt(v.as_object(), "mission_type") == "Daily") v.as_object()["state"] = "Ready";
    auto& manager = call.state("mission_manager");
    manager["daily_refresh_at"] = ServerClock::nextDayStart(call.now());
    manager["weekly_refresh_at"] = ServerClock::nextWeekStart(call.now());
    // The sign-in is counted after the resets above. Counting judges the missions, so a check-in
    // met here becomes claimable; in the other order the reset would set it back to Ready.
    call.count("Attendance");
    call.count("SSEventAttendance");
    call.count("DGEventAttendance");
}

// Only copies what the account holds. Missions were judged when their counts moved, so opening the
// page changes none of them.
void missionMissionPage(Call& call) {
    for (auto* key : {"mission_manager", "mission_count_list", "mission_limit_list", "mission_repeat_list",
                      "mission_achievement_list"})
        call.reply[key] = call.account()[key];
}

/// The counts a daily or weekly claim moves, as the client stores them.
void claimCounts(Call& call, bool weekly) {
    // Counted before the reply is filled, so the new number goes out. Both counts are sent
    // although one claim moves only one of them.
    call.count(weekly ? "WeeklyClear" : "DailyClear");
    call.reply["daily_mission_count"] = countsOf(call, "DailyClear");
    call.reply["weekly_mission_count"] = countsOf(call, "WeeklyClear");
}

// Shared by the single and the collective claim. It pays and closes the mission but leaves
// DailyClear and WeeklyClear to the caller, so a new caller has to count them itself.
void claimLimit(Call& call, json::object& s) {
    auto* row = missionRow(call, intAt(s, "mission_id"));
    if (!row || !canClear(s)) call.refuse(406, "mission_not_clear");
    payReward(call, *row);
    s["state"] = "Clear";
    // Only daily missions look for pass score here. The loop does not stop at the first match, so
    // each pass row naming this mission adds its score.
    if (textAt(s, "mission_type") == "Daily")
        for (auto& r : rowsOf(call, "pass", "pass", "model_season_mission"))
            if (intAt(r.as_object(), "mission_id") == intAt(s, "mission_id"))
                addSeasonScore(call, intAt(r.as_object(), "score"));
}

void limitClear(Call& call) {
    auto& s = stateIn(call, "mission_limit_list", {{"mission_id", call.integer("mission_id")}});
    // Claiming comes before counting, so a refused claim moves no count.
    claimLimit(call, s);
    claimCounts(call, textAt(s, "mission_type") == "Weekly");
    call.reply["player_mission_limit"] = s;
}

void limitAllClear(Call& call) {
    std::string type = call.text("mission_type");
    // Checked before the list is walked, so an unknown type is refused as such and not reported as
    // having no reward.
    if (type != "Daily" && type != "Weekly") call.refuse(400, "invalid_mission_type");
    json::array claimed;
    for (auto& v : call.list("mission_limit_list")) {
        auto& s = v.as_object();
        if (textAt(s, "mission_type") != type || !canClear(s)) continue;
        claimLimit(call, s);
        claimed.push_back(s);
    }
    // Every claim adds to `claimed`, so an empty list means nothing was paid and the refusal
    // leaves the account unchanged.
    if (claimed.empty()) call.refuse(406, "no_reward");
    // One count for each mission claimed: three daily claims move DailyClear by 3. It waits until
    // the loop is over, so a mission whose objective is the clear count cannot become claimable
    // while the list is still being walked.
    for (size_t i = 0; i < claimed.size(); ++i) call.count(type == "Weekly" ? "WeeklyClear" : "DailyClear");
    call.reply["daily_mission_count"] = countsOf(call, "DailyClear");
    call.reply["weekly_mission_count"] = countsOf(call, "WeeklyClear");
    call.reply["player_mission_limit_list"] = std::move(claimed);
}

void claimRepeat(Call& call, json::object& s) {
    auto* row = missionRow(call, intAt(s, "mission_id"));
    if (!row || !canClear(s)) call.refuse(406, "mission_not_clear");
    payReward(call, *row);
    // Raised before repeatMet, which works out the next goal from it. With a value of 10 and a
    // total of 35, the second claim makes the count 2, and the next goal of 30 is met, so the
    // mission stays claimable. The third makes it 3, the goal becomes 40 and the mission returns
    // to Ready.
    s["clear_count"] = intAt(s, "clear_count") + 1;
    s["state"] = repeatMet(call, s) ? "CanClear" : "Ready";
}

void repeatClear(Call& call) {
    auto& s = stateIn(call, "mission_repeat_list", {{"mission_id", call.integer("mission_id")}});
    claimRepeat(call, s);
    call.reply["player_mission_repeat"] = s;
}

// Claims each claimable mission once per call, even if it is claimable again right after. The
// copies are taken after the claim, so the client sees which missions still have a reward waiting.
void repeatAllClear(Call& call) {
    json::array claimed;
    for (auto& v : call.list("mission_repeat_list")) {
        if (!canClear(v.as_object())) continue;
        claimRepeat(call, v.as_object());
        claimed.push_back(v);
    }
    if (claimed.empty()) call.refuse(406, "no_reward");
    call.reply["player_mission_repeat_list"] = std::move(claimed);
}

void achievementClear(Call& call) {
    auto& s = stateIn(call, "mission_achievement_list", {{"mission_id", call.integer("mission_id")}});
    auto* step = missionStepRow(call, intAt(s, "mission_id"), intAt(s, "current_idx"));
    if (!step || !canClear(s)) call.refuse(406, "mission_not_clear");
    // Paid before the chain moves on, because the reward belongs to the step just finished.
    payReward(call, *step);
    s["current_idx"] = intAt(s, "current_idx") + 1;
    bool more = missionStepRow(call, intAt(s, "mission_id"), intAt(s, "current_idx")) != nullptr;
    // A chain with no next step is Clear, and its current_idx then stands one past the last step.
    // Otherwise the new step is judged at once, since its count may already be high enough: a
    // total of 50 meets a following goal of 40 without another count.
    s["state"] = !more ? "Clear" : stepMet(call, s) ? "CanClear" : "Ready";
    call.reply["player_achievement"] = s;
}

/// The guide step is claimed in order, once its objective's total count reaches the step's value.
void guideClear(Call& call) {
    auto& manager = call.state("mission_manager");
    int64_t id = intAt(manager, "guide_id");
    // The client has to name the step the account is on. A request sent twice is refused the
    // second time, because the first has already moved guide_id on, so a step is not paid twice.
    if (call.integer("guide_id") != id) call.refuse(406, "guide_mismatch");
    auto* row = guideRow(call, id);
    if (!row) call.refuse(406, "guide_complete");
    // Guide steps have no stored state and no judging function; the count is compared with the
    // goal at the moment of the claim.
    if (intAt(countsOf(call, textAt(*row, "objective")), "total_count") < intAt(*row, "objective_value"))
        call.refuse(406, "mission_not_clear");
    payReward(call, *row);
    // Steps are taken to be numbered without gaps: a missing id would read as the end of the
    // guide.
    manager["guide_id"] = id + 1;
    call.reply["player_mission_manager"] = manager;
}

void eventPage(Call& call) {
    for (auto* key :
         {"mission_manager", "mission_count_list", "mission_event_seasonal_list", "mission_event_dungeon_list"})
        call.reply[key] = call.account()[key];
}

void eventClear(Call& call, const EventMissionKind& kind, const char* replyKey) {
    // The seasonal and dungeon missions are found by mission_id alone. The short event's need
    // three keys, and the request's `id` is matched with the stored `content_id`.
    auto& s =
        kind.setId
            ? stateIn(call, kind.list, {{"mission_id", call.integer("mission_id")}})
            : stateIn(call, kind.list,
                      {{"content_id", call.integer("id")}, {"day", call.integer("day")}, {"idx", call.integer("idx")}});
    // This is the test claimEventMission leaves to its caller; without it a Ready or Clear mission
    // would be paid.
    if (!canClear(s)) call.refuse(406, "mission_not_clear");
    claimEventMission(call, kind, s);
    call.reply[replyKey] = s;
}

void bingoPage(Call& call) {
    for (auto* key : {"mission_manager", "mission_achievement_list", "mission_count_list"})
        call.reply[key] = call.account()[key];
    // The account keeps this list under another name than the page uses, so it cannot join the
    // loop above.
    call.reply["mission_bingo_list"] = call.account()["player_mission_bingo"];
}

// Claims one mission or every claimable one. Nothing is paid through payReward: what a bingo
// mission earns is an opening of the board, added at the end.
void bingoClaim(Call& call, bool all) {
    json::array claimed;
    int64_t only = all ? 0 : call.integer("mission_id");
    for (auto& v : call.list("player_mission_bingo")) {
        auto& s = v.as_object();
        if (!all && intAt(s, "mission_id") != only) continue;
        if (!canClear(s)) {
            // A single claim refuses a mission that is not claimable, while the collective one
            // passes over it. No state has changed at this point in a single claim.
            if (!all) call.refuse(406, "mission_not_clear");
            continue;
        }
        s["state"] = "Clear";
        claimed.push_back(s);
    }
    // The reason depends on the mode: a collective claim found nothing ready, whereas a single one
    // found no mission with that id, since one found but not ready was refused inside the loop.
    if (claimed.empty()) call.refuse(406, all ? "no_reward" : "not_found_mission");
    // Each mission claimed earns one opening of the board.
    auto& board = call.state("player_bingo");
    board["bingo_count"] = intAt(board, "bingo_count") + static_cast<int64_t>(claimed.size());
    call.reply["player_bingo"] = board;
    // Holds just the missions claimed now, although the account's full list has the same name.
    call.reply["player_mission_bingo"] = std::move(claimed);
}

/// The publisher's share missions: only the two kinds of share the client knows count.
void ambriskMission(Call& call) {
    std::string objective = call.text("objective");
    if (objective != "SharePartyInfo" && objective != "ShareSoulLinkInfo") call.refuse(406, "invalid_objective");
    int64_t count = call.integer("count");
    // Both bounds are 1, so exactly one share per request is accepted; 0 and 2 are refused.
    if (count < 1 || count > 1) call.refuse(406, "invalid_count");
    call.count(objective, count);
}

/// What the game's other actions count for the missions.
void countActions(Call& call) {
    // Runs after the other actions through the afterAction hook and tells by the action's name and
    // its request what to count. Events go through call.count; levels and stages are values the
    // account holds and go through reach, so reporting one again adds nothing.
    const std::string& action = call.action();
    auto flagIs = [&](const char* name) { return call.flagOr(name, false); };
    if (action == "party/change" && call.textOr("party_type", "") == "Basic") {
        call.count("StagePositionCount");
    } else if (action == "stage/boss_end" && flagIs("is_win")) {
        call.count("BossStageClearCount");
        reach(call, "PlayerLevelTotal", intAt(call.state("player"), "level"));
    } else if (action == "stage/stage_progression" || (action == "stage/elite_progression" && flagIs("is_win"))) {
        // The stage clears themselves are counted by the sync that follows (sandbox/player).
        if (action == "stage/elite_progression") call.count("EliteStageClearCount");
        reach(call, "StageClearBest", intAt(call.state("player"), "max_stage"));
    } else if (action == "captain/return_base") {
        call.count("ReturnCount");
    } else if (action == "idle_reward/base_reward" || action == "idle_reward/base_reward_adv") {
        call.count("IdleRewardClaim");
    } else if (action == "player/sync") {
        // The role enchant levels travel with the stage progress; each role's best level is its objective.
        auto& sync = call.state("player_sync_data");
        // The sync repeats the same levels again and again, so they are reached and not counted: a
        // level of 12 sent twice leaves the total at 12.
        for (auto [key, objective] :
             {std::pair{"enchant_tanker", "EnchantTanker"}, std::pair{"enchant_melee_dealer", "EnchantMeleeDealer"},
              std::pair{"enchant_range_dealer", "EnchantRangeDealer"},
              std::pair{"enchant_supporter", "EnchantSupporter"}})
            reach(call, objective, intAt(sync, key));
        int64_t guideCount = intAt(sync, "guide_count");
        reach(call, "GuideCount", guideCount);
    }
}

/// A sample account's missions whose counts already meet their targets start claimable, as the servers would have
/// made them when the counts moved: a mission is never shown met and not claimable.
void markMetAtStart(json::object& table, const json::array& counts, json::array& limits, json::array& repeats,
                    json::array& achievements) {
    // No Call exists while a sample account is built, so this and `row` below stand in for
    // countsOf and the row lookups, working on the arrays not yet stored in the account. A missing
    // objective reads as 0 here too.
    auto count = [&](std::string_view objective, const char* key) -> int64_t {
        for (auto& c : counts)
            if (textAt(c.as_object(), "objective") == objective) return intAt(c.as_object(), key);
        return 0;
    };
    auto& set = table["mission_model_set"].as_object();
    auto row = [&](const char* key, auto&& matches) -> const json::object* {
        for (auto& r : set[key].as_array())
            if (matches(r.as_object())) return &r.as_object();
        return nullptr;
    };
    // Only lifts Ready to CanClear. A mission the sample made claimable on purpose stays so even
    // if its count falls short.
    auto mark = [](json::object& state, bool met) {
        if (met && isReady(state)) state["state"] = "CanClear";
    };
    for (auto& v : limits) {
        auto& state = v.as_object();
        auto* r =
            row("model", [&](const json::object& m) { return intAt(m, "mission_id") == intAt(state, "mission_id"); });
        // Only daily and weekly missions are in this list, so everything that is not weekly uses
        // the daily count.
        const char* key = textAt(state, "mission_type") == "Weekly" ? "weekly_count" : "daily_count";
        mark(state, r && count(textAt(*r, "objective"), key) >= intAt(*r, "objective_value"));
    }
    for (auto& v : repeats) {
        auto& state = v.as_object();
        auto* r =
            row("model", [&](const json::object& m) { return intAt(m, "mission_id") == intAt(state, "mission_id"); });
        // The same growing goal as in repeatMet. The two have to change together, or a sample
        // account would start with missions judged by another rule than the one used in play.
        mark(state, r && count(textAt(*r, "objective"), "total_count") >=
                             intAt(*r, "objective_value") * (intAt(state, "clear_count") + 1));
    }
    for (auto& v : achievements) {
        auto& state = v.as_object();
        auto* r = row("achievement_model", [&](const json::object& m) {
            return intAt(m, "mission_id") == intAt(state, "mission_id") &&
                   intAt(m, "idx") == intAt(state, "current_idx");
        });
        mark(state, r && count(textAt(*r, "objective"), "total_count") >= intAt(*r, "objective_value"));
    }
}

// Builds the mission part of a sample account. It reads the level and the best stage from
// account["player"], and at() throws if that is missing, so the player's sample has to be made
// earlier. The lists are filled locally, marked against the counts, and then moved into the
// account.
void makeMissionState(json::object& account, SampleContext& s) {
    bool vet = s.veteran();
    account["mission_manager"] = json::object{{"daily_refresh_at", ServerClock::nextDayStart(s.now)},
                                              {"weekly_refresh_at", ServerClock::nextWeekStart(s.now)},
                                              {"guide_id", vet ? 11 : 1}};
    json::array limits, repeats, achievements;
    // The table is built afresh because there is no Call to ask for the served one, and it is kept
    // in a variable because markMetAtStart reads it again below.
    auto table = missionTable();
    // States are made from the table's own rows, so a mission added there gets its state without a
    // change here.
    for (auto& r : table["mission_model_set"].as_object()["model"].as_array()) {
        auto& row = r.as_object();
        std::string type = textAt(row, "mission_type");
        int64_t id = intAt(row, "mission_id");
        // A veteran finds something claimable on every tab.
        std::string state = vet && (id == 1 || id == 2 || id == 11 || id == 21) ? "CanClear" : "Ready";
        if (type == "Repeat")
            repeats.push_back(json::object{{"mission_id", id}, {"clear_count", vet ? 3 : 0}, {"state", state}});
        else
            limits.push_back(json::object{{"mission_id", id}, {"mission_type", type}, {"state", state}});
    }
    // Of these four chains, the veteran is on the second step of 101 and can claim 103; the others
    // begin at step 1 and Ready.
    for (int chain = 101; chain <= 104; ++chain)
        achievements.push_back(json::object{{"mission_id", chain},
                                            {"current_idx", vet && chain == 101 ? 2 : 1},
                                            {"state", vet && chain == 103 ? "CanClear" : "Ready"}});
    json::array counts;
    // The best-stage and level goals hold the stage and the level the account has reached, as a stage result and a
    // boss would leave them.
    int64_t bestStage = intAt(account.at("player").as_object(), "max_stage");
    int64_t level = intAt(account.at("player").as_object(), "level");
    if (vet)
        counts = json::array{
            json::object{{"objective", "GachaCount"}, {"daily_count", 1}, {"weekly_count", 12}, {"total_count", 41}},
            json::object{
                {"objective", "TarrantLevelUpCount"}, {"daily_count", 0}, {"weekly_count", 9}, {"total_count", 43}},
            json::object{
                {"objective", "StageClearBest"}, {"daily_count", 0}, {"weekly_count", 0}, {"total_count", bestStage}},
            json::object{
                {"objective", "PlayerLevelTotal"}, {"daily_count", 0}, {"weekly_count", 0}, {"total_count", level}},
            json::object{{"objective", "DailyClear"}, {"daily_count", 2}, {"weekly_count", 6}, {"total_count", 60}},
            json::object{{"objective", "Attendance"}, {"daily_count", 1}, {"weekly_count", 3}, {"total_count", 90}},
            // Signed in today during both events: their check-ins, which the veteran may claim, are met.
            json::object{
                {"objective", "SSEventAttendance"}, {"daily_count", 1}, {"weekly_count", 3}, {"total_count", 9}},
            json::object{
                {"objective", "DGEventAttendance"}, {"daily_count", 1}, {"weekly_count", 3}, {"total_count", 9}}};
    // The role enchant levels and the guide's count are the sync's: they hold what the account's progress says, so
    // the sign-in's first sync finds them met and no goal the account long had is reached again then.
    if (vet)
        if (auto* sync = account.if_contains("player_sync_data"); sync && sync->is_object())
            for (auto [key, objective] :
                 {std::pair{"enchant_tanker", "EnchantTanker"}, std::pair{"enchant_melee_dealer", "EnchantMeleeDealer"},
                  std::pair{"enchant_range_dealer", "EnchantRangeDealer"},
                  std::pair{"enchant_supporter", "EnchantSupporter"}, std::pair{"guide_count", "GuideCount"}})
                counts.push_back(json::object{{"objective", objective},
                                              {"daily_count", 0},
                                              {"weekly_count", 0},
                                              {"total_count", intAt(sync->as_object(), key)}});
    // Has to come before the moves below, which leave the local lists empty. For an account that
    // is not a veteran the counts are still empty here, so only a goal of 0 or less would be met.
    markMetAtStart(table, counts, limits, repeats, achievements);
    account["mission_limit_list"] = std::move(limits);
    account["mission_repeat_list"] = std::move(repeats);
    account["mission_achievement_list"] = std::move(achievements);
    if (vet) account["mission_count_list"] = std::move(counts);
    // Every account has its level counted from the start, as the servers count it; the shop's offers and goods wait
    // for that total, not for the level itself. It is counted after the missions are marked, so an account starts
    // with the missions it always had.
    if (!vet)
        account["mission_count_list"] = json::array{json::object{
            {"objective", "PlayerLevelTotal"}, {"daily_count", 0}, {"weekly_count", 0}, {"total_count", level}}};
    json::array seasonal, dungeon;
    // The ids come from the set and the number: 101 and 102 are seasonal, 201 and 202 dungeon. The
    // first of each pair is daily, the second repeats, and the veteran can claim the daily one.
    for (int setId = 1; setId <= 2; ++setId)
        for (int n = 1; n <= 2; ++n)
            (setId == 1 ? seasonal : dungeon)
                .push_back(json::object{{"mission_id", setId * 100 + n},
                                        {"content_id", setId},
                                        {"clear_count", 0},
                                        {"mission_type", n == 1 ? "Daily" : "Repeat"},
                                        {"state", vet && n == 1 ? "CanClear" : "Ready"}});
    account["mission_event_seasonal_list"] = std::move(seasonal);
    account["mission_event_dungeon_list"] = std::move(dungeon);
    json::array bingo;
    // Nine missions, of which the veteran can claim the first three. There is no claim count,
    // since a bingo mission is cleared once.
    for (int i = 1; i <= 9; ++i)
        bingo.push_back(
            json::object{{"mission_id", i}, {"content_id", 1}, {"state", vet && i <= 3 ? "CanClear" : "Ready"}});
    account["player_mission_bingo"] = std::move(bingo);
    // The veteran has three openings to spend and a few cells open on the first board.
    account["player_bingo"] =
        json::object{{"difficulty", 1},      {"obj_opened", vet ? "0 1 5" : ""}, {"bingo_count", vet ? 3 : 0},
                     {"reward_claimed", ""}, {"achieve_reward_count", 0},        {"total_bingo", 0}};
    json::array shortStates;
    // Two missions for each day of each short event, all Ready for the veteran as well. The three
    // numbers are the keys shortRow looks for.
    for (int id = 1; id <= kShortCount; ++id)
        for (int day = 1; day <= kShortEventDays; ++day)
            for (int idx = 1; idx <= 2; ++idx)
                shortStates.push_back(json::object{{"content_id", id}, {"day", day}, {"idx", idx}, {"state", "Ready"}});
    account["player_mission_event_short"] = std::move(shortStates);
}

}  // namespace

// Judges the short event's missions without waiting for a count to move, for a caller that needs
// them up to date at once. The objectives come from the table, and judgeShort still skips whatever
// is not Ready.
void judgeShortMissions(Call& call) {
    std::vector<std::string> objectives;
    for (auto& v : rowsOf(call, "mission", "mission_model_set", "event_short_model")) {
        std::string objective = textAt(v.as_object(), "objective");
        // judgeShort walks every state of its objective, so one pass per objective is enough
        // however many rows share it.
        if (std::find(objectives.begin(), objectives.end(), objective) != objectives.end()) continue;
        objectives.push_back(objective);
        judgeShort(call, objective);
    }
}

// Connects the mission rules to the server: the table, the sample state, the day change, the two
// counting hooks and the client's actions.
void installMissionActions(Server& server) {
    server.table("mission", missionTable);
    server.sample(makeMissionState);
    server.onNewDay(newDay);
    // The link between counting and claiming: without it counts would still move, but a mission
    // would not become claimable as they do. The third argument is not needed, because the judging
    // functions read the counts themselves.
    server.onCount([](Call& call, std::string_view objective, const json::object&) { judgeAll(call, objective); });
    // Counts on behalf of actions that are handled elsewhere, so their handlers need not know of
    // the missions.
    server.afterAction(countActions);
    server.on("mission/page", missionMissionPage);
    server.on("mission/limit_clear", limitClear);
    server.on("mission/repeat_clear", repeatClear);
    server.on("mission/achievement_clear", achievementClear);
    server.on("mission/limit_all_clear", limitAllClear);
    server.on("mission/repeat_all_clear", repeatAllClear);
    server.on("mission/guide_clear", guideClear);
    server.on("mission/event_page", eventPage);
    // The three event claims share eventClear and differ only in the kind of mission and the reply
    // key passed here.
    server.on("mission/seasonal_event_mission_clear",
              [](Call& call) { eventClear(call, kSeasonalMissions, "player_mission_event_seasonal"); });
    server.on("mission/dungeon_event_mission_clear",
              [](Call& call) { eventClear(call, kDungeonMissions, "player_mission_event_dungeon"); });
    server.on("mission/short_event_mission_clear",
              [](Call& call) { eventClear(call, kShortMissions, "player_mission_event_short"); });
    server.on("mission/bingo_page", bingoPage);
    server.on("mission/bingo_clear", [](Call& call) { bingoClaim(call, false); });
    server.on("mission/bingo_all_clear", [](Call& call) { bingoClaim(call, true); });
    // Checks nothing and only counts; a mission with this objective then becomes claimable through
    // the counting hook.
    server.on("mission/platform_mission_clear", [](Call& call) { call.count("GoogleSync"); });
    server.on("mission/ambrisk_mission_clear", ambriskMission);
}

}  // namespace sandbox
