#pragma once
#include "engine/scene/GameObject.h"

namespace engine {

/// An object's component of a class that nothing derives from (its rectangle, its row or column, its label), found
/// by the class's name. The layout asks for these at every object it passes, every frame something moved, and a
/// name is far cheaper to compare than the cast that `getComponent<T>` tries on each component.
template <class T>
T* ownComponent(const GameObject& object) {
    return static_cast<T*>(object.getComponent(T::kClassName));
}

}  // namespace engine
