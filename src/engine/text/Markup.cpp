/*
 * Turns marked-up text into plain text plus the spans and sprites that lie over it, and prepares
 * outside text for display. `parse` drives a `Parser`: `feed` scans for tags and entities, `tag`
 * acts on one tag and may call `feed` again with a style's markup, and `finish` closes what is
 * still open and sorts the spans. Styles sit in one shared table that is read while parsing, so a
 * style must be defined before a text naming it is parsed. The escaping functions work apart from
 * the parser, code point by code point, and share one rule for which characters are dropped.
 */
#include "engine/text/Markup.h"

#include <glib.h>

#include <charconv>
#include <map>

namespace engine::markup {
namespace {

// A local static is built on first use, so a style can be defined from another file's static
// initialiser.
std::map<std::string, std::pair<std::string, std::string>, std::less<>>& styles() {
    static std::map<std::string, std::pair<std::string, std::string>, std::less<>> s;
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: `tolower` is undefined for negative values, which bytes above 0x7F are
    // where `char` is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the argument and lives no longer than it does.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string_view unquote(std::string_view s) {
    s = trim(s);
    // The size check keeps a lone quote from counting as both its opening and its closing one.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

std::optional<float> number(std::string_view s) {
    s = trim(s);
    if (s.ends_with("px")) s.remove_suffix(2);
    // `from_chars` takes a leading minus but no plus, so "+4" has to lose its sign here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "12abc" is refused rather than read as 12. `from_chars`
    // also accepts "inf" and "nan", which the last test refuses.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

/// A tag split into its name, its own value and its attributes: `sprite name="a b" tint=1`.
struct Tag {
    std::string name;
    // Absent when no "=" follows the name, which is how `<b>` is told from `<b=1>`.
    std::optional<std::string> value;
    std::map<std::string, std::string> attributes;
};

// Walks the body once with `i`, which `readValue` moves on too. For `sprite name="a b" tint=1` the
// name is "sprite", then "name" gets "a b" and "tint" gets "1". Names and keys are lowercased,
// values keep their case.
std::optional<Tag> split(std::string_view body) {
    Tag tag;
    size_t i = 0;
    auto readValue = [&](std::string& into) {
        if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
            char q = body[i];
            size_t end = body.find(q, i + 1);
            // An opening quote without its partner fails the whole tag, which then shows as text.
            if (end == std::string_view::npos) return false;
            into = std::string(body.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = body.find(' ', i);
            if (end == std::string_view::npos) end = body.size();
            into = std::string(body.substr(i, end - i));
            i = end;
        }
        return true;
    };
    while (i < body.size() && body[i] != '=' && body[i] != ' ') ++i;
    tag.name = lower(body.substr(0, i));
    // A body that starts with a space or "=" has no name, so "a < b > c" keeps its brackets.
    if (tag.name.empty()) return std::nullopt;
    if (i < body.size() && body[i] == '=') {
        ++i;
        std::string v;
        if (!readValue(v)) return std::nullopt;
        tag.value = v;
    }
    while (i < body.size()) {
        while (i < body.size() && body[i] == ' ') ++i;
        if (i >= body.size()) break;
        size_t start = i;
        while (i < body.size() && body[i] != '=' && body[i] != ' ') ++i;
        std::string key = lower(body.substr(start, i - start));
        std::string v;
        if (i < body.size() && body[i] == '=') {
            ++i;
            if (!readValue(v)) return std::nullopt;
        }
        // A key without "=" is stored with an empty value, and a repeated key keeps the last
        // value.
        tag.attributes[key] = v;
    }
    return tag;
}

constexpr std::string_view kObject = "\xEF\xBF\xBC";  // U+FFFC, the place of an inline sprite

struct Parser {
    Parsed out;
    // Tags not yet closed, in the order they opened; `end` searches from the back.
    std::vector<Span> open;
    std::vector<std::string> openStyles;
    // How many uppercase tags are open. They make no span, because the letters themselves are
    // changed as they are appended.
    int upper = 0;
    int depth = 0;

    void append(std::string_view s) {
        if (s.empty()) return;
        if (upper > 0) {
            // Uppercasing can change the length in bytes ("ß" becomes "SS"), so places are
            // measured in the output and not in the source. GLib allocates the result, which must
            // be freed with `g_free`.
            gchar* up = g_utf8_strup(s.data(), static_cast<gssize>(s.size()));
            out.text += up;
            g_free(up);
        } else {
            out.text += s;
        }
    }

    void begin(Span span) {
        // Set here, whatever the caller left in it: the place in the plain text where the next
        // character will land.
        span.begin = out.text.size();
        open.push_back(span);
    }

    void end(Span::Kind kind) {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (it->kind == kind) {
                // Copied first, because the erase destroys the element. `base()` of a reverse
                // iterator points one past its element, hence the step to the next one before
                // erasing.
                Span s = *it;
                open.erase(std::next(it).base());
                s.end = out.text.size();
                // A tag that covered no text leaves no span.
                if (s.end > s.begin) out.spans.push_back(s);
                return;
            }
    }

    /// Reads one tag; false when it is not one of ours, so it shows as text.
    bool tag(std::string_view body) {
        // In "a < b <b>c" the first "<" pairs with the only ">" after it, giving the body " b <b".
        // Refusing it shows that "<" as text and lets the scan reach the real tag behind it.
        if (body.empty() || body.find('<') != std::string_view::npos || body.find('\n') != std::string_view::npos)
            return false;
        if (body.front() == '/') {
            std::string name = lower(trim(body.substr(1)));
            static const std::map<std::string, Span::Kind, std::less<>> closers = {
                {"color", Span::Kind::Color},
                {"size", Span::Kind::Size},
                {"b", Span::Kind::Bold},
                {"align", Span::Kind::Align},
                {"margin-left", Span::Kind::MarginLeft},
                {"margin-right", Span::Kind::MarginRight}};
            // Also taken when nothing of that kind is open, so a stray closer vanishes instead of
            // showing.
            if (auto it = closers.find(name); it != closers.end()) {
                end(it->second);
                return true;
            }
            if (name == "uppercase") {
                // Held at zero, since a stray closer counted as -1 would cancel the next opening
                // tag.
                upper = std::max(0, upper - 1);
                return true;
            }
            if (name == "margin") {
                // The short closer ends whichever margin is open, the last one first.
                for (auto it = open.rbegin(); it != open.rend(); ++it)
                    if (it->kind == Span::Kind::MarginLeft || it->kind == Span::Kind::MarginRight) {
                        // `end` erases from `open`, which invalidates `it`, so the loop must stop
                        // right after.
                        end(it->kind);
                        break;
                    }
                return true;
            }
            if (name == "style") {
                if (!openStyles.empty()) {
                    // The name is taken off the stack before its closing markup is read, since
                    // that markup may hold style tags of its own that work on the same stack.
                    std::string style = openStyles.back();
                    openStyles.pop_back();
                    if (auto it = styles().find(style); it != styles().end()) feed(it->second.second);
                }
                return true;
            }
            return false;
        }
        auto t = split(body);
        if (!t) return false;
        Span s;
        if (t->name == "b" && !t->value) {
            s.kind = Span::Kind::Bold;
        } else if (t->name == "color" && t->value) {
            auto c = parseColor(*t->value);
            if (!c) return false;
            s.kind = Span::Kind::Color;
            s.color = *c;
        } else if (t->name == "size" && t->value) {
            std::string_view v = trim(*t->value);
            s.kind = Span::Kind::Size;
            // The percent sign is tested before the plus or minus, so "+10%" is a percentage of
            // 10. "80%" gives Percent with 80, "-4" gives Relative with -4 and "30" stays
            // Absolute.
            if (v.ends_with('%')) {
                s.sizeMode = Span::SizeMode::Percent;
                v.remove_suffix(1);
            } else if (v.starts_with('+') || v.starts_with('-')) {
                s.sizeMode = Span::SizeMode::Relative;
            }
            // The percent sign has to be gone by now, as `number` refuses anything left over.
            auto n = number(v);
            if (!n) return false;
            s.number = *n;
        } else if (t->name == "align" && t->value) {
            std::string v = lower(trim(*t->value));
            s.kind = Span::Kind::Align;
            if (v == "left")
                s.align = TextAlign::Left;
            else if (v == "center" || v == "centre")
                s.align = TextAlign::Center;
            else if (v == "right")
                s.align = TextAlign::Right;
            else
                return false;
        } else if ((t->name == "margin-left" || t->name == "margin-right") && t->value) {
            auto n = number(*t->value);
            if (!n) return false;
            s.kind = t->name == "margin-left" ? Span::Kind::MarginLeft : Span::Kind::MarginRight;
            // Negative margins count as 0.
            s.number = std::max(0.f, *n);
        } else if (t->name == "uppercase" && !t->value) {
            ++upper;
            return true;
        } else if (t->name == "style" && t->value) {
            std::string name(unquote(*t->value));
            // Pushed even when no such style is defined, so that its closer takes this name off
            // and not that of an enclosing style. Style names are matched with their case.
            openStyles.push_back(name);
            if (auto it = styles().find(name); it != styles().end()) feed(it->second.first);
            return true;
        } else if (t->name == "sprite") {
            InlineSprite sp;
            if (t->value)
                sp.name = *t->value;
            else if (auto it = t->attributes.find("name"); it != t->attributes.end())
                sp.name = it->second;
            if (sp.name.empty()) return false;
            // Anything but "0" turns the tint on, a bare `tint` included. A colour that cannot be
            // read leaves the sprite without one and does not refuse the tag.
            if (auto it = t->attributes.find("tint"); it != t->attributes.end()) sp.tint = it->second != "0";
            if (auto it = t->attributes.find("color"); it != t->attributes.end()) sp.color = parseColor(it->second);
            // Taken before the placeholder is added, so it is the placeholder's first byte.
            sp.at = out.text.size();
            out.sprites.push_back(sp);
            out.text += kObject;
            return true;
        } else {
            return false;
        }
        // Reached only once the value has been read in full, so a refused tag leaves nothing open.
        begin(s);
        return true;
    }

    // Called for the text itself and again for each style's markup, all writing to the same output
    // and the same open tags.
    void feed(std::string_view s) {
        // A style that names itself must not loop for ever.
        if (++depth > 8) {
            // The count is given back on this early return as well. The text itself is level 1, so
            // styles can nest seven deep; markup below that adds nothing.
            --depth;
            return;
        }
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '<') {
                size_t close = s.find('>', i + 1);
                if (close != std::string_view::npos && tag(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
                // Only the bracket is used up; what follows it is scanned again and may hold tags.
                append("<");
                ++i;
                continue;
            }
            if (c == '&') {
                static constexpr std::pair<std::string_view, std::string_view> entities[] = {
                    {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
                bool taken = false;
                for (auto [name, ch] : entities)
                    if (s.substr(i).starts_with(name)) {
                        out.text += ch;  // never uppercased: it is a symbol
                        // What an entity stands for is not read again, so "&amp;lt;" shows as
                        // "&lt;".
                        i += name.size();
                        taken = true;
                        break;
                    }
                if (!taken) {
                    append("&");
                    ++i;
                }
                continue;
            }
            // The byte at `i` is neither "<" nor "&" here, so the run holds at least one byte and
            // the scan moves on.
            size_t j = s.find_first_of("<&", i);
            if (j == std::string_view::npos) j = s.size();
            append(s.substr(i, j - i));
            i = j;
        }
        --depth;
    }

    // Each call to `end` removes one open tag, so the loop ends.
    void finish() {
        while (!open.empty()) end(open.back().kind);
        // Outer before inner, so the inner tag of two nested ones wins where they overlap.
        std::sort(out.spans.begin(), out.spans.end(), [](const Span& a, const Span& b) {
            if (a.begin != b.begin) return a.begin < b.begin;
            // Of two spans that start together the longer comes first: 0 to 10 goes before 0 to 4.
            if (a.end != b.end) return a.end > b.end;
            return a.kind < b.kind;
        });
    }
};

}  // namespace

Parsed parse(std::string_view marked) {
    Parser p;
    p.feed(marked);
    p.finish();
    // Sprite places fixed while reading: uppercasing never changes what came before them.
    return std::move(p.out);
}

namespace {

/// The code point at `i` of a UTF-8 text and its length in bytes; a broken sequence reads as one byte of U+FFFD.
std::pair<char32_t, size_t> codePointAt(std::string_view text, size_t i) {
    auto b = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a sequence. For
    // E2 82 AC the length is 3, the lead leaves 2, and adding six bits from each further byte
    // gives 0x82 and then 0x20AC.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return {0xFFFD, 1};
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) {
        auto t = static_cast<unsigned char>(text[i + k]);
        // Reporting one byte lets the caller go on at the next one, so a broken sequence does not
        // swallow a good character behind it.
        if ((t >> 6) != 2) return {0xFFFD, 1};
        c = (c << 6) | (t & 0x3F);
    }
    return {c, n};
}

/// The embeddings, overrides and isolates that would reorder the text around an outside text.
bool isBidiControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

/// Control characters draw as boxes or break the line where nobody asked; the reordering marks of another player
/// would turn the texts around theirs.
bool isDropped(char32_t c) { return (c < 0x20 && c != '\n') || (c >= 0x7F && c <= 0x9F) || isBidiControl(c); }

// Tests whole ranges of code points; one match among the kept characters is enough for
// `escapeOutside` to set the text apart.
bool isRightToLeft(char32_t c) {
    return c == 0x200F || (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

/// Escapes an outside text; with `oneLine`, line breaks and tabs become spaces and at most `maxChars` characters
/// are kept.
std::string escapeOutside(std::string_view text, bool oneLine, size_t maxChars) {
    std::string out;
    out.reserve(text.size() + 8);
    // `rtl` is only noted in the loop and the isolating marks are added after it, because
    // `isDropped` would take them out. For the same reason the text cannot bring a mark that ends
    // its isolation early.
    bool rtl = false, cut = false;
    size_t chars = 0;
    for (size_t i = 0; i < text.size();) {
        auto [c, n] = codePointAt(text, i);
        // A real U+FFFD is three bytes long, so a length of 1 means a broken byte, which is
        // replaced to keep the output valid UTF-8.
        std::string_view piece = c == 0xFFFD && n == 1 ? std::string_view("\xEF\xBF\xBD") : text.substr(i, n);
        i += n;
        // Must come before the drop test, which would remove tabs and carriage returns. On one
        // line "a\r\nb" becomes "a b": the first break turns into a space and the second is
        // skipped after it.
        if (c == '\t' || (oneLine && (c == '\n' || c == '\r'))) {
            if (oneLine && (out.empty() || out.back() == ' ')) continue;
            c = ' ';
            piece = " ";
        }
        if (isDropped(c)) continue;
        // Tested only when another character is about to be kept, so a text of exactly `maxChars`
        // characters is not cut. Dropped characters do not count, and an escaped "<" counts once,
        // not as its four bytes.
        if (oneLine && chars == maxChars) {
            cut = true;
            break;
        }
        ++chars;
        rtl = rtl || isRightToLeft(c);
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += piece;
    }
    // Trailing spaces go before the ellipsis is added, so it follows the last word directly.
    if (oneLine) {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        if (cut) out += "\xE2\x80\xA6";
    }
    // A text in a right-to-left script is set apart, so that it runs its own way without turning its neighbours.
    if (rtl) out = "\xE2\x81\xA8" + out + "\xE2\x81\xA9";
    return out;
}

}  // namespace

// The limit is read only in the one-line case, so the 0 here does not cut anything.
std::string escape(std::string_view text) { return escapeOutside(text, false, 0); }

std::string escapeLine(std::string_view text, size_t maxChars) { return escapeOutside(text, true, maxChars); }

std::string withoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto [c, n] = codePointAt(text, i);
        // Unlike `escape`, this drops tabs instead of turning them into spaces, and passes a
        // broken byte through unchanged.
        if (!isDropped(c)) out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

void defineStyle(const std::string& name, std::string open, std::string close) {
    // Defining a name again replaces its markup for texts parsed from then on.
    styles()[name] = {std::move(open), std::move(close)};
}

std::optional<Color> parseColor(std::string_view text) {
    text = unquote(text);
    static const std::map<std::string, uint32_t, std::less<>> names = {
        {"white", 0xffffff},  {"black", 0x000000},  {"red", 0xff0000},    {"green", 0x00ff00}, {"blue", 0x0000ff},
        {"yellow", 0xffff00}, {"orange", 0xff8000}, {"purple", 0xa020f0}, {"grey", 0x808080},  {"gray", 0x808080}};
    if (auto it = names.find(lower(text)); it != names.end()) return Color::hex(it->second);
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    // Checked up front because `from_chars` would stop at a bad digit and still report the digits
    // before it as a number.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    uint32_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v, 16);
    // The length picks the form; any other count, including none after the "#", is refused.
    switch (text.size()) {
        case 3: {
            // Multiplying by 17 doubles a hex digit: "#f80" gives 15, 8 and 0, which become 255,
            // 136 and 0, the same as "#ff8800".
            uint32_t r = (v >> 8) & 15, g = (v >> 4) & 15, b = v & 15;
            return Color::hex((r * 17) << 16 | (g * 17) << 8 | (b * 17));
        }
        case 6:
            return Color::hex(v);
        case 8:
            // The last two digits are the alpha: "#ff000080" is 0xff0000 at 128/255, about half.
            return Color::hex(v >> 8, static_cast<float>(v & 255) / 255.f);
        default:
            return std::nullopt;
    }
}

}  // namespace engine::markup
