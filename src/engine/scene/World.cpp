#include "engine/scene/World.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/routines/Routine.h"
#include "engine/scene/FrameClock.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
struct PendingOp {
    enum class Kind { Load, Unload } kind;
    std::string name;
    std::shared_ptr<AsyncOperation> op;
};

struct WorldState {
    std::map<std::string, World::SceneBuilder> builders;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    std::vector<PendingOp> pending;
    std::vector<std::shared_ptr<GameObject>> destroyObjects;
    std::vector<std::shared_ptr<Component>> destroyComponents;
    // Every awoken component, in awake order. The raw pointer is read only while the weak one has not expired, so
    // the frame's checks need no reference counting.
    struct Awoken {
        std::weak_ptr<Component> ref;
        Component* raw;
    };
    std::vector<Awoken> components;
    // The awoken components that a frame's passes may call, in awake order. One that has started and whose update
    // and late update are both the empty defaults never is again and leaves for good; most of a scene's components
    // are such (images, labels, layouts). One that both passes found idle (gone, inactive, or started with nothing
    // to do) stays so until it is itself enabled or its object activated, so it is set aside until then: the many
    // components of hidden screens cost a frame nothing while a fight activates its pooled numbers and effects.
    struct Ticker {
        std::weak_ptr<Component> ref;
        Component* raw;
        uint64_t order;
        bool idleUpdate = false, idleLateUpdate = false;
        bool destroyed = false;
    };
    std::vector<Ticker> ticking;
    // Whether an entry of `ticking` became idle in both passes or was destroyed since the end of the last frame:
    // only then does the list lose entries, and only those need looking at.
    bool tickersLeave = false;
    uint64_t nextOrder = 1;
    // The entry of `ticking` that a pass is at, kept in step when an entry is put back before it.
    static constexpr size_t kNoPass = ~size_t{0};
    size_t cursor = kNoPass;
    // How many entries of `components` may have been destroyed since it was last swept. It is swept once they are
    // an eighth of it, and once a minute of frames for any whose last owner let go without a destroy: a fight
    // destroys its effects every few frames, and sweeping the whole list each time, or every two seconds, cost more
    // than the few dead entries do.
    static constexpr int kFramesBetweenSweeps = 3600;
    size_t destroyedSinceSweep = 0;
    int framesSinceSweep = 0;
    bool inFrame = false;
};
WorldState& W() {
    static WorldState s;
    return s;
}

}  // namespace

namespace {
/// A destroyed component leaves the frame's passes at the end of the frame.
void markDestroyed(Component& c, uint64_t order, bool listed) {
    if (!listed) return;
    auto& w = W();
    auto at = std::lower_bound(w.ticking.begin(), w.ticking.end(), order,
                               [](const WorldState::Ticker& t, uint64_t o) { return t.order < o; });
    if (at == w.ticking.end() || at->order != order || at->raw != &c) return;
    at->destroyed = true;
    w.tickersLeave = true;
}
}  // namespace

struct World::Impl {
    static Scene& newScene(const std::string& name) {
        auto s = std::make_unique<Scene>();
        s->_name = name;
        s->_loaded = true;
        W().scenes.push_back(std::move(s));
        return *W().scenes.back();
    }

    static void destroyTree(GameObject& o, std::vector<Component*>& order) {
        for (auto& k : o.children()) destroyTree(*k, order);
        for (auto& c : o.components()) order.push_back(c.get());
    }

    static void loadNow(const PendingOp& p) {
        auto it = W().builders.find(p.name);
        if (it == W().builders.end()) {
            Log::e("[World] no scene named {}", p.name);
            p.op->failed = true;
            p.op->isDone = true;
            return;
        }
        Scene& scene = newScene(p.name);
        Scene* before = W().active;
        W().active = &scene;
        try {
            it->second(scene);
        } catch (const std::exception& e) {
            Log::e("[World] building scene {} failed: {}", p.name, e.what());
            p.op->failed = true;
        }
        if (!before) W().active = &scene;
        p.op->progress = 1;
        p.op->isDone = true;
    }

