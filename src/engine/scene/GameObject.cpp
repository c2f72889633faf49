/*
 * Keeps the object tree and what follows from it: which objects are active, where they stand in
 * the world, and which component hooks run. Changes of activity or parent go through
 * `refreshActive`, which updates an object, calls its components' hooks and then goes down to its
 * children. Transform changes only mark matrices stale through `markDirty`; they are worked out
 * again when next read. Hooks and visitors may change the very lists being walked, so those walks
 * run over copies. Destruction is handed to the world.
 */
#include "engine/scene/GameObject.h"

#include <deque>

#include "engine/core/Log.h"
#include "engine/routines/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

/// A copy of a list that the callbacks of a walk over it may change, taken from copies kept for each depth of nested
/// walks with their room: objects that show and hide all the time (the rows of a list that scrolls) then ask nothing
/// of the heap. Ends its copy as it goes.
template <class T>
class WalkCopy {
public:
    explicit WalkCopy(const std::vector<T>& from) {
        auto& kept = copies();
        // Each nesting depth has its own slot, so a hook that starts another walk does not
        // overwrite the list of the outer one.
        if (depth() == kept.size()) kept.emplace_back();  // a deque: the copies of outer walks stay where they are
        _list = &kept[depth()++];
        _list->assign(from.begin(), from.end());
    }
    ~WalkCopy() {
        // Clearing drops the references but keeps the room. It comes before the depth is lowered,
        // as releasing a last reference can run a destructor, and a walk started there must not
        // take this same slot.
        _list->clear();
        --depth();
    }
    WalkCopy(const WalkCopy&) = delete;
    WalkCopy& operator=(const WalkCopy&) = delete;
    const std::vector<T>& list() const { return *_list; }

private:
    static std::deque<std::vector<T>>& copies() {
        thread_local auto* kept = new std::deque<std::vector<T>>;  // objects may outlive the statics
        return *kept;
    }
    static size_t& depth() {
        thread_local size_t d = 0;
        return d;
    }
    std::vector<T>* _list;
};

}  // namespace

std::shared_ptr<GameObject> GameObject::create(std::string name, GameObject* parent) {
    std::shared_ptr<GameObject> o(new GameObject(std::move(name)));
    if (parent) {
        o->_parent = parent;
        parent->_children.push_back(o);
        // The flag is set directly, without `refreshActive`, because a new object has no
        // components or children to tell.
        o->_activeInHierarchy = parent->_activeInHierarchy;
    } else {
        Scene& scene = World::rootSceneFor(nullptr);
        o->_scene = &scene;
        scene._roots.push_back(o);
        o->_activeInHierarchy = true;
    }
    return o;
}

GameObject::~GameObject() = default;

Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->_parent) o = o->_parent;
    return o->_scene;
}

GameObject& GameObject::child(int index) const {
    if (index < 0 || index >= childCount())
        fail("child " + std::to_string(index) + " of " + path() + " out of " + std::to_string(childCount()));
    return *_children[static_cast<size_t>(index)];
}

void GameObject::setLayerRecursively(int layer) {
    visit([layer](GameObject& o) {
        o._layer = layer;
        return true;
    });
}

void GameObject::setActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // A root in a scene counts as having an active parent; an object with neither parent nor scene
    // stays inactive.
    refreshActive(_parent ? _parent->_activeInHierarchy : (_scene != nullptr));
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && _activeSelf && !_destroying;
    bool changed = now != _activeInHierarchy;
    // Set before any hook runs, so a component that a hook adds here sees an active object and is
    // awoken by `attach`; the copied list below does not contain it.
    _activeInHierarchy = now;
    if (changed && now)
        for (auto& c : _components) World::wakeComponent(*c);
    if (changed && !now) {
        // Routines hosted here stop when their object goes inactive, before the components hear of it.
        for (auto& c : _components) Routines::stopAllOf(c.get());
    }
    if (changed) {
        WalkCopy comps(_components);
        for (auto& c : comps.list()) {
            if (c->isDestroyed()) continue;
            // A disabled component is awoken too; only `onEnable` waits for it to be enabled. The
            // flag goes up before the call so that a nested refresh does not awaken it again.
            if (now && !c->_awoken) {
                c->_awoken = true;
                World::registerComponent(c.get());
                World::callSafely(*c, "awake", &Component::awake);
            }
            bool want = now && c->_enabled;
            // Compares with the hook that ran last, so a component hears only real changes: one
            // that is already disabled gets no second `onDisable` when its object goes inactive.
            if (want != c->_enabledState && c->_awoken) {
                c->_enabledState = want;
                World::callSafely(*c, want ? "onEnable" : "onDisable",
                                  want ? &Component::onEnable : &Component::onDisable);
            }
        }
    }
    // Children are looked at even when this object did not change, to catch any whose flag is out
    // of step. A child switched off by its own flag stays inactive when its parent wakes, and so
    // its subtree is left alone.
    WalkCopy kids(_children);
    for (auto& k : kids.list())
        if (changed || k->_activeInHierarchy != (now && k->_activeSelf)) k->refreshActive(now);
}

void GameObject::attach(std::shared_ptr<Component> c) {
    c->_object = this;
    // Listed before `awake`, so the hook can already find the component on its object. On an
    // inactive object no hook runs now; `refreshActive` awakens it on first activation.
    _components.push_back(c);
    if (_activeInHierarchy) {
        c->_awoken = true;
        World::registerComponent(c.get());
        World::callSafely(*c, "awake", &Component::awake);
        // Asked again because `awake` may have disabled or destroyed the component or deactivated
        // the object.
        if (c->_enabled && _activeInHierarchy && !c->isDestroyed()) {
            c->_enabledState = true;
            World::callSafely(*c, "onEnable", &Component::onEnable);
        }
    }
}

