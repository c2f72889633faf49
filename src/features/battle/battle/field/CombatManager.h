#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "features/battle/data/BattleEnums.h"
#include "foundation/core/BBNumber.h"

namespace features {

class CombatUnit;
class CombatGroup;
class CombatSkillEffectModel;

/// The battle's rule helpers: attribute compatibility, target lists by rule key and unit conditions.
class CombatManager {
public:
    static BBNumber GetAttributeCompatibilityRatio(CombatUnit& attacker, CombatUnit& target);
    static std::vector<engine::Ref<CombatUnit>> getSkillTargetList(CombatUnit& caster, const std::string& key);
    static bool IsIslandsAllySkillSelfOnly(CombatUnit* caster);
    static bool CheckConditionSatisfy(CombatUnit& unit, CondType cond);
    static bool CheckConditionSatisfy(const CombatSkillEffectModel& row, CombatUnit& unit);
    static void PrintConditionState(CombatUnit& unit);
};

}  // namespace features
