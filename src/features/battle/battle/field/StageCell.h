#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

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
    /// The empty-slot marker, its glow, and the point on the ground where effects at the unit's feet go; each
    /// may be absent.
    engine::Handle<engine::GameObject> m_emptyCellObject;
    engine::Handle<engine::ParticleSystem> m_emptyParticleEff;
    engine::Handle<engine::GameObject> m_groundTransform;
    std::vector<StageCell*> m_nearCellList;
    /// The cell's own object on its field (the template's marker, whose picture is for the template's author and
    /// which `init` hides): the cell stands wherever that object stands now, so it goes where its field goes.
    engine::Handle<engine::GameObject> m_cellObject;
    /// Where a cell with no object of its own stands.
    engine::Vec3 worldPos{};

    void init(float probability);
    /// The cell's world position now.
    engine::Vec3 position() const;
    /// Moves the cell (its object, when it has one) to that world position.
    void SetPosition(engine::Vec3 p);
    /// The world position now, with its depth equal to its height.
    engine::Vec3 cellPos() const {
        auto p = position();
        return {p.x, p.y, p.y};
    }
    bool isValidCell() const;
    CombatUnit* GetDeployedUnit() const { return unit.tryGet(); }
    void DeployUnit(const engine::Ref<CombatUnit>& u);
    void ResetCell();
    engine::Vec3 GetCellPos(const CombatUnit& u) const;
    float GetTargetingProb() const;
    engine::Vec3 GetGroundPos() const;
    /// The empty-slot glow: on restarts it from its beginning, off stops and hides it.
    virtual void PlayEmptyCellEffect(bool on);
    /// Shows or hides the empty-slot marker, and then stops the glow.
    void ActiveEmptyCellObject(bool on);
    bool emptyAlarm = false;
};

}  // namespace features
