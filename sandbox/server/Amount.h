#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

/// An amount of something the player holds: small counts and the huge ones (mana, metal, magicite) alike. Its wire
/// text is the client's big-number form, a significand with six decimals and a three-digit exponent
/// ("1.234560E+005"). All amount arithmetic of the servers goes through this type, so that it can become the
/// client's own big-number type without touching a handler.
class Amount {
public:
    Amount() = default;
    Amount(double value) : _value(value) {}  // NOLINT: amounts are written as plain numbers in tables
    Amount(int64_t value) : _value(static_cast<double>(value)) {}
    Amount(int value) : _value(value) {}

    /// Reads the wire text or a plain decimal; null for anything else.
    static std::optional<Amount> parse(std::string_view text);
    std::string text() const;
    double value() const { return _value; }
    /// The amount as a whole count, saturating at the limits of 64 bits.
    int64_t whole() const;

    Amount operator+(Amount o) const { return _value + o._value; }
    Amount operator-(Amount o) const { return _value - o._value; }
    Amount operator*(double f) const { return _value * f; }
    Amount operator-() const { return -_value; }
    Amount& operator+=(Amount o) { return *this = *this + o; }
    Amount& operator-=(Amount o) { return *this = *this - o; }
    bool operator<(Amount o) const { return _value < o._value; }
    bool operator>(Amount o) const { return _value > o._value; }
    bool operator<=(Amount o) const { return _value <= o._value; }
    bool operator>=(Amount o) const { return _value >= o._value; }
    bool operator==(Amount o) const { return _value == o._value; }

private:
    double _value = 0;
};

}  // namespace sandbox
