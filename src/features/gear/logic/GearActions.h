#pragma once
#include <functional>

namespace features {

/// Calls a gear request's callback when the caller gave one.
inline void runGearAction(const std::function<void()>& cb) {
    if (cb) cb();
}

}  // namespace features
