#pragma once
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace features::battle_parse {

/// Numbers in tables and descriptions use "." whatever the device language, so they are read without the locale.
/// Blanks around a number, line ends among them, are no part of it.
inline std::string_view trimBlanks(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

template <class T>
std::optional<T> tryNumber(std::string_view s) {
    s = trimBlanks(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    std::string cleaned;
    for (char c : s)
        if (c != ',') cleaned.push_back(c);  // thousands separators
    T v = 0;
    auto [end, ec] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), v);
    if (ec != std::errc() || end != cleaned.data() + cleaned.size()) return std::nullopt;
    return v;
}

inline std::optional<float> tryFloat(std::string_view s) { return tryNumber<float>(s); }
inline std::optional<double> tryDouble(std::string_view s) { return tryNumber<double>(s); }

inline std::optional<int> tryInt(std::string_view s) {
    s = trimBlanks(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

/// Pieces between single separators; empty pieces are kept.
inline std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            out.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

/// Blank-separated pieces, empty ones dropped.
inline std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    for (auto& w : split(s, ' '))
        if (!w.empty()) out.push_back(w);
    return out;
}

}  // namespace features::battle_parse

#include <algorithm>
#include <numeric>

namespace features {

/// A stable sort (ties keep their order) that needs no temporary buffer.
template <class T, class Less>
void stableSort(std::vector<T>& v, Less less) {
    std::vector<size_t> idx(v.size());
    std::iota(idx.begin(), idx.end(), 0);
    std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        if (less(v[a], v[b])) return true;
        if (less(v[b], v[a])) return false;
        return a < b;
    });
    std::vector<T> out;
    out.reserve(v.size());
    for (size_t i : idx) out.push_back(std::move(v[i]));
    v = std::move(out);
}

}  // namespace features
