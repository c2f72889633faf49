#pragma once
#include "engine/scene/Handle.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace features {

/// A developer's popup that checks the screen framework's wiring: its title comes from the locale hook.
class UITestPopup : public UIBase {
    COMPONENT(UITestPopup)
public:
    engine::Handle<engine::Button> closeBtn, dimBtn;
    engine::Handle<engine::Label> titleText;

    void onCreate() override;
    void initLocale() override;
    void OnClose();
};

/// An empty screen on the top-most layer.
class UITestTopmost : public UIBase {
    COMPONENT(UITestTopmost)
};

/// A developer's shop screen; its exit tells the bottom menu that the shop is gone.
class UITestShop : public UIBase {
    COMPONENT(UITestShop)
public:
    engine::Handle<engine::Button> exitBtn;
    void onCreate() override;
};

}  // namespace features
