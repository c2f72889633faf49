#include "features/battle/battle/field/StageCell.h"

#include <algorithm>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"

namespace features {

void StageCell::init(float probability) {
    stage_pos = cellPos();
    targeting_prob = probability;
}

bool StageCell::isValidCell() const { return unit && unit->IsAlive(); }

void StageCell::DeployUnit(const engine::Ref<CombatUnit>& u) {
    if (unit) unit->unit_cell = nullptr;
    unit.reset();
    if (!u) return;
    if (u->unit_cell && u->unit_cell != this) u->unit_cell->ResetCell();
    unit = u;
    u->unit_cell = this;
    if (u->unitView) {
        auto p = GetCellPos(*u);
        u->unitView->position = {p.x, p.y};
    }
}

void StageCell::ResetCell() {
    if (unit) unit->unit_cell = nullptr;
    unit.reset();
}

engine::Vec3 StageCell::GetCellPos(const CombatUnit& u) const {
    if (CombatMain::IsIndoorMode()) {
        if (u.info().m_unitType == CombatUnitType::guildraid_boss) return {0, 3.5f, 3.5f};
        if (u.info().m_unitType == CombatUnitType::guildraid_cash_boss) return {1.5f, 3.5f, 3.5f};
    }
    return cellPos();
}

float StageCell::GetTargetingProb() const {
    float threat = unit ? static_cast<float>(unit->GetStat(foundation::StatType::Threat)) : 0;
    return std::max(1.0f, targeting_prob * threat);
}

}  // namespace features
