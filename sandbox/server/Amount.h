#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/BBNumber.h"

namespace sandbox {

/// An amount of something the player holds: small counts and the huge ones (mana, metal, magicite) alike. It is
/// the client's own big number, so the servers count exactly as the client does, and its wire text is the
/// client's ("1.234560E+005"). All amount arithmetic of the servers goes through this type.
class Amount {
public:
    Amount() = default;
    Amount(double value) : _value(value) {}  // NOLINT: amounts are written as plain numbers in tables
    Amount(int64_t value) : _value(value) {}
    Amount(int value) : _value(value) {}
    Amount(const BBNumber& value) : _value(value) {}

    /// Reads the wire text or a plain decimal; null for anything else.
    static std::optional<Amount> parse(std::string_view text);
    std::string text() const { return _value.ToString(); }
    double value() const { return _value.toDouble(); }
    const BBNumber& number() const { return _value; }
    /// The amount as a whole count, saturating at the limits of 64 bits.
    int64_t whole() const { return _value.toLong(); }
    /// Whether the amount has its whole count in 64 bits; one beyond them is carried by its text alone.
    bool fitsWhole() const {
        int64_t w = whole();
        return w != std::numeric_limits<int64_t>::max() && w != std::numeric_limits<int64_t>::min();
    }

    Amount operator+(Amount o) const { return _value + o._value; }
    Amount operator-(Amount o) const { return _value - o._value; }
    Amount operator*(double f) const { return _value * BBNumber(f); }
    Amount operator-() const { return -_value; }
    Amount& operator+=(Amount o) { return *this = *this + o; }
    Amount& operator-=(Amount o) { return *this = *this - o; }
    bool operator<(Amount o) const { return _value < o._value; }
    bool operator>(Amount o) const { return _value > o._value; }
    bool operator<=(Amount o) const { return _value <= o._value; }
    bool operator>=(Amount o) const { return _value >= o._value; }
    bool operator==(Amount o) const { return _value == o._value; }

private:
    BBNumber _value;
};

}  // namespace sandbox
