#include "foundation/ui/UIManager.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/Log.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/TextEngine.h"
#include "engine/widgets/RoundedSprites.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/ui/PopupSystem.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIPopupLayer.h"
#include "foundation/ui/UITutorialData.h"

using engine::Routine;

namespace {
struct State {
    engine::Handle<engine::Component> mb;
    engine::Dict<UI::Layer, engine::GameObject*> layerDict;
    engine::Dict<UI::Layer, UIMeta::Ref> layerMetaDict;
    engine::Dict<UI::Layer, UILayerNavigationPolicy::History<UIMeta>> layerPrevMetaDic;
    std::list<UIPopupLayer*> _popupLayerLinkedList;
    std::list<UIPopupLayer*>::iterator _currentPopupLayer = _popupLayerLinkedList.begin();
    std::vector<UI::Type> _loadingList;
    // The parameters of each screen's show under way and of its latest show that went through, and the shows that
    // wait for a screen of their type to close (a second reward list while one is up), in the order asked.
    engine::Dict<UI::Type, ParamRef> loadingParams, shownParams;
    struct Waiting {
        UI::Type type;
        ParamRef param;
        bool isSavePrev;
    };
    std::vector<Waiting> waiting;
    std::vector<UI::Type> notScreens;  // rows whose class turned out to be no screen class
    // Screens closed and not since shown again, oldest first, with the real time they closed at.
    std::vector<std::pair<UI::Type, double>> closed;
    bool initialised = false;
    int told = 0;  // see toldCount
};
State& S() {
    static State s;
    return s;
}

std::string nameOf(UI::Type type) { return engine::enumName(type); }

void removeLoading(UI::Type type) { std::erase(S()._loadingList, type); }
bool isLoading(UI::Type type) {
    return std::find(S()._loadingList.begin(), S()._loadingList.end(), type) != S()._loadingList.end();
}

/// Takes a type off the loading list whichever way its show routine ends, stopped routines included.
struct LoadingGuard {
    UI::Type type;
    bool armed = false;
    ~LoadingGuard() {
        if (armed) removeLoading(type);
    }
};

void setCanvas(const UIMeta& row, bool enabled) {
    if (auto* c = row.canvas.tryGet()) c->setEnabled(enabled);
    if (auto* r = row.raycaster.tryGet()) r->setEnabled(enabled);
}

/// Whether no depth above the floor is in use; with no popup depths at all (before the UI scene) there is only floor.
bool isPopupFloor() {
    return S()._popupLayerLinkedList.empty() || S()._currentPopupLayer == S()._popupLayerLinkedList.begin();
}

void forceInactive(UIMeta& row) {
    setCanvas(row, false);
    if (auto* o = row.obj.tryGet()) o->setActive(false);
    if (row.script) row.script->isActive = false;
}

// A closed screen stays built while it is one of the few closed last, and for a while after, so that going back and
// forth between two screens costs no rebuilding; past that its objects go and it is built afresh from its data when
// next shown. Most screens are seen now and then: every screen kept once made would hold half as much memory again
// after a round of them all (some 100 MB), and a screen kept hidden would carry the timers and the state of the
// account that opened it into the next account's session.
constexpr size_t kClosedKept = 4;
constexpr double kClosedSeconds = 60;

void noteClosed(UI::Type type) {
    auto& closed = S().closed;
    std::erase_if(closed, [type](const auto& e) { return e.first == type; });
    closed.emplace_back(type, engine::Time::unscaledTime);
}

void noteShown(UI::Type type) {
    std::erase_if(S().closed, [type](const auto& e) { return e.first == type; });
}

/// Whether a screen's objects may go: it is built and hidden, no show of it is under way, and nothing holds it to
/// come back to (a layer's current screen or history, a popup depth). The screens made ahead at start and those of
/// the main stage stay, since the game counts on them being ready.
bool keptBuilt(UI::Type type) {
    for (const std::vector<UI::Type>* list : {&UIMeta::preloadUIList(), &std::as_const(UIManager::mainStageUi)})
        if (std::find(list->begin(), list->end(), type) != list->end()) return true;
    return false;
}

bool releasable(const UIMeta::Ref& row) {
    if (!row->script || row->script->isActive || isLoading(row->type) || keptBuilt(row->type)) return false;
    auto& s = S();
    for (auto& [layer, current] : s.layerMetaDict)
        if (current == row) return false;
    for (auto& [layer, history] : s.layerPrevMetaDic)
        for (auto& entry : history)
            if (entry.Owner() == row || entry.Previous() == row) return false;
    for (auto* depth : s._popupLayerLinkedList)
        if (depth->meta == row) return false;
    return true;
}

/// Lets the objects of a closed screen go; the row forgets them, so that the next show builds the screen again.
void release(UIMeta& row) {
    engine::Log::i("[UIManager] releases the closed screen {}", nameOf(row.type));
    if (auto* o = row.obj.tryGet()) o->destroy();
    row.script = nullptr;
    row.obj.reset();
    row.canvas.reset();
    row.raycaster.reset();
}

/// Releases the closed screens beyond the few kept, and those closed long ago.
void sweepClosed() {
    auto& closed = S().closed;
    double now = engine::Time::unscaledTime;
    bool released = false;
    size_t newer = 0;  // screens kept that closed after the one looked at
    for (size_t i = closed.size(); i-- > 0;) {
        auto [type, at] = closed[i];
        auto* found = UIMeta::dictionary().find(type);
        if (!found || !(*found)->script || (*found)->script->isActive) {
            closed.erase(closed.begin() + static_cast<ptrdiff_t>(i));
            continue;
        }
        // A screen the game keeps built is not let go, but once closed long ago it no longer holds the drawn
        // texts that only its hidden labels show.
        if (keptBuilt(type) && now - at >= kClosedSeconds) {
            released = true;
            closed.erase(closed.begin() + static_cast<ptrdiff_t>(i));
            continue;
        }
        if (!releasable(*found)) continue;
        if (newer < kClosedKept && now - at < kClosedSeconds) {
            ++newer;
            continue;
        }
        release(**found);
        released = true;
        closed.erase(closed.begin() + static_cast<ptrdiff_t>(i));
    }
    // The texts and rounded corners of a screen let go are not about to show again: what only they held goes back.
    if (released) {
        engine::TextEngine::trimIdle();
        engine::forgetIdleRoundedSprites();
    }
}

/// Closed screens are also let go when their time is up, not only when another screen hides: a player who stays on
/// the stage for hours would otherwise keep the last screens' objects all that while.
Routine sweepNowAndThen() {
    for (;;) {
        co_await engine::realSeconds(static_cast<float>(kClosedSeconds / 4));
        sweepClosed();
    }
}
}  // namespace

