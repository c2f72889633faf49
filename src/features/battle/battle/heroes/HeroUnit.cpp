/*
 * Turns the grade rows of a hero's table into battle effects and carries the deaths of heroes and
 * captains over to the figure and the group. SetUnitInfo has to run before PostInit, since the
 * rows are looked up through the bound record. PostInit hands each reached row to its per-grade
 * virtual method, whereas the Restore methods bypass those methods and apply just the attack
 * multiplier or held-back damage entries again. Both paths take their rows from reachedGradeRows,
 * so they agree on which grades count.
 */
#include "features/battle/battle/heroes/HeroUnit.h"

#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/heroes/GradeEffects.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

namespace {

// The local shared pointer keeps the unit alive until the group has dealt with the death, even if
// other owners let go of it meanwhile. A unit without a figure or a group skips that step.
void dieOnFigure(CombatUnit& unit) {
    auto self = std::static_pointer_cast<CombatUnit>(unit.shared_from_this());
    if (unit.unitView) unit.unitView->PlayDie(nullptr);
    if (self->unit_group) self->unit_group->ProcUnitDie(*self);
}

}  // namespace

void HeroUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    BindUnitInfo(group, std::move(info));
    PreInit();
}

std::vector<std::pair<int, engine::Ref<HeroGradeEffectModel>>> HeroUnit::reachedGradeRows(bool warn) const {
    std::vector<std::pair<int, engine::Ref<HeroGradeEffectModel>>> out;
    auto hero = unit_info->GetCombatHeroModel();
    if (!hero) return out;
    const int ids[] = {hero->grade_effect_1, hero->grade_effect_2, hero->grade_effect_3};
    for (int g = 3; g <= 5; ++g) {
        // Grades ascend, so the first one out of reach ends the search, whereas a missing row is
        // merely skipped: grade 5 without a row for 4 still yields 3 and 5.
        if (unit_info->m_unitGrade < g) break;
        auto row = hero->GetGradeEffectModel(g);
        if (row)
            out.emplace_back(g, row);
        else if (warn)
            foundation::Log::w(unit_info->m_unitName + " has invalid grade " + std::to_string(g) +
                               " effect. check this out - heroModel.grade_effect_" + std::to_string(g - 2) + " : " +
                               std::to_string(ids[g - 3]));
    }
    return out;
}

void HeroUnit::PostInit() {
    for (auto& [grade, row] : reachedGradeRows(true)) {
        if (grade == 3)
            InitGradeEffect_03(*row);
        else if (grade == 4)
            InitGradeEffect_04(*row);
        else
            InitGradeEffect_05(*row);
    }
}

void HeroUnit::TestPostInit() {
    auto hero = unit_info->GetCombatHeroModel();
    if (!hero) return;
    if (auto row = hero->GetGradeEffectModel(HeroModel::EFFECT_GRADE_1)) InitGradeEffect_03(*row);
    if (auto row = hero->GetGradeEffectModel(HeroModel::EFFECT_GRADE_2)) InitGradeEffect_04(*row);
    if (auto row = hero->GetGradeEffectModel(HeroModel::EFFECT_GRADE_3)) InitGradeEffect_05(*row);
}

void HeroUnit::InitGradeEffectBase(const HeroGradeEffectModel& row) {
    for (auto& [type, list] : GradeEffects::Of(row))
        for (auto& d : list) ApplyCombatEffect(*this, *d);
}

void HeroUnit::RestoreGradeEffectCalcsOnly() {
    if (unit_info->m_unitModelId == 2044) return RestoreDeferredDmgFromGradeEffects();
    for (auto& [grade, row] : reachedGradeRows(false)) {
        RestoreAtkAmpFromModel(*row);
        RestoreDeferredDmgFromModel(*row);
    }
}

void HeroUnit::RestoreDeferredDmgFromGradeEffects() {
    for (auto& [grade, row] : reachedGradeRows(false)) RestoreDeferredDmgFromModel(*row);
}

// Entries of other kinds are passed over, so a restore does not apply them a second time; a row
// without this kind changes nothing.
void HeroUnit::reapply(const HeroGradeEffectModel& row, CombatEffectType kind) {
    for (auto& [type, list] : GradeEffects::Of(row))
        if (type == kind)
            for (auto& d : list) ApplyCombatEffect(*this, *d);
}

void HeroUnit::DoDie() {
    CombatUnit::DoDie();
    dieOnFigure(*this);
}

void CaptainUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    BindUnitInfo(group, std::move(info));
    PreInit();
}

void CaptainUnit::DoNormalAttack() {
    // A successful roll gives a whole extra attack first, with its own target check; the roll is made only while
    // the switch is on.
    if (isDoubleAttack && foundation::ZUtil::isHit(doubleAttackProb)) CombatUnit::DoNormalAttack();
    // Naming the base class bypasses this override, so the extra attack does not roll here again:
    // one call makes one or two base attacks.
    CombatUnit::DoNormalAttack();
}

void CaptainUnit::DoDie() {
    CombatUnit::DoDie();
    dieOnFigure(*this);
}

}  // namespace features
