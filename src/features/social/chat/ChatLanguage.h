#pragma once
#include <cctype>
#include <string>

#include "engine/core/Enum.h"
#include "foundation/core/Locale.h"

namespace features {

/// The name of the language the game is shown in, as the chat writes it beside its channel.
inline std::string chatLanguageName() {
    std::string name = engine::enumName(foundation::Locale::getCurLocaleLang());
    for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return foundation::Locale::get("LANGUAGE." + name);
}

}  // namespace features
