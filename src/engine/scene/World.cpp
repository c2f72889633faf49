#include "engine/scene/World.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/routines/Routine.h"
#include "engine/scene/FrameClock.h"
#include "engine/scene/Time.h"

namespace engine {

// Counts the times an object became active or a component enabled, from 1; kept up by objects and components.
uint64_t activations = 1;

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
        // The value of `activations` when the update pass, and the late update pass, last found nothing to call
        // here. Only an activation can change that (gone, started with nothing to do, or inactive stay so), so
        // until the next one a pass passes over the entry without reading the component: most entries of a
        // game with many screens built belong to hidden ones, and reading each of them every frame was most of
        // a frame's cost. 0 when not known.
        uint64_t idleUpdate = 0, idleLateUpdate = 0;
    };
    std::vector<Awoken> components;
    // The awoken components that a frame's passes may still call, in the same order: one that has started and
    // whose update and late update are both the empty defaults never is again, and leaves this list. Most of a
    // scene's components are such (images, labels, layouts), so the passes touch only the few that tick.
    std::vector<Awoken> ticking;
    // Whether `components` may hold destroyed entries; it is swept then, and now and again for any whose last
    // owner let go without a destroy.
    bool sweepComponents = false;
    int framesSinceSweep = 0;
    bool inFrame = false;
};
WorldState& W() {
    static WorldState s;
    return s;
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
    W().components.push_back({component->weak_from_this(), component});
    W().ticking.push_back(W().components.back());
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
            w.sweepComponents = true;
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
                w.sweepComponents = true;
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
    size_t n = w.ticking.size();
    for (size_t i = 0; i < n; ++i) {
        if (w.ticking[i].idleUpdate == activations) continue;
        Component* raw = w.ticking[i].raw;
        if (w.ticking[i].ref.expired() || (raw->_started && raw->_updateIsEmpty) || !raw->isActiveAndEnabled()) {
            w.ticking[i].idleUpdate = activations;
            continue;
        }
        auto c = w.ticking[i].ref.lock();  // held through its hooks
        if (!c->_started) {
            c->_started = true;
            callSafely(*c, "start", &Component::start);
            if (!c->isActiveAndEnabled()) continue;
        }
        callSafely(*c, "update", &Component::update);
    }
    Routines::resume(Routines::Phase::Update);
    n = w.ticking.size();
    for (size_t i = 0; i < n; ++i) {
        if (w.ticking[i].idleLateUpdate == activations) continue;
        Component* raw = w.ticking[i].raw;
        if (w.ticking[i].ref.expired() || raw->_lateUpdateIsEmpty || !raw->isActiveAndEnabled()) {
            w.ticking[i].idleLateUpdate = activations;
            continue;
        }
        if (!raw->_started) continue;  // it may start before the next pass
        auto c = w.ticking[i].ref.lock();
        callSafely(*c, "lateUpdate", &Component::lateUpdate);
    }
    if (onRender) {
        try {
            onRender();
        } catch (const std::exception& e) {
            Log::e("[World] drawing failed: {}", e.what());
        }
    }
    Routines::resume(Routines::Phase::EndOfFrame);
    FrameClock::endFrame();
    flushDestroys();
    // Entries that both passes know to be idle are looked at only every 120th frame: a gone one among them stays
    // that long.
    bool sweepIdle = Time::frameCount % 120 == 0;
    std::erase_if(w.ticking, [&w, sweepIdle](const WorldState::Awoken& c) {
        if (!sweepIdle && c.idleUpdate == activations && c.idleLateUpdate == activations) return false;
        if (c.ref.expired() || c.raw->isDestroyed()) return w.sweepComponents = true;
        return c.raw->_started && c.raw->_updateIsEmpty && c.raw->_lateUpdateIsEmpty;
    });
    if (w.sweepComponents || ++w.framesSinceSweep >= 120) {
        std::erase_if(w.components,
                      [](const WorldState::Awoken& c) { return c.ref.expired() || c.raw->isDestroyed(); });
        w.sweepComponents = false;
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