Component* GameObject::addComponent(std::string_view className) {
    auto c = ComponentRegistry::create(className);
    if (!c) {
        Log::e("[GameObject] no component class {} for {}", className, path());
        return nullptr;
    }
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

Component* GameObject::getComponent(std::string_view className) const {
    for (auto& c : _components)
        if (c->className() == className && !c->isDestroyed()) return c.get();
    return nullptr;
}

void GameObject::destroyComponent(Component& component) {
    for (auto& c : _components)
        if (c.get() == &component) World::scheduleDestroy(c);
}

void GameObject::detachFromParent() {
    // The list may hold the last reference, and erasing it would then delete the object while this
    // method still runs.
    auto self = shared_from_this();
    if (_parent) {
        std::erase(_parent->_children, self);
        _parent = nullptr;
    } else if (_scene) {
        std::erase(_scene->_roots, self);
        _scene = nullptr;
    }
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    // Null for both parents is a no-op only for a root in a scene; a detached object goes on and
    // becomes a root.
    if (parent == _parent && (parent || _scene)) return;
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) fail("cannot move " + path() + " under its own descendant");
    // World matrix and scene are both read through the parent chain, so they must be taken before
    // detaching.
    Mat4 world = worldMatrix();
    Scene* oldScene = scene();
    auto self = shared_from_this();
    detachFromParent();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(self);
    } else {
        Scene& s = World::rootSceneFor(oldScene);
        _scene = &s;
        s._roots.push_back(self);
    }
    if (keepWorld) {
        // Undoes the new parent's transform. With a parent at x = 100 and scale 2, an object at
        // world x = 300 gets local x = (300 - 100) / 2 = 100, and a world scale of 1 becomes 0.5.
        Mat4 local = parent ? parent->worldMatrix().inverse() * world : world;
        _position = local.translation();
        // Keep scale and rotation as they were when the parents carry no rotation, which is the common case in
        // the UI; a rotated parent keeps the position exactly and the angles approximately.
        Vec3 sx{local.m[0], local.m[1], local.m[2]}, sy{local.m[4], local.m[5], local.m[6]};
        _scale = {sx.length(), sy.length(), _scale.z};
        // With both terms zero the x axis has no direction, so the old angle is kept. Terms 0 and
        // 1 give 90 degrees.
        if (local.m[0] != 0 || local.m[1] != 0)
            _euler.z = std::atan2(local.m[1], local.m[0]) * 180.f / 3.14159265358979f;
    }
    markDirty();
    // Comes last, so hooks see the object in its new place.
    refreshActive(parent ? parent->_activeInHierarchy : true);
}

int GameObject::siblingIndex() const {
    // A detached object is not among its own children, so the search fails and the answer is 0.
    const auto& list = _parent ? _parent->_children : (_scene ? _scene->_roots : _children);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    auto* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list) return;
    auto self = shared_from_this();
    std::erase(*list, self);
    // The object is already out of the list, so the upper bound is the last place: among 3
    // siblings, `1 << 30` becomes 2.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, self);
    markDirty();
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/Top//Bar" means "Top/Bar", and an empty path gives this
        // object.
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        // Takes the first match at each level and does not go back: if two children are named
        // "Bar", only the first is searched for the rest of the path.
        for (auto& c : cur->_children)
            if (c->_name == part && !c->_destroying) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::findDeep(std::string_view name, bool includeInactive) {
    GameObject* found = nullptr;
    visit([&](GameObject& o) {
        // Returning false skips only children, so the walk still reaches later siblings; this
        // check keeps them from replacing the first match.
        if (found) return false;
        if (!includeInactive && !o._activeInHierarchy) return false;
        if (o._name == name && !o._destroying) found = &o;
        return !found;
    });
    return found;
}

std::string GameObject::path() const { return _parent ? _parent->path() + "/" + _name : _name; }

bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (auto* p = _parent; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

// A clean world matrix implies clean ancestors, since `worldMatrix` works out the parent first. A
// child that is already stale therefore has a stale subtree, and the walk can stop there.
void GameObject::markDirty() {
    _localDirty = true;
    _worldDirty = true;
    ++_version;
    for (auto& c : _children)
        if (!c->_worldDirty)
            c->markDirty();
        else
            ++c->_version;
}

const Mat4& GameObject::localMatrix() const {
    if (_localDirty) {
        _local = Mat4::trs(_position, _euler, _scale);
        _localDirty = false;
    }
    return _local;
}

const Mat4& GameObject::worldMatrix() const {
    if (_worldDirty) {
        _world = _parent ? _parent->worldMatrix() * localMatrix() : localMatrix();
        _worldDirty = false;
    }
    return _world;
}

void GameObject::setPosition(Vec3 world) {
    setLocalPosition(_parent ? _parent->worldMatrix().inverse().transformPoint(world) : world);
}

void GameObject::visit(const std::function<bool(GameObject&)>& visitor) {
    if (!visitor(*this)) return;
    // The copy keeps the children alive and the loop valid if the visitor moves or removes
    // objects.
    auto kids = _children;
    for (auto& k : kids) k->visit(visitor);
}

bool GameObject::sendMessage(std::string_view message, const std::string& argument) {
    bool taken = false;
    auto comps = _components;
    for (auto& c : comps) {
        if (c->isDestroyed()) continue;
        try {
            // The call stands before `|| taken`, so later components are offered the message even
            // after one took it. One that throws leaves the answer as it was.
            taken = c->onMessage(message, argument) || taken;
        } catch (const std::exception& e) {
            Log::e("[{}] message {} failed: {}", c->className(), message, e.what());
        }
    }
    return taken;
}

void GameObject::destroy() {
    if (_destroying) return;
    World::scheduleDestroy(shared_from_this());
}

}  // namespace engine
