#pragma once
#include <memory>
#include <typeinfo>

#include "engine/core/Error.h"

namespace engine {

/// Shared ownership of a bean, a unit or a row. Dereferencing an empty one throws a GameError, so a missing row ends
/// the current step instead of the program. A reply may replace the beans that a screen still holds; the screen keeps
/// the old one alive and valid until it looks again.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::shared_ptr<T> p) : _p(std::move(p)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _p(other.shared()) {}

    template <class... A>
    static Ref make(A&&... a) {
        return Ref(std::make_shared<T>(std::forward<A>(a)...));
    }

    T& operator*() const { return *get(); }
    T* operator->() const { return get(); }
    T* get() const {
        if (!_p) fail(std::string("empty reference to ") + typeid(T).name());
        return _p.get();
    }
    /// The pointer or null, for code that tests before use.
    T* tryGet() const { return _p.get(); }
    explicit operator bool() const { return static_cast<bool>(_p); }
    const std::shared_ptr<T>& shared() const { return _p; }
    void reset() { _p.reset(); }

    template <class U>
    Ref<U> as() const {
        return Ref<U>(std::dynamic_pointer_cast<U>(_p));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a._p == b._p; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a._p; }

private:
    std::shared_ptr<T> _p;
};

template <class T, class... A>
Ref<T> makeRef(A&&... a) {
    return Ref<T>::make(std::forward<A>(a)...);
}

}  // namespace engine
