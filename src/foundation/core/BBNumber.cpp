#include "foundation/core/BBNumber.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

/// 0.1^n and 10^n for the whole n from -30 to 30, exactly as std::pow gives them: the arithmetic meets these powers
/// on every operation, and a table keeps each result bit for bit that of the formula (a test holds the two
/// together).
constexpr int kPowerSpan = 30;
// clang-format off
constexpr double kTenthPowers[2 * kPowerSpan + 1] = {
    0x1.93e5939a08cdep+99, 0x1.431e0fae6d718p+96, 0x1.027e72f1f127ap+93, 0x1.9d971e4fe83f7p+89,
    0x1.4adf4b732032cp+86, 0x1.08b2a2c28028ap+83, 0x1.a784379d99daap+79, 0x1.52d02c7e14aefp+76,
    0x1.0f0cf064dd58cp+73, 0x1.b1ae4d6e2ef47p+69, 0x1.5af1d78b58c39p+66, 0x1.158e460913cfbp+63,
    0x1.bc16d674ec7f8p+59, 0x1.6345785d89ffap+56, 0x1.1c37937e07ffcp+53, 0x1.c6bf52633fff9p+49,
    0x1.6bcc41e8ffffbp+46, 0x1.2309ce53ffffcp+43, 0x1.d1a94a1fffffbp+39, 0x1.74876e7fffffcp+36,
    0x1.2a05f1ffffffdp+33, 0x1.dcd64fffffffcp+29, 0x1.7d783fffffffdp+26, 0x1.312cffffffffep+23,
    0x1.e847ffffffffdp+19, 0x1.869fffffffffep+16, 0x1.387ffffffffffp+13, 0x1.f3fffffffffffp+9,
    0x1.8ffffffffffffp+6, 0x1.4p+3, 0x1p+0, 0x1.999999999999ap-4,
    0x1.47ae147ae147cp-7, 0x1.0624dd2f1a9fdp-10, 0x1.a36e2eb1c432ep-14, 0x1.4f8b588e368f2p-17,
    0x1.0c6f7a0b5ed8fp-20, 0x1.ad7f29abcaf4bp-24, 0x1.5798ee2308c3dp-27, 0x1.12e0be826d697p-30,
    0x1.b7cdfd9d7bdbfp-34, 0x1.5fd7fe1796499p-37, 0x1.19799812dea14p-40, 0x1.c25c268497687p-44,
    0x1.6849b86a12bap-47, 0x1.203af9ee7561ap-50, 0x1.cd2b297d889c3p-54, 0x1.70ef54646d49dp-57,
    0x1.2725dd1d243b1p-60, 0x1.d83c94fb6d2b5p-64, 0x1.79ca10c92422bp-67, 0x1.2e3b40a0e9b56p-70,
    0x1.e392010175efp-74, 0x1.82db34012b25ap-77, 0x1.357c299a88eafp-80, 0x1.ef2d0f5da7de5p-84,
    0x1.8c240c4aecb1ep-87, 0x1.3ce9a36f23c18p-90, 0x1.fb0f6be506027p-94, 0x1.95a5efea6b353p-97,
    0x1.4484bfeebc2a9p-100
};
constexpr double kTenPowers[2 * kPowerSpan + 1] = {
    0x1.4484bfeebc2ap-100, 0x1.95a5efea6b347p-97, 0x1.fb0f6be506019p-94, 0x1.3ce9a36f23c1p-90,
    0x1.8c240c4aecb14p-87, 0x1.ef2d0f5da7dd9p-84, 0x1.357c299a88ea7p-80, 0x1.82db34012b251p-77,
    0x1.e392010175ee6p-74, 0x1.2e3b40a0e9b4fp-70, 0x1.79ca10c924223p-67, 0x1.d83c94fb6d2acp-64,
    0x1.2725dd1d243acp-60, 0x1.70ef54646d497p-57, 0x1.cd2b297d889bcp-54, 0x1.203af9ee75616p-50,
    0x1.6849b86a12b9bp-47, 0x1.c25c268497682p-44, 0x1.19799812dea11p-40, 0x1.5fd7fe1796495p-37,
    0x1.b7cdfd9d7bdbbp-34, 0x1.12e0be826d695p-30, 0x1.5798ee2308c3ap-27, 0x1.ad7f29abcaf48p-24,
    0x1.0c6f7a0b5ed8dp-20, 0x1.4f8b588e368f1p-17, 0x1.a36e2eb1c432dp-14, 0x1.0624dd2f1a9fcp-10,
    0x1.47ae147ae147bp-7, 0x1.999999999999ap-4, 0x1p+0, 0x1.4p+3,
    0x1.9p+6, 0x1.f4p+9, 0x1.388p+13, 0x1.86ap+16,
    0x1.e848p+19, 0x1.312dp+23, 0x1.7d784p+26, 0x1.dcd65p+29,
    0x1.2a05f2p+33, 0x1.74876e8p+36, 0x1.d1a94a2p+39, 0x1.2309ce54p+43,
    0x1.6bcc41e9p+46, 0x1.c6bf52634p+49, 0x1.1c37937e08p+53, 0x1.6345785d8ap+56,
    0x1.bc16d674ec8p+59, 0x1.158e460913dp+63, 0x1.5af1d78b58c4p+66, 0x1.b1ae4d6e2ef5p+69,
    0x1.0f0cf064dd592p+73, 0x1.52d02c7e14af7p+76, 0x1.a784379d99db4p+79, 0x1.08b2a2c280291p+83,
    0x1.4adf4b7320335p+86, 0x1.9d971e4fe8402p+89, 0x1.027e72f1f1281p+93, 0x1.431e0fae6d721p+96,
    0x1.93e5939a08ceap+99
};
// clang-format on

