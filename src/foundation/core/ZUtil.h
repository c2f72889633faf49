#pragma once
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"

namespace foundation {

/// Small helpers every floor uses: number texts with digit grouping adapted to the interface language, enumeration
/// parsing, colours from hex texts, a random hit test and the display length of names.
class ZUtil {
public:
    static std::string commaNotation(int64_t value);
    static std::string commaNotation(int value) { return commaNotation(static_cast<int64_t>(value)); }
    static std::string commaNotation(double value);
    /// Up to `underFloat` decimals, trailing zeros dropped.
    static std::string commaNotation(float value, int underFloat);
    static std::string commaNotationPercent(int value);
    static std::string commaNotationPercent(float value, int underFloat);
    /// Always one decimal: 3 gives 3.0.
    static std::string pointOneCommaNotation(float value);
    /// The grouped text with its last `blind` digits shown as "?": 1234567 with 4 gives 1,23?,???.
    static std::string commaNotationBlind(int value, int blind);
    /// A float as its plain text: seven significant digits, trailing zeros dropped, no groups, with the
    /// application's decimal separator (0.5 stays 0.5, 1234.5 stays 1234.5).
    static std::string generalNumber(float value);
    /// A percentage in that plain form with its sign: 1.3 gives 1.3%.
    static std::string generalNumberPercent(float value) { return generalNumber(value) + "%"; }

    /// Adapts the separators of a number text to the interface language.
    static std::string getLocaleNum(const std::string& rt);
    /// The same for a given interface language (by the device's language number).
    static std::string getLocaleNum(const std::string& rt, Language language);

    /// Locale-independent; a text that is not a number is a GameError.
    static float parseFloat(std::string_view value);
    static double parseDouble(std::string_view value);
    /// A number text without the one plus sign it may begin with. A plus followed by another sign is left as it
    /// is, so "+-5" is no number rather than -5.
    static std::string_view withoutPlusSign(std::string_view s);

    /// Backslash-n and "^" become line breaks, and U+B71B stands for a literal "^".
    static std::string replacecrnl(const std::string& data);

    /// A member by name, letter case ignored, or by decimal value; a warning and `defaultValue` otherwise.
    template <class T>
    static T stringToEnum(std::optional<std::string_view> s, T defaultValue) {
        if (!s || s->empty()) {
            Log::w("[StringToEnum] String is null!! String is " + std::string(s.value_or("")));
            return defaultValue;
        }
        if (auto v = parseEnum<T>(*s)) return *v;
        Log::w("[StringToEnum] Parse failed!! String is " + std::string(*s));
        return defaultValue;
    }
    template <class T>
    static T stringToEnum(const std::string& s, T defaultValue) {
        return stringToEnum<T>(std::optional<std::string_view>(s), defaultValue);
    }
    template <class T>
    static T stringToEnum(const char* s, T defaultValue) {
        return stringToEnum<T>(s ? std::optional<std::string_view>(s) : std::nullopt, defaultValue);
    }
    /// A member named by the text in any case, blanks around it ignored; none for any other text, a number too.
    template <class T>
    static std::optional<T> parseEnumName(std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        if (s.empty()) return std::nullopt;
        if (auto v = engine::enumInfo<T>().valueOfAnyCase(s)) return static_cast<T>(*v);
        return std::nullopt;
    }
    /// The same without a warning: none when the text names no member and holds no number.
    template <class T>
    static std::optional<T> parseEnum(std::string_view s) {
        if (auto v = parseEnumName<T>(s)) return v;
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        if (s.empty()) return std::nullopt;
        std::string_view digits = s;
        if (digits.front() == '+') digits.remove_prefix(1);
        long long v = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (ec == std::errc() && end == digits.data() + digits.size()) return static_cast<T>(v);
        return std::nullopt;
    }

    /// The display length of a name: 1 for each UTF-16 unit below U+0080, 2 for any other.
    static int getBytesLength(std::string_view msg);
    /// Whether a typed text is empty or only white space, Unicode's included (the ideographic space of a CJK
    /// keyboard, the no-break space): such a text says nothing.
    static bool isBlank(std::string_view text);
    /// The text without the white space at its ends, by the same rule.
    static std::string_view trimBlanks(std::string_view text);
    /// "#RRGGBB", "0xRRGGBB" or with alpha "RRGGBBAA"; a short or non-hex text is a GameError.
    static engine::Color hexToColor(std::string_view hex);
    /// True when prob is at least a uniform draw in [0, 1].
    static bool isHit(float prob);
    static std::string Base64Encoding(std::string_view text);

    static bool equalsIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace foundation