    static void unloadNow(const PendingOp& p) {
        for (auto& s : W().scenes)
            if (s->name() == p.name && s->isLoaded()) {
                for (auto& root : s->roots()) root->destroy();
                s->_loaded = false;
            }
        p.op->progress = 1;
        p.op->isDone = true;
    }
};

GameObject* Scene::findRoot(std::string_view name) const {
    for (auto& r : _roots)
        if (r->name() == name && !r->isDestroying()) return r.get();
    return nullptr;
}

void World::registerScene(const std::string& name, SceneBuilder builder) { W().builders[name] = std::move(builder); }
bool World::hasScene(const std::string& name) { return W().builders.count(name) != 0; }

std::shared_ptr<AsyncOperation> World::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    W().pending.push_back({PendingOp::Kind::Load, name, op});
    return op;
}

std::shared_ptr<AsyncOperation> World::unloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    W().pending.push_back({PendingOp::Kind::Unload, name, op});
    return op;
}

void World::unloadUnusedAssets() {
    if (onUnloadUnusedAssets) onUnloadUnusedAssets();
}

void World::loadSceneSingle(const std::string& name) {
    for (auto& s : W().scenes)
        if (s->isLoaded()) Impl::unloadNow({PendingOp::Kind::Unload, s->name(), std::make_shared<AsyncOperation>()});
    flushDestroys();
    W().active = nullptr;
    Impl::loadNow({PendingOp::Kind::Load, name, std::make_shared<AsyncOperation>()});
}

