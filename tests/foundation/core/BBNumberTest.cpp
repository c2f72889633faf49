/*
 * Pins down BBNumber, a number held as a double significand and a double power of ten, so that it
 * reaches far beyond a double's range. Its operators, text parsing and whole-number formatting are
 * compared with plain reference formulas, on chosen edge values and on random ones from fixed
 * seeds. These comparisons look at raw bits, because the type's own equality rounds to 8 decimals
 * and would hide small differences. The other tests check fixed examples of comparing, parsing,
 * converting, rounding and display. A change to the arithmetic has to keep the functions in the
 * written namespace and the operators in step.
 */
#include "foundation/core/BBNumber.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// GoogleTest finds this through argument-dependent lookup, so it stands outside the test
// namespace. A failed comparison then prints the number's text instead of its bytes.
void PrintTo(const BBNumber& v, std::ostream* os) { *os << v.ToString(); }

namespace bbnumber_test {

namespace {

// Goes through raw, which takes the two fields as given, so powers such as 10 to the 2121 can be
// written although no double holds them.
BBNumber pow10(double e) { return BBNumber::raw(1, e); }

TEST(BBNumber, ArithmeticKeepsItsDoubleSteps) {
    // Small operands more than nine decades away are dropped, nine are kept.
    EXPECT_EQ(BBNumber(1) + BBNumber(1e-10), BBNumber(1));
    // The fields are compared here because equality rounds to 8 decimals. With 1e-9 the sum is
    // 1.000000001, which still equals 1 under ==, and only the significand shows that the small
    // operand was kept.
    EXPECT_EQ((BBNumber(1) + BBNumber(1e-10)).significand, BBNumber(1).significand);
    EXPECT_NE((BBNumber(1) + BBNumber(1e-9)).significand, 1.0);

    // A difference of nothing has to come back with exponent 0, not with the operands' exponent.
    BBNumber none = BBNumber(5) - BBNumber(5);
    EXPECT_TRUE(none.IsZero());
    EXPECT_EQ(none.exponent, 0);
    // 9.9 is brought to the exponent of 10, giving 1 - 0.99 = 0.01 with exponent 1. Two steps of
    // ten turn this into a significand of about 1 with exponent -1.
    BBNumber small = BBNumber(10) - BBNumber(9.9);
    // Every difference below 1 is brought back into [1, 10).
    EXPECT_NEAR(static_cast<double>(small), 0.1, 1e-12);
    EXPECT_GE(small.significand, 1);
    EXPECT_LT(small.significand, 10);
    EXPECT_TRUE((BBNumber(3) + BBNumber(-3)).IsZero());

    // At 8 decimals 1.000000004 becomes 1.00000000, while 1.00000001 keeps its last digit and
    // stays greater.
    EXPECT_EQ(BBNumber(1.000000004), BBNumber(1));
    EXPECT_GT(BBNumber(1.00000001), BBNumber(1));

    // Dividing by zero yields zero, with no infinity and no exception, so callers get an ordinary
    // number back.
    EXPECT_TRUE((BBNumber(7) / BBNumber(0)).IsZero());
    EXPECT_TRUE((BBNumber(0) / BBNumber(7)).IsZero());
    BBNumber seven = BBNumber::raw(7, 0);
    EXPECT_EQ((seven / BBNumber(1)).significand, 7);
    EXPECT_EQ(BBNumber(6) * BBNumber(5), BBNumber(30));
    EXPECT_EQ(BBNumber(1e300) * BBNumber(1e300), pow10(600));
    EXPECT_EQ(BBNumber(3) / BBNumber(-1), BBNumber(-3));

    // The base's sign carries through the power, so -2 to the 2 gives -4 here, while a fractional
    // power of a negative base is NaN.
    EXPECT_EQ(BBNumber::Pow(BBNumber(-2), 2), BBNumber(-4));
    EXPECT_EQ(BBNumber::Pow(BBNumber(123), 0), BBNumber::One);
    EXPECT_TRUE(BBNumber::IsNaN(BBNumber::Pow(BBNumber(-2), 0.5)));
    EXPECT_EQ(BBNumber::Log10(BBNumber(1000)), BBNumber(3));
    EXPECT_EQ(BBNumber::Log(BBNumber(2), BBNumber(8)), BBNumber(3));
}

// The arithmetic as first written, with every power and decade taken from the library each time: the shipped
// operators take shortcuts and must give these results bit for bit.
namespace written {
double roundAway(double v, int digits) {
    if (!std::isfinite(v)) return v;
    double p = std::pow(10.0, digits), scaled = v * p;
    if (std::fabs(scaled) >= 1e16) return v;
    double whole = std::trunc(scaled);
    if (std::fabs(scaled - whole) >= 0.5) whole += scaled < 0 ? -1 : 1;
    return whole / p;
}
// Tells whether a value is small enough to count as zero: a zero significand, or an exponent at or
// below -324 once rounded to 8 decimals. raw(5, -324) therefore counts as zero. The comparisons
// are negated so that a NaN exponent, which fails every comparison, comes out true.
bool belowEpsilon(const BBNumber& v) {
    double s = std::fabs(v.significand);
    if (s == 0) return true;
    if (roundAway(v.exponent, 8) != -324) return s > 0 ? !(v.exponent > -324) : !(v.exponent < -324);
    return !std::isinf(s);
}
// Sums, differences and parsed texts end here, which turns tiny results and results with a NaN
// field into the one Zero value.
BBNumber tidy(const BBNumber& r) {
    return belowEpsilon(r) || std::isnan(r.significand) || std::isnan(r.exponent) ? BBNumber::Zero : r;
}
// The operand with the smaller exponent is scaled up to the larger exponent before the
// significands are added. For 9.5e3 + 5e2 the second becomes 0.5, the sum is 10, k is 1, and the
// result is 1 with exponent 4.
BBNumber add(const BBNumber& x, const BBNumber& y) {
    if (x.IsZero()) return y;
    if (y.IsZero()) return x;
    if (x.exponent - y.exponent > 9) return x;
    if (y.exponent - x.exponent > 9) return y;
    double xs = x.significand, ys = y.significand, e = x.exponent;
    if (x.exponent < y.exponent)
        xs *= std::pow(0.1, y.exponent - x.exponent), e = y.exponent;
    else if (y.exponent < x.exponent)
        ys *= std::pow(0.1, x.exponent - y.exponent);
    // When the operands cancel, the logarithm of 0 is minus infinity and the scaled significand
    // becomes 0 times infinity, which is NaN. The call to tidy is what makes 3 + -3 come out as
    // Zero.
    double s = xs + ys, k = std::floor(std::log10(std::fabs(s)));
    return tidy(BBNumber::raw(s * std::pow(0.1, k), e + k));
}
// The right operand is tested for zero first, so zero minus zero returns x with its own sign bits.
// Swapping the two tests would return -y and could fail the bit comparison.
BBNumber subtract(const BBNumber& x, const BBNumber& y) {
    if (y.IsZero()) return x;
    if (x.IsZero()) return -y;
    if (x.exponent - y.exponent > 9) return x;
    if (y.exponent - x.exponent > 9) return -y;
    double xs = x.significand, ys = y.significand, e = x.exponent;
    if (x.exponent < y.exponent)
        xs *= std::pow(0.1, y.exponent - x.exponent), e = y.exponent;
    else if (y.exponent < x.exponent)
        ys *= std::pow(0.1, x.exponent - y.exponent);
    double d = xs - ys;
    // One step down is enough for normalised operands, as two significands below 10 can differ by
    // less than 20.
    if (std::fabs(d) >= 10) {
        d *= 0.1, e += 1;
    } else if (d != 0 && std::fabs(d) < 1) {
        // Finds the smallest power of ten that lifts the difference to at least 1. A difference of
        // 0.01 takes k = 2. A zero difference never enters this branch, because no power of ten
        // could lift it, and is left to tidy.
        int k = 1;
        while (std::fabs(d) * std::pow(10.0, k) < 1) ++k;
        d *= std::pow(10.0, k), e -= k;
    }
    return tidy(BBNumber::raw(d, e));
}
// Two significands in [1, 10) multiply to something in [1, 100), so a single step normalises it: 6
// times 5 is 30 and becomes 3 with the exponent raised by one. Unnormalised fields also get just
// one step, and the operator has to match that.
BBNumber multiply(const BBNumber& x, const BBNumber& y) {
    if (x.IsZero() || y.IsZero()) return BBNumber::Zero;
    double s = x.significand * y.significand, e = x.exponent + y.exponent;
    if (std::fabs(s) >= 10) {
        s *= 0.1, e += 1;
    } else if (std::fabs(s) < 1) {
        s *= 10, e -= 1;
    }
    // The product does not go through tidy. A NaN significand that gets this far with an exponent
    // well under -324 is therefore returned as NaN, while with a larger exponent belowEpsilon
    // already turns it into Zero.
    BBNumber r = BBNumber::raw(s, e);
    return belowEpsilon(r) ? BBNumber::Zero : r;
}
// Answers -1, 0 or 1. Zeros and differing signs are settled first, because a zero's exponent says
// nothing about its size and a negative number's exponent works the other way round.
int compare(const BBNumber& x, const BBNumber& y) {
    if (x.IsZero() && y.IsZero()) return 0;
    if (x.IsZero()) return y.significand < 0 ? 1 : -1;
    if (y.IsZero()) return x.significand <= 0 ? -1 : 1;
    if (x.significand > 0 && y.significand < 0) return 1;
    if (x.significand < 0 && y.significand > 0) return -1;
    // Exponents decide alone when they differ at 8 decimals, and for negative values the larger
    // exponent is the smaller number: -1e10 comes before -9e9. This trusts the fields as they
    // stand, so raw(45, 0) compares below raw(1, 1).
    if (roundAway(x.exponent, 8) != roundAway(y.exponent, 8)) {
        if (x.significand > 0) return x.exponent > y.exponent ? 1 : -1;
        return x.exponent < y.exponent ? 1 : -1;
    }
    if (roundAway(x.significand, 8) == roundAway(y.significand, 8)) return 0;
    return x.significand > y.significand ? 1 : -1;
}
// Zero is handled apart because its logarithm is minus infinity. For other values the floor of the
// logarithm is the exponent, so 123456 gives exponent 5 and a significand of about 1.23456.
BBNumber fromDouble(double v) {
    if (v == 0) return BBNumber::raw(0, 0);
    double x = std::floor(std::log10(std::fabs(v)));
    return BBNumber::raw(v * std::pow(0.1, x), x);
}
/// A text's number in the constructor's steps: the mantissa before "E" and the power after it, each read as a
/// double, and the significand of their decade rounded to 13 decimals, half to even.
double readDouble(std::string_view s) {
    // std::from_chars does not accept a leading plus sign, which both the mantissa and the power
    // may carry. It also ignores the C locale.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
// Works through logarithms, so the power never has to fit a double. "123.456E+017" gives a
// logarithm of about 19.09, hence exponent 19 and significand 1.23456. The sign is lost in the
// logarithm and put back at the end from the mantissa.
BBNumber fromText(std::string_view text) {
    auto e = text.find('E');
    double m = readDouble(text.substr(0, e)), p = e == std::string_view::npos ? 0 : readDouble(text.substr(e + 1));
    if (m == 0) return BBNumber::Zero;
    double t = std::log10(std::fabs(m)) + p, x = std::floor(t);
    return tidy(BBNumber::raw(std::copysign(std::nearbyint(std::pow(10.0, t - x) * 1e13) / 1e13, m), x));
}
}  // namespace written

// Compares memory instead of values: double equality would take 0 and -0 for the same and would
// never match a NaN with itself.
bool sameBits(const BBNumber& a, const BBNumber& b) {
    return std::memcmp(&a.significand, &b.significand, sizeof(double)) == 0 &&
           std::memcmp(&a.exponent, &b.exponent, sizeof(double)) == 0;
}

TEST(BBNumber, ShortcutsGiveTheWrittenFormulasBitForBit) {
    // The fixed seed repeats the same draws on a given standard library, so a failure can be run
    // again.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> significand(1, 10);
    // The exponents run past -324, where results turn to zero, and the gap of up to 11 either way
    // crosses the nine-decade limit at which the smaller operand is dropped.
    std::uniform_int_distribution<int> exponent(-335, 320), apart(-11, 11), kind(0, 9);
    std::vector<std::pair<BBNumber, BBNumber>> pairs = {
        // Sums and differences at the edges of a decade, equal fields, a tiny result.
        {BBNumber::raw(5, 0), BBNumber::raw(5, 0)},
        {BBNumber::raw(9.5, 3), BBNumber::raw(5, 2)},
        {BBNumber::raw(9.999999999, 0), BBNumber::raw(1, -9)},
        {BBNumber::raw(1, 0), BBNumber::raw(-1, -9)},
        {BBNumber::raw(2, -324), BBNumber::raw(1, -324)},
        {BBNumber::raw(1.00000001, 4), BBNumber::raw(1, 4)},
        {BBNumber::raw(-3, 7), BBNumber::raw(-3.000000004, 7)},
        // Sums just inside and outside the ends of a decade, and operands nine decades apart.
        {BBNumber::raw(9.7, 5), BBNumber::raw(2, 4)},
        {BBNumber::raw(9.99999989, 0), BBNumber::raw(1, -9)},
        {BBNumber::raw(9.9999999, 0), BBNumber::raw(1, -16)},
        {BBNumber::raw(9.9999999, 1), BBNumber::raw(9.0000000999, 2)},
        {BBNumber::raw(9.99, 1), BBNumber::raw(-9.9, 1)},
        {BBNumber::raw(9.99999999, 2), BBNumber::raw(9.99999999, 2)},
        {BBNumber::raw(3, -5), BBNumber::raw(4, 4)},
        // Exponents nine and ten decades apart either way, a fraction off a whole number of decades, further apart
        // than a 64-bit integer holds, a zero beside a value out of its decade, and exponents of both signs of zero.
        {BBNumber::raw(3, 9), BBNumber::raw(4, 0)},
        {BBNumber::raw(3, -9), BBNumber::raw(-4, 0)},
        {BBNumber::raw(3, 10), BBNumber::raw(4, 0)},
        {BBNumber::raw(3, 0), BBNumber::raw(4, 10)},
        {BBNumber::raw(5, 4.000000001), BBNumber::raw(5, 0)},
        {BBNumber::raw(5, 3.999999999), BBNumber::raw(5, 0)},
        {BBNumber::raw(2, 1e19), BBNumber::raw(2, -3)},
        {BBNumber::raw(2, -1e19), BBNumber::raw(2, 1e19)},
        {BBNumber::raw(0, 0), BBNumber::raw(45, 2)},
        {BBNumber::raw(-0.0, 3), BBNumber::raw(45, 0)},
        {BBNumber::raw(7, 0), BBNumber::raw(2, -0.0)},
        // Sums on the ends of the picks: exactly ten, just above it, just below a hundred
        // and just below ten, and the smallest exponents.
        {BBNumber::raw(7.5, 4), BBNumber::raw(2.5, 4)},
        {BBNumber::raw(9.0000000001, 4), BBNumber::raw(1, 4)},
        {BBNumber::raw(60, 6), BBNumber::raw(39.99999995, 6)},
        {BBNumber::raw(std::nextafter(100.0, 0.0) - 1, 6), BBNumber::raw(1, 6)},
        {BBNumber::raw(5, 0), BBNumber::raw(4.99999996, 0)},
        {BBNumber::raw(5, -322), BBNumber::raw(5, -323)},
        {BBNumber::raw(5, -323), BBNumber::raw(5, -322)},
        // Products on the ends of a decade, and ones whose exponent reaches the smallest value.
        {BBNumber::raw(2, 0), BBNumber::raw(5, 0)},
        {BBNumber::raw(-2.5, 3), BBNumber::raw(4, -326)},
        {BBNumber::raw(3.3, -200), BBNumber::raw(3.3, -123)},
        {BBNumber::raw(0.5, 7), BBNumber::raw(1.5, 2)},
    };
    for (int i = 0; i < 20000; ++i) {
        int e = exponent(random);
        double a = significand(random) * (kind(random) < 3 ? -1 : 1);
        // About one second operand in ten is the first one changed by a billionth. With equal
        // exponents this makes near ties for the comparison and near cancellation for the
        // difference.
        double b = kind(random) == 0 ? a * (1 + 1e-9) : significand(random) * (kind(random) < 2 ? -1 : 1);
        pairs.emplace_back(BBNumber::raw(a, e), BBNumber::raw(b, kind(random) == 1 ? e : e + apart(random)));
    }
    int mismatches = 0;
    for (const auto& [x, y] : pairs) {
        if (!sameBits(x + y, written::add(x, y))) ++mismatches, ADD_FAILURE() << x.ToString() << " + " << y.ToString();
        if (!sameBits(x - y, written::subtract(x, y)))
            ++mismatches, ADD_FAILURE() << x.ToString() << " - " << y.ToString();
        if (!sameBits(x * y, written::multiply(x, y)))
            ++mismatches, ADD_FAILURE() << x.ToString() << " * " << y.ToString();
        if (x.CompareTo(y) != written::compare(x, y))
            ++mismatches, ADD_FAILURE() << x.ToString() << " <=> " << y.ToString();
        // The remainder by 40 brings the exponent into a range a double can hold, keeping its
        // sign: -330 becomes -10.
        double v = x.significand * std::pow(10.0, std::fmod(x.exponent, 40));
        if (!sameBits(BBNumber::fromDouble(v), written::fromDouble(v))) ++mismatches, ADD_FAILURE() << v;
        // Stops a broken operator from filling the log with thousands of failures.
        if (mismatches > 10) break;
    }
    // Comparisons, products and sums of unnormalised and odd fields, each against each: exponents that are fractions,
    // less than 1 apart, near the smallest value or too large for a shortcut, significands that round alike, whose
    // product underflows or overflows, zeros, infinities and NaN.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const double significands[] = {0,    -0.0, 1,          -1,          1.00000002, 1.000000025, 1.00000003,
                                   -3,   5,    9.99999999, 9.999999995, 0.99999999, 12,          inf,
                                   -inf, nan,  1e-300,     -1e-300,     1e300,      4.9e-324};
    const double exponents[] = {
        0,  -0.0,     1,   2,       -324, -324.000000001, -323, -322.5, 0.5,   0.500000004, 0.50000001, 1.4,  9,
        10, 999999.5, 1e6, 1e6 + 1, 1e8,  1e8 + 0.5,      1e16, 1e19,   1e300, -1e300,      inf,        -inf, nan};
    // 20 significands with 26 exponents make 520 numbers, and each is paired with each, itself
    // included, for 270,400 pairs.
    for (double a : significands)
        for (double e : exponents)
            for (double b : significands)
                for (double f : exponents) {
                    auto x = BBNumber::raw(a, e), y = BBNumber::raw(b, f);
                    // The counter rises only on a difference, through the short-circuit, and goes
                    // on counting after the messages stop at ten. It is shared with the loop over
                    // the pairs above.
                    if (x.CompareTo(y) != written::compare(x, y) && ++mismatches <= 10)
                        ADD_FAILURE() << a << "e" << e << " <=> " << b << "e" << f;
                    if (!sameBits(x * y, written::multiply(x, y)) && ++mismatches <= 10)
                        ADD_FAILURE() << a << "e" << e << " * " << b << "e" << f;
                    // A sum within a decade keeps an exponent of -0 as it is, where the formula makes it +0.
                    auto sum = x + y, expected = written::add(x, y);
                    // When both exponents are a zero of either sign, the two significands are
                    // rebuilt with the same exponent, so that their bits alone decide.
                    bool sameSum = sameBits(sum, expected) || (sum.exponent == 0 && expected.exponent == 0 &&
                                                               sameBits(BBNumber::raw(sum.significand, 0),
                                                                        BBNumber::raw(expected.significand, 0)));
                    if (!sameSum && ++mismatches <= 10) ADD_FAILURE() << a << "e" << e << " + " << b << "e" << f;
                }
    EXPECT_EQ(mismatches, 0);
}

TEST(BBNumber, TextsGiveTheWrittenStepsBitForBit) {
    // The tables' forms and their edges: whole numbers, fractions, the six-place form with a power, signs, zeros
    // written out, powers of ten, 14 and 15 significant digits, and powers far out.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "0.000",
                                      "1",
                                      "10",
                                      "1000",
                                      "0.001",
                                      "1E+005",
                                      "1.000000E+005",
                                      "1.234560E+005",
                                      "-5E3",
                                      "+7.25",
                                      "99999999999999",
                                      "999999999999999",
                                      "9.9999999999999E+15",
                                      "1.5E-16",
                                      "123.456E+017",
                                      "0.0001234",
                                      "100000000",
                                      "1.5E+300"};
    std::mt19937_64 random(5);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<uint64_t>(n)); };
    for (int i = 0; i < 100000; ++i) {
        // The first digit is never zero, so lead really is the decimal place of the number's first
        // significant digit.
        std::string digits(1, static_cast<char>('1' + below(9)));
        for (int n = below(15); n > 0; --n) digits += static_cast<char>('0' + below(10));
        int lead = below(24) - 10;  // the power of ten of the first digit
        std::string text;
        // Places the digits by lead. Digits 123 with lead -2 give 0.0123, with lead 1 they give
        // 12.3, and with lead 4 they are padded to 12300.
        if (lead < 0) {
            text = "0." + std::string(static_cast<size_t>(-lead - 1), '0') + digits;
        } else {
            while (static_cast<int>(digits.size()) <= lead) digits += '0';
            text = digits.substr(0, static_cast<size_t>(lead) + 1);
            if (digits.size() > static_cast<size_t>(lead) + 1)
                text += "." + digits.substr(static_cast<size_t>(lead) + 1);
        }
        // Trailing zeros change the text but not its value, so they test that the parser's path
        // for them ends in the same bits.
        if (below(8) == 0) text += text.find('.') == std::string::npos ? ".00" : "00";
        if (below(6) == 0) text = "-" + text;
        // The format writes the sign and pads to four characters, as in E+005, for powers from -30
        // to 30.
        if (below(3) == 0) text += fmt::format("E{:+04d}", below(61) - 30);
        texts.push_back(text);
    }
    int mismatches = 0;
    for (const auto& text : texts)
        if (!sameBits(BBNumber(text), written::fromText(text)) && ++mismatches <= 10) ADD_FAILURE() << text;
    EXPECT_EQ(mismatches, 0);
}

