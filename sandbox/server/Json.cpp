/*
 * Reads and edits loosely typed JSON and the separated id lists kept in it as text. The readers
 * leave their input alone and give a fallback for what they cannot use, while objectAt and arrayAt
 * change the parent so that the caller has a container to write to. The id list functions compare
 * whole pieces as cut by piecesOf.
 */
#include "server/Json.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace sandbox {

// A value of another kind under the key is lost, null included. The reference points into the
// parent, so adding further keys to the parent may invalidate it.
json::object& objectAt(json::object& parent, std::string_view key) {
    auto& slot = parent[key];
    if (!slot.is_object()) slot = json::object{};
    return slot.as_object();
}

json::array& arrayAt(json::object& parent, std::string_view key) {
    auto& slot = parent[key];
    if (!slot.is_array()) slot = json::array{};
    return slot.as_array();
}

int64_t intOf(const json::value& value, int64_t fallback) {
    switch (value.kind()) {
        case json::kind::int64:
            return value.get_int64();
        case json::kind::uint64:
            // A number above the signed maximum wraps to a negative one.
            return static_cast<int64_t>(value.get_uint64());
        case json::kind::double_:
            return static_cast<int64_t>(value.get_double());
        case json::kind::bool_:
            return value.get_bool() ? 1 : 0;
        case json::kind::string: {
            auto text = value.get_string();
            int64_t out = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
            // The whole text must be a number that fits: "12" gives 12, but "12a", " 12", "+12"
            // and an empty text give the fallback.
            return ec == std::errc{} && end == text.data() + text.size() ? out : fallback;
        }
        default:
            return fallback;
    }
}

int64_t intAt(const json::object& parent, std::string_view key, int64_t fallback) {
    auto* v = parent.if_contains(key);
    return v ? intOf(*v, fallback) : fallback;
}

// Null counts as absent, and any other value that is not a string comes back as its JSON text, so
// the number 7 reads as "7".
std::string textAt(const json::object& parent, std::string_view key, std::string_view fallback) {
    auto* v = parent.if_contains(key);
    if (!v) return std::string(fallback);
    if (v->is_string()) return std::string(v->get_string());
    if (v->is_null()) return std::string(fallback);
    return json::serialize(*v);
}

std::vector<std::string> piecesOf(std::string_view text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.emplace_back(text.substr(start, end - start));
        // Steps past the separator; after the last piece this is size + 1, which ends the loop.
        start = end + 1;
    }
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Compares whole pieces rather than searching the text, so 1 is not found in "12 31".
bool listsId(std::string_view list, int64_t id) {
    auto pieces = piecesOf(list);
    return std::find(pieces.begin(), pieces.end(), std::to_string(id)) != pieces.end();
}

std::string withListedId(std::string_view list, int64_t id) {
    if (listsId(list, id)) return std::string(list);
    std::string needle = std::to_string(id);
    return list.empty() ? needle : std::string(list) + " " + needle;
}

int64_t checksumOf(std::string_view text) {
    uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    // Unsigned bytes keep the sum the same where plain char is signed, as for UTF-8 text.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    // Keep it positive and below 2^53, so that a client reading it as a double loses nothing.
    return static_cast<int64_t>(hash % 9007199254740881ULL) + 1;
}

}  // namespace sandbox
