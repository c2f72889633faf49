#include "server/Amount.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace sandbox {

std::optional<Amount> Amount::parse(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return Amount(value);
}

std::string Amount::text() const {
    if (_value == 0 || !std::isfinite(_value)) return "0.000000E+000";
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(_value))));
    double significand = _value / std::pow(10.0, exponent);
    // Rounding to six places may carry the significand to 10.
    if (std::fabs(std::round(significand * 1e6) / 1e6) >= 10.0) {
        significand /= 10;
        ++exponent;
    } else if (std::fabs(significand) < 1.0) {
        significand *= 10;
        --exponent;
    }
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.6fE%c%03d", significand, exponent < 0 ? '-' : '+', std::abs(exponent));
    return buffer;
}

int64_t Amount::whole() const {
    constexpr double limit = 9.2e18;
    if (!(_value == _value)) return 0;
    if (_value >= limit) return std::numeric_limits<int64_t>::max();
    if (_value <= -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(_value);
}

}  // namespace sandbox
