/*
 * Parses JSON text into a Boost.JSON tree and hands out light handles, each a node pointer that
 * normally comes with a share in the document that owns it. Lookups return further handles into
 * the same tree, and the `as` conversions read a node leniently, going through `fail` when it does
 * not fit. The record reader fills plain structs by field offset and falls back on those same
 * conversions. The builder grows a separate tree that can be changed, which `build` copies into a
 * document of its own, and one writer serves the dumps of both sides.
 */
#include "engine/json/Json.h"
#include "engine/json/JsonQuote.h"
#include "engine/json/JsonRecord.h"

#include <fmt/format.h>
#include <boost/json.hpp>
#include <boost/json/basic_parser_impl.hpp>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Checked.h"
#include "engine/core/Error.h"

namespace bj = boost::json;

namespace engine {
namespace detail {
// Owned jointly by the handles into it. Their node pointers aim inside `root`, so it must not
// change once handles exist.
struct JsonDoc {
    bj::value root;
};
// The tree of a builder, still open to change and possibly moved into a larger tree once nobody
// else shares it.
struct JsonTree {
    bj::value v;
};
}  // namespace detail

namespace {

// Handles keep their node as an untyped pointer. The cast back needs a non-null one, so callers
// test for an absent value first.
const bj::value& val(const void* node) { return *static_cast<const bj::value*>(node); }

// The stock handler takes the library's own reading of numbers with a fraction, which can be one unit in the last
// place off. Table values must be read exactly as written, so this one reads those again from their text.
struct ExactHandler {
    static constexpr std::size_t max_object_size = bj::object::max_size();
    static constexpr std::size_t max_array_size = bj::array::max_size();
    static constexpr std::size_t max_key_size = bj::string::max_size();
    static constexpr std::size_t max_string_size = bj::string::max_size();

    // Finished values pile up here, children before their parent; the end of an array or object
    // then folds the top `n` entries into one.
    bj::value_stack st;
    // The text of the number being read. It must be empty again after each number, or the next one
    // would be read with old digits in front.
    std::string number;

    explicit ExactHandler(bj::storage_ptr sp) : st(std::move(sp)) {}

    bool on_document_begin(bj::error_code&) { return true; }
    bool on_document_end(bj::error_code&) { return true; }
    bool on_object_begin(bj::error_code&) { return true; }
    bool on_object_end(std::size_t n, bj::error_code&) {
        st.push_object(n);
        return true;
    }
    bool on_array_begin(bj::error_code&) { return true; }
    bool on_array_end(std::size_t n, bj::error_code&) {
        st.push_array(n);
        return true;
    }
    // Long or escaped keys and strings can arrive in pieces. The pieces collect on the stack, and
    // the closing `push_key` or `push_string` joins them with the last one.
    bool on_key_part(bj::string_view s, std::size_t, bj::error_code&) {
        st.push_chars(s);
        return true;
    }
    bool on_key(bj::string_view s, std::size_t, bj::error_code&) {
        st.push_key(s);
        return true;
    }
    bool on_string_part(bj::string_view s, std::size_t, bj::error_code&) {
        st.push_chars(s);
        return true;
    }
    bool on_string(bj::string_view s, std::size_t, bj::error_code&) {
        st.push_string(s);
        return true;
    }
    bool on_number_part(bj::string_view s, bj::error_code&) {
        number.append(s.data(), s.size());
        return true;
    }
    // Integers are exact as the parser reads them, so the collected text is simply dropped.
    bool on_int64(std::int64_t i, bj::string_view, bj::error_code&) {
        number.clear();
        st.push_int64(i);
        return true;
    }
    bool on_uint64(std::uint64_t u, bj::string_view, bj::error_code&) {
        number.clear();
        st.push_uint64(u);
        return true;
    }
    // `s` is just the last piece of the number, so it is appended before the whole text is read
    // again. If that reading fails, for instance on a value too large for a double, the parser's
    // own value stands.
    bool on_double(double d, bj::string_view s, bj::error_code&) {
        number.append(s.data(), s.size());
        double exact = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), exact);
        if (ec == std::errc{} && end == number.data() + number.size()) d = exact;
        number.clear();
        st.push_double(d);
        return true;
    }
    bool on_bool(bool b, bj::error_code&) {
        st.push_bool(b);
        return true;
    }
    bool on_null(bj::error_code&) {
        st.push_null();
        return true;
    }
    // The parser requires these two of its handler; with the options used here comments are a
    // syntax error.
    bool on_comment_part(bj::string_view, bj::error_code&) { return true; }
    bool on_comment(bj::string_view, bj::error_code&) { return true; }
};

