#pragma once
#include <string>
#include <string_view>

namespace sandbox {

/// The mark every spoiled text carries, so that a check can find them on screen: U+16A0, a rune no sample text uses.
inline constexpr std::string_view kOthersMark = "\xE1\x9A\xA0";

/// The hostile form of another player's text: markup, control characters, right-to-left marks, a 200-letter word,
/// mixed scripts, or for a `name` nothing at all, chosen by the text; all but the empty one carry `kOthersMark`.
std::string hostileText(std::string_view plain, bool name = true);

}  // namespace sandbox