struct UIManager::Impl {
    static engine::Component& runner() {
        auto* mb = S().mb.tryGet();
        if (!mb) engine::fail("the screen manager has no runner; UIManager::init was not called");
        return *mb;
    }

    static engine::RoutineHandle start(Routine routine) { return runner().startRoutine(std::move(routine)); }

    /// Makes the screen of a row from its instantiated asset, once per run.
    static void create(const UIMeta::Ref& row, engine::GameObject* obj) {
        if (!obj) {
            engine::Log::e("[UIManager] UI load error. Not exist asset , ui/{}", row->prefab_name);
            return;
        }
        if (row->script) {
            // Made already: a show asked for the screen while the start-up preload was making it, and both loaded
            // the asset. The spare copy goes, rather than stay in the scene beside the screen.
            obj->destroy();
            return;
        }
        std::string name = row->prefab_name;
        if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
        if (name.size() > 7 && name.ends_with(".prefab")) name.resize(name.size() - 7);
        obj->setName(name);
        row->obj = obj->handle();
        obj->setLayer(UI_LAYER);
        obj->setAsFirstSibling();
        engine::Component* script = obj->getComponent(row->script_class);
        if (!script) script = obj->addComponent(row->script_class);
        auto* screen = dynamic_cast<UIBase*>(script);
        if (!screen) {
            engine::Log::w("[UIManager] {} is driven by {}, which is not a screen class", nameOf(row->type),
                           row->script_class);
            S().notScreens.push_back(row->type);
            obj->destroy();
            row->obj.reset();
            return;
        }
        screen->type = row->type;
        row->script = screen;
        // The screen fills its layer. Its canvas's enabled flag hides it (and its hits) without deactivating it.
        obj->getOrAddComponent<engine::RectTransform>().stretch();
        auto& canvas = obj->getOrAddComponent<engine::Canvas>();
        // Effects on screens draw with a second set of texture coordinates: every screen's canvas asks for it.
        canvas.shaderChannels |= engine::Canvas::TexCoord2;
        row->canvas = canvas.handle<engine::Component>();
        try {
            screen->onCreate();
        } catch (const std::exception& e) {
            engine::Log::e("[UIManager] onCreate of {} failed: {}", nameOf(row->type), e.what());
        }
        if (auto* root = S().layerDict.get(row->layer, nullptr)) obj->setParent(root, false);
        setCanvas(*row, true);
        screen->isActive = false;
        obj->setActive(false);
        // The tutorial overlay looks for its markers on the screens made so far, in the order they were made; a
        // screen built again after it was let go leaves a dead entry behind.
        if (screen->TutorialData) {
            std::erase_if(UIManager::uiTutorialDataList, [](auto& h) { return !h.tryGet(); });
            UIManager::uiTutorialDataList.push_back(screen->TutorialData->handle<UITutorialData>());
        }
    }

