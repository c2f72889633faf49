/*
 * Tells warnings and errors from plain lines by the colour mark around them, and can strip that
 * mark; both answers rest on one parser, so they agree on what counts as marked.
 */
#include "foundation/core/Log.h"

namespace foundation {

namespace {
constexpr std::string_view kMarkEnd = "</color>";

/// The colour of a line that opens with a colour mark and closes it, or empty.
std::string_view markColour(std::string_view line) {
    constexpr std::string_view open = "<color=";
    if (!line.starts_with(open) || !line.ends_with(kMarkEnd)) return {};
    auto close = line.find('>', open.size());
    // When the opening mark lacks its own '>', the search finds the closing mark's, and this
    // length test turns the line down.
    if (close == std::string_view::npos || close + 1 + kMarkEnd.size() > line.size()) return {};
    return line.substr(open.size(), close - open.size());
}
}  // namespace

void Log::write(const std::string& line) { engine::Log::write(engine::LogLevel::Info, line); }

engine::LogLevel Log::severity(engine::LogLevel written, std::string_view line) {
    if (written != engine::LogLevel::Info) return written;
    auto colour = markColour(line);
    if (colour == ErrorColour) return engine::LogLevel::Error;
    if (colour == WarnColour) return engine::LogLevel::Warning;
    return written;
}

std::string_view Log::plain(std::string_view line) {
    auto colour = markColour(line);
    if (colour.empty()) return line;
    // For the colour red, 7 + 3 + 1 = 11 characters go from the front and 8 from the end.
    auto start = std::string_view("<color=").size() + colour.size() + 1;
    return line.substr(start, line.size() - start - kMarkEnd.size());
}

}  // namespace foundation
