#pragma once
#include <boost/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

namespace json = boost::json;

/// The object under `key`, made (or replaced) when it is absent or not an object.
json::object& objectAt(json::object& parent, std::string_view key);
/// The array under `key`, made (or replaced) when it is absent or not an array.
json::array& arrayAt(json::object& parent, std::string_view key);

/// A whole number read leniently, as the client writes it: integers, fractions (cut) and decimal texts.
int64_t intOf(const json::value& value, int64_t fallback = 0);
int64_t intAt(const json::object& parent, std::string_view key, int64_t fallback = 0);
std::string textAt(const json::object& parent, std::string_view key, std::string_view fallback = {});

/// The pieces of a list between `sep`s, empty ones left out ("3 5  8" gives "3", "5" and "8").
std::vector<std::string> piecesOf(std::string_view text, char sep = ' ');
/// Whether two texts are the same but for the case of their ASCII letters.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
/// Whether a space-separated list of ids holds `id`.
bool listsId(std::string_view list, int64_t id);
/// The list with `id` added at its end, when it does not hold it yet.
std::string withListedId(std::string_view list, int64_t id);

/// A positive checksum of a text, stable across runs and machines.
int64_t checksumOf(std::string_view text);

}  // namespace sandbox
