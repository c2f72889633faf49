#pragma once
#include <string>
#include <utility>
#include <vector>

#include "server/Json.h"

namespace sandbox {

class Call;

// The shape of the sample equipment: every hero has a weapon, an armor and an accessory, numbered from 1001.
constexpr int kGearTiers = 4;
constexpr const char* kRarities[] = {"Advanced", "Rare", "Epic", "Legendary"};
constexpr const char* kParts[] = {"Weapon", "Armor", "Accessory"};

inline int equipmentId(int heroId, int part) { return 1000 + (heroId - 1) * 3 + part; }
inline int heroOfEquipment(int equipmentId) { return (equipmentId - 1001) / 3 + 1; }
inline int partOfEquipment(int equipmentId) { return (equipmentId - 1001) % 3 + 1; }
/// The rarity's number, 0 to 3, or -1 for a name that is none.
int rarityIndex(const std::string& name);
/// A whole record of a piece: every crest key, not worn, preset 0 current and unlocked.
json::object newPiece(int equipmentId, int tier, const std::string& rarity);
/// Gives a piece: a new one is owned from now on, one the player had turns into crest orbs. Writes its reward line.
void grantPiece(Call& call, int equipmentId, int tier, const std::string& rarity);
/// The ids of the heroes the player has, in order (souls alone are not a hero).
std::vector<int> ownedHeroes(const json::array& heroes);
/// Every piece an alchemy offer may be for: each part of each hero the player has, by
/// hero and then by part in turn, so that the first few spread over the heroes. A piece for a hero not owned could
/// not be worn, so the alchemy offers none.
std::vector<std::pair<int, const char*>> alchemyPieces(const json::array& heroes);
/// The row of the equipment table's list with these fields, or null.
const json::object* gearRow(Call& call, const char* list, int tier, const std::string& rarity);

}  // namespace sandbox
