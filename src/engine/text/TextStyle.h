#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

/// How a text looks before its markup: font, size, effects and fitting. Sizes are in design units; the base colour
/// is the label's.
struct TextStyle {
    /// A font family, or a comma-separated list of families tried in order; empty for the game's fallback list.
    std::string font;
    float size = 22;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Middle;
    /// Breaks lines at the rectangle's width (at words, or between CJK characters).
    bool wrap = true;
    /// Makes the size smaller, down to `minSize`, until the text fits its rectangle.
    bool shrink = false;
    float minSize = 10;
    /// Extra space between lines, as a factor of the normal line height.
    float lineSpacing = 1;
    float outlineWidth = 0;
    Color outlineColor = Color::hex(0x0e1326);
    /// A vertical gradient from `gradientTop` to `gradientBottom` over each line, in place of the base colour and of
    /// markup colours.
    bool gradient = false;
    Color gradientTop = Color::hex(0xffffff);
    Color gradientBottom = Color::hex(0xa5b0cf);
    /// Whether the markup tags are read; when false the text shows as it is.
    bool markup = true;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace engine
