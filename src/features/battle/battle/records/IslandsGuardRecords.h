#pragma once
#include <vector>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/gear/data/EquipmentTables.h"

namespace features {

struct HeroModel;

/// What an island says of the heroes that guard it; the defaults stand for a guard without an island. A multiplier
/// is a share added to the stat: 0 keeps it, 0.2 gives a fifth more, -1 or less takes it all away.
struct IslandsGuardSettings {
    int guardLevel = 1, guardGrade = 1, guardAwaken = 0;
    int guardEquipmentTier = 0;
    EquipRarity guardEquipmentRarity = EquipRarity::NONE;
    std::vector<int> guardEquipCrestProbIds;
    int guardReveal = 0, guardEmblem = 0;
    std::vector<int> guardEmblemCrestIds;
    int guardConcentrate = 0;
    float atkMultiplier = 0, defMultiplier = 0, lifeMultiplier = 0, penetrationMultiplier = 0, atkSpdMultiplier = 0,
          critProbMultiplier = 0, critMagMultiplier = 0, skillProbMultiplier = 0;
};

/// The records of the heroes that guard an island in the islands duels: built from the hero row and the island's
/// guard settings under the islands rule of the stat formulas, then scaled by the island's multipliers.
class IslandsGuardRecords {
public:
    /// One guard of the island (or, with none, a guard at the defaults) on that cell.
    static UnitInfoRef MakeIslandsNpc(const HeroModel& model, const IslandsGuardSettings* island, int cellIdx);
    /// A guard from explicit settings, built from the islands row of its hero where there is one; levels, grades and
    /// the like below their least are raised to it.
    static UnitInfoRef MakeGuard(const HeroModel& model, CombatUnitType type, int grade, int level, int awake,
                                 int equipTier, EquipRarity equipRarity, int revealLevel, int emblemReinforce,
                                 int concentrateLevel, const std::vector<int>* equipCrestProbIds,
                                 const std::vector<int>* emblemCrestIds, int cellIdx);
    /// Scales the eight stats an island may raise or lower; critical resistance, threat and resists never.
    static void ApplyIslandsNpcStatMultiplier(CombatUnitInfo& info, const IslandsGuardSettings* island);
    static void MulNpcStat(CombatUnitInfo& info, foundation::StatType type, float multiplier);
    /// The reveal level a guard fights with: none below zero, and at most ten per grade and awakening.
    static int AppliedRevealLevel(int revealLevel, int grade, int awake);
};

}  // namespace features
