#pragma once
#include <string>

namespace app {

/// Where the screens and the built-in texts come from: the texts from the package folder beside the program
/// (`--package DIR`), and each screen asset ("ui/<feature>/<Name>.prefab") built from its layout.
void installContent(const std::string& packageFolder);

}  // namespace app
