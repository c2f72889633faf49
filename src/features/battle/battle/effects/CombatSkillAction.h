#pragma once
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "features/battle/data/SkillTables.h"
#include "foundation/core/BBNumber.h"

namespace features {

class CombatUnit;
class CombatEffectSkillEffect;

/// Runs a skill: for each effect, its target list, its condition on each target, its visual effect and the effect.
/// Every unit owns one, built from its skill row; a triggered skill effect builds a one-effect action for itself.
class CombatSkillAction {
public:
    using UnitList = std::vector<engine::Ref<CombatUnit>>;
    CombatSkillAction(CombatUnit& caster, const engine::Ref<CombatSkillModel>& skill);
    CombatSkillAction(CombatUnit& caster, const CombatEffectSkillEffect& effect);

    CombatUnit* caster;
    CombatSkillType m_type = CombatSkillType::None;
    std::vector<engine::Ref<CombatSkillEffectModel>> m_effectModelList;
    engine::Dict<std::string, UnitList> targetListDict;

    const std::vector<engine::Ref<CombatSkillEffectModel>>& effectModelList() const { return m_effectModelList; }
    const engine::Dict<std::string, UnitList>& MakeTargetList();
    void ProcSkillAction(bool makeTarget);
    void ProcSkillActionToCustomTarget(const UnitList& targets);
    void ProcEffectToTarget(CombatUnit* target, const CombatSkillEffectModel& effect);
    void DoBuffSkill(CombatUnit& target, const std::vector<int>& ids);
    void DoRandomBuff(CombatUnit& target, const CombatSkillEffectModel& effect);
    void DoRandomEffect(CombatUnit& target, const CombatSkillEffectModel& effect);
    void DoHealSkill(CombatUnit& caster, CombatUnit& target, SkillEffectType type, float n);
    void DoCustomGuardianHeal(const CombatSkillEffectModel& effect);
    void DoBurnExplosion(CombatUnit& target, const CombatSkillEffectModel& effect);
    void DoHeal(CombatUnit& target, const BBNumber& amount);
    /// Ship engine mana for a ManaEarn effect; the ship's engine sets it.
    static inline std::function<void(float factor)> addMana;

private:
    void apply(CombatUnit& target, const CombatSkillEffectModel& e);
};

}  // namespace features
