#include "foundation/core/TextResources.h"

#include <fstream>
#include <sstream>

namespace foundation {

std::optional<std::string> TextResources::load(const std::string& path) {
    if (_reader) return _reader(path);
    // TODO(assets): read through the asset package once it is brought up.
    std::ifstream in(_root + "/" + path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace foundation
