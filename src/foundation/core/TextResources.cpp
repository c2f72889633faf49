#include "foundation/core/TextResources.h"

#include <fstream>
#include <sstream>

namespace foundation {

std::optional<std::string> TextResources::load(const std::string& path) {
    if (_reader) return _reader(path);
    // The texts are built-in resources: they ship beside the package, not in it, so they read before it is up.
    std::ifstream in(_root + "/" + path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace foundation
