#pragma once
#include <memory>
#include <string>

namespace engine {
struct AnimatorController;
}

namespace features {

/// The state machine every battle figure shares: one layer per kind of unit, each with the ten states the
/// controller knows, moved by the battle's triggers and flags. Monsters and bosses walk in on "init" and tell the
/// controller through their entry clip's event when they may fight; a boss's fall fires its explosion and its end.
struct UnitAnimator {
    static std::string json();
    static std::shared_ptr<const engine::AnimatorController> shared();
};

}  // namespace features
