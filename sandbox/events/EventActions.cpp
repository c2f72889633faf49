// The event calendar's actions: the list itself, the day's roll-over and start check, and the player's state in
// each running event, which starts afresh when the event of its kind changes.
#include "events/EventRules.h"
#include "server/Server.h"

namespace sandbox {

namespace {

// Keeps each player's event states in step with the calendar. A state is named by its key; kindOf
// turns that key into a calendar kind, taking every unknown key for the short event, and
// renewState compares the stored contents_id with the running event and replaces the state when
// they differ. Other code gets a state through eventState, which renews it first. The new-day hook
// renews all three and then turns over the hot time and the holiday, which are recognised by event
// id and start time instead.
const char* kindOf(std::string_view key) {
    if (key == "player_event_seasonal") return "SeasonalEvent";
    if (key == "player_event_dungeon") return "DungeonEvent";
    return "ShortEvent";
}

// Each of the three shapes must carry contents_id, because renewState decides by it; without it a
// state would be made afresh at every call. The daily times are counted from the event's start and
// not from the moment the player first joins.
json::object freshState(std::string_view key, const RunningEvent& event) {
    if (key == "player_event_seasonal")
        return json::object{{"contents_id", event.contentId},
                            {"token", 200},
                            {"mini_game_ticket", 10},
                            {"score", 0},
                            {"daily_score", 0},
                            {"refresh_at", ServerClock::nextDayStart(event.start)},
                            {"mission_achieve_count", 12},
                            {"achieve_reward_count", 1},
                            {"mini_game_value", 0},
                            {"mini_game_mission_count", 0},
                            {"mini_game_reward_count", 0},
                            {"available_receive_reward", false}};
    if (key == "player_event_dungeon")
        return json::object{{"contents_id", event.contentId},
                            {"token1", 100},
                            {"token2", 30},
                            {"mini_game_ticket", 10},
                            {"dungeon_ticket", 5},
                            {"ticket_refresh_at", ServerClock::nextDayStart(event.start)},
                            {"floor", "0"},
                            {"mission_achieve_count", 6},
                            {"achieve_reward_count", 0},
                            {"mini_game_value", 0},
                            {"mini_game_mission_count", 0},
                            {"mini_game_reward_count", 0},
                            {"battle_id", "0"}};
    return json::object{{"contents_id", event.contentId},
                        {"event_id", event.eventId},
                        {"token", 100},
                        {"mini_game_ticket", 10},
                        {"floor", 1},
                        {"obj_opened", ""},
                        {"score", 0},
                        {"got_reward_1", false},
                        {"got_reward_2", false},
                        {"got_reward_3", false},
                        {"got_reward_4", false},
                        {"score_reward", 0}};
}

/// Where the account keeps a state: the short event's is not part of the login data, so it stays in the notes.
json::object& holder(Call& call, std::string_view key) {
    // Writing and reading both go through here. A place chosen differently in one of them would
    // leave the state unfound and renewed each time.
    return key == "player_event_short" ? call.notes() : call.account();
}

/// Makes the state of a kind belong to its running event; true when it had to start afresh.
bool renewState(Call& call, std::string_view key) {
    auto event = runningEvent(call.now(), kindOf(key));
    // Between events the old state is left as it was, so the last results remain readable.
    if (!event.running()) return false;
    auto& place = holder(call, key);
    auto* current = place.if_contains(key);
    // A missing value or one that is not an object counts as belonging to no event and is replaced
    // too.
    if (current && current->is_object() && intAt(current->as_object(), "contents_id") == event.contentId) return false;
    // Replaces the whole object: tokens, tickets and scores left from the former event do not
    // carry over.
    place[key] = freshState(key, event);
    return true;
}

// With a null reply the states are renewed all the same and only the two flags are dropped. The
// short event's result is not reported in either case.
void renewAll(Call& call, json::object* reply) {
    bool seasonal = renewState(call, "player_event_seasonal");
    bool dungeon = renewState(call, "player_event_dungeon");
    renewState(call, "player_event_short");
    if (!reply) return;
    (*reply)["seasonal_mission_is_delete"] = seasonal;
    (*reply)["dungeon_mission_is_delete"] = dungeon;
}

// The two last arguments belong together: an unclaimed reward is passed with time 0, a claimed one
// with the moment it was taken.
json::object hotTimeState(const RunningEvent& hotTime, bool taken, int64_t at) {
    return json::object{{"player_id", 0},
                        {"event_id", hotTime.eventId},
                        {"hot_time_id", kHotTimeId},
                        {"is_reward", taken},
                        {"reward_at", at}};
}

// Here the daily refresh is counted from now, while the window comes from the holiday. The start
// time also serves turnOver as the mark of which holiday the points belong to.
json::object holidayState(const RunningEvent& holiday, int64_t points, int64_t now) {
    return json::object{{"holiday_event_id", kHolidayId},
                        {"point", points},
                        {"daily_point", 0},
                        {"refresh_at", ServerClock::nextDayStart(now)},
                        {"is_popup_view", 1},
                        {"start_at", holiday.start},
                        {"end_at", holiday.end},
                        {"view_start_at", holiday.start},
                        {"view_end_at", holiday.end}};
}

/// A new hot time can be claimed once; a new holiday counts its points from nothing, its shop's stock full again.
void turnOver(Call& call) {
    auto& account = call.account();
    auto hotTime = runningEvent(call.now(), "HotTime");
    // Only an account that already has a hot time is updated. The event id changes with each
    // weekly turn, so a claim made in the same week stays claimed.
    if (hotTime.running() && account.contains("player_event_hot_time") &&
        intAt(call.state("player_event_hot_time"), "event_id") != hotTime.eventId)
        account["player_event_hot_time"] = hotTimeState(hotTime, false, 0);
    auto holiday = runningEvent(call.now(), "HolidayEvent");
    if (!holiday.running() || !account.contains("player_holiday_event")) return;
    bool turned = false;
    for (auto& v : call.list("player_holiday_event")) {
        // The holiday's id is the same constant in every turn, so the start time is what tells a
        // new holiday from the current one. Rows of the current one keep their points.
        if (!v.is_object() || intAt(v.as_object(), "start_at") == holiday.start) continue;
        // Read before the row is overwritten, since the popup setting is the one value that passes
        // on to the new holiday.
        int64_t seen = intAt(v.as_object(), "is_popup_view", 1);
        v = holidayState(holiday, 0, call.now());
        v.as_object()["is_popup_view"] = seen;
        turned = true;
    }
    // Done after the loop and only if a row changed, so purchases within the same holiday stay
    // counted and no other list is looked up while this one is being walked.
    if (turned) call.list("player_holiday_event_shop").clear();
}

}  // namespace

// Gives a pointer into the account or the notes, or null if no state was ever made. An ended
// event's state is still returned, so a caller that needs a running event must check that itself.
json::object* eventState(Call& call, std::string_view key) {
    renewState(call, key);
    auto* state = holder(call, key).if_contains(key);
    return state && state->is_object() ? &state->as_object() : nullptr;
}

void installEventPlay(Server& server);
void installEventRanking(Server& server);

void installEvents(Server& server) {
    server.table("event", [] { return eventTables(); });
    server.table("holiday_event", [] { return holidayTables(); });
    // The value is a checksum of the game day's number, so it stays the same through a day and
    // differs on the next.
    server.eventCheck([](int64_t now) { return eventCheck(now); });

    server.on("event/event_list", [](Call& call) { call.reply["event"] = eventCalendar(call.now()); });
    server.on("event/event_data", [](Call& call) { call.reply["player_event"] = json::array{}; });
    // The calendar rolls over by itself; the reply's event checksum tells the client.
    server.on("event/refresh", [](Call&) {});
    server.on("event/check_event_start", [](Call& call) {
        // Has to come before the loop: eventState renews as well, and if it ran first both flags
        // would always be false.
        renewAll(call, &call.reply);
        // Each state is copied into the reply under its own key; one that does not exist is left
        // out.
        for (const char* key : {"player_event_seasonal", "player_event_dungeon", "player_event_short"})
            if (auto* state = eventState(call, key)) call.reply[key] = *state;
        call.reply["player_event_seasonal_shop"] = call.list("player_event_seasonal_shop");
        call.reply["player_event_dungeon_shop"] = call.list("player_event_dungeon_shop");
    });
    // A new day's first action already sees the day's events.
    server.onNewDay([](Call& call) {
        renewAll(call, nullptr);
        turnOver(call);
    });
    installEventPlay(server);
    installEventRanking(server);

    server.sample([](json::object& account, SampleContext& sample) {
        account["player_event_seasonal_shop"] = json::array{};
        account["player_event_dungeon_shop"] = json::array{};
        // The hot time is already taken, so that no popup waits for a screen still to come.
        account["player_event_hot_time"] = hotTimeState(runningEvent(sample.now, "HotTime"), true, sample.now);
        // The veteran starts with 400 points to spend, a new player with none.
        account["player_holiday_event"] =
            json::array{holidayState(runningEvent(sample.now, "HolidayEvent"), sample.veteran() ? 400 : 0, sample.now)};
        account["player_holiday_event_shop"] = json::array{};
        // The short event is left out because its state lives in the notes; the first renewal
        // creates it.
        for (const char* key : {"player_event_seasonal", "player_event_dungeon"}) {
            auto event = runningEvent(sample.now, kindOf(key));
            if (event.running()) account[key] = freshState(key, event);
        }
        // The veteran has played the running seasonal event and yesterday's daily ranking is settled.
        auto seasonal = runningEvent(sample.now, "SeasonalEvent");
        // Overwrites the seasonal state the loop above has just made, and only while an event
        // runs, so that the scores belong to real contents.
        if (sample.veteran() && seasonal.running()) {
            auto state = freshState("player_event_seasonal", seasonal);
            state["score"] = 120;
            state["daily_score"] = 40;
            state["available_receive_reward"] = true;
            account["player_event_seasonal"] = std::move(state);
            constexpr int64_t kRank = 5;
            // Kept in the sandbox's own object, apart from the state, so it is not part of what
            // freshState builds.
            objectAt(account, "_sandbox")["seasonal_reward_rank"] = kRank;
        }
    });
}

}  // namespace sandbox