/// std::pow(base, x) for base 0.1 or 10, from the table when x is a whole number in its span.
inline double wholePower(const double* table, double base, double x) {
    if (x >= -kPowerSpan && x <= kPowerSpan) {
        int n = static_cast<int>(x);
        if (n == x) return table[n + kPowerSpan];
    }
    return std::pow(base, x);
}
inline double tenthPower(double x) { return wholePower(kTenthPowers, 0.1, x); }
inline double tenPower(double x) { return wholePower(kTenPowers, 10.0, x); }

std::string keepText(const std::string& s) { return s; }
std::string percentAfter(const std::string& s) { return s + "%"; }

/// Rounding to a number of decimals as the game does it: halves away from zero.
double roundAway(double v, int digits) {
    if (!std::isfinite(v)) return v;
    double p = tenPower(digits);
    double scaled = v * p;
    if (std::fabs(scaled) >= 1e16) return v;
    // Below 1e16 whole parts pass exactly through a 64-bit integer, and a whole v comes back as it is.
    if (digits >= 0 && static_cast<double>(static_cast<int64_t>(v)) == v) return v;
    double whole = std::copysign(static_cast<double>(static_cast<int64_t>(scaled)), scaled);
    if (std::fabs(scaled - whole) >= 0.5) whole += scaled < 0 ? -1 : 1;
    return whole / p;
}

/// Whether v is a whole number that roundAway gives back unchanged at any number of decimals.
inline bool isWhole(double v) { return std::fabs(v) < 1e15 && static_cast<double>(static_cast<int64_t>(v)) == v; }

double roundEven(double v, int digits) {
    if (!std::isfinite(v)) return v;
    double p = tenPower(digits);
    double scaled = v * p;
    if (std::fabs(scaled) >= 1e16) return v;
    return std::nearbyint(scaled) / p;
}

/// Abs(v) compared below Epsilon, spelt out so that it needs no static: zero, and every exponent of -324 or less
/// at 8 decimals.
bool belowEpsilon(const BBNumber& v) {
    double s = std::fabs(v.significand);
    if (s == 0) return true;
    if (s > 0 && v.exponent > -323) return false;  // the common case, which the rounding below would only confirm
    if (roundAway(v.exponent, BBNumber::ROUND_SIG_DIGITS) != -324)
        return s > 0 ? !(v.exponent > -324) : !(v.exponent < -324);
    return !std::isinf(s);
}

BBNumber zeroIfTiny(const BBNumber& v) { return belowEpsilon(v) ? BBNumber::Zero : v; }

/// The number a text writes as mantissa m and power of ten p, its significand rounded to 13 decimals.
BBNumber written(double m, double p) {
    if (m == 0) return BBNumber::Zero;
    double t = std::log10(std::fabs(m)) + p;
    double x = std::floor(t);
    return zeroIfTiny(BBNumber::raw(std::copysign(roundEven(std::pow(10.0, t - x), 13), m), x));
}

/// The spacing of doubles just below the whole number k (k >= 1): 2^(ceil(log2 k) - 53).
double spacingBelow(int k) {
    return std::bit_cast<double>(static_cast<uint64_t>(1023 - 53 + std::bit_width(static_cast<unsigned>(k - 1))) << 52);
}