std::string where(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Strips just the four blanks that JSON itself knows. The result is a view into the same text.
std::string_view trimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads a whole text as an integer, or nothing: " +12 " gives 12, while "12.5", "12a" and a value
// beyond 64 bits give none. `from_chars` takes no plus sign, so it is removed by hand, and "+-5"
// is refused because the minus would otherwise be accepted.
std::optional<int64_t> parseInteger(std::string_view s) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '-') return std::nullopt;
    }
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The counterpart for fractions, with the same rule that nothing may be left over. Reading
// straight into `F` rounds a float once, not first to double and then again.
template <class F>
std::optional<F> parseReal(std::string_view s) {
    s = trimmed(s);
    bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    // Only plain decimal numbers: no "inf", "nan" or a second sign.
    std::string_view digits = !plus && !s.empty() && s.front() == '-' ? s.substr(1) : s;
    // `from_chars` would accept words such as "inf", so the first character after the sign must be
    // a digit or a point: ".5" and "-3e2" pass, "-inf" does not.
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return std::nullopt;
    F v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The fewest digits that read back as the same double, so 0.1 stays "0.1" and a whole value such
// as 2 has no fraction.
std::string shortest(double d) { return fmt::format("{}", d); }

// Adds the quotes and escapes what JSON forbids inside them. Bytes from 0x80 up are copied as they
// are, so UTF-8 text stays readable.
void writeText(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                // The cast matters where `char` is signed: bytes of UTF-8 sequences would be
                // negative there and be taken for control characters.
                if (static_cast<unsigned char>(c) < 0x20)
                    out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
                else
                    out += c;
        }
    }
    out += '"';
}

