/*
 * Reads colours, sizes and styles from theme XML into one shared ThemeData and answers lookups by
 * name from it. A load fills a fresh ThemeData and moves it in at the end, so malformed text
 * leaves the old theme in place. The parse functions try the text as a literal first and as a
 * theme name second. Nothing here locks, so a load must not overlap a lookup on another thread.
 */
#include "engine/layout/Theme.h"

#include <pugixml.hpp>

#include <charconv>
#include <map>
#include <ranges>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct ThemeData {
    // A colour is kept as its two gradient ends, equal for a plain one. The transparent comparator
    // lets a string_view be looked up without building a string.
    std::map<std::string, std::pair<Color, Color>, std::less<>> colors;
    std::map<std::string, float, std::less<>> sizes;
    std::map<std::string, Theme::Style, std::less<>> styles;
};
ThemeData& T() {
    static ThemeData t;
    return t;
}

// Takes exactly 6 or 8 hex digits after the #. With 8, the low byte is alpha: #ff800080 gives
// colour ff8000 and alpha 128 / 255, about 0.5.
std::optional<Color> hexColor(std::string_view s) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return std::nullopt;
    uint32_t v = 0;
    auto r = std::from_chars(s.data() + 1, s.data() + s.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    if (s.size() == 7) return Color::hex(v);
    return Color::hex(v >> 8, static_cast<float>(v & 255) / 255.f);
}
}  // namespace

void Theme::load(std::string_view fileName, std::string_view xml) {
    pugi::xml_document doc;
    auto ok = doc.load_buffer(xml.data(), xml.size());
    if (!ok) {
        Log::e("[Theme] {}: malformed at byte {}: {}", fileName, ok.offset, ok.description());
        return;
    }
    ThemeData next;
    auto root = doc.child("theme");
    for (auto n : root.children()) {
        std::string_view tag = n.name();
        std::string name = n.attribute("name").value();
        if (tag == "color") {
            auto a = hexColor(n.attribute("value").value());
            // Both ends must be hex literals; names of other colours are not looked up here. An
            // unreadable `to` drops the whole entry, not just the gradient.
            auto b = n.attribute("to") ? hexColor(n.attribute("to").value()) : a;
            if (!a || !b) {
                Log::e("[Theme] {}: colour {} has no usable value", fileName, name);
                continue;
            }
            next.colors[name] = {*a, *b};
        } else if (tag == "size") {
            next.sizes[name] = n.attribute("value").as_float();
        } else if (tag == "style") {
            Style style;
            // A style may build on others: their attributes come first, so its own win.
            for (auto base : std::string_view(n.attribute("extends").value()) | std::views::split(' ')) {
                std::string_view b(base.begin(), base.end());
                if (b.empty()) continue;
                // Only styles already read are found, so a base must stand above the styles that
                // extend it.
                auto it = next.styles.find(b);
                if (it == next.styles.end())
                    Log::e("[Theme] {}: style {} extends unknown style {}", fileName, name, b);
                else
                    style.insert(style.end(), it->second.begin(), it->second.end());
            }
            for (auto a : n.attributes()) {
                std::string_view key = a.name();
                if (key != "name" && key != "extends") style.emplace_back(key, a.value());
            }
            next.styles[name] = std::move(style);
        } else if (n.type() == pugi::node_element) {
            Log::e("[Theme] {}: unknown entry <{}>", fileName, tag);
        }
    }
    T() = std::move(next);
}

std::optional<Color> Theme::parseColor(std::string_view text) {
    if (auto c = hexColor(text)) return c;
    auto it = T().colors.find(text);
    if (it == T().colors.end()) return std::nullopt;
    return it->second.first;
}

std::optional<std::pair<Color, Color>> Theme::parseGradient(std::string_view text) {
    if (auto c = hexColor(text)) return std::pair{*c, *c};
    auto it = T().colors.find(text);
    if (it == T().colors.end()) return std::nullopt;
    return it->second;
}

std::optional<float> Theme::parseNumber(std::string_view text) {
    float v = 0;
    // The number must take up the whole text: 12 is read as such, while 12px stops at the p and is
    // looked up as a size name.
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return v;
    auto it = T().sizes.find(text);
    if (it == T().sizes.end()) return std::nullopt;
    return it->second;
}

Color Theme::color(std::string_view name) { return parseColor(name).value_or(Color(1, 0, 1)); }

float Theme::size(std::string_view name, float fallback) {
    auto it = T().sizes.find(name);
    return it == T().sizes.end() ? fallback : it->second;
}

// Null for an unknown name. The pointer leads into the current theme, so it must not be kept
// across a load, which replaces the maps.
const Theme::Style* Theme::style(std::string_view name) {
    auto it = T().styles.find(name);
    return it == T().styles.end() ? nullptr : &it->second;
}

std::vector<std::string> Theme::styleNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : T().styles) out.push_back(k);
    return out;
}

}  // namespace engine
