#pragma once
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Enum.h"

namespace foundation {

/// One value sent to a server, already in its text form: integers in decimal, booleans as "True" and "False",
/// enumerations by member name, fractions in their shortest exact form with a '.' whatever the machine's locale.
/// An absent value (`std::nullopt`, an empty optional, a null pointer) is not sent: its pair is dropped.
class ParamValue {
public:
    ParamValue() = default;
    ParamValue(std::nullopt_t) {}
    ParamValue(std::nullptr_t) {}
    ParamValue(const char* s) {
        if (s) _text = std::string(s);
    }
    ParamValue(std::string s) : _text(std::move(s)) {}
    ParamValue(std::string_view s) : _text(std::string(s)) {}
    ParamValue(bool b) : _text(b ? "True" : "False") {}
    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, char>)
    ParamValue(I i) : _text(fmt::format("{}", i)) {}
    template <std::floating_point F>
    ParamValue(F f) : _text(fmt::format("{}", f)) {}
    template <class E>
        requires std::is_enum_v<E>
    ParamValue(E e) : _text(engine::enumName(e)) {}
    template <class T>
    ParamValue(const std::optional<T>& v) {
        if (v) _text = ParamValue(*v)._text;
    }

    bool present() const { return _text.has_value(); }
    const std::optional<std::string>& text() const { return _text; }

private:
    std::optional<std::string> _text;
};

/// A name and its value, one form field of a request.
struct Param {
    std::string name;
    ParamValue value;
};
using Params = std::vector<Param>;

}  // namespace foundation
