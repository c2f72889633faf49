/*
 * Reads tab-separated tables, checks JSON text and parses colours for the packer. Faults in tables
 * and JSON are thrown as ContentError with a line number where one is known, while parseColour()
 * just returns false.
 */
#include "Content.h"

#include <algorithm>
#include <boost/json.hpp>
#include <fstream>
#include <sstream>

namespace packer {

std::vector<Row> readTable(const std::filesystem::path& file, const std::string& shownName, size_t minCells,
                           size_t maxCells) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(shownName, 0, "cannot be read");
    std::vector<Row> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts skipped lines too, so that errors give the line an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A UTF-8 byte order mark has to go before the test for "#", or a comment on the first
        // line would be read as a row.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (line.empty() || line[0] == '#') continue;
        Row row{number, {}};
        size_t start = 0;
        while (true) {
            size_t tab = line.find('\t', start);
            row.cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        while (row.cells.size() > minCells && row.cells.back().empty()) row.cells.pop_back();
        // Trailing empty cells are gone by now, down to minCells: with a minimum of 1, a row of
        // "a", "b" and two empty cells counts as 2.
        if (row.cells.size() < minCells || row.cells.size() > maxCells) {
            std::ostringstream ss;
            ss << "expected " << minCells;
            if (maxCells != minCells) ss << " to " << maxCells;
            ss << " tab-separated cells, found " << row.cells.size();
            throw ContentError(shownName, number, ss.str());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void checkJson(std::string_view text, const std::string& shownName) {
    boost::json::parser parser;
    boost::system::error_code ec;
    size_t used = parser.write(text.data(), text.size(), ec);
    if (!ec) return;
    // The parser stops at the fault, so the line breaks among the bytes it used give the line.
    int line = 1 + static_cast<int>(std::count(
                       text.begin(), text.begin() + static_cast<ptrdiff_t>(std::min(used, text.size())), '\n'));
    throw ContentError(shownName, line, "bad JSON: " + ec.message());
}

int lineOf(const std::string& text, ptrdiff_t offset) {
    return 1 + static_cast<int>(std::count(
                   text.begin(), text.begin() + std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text.size())),
                   '\n'));
}

bool parseColour(const std::string& text, uint32_t& rgba) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    uint32_t value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // Six digits get an opaque alpha: "#ff8000" gives 0xff8000ff. On failure rgba is left as it
    // was.
    rgba = text.size() == 7 ? (value << 8) | 0xff : value;
    return true;
}

}  // namespace packer
