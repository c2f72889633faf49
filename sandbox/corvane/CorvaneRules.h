#pragma once
// What the ship, engine, room, research and component actions share with their tables.
#include <string>
#include <string_view>

#include "server/Server.h"

namespace sandbox {

constexpr const char* kRooms[] = {"Bridge",      "Engine",       "SteelMill", "Laboratory",
                                  "RemodelRoom", "TrainingRoom", "Kitchen",   "StrategyRoom"};
constexpr int kRoomMaxLevel = 5;
constexpr int kEngineGrades = 60;
constexpr const char* kComponentTypes[] = {"Engine", "Bolt", "Gear", "Screw", "Handle", "Booster", "Weapon", "Dessert"};
constexpr int kComponentBoxMaxLevel = 3;

/// Whether a content of the content table is open for the player.
bool contentOpen(Call& call, std::string_view contentsType);
/// The product of one bonus kind over every bonus list the player holds, as the client combines them.
double bonusProduct(Call& call, std::string_view featureType);
/// The total of one bonus kind in the client's own numbers and order of the sources: the product of the factors of
/// a multiplying kind (`IncMagiciteEarn`), the sum of the amounts of an adding one (`IncPioneerMax`).
BBNumber bonusTotal(Call& call, std::string_view featureType, bool multiplying);
/// A row of an array of a table set whose fields match.
const json::object* rowWhere(const json::array& rows, std::string_view key, std::string_view text);
const json::object* rowWhere(const json::array& rows, std::string_view key, int64_t value, std::string_view key2 = {},
                             int64_t value2 = 0);
/// The player's room of a type, or null.
json::object* roomOf(Call& call, std::string_view type);
/// The three bonus lists the server computes from the rooms, the research and the components.
json::object facilityFeatures(Call& call);
json::object laboratoryFeatures(Call& call);
json::object componentFeatures(Call& call);
/// The rooms whose content is open and that the player does not have yet, added at level 1.
json::array deliverNewRooms(Call& call);
/// What a component sells for: the same price the client shows.
int64_t sellMetalOf(Call& call, const json::object& component);

void installCorvaneTables(Server& server);
void installEngineActions(Server& server);
void installResearchActions(Server& server);
void installComponentActions(Server& server);

}  // namespace sandbox
