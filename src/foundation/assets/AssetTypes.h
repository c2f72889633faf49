#pragma once
#include <string>

namespace engine {
class GameObject;
}

/// A template of scene objects as the package or the built-in resources ship it: the text of a layout, built anew
/// for every copy.
struct ObjectTemplate {
    std::string name;  // where it was loaded from, for messages
    std::string layout;
    /// A new object from the template under `parent` (null: a new root); null, with an error line, when the
    /// layout is broken.
    engine::GameObject* instantiate(engine::GameObject* parent = nullptr) const;
};

/// A text file of the package or of the built-in resources.
struct TextAsset {
    std::string name;
    std::string text;
};
