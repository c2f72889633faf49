#pragma once
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UI.h"
#include "foundation/ui/UILayerNavigation.h"
#include "foundation/ui/UIMeta.h"
#include "foundation/ui/UIParam.h"

struct ObjectTemplate;
class UIBase;
class UIPopupLayer;

class UITutorialData;
class ToastManager;
class UIGuideIndicatorData;

/// Opens and closes every screen by type. A screen is made from its row of the screen table when first shown and
/// kept while it is shown, saved in a history, made ahead at start or one of the few closed last; other closed
/// screens are let go and made again at their next show. A layer has one current screen, popups stack on popup depths
/// with a dim behind the top one only, and a screen opened with `isSavePrev` hands its layer back to the one it covered
/// when it closes. Opening and closing run as routines over a few frames; callers get no completion signal.
class UIManager {
public:
    /// The parameter by which the reward list learns that it was opened while a late server reply was handled.
    static constexpr const char* LateRewardListParamKey = "server_loading_late_response";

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
        /// An alert screen closed: show the next queued alert. Unset, `checkAlert` runs.
        std::function<void()> onAlertHidden;
        /// Whether the tutorial overlay of the UI scene is shown; the back key is swallowed meanwhile.
        std::function<bool()> isTutorialActive;
        /// The next step of the popups shown on entering the home screen.
        std::function<void()> eventUpdateCheck;
        /// Whether any loading overlay is shown; the back key does nothing meanwhile.
        std::function<bool()> isLoadingShown;
        /// Opens the common loading overlay and runs the callback once it covers the screen; closes it.
        std::function<void(std::function<void()>)> startCommonLoading;
        std::function<void()> endCommonLoading;
        /// The urgent notice screen's parameters for a message.
        std::function<ParamRef(const std::string&)> urgentNoticeParam;
        /// Selects the bottom menu's tab that shows a screen type (a shortcut's way into the tab screens).
        std::function<void(UI::Type)> selectBottomMenuTab;
        /// The stage display's shortcut entry (it handles the world map).
        std::function<void(UI::Type)> stageMainClick;
        /// The parameters a shortcut opens a screen with, where the screen needs some; null for none.
        std::function<ParamRef(UI::Type)> shortCutParam;
        /// Whether the battle plays the main stage.
        std::function<bool()> isStageMode;
        /// Tells the servers a tutorial is seen and calls back once they have it; shows a tutorial on the
        /// tutorial overlay, which ends the transparent overlay; starts the transparent overlay.
        std::function<void(int, std::function<void()>)> viewTutorial;
        std::function<void(int)> playTutorial;
        std::function<void()> startTransparentLoading;
        /// The tutorial bound to a screen type, 0 for none: read from the table as a screen shows, and through the
        /// lookup that also logs the type when a tutorial ends; plays the tutorial unless the player has seen it.
        std::function<int(UI::Type)> tutorialInTableOf;
        std::function<int(UI::Type)> tutorialIdOf;
        std::function<void(int tutorialId)> checkTutorialId;
        /// The guide arrow: a screen with anchors for it was created; a screen was shown or hidden.
        std::function<void(UIGuideIndicatorData&)> guideIndicatorCreated;
        std::function<void(UI::Type)> guideScreenShown, guideScreenHidden;
        /// The premium-currency shop, with the screen below kept for the way back.
        std::function<void()> showDiaShop;
        /// Whether a show of a screen that is shown, or on its way, tells something that one does not (a reward
        /// list of other rewards): it then waits for that screen to close instead of being dropped. Unset, or
        /// false, the second show is dropped.
        std::function<bool(UI::Type, const ParamRef& shown, const ParamRef& asked)> showsSomethingElse;
    };
    static Hooks& hooks();
    /// Whether a late server reply is being handled now (false while no policy answers the hook).
    static bool isHandlingLateResponse() { return hooks().isHandlingLateResponse && hooks().isHandlingLateResponse(); }

    static void init(engine::Component& runner);
    static void initLayer(const std::vector<LayerEntry>& layers, const std::vector<UIPopupLayer*>& popupLayers);

    static void show(UI::Type type, ParamRef param = nullptr, bool isSavePrev = false);
    static void hide(UIBase& screen);
    static void hide(UI::Type type);
    static void load(UI::Type type);
    static void preload();
    /// A screen's asset already in memory.
    struct PreparedUI {
        UI::Type type;
        std::shared_ptr<const ObjectTemplate> asset;
    };
    /// Makes the screens of the entries at once, in order, from their assets; a screen made already stays as it is.
    static void preload(const std::vector<PreparedUI>& list);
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
    /// How often the player has been told something since the start: a popup or system message opened (one that
    /// waits its turn too), a toast played. Two readings tell whether a step in between said anything.
    static int toldCount();
    static void noteTold();
    static bool isBusy();
    /// Whether the UI scene has given the manager its popup depths, so that popups can open.
    static bool hasPopupLayers();

    // State that other parts of the screen framework read and write.
    static inline std::vector<UI::Type> mainStageUi = {UI::Type::StageMain, UI::Type::BottomMenu, UI::Type::Home,
                                                       UI::Type::EnumInfo};
    static inline std::vector<std::string> alertQueue;
    /// The toast host of the toast layer, taken when the layers are built; the toast entry points play on it.
    static inline engine::Handle<ToastManager> toastManager;
    static inline bool isTouchEffect = false;
    static inline int playedTutorialId = 0;
    /// The tutorial markers of every screen made so far, in the order the screens were made.
    static inline std::vector<engine::Handle<UITutorialData>> uiTutorialDataList;
    static inline UI::Type saveBelowType = UI::Type::NONE;
    static inline bool isFirstInPageChk = true, isProgressEventChk = false, isTutorialReturnChk = false,
                       idleChecked = false, inAppChecked = false, noticeChecked = false, hotTimeChecked = false,
                       researchChecked = false, trainingChecked = false;
    static constexpr int UI_LAYER = 11;

    // The back key, alerts, and the one-line entry points that open the common popups and play toasts.
    using Callback = std::function<void()>;
    static void onBack();
    static void onBackCall(UI::Layer layer);
    static bool checkBackTypeIsIgnore(UI::Layer layer);
    static void onAfterExit();
    static void showAlertPopup(const std::string& message);
    static void showAlert(const std::string& message);
    static void checkAlert();
    static void showUrgentNotice(const std::string& message);
    static void hideUrgentNotice();
    static void showYesnoPopup(const std::string& message, Callback yesCb = nullptr, Callback noCb = nullptr,
                               std::optional<std::string> yesText = std::nullopt,
                               std::optional<std::string> noText = std::nullopt);
    static void showYesPopup(const std::string& message, Callback cb = nullptr,
                             std::optional<std::string> yesText = std::nullopt);
    static void showItemYesNoPopup(const std::string& message, foundation::ResultItem::Target target,
                                   const BBNumber& amount, Callback yesCb = nullptr, Callback noCb = nullptr);
    static void showSystemPopup(const std::string& message, Callback cb = nullptr);
    static void showPurchaseInducement(Callback yesCb = nullptr);
    static void showDiaShopFromInducement();
    static void playToast(const std::string& text);
    static void PlayGuildBossToast(const std::string& text);
    static void showWorldmapPage();
    /// Starts a routine on the UI scene's root; the handle stops it again.
    static engine::RoutineHandle run(engine::Routine routine);
    /// Whether there is a root to start routines on (the start scene has made it).
    static bool hasRunner();
    /// Puts away the screens that `owner` saved on its layer's history: the owner was replaced without saving, or
    /// closed while it could not hand the layer back. `kept`, the screen that replaces the owner, stays as it is even
    /// when the owner had saved it.
    static void CloseOwnedPreviousHistory(UI::Layer layer, const UIMeta::Ref& owner, const UIMeta::Ref& kept = nullptr);
    /// Runs the next step of the popups shown on entering the home screen.
    static void eventUpdateCheck();
    // The callbacks of the home-entry popups; each runs the next step.
    static void onAttendanceAfter() { eventUpdateCheck(); }
    static void onInappViewPopupAfter() { eventUpdateCheck(); }
    static void onGVGafter() { eventUpdateCheck(); }
    static void onHottimeAfter() { eventUpdateCheck(); }
    static void onResearchResultAfter() { eventUpdateCheck(); }

    /// Takes the player to a screen from anywhere: by the bottom menu's tab when the screen's chain ends in a tab
    /// screen, by the stage display for the world map's contents, else by a plain show.
    static void ShortCut(UI::Type type);
    /// The mission guide's shortcut: a mission objective (by name) to the screen where it is done.
    static void GuideShortCut(std::string_view objective);
    /// The screen type a mission objective leads to; NONE for one that leads nowhere.
    static UI::Type guideShortCutType(std::string_view objective);
    /// The main stage plays with no page and no popup over it.
    static bool isMainPage();
    /// Notes which screen is on the Below layer, for a page that hides it.
    static void saveBelowLayer();
    /// Starts a tutorial once the servers know it is seen.
    static void PlayTutorial(int tutorialId);
    static void AfterPlayTutorial();
    /// Shows or hides the dim behind the top popup; nothing when no popup is open.
    static void SetCurrentPopupDimActive(bool active);

    /// Parameters that a screen is opened with when a tool opens it by name alone (the driver's `open`, the
    /// gallery): a screen that cannot open without parameters registers a sample here.
    static engine::Dict<UI::Type, std::function<ParamRef()>>& sampleParams();

    /// Forgets every screen and layer; for a test's clean start.
    static void reset();
    /// The home entry's once-a-session flags start afresh: a login runs every step of the chain again.
    static void resetSessionFlags();

private:
    struct Impl;
};
