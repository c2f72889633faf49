// The big number shared by the client and the sandbox: it depends on nothing but the standard library and fmt.
#pragma once
#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

/// A bad text or format given to a big number.
class BBNumberFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace bbdetail {
/// 0.1^n for n from 0 to 9, exactly as std::pow(0.1, n) gives them: the shift of a sum's smaller operand.
inline constexpr double kDecadeShift[10] = {0x1p+0,
                                            0x1.999999999999ap-4,
                                            0x1.47ae147ae147cp-7,
                                            0x1.0624dd2f1a9fdp-10,
                                            0x1.a36e2eb1c432ep-14,
                                            0x1.4f8b588e368f2p-17,
                                            0x1.0c6f7a0b5ed8fp-20,
                                            0x1.ad7f29abcaf4bp-24,
                                            0x1.5798ee2308c3dp-27,
                                            0x1.12e0be826d697p-30};
/// The constants of the inline sum and product, in one place, so that the callers' loops reach them from one
/// address. By how many decades the first operand's exponent lies above the second's, from -9 to 9 (the row): the
/// smaller operand is scaled by 0.1^n as std::pow(0.1, n) gives it, the larger one by exactly 1. By whether a sum
/// or a product left its decade upwards: the magnitude a sum must stay below for its decade to be plain, and the
/// scale and the step of the exponent that bring the value back (scaling by 1 and adding -0.0 leave every value as
/// it is, -0.0 among them).
struct ShortcutConstants {
    double apart[19], xScale[19], yScale[19];
    double below[2], scale[2], step[2];
};
inline constexpr ShortcutConstants kShortcut = {
    {-9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
    {kDecadeShift[9], kDecadeShift[8], kDecadeShift[7], kDecadeShift[6], kDecadeShift[5], kDecadeShift[4],
     kDecadeShift[3], kDecadeShift[2], kDecadeShift[1], 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, kDecadeShift[1], kDecadeShift[2], kDecadeShift[3], kDecadeShift[4], kDecadeShift[5],
     kDecadeShift[6], kDecadeShift[7], kDecadeShift[8], kDecadeShift[9]},
    {9.9999999, 99.999999},
    {1.0, 0.1},
    {-0.0, 1.0}};

/// The row of `kShortcut` for exponents `apart` decades apart, truncated: above 18 for every difference beyond nine
/// decades, NaN among them. The caller still compares the row's difference with `apart`, which settles fractions.
inline unsigned long long shortcutRow(double apart) {
#if defined(__x86_64__)
    // The processor's truncation is defined for every double: it gives the lowest 64-bit integer where none fits.
    return static_cast<unsigned long long>(_mm_cvttsd_si64(_mm_set_sd(apart))) + 9;
#else
    return __builtin_fabs(apart) <= 9 ? static_cast<unsigned long long>(static_cast<long long>(apart) + 9) : 19;
#endif
}
}  // namespace bbdetail

/// The number type of every quantity that grows without bound: damage, hit points, battle power, large resources.
/// A value is significand x 10^exponent, both doubles, so it reaches far beyond 1e308 and keeps about 15 digits.
/// Comparisons agree to 8 decimals; operands more than 9 decades apart are not aligned, the larger one wins.
/// The arithmetic follows fixed double steps on purpose: the battle results depend on them.
struct BBNumber {
    double significand = 0;
    double exponent = 0;

    static constexpr int ROUND_SIG_DIGITS = 8;
    /// Damage texts use unit letters from 10^6, battle-power texts from 10^9.
    static constexpr int DMG_CEIL_FACTOR = 6;
    static constexpr int BP_CEIL_FACTOR = 9;

    static const BBNumber Zero, One, MinusOne, Epsilon;
    static const BBNumber MAX_INT, MIN_INT, MAX_LONG, MIN_LONG, MAX_FLOAT, MIN_FLOAT, MAX_DOUBLE, MIN_DOUBLE;

    BBNumber() = default;
    /// Every plain number converts through its double value; 0.001 gives 0.9999999999999999E-3, which the 8-decimal
    /// comparisons absorb.
    template <class T>
        requires std::is_arithmetic_v<T>
    BBNumber(T v) : BBNumber(fromDouble(static_cast<double>(v))) {}  // NOLINT(google-explicit-constructor)
    /// Normalises significand and exponent into 1 <= |significand| < 10.
    BBNumber(double significand, double exponent);
    /// Reads "1.234560E+005", "-5E3", "1500", "2.5e3" or "1,5E+10"; throws BBNumberFormatError.
    explicit BBNumber(std::string_view text);
    explicit BBNumber(const char* text) : BBNumber(std::string_view(text)) {}
    explicit BBNumber(const std::string& text) : BBNumber(std::string_view(text)) {}