    static Routine loadCoroutine(UI::Type type) {
        auto* row = UIMeta::find(type);
        if (!row || row->script) co_return;
        auto ref = UIMeta::dictionary().at(type);
        co_await ResourceManager::procInstantiateAsync(row->prefab_name,
                                                       [ref](engine::GameObject* obj) { create(ref, obj); });
        engine::Log::i("[UI load end] {}", nameOf(type));
    }

    static bool push(const UIMeta::Ref& row) {
        auto& s = S();
        if (s._popupLayerLinkedList.empty()) {
            engine::Log::e("[UI show error] lack popup layer {}", nameOf(row->type));
            return false;
        }
        auto next = std::next(s._currentPopupLayer);
        if (next == s._popupLayerLinkedList.end()) {
            engine::Log::e("[UI show error] lack popup layer {}", nameOf(row->type));
            return false;
        }
        if ((*s._currentPopupLayer)->currentType == row->type && !isPopupFloor()) {
            engine::Log::e("[UI show error] Already opened {}", nameOf(row->type));
            return true;
        }
        (*s._currentPopupLayer)->dimSetActive(false);
        s._currentPopupLayer = next;
        (*s._currentPopupLayer)->show(row);
        return true;
    }

    /// Whether a depth below the top still holds a popup that is shown and sits under it.
    static bool holdsLivePopup(UIPopupLayer& depth) {
        if (!depth.meta || !depth.meta->script || !depth.meta->script->isActive) return false;
        auto* obj = depth.meta->obj.tryGet();
        return obj && obj->parent() == &depth.gameObject();
    }

    static void pop(const UIMeta::Ref& row) {
        auto& s = S();
        auto* top = *s._currentPopupLayer;
        if (top->currentType != row->type) {
            // Closed under a popup opened meanwhile (a confirm whose callback opens the next one first): it goes
            // inactive where it is, and its depth is released when the popups above it close. A player meets
            // this in normal play, so it is a warning rather than an error.
            engine::Log::w("[UIManager : hideCoroutine] This type is not last popup layer\t{}", nameOf(row->type));
            return;
        }
        if (isPopupFloor()) {
            engine::Log::e("[UIManager : hideCoroutine] This is empty popup layer\t{}", nameOf(row->type));
            return;
        }
        top->hide();
        --s._currentPopupLayer;
        // A popup shown again from a lower depth, or hidden while covered, leaves its old depth claimed; release
        // such depths now, so no dim stays over nothing and the type can be shown again.
        while (!isPopupFloor() && !holdsLivePopup(**s._currentPopupLayer)) {
            (*s._currentPopupLayer)->hide();
            --s._currentPopupLayer;
        }
        if (!isPopupFloor()) (*s._currentPopupLayer)->dimSetActive(true);
    }