TEST(BBNumber, WholeNumberTextsRoundTheExactValue) {
    // "N0" as written: the exact expansion to no places, halves away from zero, then grouped. Halves and the values
    // either side of them, signs, zeros, the last doubles with a fraction, whole doubles past them, and the far ends.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.5,
                                  2.5,
                                  -2.5,
                                  999.5,
                                  999999.5,
                                  std::nextafter(0.5, 0.0),
                                  std::nextafter(-0.5, 0.0),
                                  std::nextafter(999.5, 2000.0),
                                  4503599627370495.5,
                                  4503599627370496.5,
                                  9007199254740993.0,
                                  1e21,
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(9);
    // The shift leaves 53 bits, which a double holds exactly, and the scaling by 2 to the -80 up
    // to 39 spreads the values from tiny fractions to just under 2 to the 92.
    for (int i = 0; i < 20000; ++i) {
        // Any magnitude a fight's numbers reach, and halves of whole numbers.
        double v = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 120) - 80);
        // Every fourth value is moved onto a half, where the rounding direction matters. For
        // values too large to have a fraction the addition changes nothing that matters and they
        // stay whole.
        if (i % 4 == 0) v = std::floor(v) + 0.5;
        values.push_back(i % 3 == 0 ? -v : v);
    }
    int mismatches = 0;
    for (double v : values) {
        // Infinity and NaN have no digits to group, so their expected text is left as fixed gives
        // it.
        std::string expected = std::isfinite(v) ? bbtext::groupWhole(bbtext::fixed(v, 0)) : bbtext::fixed(v, 0);
        if (bbtext::grouped(v) != expected && ++mismatches <= 10)
            ADD_FAILURE() << fmt::format("{:.17g}", v) << ": " << bbtext::grouped(v) << " against " << expected;
    }
    EXPECT_EQ(mismatches, 0);
    // The short forms take the place within a group of three as the power gives it.
    for (int e = 3; e < 40; ++e) {
        BBNumber v = BBNumber::raw(1.23456789, e);
        // Scales the significand by the exponent's remainder within its group of three. For e = 7
        // the remainder is 1, so 12.3456789 is shown, with the unit looked up from 7 / 3.
        double m = v.significand * std::pow(10.0, std::fmod(std::ceil(v.exponent), 3.0));
        EXPECT_EQ(v.toDmgString(0, 2), e < BBNumber::DMG_CEIL_FACTOR
                                           ? v.ToString("N0")
                                           : bbtext::trimmed(m, 2) + BBNumber::getCalculatedUnit(std::ceil(e) / 3))
            << e;
    }
}

