#pragma once
#include <string>

namespace features {

/// A whole number as the in-app texts write it: ids in text keys, counts in remaining-purchase lines.
inline std::string intText(int v) { return std::to_string(v); }

}  // namespace features