    static void stageCamera(bool on) {
        if (hooks().setStageCamEnable) hooks().setStageCamEnable(on);
    }

    /// A show of a type that is shown or on its way, and that tells something neither it nor a show already
    /// waiting tells, waits for that screen to close; true when it waits.
    static bool waitForTheShown(UI::Type type, const ParamRef& shown, const ParamRef& param, bool isSavePrev) {
        auto& differs = hooks().showsSomethingElse;
        if (!differs) return false;
        auto& s = S();
        if (!differs(type, shown, param)) return false;
        for (auto& w : s.waiting)
            if (w.type == type && !differs(type, w.param, param)) return false;
        s.waiting.push_back({type, param, isSavePrev});
        engine::Log::i("[UIManager] {} waits for the one shown to close", nameOf(type));
        return true;
    }

    /// The first show that waits for a screen of this type, now that it closed.
    static void showWaiting(UI::Type type) {
        auto& waiting = S().waiting;
        auto it = std::find_if(waiting.begin(), waiting.end(), [type](const auto& w) { return w.type == type; });
        if (it == waiting.end()) return;
        auto next = std::move(*it);
        waiting.erase(it);
        UIManager::show(next.type, std::move(next.param), next.isSavePrev);
    }

    static Routine showCoroutine(UI::Type type, ParamRef param, bool isSavePrev) {
        engine::Log::i("[UI show begin] {}", nameOf(type));
        if (isLoading(type)) {
            if (!waitForTheShown(type, S().loadingParams.get(type, nullptr), param, isSavePrev))
                engine::Log::w("[UIManager] Cannot show same UI. Type is {}", nameOf(type));
            co_return;
        }
        S()._loadingList.push_back(type);
        S().loadingParams.set(type, param);
        LoadingGuard guard{type, true};
        noteShown(type);
        co_await loadCoroutine(type);

        auto row = UIMeta::dictionary().at(type);
        if (!row->script) {
            auto& refused = S().notScreens;
            if (std::find(refused.begin(), refused.end(), type) == refused.end())
                engine::Log::e("[UI show error] not exist Instantiate asset  {}", nameOf(type));
            co_return;
        }
        auto previous = S().layerMetaDict.get(row->layer);
        if (previous && previous->type == type) {
            if (!waitForTheShown(type, S().shownParams.get(type, nullptr), param, isSavePrev))
                engine::Log::w("[UIManager] Cannot show same UI. Type is {}", nameOf(type));
            co_return;
        }
        S().shownParams.set(type, param);
        // A page saved under the current one and shown again (the islands map under a mark page, reached again from
        // the marks' collection) is still active: it ends that activation before it starts the new one, so that it
        // does not hold its subscriptions twice.
        if (row->layer != UI::Layer::Popup && row->script->isActive) {
            try {
                row->script->onDeactivate();
            } catch (const std::exception& e) {
                engine::Log::e("[UIManager : showCoroutine] {} : {}", nameOf(type), e.what());
            }
            row->script->isActive = false;
        }
        const auto& off = UIMeta::mainStageCameraOffList();
        if (std::find(off.begin(), off.end(), type) != off.end()) OutMainStage();
        if (row->layer == UI::Layer::Popup && !push(row)) co_return;
        try {
            row->script->onActivate(param);
        } catch (const std::exception& e) {
            engine::Log::e("[UIManager : showCoroutine] {}: {}", nameOf(type), e.what());
            if (row->layer == UI::Layer::Popup) pop(row);
            co_return;
        }
        co_await engine::endOfFrame();

        if (auto* obj = row->obj.tryGet()) obj->setActive(true);
        row->script->isActive = true;
        setCanvas(*row, true);
        previous = S().layerMetaDict.get(row->layer);
        if (row->layer != UI::Layer::Popup && previous && previous != row) {
            if (isSavePrev) {
                setCanvas(*previous, false);
                UILayerNavigationPolicy::SavePrevious(S().layerPrevMetaDic.find(row->layer), row, previous);
            } else {
                UIManager::CloseOwnedPreviousHistory(row->layer, previous, row);
                hide(previous->type);
            }
        }
        S().layerMetaDict.set(row->layer, row);
        co_await engine::endOfFrame();

        if (row->layer == UI::Layer::Page) {
            setLayerObjectActive(UI::Layer::Top, row->isBackgroundOn);
            setLayerObjectActive(UI::Layer::Below, row->isBackgroundOn);
            stageCamera(row->isBackgroundOn);
        }
        try {
            row->script->AfterActivate();
        } catch (const std::exception& e) {
            engine::Log::e("[UIManager : AfterActivate] {}: {}", nameOf(type), e.what());
        }
        engine::Log::i("[UI show end] {}", nameOf(type));
    }

