#pragma once
#include <string>
#include <string_view>

#include "engine/core/Error.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ZUtil.h"

namespace foundation {

/// A table's enumeration member under `key`, by name or number; a missing or unknown one refuses the row.
template <class E>
E strictEnum(const engine::Json& json, std::string_view key) {
    // A text value, as tables write their members, is read where it lies.
    if (engine::Json v = json.isObject() ? json[key] : engine::Json(); v.isText()) {
        if (auto value = ZUtil::parseEnum<E>(v.text())) return *value;
        engine::fail(std::string(key) + " names no member: " + std::string(v.text()));
    }
    auto text = Bean::GetJsonText(json, key);
    auto value = text ? ZUtil::parseEnum<E>(*text) : std::nullopt;
    if (!value) engine::fail(std::string(key) + " names no member: " + text.value_or("(missing)"));
    return *value;
}

/// The same, with `fallback` in place of a missing or unknown member.
template <class E>
E looseEnum(const engine::Json& json, std::string_view key, E fallback) {
    if (engine::Json v = json.isObject() ? json[key] : engine::Json(); v.isText())
        return ZUtil::stringToEnum<E>(std::optional<std::string_view>(v.text()), fallback);
    return ZUtil::stringToEnum<E>(Bean::GetJsonText(json, key), fallback);
}

}  // namespace foundation
