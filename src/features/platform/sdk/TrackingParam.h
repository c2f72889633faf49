#pragma once
#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// One value of a tracking record's extend data, already in its JSON form: numbers as numbers, texts quoted.
class TrackingValue {
public:
    TrackingValue(const char* s) : TrackingValue(std::string(s ? s : "")) {}
    TrackingValue(std::string_view s) : TrackingValue(std::string(s)) {}
    TrackingValue(const std::string& s);
    TrackingValue(bool b) : _json(b ? "true" : "false"), _text(b ? "True" : "False") {}
    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, char>)
    TrackingValue(I i) : _json(std::to_string(i)), _text(_json) {}
    TrackingValue(double d);
    const std::string& json() const { return _json; }
    /// The value as plain text (a key of the extend data).
    const std::string& text() const { return _text; }

private:
    std::string _json, _text;
};
/// The extend data of a tracking record, in the order it was added.
using TrackingParam = std::vector<std::pair<std::string, TrackingValue>>;

}  // namespace platform
