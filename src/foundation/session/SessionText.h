#pragma once
#include <string>
#include <string_view>

namespace foundation {

/// The text of a key for the session's popups and messages: the fallback when the table has no text for it, the
/// key itself when there is no fallback either.
inline std::string sessionText(std::string_view key, std::string_view fallback = {}) {
    // TODO(core): look the key up in the text table (Locale::get) once it exists.
    return std::string(fallback.empty() ? key : fallback);
}

}  // namespace foundation