    /// Both fields as given, unnormalised (the form stored in a record of two numbers).
    static constexpr BBNumber raw(double significand, double exponent) {
        BBNumber v;
        v.significand = significand;
        v.exponent = exponent;
        return v;
    }
    /// What the text constructor makes of the shortest text of `value`, without writing the text: a table's value
    /// given as a number rather than as a text.
    static BBNumber fromWritten(double value);
    /// A float's value with the significand rounded to 7 decimals.
    static BBNumber fromFloat(float v);
    static BBNumber fromDouble(double v);

    bool IsZero() const { return significand == 0; }
    /// -1, 0 or 1. Nearly every comparison meets one of three plain cases, settled here without a call: signs that
    /// differ, or one sign with exponents at least 1 apart (rounding each to 8 decimals moves it by far less), or
    /// one sign, one exponent and significands more than two places of the eighth decimal apart. A product of the
    /// significands above or below zero says at once that neither is zero or NaN. Every other pair, and every
    /// answer of 0, takes the written steps out of line.
    int CompareTo(const BBNumber& other) const {
        double xs = significand, ys = other.significand, xe = exponent, ye = other.exponent;
        double product = xs * ys;
        if (product < 0) return xs > 0 ? 1 : -1;
        if (product > 0) {
            double byExponent = xe - ye;
            if (__builtin_fabs(byExponent) >= 1) return byExponent * xs > 0 ? 1 : -1;
            double bySignificand = xs - ys;
            if (xe == ye && __builtin_fabs(bySignificand) > 2e-8) return bySignificand > 0 ? 1 : -1;
        }
        return compareInSteps(*this, other);
    }
    bool Equals(const BBNumber& other) const { return CompareTo(other) == 0; }

    BBNumber operator+() const { return *this; }
    BBNumber operator-() const { return raw(-significand, exponent); }
    /// The written steps of the sum, shaped for speed and equal to them bit for bit. Settled here: two operands
    /// other than zero, a whole number of decades apart and at most nine, whose sum lies in [1, 10) or in (10, 100)
    /// clear of the decade's ends, where the decade of the sum is plain. Both significands are scaled from one row of
    /// constants, the larger one's by exactly 1 as in the written steps, and the decade of the sum is a pick, so that
    /// operands in no particular order cost no mispredicted branch; the tests against the row's difference and zero
    /// leave NaN out with one comparison each. Every other sum, and every one near the smallest value, takes the
    /// written steps out of line.
    [[gnu::always_inline]] friend BBNumber operator+(const BBNumber& x, const BBNumber& y) {
        double xs = x.significand, ys = y.significand, xe = x.exponent, ye = y.exponent;
        double apart = xe - ye;
        const auto& c = bbdetail::kShortcut;
        if (auto row = bbdetail::shortcutRow(apart); row <= 18) {
            // No NaN has a row, so "neither less nor greater" is equality here.
            if (!__builtin_islessgreater(c.apart[row], apart) && __builtin_islessgreater(xs * ys, 0)) {
                double s = xs * c.xScale[row] + ys * c.yScale[row];
                double e = ye > xe ? ye : xe;
                double a = __builtin_fabs(s);
                int tenfold = a > 10;
                if (a >= 1 && a < c.below[tenfold] && e > -323) return raw(s * c.scale[tenfold], e + c.step[tenfold]);
            }
        }
        return addInSteps(x, y);
    }
    friend BBNumber operator-(const BBNumber& x, const BBNumber& y);
    /// The product renormalised once. Where the product's significand is at least 1 (a zero, a NaN and every
    /// unnormalised product below 1 are not) and the exponent stays well above the smallest value, the answer is
    /// the product as it stands, its decade a pick; everything else takes the written steps, which settle a zero.
    friend BBNumber operator*(const BBNumber& x, const BBNumber& y) {
        double s = x.significand * y.significand, e = x.exponent + y.exponent, a = __builtin_fabs(s);
        if (a >= 1 && e > -323) {
            const auto& c = bbdetail::kShortcut;
            int tenfold = a >= 10;
            return raw(s * c.scale[tenfold], e + c.step[tenfold]);
        }
        return multiplyInSteps(x, y);
    }
    friend BBNumber operator/(const BBNumber& x, const BBNumber& y);
    BBNumber& operator+=(const BBNumber& y) { return *this = *this + y; }
    BBNumber& operator-=(const BBNumber& y) { return *this = *this - y; }
    BBNumber& operator*=(const BBNumber& y) { return *this = *this * y; }
    BBNumber& operator/=(const BBNumber& y) { return *this = *this / y; }

    friend bool operator==(const BBNumber& x, const BBNumber& y) { return x.CompareTo(y) == 0; }
    friend bool operator!=(const BBNumber& x, const BBNumber& y) { return x.CompareTo(y) != 0; }
    friend bool operator<(const BBNumber& x, const BBNumber& y) { return x.CompareTo(y) < 0; }
    friend bool operator<=(const BBNumber& x, const BBNumber& y) { return x.CompareTo(y) < 1; }
    friend bool operator>(const BBNumber& x, const BBNumber& y) { return x.CompareTo(y) > 0; }
    friend bool operator>=(const BBNumber& x, const BBNumber& y) { return x.CompareTo(y) >= 0; }

