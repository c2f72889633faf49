/*
 * Computes where an eight-cell prize wheel stops and builds the tweens that turn it there. Both
 * tweens hold a handle to the wheel and skip the update once it is gone.
 */
#include "features/events/contents/screens/PrizeWheel.h"

#include <algorithm>

#include "engine/animation/Tween.h"
#include "engine/scene/GameObject.h"

namespace features {

AngleData PrizeWheel::AngleOf(int cellIndex) {
    int i = std::clamp(cellIndex, 0, kCells - 1);
    // Cells run backwards from 360 in steps of 45 degrees: cell 0 gives 340 to 380, cell 2 gives
    // 250 to 290.
    float centre = 360.f - 45.f * static_cast<float>(i);
    return {centre - 20.f, centre + 20.f};
}

float PrizeWheel::LandingAngle(int cellIndex, float share) {
    auto range = AngleOf(cellIndex);
    // For cell 2 and share 0.5 this is 250 + 20 + 360 = 630.
    return range.minValue + (range.maxValue - range.minValue) * std::clamp(share, 0.f, 1.f) + 360.f;
}

std::shared_ptr<engine::Tween> PrizeWheel::MakeSpin(engine::GameObject& wheel, int turns, float seconds) {
    auto target = wheel.handle();
    auto spin = engine::tween::value(wheel, 0.f, 360.f, seconds, [target](float v) {
        if (auto* o = target.tryGet()) o->setLocalEulerAngles({0, 0, v});
    });
    spin->easing = engine::Ease::Linear;
    // At least one turn is made, even for 0 or a negative count.
    spin->loops = std::max(1, turns);
    spin->pause();
    return spin;
}

std::shared_ptr<engine::Tween> PrizeWheel::Land(engine::GameObject& wheel, float angle, float seconds) {
    auto target = wheel.handle();
    float from = wheel.localEulerAngles().z;
    auto landing = engine::tween::value(wheel, from, angle, seconds, [target](float v) {
        if (auto* o = target.tryGet()) o->setLocalEulerAngles({0, 0, v});
    });
    landing->easing = engine::Ease::OutSine;
    return landing;
}

}  // namespace features
