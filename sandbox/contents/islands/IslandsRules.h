#pragma once
// What the islands actions, tables and samples share: the table's numbers and the account's islands state.
#include "corvane/CorvaneRules.h"
#include "server/Sandbox.h"

namespace sandbox {

constexpr int kIslandsLayers = 12;
/// Small island ids follow the layers: layer n is island 100 + n.
constexpr int kIslandsFirstId = 101;
constexpr int kIslandsPassLevels = 30;
constexpr int kIslandsPassExpPerLevel = 100;
constexpr int kIslandsRivalId = 90001;
constexpr int kIslandsFreeHealsPerDay = 2;
constexpr int kIslandsTicketPrice = 50, kIslandsTicketsPerDay = 5;
/// The attack tickets each day brings back, up to which the holding is filled.
constexpr int kIslandsDailyTickets = 3;
constexpr int kIslandsIncomeCapHours = 12;
constexpr double kIslandsHealPillRatio = 0.3;
/// The seasons follow one another from the first one's start (2025-12-31 06:00 server time), each two weeks long;
/// the last day of each is for settling, when nothing can be played.
constexpr int64_t kIslandsFirstSeasonStart = 1767132000;
constexpr int kIslandsSeasonDays = 14, kIslandsSettleHours = 24;

json::object islandsTables();
/// The islands state the servers keep on the account (never sent as it is).
json::object& islandsState(Call& call);
/// The player's islands items: heal pills, coins, stones and the like.
inline json::object& islandsWallet(Call& call) { return call.state("player_islands_wallet"); }
/// The season that holds a moment, "running" until it closes and "settle" on its last day; id 0 before the first.
json::object islandsSeasonAt(int64_t now);
/// The account's season moves on to the one that holds the servers' clock: the one that ended pays its ranking reward
/// by mail, and the map, roster, parties, pass and missions start again.
void turnIslandsSeason(Call& call);
/// Every islands action needs the content open and a running season.
inline void requireIslandsOpen(Call& call) {
    if (!contentOpen(call, "Islands")) call.refuse(406, "contents_not_open_islands");
    turnIslandsSeason(call);
    if (textAt(islandsSeasonAt(call.now()), "state") != "running") call.refuse(406, "islands_season_not_running");
}
/// The stage row of an island, or null.
const json::object* islandsStage(Call& call, int64_t islandId);
int islandsLayerOf(int64_t islandId);
/// The island mark rows of the islands table, and the mark state of a sample account.
void addIslandsConcentrateTables(json::object& set);
void makeIslandsConcentrate(json::object& state, bool veteran);
/// The attack bonus of the claimed collection cards of an account's islands state, as the collection page tells it.
json::object islandsCollectAtk(json::object& state);

}  // namespace sandbox
