#pragma once
#include <functional>
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace features {

class CombatMain;

/// The battle scene's root object: it owns the battle root, runs its frame, hosts its routines, and holds the
/// layers the units stand on and the managers of the place, the ship and the cameras. The session's first stage
/// starts when it first becomes active.
class CombatRoot : public engine::Component {
    COMPONENT(CombatRoot)
public:
    CombatMain* combat() const { return _combat.get(); }
    /// The battle scene: registered with the world under this name.
    static constexpr const char* SCENE = "Combat";
    /// Registers the battle scene with the world.
    static void registerScene();
    /// Adds the developer build's test objects to a new battle scene; unset in a live build.
    static inline std::function<void(engine::GameObject& root)> addDeveloperParts;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    std::unique_ptr<CombatMain> _combat;
};

}  // namespace features
