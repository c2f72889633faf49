#pragma once
#include "engine/json/Json.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// How reward lines that name captain equipment, an outfit or a customisation piece reach the player's captain.
/// Colour stones and colour variants come with their stock in the colour workshop's replies, not with the lines.
struct CaptainRewards {
    using Line = foundation::ResultItem;
    /// The line's record adds or replaces the piece of that id.
    static void equipment(Line& line, const engine::Json& bean);
    static void skin(Line& line, const engine::Json& bean);
    static void hair(Line& line, const engine::Json& bean);
    static void color(Line& line, const engine::Json& bean);
    static void face(Line& line, const engine::Json& bean);
};

}  // namespace features
