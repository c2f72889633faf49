#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace features {

class CombatUnit;

/// One formation spot of a battle field: the unit standing on it, where it is, how much it draws attacks and which
/// cells are next to it for the "around" target rules.
class StageCell {
public:
    virtual ~StageCell() = default;
    int cell_x = 0, cell_y = 0;
    float targeting_prob = 1;
    engine::Vec3 stage_pos{};
    engine::Ref<CombatUnit> unit;
    std::vector<StageCell*> m_nearCellList;
    /// Where the cell stands in the world; the field sets it.
    engine::Vec3 worldPos{};

    void init(float probability);
    engine::Vec3 cellPos() const { return {worldPos.x, worldPos.y, worldPos.y}; }
    bool isValidCell() const;
    CombatUnit* GetDeployedUnit() const { return unit.tryGet(); }
    void DeployUnit(const engine::Ref<CombatUnit>& u);
    void ResetCell();
    engine::Vec3 GetCellPos(const CombatUnit& u) const;
    float GetTargetingProb() const;
    engine::Vec3 GetGroundPos() const { return worldPos; }
    virtual void PlayEmptyCellEffect(bool on) { emptyAlarm = on; }
    bool emptyAlarm = false;
};

}  // namespace features
