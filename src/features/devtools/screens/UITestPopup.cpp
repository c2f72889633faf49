/*
 * Wires the buttons of two test screens to handlers that hide the screen by its type. The popup
 * closes from its button or its dim area and gets its title in initLocale; the shop also publishes
 * a message on exit.
 */
#include "features/devtools/screens/UITestPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/devtools/screens/FindNode.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"

namespace features {
namespace {
// A missing node or button gives an empty handle, whose tryGet is null, so callers need only that
// one check.
engine::Handle<engine::Button> buttonAt(engine::GameObject& root, const char* path) {
    auto* obj = findNode(root, path);
    auto* button = obj ? obj->getComponent<engine::Button>() : nullptr;
    return button ? button->handle<engine::Button>() : engine::Handle<engine::Button>{};
}
}  // namespace

void UITestPopup::onCreate() {
    closeBtn = buttonAt(gameObject(), "Button");
    dimBtn = buttonAt(gameObject(), "Dim");
    if (auto* obj = findNode(gameObject(), "Frame/Text"))
        if (auto* label = obj->getComponent<engine::Label>()) titleText = label->handle<engine::Label>();
    for (auto* button : {closeBtn.tryGet(), dimBtn.tryGet()})
        if (button) button->onClick.add(*this, [this] { OnClose(); });
    UIBase::onCreate();
}

// Writes through titleText, which onCreate fills; run before that lookup, it changes nothing.
void UITestPopup::initLocale() {
    if (auto* label = titleText.tryGet()) label->setText("Init Locale Test");
}

void UITestPopup::OnClose() { UIManager::hide(type); }

void UITestShop::onCreate() {
    UIBase::onCreate();
    exitBtn = buttonAt(gameObject(), "ExitButton");
    if (auto* button = exitBtn.tryGet())
        button->onClick.add(*this, [this] {
            // The screen is hidden first, so listeners to UnloadShop run after the hide call.
            UIManager::hide(type);
            foundation::MM::pub(foundation::MMKey::UnloadShop);
        });
}

}  // namespace features
