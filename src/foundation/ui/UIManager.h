#pragma once
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "foundation/ui/UI.h"
#include "foundation/ui/UILayerNavigation.h"
#include "foundation/ui/UIMeta.h"
#include "foundation/ui/UIParam.h"

class UIBase;
class UIPopupLayer;

/// Opens and closes every screen by type. Each screen is made once from its row of the screen table and kept; a
/// layer has one current screen, popups stack on popup depths with a dim behind the top one only, and a screen
/// opened with `isSavePrev` hands its layer back to the one it covered when it closes. Opening and closing run as
/// routines over a few frames; callers get no completion signal.
class UIManager {
public:
    struct LayerEntry {
        UI::Layer layer;
        engine::GameObject* obj;
    };

    /// Hooks that higher floors set in their install(): the late-reply policy of the server overlay, the stage
    /// camera, the main canvas of the UI root, the toast host and the alert queue.
    struct Hooks {
        /// Whether a late server reply is being handled (one that came after its overlay closed itself).
        std::function<bool()> isHandlingLateResponse;
        std::function<void(bool)> setStageCamEnable;
        std::function<void(bool)> setMainCanvasEnabled;
        /// The toast host on the Toast layer is created; called from initLayer.
        std::function<void(engine::GameObject& toastLayerRoot)> onToastLayer;
        /// An alert screen closed: show the next queued alert.
        std::function<void()> onAlertHidden;
    };
    static Hooks& hooks();

    static void init(engine::Component& runner);
    static void initLayer(const std::vector<LayerEntry>& layers, const std::vector<UIPopupLayer*>& popupLayers);

    static void show(UI::Type type, ParamRef param = nullptr, bool isSavePrev = false);
    static void hide(UIBase& screen);
    static void hide(UI::Type type);
    static void load(UI::Type type);
    static void preload();
    static UIBase* get(UI::Type type);
    template <class T>
    static T* get(UI::Type type) {
        return dynamic_cast<T*>(get(type));
    }
    static bool isActive(UI::Type type);
    static void HideAll();
    static void HideAllPopup();
    static void ReturnMainStage();
    static void OutMainStage();
    static void setAllUIActive(bool active);
    static void setLayerObjectActive(UI::Layer layer, bool active);
    static bool IsLayerActive(UI::Layer layer);

    /// The current screen's row of a layer (for the popup layer, the top popup's), or null.
    static UIMeta::Ref current(UI::Layer layer);
    /// Every screen type whose show routine is under way.
    static const std::vector<UI::Type>& loadingList();
    /// Types of the screens that are shown now, from the lowest layer to the highest and popups bottom to top.
    static std::vector<UI::Type> shownTypes();
    static bool isBusy();

    // State that other parts of the screen framework read and write.
    static inline std::vector<UI::Type> mainStageUi = {UI::Type::StageMain, UI::Type::BottomMenu, UI::Type::Home,
                                                       UI::Type::EnumInfo};
    static inline std::vector<std::string> alertQueue;
    static inline bool isTouchEffect = false;
    static inline int playedTutorialId = 0;
    static inline UI::Type saveBelowType = UI::Type::NONE;
    static inline bool isFirstInPageChk = true, isProgressEventChk = false, isTutorialReturnChk = false,
                       idleChecked = false, inAppChecked = false, noticeChecked = false, hotTimeChecked = false,
                       researchChecked = false, trainingChecked = false;
    static constexpr int UI_LAYER = 11;

    /// Forgets every screen and layer; for a test's clean start.
    static void reset();

private:
    struct Impl;
};
