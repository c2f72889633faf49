#include "features/corvane/screens/ship/CorvaneToggle.h"

#include "engine/scene/GameObject.h"

namespace features {

void CorvaneToggle::init(CorvaneToggleType type) {
    toggleType = type;
    if (!text.alive())
        if (auto* l = gameObject().getComponentInChildren<engine::Label>()) text = l->handle<engine::Label>();
    if (toggle.alive()) return;
    if (auto* t = gameObject().getComponent<engine::Toggle>()) {
        toggle = t->handle<engine::Toggle>();
        t->onValueChanged.add(*this, [this](bool on) { OnChange(on); });
    }
}

void CorvaneToggle::OnChange(bool on) {
    if (toggleType != CorvaneToggleType::BottomMenu) return;
    auto* label = text.tryGet();
    if (!label) return;
    label->color = on ? engine::Color{0.3215f, 0.2196f, 0.1294f, 1} : engine::Color{1, 1, 1, 0.5882f};
}

void CorvaneToggle::onDestroy() {
    // The widget takes every listener of its toggle with it, not only its own: the menu binds them in the same asset
    // and they go together.
    if (auto* t = toggle.tryGet()) t->onValueChanged.clear();
    toggle = {};
}

}  // namespace features
