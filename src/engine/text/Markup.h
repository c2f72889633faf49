#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/TextStyle.h"

namespace engine {

/// The game's text markup. Tags, with values quoted or not:
///   <color=#rrggbb[aa]> (or a plain colour name)  <size=30> <size=+4> <size=80%>  <b>  <style=NAME>
///   <align=left|center|right>  <margin-left=N>  <margin-right=N>  <uppercase>
///   <sprite name=NAME [tint=1] [color=#rrggbb]> (or <sprite=NAME>)
/// Each but sprite is closed by </tag>. A closing tag ends the newest open tag of its kind, so closers may come in
/// any order; unclosed tags end with the text, and a closer with nothing to close is dropped. Anything else in angle
/// brackets shows as it is. &lt; &gt; and &amp; stand for < > and &. Alignment and margins apply to whole lines as
/// written (between line breaks): the tag in force where the line starts, else the first that opens in it.
namespace markup {

/// A stretch of the plain text, in bytes, that one tag covers.
struct Span {
    enum class Kind { Color, Size, Bold, Align, MarginLeft, MarginRight };
    enum class SizeMode { Absolute, Relative, Percent };
    Kind kind = Kind::Bold;
    size_t begin = 0, end = 0;
    Color color;
    float number = 0;  // a size or a margin, in design units (or percent)
    SizeMode sizeMode = SizeMode::Absolute;
    TextAlign align = TextAlign::Left;
};

/// A sprite in the text; it stands in the plain text as one U+FFFC character at byte `at`.
struct InlineSprite {
    size_t at = 0;
    std::string name;
    /// Multiplies the sprite by the text colour at its place.
    bool tint = false;
    std::optional<Color> color;
};

/// A text with its markup read: what shows, and what the tags ask of each stretch.
struct Parsed {
    std::string text;
    std::vector<Span> spans;
    std::vector<InlineSprite> sprites;
};

/// Reads the markup. Never fails: what it cannot read shows as text.
Parsed parse(std::string_view marked);

/// Makes a text from outside (a player's name, a chat line) show as it is inside a marked-up text: its angle
/// brackets and ampersands are escaped, control characters other than line breaks and the marks that reorder the
/// text around it are dropped, and a text in a right-to-left script is isolated from its neighbours.
std::string escape(std::string_view text);
/// The same for a text that must stay on one line (a name, a guild's name): line breaks and tabs become spaces, and
/// a text longer than `maxChars` characters is cut there and ends in "…".
std::string escapeLine(std::string_view text, size_t maxChars = 16);
/// A text from outside as it shows where no markup is read (a text field): the control characters and reordering
/// marks that `escape` drops are dropped, the rest kept as it is.
std::string withoutControls(std::string_view text);

/// Styles for <style=NAME>: the markup put in place of the opening and of the closing tag.
void defineStyle(const std::string& name, std::string open, std::string close);

/// Reads "#rgb", "#rrggbb", "#rrggbbaa" or a plain colour name.
std::optional<Color> parseColor(std::string_view text);

}  // namespace markup
}  // namespace engine
