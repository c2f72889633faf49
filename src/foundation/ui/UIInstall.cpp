/*
 * Connects the screen framework to the engine by filling registries and hooks; it opens no screen
 * itself. Component classes go into the registry, sample parameters into UIManager's table, and
 * two callbacks are left for later: one for text cut in an input field, one for the toast layer.
 * It has to run before UIManager::initLayer, which calls the toast hook, and before the first show
 * or preload, which look screen classes up in the registry.
 */
#include "foundation/ui/UIInstall.h"

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/InputField.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/BGScroll.h"
#include "foundation/ui/FilterManager.h"
#include "foundation/ui/ObjTimedEffect.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/PopupSystem.h"
#include "foundation/ui/SimpleSpineAnimator.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/ToastManager.h"
#include "foundation/ui/TouchEffectMain.h"
#include "foundation/ui/TweenAnimationManager.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIDirection.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UISequentialPlay.h"
#include "foundation/ui/UIToggleSound.h"
#include "foundation/ui/UITutorialData.h"
#include "foundation/ui/UITypeSetting.h"
#include "foundation/ui/UIWidgets.h"

using engine::ComponentRegistry;

namespace ui {

void install() {
    // A text typed or pasted past its field's limit is cut there; the player reads how long it may be.
    engine::InputField::onCut = [](engine::InputField& field) {
        // The limit is handed to the message as text, so a field limited to 12 characters passes
        // "12".
        UIManager::playToast(
            foundation::Locale::getValue("COMMON.TEXT_TOO_LONG", std::to_string(field.characterLimit)));
    };
    // A screen's row names its class as a string, and UIManager checks that name here first: show
    // logs a warning and returns for a class that is not registered, and the start-up preload
    // skips it. A new screen class therefore needs a line in this list as well as its row.
    ComponentRegistry::add<PopupCommon>();
    ComponentRegistry::add<SlotStat>();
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
    ComponentRegistry::add<ObjTimedEffect>();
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
    ComponentRegistry::add<TweenAnimationManager>();
    ComponentRegistry::add<UIDirectionManager>();
    // This class and UIRollingEffect are concrete directions. Their base UIDirection has a pure
    // virtual play(), so it cannot be created and is not listed.
    ComponentRegistry::add<UISliderDirection>();
    ComponentRegistry::add<UIRollingEffect>();
    ComponentRegistry::add<UIToggleSound>();
    ComponentRegistry::add<UISoundTool>();
    ComponentRegistry::add<UISpriteListPlay>();
    ComponentRegistry::add<UICurveGrid>();
    ComponentRegistry::add<UIParticleCallback>();
    ComponentRegistry::add<UICustomAdditiveCtrl>();
    ComponentRegistry::add<RaycastTarget>();
    ComponentRegistry::add<SimpleGradient>();
    ComponentRegistry::add<ToggleTransition>();
    ComponentRegistry::add<UISoundPlay>();
    ComponentRegistry::add<UISequentialPlay>();
    ComponentRegistry::add<UIScrollSequentialPlay>();
    ComponentRegistry::add<UISequentialText>();
    ComponentRegistry::add<UISequentialDirection>();
    ComponentRegistry::add<TouchEffectObj>();
    ComponentRegistry::add<TouchEffectMain>();
    ComponentRegistry::add<CameraScaler>();
    ComponentRegistry::add<SimpleSpineAnimator>();
    ComponentRegistry::add<SimpleSpineMecanim>();
    ComponentRegistry::add<SimpleColliderListener>();
    ComponentRegistry::add<BGScroll>();
    ComponentRegistry::add<WeatherEffectController>();
    ComponentRegistry::add<EmojiControl>();
    ComponentRegistry::add<VibrationScript>();
    ComponentRegistry::add<UIController>();
    ComponentRegistry::add<UIObjFilter>();
    // The tutorial's pointer sits in the layouts of many features' screens, so every screen gets it from here.
    if (!ComponentRegistry::has(ObjTutorialIndicator::kClassName)) ComponentRegistry::add<ObjTutorialIndicator>();
    installTypeSettingLooks();

    using Type = UI::Type;
    // The table holds functions rather than finished parameters, so the texts are looked up when a
    // sample is asked for and not while install runs.
    auto& samples = UIManager::sampleParams();
    samples.set(Type::CommonPopup, [] {
        return PopupCommon::makeParam(CommonPopupType::YesOrNo, foundation::Locale::get("COMMON.GAME_QUIT"));
    });
    // The type and its class are not always spelt alike: CommonPopupPay goes with PopupCommonPay,
    // and alert with UIAlert. When adding a sample, pair the type with the builder of the class
    // that drives it.
    samples.set(Type::CommonPopupPay, [] {
        return PopupCommonPay::MakeParam(foundation::Locale::get("COMMON.PURCHASE"), foundation::ResultItemTarget::Cash,
                                         BBNumber(12800), BBNumber(300), nullptr, nullptr, "");
    });
    samples.set(Type::CommonPopupTitle, [] {
        return PopupCommonTitle::makeParam(foundation::Locale::get("COMMON.NOTICE"),
                                           foundation::Locale::get("NOTICE.LINE_DESC"), true);
    });
    samples.set(Type::PopupCommonTitleV2, [] {
        return PopupCommonTitleV2::makeParam(foundation::Locale::get("COMMON.NOTICE"),
                                             foundation::Locale::get("NOTICE.LINE_DESC"), [] {});
    });
    // This builder is given the text keys themselves, where the samples above pass text already
    // looked up through Locale::get.
    samples.set(Type::PopupCommonRule,
                [] { return PopupCommonRule::MakeParam("COMMON.GUIDE", "NOTICE.LINE_DESC", "Abyss"); });
    samples.set(Type::PopupCommonGuide, [] { return PopupCommonGuide::MakeParam(PopupCommonGuide::GuideType_Abyss); });
    // The callback takes the entered text and drops it, so confirming the sample changes nothing.
    samples.set(Type::CommonPopupChangeText, [] {
        return PopupCommonChangeText::MakeParam(
            foundation::Locale::get("COMMON.CHANGE_TEXT"), [](const std::string&) {}, "");
    });
    samples.set(Type::SystemPopup,
                [] { return PopupSystem::makeParam(foundation::Locale::get("NOTICE.LINE_DESC"), nullptr); });
    samples.set(Type::alert, [] { return UIAlert::makeParam(foundation::Locale::get("NOTICE.LINE_DESC")); });
    samples.set(Type::BubbleCommon, [] {
        return UIBubblePopup::makeParam(foundation::Locale::get("COMMON.NOTICE"),
                                        foundation::Locale::get("NOTICE.LINE_DESC"), "", 0, 0, 0, nullptr);
    });

    // UIManager::initLayer calls this with the toast layer's object, after the layers and popup
    // depths are set, and only when the scene has such a layer. It can run more than once, as each
    // initLayer call runs it again.
    UIManager::hooks().onToastLayer = [](engine::GameObject& root) {
        ToastManager* toasts = nullptr;
        // Looks for a host already in the layer. The check inside keeps the first one found, even
        // if the visit goes on to other objects.
        root.visit([&](engine::GameObject& o) {
            if (!toasts) toasts = o.getComponent<ToastManager>();
            return !toasts;
        });
        // Opened from the layout only when the layer holds no host, so a layer that brings its own
        // does not get a second one.
        if (!toasts) toasts = engine::Layouts::open<ToastManager>("Common/ToastLayer", &root);
        if (toasts) {
            // Called before the host is published in UIManager::toastManager, so nobody reaches it
            // through there before OnCreate has run. A host found again by a later call gets
            // OnCreate again.
            toasts->OnCreate();
            // Only a handle is kept; the host itself belongs to the scene. When no host could be
            // found or opened, this is skipped and toastManager keeps its earlier value.
            UIManager::toastManager = toasts->handle<ToastManager>();
        } else
            engine::Log::e("[UI] the toast layer has no toast host");
    };
}

}  // namespace ui
