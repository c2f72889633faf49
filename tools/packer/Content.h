#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reading the content folder: the error every bad piece of content raises, and the tab-separated tables.
namespace packer {

/// Bad content: the file, the line (0 when the fault is not on one line) and what is wrong.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, int line, const std::string& message)
        : std::runtime_error(message), file(std::move(file)), line(line) {}
    std::string where() const { return line > 0 ? file + ":" + std::to_string(line) : file; }
    std::string file;
    int line;
};

/// One row of a table, with the line it came from.
struct Row {
    int line = 0;
    std::vector<std::string> cells;
};

/// Reads a tab-separated table: blank lines and lines starting with "#" are skipped; each row must have between
/// `minCells` and `maxCells` cells, or a ContentError names its line.
std::vector<Row> readTable(const std::filesystem::path& file, const std::string& shownName, size_t minCells,
                           size_t maxCells);

/// Checks that a text is JSON; a ContentError names the file and the line of the first fault.
void checkJson(std::string_view text, const std::string& shownName);

/// The line, counted from 1, at a byte offset into a text (offsets past its end count to its last line).
int lineOf(const std::string& text, ptrdiff_t offset);

/// Parses a colour written "#rrggbb" or "#rrggbbaa" into 0xRRGGBBAA.
bool parseColour(const std::string& text, uint32_t& rgba);

}  // namespace packer
