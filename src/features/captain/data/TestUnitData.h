#pragma once
#include <map>
#include <string>

#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/data/BattleEnums.h"

namespace features {

/// One battle unit described by numbers: its table row, level, grade, awakening, gear tiers and unit type. The awaken
/// battles build their enemies from such records; developer test data writes them as text, named sections of
/// key:value pairs ("captain|id:3 level:10,weapon|tier:2").
struct TestUnitData {
    std::string orgData;
    std::map<std::string, std::map<std::string, std::string>> dataDict;
    CombatUnitType unitType = CombatUnitType::none;
    int modelId = 0;
    int level = 0;
    int grade = 0;
    int awake = 0;
    int weaponTier = 0, armorTier = 0, accTier = 0;

    TestUnitData(int modelId, int level, int grade, int awake, int weaponTier, int armorTier, int accTier,
                 CombatUnitType unitType);
    /// Reads the text form; a repeated section or key, a unit section without "id" or a value that is no whole number
    /// is a GameError.
    TestUnitData(const std::string& text, GroupType groupType);

    /// The pairs of a section, or none (with a warning) when it is missing.
    const std::map<std::string, std::string>* GetDataDict(const std::string& section) const;
    /// 0 when the section or the key is missing.
    int GetIntValue(const std::string& section, const std::string& key) const;
};

}  // namespace features
