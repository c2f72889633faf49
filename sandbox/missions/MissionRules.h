#pragma once
// What the mission, pass and period mission actions share: the tables, the state lists of the account, and how
// an objective's counts make missions claimable.
#include <string>

#include "server/Sandbox.h"

namespace sandbox {

json::object missionTable();
/// The guide step that asks for the earth isle's first floor; the fly island opens as the player reaches it.
constexpr int kEarthIsleGuideStep = 8;
/// The indicator the guide's arrow follows to the earth isle: the world map's button, the fly island on the map,
/// the earth ladder and the fight.
constexpr int kEarthIsleIndicator = 7;
json::object passTable();
json::object periodMissionTable();

/// The rows of a table array, or an empty list.
const json::array& rowsOf(Call& call, std::string_view table, std::string_view set, std::string_view key);
/// The counts of an objective: {"daily_count", "weekly_count", "total_count"}, zero when never counted.
json::object countsOf(Call& call, std::string_view objective);
/// Moves a "reached" objective (a best stage, a level) up to `value`.
void reach(Call& call, std::string_view objective, int64_t value);
/// Appends a state to a claimable list of the reply's mission part.
void reportClaimable(Call& call, std::string_view listKey, const json::object& state);
/// Pays a table reward.
void payReward(Call& call, const json::object& row, std::string_view valueKey = "reward_value");

/// The missions of an event kind: the account list of their states, the event state their claims earn points in,
/// and the set of their table rows (0 for the short event, whose rows have a table of their own).
struct EventMissionKind {
    const char* list;
    const char* eventState;
    int setId;
};
inline constexpr EventMissionKind kSeasonalMissions{"mission_event_seasonal_list", "player_event_seasonal", 1};
inline constexpr EventMissionKind kDungeonMissions{"mission_event_dungeon_list", "player_event_dungeon", 2};
inline constexpr EventMissionKind kShortMissions{"player_mission_event_short", "player_event_short", 0};
/// Claims one claimable event mission as its own Claim does, for the single claim and the claim of all alike: pays
/// its reward, moves its state on and adds its points to the event's state, which the reply then carries.
void claimEventMission(Call& call, const EventMissionKind& kind, json::object& state);

/// Judges the short events' missions against today's counts, as the page shows them: one whose count has met its
/// target since it was last judged turns claimable (and is reported so).
void judgeShortMissions(Call& call);

/// The season passes gain score from daily mission claims; the contents passes from their own objectives.
void addSeasonScore(Call& call, int64_t score);
/// Re-judges the period mission details of an objective.
void judgePeriodDetails(Call& call, std::string_view objective);

void installMissionActions(Server& server);
void installPassActions(Server& server);
void installPeriodMissionActions(Server& server);

}  // namespace sandbox
