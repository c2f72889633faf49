/*
 * Turns numbers into display text and reads text back into numbers, blanks, colours, lengths and
 * Base64. Number formatting runs in one direction: the bbtext helpers produce text with comma
 * groups and a dot decimal, and getLocaleNum comes last to change those marks for the interface
 * language, so steps that look for a comma or a dot must run before it. The parsers go the other
 * way and share one trimming step, raising an error through engine::fail when the text is
 * malformed. The text scanners work on UTF-8 bytes and step by whole characters where width
 * matters.
 */
#include "foundation/core/ZUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Setting.h"

namespace foundation {

namespace {

// Both marks are exchanged in a single pass, so 1,234.5 becomes 1.234,5. Replacing one mark
// throughout and then the other would merge the two.
std::string swapMarks(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = c == '.' ? ',' : (c == ',' ? '.' : c);
    return out;
}

// std::from_chars accepts neither leading white space nor a plus sign, so both are removed before
// parsing. The result is an owned string, which keeps the parsed range alive in the caller.
std::string trimmedText(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(ZUtil::withoutPlusSign(s));
}

}  // namespace

std::string_view ZUtil::withoutPlusSign(std::string_view s) {
    // The size test comes first because s[1] is read next. A lone "+" is returned unchanged and
    // then fails to parse.
    if (s.size() < 2 || s.front() != '+' || s[1] == '+' || s[1] == '-') return s;
    return s.substr(1);
}

bool ZUtil::equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Names read from tables are nearly always written as declared.
    if (a == b) return true;
    // The sizes are equal here, so one index serves both views. The cast matters because
    // std::tolower is undefined for a negative char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string ZUtil::getLocaleNum(const std::string& rt) { return getLocaleNum(rt, Locale::getCurLocaleLang()); }

// Expects comma groups and a dot decimal. It must be applied once only: in the languages that swap
// marks, a second call would turn the text back.
std::string ZUtil::getLocaleNum(const std::string& rt, Language language) {
    // Dutch is none of the game's languages but has its number among the platform's, and writes numbers as the
    // other decimal-comma languages do.
    constexpr int dutch = 9;
    if (static_cast<int>(language) == dutch) return swapMarks(rt);
    switch (language) {
        // French drops the group commas altogether and writes the decimal as a comma, so 1,234.5
        // becomes 1234,5.
        case Language::French: {
            std::string out;
            for (char c : rt)
                if (c != ',') out += c == '.' ? ',' : c;
            return out;
        }
        case Language::Italian:
        case Language::Portuguese:
        case Language::Spanish:
        case Language::Vietnamese:
            return swapMarks(rt);
        default:
            return rt;
    }
}

std::string ZUtil::commaNotation(int64_t value) {
    std::string digits = std::to_string(value);
    return getLocaleNum(bbtext::groupWhole(digits));
}

std::string ZUtil::commaNotation(double value) { return getLocaleNum(bbtext::grouped(value)); }

std::string ZUtil::commaNotation(float value, int underFloat) {
    return getLocaleNum(bbtext::groupWhole(bbtext::trimmed(value, std::max(0, underFloat), false, 7)));
}

std::string ZUtil::generalNumber(float value) {
    std::string text = bbtext::trimmed(static_cast<double>(value), 15, false, 7);
    // The separator comes from the culture setting, not from the interface language as in
    // commaNotation. The text has no groups, so the dot can only be the decimal mark.
    char separator = Setting::customCultureInfo ? Setting::customCultureInfo->decimalSeparator : '.';
    if (separator != '.') std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::string ZUtil::commaNotationPercent(int value) { return commaNotation(value) + "%"; }

std::string ZUtil::commaNotationPercent(float value, int underFloat) {
    return Locale::getValue("COMMON.PERCENT", {commaNotation(value, underFloat)});
}

std::string ZUtil::pointOneCommaNotation(float value) {
    std::string t = bbtext::trimmed(value, 1, false, 7);
    // Trimming has dropped a zero decimal, so 3 arrives as "3" and gets its ".0" back. This
    // happens before localisation, while the decimal mark is still a dot.
    if (t.find('.') == std::string::npos) t += ".0";
    return getLocaleNum(bbtext::groupWhole(t));
}

std::string ZUtil::commaNotationBlind(int value, int blind) {
    std::string text = bbtext::groupWhole(std::to_string(value));
    // Walks from the right and passes over group commas without counting them. A `blind` larger
    // than the text simply ends at its start, and zero or less hides nothing.
    for (int i = static_cast<int>(text.size()) - 1; i >= 0 && blind > 0; --i) {
        if (text[i] == ',') continue;
        text[i] = '?';
        --blind;
    }
    return getLocaleNum(text);
}

float ZUtil::parseFloat(std::string_view value) {
    std::string t = trimmedText(value);
    float out = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // The parse must also reach the end of the text: "12abc" would otherwise yield 12. An
    // out-of-range value is refused through ec.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        engine::fail("not a number: " + std::string(value));
    return out;
}

double ZUtil::parseDouble(std::string_view value) {
    std::string t = trimmedText(value);
    double out = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        engine::fail("not a number: " + std::string(value));
    return out;
}

std::string ZUtil::replacecrnl(const std::string& data) {
    if (data.empty()) return data;
    static const std::string caretStandIn = "\xEB\x9C\x9B";  // U+B71B
    std::string out;
    out.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\\' && i + 1 < data.size() && data[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (data[i] == '^') {
            out += '\n';
        } else if (data.compare(i, caretStandIn.size(), caretStandIn) == 0) {
            // The caret goes straight to the output and is not scanned again, so it can't become a
            // line break. The index moves on by two here and the loop adds the third byte.
            out += '^';
            i += caretStandIn.size() - 1;
        } else {
            out += data[i];
        }
    }
    return out;
}