TEST(BBNumber, ComparesAcrossSignsAndZero) {
    struct Case {
        BBNumber a, b;
        int expected;
    } cases[] = {
        {0, 0, 0},   {0, 5, -1},     {0, -5, 1},        {5, 0, 1},          {-5, 0, -1}, {5, -5, 1},
        {-5, 5, -1}, {1e10, 9e9, 1}, {-1e10, -9e9, -1}, {pow10(400), 1, 1}, {2, 3, -1},
    };
    // The pair of 10 to the 400 and 1 shows that the order is taken from the fields, since the
    // first would overflow as a double.
    for (const auto& c : cases) EXPECT_EQ(c.a.CompareTo(c.b), c.expected) << c.a.ToString() << " vs " << c.b.ToString();
    EXPECT_EQ(BBNumber::Max(BBNumber(2), BBNumber(3)), BBNumber(3));
    EXPECT_EQ(BBNumber::Min(BBNumber(2), BBNumber(3)), BBNumber(2));
    EXPECT_EQ(BBNumber::Clamp(BBNumber(9), BBNumber(1), BBNumber(5)), BBNumber(5));
    EXPECT_EQ(BBNumber::Clamp(BBNumber(-9), BBNumber(1), BBNumber(5)), BBNumber(1));
}

TEST(BBNumber, ReadsTextsOfAnyDecimalMark) {
    for (const char* text : {"1.5E+3", "1,5E+3", "1500", "1.5e3", " 1500 "}) {
        BBNumber v(text);
        EXPECT_DOUBLE_EQ(v.significand, 1.5) << text;
        EXPECT_EQ(v.exponent, 3) << text;
    }
    EXPECT_EQ(BBNumber("-5E3"), BBNumber(-5000));
    EXPECT_EQ(BBNumber("1.234560E+005"), BBNumber(123456));
    // The power is read apart from the mantissa, so 2E400 keeps its exponent, while 1E-400 falls
    // under the smallest value and reads as zero without an error.
    EXPECT_EQ(BBNumber("2E400").exponent, 400);
    EXPECT_TRUE(BBNumber("0").IsZero());
    EXPECT_TRUE(BBNumber("1E-400").IsZero());
    for (const char* bad : {"abc", "", "E5", "1.5Ex"}) {
        try {
            BBNumber v(bad);
            ADD_FAILURE() << bad << " gave " << v.ToString();
        } catch (const BBNumberFormatError& e) {
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means the message begins with this text.
            EXPECT_EQ(std::string(e.what()).rfind("BBNumber String parsing failed : ", 0), 0u);
        }
    }
    // The refusal quotes the text as read, its decimal comma made a point.
    try {
        BBNumber v("1,5Ex");
        ADD_FAILURE() << "1,5Ex gave " << v.ToString();
    } catch (const BBNumberFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("value : 1.5Ex"), std::string::npos) << e.what();
    }
    // The C locale has no say.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    std::string saved = old ? old : "C";
    // setlocale returns null where the system lacks this locale, and the check is then skipped.
    // The locale belongs to the whole process, so the saved one is put back for the tests that
    // follow.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(BBNumber("1.5E+3"), BBNumber(1500));
        EXPECT_EQ(BBNumber(1.5).ToString(), "1.500000E+000");
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
}

