#include "foundation/ui/UIInstall.h"

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/PopupSystem.h"
#include "foundation/ui/ToastManager.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIDirection.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

using engine::ComponentRegistry;

namespace ui {

void install() {
    ComponentRegistry::add<PopupCommon>();
    ComponentRegistry::add<PopupCommonPay>();
    ComponentRegistry::add<PopupCommonTitle>();
    ComponentRegistry::add<PopupCommonTitleV2>();
    ComponentRegistry::add<PopupCommonRule>();
    ComponentRegistry::add<PopupCommonGuide>();
    ComponentRegistry::add<PopupCommonChangeText>();
    ComponentRegistry::add<PopupSystem>();
    ComponentRegistry::add<UIAlert>();
    ComponentRegistry::add<UIBubblePopup>();
    ComponentRegistry::add<PopupLineNotice>();
    ComponentRegistry::add<UIObjEnum>();
    ComponentRegistry::add<UIResourceDirection>();
    ComponentRegistry::add<UITypeSetting>();
    ComponentRegistry::add<UIToggleTypeSetting>();
    ComponentRegistry::add<ToastManager>();
    ComponentRegistry::add<SlotToastMessage>();
    ComponentRegistry::add<SlotToastMessage_Old>();
    ComponentRegistry::add<UrgentMessage>();
    ComponentRegistry::add<UIButtonUtil>();
    ComponentRegistry::add<UIButtonAnim>();
    ComponentRegistry::add<UIButtonSound>();
    ComponentRegistry::add<DownListener>();
    ComponentRegistry::add<PointerListener>();
    ComponentRegistry::add<DoTweenAnimationManager>();
    ComponentRegistry::add<DOTweenSwitchBtn>();
    ComponentRegistry::add<UIDirectionManager>();
    ComponentRegistry::add<UISliderDirection>();
    ComponentRegistry::add<UIRollingEffect>();
    installTypeSettingLooks();

    UIManager::hooks().onToastLayer = [](engine::GameObject& root) {
        ToastManager* toasts = nullptr;
        root.visit([&](engine::GameObject& o) {
            if (!toasts) toasts = o.getComponent<ToastManager>();
            return !toasts;
        });
        if (!toasts) toasts = engine::Layouts::open<ToastManager>("Common/ToastLayer", &root);
        if (toasts)
            toasts->OnCreate();
        else
            engine::Log::e("[UI] the toast layer has no toast host");
    };
}

}  // namespace ui
