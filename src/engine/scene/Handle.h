#pragma once
#include <memory>
#include <typeinfo>

#include "engine/core/Error.h"

namespace engine {

/// Something in a scene that can be destroyed while others still point at it.
class SceneThing {
public:
    virtual ~SceneThing() = default;
    /// True from the end of the frame in which it was destroyed.
    bool isDestroyed() const { return _destroyed; }

protected:
    friend class World;
    friend class GameObject;
    bool _destroyed = false;
};

/// A checked weak reference to a scene object or component. Using one whose target is gone throws a GameError;
/// `alive()` asks first. Destruction is deferred to the end of the frame, so a handle taken this frame stays good
/// until then.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& p) : _w(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) : _w(o.weak()) {}

    bool alive() const {
        auto p = _w.lock();
        return p && !p->isDestroyed();
    }
    explicit operator bool() const { return alive(); }
    T* get() const {
        auto p = _w.lock();
        if (!p || p->isDestroyed()) fail(std::string("dead handle to ") + typeid(T).name());
        return p.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    /// The target or null.
    T* tryGet() const {
        auto p = _w.lock();
        return p && !p->isDestroyed() ? p.get() : nullptr;
    }
    std::shared_ptr<T> lock() const { return alive() ? _w.lock() : nullptr; }
    const std::weak_ptr<T>& weak() const { return _w; }
    void reset() { _w.reset(); }
    friend bool operator==(const Handle& a, const Handle& b) { return a._w.lock() == b._w.lock(); }

    template <class U>
    Handle<U> as() const {
        return Handle<U>(std::dynamic_pointer_cast<U>(_w.lock()));
    }

private:
    std::weak_ptr<T> _w;
};

}  // namespace engine