    static bool isActiveType(UI::Type type) {
        auto* row = UIMeta::find(type);
        return row && row->script && row->script->isActive;
    }

    static Routine hideCoroutine(UI::Type type) {
        engine::Log::i("[UI hide begin] {}", nameOf(type));
        co_await engine::nextFrame();
        auto* found = UIMeta::dictionary().find(type);
        if (!found) co_return;
        auto row = *found;
        // A popup hidden again (twice, or by HideAllPopup meanwhile) runs the whole hide once more: it finds the
        // screen inactive and calls no onDeactivate, and the popup stack, no longer topped by it, stays as it is.
        if (row->script && row->script->isActive) {
            try {
                row->script->onDeactivate();
            } catch (const std::exception& e) {
                engine::Log::e("[UIManager : hideCoroutine] {} : {}", nameOf(type), e.what());
            }
        }
        if (row->layer == UI::Layer::Popup) {
            pop(row);
        } else {
            auto current = S().layerMetaDict.get(row->layer);
            bool wasCurrent = UILayerNavigationPolicy::IsCurrentOwner(current, row);
            UIMeta::Ref restored;
            if (UILayerNavigationPolicy::TryRestorePrevious(S().layerPrevMetaDic.find(row->layer), current, row,
                                                            restored)) {
                setCanvas(*restored, true);
                S().layerMetaDict.set(row->layer, restored);
                if (row->layer == UI::Layer::Page && restored->isBackgroundOn) stageCamera(true);
            } else {
                UIManager::CloseOwnedPreviousHistory(row->layer, row);
                if (wasCurrent && row->layer == UI::Layer::Page) {
                    setLayerObjectActive(UI::Layer::Top, true);
                    setLayerObjectActive(UI::Layer::Below, true);
                    if (!row->isBackgroundOn) stageCamera(true);
                }
            }
        }
        forceInactive(*row);
        if (row->layer == UI::Layer::Popup) {
            auto* top = *S()._currentPopupLayer;
            S().layerMetaDict.set(UI::Layer::Popup, isPopupFloor() ? nullptr : top->meta);
        } else if (auto current = S().layerMetaDict.get(row->layer); current && current->type == type) {
            S().layerMetaDict.set(row->layer, nullptr);
        }
        engine::Log::i("[UI hide end] {}", nameOf(type));
        noteClosed(type);
        sweepClosed();
        co_await engine::endOfFrame();
        if (type == UI::Type::alert) {
            if (hooks().onAlertHidden)
                hooks().onAlertHidden();
            else
                checkAlert();
        }
        if (type == UI::Type::SystemPopup) PopupSystem::showWaiting();
        if (!isActiveType(type)) showWaiting(type);
    }

