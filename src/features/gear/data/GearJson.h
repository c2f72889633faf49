#pragma once
#include "engine/json/Json.h"

namespace features {

/// A field the gear tables or replies hold with a value: neither absent nor null.
inline bool jsonPresent(const engine::Json& j) { return j.exists() && !j.isNull(); }

}  // namespace features
