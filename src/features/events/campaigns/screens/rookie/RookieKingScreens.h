#pragma once
#include "engine/scene/GameObject.h"

namespace features {

/// Shows or hides a part of a rookie king screen that its layout may lack.
inline void showIfPresent(engine::GameObject* obj, bool on) {
    if (obj) obj->setActive(on);
}

}  // namespace features
