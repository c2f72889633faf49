#include "features/stage/battle/StageMonsterUnit.h"

#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/stage/screens/StageResourceToast.h"

namespace features {

namespace {

/// The win's toast floats up from where the monster fell.
void placeToast(CombatUnit& unit) {
    auto* view = unit.unitView ? FigureProvider::ViewOf(unit.unitView.get()) : nullptr;
    if (view)
        StageResourceToast::SetPosition(view->gameObject().position());
    else if (unit.unitView)
        StageResourceToast::SetPosition({unit.unitView->position.x, unit.unitView->position.y, 0});
}

void dieOnFigure(CombatUnit& unit) {
    placeToast(unit);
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
    placeToast(*this);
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
