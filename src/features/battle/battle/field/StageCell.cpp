/*
 * Ties a unit to the spot it stands on and answers where that spot is and how strongly it draws
 * attacks. The link runs both ways, cell to unit and unit to cell, so deploying and resetting
 * change both ends together.
 */
#include "features/battle/battle/field/StageCell.h"

#include <algorithm>

#include "engine/effects/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"

namespace features {

// stage_pos is a snapshot taken here; position() keeps following the object afterwards.
void StageCell::init(float probability) {
    stage_pos = cellPos();
    if (auto* self = m_cellObject.tryGet()) self->setActive(false);
    targeting_prob = probability;
}

engine::Vec3 StageCell::position() const {
    if (auto* object = m_cellObject.tryGet()) return object->position();
    return worldPos;
}

void StageCell::SetPosition(engine::Vec3 p) {
    if (auto* object = m_cellObject.tryGet())
        object->setPosition(p);
    else
        worldPos = p;
}

// A fallen unit still occupies its cell, but the cell no longer counts as valid.
bool StageCell::isValidCell() const { return unit && unit->IsAlive(); }

// The former occupant is let go first, so a null unit simply empties the cell.
void StageCell::DeployUnit(const engine::Ref<CombatUnit>& u) {
    if (unit) unit->unit_cell = nullptr;
    unit.reset();
    if (!u) return;
    // Must come before the new link is set, because resetting the old cell clears the unit's
    // unit_cell.
    if (u->unit_cell && u->unit_cell != this) u->unit_cell->ResetCell();
    unit = u;
    u->unit_cell = this;
    if (u->unitView) {
        auto p = GetCellPos(*u);
        u->unitView->StandAt({p.x, p.y});
    }
}

void StageCell::ResetCell() {
    if (unit) unit->unit_cell = nullptr;
    unit.reset();
}

// Indoors the two guild raid bosses stand at fixed points, wherever the cell is.
engine::Vec3 StageCell::GetCellPos(const CombatUnit& u) const {
    if (CombatMain::IsIndoorMode()) {
        if (u.info().m_unitType == CombatUnitType::guildraid_boss) return {0, 3.5f, 3.5f};
        if (u.info().m_unitType == CombatUnitType::guildraid_cash_boss) return {1.5f, 3.5f, 3.5f};
    }
    return cellPos();
}

engine::Vec3 StageCell::GetGroundPos() const {
    if (auto* ground = m_groundTransform.tryGet()) return ground->position();
    return position();
}

void StageCell::PlayEmptyCellEffect(bool on) {
    // Recorded even when the cell has no glow to play.
    emptyAlarm = on;
    auto* glow = m_emptyParticleEff.tryGet();
    if (!glow) return;
    if (on) {
        glow->gameObject().setActive(false);
        glow->gameObject().setActive(true);
        glow->stop(true, true);
        glow->play();
    } else {
        glow->stop(true, true);
        glow->gameObject().setActive(false);
    }
}

// Without a marker nothing happens, and a running glow keeps playing.
void StageCell::ActiveEmptyCellObject(bool on) {
    auto* marker = m_emptyCellObject.tryGet();
    if (!marker) return;
    marker->setActive(on);
    if (auto* glow = m_emptyParticleEff.tryGet(); glow && glow->isPlaying()) glow->stop(true, true);
}

// The weight has a floor of 1, which an empty cell gets too: 0.5 with threat 1 gives 1, while 2
// with threat 3 gives 6.
float StageCell::GetTargetingProb() const {
    float threat = unit ? static_cast<float>(unit->GetStat(foundation::StatType::Threat)) : 0;
    return std::max(1.0f, targeting_prob * threat);
}

}  // namespace features
