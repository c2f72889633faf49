#pragma once
#include <functional>

namespace features {

/// The battle's clocks as the figures, flights and bars see them. Until a hook is set the battle clock is the
/// engine's scaled time and the ship travels at speed 1; the battle view's install sets all three to the battle
/// root's, whose clock stands still while the battle does not play.
struct BattleViewClock {
    static inline std::function<float()> deltaHook, corvaneSpeedHook;
    static inline std::function<double()> timeHook;
    /// Seconds of battle time in this frame.
    static float gameDeltaTime();
    /// The battle clock.
    static double gameTime();
    /// The ship's travel-speed multiplier (1 outside the main stages and on boss stages).
    static float corvaneSpeed();
};

}  // namespace features