    static BBNumber Abs(const BBNumber& v) {
        return raw(v.significand < 0 ? -v.significand : v.significand, v.exponent);
    }
    static BBNumber Pow(const BBNumber& value, double power);
    static BBNumber Log10(const BBNumber& value);
    static BBNumber Log(const BBNumber& logBase, const BBNumber& val);
    /// The significand rounded to `digits` decimals, halves away from zero; the exponent unchanged.
    static BBNumber Round(const BBNumber& value, int digits);
    static BBNumber Floor(const BBNumber& value);
    static BBNumber Ceiling(const BBNumber& value);
    static BBNumber Max(const BBNumber& a, const BBNumber& b) { return a >= b ? a : b; }
    static BBNumber Min(const BBNumber& a, const BBNumber& b) { return a >= b ? b : a; }
    static BBNumber Clamp(BBNumber target, const BBNumber& min, const BBNumber& max);
    /// Renormalises a value whose significand left [1, 10).
    static BBNumber Rebalance(const BBNumber& value);
    /// Rounds in place to what the game shows below 1000: whole numbers from 1, one digit below 1.
    void gameRounding();
    static bool IsNaN(const BBNumber& v);
    static bool IsInfinity(const BBNumber& v);

    /// Saturating conversions: beyond the target's range give its bound.
    explicit operator double() const;
    explicit operator int() const;
    explicit operator int64_t() const;
    explicit operator float() const;
    double toDouble() const { return static_cast<double>(*this); }
    int toInt() const { return static_cast<int>(*this); }
    int64_t toLong() const { return static_cast<int64_t>(*this); }

    /// The scientific text that requests carry: 123456 gives 1.234560E+005.
    std::string ToString() const;
    /// A whole number of decimals ("6"), "N0" or "F<n>"; anything else throws BBNumberFormatError.
    std::string ToString(std::string_view format) const;
    /// Damage and stats: unit letters from 10^6; underFloat 0 or 2 decimals (anything else gives "").
    std::string toDmgString(int underThousandDigit = 0, int underFloat = 2) const;
    /// Battle power: unit letters from 10^9, one decimal.
    std::string toBattlePowerString() const;
    /// Resources, rewards and costs: unit letters from 10^3.
    std::string toSimpleString(int underThousandDigit = 0, int underFloat = 2) const;
    std::string toSimpleStringPercent(int underThousandDigit = 0, int underFloat = 2) const;

    /// The unit letters of exponent / 3: K, M, B, T, a ... z, aa ... zz, aba ...
    static std::string getCalculatedUnit(double unitIndex);
    /// The letters of n in base `base` (a = 0), with one more letter in front when `lead` is set: 26 gives "aa".
    static std::string convertIndexToSymbol(long long n, int base, std::string letters, bool lead);
    /// The letter of k: "a" for 0.
    static std::string getSymbol(long long k) { return std::string(1, static_cast<char>('a' + k)); }

    /// The client sets these so that texts follow its language; the defaults keep the text as it is and put a "%"
    /// after the number.
    using TextHook = std::string (*)(const std::string&);
    static TextHook localeNumHook;
    static TextHook percentHook;

private:
    /// The comparison, the product and the sum step by step, as the game defines them. They read nothing but their
    /// operands, which lets the callers' loops keep what they hold in registers across a call.
    [[gnu::pure]] static int compareInSteps(const BBNumber& x, const BBNumber& y);
    [[gnu::pure]] static BBNumber multiplyInSteps(const BBNumber& x, const BBNumber& y);
    [[gnu::pure]] static BBNumber addInSteps(const BBNumber& x, const BBNumber& y);
};

/// Decimal texts that round halves away from zero and never look at the C locale.
namespace bbtext {
/// Fixed point with `decimals` places, from the exact value of the double.
std::string fixed(double v, int decimals);
/// Fixed point with `decimals` places ("0.00"), rounded from the value's first `significant` digits: a float's
/// 1.005 (stored a little below) is written 1.01.
std::string fixed(double v, int decimals, int significant);
/// "N0": a whole number with "," between groups of three.
std::string grouped(double v);
/// Up to `maxDecimals` places with trailing zeros dropped ("0.##"), rounded from the value's first `significant`
/// digits (15 for a double, 7 for a float); `wholeHash` gives "" for zero, as the "#" form does.
std::string trimmed(double v, int maxDecimals, bool wholeHash = false, int significant = 15);
/// Puts "," between groups of three in the whole part of a plain decimal text.
std::string groupWhole(const std::string& text);
}  // namespace bbtext

template <>
struct fmt::formatter<BBNumber> : fmt::formatter<std::string_view> {
    auto format(const BBNumber& v, format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(v.ToString(), ctx);
    }
};
