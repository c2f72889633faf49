#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace features {

class AnimatorEventCallback;
class CombatGroup;
class StageCell;
class CombatCameraManager;

/// The field two formations stand on: the ship in most battles, a fixed place in the others. It carries the
/// formation cells of both sides and the anchors that take the battle's two unit layers, so the units move with it.
class CombatFieldObject : public engine::Component {
    COMPONENT(CombatFieldObject)
public:
    engine::Handle<engine::GameObject> playerUnitLayer, enemyUnitLayer;
    /// Formation cells in formation order, placed at their marker objects.
    std::vector<std::unique_ptr<StageCell>> playerPosList, enemyPosList;
    std::vector<engine::Handle<engine::GameObject>> playerCellMarkers, enemyCellMarkers;
    engine::Handle<engine::GameObject> familiarCell, petCell;

    /// Told once by the manager right after the field is installed.
    virtual void LoadSuccessCallback(engine::GameObject* playerLayer, engine::GameObject* enemyLayer);
    void PlayFamiliarCellAlarm(bool on);
    void PlayPetCellAlarm(bool on);
    std::vector<StageCell*> playerCells() const;
    /// The glow that marks an open slot of the party: a little spray of light over the cell's marker.
    static engine::Handle<engine::ParticleSystem> MakeEmptyCellGlow(engine::GameObject& marker);
    std::vector<StageCell*> enemyCells() const;
};

/// The player's ship as a field: its figure, its animator with "hitEffect" and "dead", and the destruction that
/// ends a battle lost when the crew's shared health runs out. The "dead" clip paces it with three events, which the
/// ship's event relay hands to the steps bound to them.
class CombatShipObject : public CombatFieldObject {
    COMPONENT(CombatShipObject)
public:
    engine::Handle<engine::Animator> shipAnimator;
    engine::Handle<engine::GameObject> tcorvane_spine;
    /// The relay through which the ship's clips reach the steps of its destruction.
    engine::Handle<AnimatorEventCallback> animCallback;
    CombatGroup* m_targetGroup = nullptr;
    /// The rig that takes the stage view when the ship has gone down.
    static inline engine::Handle<CombatCameraManager> cameraManager;

    void PlayHitEffect();
    void PlayDeadEffect(CombatGroup& group);
    engine::Vec2 GetBombPos() const;
    void PlayBomb();
    void DeadEnd();
    void StageFailProc();
};

/// Loads the field of a battle by key and swaps it in when it has arrived, carrying the unit layers across.
class CombatFieldManager : public engine::Component {
    COMPONENT(CombatFieldManager)
public:
    std::string curShipKey;
    engine::Handle<CombatFieldObject> combatFieldObj;

    engine::Routine LoadFieldObject(std::string key, engine::Handle<engine::GameObject> playerLayer,
                                    engine::Handle<engine::GameObject> enemyLayer);
    void LoadFieldSuccessCallback(const std::string& key, engine::GameObject* playerLayer,
                                  engine::GameObject* enemyLayer, engine::GameObject* instance);
    void SetLayerMask(const std::string& layerName);
    void ResetField();

private:
    /// Takes the unit layers off a field about to go, so no figure goes with it.
    void rescueUnitLayers(CombatFieldObject& field);
};

}  // namespace features
