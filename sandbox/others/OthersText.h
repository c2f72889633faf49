#pragma once
#include <string>
#include <string_view>

namespace sandbox {

/// The hostile form of another player's text: markup, control characters, right-to-left marks, a 200-letter word
/// or mixed scripts, chosen by the text, each carrying the rune U+16A0.
std::string hostileText(std::string_view plain);

}  // namespace sandbox
