#include "foundation/ui/UITypeSetting.h"

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Toggle.h"

using engine::Log;

void UITypeSetting::active(int id) {
    if (_looks.empty()) {
        Log::e("UITypeSetting error! InfoList is null");
        return;
    }
    if (id < 0 || id >= count()) {
        Log::e("UITypeSetting error! Lack InfoList count");
        return;
    }
    currentId = id;
    _current = id;
    for (auto& step : _looks[static_cast<size_t>(id)]) step();
}

void UITypeSetting::activeOrThrow(int id) { active(id); }

void UITypeSetting::fallback(const std::string& message) {
    Log::e("UITypeSetting error! {}", message);
    active(0);
}

void UIToggleTypeSetting::Active(bool isActive) {
    int id = isActive ? 1 : 0;
    if (id >= count()) return;
    _current = id;
    for (auto& step : _looks[static_cast<size_t>(id)]) step();
}

void UIToggleTypeSetting::start() {
    engine::Toggle* toggle = gameObject().getComponent<engine::Toggle>();
    if (!toggle && gameObject().parent()) toggle = gameObject().parent()->getComponent<engine::Toggle>();
    if (!toggle) {
        Log::w("[UIToggleTypeSetting] {} has no toggle to follow", gameObject().path());
        return;
    }
    toggle->onValueChanged.add(*this, [this](bool on) { Active(on); });
}

void installTypeSettingLooks() {
    // "node:Class=1" enables or disables the named component of a node; "node:1" every component on it.
    engine::Layouts::addLookProperty(
        "enable",
        [](engine::GameObject& target, const std::string& value,
           const engine::LayoutAttrs& at) -> std::function<void()> {
            auto eq = value.find('=');
            std::string cls = eq == std::string::npos ? "" : value.substr(0, eq);
            std::string flag = eq == std::string::npos ? value : value.substr(eq + 1);
            if (flag != "0" && flag != "1") {
                at.error("enable wants node:1, node:0 or node:Class=1, not " + value);
                return nullptr;
            }
            bool on = flag == "1";
            engine::Handle<engine::GameObject> h = target.handle();
            return [h, cls, on] {
                auto* o = h.tryGet();
                if (!o) return;
                for (auto& c : o->components())
                    if (cls.empty() ? c->className() != "RectTransform" : c->className() == cls) c->setEnabled(on);
            };
        });
}