    static Routine preloadCoroutine() {
        // The battle scene waits on this flag until the screens marked for preloading are made.
        foundation::Lock::start(foundation::LockKey::PreloadUI);
        // A packaged game makes these screens from its asset package only: before the package is ready it would
        // make them from the shipped layouts, which a download may be about to replace. They are then made when
        // first shown.
        if (ResourceManager::layoutsFromPackage && !ResourceManagerYoo::Instance().IsReady()) {
            engine::Log::e("[UIManager] the asset package is not ready; the screens made ahead at start are skipped");
            foundation::Lock::end(foundation::LockKey::PreloadUI);
            co_return;
        }
        auto pending = std::make_shared<int>(0);
        for (auto type : UIMeta::preloadUIList()) {
            auto* row = UIMeta::find(type);
            if (!row || row->script) continue;
            if (!engine::ComponentRegistry::has(row->script_class)) {
                engine::Log::w("[UIManager] preload skips {}: its screen class {} is not built", nameOf(type),
                               row->script_class);
                continue;
            }
            ++*pending;
            auto ref = UIMeta::dictionary().at(type);
            runner().startRoutine(preloadOne(ref, pending));
        }
        co_await engine::until([pending] { return *pending <= 0; });
        foundation::Lock::end(foundation::LockKey::PreloadUI);
    }

    static Routine preloadOne(UIMeta::Ref row, std::shared_ptr<int> pending) {
        struct Done {
            std::shared_ptr<int> p;
            ~Done() { --*p; }
        } done{pending};
        // The load's completion makes the screen, or says that its asset gave nothing.
        co_await ResourceManager::procInstantiateAsync(
            row->prefab_name, {}, [row](ResourceManager::Param, engine::GameObject* obj) { create(row, obj); },
            [row](const std::string&) { create(row, nullptr); });
    }

    static Routine hideAllPopupCoroutine() {
        // Every popup goes, the ones waiting for a popup to close too.
        std::erase_if(S().waiting, [](const auto& w) {
            auto* row = UIMeta::find(w.type);
            return row && row->layer == UI::Layer::Popup;
        });
        while (!isPopupFloor()) {
            auto type = (*S()._currentPopupLayer)->currentType;
            co_await hideCoroutine(type);
        }
    }
};

UIManager::Hooks& UIManager::hooks() {
    static Hooks h;
    return h;
}

void UIManager::init(engine::Component& runner) {
    if (S().mb.tryGet() != &runner) runner.startRoutine(sweepNowAndThen());
    S().mb = runner.handle<engine::Component>();
    if (S().initialised) return;  // the table's paths are rewritten once per run
    S().initialised = true;
    for (auto& [type, row] : UIMeta::dictionary()) {
        row->type = type;
        row->prefab_name = "ui/" + row->prefab_name + ".prefab";
    }
}

void UIManager::initLayer(const std::vector<LayerEntry>& layers, const std::vector<UIPopupLayer*>& popupLayers) {
    auto& s = S();
    s.layerDict.clear();
    s.layerMetaDict.clear();
    s.layerPrevMetaDic.clear();
    for (auto& entry : layers) {
        s.layerDict.set(entry.layer, entry.obj);
        s.layerMetaDict.set(entry.layer, nullptr);
        s.layerPrevMetaDic.set(entry.layer, {});
    }
    s._popupLayerLinkedList.assign(popupLayers.begin(), popupLayers.end());
    s._currentPopupLayer = s._popupLayerLinkedList.begin();
    if (s._popupLayerLinkedList.empty()) engine::Log::e("[UIManager] the UI scene has no popup depths");
    if (auto* toast = s.layerDict.get(UI::Layer::Toast, nullptr); toast && hooks().onToastLayer)
        hooks().onToastLayer(*toast);
}