Scene* World::findScene(const std::string& name) {
    for (auto& s : W().scenes)
        if (s->isLoaded() && s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> World::scenes() {
    std::vector<Scene*> out;
    for (auto& s : W().scenes)
        if (s->isLoaded()) out.push_back(s.get());
    return out;
}

void World::placeSceneBefore(Scene& scene, Scene& other) {
    auto& all = W().scenes;
    auto at = [&all](Scene& s) {
        return std::find_if(all.begin(), all.end(), [&s](const std::unique_ptr<Scene>& p) { return p.get() == &s; });
    };
    auto moved = at(scene);
    if (moved == all.end() || at(other) == all.end() || &scene == &other) return;
    auto held = std::move(*moved);
    all.erase(moved);
    all.insert(at(other), std::move(held));
}

Scene& World::activeScene() { return rootSceneFor(nullptr); }
void World::setActiveScene(Scene& scene) { W().active = &scene; }

Scene& World::rootSceneFor(Scene* preferred) {
    if (preferred && preferred->isLoaded()) return *preferred;
    if (W().active && W().active->isLoaded()) return *W().active;
    for (auto& s : W().scenes)
        if (s->isLoaded()) return *(W().active = s.get());
    return *(W().active = &Impl::newScene("Untitled"));
}

GameObject* World::findObject(std::string_view name) {
    for (auto* s : scenes())
        for (auto& r : s->roots())
            if (r->name() == name && r->activeInHierarchy() && !r->isDestroying()) return r.get();
    for (auto* s : scenes())
        for (auto& r : s->roots())
            if (auto* o = r->findDeep(name, false)) return o;
    return nullptr;
}

bool World::sendMessage(std::string_view objectName, std::string_view message, const std::string& argument) {
    auto* o = findObject(objectName);
    if (!o) {
        Log::w("[World] message {} for a missing object {}", message, objectName);
        return false;
    }
    return o->sendMessage(message, argument);
}

void World::callSafely(Component& c, const char* hook, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        Log::e("[{}] {} of {} failed: {}", c.className(), hook, c._object ? c._object->path() : "?", e.what());
    }
}

void World::registerComponent(Component* component) {
    auto& w = W();
    component->_tickOrder = w.nextOrder++;
    component->_tick = Component::Tick::listed;
    w.components.push_back({component->weak_from_this(), component});
    w.ticking.push_back({w.components.back().ref, component, component->_tickOrder});
}

void World::wakeComponent(Component& component) {
    if (component._tick == Component::Tick::none) return;
    auto& w = W();
    auto at = std::lower_bound(w.ticking.begin(), w.ticking.end(), component._tickOrder,
                               [](const WorldState::Ticker& t, uint64_t order) { return t.order < order; });
    if (at != w.ticking.end() && at->order == component._tickOrder) {
        at->idleUpdate = at->idleLateUpdate = false;
        return;
    }
    // Set aside: back into its place in awake order. A pass that has gone beyond that place does not call it
    // before the next frame, as it would not have had it stayed listed.
    size_t place = static_cast<size_t>(at - w.ticking.begin());
    w.ticking.insert(at, {component.weak_from_this(), &component, component._tickOrder});
    component._tick = Component::Tick::listed;
    if (w.cursor != WorldState::kNoPass && place <= w.cursor) ++w.cursor;
}

void World::scheduleDestroy(std::shared_ptr<GameObject> object) {
    if (object->_destroying) return;
    object->_destroying = true;
    // Inactive at once, so nothing of it updates or draws for the rest of the frame.
    object->refreshActive(false);
    W().destroyObjects.push_back(std::move(object));
}

void World::scheduleDestroy(std::shared_ptr<Component> component) {
    W().destroyComponents.push_back(std::move(component));
}

void World::flushDestroys() {
    auto& w = W();
    while (!w.destroyObjects.empty() || !w.destroyComponents.empty()) {
        auto comps = std::move(w.destroyComponents);
        w.destroyComponents.clear();
        for (auto& c : comps) {
            if (c->isDestroyed()) continue;
            Routines::stopAllOf(c.get());
            if (c->_enabledState) {
                c->_enabledState = false;
                callSafely(*c, "onDisable", &Component::onDisable);
            }
            if (c->_awoken) callSafely(*c, "onDestroy", &Component::onDestroy);
            c->_destroyed = true;
            markDestroyed(*c, c->_tickOrder, c->_tick == Component::Tick::listed);
            ++w.destroyedSinceSweep;
            if (c->_object) std::erase(c->_object->_components, c);
        }
        auto objs = std::move(w.destroyObjects);
        w.destroyObjects.clear();
        for (auto& o : objs) {
            if (o->isDestroyed()) continue;
            std::vector<Component*> order;
            Impl::destroyTree(*o, order);
            for (auto* c : order) {
                if (c->isDestroyed()) continue;
                Routines::stopAllOf(c);
                if (c->_awoken) callSafely(*c, "onDestroy", &Component::onDestroy);
                c->_destroyed = true;
                markDestroyed(*c, c->_tickOrder, c->_tick == Component::Tick::listed);
                ++w.destroyedSinceSweep;
            }
            o->visit([](GameObject& x) {
                x._destroyed = true;
                return true;
            });
            o->detachFromParent();
        }
    }
    std::erase_if(w.scenes, [](const std::unique_ptr<Scene>& s) {
        if (s->isLoaded() || !s->roots().empty()) return false;
        if (W().active == s.get()) W().active = nullptr;
        return true;
    });
}

void World::step(double realDelta) {
    auto& w = W();
    FrameClock::startFrame();
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(std::min<double>(realDelta, Time::maximumDeltaTime));
    Time::deltaTime = Time::unscaledDeltaTime * Time::timeScale;
    Time::unscaledTime += Time::unscaledDeltaTime;
    Time::time += Time::deltaTime;

    auto pending = std::move(w.pending);
    w.pending.clear();
    for (auto& p : pending) (p.kind == PendingOp::Kind::Load ? Impl::loadNow : Impl::unloadNow)(p);

    if (onPoll) {
        try {
            onPoll();
        } catch (const std::exception& e) {
            Log::e("[World] polling failed: {}", e.what());
        }
    }
    if (onInput) {
        try {
            onInput();
        } catch (const std::exception& e) {
            Log::e("[World] input handling failed: {}", e.what());
        }
    }

    // Update every active component. Components awoken during the pass wait for the next frame. One whose update is
    // the empty default is passed over once it has started.
    uint64_t limit = w.nextOrder;
    for (w.cursor = 0; w.cursor < w.ticking.size() && w.ticking[w.cursor].order < limit; ++w.cursor) {
        auto& t = w.ticking[w.cursor];
        if (t.idleUpdate) continue;
        Component* raw = t.raw;
        if (t.ref.expired() || (raw->_started && raw->_updateIsEmpty) || !raw->isActiveAndEnabled()) {
            t.idleUpdate = true;
            if (t.idleLateUpdate) w.tickersLeave = true;
            continue;
        }
        auto c = t.ref.lock();  // held through its hooks, which may move the entries
        if (!c->_started) {
            c->_started = true;
            callSafely(*c, "start", &Component::start);
            if (!c->isActiveAndEnabled()) continue;
        }
        callSafely(*c, "update", &Component::update);
    }
    w.cursor = WorldState::kNoPass;
    Routines::resume(Routines::Phase::Update);
    limit = w.nextOrder;
    for (w.cursor = 0; w.cursor < w.ticking.size() && w.ticking[w.cursor].order < limit; ++w.cursor) {
        auto& t = w.ticking[w.cursor];
        if (t.idleLateUpdate) continue;
        Component* raw = t.raw;
        if (t.ref.expired() || raw->_lateUpdateIsEmpty || !raw->isActiveAndEnabled()) {
            t.idleLateUpdate = true;
            if (t.idleUpdate) w.tickersLeave = true;
            continue;
        }
        if (!raw->_started) continue;  // it may start before the next pass
        auto c = t.ref.lock();
        callSafely(*c, "lateUpdate", &Component::lateUpdate);
    }
    w.cursor = WorldState::kNoPass;
    if (onRender) {
        try {
            onRender();
        } catch (const std::exception& e) {
            Log::e("[World] drawing failed: {}", e.what());
        }
    }
    Routines::resume(Routines::Phase::EndOfFrame);
    FrameClock::useSpareTime();
    FrameClock::endFrame();
    flushDestroys();
    // An entry leaves once both passes found it idle or it was destroyed: one gone, or whose hooks are both the
    // empty defaults, for good; any other is set aside until it is woken. One whose last owner let go, or that
    // started with nothing to do, is found idle by the next passes.
    if (std::exchange(w.tickersLeave, false))
        std::erase_if(w.ticking, [](const WorldState::Ticker& t) {
            if (!t.destroyed && !(t.idleUpdate && t.idleLateUpdate)) return false;
            if (t.ref.expired()) return true;
            Component* c = t.raw;
            if (c->isDestroyed() || (c->_started && c->_updateIsEmpty && c->_lateUpdateIsEmpty)) {
                c->_tick = Component::Tick::none;
                return true;
            }
            c->_tick = Component::Tick::parked;
            return true;
        });
    if (w.destroyedSinceSweep * 8 > w.components.size() || ++w.framesSinceSweep >= WorldState::kFramesBetweenSweeps) {
        std::erase_if(w.components,
                      [](const WorldState::Awoken& c) { return c.ref.expired() || c.raw->isDestroyed(); });
        w.destroyedSinceSweep = 0;
        w.framesSinceSweep = 0;
    }
}

namespace {
template <class F>
void broadcast(F f) {
    auto list = W().components;
    for (auto& wc : list)
        if (auto c = wc.ref.lock(); c && !c->isDestroyed()) f(*c);
}
}  // namespace

void World::broadcastFocus(bool focused) {
    broadcast([focused](Component& c) {
        try {
            c.onApplicationFocus(focused);
        } catch (const std::exception& e) {
            Log::e("[{}] focus: {}", c.className(), e.what());
        }
    });
}
void World::broadcastPause(bool paused) {
    broadcast([paused](Component& c) {
        try {
            c.onApplicationPause(paused);
        } catch (const std::exception& e) {
            Log::e("[{}] pause: {}", c.className(), e.what());
        }
    });
}
void World::broadcastQuit() {
    broadcast([](Component& c) {
        try {
            c.onApplicationQuit();
        } catch (const std::exception& e) {
            Log::e("[{}] quit: {}", c.className(), e.what());
        }
    });
}

void World::reset() {
    Routines::stopAll();
    for (auto& s : W().scenes)
        for (auto& r : s->roots()) r->destroy();
    for (auto& s : W().scenes) s->_loaded = false;
    flushDestroys();
    W().scenes.clear();
    W().active = nullptr;
    W().pending.clear();
    W().components.clear();
    W().ticking.clear();
    Time::frameCount = 0;
    Time::time = Time::unscaledTime = 0;
    Time::timeScale = 1;
}

}  // namespace engine
