#pragma once
#include <string>
#include <string_view>

namespace engine {

/// The game's text markup. Tags, with values quoted or not:
///   <color=#rrggbb[aa]>  <size=30> <size=+4> <size=80%>  <b>  <style=NAME>  <align=left|center|right>
///   <margin-left=N>  <margin-right=N>  <uppercase>  <sprite name=NAME [tint=1] [color=#rrggbb]>  (or <sprite=NAME>)
/// each closed by </tag>. A closing tag ends the newest open tag of its kind, so closers may come in any order;
/// unclosed tags end with the text, and a closer with nothing to close is dropped. Anything else in angle brackets
/// is shown as it is. &lt; &gt; and &amp; stand for < > and &.
namespace markup {

/// Makes a text from outside (a player's name, a chat line) show exactly as it is inside a marked-up text.
std::string escape(std::string_view text);

/// Styles for <style=NAME>: the markup put in place of the opening and of the closing tag.
void defineStyle(const std::string& name, std::string open, std::string close);

}  // namespace markup
}  // namespace engine