void UIManager::show(UI::Type type, ParamRef param, bool isSavePrev) {
    auto* row = UIMeta::find(type);
    if (!row) {
        engine::Log::w("[UIManager] {} has no screen", nameOf(type));
        return;
    }
    if (!engine::ComponentRegistry::has(row->script_class)) {
        engine::Log::w("[UIManager] {} cannot open: its screen class {} is not built", nameOf(type), row->script_class);
        return;
    }
    // Before the screen manager is up, or once it has gone with its scene (a reply that lands as the game shuts
    // down), there is nothing to open a screen on: the caller goes on as when the screen is not built.
    if (!S().mb.tryGet()) {
        engine::Log::w("[UIManager] {} cannot open: the screen manager is not running", nameOf(type));
        return;
    }
    bool late = isHandlingLateResponse();
    if (late && type != UI::Type::RewardList) {
        engine::Log::i("[UIManager] Ignore late server response UI : {}", nameOf(type));
        return;
    }
    if (late) {
        auto copy = param ? std::make_shared<UIParam>(*param) : makeParam();
        copy->set(LateRewardListParamKey, true);
        param = copy;
    }
    // A screen whose show is under way is not opened a second time (its show routine drops the second), so asking
    // for it again tells the player nothing more: a reward list asked for by a reply and again by its caller shows
    // once and counts once.
    if ((row->layer == UI::Layer::Popup || row->layer == UI::Layer::System) && !isLoading(type)) noteTold();
    Impl::start(Impl::showCoroutine(type, std::move(param), isSavePrev));
}

engine::Dict<UI::Type, std::function<ParamRef()>>& UIManager::sampleParams() {
    static engine::Dict<UI::Type, std::function<ParamRef()>> d;
    return d;
}

void UIManager::CloseOwnedPreviousHistory(UI::Layer layer, const UIMeta::Ref& owner, const UIMeta::Ref& kept) {
    auto* history = S().layerPrevMetaDic.find(layer);
    auto discarded = UILayerNavigationPolicy::DiscardOwnedPrevious(history, owner);
    auto current = S().layerMetaDict.get(layer);
    for (auto& prev : discarded) {
        if (!prev || UILayerNavigationPolicy::IsCurrentOwner(current, prev) || prev == kept) continue;
        // A screen put away takes the screens it covered with it: saved under a screen that will never hand the
        // layer back, they would otherwise stay active, listening and ticking, for the rest of the run.
        CloseOwnedPreviousHistory(layer, prev);
        if (prev->script && prev->script->isActive) {
            try {
                prev->script->onDeactivate();
            } catch (const std::exception& e) {
                engine::Log::e("[UIManager : discard history] {} : {}", nameOf(prev->type), e.what());
            }
        }
        forceInactive(*prev);
        noteClosed(prev->type);
    }
}

bool UIManager::hasRunner() { return S().mb.tryGet() != nullptr; }

engine::RoutineHandle UIManager::run(engine::Routine routine) { return Impl::start(std::move(routine)); }

void UIManager::hide(UIBase& screen) { hide(screen.type); }

void UIManager::hide(UI::Type type) {
    if (!UIMeta::find(type)) return;
    Impl::start(Impl::hideCoroutine(type));
}

void UIManager::load(UI::Type type) {
    if (!UIMeta::find(type)) return;
    Impl::start(Impl::loadCoroutine(type));
}

void UIManager::preload() { Impl::start(Impl::preloadCoroutine()); }

void UIManager::preload(const std::vector<PreparedUI>& list) {
    engine::Log::w("----------[UI preload begin]----------");
    auto began = std::chrono::steady_clock::now();
    for (auto& entry : list) {
        auto* found = UIMeta::dictionary().find(entry.type);
        if (!found) continue;
        if ((*found)->script) continue;  // a screen is made once a run
        Impl::create(*found, entry.asset ? entry.asset->instantiate() : nullptr);
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    engine::Log::w("----------[UI preload end]---------- time : {}", took.count());
}

UIBase* UIManager::get(UI::Type type) {
    auto* row = UIMeta::find(type);
    return row ? row->script : nullptr;
}

bool UIManager::isActive(UI::Type type) {
    auto* s = get(type);
    return s && s->isActive;
}

void UIManager::HideAll() {
    auto layers = engine::enumValues<UI::Layer>();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (*it == UI::Layer::Popup) {
            HideAllPopup();
        } else if (auto current = S().layerMetaDict.get(*it)) {
            hide(current->type);
        }
    }
}