/// The plain texts the tables carry ("1500", "-0.25", "1.234560E+005"), read without the logarithm and the power
/// where they give the same bits as `written`. Such a text of at most 14 significant digits is exactly D x 10^x
/// with D a whole number of 14 digits, and `written` rounds 10^(t - x) at 13 decimals, so it lands on D / 10^13
/// when its computed t is near enough the true one: within 2.04e-15, for then 10^13 x 10^(t - x) stays within 0.5
/// of D, counting the error of the power (1 ulp) and of the product. The error of t is bounded from the sizes of
/// the logarithm and of t: 2 ulp of the logarithm of the mantissa, half an ulp of the sum with the power of ten,
/// half an ulp of the mantissa's own rounding and of the subtraction of x when t lies in (-1, 0). A power of ten,
/// whose logarithm may land on either side of a whole number, goes the written way, and so does every other text
/// (blanks, a lower-case exponent, a comma, more digits, a larger range): false.
bool readPlain(std::string_view s, BBNumber& out) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    uint64_t digits = 0;                            // the significant digits read, trailing zeros left out
    int taken = 0, zeros = 0, lead = 0, place = 0;  // place: the power of ten of the next digit, counted down
    bool seen = false, fraction = false;
    auto readDigits = [&](bool afterPoint) {
        size_t first = i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            int d = s[i] - '0';
            if (afterPoint) --place;
            if (!seen && d == 0) continue;
            if (!seen) {
                seen = true;
                lead = place;  // before the point, set once the digits are counted
            }
            if (d == 0) {
                ++zeros;
                continue;
            }
            if (taken + zeros + 1 > 14) return false;
            for (; zeros > 0; --zeros) digits *= 10, ++taken;
            digits = digits * 10 + static_cast<uint64_t>(d), ++taken;
        }
        return i > first;
    };
    // The digits before the point count their powers from the end, so their lead is found once they are read.
    size_t wholeStart = i;
    if (!readDigits(false)) return false;
    if (seen) {
        size_t firstSignificant = wholeStart;
        while (s[firstSignificant] == '0') ++firstSignificant;
        lead = static_cast<int>(i - firstSignificant) - 1;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        fraction = true;
        if (!readDigits(true)) return false;
    }
    int power = 0;
    if (i < s.size() && s[i] == 'E') {
        ++i;
        bool below = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) below = s[i++] == '-';
        size_t first = i;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && i - first < 3; ++i) power = power * 10 + (s[i] - '0');
        if (i == first) return false;
        if (below) power = -power;
    }
    if (i != s.size()) return false;
    if (!seen) {
        out = BBNumber::Zero;
        return true;
    }
    for (; taken < 14; ++taken) digits *= 10;
    if (digits == 10000000000000ull) return false;
    int x = lead + power;
    // L, the logarithm of the mantissa, lies in [lead, lead + 1); t in [x, x + 1).
    int logSize = std::max(std::abs(lead), std::abs(lead + 1)), tSize = std::max(std::abs(x), std::abs(x + 1));
    bool inexact = fraction || lead >= 15;  // a mantissa that no double holds exactly
    double error = 2 * spacingBelow(logSize) + (power != 0 ? spacingBelow(tSize) / 2 : 0) + (inexact ? 0x1p-53 : 0) +
                   (x == -1 ? 0x1p-53 : 0);
    if (error >= 2.04e-15) return false;
    out = BBNumber::raw(std::copysign(static_cast<double>(digits) / 1e13, negative ? -1.0 : 1.0), x);
    return true;
}

bool hasNaN(const BBNumber& v) { return std::isnan(v.significand) || std::isnan(v.exponent); }

/// One double of a big-number text, read the same whatever the C locale: optional blanks and sign, digits, a
/// point, a lower- or upper-case exponent.
bool parseDouble(std::string_view s, double& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    if (negative) out = -out;
    return true;
}

/// Rounds a decimal text of digits (with one point) half away from zero at `decimals` places. The text holds the
/// magnitude only.
std::string roundDigits(const std::string& text, int decimals) {
    auto point = text.find('.');
    std::string whole = point == std::string::npos ? text : text.substr(0, point);
    std::string frac = point == std::string::npos ? "" : text.substr(point + 1);
    if (static_cast<int>(frac.size()) < decimals) frac.append(decimals - frac.size(), '0');
    bool up = static_cast<int>(frac.size()) > decimals && frac[decimals] >= '5';
    std::string digits = whole + frac.substr(0, decimals);
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    std::string out = digits.substr(0, digits.size() - decimals);
    if (decimals > 0) out += "." + digits.substr(digits.size() - decimals);
    return out;
}

