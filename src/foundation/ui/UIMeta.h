#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/scene/Handle.h"
#include "foundation/ui/UI.h"

namespace engine {
class GameObject;
class Component;
}  // namespace engine
class UIBase;

/// One row of the screen table: where a screen's layout is, which class drives it, its layer and back behaviour,
/// and, once the screen exists, its object and canvas. Rows live for the whole run; the screen manager fills the
/// run-time half when it creates the screen and clears it when it lets a closed screen go.
struct UIMeta {
    UI::Type type = UI::Type::NONE;
    std::string prefab_name;
    /// The class name of the screen component (registered with the engine's component registry).
    std::string script_class;
    UI::Layer layer = UI::Layer::Frame;
    UI::BackType backButtonType = UI::BackType::Back;
    bool isBackgroundOn = true;

    // Filled when the screen is created.
    UIBase* script = nullptr;
    engine::Handle<engine::GameObject> obj;
    engine::Handle<engine::Component> canvas;
    engine::Handle<engine::Component> raycaster;

    using Ref = std::shared_ptr<UIMeta>;

    /// Screens created ahead of time at start-up, in order.
    static const std::vector<UI::Type>& preloadUIList();
    /// Screens that take the main stage's screens down while they are open.
    static const std::vector<UI::Type>& mainStageCameraOffList();
    /// Type to row; built on first use and never changed in size.
    static engine::Dict<UI::Type, Ref>& dictionary();
    /// Type to the chain of screens that leads to it.
    static const engine::Dict<UI::Type, std::vector<UI::Type>>& shortCutDict();
    /// The row of a type, or null when the type has none.
    static UIMeta* find(UI::Type type);
};
