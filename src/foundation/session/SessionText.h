#pragma once
#include <string>
#include <string_view>

#include "foundation/core/Locale.h"

namespace foundation {

/// The text of a key for the session's popups and messages: the fallback when the table has no text for it, the
/// key itself when there is no fallback either.
inline std::string sessionText(std::string_view key, std::string_view fallback = {}) {
    if (fallback.empty()) return Locale::get(key);
    return Locale::get(key, fallback);
}

/// The words for the code of a refused action: the text of "SERVER_" and the code, or the general refusal message
/// where the code has none, never the code itself.
inline std::string refusalText(std::string_view code) {
    std::string key = "SERVER_" + std::string(code);
    return Locale::has(key) ? Locale::get(key) : Locale::get("SYSTEM.ACTION_REFUSED");
}

/// The same for a refusal whose message may be words of the servers' own: the text of "SERVER_" and the message
/// where the texts have one, else the message as the servers wrote it; the general words only for no message.
inline std::string refusalTextOrMessage(std::string_view message) {
    if (message.empty()) return refusalText(message);
    return Locale::get("SERVER_" + std::string(message), message);
}

}  // namespace foundation
