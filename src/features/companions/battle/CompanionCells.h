#pragma once
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatField.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"

namespace features::CompanionCells {

/// The field of the running battle, or none.
inline CombatFieldObject* CurrentField() {
    auto* main = CombatMain::instance();
    auto* fields = main ? main->m_combatField.tryGet() : nullptr;
    return fields ? fields->combatFieldObj.tryGet() : nullptr;
}

/// The familiar cell's empty-cell alarm: on while no familiar stands there.
inline void FamiliarAlarm(bool on) {
    if (auto* field = CurrentField()) field->PlayFamiliarCellAlarm(on);
}

/// The pet cell's empty-cell alarm: on while no pet stands there.
inline void PetAlarm(bool on) {
    if (auto* field = CurrentField()) field->PlayPetCellAlarm(on);
}

/// Stands a companion's new figure on its cell, facing right, under the foes' layer: that layer rides the field's
/// anchor as the crew's does, so the companion goes where the ship goes. Without a cell it stands at `fallback`.
inline void StandOnCell(CombatUnit& companion, const char* name, const engine::GameObject* cell,
                        engine::Vec2 fallback) {
    auto* figure = companion.unitView.get();
    if (!figure) return;
    if (auto* view = FigureProvider::ViewOf(figure)) view->gameObject().setName(name);
    auto* main = CombatMain::instance();
    figure->PlaceUnder(main ? main->m_enemyUnitLayer.tryGet() : nullptr);
    figure->StandAt(cell ? engine::Vec2{cell->position().x, cell->position().y} : fallback);
    figure->SetDir(CombatUnitDir::right);
}

}  // namespace features::CompanionCells
