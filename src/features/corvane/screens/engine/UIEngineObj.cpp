/*
 * Sets up the engine room's picture for a grade; awake looks up the parts and fires by their
 * paths, and the build methods skip those it did not find.
 */
#include "features/corvane/screens/engine/UIEngineObj.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"

namespace features {

void UIEngineObj::awake() {
    for (int i = 0; i < 4; ++i)
        if (auto* o = gameObject().find("engineroom/engine_0" + std::to_string(i + 1)))
            _enginePartArr[static_cast<size_t>(i)] = o->handle();
    for (int i = 0; i < 5; ++i)
        if (auto* o = gameObject().find("engineroom/ToggleCtrl/engine_0" + std::to_string(i + 1)))
            if (auto* t = o->getComponent<engine::Toggle>())
                _fireToggleArr[static_cast<size_t>(i)] = t->handle<engine::Toggle>();
}

void UIEngineObj::buildFireToggle(int grade) {
    for (auto& t : _fireToggleArr)
        if (auto* toggle = t.tryGet()) toggle->setOn(false);
    // Fires repeat every five grades: grade 5 lights index 4 and grade 6 index 0. The clamp covers
    // grade 0, whose remainder is -1.
    int i = std::clamp((grade - 1) % 5, 0, 4);
    if (auto* toggle = _fireToggleArr[static_cast<size_t>(i)].tryGet()) toggle->setOn(true);
}

int UIEngineObj::partCount(int grade) {
    // Multiples of 20 would wrap to 0 below, so they return the full four here. Grade 7 gives 1,
    // 17 gives 3 and 21 gives 0.
    if (grade % 20 == 0) return 4;
    return static_cast<int>(std::floor(std::fmod(static_cast<float>(grade) * 0.2f, 4.0f)));
}

void UIEngineObj::buildEngineParts(int grade) {
    int k = partCount(grade);
    for (int i = 0; i < 4; ++i)
        if (auto* o = _enginePartArr[static_cast<size_t>(i)].tryGet()) o->setActive(i < k);
}

}  // namespace features
