#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"

namespace foundation {

/// Reads the small comma- and tab-separated tables shipped with the game into rows or JSON arrays. A value that
/// reads as a whole number becomes an int, one that reads as a number a float, anything else stays text.
class CSVReader {
public:
    using Value = std::variant<int, float, std::string>;
    using Row = engine::Dict<std::string, Value>;

    /// The rules the reader splits by, as expressions: a comma splits a line where an even number of double quotes
    /// follows it to the end of the line (outside quotes, on a well-formed line); lines end at CR LF, LF CR, LF or CR.
    /// The splitters below apply them in one pass each.
    static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
    static constexpr std::string_view LINE_SPLIT_RE = "\\r\\n|\\n\\r|\\n|\\r";
    /// Trimmed from both ends of every value.
    static constexpr char TRIM_CHARS = '"';

    /// The rows of a comma-separated resource, under the names of its first line; commas inside double quotes do not
    /// split. A missing resource is a GameError.
    static std::vector<Row> Read(const std::string& file);
    static engine::Json readJArray(const std::string& file);
    /// A tab-separated file: names on the second line ("*" removed), rows from line `trashLine` on. A row with more
    /// values than names, or a repeated name, fails the read.
    static engine::Json readTSV(const std::string& file, int trashLine);

    /// Splits a text as the reader does: lines at CR LF, LF CR, LF or CR; values at commas outside quotes.
    static std::vector<std::string> splitLines(const std::string& text);
    static std::vector<std::string> splitValues(const std::string& line);
    static Value convert(const std::string& raw);
};

}  // namespace foundation
