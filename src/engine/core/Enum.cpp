/*
 * Reads the text of an enumeration's declaration into parallel lists of names and values, then
 * looks members up in them. Parsing also builds a hash table over the names that ignores ASCII
 * letter case. Exact names and values are found by scanning the lists, so the first declared match
 * wins.
 */
#include "engine/core/Enum.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
/// A hash that letter case does not change: the bit that tells the cases of an ASCII letter apart is set in every
/// byte, which other characters only share with their own kind.
size_t anyCaseHash(std::string_view s) {
    size_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ (static_cast<unsigned char>(c) | 0x20u)) * 1099511628211ull;
    return h;
}
bool equalsAnyCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a == b) return true;  // names in tables are nearly always written as declared
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}
// Ends the program, so parsing needs no failure result.
[[noreturn]] void bad(std::string_view type, std::string_view item) {
    Log::e("enumeration {}: cannot read member '{}'", type, item);
    std::abort();
}
}  // namespace

EnumInfo EnumInfo::parse(std::string_view typeName, std::string_view decl) {
    EnumInfo info;
    info.typeName = typeName;
    // Members without a value count on from the one before: "A, B = 0x10, C" gives 0, 16 and 17.
    long long next = 0;
    while (!decl.empty()) {
        auto comma = decl.find(',');
        auto item = trim(decl.substr(0, comma));
        decl = comma == std::string_view::npos ? std::string_view{} : decl.substr(comma + 1);
        // Lets a declaration end in a comma.
        if (item.empty()) continue;
        auto eq = item.find('=');
        auto name = trim(item.substr(0, eq));
        if (eq != std::string_view::npos) {
            auto text = trim(item.substr(eq + 1));
            bool negative = !text.empty() && text.front() == '-';
            // Sign and prefix come off by hand because `from_chars` takes no "0x"; "-0x10" is read
            // as 16 and negated below.
            if (negative) text.remove_prefix(1);
            int base = 10;
            if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
                base = 16;
                text.remove_prefix(2);
            }
            long long v = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, base);
            // The whole text must be one number; an empty value, an expression or another member's
            // name is refused.
            if (ec != std::errc{} || p != text.data() + text.size()) bad(typeName, item);
            next = negative ? -v : v;
        }
        info.names.emplace_back(name);
        info.values.push_back(next++);
    }
    // A power of two lets a mask wrap the probe, and at least twice the names leaves empty slots
    // to end it: 5 names get 16 slots.
    size_t slots = 8;
    while (slots < 2 * info.names.size()) slots *= 2;
    info.anyCaseSlots.assign(slots, 0);
    for (size_t i = 0; i < info.names.size(); ++i)
        for (size_t at = anyCaseHash(info.names[i]) & (slots - 1);; at = (at + 1) & (slots - 1)) {
            unsigned& slot = info.anyCaseSlots[at];
            if (slot == 0) {
                // Stored as place plus one, since 0 marks an empty slot.
                slot = static_cast<unsigned>(i + 1);
                break;
            }
            if (equalsAnyCase(info.names[slot - 1], info.names[i])) break;  // the earlier member keeps the name
        }
    return info;
}

std::optional<long long> EnumInfo::valueOf(std::string_view name) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return values[i];
    return std::nullopt;
}

std::optional<long long> EnumInfo::valueOfAnyCase(std::string_view name) const {
    // An info not made by `parse` may have no table, and the mask below needs at least one slot.
    if (anyCaseSlots.empty()) return std::nullopt;
    size_t mask = anyCaseSlots.size() - 1;
    for (size_t at = anyCaseHash(name) & mask; anyCaseSlots[at] != 0; at = (at + 1) & mask)
        if (equalsAnyCase(names[anyCaseSlots[at] - 1], name)) return values[anyCaseSlots[at] - 1];
    return std::nullopt;
}

const std::string* EnumInfo::nameOf(long long value) const {
    // Of members sharing a value, the first declared gives the name.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == value) return &names[i];
    return nullptr;
}

}  // namespace engine
