#pragma once
#include <any>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "foundation/ui/UI.h"
#include "foundation/ui/UIParam.h"

class UIDirectionManager;
class UITutorialData;
class UIGuideIndicatorData;

/// The base of every screen: pages, popups, bars, menus, heads-up displays. The screen manager creates a screen
/// when first shown and then drives it through these hooks. A screen keeps its state while hidden, but one closed
/// for a while is let go and built afresh at its next show, so everything it shows comes from its data in
/// `onActivate`, not from what it showed before.
class UIBase : public engine::Component {
public:
    UI::Type type = UI::Type::NONE;
    /// True from the activation of a show until the screen is hidden. Only the manager writes it.
    bool isActive = false;
    /// Set by a screen that holds back its follow-up popups while its tutorial runs.
    bool isPlayingTutorial = false;

    /// At every show, with the caller's parameters (null when there were none), before the screen is visible.
    /// An exception aborts the show.
    virtual void onActivate(const ParamRef& param) {}
    /// One end of frame after the screen became visible.
    virtual void AfterActivate();
    /// At every hide while active.
    virtual void onDeactivate();
    /// When the back key reaches this screen.
    virtual void onBack();
    /// Fills the screen's fixed texts.
    virtual void initLocale() {}
    /// Right after the screen is made: once per run, or again after a closed screen was let go.
    virtual void onCreate();
    /// When a tutorial ends; the first value is the id of the tutorial that ended.
    virtual void AfterTutorialPlaying(const std::vector<std::any>& param);

    /// What a screen runs its routines on while it may still be hidden (the screens activate a popup before it
    /// shows, and a hidden object runs no routine): the UI root, which stays active and sets this. Without one, the
    /// screen itself.
    static inline std::function<engine::Component*()> uiRootHost;
    /// The UI root, or null where none has set itself.
    static engine::Component* uiRootOrNull() { return uiRootHost ? uiRootHost() : nullptr; }
    engine::Component& uiRoot() {
        auto* root = uiRootOrNull();
        return root ? *root : *this;
    }

    void showTutorial();
    void baseAfterActivate();
    void baseOnDeactivate();
    void baseOnCreate();

    /// The tutorial markers of the screen, or null when its layout has none.
    UITutorialData* TutorialData = nullptr;

protected:
    UIDirectionManager* _uiDirectionManager = nullptr;
    /// The anchors of the mission guide's arrow on the screen, or null.
    UIGuideIndicatorData* _uiGuideIndicatorData = nullptr;
};

/// A part of a screen that the screen switches itself (tabs, steps). The manager never calls panels.
class UIPanel : public engine::Component {
public:
    virtual void OnCreate() {}
    virtual void OnActivate();
    virtual void OnDeactivate();
    /// False while an inner activity must not be left.
    virtual bool CanOnBack() { return true; }
};