std::string specialText(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

/// A finite double written exactly to `precision` places, correctly rounded (as printf writes it, at a fraction of
/// the cost of the general formatter for the long expansions of `fixed`).
std::string printed(double v, std::chars_format format, int precision) {
    // The whole part of a double has at most 309 digits; the exponent, sign and point take a few more.
    constexpr int kRoom = 320;
    if (precision <= 64) {
        char buf[64 + kRoom];
        auto end = std::to_chars(buf, buf + sizeof buf, v, format, precision).ptr;
        return std::string(buf, end);
    }
    std::string out(static_cast<size_t>(precision) + kRoom, '\0');
    auto end = std::to_chars(out.data(), out.data() + out.size(), v, format, precision).ptr;
    out.resize(static_cast<size_t>(end - out.data()));
    return out;
}

bool isAllZero(const std::string& s) { return s.find_first_not_of("0.") == std::string::npos; }

std::string withSign(bool negative, const std::string& magnitude) {
    return negative && !isAllZero(magnitude) ? "-" + magnitude : magnitude;
}

std::string groupThousands(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

namespace bbtext {

std::string fixed(double v, int decimals) {
    if (!std::isfinite(v)) return specialText(v);
    // The exact decimal expansion of a double ends at the place of its lowest bit, so this many places lose nothing.
    int exp2 = 0;
    std::frexp(v, &exp2);
    int exact = std::max(0, 53 - exp2);
    std::string text = printed(std::fabs(v), std::chars_format::fixed, std::max(exact, decimals + 1));
    return withSign(std::signbit(v), roundDigits(text, decimals));
}

std::string fixed(double v, int decimals, int significant) {
    std::string text = trimmed(v, decimals, false, significant);
    if (!std::isfinite(v) || decimals <= 0) return text;
    auto point = text.find('.');
    size_t places = point == std::string::npos ? 0 : text.size() - point - 1;
    if (point == std::string::npos) text += '.';
    text.append(static_cast<size_t>(decimals) - places, '0');
    return text;
}

std::string grouped(double v) {
    if (!std::isfinite(v)) return specialText(v);
    // The whole number nearest the value, halves away from zero: `std::round` gives it exactly, as rounding the
    // exact expansion at the point does, and a whole double prints exactly with no places. A damage-a-second text
    // is written this way every frame.
    double whole = std::round(std::fabs(v));
    char digits[320];
    auto* end = std::to_chars(digits, digits + sizeof digits, whole, std::chars_format::fixed, 0).ptr;
    auto n = static_cast<int>(end - digits);
    std::string out;
    out.reserve(static_cast<size_t>(n + n / 3 + 1));
    if (std::signbit(v) && whole != 0) out += '-';
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string groupWhole(const std::string& text) {
    bool negative = !text.empty() && text[0] == '-';
    std::string body = negative ? text.substr(1) : text;
    auto point = body.find('.');
    std::string whole = point == std::string::npos ? body : body.substr(0, point);
    std::string rest = point == std::string::npos ? "" : body.substr(point);
    return (negative ? "-" : "") + groupThousands(whole) + rest;
}

std::string trimmed(double v, int maxDecimals, bool wholeHash, int significant) {
    if (!std::isfinite(v)) return specialText(v);
    // The number to `significant` figures, then rounded half away from zero at `maxDecimals` places: its digits are
    // read off the scientific form in place, with no texts cut and joined on the way.
    int decimals = maxDecimals;
    std::string digits;  // the whole part, then `decimals` places, no point
    if (v != 0) {
        char sci[64 + 320];
        int precision = std::max(1, significant) - 1;
        char* end = std::to_chars(sci, sci + sizeof sci, std::fabs(v), std::chars_format::scientific, precision).ptr;
        char* e = std::find(sci, end, 'e');
        int exp10 = 0;
        std::from_chars(e + 2, end, exp10);
        if (e[1] == '-') exp10 = -exp10;
        // The mantissa's digits: the first, then those after its point.
        int count = e - sci > 2 ? static_cast<int>(e - sci) - 1 : 1;
        auto mant = [&](int i) { return i == 0 ? sci[0] : sci[i + 1]; };
        // The plain form's whole part and fraction, as digits of the mantissa shifted by the exponent.
        int whole = exp10 >= 0 ? exp10 + 1 : 1;
        int shift = exp10 >= 0 ? 0 : -exp10 - 1;  // zeros that lead the fraction
        int fraction = exp10 >= 0 ? std::max(0, count - whole) : shift + count;
        auto at = [&](int k) {  // the k-th digit of the plain form, the whole part's first at 0
            if (exp10 >= 0) return k < count ? mant(k) : '0';
            if (k == 0) return '0';
            k -= 1 + shift;
            return k >= 0 && k < count ? mant(k) : '0';
        };
        digits.resize(static_cast<size_t>(whole + decimals));
        for (int k = 0; k < whole + decimals; ++k) digits[k] = at(k);
        if (fraction > decimals && at(whole + decimals) >= '5') {
            int i = whole + decimals - 1;
            for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
            if (i >= 0)
                ++digits[i];
            else
                digits.insert(digits.begin(), '1');
        }
    } else {
        digits.assign(static_cast<size_t>(1 + decimals), '0');
    }
    // Trailing zeros of the fraction go, and its point with them when none is left.
    size_t wholeEnd = digits.size() - decimals, last = digits.size();
    while (last > wholeEnd && digits[last - 1] == '0') --last;
    bool zero = digits.find_first_not_of('0') >= last;
    if (wholeHash && zero && wholeEnd == 1 && last == 1) return "";
    std::string out;
    out.reserve(last + 2);
    if (v < 0 && !zero) out += '-';
    out.append(digits, 0, wholeEnd);
    if (last > wholeEnd) {
        out += '.';
        out.append(digits, wholeEnd, last - wholeEnd);
    }
    return out;
}

}  // namespace bbtext

BBNumber::TextHook BBNumber::localeNumHook = keepText;
BBNumber::TextHook BBNumber::percentHook = percentAfter;

// These four are constants, ready before any other static is built. Epsilon is what the double constructor makes of
// the smallest positive double: 0.1^-324 overflows, so its significand is infinite.
const BBNumber BBNumber::Zero = BBNumber::raw(0, 0);
const BBNumber BBNumber::One = BBNumber::raw(1, 0);
const BBNumber BBNumber::MinusOne = BBNumber::raw(-1, 0);
const BBNumber BBNumber::Epsilon = BBNumber::raw(std::numeric_limits<double>::infinity(), -324);
const BBNumber BBNumber::MAX_INT = BBNumber::fromDouble(2147483647.0);
const BBNumber BBNumber::MIN_INT = BBNumber::fromDouble(-2147483648.0);
const BBNumber BBNumber::MAX_LONG = BBNumber::fromDouble(9.223372036854776e18);
const BBNumber BBNumber::MIN_LONG = BBNumber::fromDouble(-9.223372036854776e18);
const BBNumber BBNumber::MAX_FLOAT = BBNumber::fromDouble(3.4028234663852886e38);
const BBNumber BBNumber::MIN_FLOAT = BBNumber::fromDouble(-3.4028234663852886e38);
const BBNumber BBNumber::MAX_DOUBLE = BBNumber::fromDouble(1.7976931348623157e308);
const BBNumber BBNumber::MIN_DOUBLE = BBNumber::fromDouble(-1.7976931348623157e308);

BBNumber BBNumber::fromDouble(double v) {
    if (v == 0) return raw(0, 0);
    double x = std::floor(std::log10(std::fabs(v)));
    return raw(v * tenthPower(x), x);
}

BBNumber BBNumber::fromFloat(float f) {
    BBNumber v = fromDouble(static_cast<double>(f));
    v.significand = roundEven(v.significand, 7);
    return v;
}

BBNumber::BBNumber(double s, double x) {
    if (s == 0) return;
    double t = std::log10(std::fabs(s)) + x;
    double e = std::floor(t);
    *this = zeroIfTiny(raw(std::copysign(std::pow(10.0, t - e), s), e));
}

BBNumber::BBNumber(std::string_view input) {
    if (readPlain(input, *this)) return;
    // A decimal comma reads as a point. Most texts have none, and are read where they lie: the tables carry
    // thousands of these at every login.
    std::string withPoints;
    std::string_view view = input;
    if (input.find(',') != std::string_view::npos) {
        withPoints.assign(input);
        for (char& c : withPoints)
            if (c == ',') c = '.';
        view = withPoints;
    }
    auto e = view.find('E');
    std::string_view mantissa = view.substr(0, e);
    std::string_view power;
    if (e != std::string_view::npos) {
        power = view.substr(e + 1);
        power = power.substr(0, power.find('E'));
    }
    double m = 0, p = 0;
    if (!parseDouble(mantissa, m) || (!power.empty() && !parseDouble(power, p)))
        throw BBNumberFormatError(
            "BBNumber String parsing failed : Input string was not in a correct format.  value : " + std::string(view));
    *this = written(m, p);
}

BBNumber BBNumber::fromWritten(double value) { return written(value, 0); }

int BBNumber::compareInSteps(const BBNumber& x, const BBNumber& y) {
    if (x.IsZero() && y.IsZero()) return 0;
    if (x.IsZero()) return y.significand < 0 ? 1 : -1;
    if (y.IsZero()) return x.significand <= 0 ? -1 : 1;
    if (x.significand > 0 && y.significand < 0) return 1;
    if (x.significand < 0 && y.significand > 0) return -1;
    // Equal fields round alike, so the roundings are needed only where the fields differ; and a whole exponent,
    // which nearly every one is, rounds to itself.
    if (x.exponent != y.exponent &&
        ((isWhole(x.exponent) && isWhole(y.exponent)) ||
         roundAway(x.exponent, BBNumber::ROUND_SIG_DIGITS) != roundAway(y.exponent, BBNumber::ROUND_SIG_DIGITS))) {
        int above = x.exponent > y.exponent, below = x.exponent < y.exponent;
        return 2 * (x.significand > 0 ? above : below) - 1;
    }
    if (x.significand == y.significand) return 0;
    // Significands further apart than two places of the eighth decimal cannot round to the same value.
    if (std::fabs(x.significand - y.significand) <= 2e-8 &&
        roundAway(x.significand, BBNumber::ROUND_SIG_DIGITS) == roundAway(y.significand, BBNumber::ROUND_SIG_DIGITS))
        return 0;
    return x.significand > y.significand ? 1 : -1;
}

namespace {
/// The sum in the written steps, for operands whose exponents are not a whole number of decades apart.
[[gnu::noinline]] BBNumber sumInSteps(const BBNumber& x, const BBNumber& y) {
    if (x.IsZero()) return y;
    if (y.IsZero()) return x;
    constexpr double gap = BBNumber::ROUND_SIG_DIGITS + 1;
    if (x.exponent - y.exponent > gap) return x;
    if (y.exponent - x.exponent > gap) return y;
    double xs = x.significand, ys = y.significand, e = x.exponent;
    if (x.exponent < y.exponent) {
        xs *= tenthPower(y.exponent - x.exponent);
        e = y.exponent;
    } else if (y.exponent < x.exponent) {
        ys *= tenthPower(x.exponent - y.exponent);
    }
    double s = xs + ys;
    BBNumber r = BBNumber::raw(s, e);
    if (double a = std::fabs(s); !(a >= 1 && a < 9.5)) {
        // Well inside [1, 10) the decade is plainly 0; elsewhere it is taken from the logarithm as written.
        double k = a > 10 && a < 95 ? 1 : std::floor(std::log10(a));
        r = BBNumber::raw(s * tenthPower(k), e + k);
    }
    return belowEpsilon(r) || hasNaN(r) ? BBNumber::Zero : r;
}

/// The end of a sum whose significand is neither in [1, 9.5) nor in (10, 95): its decade from the logarithm, as
/// written.
[[gnu::noinline]] BBNumber normaliseSum(double s, double e) {
    double k = std::floor(std::log10(std::fabs(s)));
    BBNumber r = BBNumber::raw(s * tenthPower(k), e + k);
    return belowEpsilon(r) || hasNaN(r) ? BBNumber::Zero : r;
}
}  // namespace

/// The sums that the operator does not settle at once: the same steps as `sumInSteps`, bit for bit, with the
/// operands a whole number of decades apart taken here and the rare ends further out of line.
BBNumber BBNumber::addInSteps(const BBNumber& x, const BBNumber& y) {
    if (x.IsZero()) return y;
    if (y.IsZero()) return x;
    constexpr double gap = BBNumber::ROUND_SIG_DIGITS + 1;
    if (x.exponent - y.exponent > gap) return x;
    if (y.exponent - x.exponent > gap) return y;
    double apart = x.exponent - y.exponent, distance = std::fabs(apart);
    if (!(distance <= gap && static_cast<int>(distance) == distance)) return sumInSteps(x, y);
    double shift = kTenthPowers[kPowerSpan + static_cast<int>(distance)];
    double xs = x.significand * (apart < 0 ? shift : 1.0);
    double ys = y.significand * (apart > 0 ? shift : 1.0);
    double e = x.exponent < y.exponent ? y.exponent : x.exponent;
    double s = xs + ys, a = std::fabs(s);
    bool tenfold = a > 10 && a < 95;
    if (!(a >= 1 && a < 9.5) && !tenfold) return normaliseSum(s, e);
    // Adding -0.0 leaves every exponent as it is, -0.0 among them.
    BBNumber r = BBNumber::raw(s * (tenfold ? kTenthPowers[kPowerSpan + 1] : 1.0), e + (tenfold ? 1.0 : -0.0));
    if (std::fabs(r.significand) > 0 && r.exponent > -323) return r;  // neither below the smallest value nor NaN
    return belowEpsilon(r) || hasNaN(r) ? BBNumber::Zero : r;
}

BBNumber operator-(const BBNumber& x, const BBNumber& y) {
    if (y.IsZero()) return x;
    if (x.IsZero()) return -y;
    constexpr double gap = BBNumber::ROUND_SIG_DIGITS + 1;
    if (x.exponent - y.exponent > gap) return x;
    if (y.exponent - x.exponent > gap) return -y;
    double xs = x.significand, ys = y.significand, e = x.exponent;
    if (x.exponent < y.exponent) {
        xs *= tenthPower(y.exponent - x.exponent);
        e = y.exponent;
    } else if (y.exponent < x.exponent) {
        ys *= tenthPower(x.exponent - y.exponent);
    }
    double d = xs - ys;
    if (std::fabs(d) >= 10) {
        d *= 0.1;
        e += 1;
    } else if (d != 0 && std::fabs(d) < 1) {
        int k = 1;
        while (std::fabs(d) * tenPower(k) < 1) ++k;
        d *= tenPower(k);
        e -= k;
    }
    BBNumber r = BBNumber::raw(d, e);
    return belowEpsilon(r) || hasNaN(r) ? BBNumber::Zero : r;
}

namespace {
BBNumber renormOnce(double s, double e) {
    if (std::fabs(s) >= 10) {
        s *= 0.1;
        e += 1;
    } else if (std::fabs(s) < 1) {
        s *= 10;
        e -= 1;
    }
    return zeroIfTiny(BBNumber::raw(s, e));
}
}  // namespace

BBNumber BBNumber::multiplyInSteps(const BBNumber& x, const BBNumber& y) {
    if (x.IsZero() || y.IsZero()) return BBNumber::Zero;
    return renormOnce(x.significand * y.significand, x.exponent + y.exponent);
}

BBNumber operator/(const BBNumber& x, const BBNumber& y) {
    if (y.IsZero()) return BBNumber::Zero;
    if (y.CompareTo(BBNumber::One) == 0) return x;
    if (y.CompareTo(BBNumber::MinusOne) == 0) return -x;
    if (x.IsZero()) return BBNumber::Zero;
    return renormOnce(x.significand / y.significand, x.exponent - y.exponent);
}

BBNumber BBNumber::Pow(const BBNumber& value, double power) {
    if (power == 0) return One;
    if (value.IsZero()) return Zero;
    if (std::isnan(std::pow(value.significand, power))) return fromDouble(std::numeric_limits<double>::quiet_NaN());
    double t = (value.exponent + std::log10(std::fabs(value.significand))) * power;
    double e = std::floor(t);
    return zeroIfTiny(raw(std::copysign(std::pow(10.0, t - e), value.significand), e));
}

BBNumber BBNumber::Log10(const BBNumber& value) { return fromDouble(value.exponent + std::log10(value.significand)); }

BBNumber BBNumber::Log(const BBNumber& logBase, const BBNumber& val) { return Log10(val) / Log10(logBase); }

BBNumber BBNumber::Round(const BBNumber& value, int digits) {
    return raw(roundAway(value.significand, digits), value.exponent);
}

BBNumber BBNumber::Floor(const BBNumber& value) {
    if (value.exponent > ROUND_SIG_DIGITS) return value;
    return fromDouble(std::floor(roundAway(static_cast<double>(value), ROUND_SIG_DIGITS)));
}

BBNumber BBNumber::Ceiling(const BBNumber& value) {
    if (value.exponent > ROUND_SIG_DIGITS) return value;
    return fromDouble(std::ceil(roundAway(static_cast<double>(value), ROUND_SIG_DIGITS)));
}

BBNumber BBNumber::Clamp(BBNumber target, const BBNumber& min, const BBNumber& max) {
    if (target < min) target = min;
    if (target > max) target = max;
    return target;
}

BBNumber BBNumber::Rebalance(const BBNumber& value) {
    if (value.significand >= 1 && value.significand < 10) return value;
    return BBNumber(value.significand, value.exponent);
}

void BBNumber::gameRounding() {
    if (exponent < 1)
        significand = roundAway(significand, 0);
    else if (exponent < 2)
        significand = roundAway(significand, 1);
    else if (exponent < 3)
        significand = roundAway(significand, 2);
}

bool BBNumber::IsNaN(const BBNumber& v) { return hasNaN(v); }

bool BBNumber::IsInfinity(const BBNumber& v) { return std::isinf(v.significand) || std::isinf(v.exponent); }

BBNumber::operator double() const {
    if (*this >= MAX_DOUBLE) return 1.7976931348623157e308;
    if (*this <= MIN_DOUBLE) return -1.7976931348623157e308;
    return significand * tenPower(exponent);
}

BBNumber::operator int() const {
    if (*this >= MAX_INT) return std::numeric_limits<int>::max();
    if (*this <= MIN_INT) return std::numeric_limits<int>::min();
    double v = std::trunc(significand * tenPower(exponent));
    return std::isnan(v) ? 0 : static_cast<int>(v);
}

BBNumber::operator int64_t() const {
    if (*this >= MAX_LONG) return std::numeric_limits<int64_t>::max();
    if (*this <= MIN_LONG) return std::numeric_limits<int64_t>::min();
    double v = std::trunc(significand * tenPower(exponent));
    if (std::isnan(v)) return 0;
    // Values that compare below the bound at 8 decimals may still round onto it as doubles.
    if (v >= 9.223372036854775807e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.223372036854775807e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

BBNumber::operator float() const {
    if (*this >= MAX_FLOAT) return std::numeric_limits<float>::max();
    if (*this <= MIN_FLOAT) return -std::numeric_limits<float>::max();
    return static_cast<float>(significand * tenPower(exponent));
}

std::string BBNumber::ToString() const {
    if (IsNaN(*this)) return specialText(std::numeric_limits<double>::quiet_NaN());
    if (IsInfinity(*this)) return specialText(significand > 0 ? 1.0 : -1.0);
    return ToString("6");
}

std::string BBNumber::ToString(std::string_view format) const {
    if (format.empty()) throw BBNumberFormatError("FORMAT_NOT_SUPPORTED");
    int places = 0;
    auto [end, ec] = std::from_chars(format.data(), format.data() + format.size(), places);
    if (ec == std::errc() && end == format.data() + format.size() && places >= 0) {
        double e = roundAway(exponent, 0);
        if (!std::isfinite(e)) return bbtext::fixed(significand, places) + "E" + specialText(e);
        std::string power = fmt::format("{:03}", static_cast<long long>(std::fabs(e)));
        return bbtext::fixed(significand, places) + "E" + (e >= 0 ? "+" : "-") + power;
    }
    if (format == "N0") return bbtext::grouped(static_cast<double>(*this));
    if (format[0] == 'f' || format[0] == 'F') {
        int n = 2;  // "F" alone means two places
        if (format.size() > 1) {
            auto [end2, ec2] = std::from_chars(format.data() + 1, format.data() + format.size(), n);
            if (ec2 != std::errc() || end2 != format.data() + format.size() || n < 0)
                throw BBNumberFormatError("FORMAT_NOT_SUPPORTED");
        }
        return bbtext::fixed(static_cast<double>(*this), n);
    }
    throw BBNumberFormatError("FORMAT_NOT_SUPPORTED");
}

std::string BBNumber::getCalculatedUnit(double unitIndex) {
    static const char* const first[] = {"", "K", "M", "B", "T"};
    auto i = static_cast<long long>(unitIndex);
    if (i >= 1 && i <= 4) return first[i];
    bool lead = unitIndex - 5 >= 26;
    auto n = static_cast<long long>(unitIndex - 5);
    if (n < 0) return "";
    return convertIndexToSymbol(n, 26, "", lead);
}

std::string BBNumber::convertIndexToSymbol(long long n, int base, std::string letters, bool lead) {
    do {
        letters = getSymbol(n % base) + letters;
        n /= base;
    } while (n > base);
    if (lead) letters = getSymbol(n - 1) + letters;
    return letters;
}

namespace {

/// The three unit forms; "" for an unknown number of decimals.
std::string unitForm(const BBNumber& value, int underFloat) {
    double a = std::ceil(value.exponent);
    BBNumber r = BBNumber::Rebalance(value);
    // The place within its group of three: 10 to the power 0, 1 or 2, exactly what the power gives for them.
    double place = std::fmod(a, 3.0);
    double m = r.significand * (place == 0 ? 1.0 : place == 1 ? 10.0 : place == 2 ? 100.0 : std::pow(10.0, place));
    std::string unit = BBNumber::getCalculatedUnit(a / 3);
    if (underFloat == 0) return bbtext::trimmed(m, 0, true) + unit;
    if (underFloat == 2) return bbtext::trimmed(m, 2) + unit;
    return "";
}

}  // namespace

std::string BBNumber::toDmgString(int, int underFloat) const {
    double a = std::ceil(exponent);
    if (a < DMG_CEIL_FACTOR || Rebalance(*this).exponent < DMG_CEIL_FACTOR) return localeNumHook(ToString("N0"));
    return localeNumHook(unitForm(*this, underFloat));
}

std::string BBNumber::toBattlePowerString() const {
    double a = std::ceil(exponent);
    BBNumber r = Rebalance(*this);
    if (a < BP_CEIL_FACTOR || r.exponent < BP_CEIL_FACTOR) return localeNumHook(ToString("N0"));
    double m = r.significand * std::pow(10.0, std::fmod(a, 3.0));
    return localeNumHook(bbtext::trimmed(m, 1) + getCalculatedUnit(a / 3));
}

std::string BBNumber::toSimpleString(int underThousandDigit, int underFloat) const {
    double a = std::ceil(exponent);
    std::string fixedForm = "F" + std::to_string(std::max(0, underThousandDigit));
    if (a >= 3) {
        BBNumber r = Rebalance(*this);
        if (r.exponent >= 3) return localeNumHook(unitForm(*this, underFloat));
        return localeNumHook(r.ToString(fixedForm));
    }
    if (underFloat == 2) return localeNumHook(bbtext::trimmed(static_cast<double>(*this), 2));
    return localeNumHook(ToString(fixedForm));
}

std::string BBNumber::toSimpleStringPercent(int, int) const { return percentHook(toSimpleString(0, 2)); }
