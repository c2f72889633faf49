#pragma once
#include <charconv>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Checked.h"
#include "engine/core/Dict.h"
#include "engine/core/Enum.h"
#include "engine/core/Error.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {

/// What a bound member can ask of the layout it was loaded from: nodes by name within its class, the keys of a
/// node's children, the class node's own attributes, and a way to report a fault that names the file and node.
class ViewScope {
public:
    virtual ~ViewScope() = default;
    virtual GameObject* node(std::string_view name) = 0;
    /// The key of a child (its `key` attribute, else its name).
    virtual std::string keyOf(GameObject& child) = 0;
    virtual const std::string* attribute(std::string_view name) = 0;
    virtual void error(std::string_view member, const std::string& message) = 0;
};

/// A member of a component that the layout fills in. They register with their owner as they are constructed, so
/// a class lists its views once, where it declares them.
class ViewBinding {
public:
    ViewBinding(const Component* owner, const char* name, bool required);
    virtual ~ViewBinding();
    ViewBinding(const ViewBinding&) = delete;
    ViewBinding& operator=(const ViewBinding&) = delete;
    const char* name() const { return _name; }
    bool required() const { return _required; }
    /// True when the last bind found no node of the view's name (only an optional view binds so), until code sets it.
    bool absent() const { return _absent; }
    virtual void bind(ViewScope& scope) = 0;

    /// The bindings of a component, in declaration order.
    static const std::vector<ViewBinding*>* of(const Component* owner);

protected:
    [[noreturn]] void unbound() const;
    /// The node of the view's name, or null, which the scope is told of when the view is required.
    GameObject* nodeIn(ViewScope& scope) const {
        GameObject* go = scope.node(_name);
        if (!go && _required) scope.error(_name, "no node of that name");
        _absent = !go;
        return go;
    }
    const Component* _owner;
    const char* _name;
    bool _required;
    mutable bool _absent = false;
};

/// A method that a layout event may call by name (`onPress="DownLevelUpBtn"`).
class ViewMethod {
public:
    ViewMethod(const Component* owner, const char* name, std::function<void()> fn);
    ~ViewMethod();
    ViewMethod(const ViewMethod&) = delete;
    ViewMethod& operator=(const ViewMethod&) = delete;
    static const std::function<void()>* find(const Component* owner, std::string_view name);

private:
    const Component* _owner;
};

/// A component that raises named events a layout can bind: a button's "Press", "Release" and "Click", a toggle's
/// "Change", an animation's cues.
class EventSource {
public:
    virtual ~EventSource() = default;
    /// Adds `fn` to the named event for as long as `owner` lives; false when there is no such event.
    virtual bool connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) = 0;
};

namespace detail {
template <class T>
constexpr std::string_view viewTypeName() {
    if constexpr (requires { T::kClassName; })
        return T::kClassName;
    else
        return "object";
}
template <class T>
Handle<T> lookup(GameObject& go) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return go.handle();
    } else {
        T* c = go.getComponent<T>();
        return c ? c->template handle<T>() : Handle<T>();
    }
}
}  // namespace detail

/// One node of the layout: the object itself (`View<GameObject>`) or a component on it.
template <class T>
class View : public ViewBinding {
public:
    View(const Component* owner, const char* name, bool required = true) : ViewBinding(owner, name, required) {}
    T* get() const {
        if (T* p = _h.tryGet()) return p;
        unbound();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return _h.alive(); }
    /// The node's object.
    GameObject& object() const {
        if constexpr (std::is_same_v<T, GameObject>)
            return *get();
        else
            return get()->gameObject();
    }
    void setActive(bool active) const { object().setActive(active); }
    void set(T& target) {
        _absent = false;
        if constexpr (std::is_same_v<T, GameObject>)
            _h = detail::lookup<T>(target);
        else
            _h = detail::lookup<T>(target.gameObject());
    }

    void bind(ViewScope& scope) override {
        GameObject* go = nodeIn(scope);
        if (!go) return;
        _h = detail::lookup<T>(*go);
        if (!_h) scope.error(_name, fmt::format("the node has no {}", detail::viewTypeName<T>()));
    }

private:
    Handle<T> _h;
};

/// The children of one node, in order, each with a T.
template <class T>
class ViewList : public ViewBinding {
public:
    ViewList(const Component* owner, const char* name, bool required = true) : ViewBinding(owner, name, required) {}
    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    T& operator[](long long i) const {
        T* p = at(_items, i).tryGet();
        if (!p) unbound();
        return *p;
    }
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (auto& h : _items)
            if (auto* p = h.tryGet()) out.push_back(p);
        return out;
    }
    void bind(ViewScope& scope) override {
        _items.clear();
        GameObject* go = nodeIn(scope);
        if (!go) return;
        for (auto& child : go->children()) {
            auto h = detail::lookup<T>(*child);
            if (!h)
                scope.error(_name, fmt::format("child {} has no {}", child->name(), detail::viewTypeName<T>()));
            else
                _items.push_back(h);
        }
    }

