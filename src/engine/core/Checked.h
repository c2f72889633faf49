#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/Math.h"

namespace engine {

/// Integer division of values that came from a server or a table: a zero divisor is a GameError, not a crash.
template <class T>
T checkedDiv(T a, T b) {
    if (b == 0) fail("division by zero");
    if constexpr (std::is_signed_v<T>)
        if (a == std::numeric_limits<T>::min() && b == -1) fail("division overflow");
    return a / b;
}
template <class T>
T checkedMod(T a, T b) {
    if (b == 0) fail("modulo by zero");
    if constexpr (std::is_signed_v<T>)
        if (b == -1) return 0;
    return a % b;
}

/// Float to integer, truncating toward zero like a cast, but a NaN or an out-of-range value is a GameError.
template <class I = int, class F>
I checkedTrunc(F value) {
    if (!std::isfinite(value)) fail("float to integer of a non-finite value");
    auto t = std::trunc(value);
    // The bounds are compared as powers of two, which a float holds exactly: the largest integer value itself may
    // round up to the next power when made a float, and would then pass a `t > max` test and overflow the cast.
    const F limit = std::ldexp(F(1), std::numeric_limits<I>::digits);
    if (t >= limit || (std::is_signed_v<I> ? t < -limit : t < F(0))) fail("float to integer out of range");
    return static_cast<I>(t);
}
/// Float to integer, rounding half to even.
template <class I = int, class F>
I checkedRound(F value) {
    if (!std::isfinite(value)) fail("float to integer of a non-finite value");
    return checkedTrunc<I>(roundHalfEven(value));
}

/// Indexing with a bounds check that raises a GameError naming the index.
template <class C>
decltype(auto) at(C& container, long long index) {
    if (index < 0 || static_cast<size_t>(index) >= container.size())
        fail("index " + std::to_string(index) + " outside 0.." + std::to_string(container.size()));
    return container[static_cast<size_t>(index)];
}

}  // namespace engine