TEST(BBNumber, ConversionsSaturate) {
    EXPECT_EQ(static_cast<int>(BBNumber(1e20)), 2147483647);
    EXPECT_EQ(static_cast<int>(BBNumber(-1e20)), -2147483647 - 1);
    // At 8 decimals 2.147483646 and 2.147483647 both become 2.14748365, so this value compares
    // equal to the largest int, and the conversion yields that largest int.
    EXPECT_EQ(static_cast<int>(BBNumber(2147483646)), 2147483647);
    EXPECT_EQ(static_cast<int>(BBNumber(12.9)), 12);
    EXPECT_EQ(static_cast<int>(BBNumber(-12.9)), -12);
    EXPECT_EQ(static_cast<int64_t>(pow10(30)), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(static_cast<int64_t>(BBNumber(int64_t{123456789012})), 123456789012);
    // Values past the range give the largest finite double or float, not infinity.
    EXPECT_EQ(static_cast<double>(pow10(400)), 1.7976931348623157e308);
    // The first term is far below the smallest value and vanishes, which leaves -1e39, beyond what
    // a float can hold.
    EXPECT_EQ(static_cast<float>(pow10(-400) * BBNumber(-1) + BBNumber(-1e39)), -std::numeric_limits<float>::max());
    EXPECT_EQ(static_cast<int>(BBNumber(std::numeric_limits<double>::quiet_NaN())), -2147483647 - 1);
}

TEST(BBNumber, RoundsAsTheGameShowsIt) {
    // A value this close to a whole number floors to that number and not to the 12 below it.
    EXPECT_EQ(BBNumber::Floor(BBNumber(12.999999996)), BBNumber(13));
    EXPECT_EQ(BBNumber::Floor(BBNumber(12.5)), BBNumber(12));
    EXPECT_EQ(BBNumber::Ceiling(BBNumber(12.1)), BBNumber(13));
    BBNumber big = BBNumber::raw(1.23456789, 9);
    EXPECT_EQ(BBNumber::Floor(big).significand, 1.23456789);

    BBNumber a = 12.345;
    a.gameRounding();
    EXPECT_EQ(a, BBNumber(12));
    BBNumber b = 999.6;
    b.gameRounding();
    // The rounded value stays in its old decade, 10 with exponent 2 standing for 1000. The
    // comparison weighs exponents before significands, so the test reads the two fields instead of
    // comparing with BBNumber(1000).
    EXPECT_EQ(b.significand, 10);
    EXPECT_EQ(b.exponent, 2);
    BBNumber c = 1234.5;
    c.gameRounding();
    EXPECT_EQ(c, BBNumber(1234.5));
    BBNumber d = 0.25;
    d.gameRounding();
    EXPECT_EQ(d, BBNumber(0.3));
    EXPECT_EQ(BBNumber::Round(BBNumber(2.5), 0), BBNumber(3));
    EXPECT_EQ(BBNumber::Rebalance(BBNumber::raw(25, 1)).exponent, 2);
    // Widened to double, 0.1f is about 0.10000000149, which would leave stray digits in the
    // significand. fromFloat has to give exactly 1.
    EXPECT_EQ(BBNumber::fromFloat(0.1f).significand, 1.0);
}

TEST(BBNumber, Texts) {
    struct Case {
        BBNumber value;
        std::string (*form)(const BBNumber&);
        std::string expected;
    };
    // Lambdas without captures convert to plain function pointers, which lets one table name the
    // form to use for each row.
    auto sci = [](const BBNumber& v) { return v.ToString(); };
    auto dmg0 = [](const BBNumber& v) { return v.toDmgString(0, 0); };
    auto dmg1 = [](const BBNumber& v) { return v.toDmgString(0, 1); };
    auto dmg2 = [](const BBNumber& v) { return v.toDmgString(0, 2); };
    auto bp = [](const BBNumber& v) { return v.toBattlePowerString(); };
    auto simple0 = [](const BBNumber& v) { return v.toSimpleString(0, 0); };
    auto simple2 = [](const BBNumber& v) { return v.toSimpleString(0, 2); };
    auto percent = [](const BBNumber& v) { return v.toSimpleStringPercent(); };
    // Halves go away from zero, so 2500 shows as 3K. From 1e15 on the units are letters, one for
    // every three decades: z is reached at 90, aa follows at 93, zz at 2118 and aba at 2121. The
    // percent form adds the sign without multiplying by 100.
    const Case cases[] = {
        {123456, sci, "1.234560E+005"},
        {0.00125, sci, "1.250000E-003"},
        {0, sci, "0.000000E+000"},
        {-2.5, sci, "-2.500000E+000"},
        {1234567, dmg0, "1M"},
        {1234567, dmg2, "1.23M"},
        {123456, dmg2, "123,456"},
        {1e7, dmg1, ""},
        {12345678901.0, bp, "12.3B"},
        {987654321, bp, "987,654,321"},
        {1500, simple0, "2K"},
        {1500, simple2, "1.5K"},
        {2500, simple0, "3K"},
        {123.456, simple0, "123"},
        {123.456, simple2, "123.46"},
        {1.005, simple2, "1.01"},
        {0.5, simple0, "1"},
        {1e15, simple0, "1a"},
        {pow10(90), simple0, "1z"},
        {pow10(93), simple0, "1aa"},
        {pow10(168), simple0, "1az"},
        {pow10(171), simple0, "1ba"},
        {pow10(2118), simple0, "1zz"},
        {pow10(2121), simple0, "1aba"},
        {pow10(2124), simple0, "1abb"},
        {0.5, percent, "0.5%"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.form(c.value), c.expected) << c.value.ToString();
    EXPECT_EQ(BBNumber(1234.5).ToString("N0"), "1,235");
    EXPECT_EQ(BBNumber(-1234567).ToString("N0"), "-1,234,567");
    // 0.125 is exact in binary, so this is a true half and shows the rounding away from zero.
    EXPECT_EQ(BBNumber(0.125).ToString("F2"), "0.13");
    EXPECT_EQ(BBNumber(std::numeric_limits<double>::quiet_NaN()).ToString(), "NaN");
    // An empty or unknown format is refused with the same exception type that failed parsing
    // throws.
    EXPECT_THROW(BBNumber(1).ToString(""), BBNumberFormatError);
    EXPECT_THROW(BBNumber(1).ToString("X"), BBNumberFormatError);
}

}  // namespace

}  // namespace bbnumber_test