// Writes without blanks, in stored order, and calls itself for each level of nesting.
void write(std::string& out, const bj::value& v) {
    switch (v.kind()) {
        case bj::kind::null:
            out += "null";
            break;
        case bj::kind::bool_:
            out += v.get_bool() ? "true" : "false";
            break;
        case bj::kind::int64:
            out += std::to_string(v.get_int64());
            break;
        case bj::kind::uint64:
            out += std::to_string(v.get_uint64());
            break;
        case bj::kind::double_: {
            double d = v.get_double();
            // JSON has no way to write infinity or NaN.
            if (!std::isfinite(d)) {
                out += "null";
                break;
            }
            // The double 3 comes out as "3" and is written "3.0"; without that it would be parsed
            // as an integer and change its kind.
            auto s = shortest(d);
            // Keep a number with a fraction one when it is read back.
            if (s.find_first_of(".e") == std::string::npos) s += ".0";
            out += s;
            break;
        }
        case bj::kind::string:
            writeText(out, v.get_string());
            break;
        case bj::kind::array: {
            out += '[';
            bool first = true;
            for (auto& e : v.get_array()) {
                if (!first) out += ',';
                first = false;
                write(out, e);
            }
            out += ']';
            break;
        }
        case bj::kind::object: {
            out += '{';
            bool first = true;
            for (auto& m : v.get_object()) {
                if (!first) out += ',';
                first = false;
                writeText(out, m.key());
                out += ':';
                write(out, m.value());
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

// ---- reading ----

std::optional<Json> Json::tryParse(std::string_view text, std::string* error) {
    // Nesting deeper than 512 is a parse error, which also limits how deep `write` recurses on a
    // parsed document.
    bj::parse_options options;
    options.max_depth = 512;
    // The monotonic resource serves only the parser's working stack, and goes with the parser. The stack is never
    // reset with a resource of its own, so the document's nodes are taken from the default heap, each on its own.
    bj::basic_parser<ExactHandler> parser(options, bj::make_shared_resource<bj::monotonic_resource>());
    bj::error_code ec;
    // The false says that no more text follows, so a document cut short is an error. The parser
    // stops after one complete value; for "1 2" it leaves the 2 unread, which the next line turns
    // into an error as well.
    size_t used = parser.write_some(false, text.data(), text.size(), ec);
    if (!ec && used < text.size()) ec = bj::error::extra_data;
    if (ec) {
        if (error) *error = "JSON: " + ec.message() + " at " + where(text, used);
        return std::nullopt;
    }
    auto doc = std::make_shared<detail::JsonDoc>();
    doc->root = parser.handler().st.release();
    // The address is taken before `doc` is moved from. Moving the shared pointer leaves the
    // document where it is, so the address stays right.
    const void* node = &doc->root;
    return Json(std::move(doc), node);
}

Json Json::orEmpty() const {
    static const Json empty = parse("[]");
    return exists() ? *this : empty;
}

// For callers that cannot go on without the document: the message of `tryParse`, with line and
// column, goes to `fail`.
Json Json::parse(std::string_view text) {
    std::string error;
    auto json = tryParse(text, &error);
    if (!json) fail(error);
    return *json;
}

// A handle without a node is `Absent`, which differs from a `Null` written in the text. Signed and
// unsigned nodes are both `Integer`, since the unsigned form can hold values too large for the
// signed one.
JsonKind Json::kind() const {
    if (!_node) return JsonKind::Absent;
    switch (val(_node).kind()) {
        case bj::kind::null:
            return JsonKind::Null;
        case bj::kind::bool_:
            return JsonKind::Bool;
        case bj::kind::int64:
        case bj::kind::uint64:
            return JsonKind::Integer;
        case bj::kind::double_:
            return JsonKind::Double;
        case bj::kind::string:
            return JsonKind::Text;
        case bj::kind::array:
            return JsonKind::Array;
        case bj::kind::object:
            return JsonKind::Object;
    }
    return JsonKind::Null;
}

// A missing key gives an absent handle, but looking into something that is not an object fails. A
// chain of two lookups therefore fails at the second when the first key is missing.
Json Json::operator[](std::string_view key) const {
    if (!isObject()) fail(fmt::format("JSON: looked up \"{}\" in {}", key, describe()));
    auto* found = val(_node).get_object().if_contains(bj::string_view(key.data(), key.size()));
    return found ? Json(_doc, found) : Json();
}

// Fails only for a missing key; one that is present with the value null is returned.
Json Json::at(std::string_view key) const {
    Json found = (*this)[key];
    if (found.isAbsent()) fail(fmt::format("JSON: missing key \"{}\"", key));
    return found;
}

// Answers false for anything but an object, where `operator[]` would fail.
bool Json::contains(std::string_view key) const {
    return isObject() && val(_node).get_object().contains(bj::string_view(key.data(), key.size()));
}

// In an array of 3, indices 0 to 2 pass and -1 or 3 fail. When `representable` is false the index
// is refused whatever its value.
Json Json::element(long long index, bool representable) const {
    if (!isArray()) fail(fmt::format("JSON: took element {} of {}", index, describe()));
    auto& array = val(_node).get_array();
    if (!representable || index < 0 || static_cast<size_t>(index) >= array.size())
        fail(fmt::format("JSON: element {} outside an array of {}", index, array.size()));
    return Json(_doc, &array[static_cast<size_t>(index)]);
}

// Checks neither the kind nor the range: the node must be an array and `i` below `size()`. The
// same holds for `memberAt` and objects.
Json Json::elementAt(size_t i) const { return Json(_doc, &val(_node).get_array()[i]); }

// Members count in stored order. The key is a view into the document, which the handle returned
// beside it shares.
JsonMember Json::memberAt(size_t i) const {
    auto& m = *(val(_node).get_object().begin() + static_cast<std::ptrdiff_t>(i));
    return {std::string_view(m.key().data(), m.key().size()), Json(_doc, &m.value())};
}

// Counts elements or members; a text has no size here and fails like a number.
size_t Json::size() const {
    if (isArray()) return val(_node).get_array().size();
    if (isObject()) return val(_node).get_object().size();
    fail("JSON: asked the size of " + describe());
}

// Takes numbers, booleans and texts that hold an integer. Each branch that cannot deliver records
// its reason in `why` and falls through to the one failure at the end.
int64_t Json::asInt64() const {
    const char* why = "is not a number";
    if (_node) {
        auto& v = val(_node);
        switch (v.kind()) {
            case bj::kind::bool_:
                return v.get_bool() ? 1 : 0;
            case bj::kind::int64:
                return v.get_int64();
            case bj::kind::uint64:
                // An unsigned value above the signed maximum would turn negative in the cast.
                if (v.get_uint64() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                    return static_cast<int64_t>(v.get_uint64());
                why = "is out of range";
                break;
            case bj::kind::double_:
                // 2 to the power 63 is the first double past the signed range, so it must be
                // refused before rounding. NaN fails the comparison and is refused too.
                if (std::abs(v.get_double()) < 0x1p63) return checkedRound<int64_t>(v.get_double());
                why = "is out of range";
                break;
            case bj::kind::string:
                if (auto n = parseInteger(v.get_string())) return *n;
                why = "holds no integer";
                break;
            default:
                break;
        }
    }
    fail(fmt::format("JSON: {} {} for a 64-bit integer", describe(), why));
}

// A double has its own path so that its range is tested before rounding; the rest goes through
// `asInt64` and is then narrowed. The number 2.5 is thus rounded, while the text "2.5" fails
// because it holds no integer.
int Json::asInt() const {
    if (isDouble()) {
        double d = val(_node).get_double();
        if (std::abs(d) < 0x1p31) return checkedRound<int>(d);
    } else {
        int64_t n = asInt64();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
    }
    fail(fmt::format("JSON: {} is out of range for an integer", describe()));
}

double Json::asDouble() const {
    if (_node) {
        auto& v = val(_node);
        switch (v.kind()) {
            case bj::kind::bool_:
                return v.get_bool() ? 1 : 0;
            case bj::kind::int64:
                // Integers beyond 2 to the power 53 may be rounded here, since a double cannot
                // hold each of them.
                return static_cast<double>(v.get_int64());
            case bj::kind::uint64:
                return static_cast<double>(v.get_uint64());
            case bj::kind::double_:
                return v.get_double();
            case bj::kind::string:
                if (auto d = parseReal<double>(v.get_string())) return *d;
                break;
            default:
                break;
        }
    }
    fail(fmt::format("JSON: {} is not a number", describe()));
}

// A text is parsed as a float directly, to be rounded once. Numbers go through double, and one
// beyond the largest float is refused, not turned into infinity.
float Json::asFloat() const {
    if (isText()) {
        if (auto f = parseReal<float>(text())) return *f;
        fail(fmt::format("JSON: {} is not a number", describe()));
    }
    double d = asDouble();
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        fail(fmt::format("JSON: {} is out of range for a float", describe()));
    return static_cast<float>(d);
}

// Numbers count as true unless zero. A text must spell true or false, in any letter case and with
// blanks around it allowed, so the text "1" fails although the number 1 is true.
bool Json::asBool() const {
    if (_node) {
        auto& v = val(_node);
        switch (v.kind()) {
            case bj::kind::bool_:
                return v.get_bool();
            case bj::kind::int64:
                return v.get_int64() != 0;
            case bj::kind::uint64:
                return v.get_uint64() != 0;
            case bj::kind::double_:
                return v.get_double() != 0;
            case bj::kind::string: {
                auto s = trimmed(v.get_string());
                // Lowers just the text, so `word` has to be given in lower case. Passing both ends
                // makes a difference in length a mismatch.
                auto is = [&](std::string_view word) {
                    return std::equal(s.begin(), s.end(), word.begin(), word.end(),
                                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
                };
                if (is("true")) return true;
                if (is("false")) return false;
                break;
            }
            default:
                break;
        }
    }
    fail(fmt::format("JSON: {} is not a boolean", describe()));
}

// Null gives no text, while an absent value, an array or an object fails. The forms differ from
// `dump`: booleans are capitalised, and a double of 2 reads "2" where `dump` writes "2.0".
std::optional<std::string> Json::asNullableText() const {
    if (_node) {
        auto& v = val(_node);
        switch (v.kind()) {
            case bj::kind::null:
                return std::nullopt;
            case bj::kind::bool_:
                return std::string(v.get_bool() ? "True" : "False");
            case bj::kind::int64:
                return std::to_string(v.get_int64());
            case bj::kind::uint64:
                return std::to_string(v.get_uint64());
            case bj::kind::double_:
                return shortest(v.get_double());
            case bj::kind::string:
                return std::string(v.get_string());
            default:
                break;
        }
    }
    fail(fmt::format("JSON: {} is not a text", describe()));
}

std::string Json::asText() const {
    auto s = asNullableText();
    if (!s) fail("JSON: null is not a text");
    // The string sits inside the optional, so it needs the explicit move to leave without a copy.
    return std::move(*s);
}

// Unlike `asText` this converts nothing, so a number fails. The view points into the document and
// is good only while some handle keeps that alive.
std::string_view Json::text() const {
    if (!isText()) fail(fmt::format("JSON: {} is not a text", describe()));
    auto& s = val(_node).get_string();
    return {s.data(), s.size()};
}

std::string jsonQuote(std::string_view text) {
    std::string out;
    writeText(out, text);
    return out;
}

// An absent value gives an empty string, a null node the word null.
std::string Json::dump() const {
    std::string out;
    if (_node) write(out, val(_node));
    return out;
}

// Names a value for error messages and keeps it short: arrays and objects show only their size,
// long texts only their start.
std::string Json::describe() const {
    if (!_node) return "an absent value";
    auto& v = val(_node);
    switch (v.kind()) {
        case bj::kind::null:
            return "null";
        case bj::kind::bool_:
            return v.get_bool() ? "true" : "false";
        case bj::kind::int64:
        case bj::kind::uint64:
        case bj::kind::double_:
            return "the number " + dump();
        case bj::kind::string: {
            std::string_view s(v.get_string().data(), v.get_string().size());
            // At most 40 bytes are shown, and the cut moves back off UTF-8 continuation bytes so
            // that no character is split. If a three-byte character starts at byte 39, byte 40 is
            // a continuation, the cut goes to 39 and the character is left out.
            size_t cut = std::min<size_t>(s.size(), 40);
            while (cut > 0 && cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
            std::string shown;
            writeText(shown, s.substr(0, cut));
            return "the text " + shown + (cut < s.size() ? "..." : "");
        }
        case bj::kind::array:
            return fmt::format("an array of {}", v.get_array().size());
        case bj::kind::object:
            return fmt::format("an object of {} keys", v.get_object().size());
    }
    return "?";
}

// An absent value equals only another absent one, not null. Present values compare by content, so
// handles into different documents can be equal.
bool operator==(const Json& a, const Json& b) {
    if (!a._node || !b._node) return a._node == b._node;
    return val(a._node) == val(b._node);
}

// ---- records ----

namespace {

/// Whether two keys are the same. The keys of the tables are a few letters long, so they are compared here a word at
/// a time (the last word overlapping the one before) rather than by a call to the library's comparison, which costs
/// more than the bytes at this size.
bool sameKey(std::string_view a, std::string_view b) {
    size_t n = a.size();
    if (n != b.size()) return false;
    const char* p = a.data();
    const char* q = b.data();
    // `word` is passed for its type alone, which sets how many bytes are compared. Copying through
    // `memcpy` allows reads at addresses that are not aligned.
    auto differ = [&](size_t at, auto word) {
        decltype(word) x, y;
        std::memcpy(&x, p + at, sizeof x);
        std::memcpy(&y, q + at, sizeof y);
        return x != y;
    };
    if (n >= 8) {
        // For 11 bytes the loop compares bytes 0 to 7 and the last word bytes 3 to 10. For exactly
        // 8 the loop does not run and the last word covers the key.
        for (size_t at = 0; at + 8 < n; at += 8)
            if (differ(at, uint64_t{})) return false;
        return !differ(n - 8, uint64_t{});
    }
    // Two overlapping words cover 4 to 7 bytes: for 6 they are bytes 0 to 3 and 2 to 5. Shorter
    // keys go byte by byte, and two empty ones are equal.
    if (n >= 4) return !differ(0, uint32_t{}) && !differ(n - 4, uint32_t{});
    for (size_t at = 0; at < n; ++at)
        if (p[at] != q[at]) return false;
    return true;
}

// Nothing is checked here: the offset must be that of a real `T` in the record, as the field table
// states it.
template <class T>
T& slotAt(unsigned char* record, ptrdiff_t offset) {
    return *reinterpret_cast<T*>(record + offset);
}

/// Stores the enumeration member that `name` names, as it stands, into an `Enum` field; false when it names none
/// that way (a name with blanks around it, a number), which the field's own conversion then reads.
bool storeMember(const JsonRecordReader::Field& field, unsigned char* record, const bj::string& name) {
    // The empty test comes first because `front` and `back` need a character. The casts keep bytes
    // from 0x80 up from counting as blanks where `char` is signed.
    if (name.empty() || static_cast<unsigned char>(name.front()) <= ' ' ||
        static_cast<unsigned char>(name.back()) <= ' ')
        return false;
    auto value = field.names->valueOfAnyCase(std::string_view(name.data(), name.size()));
    if (!value) return false;
    unsigned char* at = record + field.offset;
    // The store is exactly as wide as the field, so its neighbours in the record are not
    // overwritten. Any other width reports false and leaves the value to the hook.
    switch (field.size) {
        case 1:
            slotAt<uint8_t>(at, 0) = static_cast<uint8_t>(*value);
            return true;
        case 2:
            slotAt<uint16_t>(at, 0) = static_cast<uint16_t>(*value);
            return true;
        case 4:
            slotAt<uint32_t>(at, 0) = static_cast<uint32_t>(*value);
            return true;
        case 8:
            slotAt<uint64_t>(at, 0) = static_cast<uint64_t>(*value);
            return true;
    }
    return false;
}

}  // namespace

// The order of the list is the order in which fields are filled, and a position in it is the index
// handed to the hook.
JsonRecordReader::JsonRecordReader(std::vector<Field> fields) : _fields(std::move(fields)) {}

// A plain scan in list order. `kNoField` marks a key that the record does not know, and `read`
// skips such members.
uint32_t JsonRecordReader::fieldOf(std::string_view key) const {
    for (size_t i = 0; i < _fields.size(); ++i)
        if (sameKey(_fields[i].key, key)) return static_cast<uint32_t>(i);
    return kNoField;
}

// Fills the fields that the object has and leaves the others as they were. `_places` and
// `_memberOf` belong to the reader and are rewritten by each call, so its own hook must not call
// `read` on it, nor may two threads use it at once.
void JsonRecordReader::read(const Json& object, void* record, Hook other, void* context) {
    if (!object.isObject()) fail("a record expected, found " + object.describe());
    auto* base = static_cast<unsigned char*>(record);
    const bj::object& members = val(object.node()).get_object();
    // First the member of each field, then the fields in their own order: a value that fails stops the fill at its
    // field, so the fields listed before it hold their new values and those after it their old ones, whatever order
    // the record writes its keys in.
    _memberOf.assign(_fields.size(), kNoField);
    // `_places` remembers, per position, the key last seen there and its field. When the next
    // record writes the same keys in the same order, each member costs one comparison instead of a
    // scan of the fields; a key that differs replaces the entry.
    uint32_t i = 0;
    for (const bj::key_value_pair& m : members) {
        std::string_view key(m.key().data(), m.key().size());
        if (i == _places.size())
            _places.push_back({std::string(key), fieldOf(key)});
        else if (!sameKey(_places[i].key, key))
            _places[i] = {std::string(key), fieldOf(key)};
        if (uint32_t index = _places[i].field; index != kNoField) _memberOf[index] = i;
        ++i;
    }
    // Stays null until the first field is reached, which tells the handler below whether there is
    // a key to name.
    const Field* field = nullptr;
    try {
        for (uint32_t index = 0; index < _fields.size(); ++index) {
            uint32_t at = _memberOf[index];
            if (at == kNoField) continue;
            field = &_fields[index];
            const bj::value& v = members.begin()[at].value();
            // The values as the tables write them are stored here; any other goes through the handle's conversion,
            // which gives the same result for these.
            Json handle;
            // Only the node is set, without a share in the document, so the handle is valid just
            // as long as `object` keeps the tree alive. A hook must not store it.
            handle._node = &v;
            switch (field->slot) {
                case Slot::Int: {
                    int& out = slotAt<int>(base, field->offset);
                    // The range test comes before the narrowing; doubles, booleans, texts and
                    // integers outside the range take the slower `asInt`, which converts or fails.
                    if (v.is_int64() && v.get_int64() >= INT_MIN && v.get_int64() <= INT_MAX)
                        out = static_cast<int>(v.get_int64());
                    else
                        out = handle.asInt();
                    break;
                }
                case Slot::Int64:
                    slotAt<int64_t>(base, field->offset) = v.is_int64() ? v.get_int64() : handle.asInt64();
                    break;
                case Slot::Float: {
                    float& out = slotAt<float>(base, field->offset);
                    // NaN and values beyond the float range fail this test and go to `asFloat`.
                    // Integers pass through double on the way, as they do there, so both paths
                    // round alike.
                    if (v.is_double() && std::abs(v.get_double()) <= std::numeric_limits<float>::max())
                        out = static_cast<float>(v.get_double());
                    else if (v.is_int64())
                        out = static_cast<float>(static_cast<double>(v.get_int64()));
                    else
                        out = handle.asFloat();
                    break;
                }
                case Slot::Bool:
                    slotAt<bool>(base, field->offset) = v.is_bool() ? v.get_bool() : handle.asBool();
                    break;
                case Slot::Text: {
                    auto& out = slotAt<std::string>(base, field->offset);
                    // Assigning can reuse the memory the string already has. A null is stored as
                    // an empty text here, while a `NullableText` field keeps the two apart.
                    if (v.is_string())
                        out.assign(v.get_string().data(), v.get_string().size());
                    else
                        out = handle.asNullableText().value_or("");
                    break;
                }
                case Slot::NullableText: {
                    auto& out = slotAt<std::optional<std::string>>(base, field->offset);
                    if (v.is_string())
                        out.emplace(v.get_string().data(), v.get_string().size());
                    else
                        out = handle.asNullableText();
                    break;
                }
                case Slot::Enum:
                    // A name that is not found, a number or any other value goes to the hook, just
                    // as an `Other` field does.
                    if (v.is_string() && storeMember(*field, base, v.get_string())) break;
                    other(context, index, handle);
                    break;
                case Slot::Other:
                    other(context, index, handle);
                    break;
            }
        }
    } catch (const std::exception& e) {
        // The key is put in front of the message. When a hook reads a nested record with another
        // reader, each level adds its own, so the text shows the path from the outside in.
        if (!field) throw;
        fail("\"" + field->key + "\": " + e.what());
    }
}

// ---- building ----

JsonValue::JsonValue(float f) {
    // Infinity and NaN skip the trip through text and are kept as they are; `write` later turns
    // them into null.
    if (!std::isfinite(f)) {
        _v = static_cast<double>(f);
        return;
    }
    // Widening 0.1f directly would give 0.10000000149011612. Writing the shortest text of the
    // float, "0.1", and reading that as a double gives 0.1, so the output shows the short number.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    _v = d;
}

// Takes the tree and leaves the builder empty. A builder that was already emptied brings a null
// pointer, which is caught here and not later, when the value is used.
JsonValue::JsonValue(JsonBuilder&& b) : _v(std::move(b._tree)) {
    if (!std::get<std::shared_ptr<detail::JsonTree>>(_v)) fail("JSON: a builder was used after it was handed over");
}
// Works on a full copy, so the caller's builder stays usable and its later changes do not show up
// in this value.
JsonValue::JsonValue(const JsonBuilder& b) : _v(JsonBuilder(b)._tree) {}

struct JsonValueAccess {
    // Consumes the value and turns whichever alternative it holds into a Boost value. Nothing set
    // and an absent handle both become null, and a handle's subtree is copied because its document
    // is shared.
    static bj::value take(JsonValue&& in) {
        return std::visit(
            [](auto&& x) -> bj::value {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    return nullptr;
                else if constexpr (std::is_same_v<T, std::string>)
                    return bj::value(bj::string_view(x.data(), x.size()));
                else if constexpr (std::is_same_v<T, Json>)
                    return x.node() ? val(x.node()) : bj::value(nullptr);
                else if constexpr (std::is_same_v<T, std::shared_ptr<detail::JsonTree>>)
                    return x.use_count() == 1 ? std::move(x->v) : x->v;
                else
                    return bj::value(x);
            },
            std::move(in._v));
    }
};

namespace {
bj::value toValue(JsonValue&& in) { return JsonValueAccess::take(std::move(in)); }
}  // namespace

JsonBuilder::JsonBuilder(std::shared_ptr<detail::JsonTree> tree) : _tree(std::move(tree)) {}
// A builder that was moved from has no tree: `set`, `push` and `build` then fail, `size` gives 0
// and `dump` an empty string.
JsonBuilder::JsonBuilder(JsonBuilder&&) noexcept = default;
JsonBuilder& JsonBuilder::operator=(JsonBuilder&&) noexcept = default;
// Copies the whole tree, so the two builders change independently; a copy of an emptied builder is
// empty too.
JsonBuilder::JsonBuilder(const JsonBuilder& o)
    : _tree(o._tree ? std::make_shared<detail::JsonTree>(*o._tree) : nullptr) {}
JsonBuilder::~JsonBuilder() = default;

JsonBuilder JsonBuilder::object(std::initializer_list<std::pair<std::string_view, JsonValue>> members) {
    auto tree = std::make_shared<detail::JsonTree>();
    tree->v = bj::object();
    JsonBuilder b(std::move(tree));
    // The list hands out its elements as constants, so each value is copied into `set`. If a key
    // occurs twice the later value wins.
    for (auto& [key, value] : members) b.set(key, value);
    return b;
}

JsonBuilder JsonBuilder::array(std::initializer_list<JsonValue> elements) {
    auto tree = std::make_shared<detail::JsonTree>();
    tree->v = bj::array();
    JsonBuilder b(std::move(tree));
    for (auto& value : elements) b.push(value);
    return b;
}

// An existing key gets the new value instead of a second entry. Returning the builder itself lets
// calls be chained.
JsonBuilder& JsonBuilder::set(std::string_view key, JsonValue value) {
    if (!_tree || !_tree->v.is_object()) fail(fmt::format("JSON: set \"{}\" on something that is not an object", key));
    _tree->v.get_object().insert_or_assign(bj::string_view(key.data(), key.size()), toValue(std::move(value)));
    return *this;
}

// Appends at the end, and like `set` fails on a builder of the other kind or one already handed
// over.
JsonBuilder& JsonBuilder::push(JsonValue value) {
    if (!_tree || !_tree->v.is_array()) fail("JSON: pushed onto something that is not an array");
    _tree->v.get_array().push_back(toValue(std::move(value)));
    return *this;
}

size_t JsonBuilder::size() const {
    if (!_tree) return 0;
    // The root comes from `object` or `array`, so what is not an object is taken for an array.
    return _tree->v.is_object() ? _tree->v.get_object().size() : _tree->v.get_array().size();
}

// Copies the tree into the new document, so the builder can be changed further and built again
// without touching handles given out before.
Json JsonBuilder::build() const {
    if (!_tree) fail("JSON: a builder was used after it was handed over");
    auto doc = std::make_shared<detail::JsonDoc>();
    doc->root = _tree->v;
    const void* node = &doc->root;
    return Json(std::move(doc), node);
}

// Writes the tree directly, which spares the copy that `build` makes.
std::string JsonBuilder::dump() const {
    std::string out;
    if (_tree) write(out, _tree->v);
    return out;
}

}  // namespace engine