void UIManager::HideAllPopup() {
    foundation::Log::d("UIManager :: HideAllPopup()");
    Impl::start(Impl::hideAllPopupCoroutine());
}

void UIManager::ReturnMainStage() {
    for (auto type : mainStageUi) show(type);
}

void UIManager::OutMainStage() {
    for (auto type : mainStageUi) hide(type);
}

void UIManager::setAllUIActive(bool active) {
    if (hooks().setMainCanvasEnabled) hooks().setMainCanvasEnabled(active);
}

void UIManager::setLayerObjectActive(UI::Layer layer, bool active) {
    if (!S().layerMetaDict.contains(layer)) return;
    auto current = S().layerMetaDict.get(layer);
    if (!current) {
        engine::Log::w("UIManager :: setLayerObjectActive() - [{}] is null.", engine::enumName(layer));
        return;
    }
    setCanvas(*current, active);
}

bool UIManager::IsLayerActive(UI::Layer layer) {
    if (!S().layerMetaDict.contains(layer)) return false;
    auto current = S().layerMetaDict.get(layer);
    if (!current) {
        engine::Log::w("UIManager :: IsLayerActive() - [{}] is null.", engine::enumName(layer));
        return false;
    }
    auto* c = current->canvas.tryGet();
    return c && c->enabled();
}

UIMeta::Ref UIManager::current(UI::Layer layer) { return S().layerMetaDict.get(layer); }
const std::vector<UI::Type>& UIManager::loadingList() { return S()._loadingList; }
bool UIManager::hasPopupLayers() { return !S()._popupLayerLinkedList.empty() && S().mb.tryGet(); }

bool UIManager::isBusy() { return !S()._loadingList.empty(); }

int UIManager::toldCount() { return S().told; }

void UIManager::noteTold() { ++S().told; }

std::vector<UI::Type> UIManager::shownTypes() {
    std::vector<UI::Type> out;
    for (auto& [layer, row] : S().layerMetaDict) {
        if (layer == UI::Layer::Popup) {
            for (auto* depth : S()._popupLayerLinkedList)
                if (depth->meta && depth->meta->script && depth->meta->script->isActive &&
                    std::find(out.begin(), out.end(), depth->currentType) == out.end())
                    out.push_back(depth->currentType);
        } else if (row && row->script && row->script->isActive) {
            out.push_back(row->type);
        }
    }
    return out;
}

void UIManager::reset() {
    auto& s = S();
    s.layerDict.clear();
    s.layerMetaDict.clear();
    s.layerPrevMetaDic.clear();
    s._popupLayerLinkedList.clear();
    s._currentPopupLayer = s._popupLayerLinkedList.begin();
    s._loadingList.clear();
    s.notScreens.clear();
    s.closed.clear();
    s.mb.reset();
    for (auto& [type, row] : UIMeta::dictionary()) {
        row->script = nullptr;
        row->obj.reset();
        row->canvas.reset();
        row->raycaster.reset();
    }
    resetSessionFlags();
    saveBelowType = UI::Type::NONE;
    playedTutorialId = 0;
    isTouchEffect = false;
    alertQueue.clear();
    PopupSystem::forgetWaiting();
    uiTutorialDataList.clear();
    playedTutorialId = 0;
}

void UIManager::resetSessionFlags() {
    isFirstInPageChk = true;
    isProgressEventChk = isTutorialReturnChk = idleChecked = inAppChecked = noticeChecked = hotTimeChecked =
        researchChecked = trainingChecked = false;
}

void UIManager::SetCurrentPopupDimActive(bool active) {
    if (isPopupFloor()) return;
    (*S()._currentPopupLayer)->dimSetActive(active);
}
