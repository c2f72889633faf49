#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "features/battle/data/BattleEnums.h"
#include "foundation/core/BBNumber.h"

namespace features {

class CombatUnit;
class CombatGroup;
class CombatFamiliar;
class CombatSkillEffectModel;

/// The battle's rule helpers: attribute compatibility, target lists by rule key and unit conditions.
class CombatManager {
public:
    /// The familiar's blow on a live target for its live side, counted in the side's battle log.
    static bool DoFamiliarAttack(CombatGroup* group, CombatFamiliar& familiar, CombatUnit* target);
    static BBNumber GetAttributeCompatibilityRatio(CombatUnit& attacker, CombatUnit& target);
    static std::vector<engine::Ref<CombatUnit>> getSkillTargetList(CombatUnit& caster, const std::string& key);
    static bool IsIslandsAllySkillSelfOnly(CombatUnit* caster);
    static bool CheckConditionSatisfy(CombatUnit& unit, CondType cond);
    static bool CheckConditionSatisfy(const CombatSkillEffectModel& row, CombatUnit& unit);
    static void PrintConditionState(CombatUnit& unit);
};

}  // namespace features
