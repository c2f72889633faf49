#pragma once
#include <string_view>

namespace engine {
class GameObject;
}

namespace features {

/// Finds "A/B/C" below a screen, each step among the descendants of the one before: the kit's popups and pages put
/// frames of their own between a node and the nodes written inside it. Null when a step is missing.
engine::GameObject* findNode(engine::GameObject& root, std::string_view path);

}  // namespace features
