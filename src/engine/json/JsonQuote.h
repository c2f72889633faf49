#pragma once
#include <string>
#include <string_view>

namespace engine {

/// A text as a JSON string, the way `Json::dump` writes one: quoted, with quotes, backslashes and control
/// characters escaped. For JSON text that is put together by hand around values of its own.
std::string jsonQuote(std::string_view text);

}  // namespace engine
