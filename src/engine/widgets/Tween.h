#pragma once
#include <functional>

#include "engine/routines/Routine.h"

namespace engine {

/// Easing curves over 0..1.
namespace easing {
inline float linear(float t) { return t; }
inline float outCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}
/// Overshoots a little and settles: the pop of a popup.
inline float outBack(float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}
}  // namespace easing

/// A value moved from `from` to `to` over `seconds` along `curve`, applied every frame and exactly at the end. Run it
/// as a routine of the component it animates: `startRoutine(tweenValue(0, 1, .2f, easing::outBack, apply))`, so it
/// stops with its object. `unscaled` ignores the time scale (menus move while the game is paused).
Routine tweenValue(float from, float to, float seconds, std::function<float(float)> curve,
                   std::function<void(float)> apply, bool unscaled = false);

}  // namespace engine
