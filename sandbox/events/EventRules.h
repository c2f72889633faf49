#pragma once
// What the event actions share with their calendar and tables: which event of each kind runs now, and the
// player's state in it.
#include <string>

#include "server/Call.h"
#include "server/Json.h"

namespace sandbox {

/// The running event of a kind: its calendar id, its content row and its window.
struct RunningEvent {
    int eventId = 0;
    int contentId = 0;
    int64_t start = 0, end = 0;
    bool running() const { return eventId != 0; }
};

/// A turn of one of the calendar's rotations: its number and its window.
struct EventTurn {
    int64_t index = 0, start = 0, end = 0;
};
/// The turn of the event attendance, two weeks each, that holds `now`: the attendance's calendar of the event runs
/// in its window, and its days start again with each.
EventTurn attendanceTurn(int64_t now);

/// The calendar as the clock has it at `now`: every row, the current row of each kind first in its kind.
json::array eventCalendar(int64_t now);
/// Changes whenever the calendar does, and is never 0.
int64_t eventCheck(int64_t now);
RunningEvent runningEvent(int64_t now, std::string_view type);
/// The factor of the boost event of a kind ("ReturnMagiciteBonus" and the rest) while it runs, 1 otherwise: the
/// first boost of that kind in the calendar decides, as the client reads it.
float eventBoostValue(Call& call, std::string_view boostType);
/// The growth bonus of a kind ("ReturnMagicite") that the seasonal event in view gives for the player's own target
/// heroes, by their grade and awakening; 0 when none is in view.
float seasonalGrowthBonus(Call& call, std::string_view buffType);
/// The token bonus of a dungeon event floor: the growth values, by grade and awakening, of the heroes of the event
/// dungeon party that the floor names as its bonus heroes; 0 without the dungeon event's state.
float dungeonTokenBonus(Call& call, const json::object& floor);

// The content rows of the event table set.
constexpr int kSeasonalCount = 3, kDungeonCount = 2, kShortCount = 3;
constexpr int kHolidayId = 1, kHotTimeId = 1;
/// The day tabs of a short event's missions, each with missions of its own.
constexpr int kShortEventDays = 5;
json::object eventTables();
json::object holidayTables();
/// The row of a table of the set "event" whose "id" (and other keys) match; null when none does.
const json::object* eventRow(Call& call, std::string_view table,
                             std::initializer_list<std::pair<const char*, int64_t>> keys);
std::vector<const json::object*> eventRows(Call& call, std::string_view table,
                                           std::initializer_list<std::pair<const char*, int64_t>> keys);

/// The account key of the player's state in the seasonal event.
constexpr const char* kSeasonalState = "player_event_seasonal";
/// The player's state in the running event of a kind ("player_event_seasonal", "player_event_dungeon",
/// "player_event_short"), made fresh when it belongs to an earlier event; null when none runs.
json::object* eventState(Call& call, std::string_view key);

/// Adds to the seasonal score of the day and of the event: `times` the points of one score source of the event's
/// score table ("token_score", "minigame_score", "repeat_mission_score", "daily_mission_score").
void addSeasonalScore(Call& call, const char* kind, int64_t times);

}  // namespace sandbox
