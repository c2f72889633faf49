#include "foundation/ui/PopupSystem.h"

#include "engine/text/Label.h"
#include "foundation/ui/UIManager.h"

ParamRef PopupSystem::MakeParam(const std::string& message, std::function<void()> onConfirm) {
    auto p = makeParam();
    p->set("message", message);
    p->set("confirm_cb", std::move(onConfirm));
    return p;
}

void PopupSystem::show(const std::string& message, std::function<void()> onConfirm) {
    UIManager::show(UI::Type::SystemPopup, MakeParam(message, std::move(onConfirm)));
}

void PopupSystem::onActivate(const ParamRef& param) {
    _messageText->setText(param ? param->getOr<std::string>("message", "") : "");
    _confirm = param ? param->getOr<std::function<void()>>("confirm_cb", nullptr) : nullptr;
}

void PopupSystem::OnClickConfirm() {
    auto confirm = std::exchange(_confirm, nullptr);
    UIManager::hide(*this);
    if (confirm) confirm();
}
