#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Something whose death removes its handlers from every Event. Components, screens and data sets derive from it.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) : _token(std::make_shared<char>(0)) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    std::weak_ptr<void> lifetimeToken() const { return _token; }

private:
    std::shared_ptr<char> _token = std::make_shared<char>(0);
};

/// A list of handlers. They run in the order they were added, on a snapshot taken when the event is raised, so a
/// handler may add or remove handlers freely. A handler added with an owner drops out when the owner dies; one added
/// as object and method is removed by the same pair.
template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    /// Adds a free handler; returns an id for `remove`.
    int add(Fn fn) { return push(nullptr, {}, {}, false, std::move(fn)); }

    /// Adds a handler that lives as long as `owner`.
    int add(const Lifetime& owner, Fn fn) { return push(&owner, {}, owner.lifetimeToken(), true, std::move(fn)); }

    /// Adds `obj->method`; when `obj` is a Lifetime it drops out on its death.
    template <class O>
    int add(O* obj, void (O::*method)(Args...)) {
        std::weak_ptr<void> life;
        bool tracked = false;
        if constexpr (std::is_base_of_v<Lifetime, O>) {
            life = static_cast<const Lifetime*>(obj)->lifetimeToken();
            tracked = true;
        }
        return push(obj, methodKey(method), life, tracked, [obj, method](Args... a) { (obj->*method)(a...); });
    }

    template <class O>
    void remove(O* obj, void (O::*method)(Args...)) {
        auto key = methodKey(method);
        std::erase_if(_slots, [&](const Slot& s) { return s.owner == obj && s.method == key; });
    }
    void remove(int id) {
        std::erase_if(_slots, [&](const Slot& s) { return s.id == id; });
    }
    /// Removes every handler added with this owner or object.
    void removeOwner(const void* owner) {
        std::erase_if(_slots, [&](const Slot& s) { return s.owner == owner; });
    }
    void clear() { _slots.clear(); }
    size_t count() const { return _slots.size(); }

    void operator()(Args... args) {
        std::erase_if(_slots, [](const Slot& s) { return s.tracked && s.life.expired(); });
        auto snapshot = _slots;
        for (auto& s : snapshot) {
            if (s.tracked && s.life.expired()) continue;  // died during this dispatch
            s.fn(args...);
        }
    }

private:
    struct Slot {
        int id;
        const void* owner;
        std::string method;
        std::weak_ptr<void> life;
        bool tracked;
        Fn fn;
    };
    template <class M>
    static std::string methodKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    int push(const void* owner, std::string method, std::weak_ptr<void> life, bool tracked, Fn fn) {
        _slots.push_back({++_nextId, owner, std::move(method), std::move(life), tracked, std::move(fn)});
        return _nextId;
    }
    std::vector<Slot> _slots;
    int _nextId = 0;
};

}  // namespace engine
