#include "features/stage/battle/StageMonsterUnit.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/UnitFigure.h"

namespace features {

namespace {

void dieOnFigure(CombatUnit& unit) {
    auto self = std::static_pointer_cast<CombatUnit>(unit.shared_from_this());
    auto done = [self] {
        if (self->unit_group) self->unit_group->ProcUnitDie(*self);
    };
    if (unit.unitView)
        unit.unitView->PlayDie(done);
    else
        done();
}

}  // namespace

void StageMonsterUnit::DoDie() {
    CombatUnit::DoDie();
    dieOnFigure(*this);
}

void StageBossUnit::DoDie() {
    CombatUnit::DoDie();
    CombatMain::ChangePlayState(false);
    auto self = std::static_pointer_cast<CombatUnit>(shared_from_this());
    auto done = [self] {
        CombatMain::ChangePlayState(true);
        if (self->unit_group) self->unit_group->ProcUnitDie(*self);
    };
    if (unitView)
        unitView->PlayDie(done);
    else
        done();
}

}  // namespace features