private:
    std::vector<Handle<T>> _items;
};

/// The children of one node by key: a number or a member of an enumeration, from the child's `key` or name.
template <class K, class T>
class ViewMap : public ViewBinding {
public:
    ViewMap(const Component* owner, const char* name, bool required = true) : ViewBinding(owner, name, required) {}
    T& operator[](K key) const {
        auto* h = _items.find(key);
        T* p = h ? h->tryGet() : nullptr;
        if (!p) fail(fmt::format("view {} has no entry {}", _name, describeKey(key)));
        return *p;
    }
    T* find(K key) const {
        auto* h = _items.find(key);
        return h ? h->tryGet() : nullptr;
    }
    size_t size() const { return _items.size(); }
    const Dict<K, Handle<T>>& items() const { return _items; }

    void bind(ViewScope& scope) override {
        _items.clear();
        GameObject* go = nodeIn(scope);
        if (!go) return;
        for (auto& child : go->children()) {
            std::string text = scope.keyOf(*child);
            std::optional<K> key;
            if constexpr (std::is_enum_v<K>) {
                key = enumTryParse<K>(text);
            } else {
                K v{};
                auto r = std::from_chars(text.data(), text.data() + text.size(), v);
                if (r.ec == std::errc() && r.ptr == text.data() + text.size()) key = v;
            }
            auto h = detail::lookup<T>(*child);
            if (!key)
                scope.error(_name, fmt::format("child {} has no usable key \"{}\"", child->name(), text));
            else if (!h)
                scope.error(_name, fmt::format("child {} has no {}", child->name(), detail::viewTypeName<T>()));
            else
                _items.set(*key, h);
        }
    }

private:
    Dict<K, Handle<T>> _items;
};

/// Reads a plain value from the layout text: numbers, flags, texts, colours and enumeration members.
bool parseViewValue(std::string_view text, int& out);
bool parseViewValue(std::string_view text, long long& out);
bool parseViewValue(std::string_view text, float& out);
bool parseViewValue(std::string_view text, double& out);
bool parseViewValue(std::string_view text, bool& out);
bool parseViewValue(std::string_view text, std::string& out);
bool parseViewValue(std::string_view text, Color& out);
template <class E>
    requires std::is_enum_v<E>
bool parseViewValue(std::string_view text, E& out) {
    auto v = enumTryParse<E>(text);
    if (v) out = *v;
    return v.has_value();
}

/// A plain value set by an attribute of the class's node (`holdSeconds="1.5"`), with a default in code.
template <class T>
class ViewValue : public ViewBinding {
public:
    ViewValue(const Component* owner, const char* name, T initial) : ViewBinding(owner, name, false), _v(initial) {}
    const T& operator*() const { return _v; }
    const T* operator->() const { return &_v; }
    operator const T&() const { return _v; }
    ViewValue& operator=(T v) {
        _v = std::move(v);
        return *this;
    }
    void bind(ViewScope& scope) override {
        std::string_view n = _name;
        const std::string* text = scope.attribute(n);
        if (!text && n.starts_with('_')) text = scope.attribute(n.substr(1));
        if (text && !parseViewValue(*text, _v)) scope.error(_name, fmt::format("cannot read the value \"{}\"", *text));
    }

private:
    T _v;
};

}  // namespace engine

/// A member bound to the layout node of the same name: `VIEW(Label, _levelText);`. Missing nodes are errors at load.
#define VIEW(Type, name) \
    ::engine::View<Type> name { this, #name }
/// The same for a node the layout may leave out.
#define VIEW_OPTIONAL(Type, name) \
    ::engine::View<Type> name { this, #name, false }
/// The children of the named node, each with a Type.
#define VIEW_LIST(Type, name) \
    ::engine::ViewList<Type> name { this, #name }
/// The children of the named node by key (a number or an enumeration member): `VIEW_MAP(Element, Toggle, _tabs);`.
#define VIEW_MAP(Key, Type, name) \
    ::engine::ViewMap<Key, Type> name { this, #name }
/// A plain value from an attribute of the class node, with its default: `VIEW_VALUE(float, _holdSeconds, 1.5f);`.
#define VIEW_VALUE(Type, name, initial) \
    ::engine::ViewValue<Type> name { this, #name, initial }
/// Declares a method that layout events call by name: `VIEW_EVENT(DownLevelUpBtn);` then define
/// `void Class::DownLevelUpBtn()`.
#define VIEW_EVENT(method)                                                          \
    ::engine::ViewMethod _viewMethod_##method{this, #method, [this] { method(); }}; \
    void method()
