#pragma once
#include <any>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Dict.h"
#include "engine/core/Error.h"

/// The parameters a screen is opened with: names to values of any type. A screen reads them with `get`, which
/// throws for a missing or mistyped value, so a bad parameter aborts only that show. A key holding null (set with
/// `setNull`) is present but empty, which is not the same as an absent key.
class UIParam {
public:
    UIParam() = default;

    template <class T>
    UIParam& set(const std::string& key, T value) {
        _values.set(key, std::any(std::move(value)));
        return *this;
    }
    UIParam& setNull(const std::string& key) {
        _values.set(key, std::any());
        return *this;
    }
    bool has(const std::string& key) const { return _values.contains(key); }
    bool isNull(const std::string& key) const {
        auto* v = _values.find(key);
        return v && !v->has_value();
    }

    /// The value; a GameError when it is absent, null or of another type.
    template <class T>
    const T& get(const std::string& key) const {
        auto* v = _values.find(key);
        if (!v) engine::fail("parameter " + key + " is missing");
        auto* t = std::any_cast<T>(v);
        if (!t) engine::fail("parameter " + key + " is not a " + typeid(T).name());
        return *t;
    }
    /// The value, or `fallback` when absent, null or of another type.
    template <class T>
    T getOr(const std::string& key, T fallback) const {
        auto* v = _values.find(key);
        if (!v) return fallback;
        auto* t = std::any_cast<T>(v);
        return t ? *t : fallback;
    }
    /// The text form of a present value: texts as they are, numbers in decimal, big numbers in short form,
    /// enumeration members by name. A GameError when the key is absent; null gives an empty text.
    std::string text(const std::string& key) const;
    /// A value whose key must be present but may hold null, which gives an empty T (a callback that is absent, say).
    template <class T>
    T nullable(const std::string& key) const {
        auto* v = _values.find(key);
        if (!v) engine::fail("parameter " + key + " is missing");
        if (!v->has_value()) return T{};
        auto* t = std::any_cast<T>(v);
        if (!t) engine::fail("parameter " + key + " is not a " + typeid(T).name());
        return *t;
    }
    size_t size() const { return _values.size(); }
    const engine::Dict<std::string, std::any>& values() const { return _values; }

private:
    engine::Dict<std::string, std::any> _values;
};

/// Parameters are shared: a screen may keep the ones it was opened with.
using ParamRef = std::shared_ptr<UIParam>;
inline ParamRef makeParam() { return std::make_shared<UIParam>(); }
