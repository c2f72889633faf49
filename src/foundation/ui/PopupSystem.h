#pragma once
#include <functional>
#include <string>

#include "engine/layout/View.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Label;
}

/// The system popup: a message with one confirm button, over every other screen. Confirming closes it and then
/// runs the caller's action, when there is one.
class PopupSystem : public UIBase {
    COMPONENT(PopupSystem)
public:
    /// Opens the popup with the message; `onConfirm` may be empty.
    static void show(const std::string& message, std::function<void()> onConfirm);
    static ParamRef MakeParam(const std::string& message, std::function<void()> onConfirm);

    void onActivate(const ParamRef& param) override;
    VIEW(engine::Label, _messageText);
    VIEW_EVENT(OnClickConfirm);

private:
    std::function<void()> _confirm;
};
