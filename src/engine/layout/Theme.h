#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// The game's one look: named colours (some of them gradients), named sizes, and styles — bags of layout
/// attributes that a node takes with `style="card"` before its own. It is read from the theme layout at start and
/// again whenever that file changes.
class Theme {
public:
    using Style = std::vector<std::pair<std::string, std::string>>;

    /// Replaces the theme with the one in this text; faults are logged with the file name and the theme stays usable.
    static void load(std::string_view fileName, std::string_view xml);
    /// "#rrggbb", "#rrggbbaa" or the name of a colour ("card"); a gradient gives its first colour.
    static std::optional<Color> parseColor(std::string_view text);
    /// The two ends of a gradient, top first; a plain colour gives itself twice.
    static std::optional<std::pair<Color, Color>> parseGradient(std::string_view text);
    /// A number, or a named size ("heading", "gap").
    static std::optional<float> parseNumber(std::string_view text);
    /// A named colour; a missing name gives magenta, so it shows.
    static Color color(std::string_view name);
    static float size(std::string_view name, float fallback = 0);
    static const Style* style(std::string_view name);
    static std::vector<std::string> styleNames();
};

}  // namespace engine
