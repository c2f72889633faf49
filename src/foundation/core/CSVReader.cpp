/*
 * Turns table text into typed rows in stages: a text resource is loaded, cut into lines, cut into
 * values, and each value is converted to int, float or text. Read does this for comma tables and
 * readJArray rebuilds its rows as JSON, while readTSV splits at tabs and checks its columns more
 * strictly but shares splitLines and convert. No state is kept between calls.
 */
#include "foundation/core/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "engine/core/Error.h"
#include "foundation/core/TextResources.h"
#include "foundation/core/ZUtil.h"

namespace foundation {

// Quotes are not looked at, so a line break inside them still ends the line. A text that ends in a
// line end gives a last empty line, and an empty text gives one empty line, so the result is never
// empty.
std::vector<std::string> CSVReader::splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(cur));
            cur.clear();
            char next = i + 1 < text.size() ? text[i + 1] : '\0';
            // Only two different characters make one line end; "\n\n" is two and keeps the empty
            // line between them.
            if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) ++i;
        } else {
            cur += c;
        }
    }
    lines.push_back(std::move(cur));
    return lines;
}

// Quotes stay in the values for convert to strip. In `a,"b,c",d` the first comma has 2 quotes
// after it and splits, the second has 1 and is kept, the third has 0 and splits.
std::vector<std::string> CSVReader::splitValues(const std::string& line) {
    // A comma splits where the quotes after it are even in number; counted in one pass, as the expression would
    // decide it without its backtracking, which a long line of quotes would carry past the stack.
    size_t after = static_cast<size_t>(std::count(line.begin(), line.end(), TRIM_CHARS));
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == TRIM_CHARS) --after;
        if (c == ',' && after % 2 == 0) {
            out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(std::move(cur));
    return out;
}

// Outer quotes go first, so a quote behind an outer blank stays. Blanks are skipped only for the
// number test: a value that stays text keeps them, but has lost its backslashes.
CSVReader::Value CSVReader::convert(const std::string& raw) {
    std::string v = raw;
    while (!v.empty() && v.front() == TRIM_CHARS) v.erase(v.begin());
    while (!v.empty() && v.back() == TRIM_CHARS) v.pop_back();
    std::erase(v, '\\');
    std::string_view s(v);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    std::string_view digits = ZUtil::withoutPlusSign(s);
    int i = 0;
    if (!digits.empty()) {
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
        // The whole text must be used up, so "12a" is no number. A whole number beyond the range
        // of int fails here and goes on to the float test.
        if (ec == std::errc() && end == digits.data() + digits.size()) return i;
        // A float may group the digits of its whole part with commas, once one digit has come; a whole number
        // may not, so a grouped whole number is read as a float.
        std::string number;
        // "1,234" becomes 1234 as a float, while ",5" and "1.5,0" keep their comma, fail the parse
        // and stay text.
        bool digitSeen = false, wholePart = true;
        for (char c : digits) {
            if (c >= '0' && c <= '9') digitSeen = true;
            if (c == ',' && digitSeen && wholePart) continue;
            if (c == '.' || c == 'e' || c == 'E') wholePart = false;
            number += c;
        }
        float f = 0;
        auto [fend, fec] = std::from_chars(number.data(), number.data() + number.size(), f);
        if (fec == std::errc() && fend == number.data() + number.size()) return f;
    }
    return v;
}

std::vector<CSVReader::Row> CSVReader::Read(const std::string& file) {
    auto text = TextResources::load(file);
    if (!text) engine::fail("no table resource " + file);
    auto lines = splitLines(*text);
    std::vector<Row> rows;
    if (lines.size() <= 1) return rows;
    auto names = splitValues(lines[0]);
    for (size_t l = 1; l < lines.size(); ++l) {
        auto values = splitValues(lines[l]);
        // The test is on the unconverted value: a row that starts with a comma is dropped, one
        // that starts with an empty pair of quotes is kept.
        if (values.empty() || values[0].empty()) continue;
        Row row;
        // A short row lacks its last names, and values beyond the names are dropped.
        for (size_t j = 0; j < names.size() && j < values.size(); ++j) row.set(names[j], convert(values[j]));
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {
engine::JsonValue toJson(const CSVReader::Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    return std::get<std::string>(v);
}
}  // namespace

engine::Json CSVReader::readJArray(const std::string& file) {
    auto array = engine::JsonBuilder::array();
    for (auto& row : Read(file)) {
        auto obj = engine::JsonBuilder::object();
        for (auto& [name, value] : row) obj.set(name, toJson(value));
        array.push(std::move(obj));
    }
    return array.build();
}

engine::Json CSVReader::readTSV(const std::string& file, int trashLine) {
    std::string path = "Resources/CSV/" + file + ".tsv";
    auto text = TextResources::load(path);
    if (!text) engine::fail("no table file " + path);
    auto lines = splitLines(*text);
    // Only one empty line is taken off the end; an empty line elsewhere becomes an object with an
    // empty text under the first name.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    auto split = [](const std::string& line) {
        std::vector<std::string> out;
        size_t start = 0;
        for (;;) {
            size_t tab = line.find('\t', start);
            out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) return out;
            start = tab + 1;
        }
    };
    std::vector<std::string> names;
    if (lines.size() > 1) {
        names = split(lines[1]);
        std::set<std::string> seen;
        for (auto& n : names) {
            std::erase(n, '*');
            // Checked after the "*" is removed, so "id" and "*id" clash.
            if (!seen.insert(n).second) engine::fail(path + ": the column " + n + " is named twice");
        }
    }
    auto array = engine::JsonBuilder::array();
    // `trashLine` counts from 0, so 2 starts right below the names; a negative one starts at the
    // first line.
    for (size_t l = static_cast<size_t>(std::max(0, trashLine)); l < lines.size(); ++l) {
        auto values = split(lines[l]);
        // split gives at least one value even for an empty line, so without a line of names any
        // row fails here.
        if (values.size() > names.size())
            engine::fail(path + ": line " + std::to_string(l + 1) + " has more values than names");
        auto obj = engine::JsonBuilder::object();
        // A tab table's values are trimmed of white space first, then read as a comma table's are.
        for (size_t i = 0; i < values.size(); ++i)
            obj.set(names[i], toJson(convert(std::string(ZUtil::trimBlanks(values[i])))));
        array.push(std::move(obj));
    }
    return array.build();
}

}  // namespace foundation
