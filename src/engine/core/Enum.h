#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The names and values of one enumeration, read once from the text of its declaration.
struct EnumInfo {
    std::string typeName;
    std::vector<std::string> names;
    std::vector<long long> values;

    /// Parses "A, B = 3, C" (values are integer literals, decimal or hex, maybe negative; a member without one follows
    /// the one before). Anything else is a programming error that stops the program at start.
    static EnumInfo parse(std::string_view typeName, std::string_view declaration);

    std::optional<long long> valueOf(std::string_view name) const;
    /// The value of the first member whose name equals `name` in any letter case (ASCII letters), or none: one probe
    /// of a table built with the names, where tables name members thousands of times at every login.
    std::optional<long long> valueOfAnyCase(std::string_view name) const;
    /// The first name declared with this value, or null.
    const std::string* nameOf(long long value) const;

    /// Slots of member indices plus one (0 is a free slot), placed by the hash of the lower-case name; a name equal
    /// to an earlier one in any case has no slot. A power of two, at most half full.
    std::vector<unsigned> anyCaseSlots;
};

template <class E>
struct EnumTraits;  // specialised by ENUM

template <class E>
const EnumInfo& enumInfo() {
    return EnumTraits<E>::info();
}

/// The member's name; a value with no member gives its number.
template <class E>
std::string enumName(E value) {
    auto* n = enumInfo<E>().nameOf(static_cast<long long>(value));
    return n ? *n : std::to_string(static_cast<long long>(value));
}

/// The member of that name (letter case counts), or `fallback`.
template <class E>
E enumParse(std::string_view name, E fallback) {
    auto v = enumInfo<E>().valueOf(name);
    return v ? static_cast<E>(*v) : fallback;
}
template <class E>
std::optional<E> enumTryParse(std::string_view name) {
    auto v = enumInfo<E>().valueOf(name);
    if (!v) return std::nullopt;
    return static_cast<E>(*v);
}

/// Every member in declaration order.
template <class E>
std::vector<E> enumValues() {
    std::vector<E> out;
    for (auto v : enumInfo<E>().values) out.push_back(static_cast<E>(v));
    return out;
}

template <class E>
bool enumDefined(long long value) {
    return enumInfo<E>().nameOf(value) != nullptr;
}

}  // namespace engine

/// Declares `enum class Name : Underlying { ... }` whose member names are known at run time. Use at namespace
/// scope; for an enumeration nested in a class, declare it beside the class and alias it inside.
#define ENUM(Name, Underlying, ...)                                                            \
    enum class Name : Underlying { __VA_ARGS__ };                                              \
    inline const ::engine::EnumInfo& enumInfoOf(Name*) {                                       \
        static const ::engine::EnumInfo info = ::engine::EnumInfo::parse(#Name, #__VA_ARGS__); \
        return info;                                                                           \
    }                                                                                          \
    inline std::string_view enumTypeName(Name*) { return #Name; }

namespace engine {
template <class E>
struct EnumTraits {
    static const EnumInfo& info() { return enumInfoOf(static_cast<E*>(nullptr)); }
};
}  // namespace engine

/// The same for an enumeration declared inside a class (`SceneManager::Type`): its names are found through the class.
#define ENUM_NESTED(Name, Underlying, ...)                                                     \
    enum class Name : Underlying { __VA_ARGS__ };                                              \
    friend const ::engine::EnumInfo& enumInfoOf(Name*) {                                       \
        static const ::engine::EnumInfo info = ::engine::EnumInfo::parse(#Name, #__VA_ARGS__); \
        return info;                                                                           \
    }                                                                                          \
    friend std::string_view enumTypeName(Name*) { return #Name; }