namespace {

/// The length of the UTF-8 sequence at `i` when it is a white space character (Unicode's, as a typed text or a
/// table may hold them), else 0; a broken sequence counts as a visible character.
size_t blankAt(std::string_view text, size_t i) {
    auto c = static_cast<unsigned char>(text[i]);
    int n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (n == 0 || i + static_cast<size_t>(n) > text.size()) return 0;
    // Keeps the payload bits of the lead byte; each following byte then adds six. For E3 80 80 the
    // lead leaves 3, and two shifts give U+3000, the ideographic space.
    char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    bool space = (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
                 (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
                 cp == 0x3000;
    return space ? static_cast<size_t>(n) : 0;
}

}  // namespace

bool ZUtil::isBlank(std::string_view text) { return trimBlanks(text).empty(); }

std::string_view ZUtil::trimBlanks(std::string_view text) {
    size_t start = 0;
    while (start < text.size())
        if (size_t n = blankAt(text, start))
            start += n;
        else
            break;
    size_t end = text.size();
    while (end > start) {
        size_t last = end - 1;  // the first byte of the last character
        while (last > start && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
        // The blank must fill exactly the bytes stepped over, so stray continuation bytes behind a
        // space stop the trimming. A visible character returns 0, which never matches.
        if (blankAt(text, last) != end - last) break;
        end = last;
    }
    return text.substr(start, end - start);
}

int ZUtil::getBytesLength(std::string_view msg) {
    int length = 0;
    for (size_t i = 0; i < msg.size();) {
        auto c = static_cast<unsigned char>(msg[i]);
        if (c < 0x80) {
            length += 1;
            i += 1;
        } else if (c >= 0xF0) {
            length += 4;  // a surrogate pair: two units
            i += 4;
        } else {
            // Two- and three-byte sequences are a single UTF-16 unit at or above U+0080, so a
            // Hangul syllable followed by "a" measures 3.
            length += 2;
            i += c >= 0xE0 ? 3 : 2;
        }
    }
    return length;
}

engine::Color ZUtil::hexToColor(std::string_view hex) {
    std::string s(hex);
    // The search restarts from the beginning after each removal, because erasing can join the
    // neighbours into a new "0x".
    for (auto pos = s.find("0x"); pos != std::string::npos; pos = s.find("0x")) s.erase(pos, 2);
    std::erase(s, '#');
    auto byte = [&](size_t at) {
        if (at + 2 > s.size()) engine::fail("colour text too short: " + std::string(hex));
        unsigned v = 0;
        auto [end, ec] = std::from_chars(s.data() + at, s.data() + at + 2, v, 16);
        if (ec != std::errc() || end != s.data() + at + 2) engine::fail("not a colour: " + std::string(hex));
        return static_cast<float>(v) / 255.f;
    };
    float r = byte(0), g = byte(2), b = byte(4);
    // Alpha is read only when exactly eight digits remain; any other accepted length is opaque.
    // "#FF8000" gives 1, 128/255, 0 and alpha 1.
    float a = s.size() == 8 ? byte(6) : 1.f;
    return {r, g, b, a};
}

bool ZUtil::isHit(float prob) { return prob >= engine::Random::current().value(); }

std::string ZUtil::Base64Encoding(std::string_view text) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap around for texts shorter than two
    // bytes.
    for (; i + 2 < text.size(); i += 3) {
        uint32_t n = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8) | uint8_t(text[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out += table[(n >> k) & 63];
    }
    // One or two bytes may remain. They are padded with zero bits and "=" to a full group of four:
    // "M" gives TQ== and "Ma" gives TWE=.
    if (i + 1 == text.size()) {
        uint32_t n = uint8_t(text[i]) << 16;
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == text.size()) {
        uint32_t n = (uint8_t(text[i]) << 16) | (uint8_t(text[i + 1]) << 8);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += table[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

}  // namespace foundation
