/*
 * Steps a value once per frame in a coroutine, adding the frame time after each wait, so the first
 * step applies the curve at 0.
 */
#include "engine/widgets/Tween.h"

#include "engine/scene/Time.h"

namespace engine {

Routine tweenValue(float from, float to, float seconds, std::function<float(float)> curve,
                   std::function<void(float)> apply, bool unscaled) {
    float elapsed = 0;
    while (elapsed < seconds) {
        float t = seconds > 0 ? elapsed / seconds : 1;
        apply(from + (to - from) * curve(t));
        co_await nextFrame();
        elapsed += unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
    }
    // Reached at once when seconds is 0 or less, and lands on the end value whatever the curve
    // returns near 1.
    apply(to);
}

}  // namespace engine
