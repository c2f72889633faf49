#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class Scene;

/// An object of a scene: a name, a place in a hierarchy (sibling order is draw order), a 3D transform, an engine
/// layer, an active flag and a list of components. The parent owns its children; the scene owns its roots.
class GameObject : public SceneThing, public std::enable_shared_from_this<GameObject> {
public:
    /// A new object under `parent`, or at the root of the current scene when parent is null.
    static std::shared_ptr<GameObject> create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    int layer() const { return _layer; }
    void setLayer(int layer) { _layer = layer; }
    /// Sets the layer of this object and all below it.
    void setLayerRecursively(int layer);
    Handle<GameObject> handle() { return Handle<GameObject>(shared_from_this()); }

    // Activity.
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void setActive(bool active);

    // Hierarchy.
    GameObject* parent() const { return _parent; }
    Scene* scene() const;
    int childCount() const { return static_cast<int>(_children.size()); }
    GameObject& child(int index) const;
    const std::vector<std::shared_ptr<GameObject>>& children() const { return _children; }
    /// Moves under a new parent (null: a root of its scene). With `keepWorld` the world placement stays; without, the
    /// local values stay.
    void setParent(GameObject* parent, bool keepWorld = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    /// Finds a descendant by a path of names separated by "/" ("Top/Bar/Label"); null when there is none. Inactive
    /// objects are found too.
    GameObject* find(std::string_view path) const;
    /// The first descendant (depth first, this object included) with that name, or null.
    GameObject* findDeep(std::string_view name, bool includeInactive = true);
    /// "Root/Parent/Name", for log lines.
    std::string path() const;
    bool isChildOf(const GameObject& ancestor) const;

    // Transform.
    Vec3 localPosition() const { return _position; }
    void setLocalPosition(Vec3 p) {
        _position = p;
        markDirty();
    }
    Vec3 localEulerAngles() const { return _euler; }
    void setLocalEulerAngles(Vec3 e) {
        _euler = e;
        markDirty();
    }
    Vec3 localScale() const { return _scale; }
    void setLocalScale(Vec3 s) {
        _scale = s;
        markDirty();
    }
    Vec3 position() const { return worldMatrix().translation(); }
    void setPosition(Vec3 world);
    const Mat4& localMatrix() const;
    const Mat4& worldMatrix() const;
    /// Bumped whenever the world matrix of this object may have changed.
    uint32_t transformVersion() const { return _version; }

    // Components.
    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Adds a component of a registered class name; null when no such class is registered.
    Component* addComponent(std::string_view className);
    template <class T>
    T* getComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
        return nullptr;
    }
    /// The component or a GameError naming the object and class.
    template <class T>
    T& requireComponent() const {
        if (auto* t = getComponent<T>()) return *t;
        fail("no component " + std::string(typeid(T).name()) + " on " + path());
    }
    template <class T>
    T& getOrAddComponent() {
        if (auto* t = getComponent<T>()) return *t;
        return addComponent<T>();
    }
    Component* getComponent(std::string_view className) const;
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        visit([&](GameObject& o) {
            if (found || (!includeInactive && !o.activeInHierarchy())) return !found;
            found = o.getComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        visit([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return false;
            for (auto* t : o.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* getComponentInParent() {
        for (GameObject* o = this; o; o = o->_parent)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return _components; }
    /// Removes one component at the end of the frame.
    void destroyComponent(Component& component);

    /// Depth-first walk; the visitor returns false to skip the children of that object.
    void visit(const std::function<bool(GameObject&)>& visitor);

    /// Offers a named message to every component; answers whether one took it.
    bool sendMessage(std::string_view message, const std::string& argument = {});

    /// Destroys this object and everything below it at the end of the frame.
    void destroy();
    bool isDestroying() const { return _destroying; }

private:
    friend class Scene;
    friend class World;
    friend class Component;
    explicit GameObject(std::string name) : _name(std::move(name)) {}
    void attach(std::shared_ptr<Component> c);
    void markDirty();
    void refreshActive(bool parentActive);
    void detachFromParent();

    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;  // set on roots
    std::vector<std::shared_ptr<GameObject>> _children;
    std::vector<std::shared_ptr<Component>> _components;
    Vec3 _position{};
    Vec3 _euler{};
    Vec3 _scale{1, 1, 1};
    mutable Mat4 _local;
    mutable Mat4 _world;
    mutable bool _localDirty = true;
    mutable bool _worldDirty = true;
    uint32_t _version = 1;
};

}  // namespace engine
