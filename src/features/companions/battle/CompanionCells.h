#pragma once
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatField.h"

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

}  // namespace features::CompanionCells
