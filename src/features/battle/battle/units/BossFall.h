#pragma once
#include <functional>

namespace features {

class CombatUnit;

/// The fall of a boss that a fight ends on: its figure's "boss_dead" fall tells each explosion and the fall's end; a
/// figure without an animator ends the fall once its death has played. Play stops while the boss falls.
struct BossFall {
    /// Starts the fall: `bomb` at each explosion of the clip, `end` once, when it is over.
    static void Begin(CombatUnit& boss, std::function<void()> bomb, std::function<void()> end);
    /// One explosion: a large burst at the boss's hit point and its sound.
    static void Bomb(CombatUnit& boss);
    /// The fall is over: a last burst at its centre, the figure gone, the stage camera, play on again, and the side
    /// counts the boss as fallen.
    static void End(CombatUnit& boss);
};

}  // namespace features
