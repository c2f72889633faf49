#pragma once
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace foundation {

/// The panel of a tabbed screen, made from a layout of its own the first time the screen shows it, so that opening
/// the screen builds only the panel it shows. It fills `root`, outside root's own layout; `held` keeps it for the
/// next time. Null, with the layout's error line, when the layout cannot be built. `made` runs once, on a panel
/// just made (its set-up).
template <class Panel, class Made>
Panel* panelOnDemand(engine::Handle<Panel>& held, const char* layout, engine::GameObject& root, Made&& made) {
    if (auto* panel = held.tryGet()) return panel;
    auto* panel = engine::Layouts::open<Panel>(layout, &root);
    if (!panel) return nullptr;
    if (auto* rt = panel->gameObject().template getComponent<engine::RectTransform>()) {
        rt->setIgnoreLayout(true);
        rt->stretch();
    }
    held = panel->template handle<Panel>();
    made(*panel);
    return panel;
}

/// Hides a panel made on demand, if it has been made.
template <class Panel>
void hidePanel(const engine::Handle<Panel>& held) {
    if (auto* panel = held.tryGet()) panel->gameObject().setActive(false);
}

}  // namespace foundation
