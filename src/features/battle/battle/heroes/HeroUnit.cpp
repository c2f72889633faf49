#include "features/battle/battle/heroes/HeroUnit.h"

#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "foundation/core/ZUtil.h"

namespace features {

namespace {

void dieOnFigure(CombatUnit& unit) {
    auto self = std::static_pointer_cast<CombatUnit>(unit.shared_from_this());
    if (unit.unitView) unit.unitView->PlayDie(nullptr);
    if (self->unit_group) self->unit_group->ProcUnitDie(*self);
}

}  // namespace

void HeroUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    CombatUnit::SetUnitInfo(group, std::move(info));
    PreInit();
}

void HeroUnit::PostInit() {
    // TODO(heroes): the hero table's grade rows; until it exists a hero fights without grade effects.
    _grade = gradeEffects ? gradeEffects(*unit_info) : std::vector<std::shared_ptr<CombatEffectData>>{};
    for (auto& e : _grade) ApplyCombatEffect(*this, *e);
}

void HeroUnit::RestoreGradeEffectCalcsOnly() {
    // After a refresh only the attack multipliers and held-back damage come back.
    for (auto& e : _grade)
        if (e->dataType == CombatEffectType::AtkAmp || e->dataType == CombatEffectType::DeferredDmg)
            ApplyCombatEffect(*this, *e);
}

void HeroUnit::DoDie() {
    CombatUnit::DoDie();
    dieOnFigure(*this);
}

void CaptainUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    CombatUnit::SetUnitInfo(group, std::move(info));
    PreInit();
}

void CaptainUnit::DoNormalAttack() {
    CombatUnit::DoNormalAttack();
    if (isDoubleAttack && target_unit && target_unit->IsAlive() && foundation::ZUtil::isHit(doubleAttackProb))
        CombatUnit::DoNormalAttack();
}

void CaptainUnit::DoDie() {
    CombatUnit::DoDie();
    dieOnFigure(*this);
}

}  // namespace features
