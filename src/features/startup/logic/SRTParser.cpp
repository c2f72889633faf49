/*
 * Turns subtitle text into timed blocks and hands them out during playback. The text is split into
 * lines, and Load walks them through three states, index, time and text, closing a block at an
 * empty line or at the end. The strict helpers above it return nothing for malformed numbers and
 * times instead of throwing. GetForTime then consumes the list from the front, so it has to be
 * called with times that do not go back.
 */
#include "features/startup/logic/SRTParser.h"

#include <charconv>

#include "engine/core/Log.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace startup {
namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole trimmed string must be a number: "12a", an empty string and a value too large for int
// all give none. The plus sign is removed first because from_chars does not accept one.
std::optional<int> parseInt(std::string_view s) {
    s = trim(s);
    s = foundation::ZUtil::withoutPlusSign(s);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Rejects signs, spaces and empty parts, and its length limit keeps the later stoi and stod calls
// within range, so they cannot throw.
bool digits(std::string_view s, int maxLen) {
    if (s.empty() || static_cast<int>(s.size()) > maxLen) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

/// [days.]hours:minutes[:seconds[.fraction]], hours 0-23, minutes and seconds 0-59, up to seven fraction digits.
std::optional<double> parseSpan(std::string_view s) {
    s = trim(s);
    double days = 0;
    auto colon = s.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    // Looks for the day separator only before the first colon; otherwise the dot of the seconds'
    // fraction could be taken for it.
    auto dot = s.substr(0, colon).find('.');
    if (dot != std::string_view::npos) {
        if (!digits(s.substr(0, dot), 8)) return std::nullopt;
        days = std::stod(std::string(s.substr(0, dot)));
        s.remove_prefix(dot + 1);
        colon = s.find(':');
    }
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (true) {
        auto next = s.find(':', at);
        parts.push_back(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
    std::string_view fraction;
    if (parts.size() == 3) {
        auto f = parts[2].find('.');
        if (f != std::string_view::npos) {
            fraction = parts[2].substr(f + 1);
            // The fraction is cut off before the two-digit check below, which would reject the
            // dot. A dot with nothing after it fails, as digits refuses an empty string.
            parts[2] = parts[2].substr(0, f);
            if (!digits(fraction, 7)) return std::nullopt;
        }
    }
    for (auto& p : parts)
        if (!digits(p, 2)) return std::nullopt;
    int h = std::stoi(std::string(parts[0])), m = std::stoi(std::string(parts[1]));
    int sec = parts.size() == 3 ? std::stoi(std::string(parts[2])) : 0;
    if (h > 23 || m > 59 || sec > 59) return std::nullopt;
    // "1.02:03:04.5" gives 86400 + 7200 + 180 + 4 = 93784, and the fraction makes it 93784.5. With
    // two parts, "1:02" is one hour and two minutes, 3720 seconds.
    double total = days * 86400 + h * 3600 + m * 60 + sec;
    // The digits are put behind "0." as text so that leading zeros count: "050" adds 0.05, not
    // 0.5.
    if (!fraction.empty()) total += std::stod("0." + std::string(fraction));
    return total;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        // Skips the second half of a "\r\n" pair, which would otherwise yield an extra empty line
        // and end a block early.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The rest is added even when empty, so "a\n" gives "a" and "", and that empty line closes a
    // final block.
    lines.push_back(text.substr(start));
    return lines;
}
}  // namespace

const std::shared_ptr<const SubtitleBlock>& SubtitleBlock::Blank() {
    static const auto blank = std::make_shared<const SubtitleBlock>(0, 0, 0, "");
    return blank;
}

SRTParser::SRTParser(const std::optional<std::string>& text) {
    // Without a text the list stays empty, and GetForTime returns null from the first call.
    if (auto list = Load(text)) _subtitles = std::move(*list);
}

std::optional<std::vector<SubtitleRef>> SRTParser::Load(const std::optional<std::string>& text) {
    if (!text) {
        engine::Log::e("Subtitle file is null");
        return std::nullopt;
    }
    enum class State { Index, Time, Text } state = State::Index;
    int index = 0;
    double from = 0, to = 0;
    std::string current;
    std::vector<SubtitleRef> blocks;
    auto lines = splitLines(*text);
    // The key may be a reference to current itself, so current is cleared only after the lookup
    // has used it.
    auto finish = [&](const std::string& key) {
        blocks.push_back(
            std::make_shared<const SubtitleBlock>(index, from, to, foundation::Locale::get(key, key + " - default")));
        current.clear();
        state = State::Index;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        auto line = lines[i];
        bool last = i + 1 == lines.size();
        switch (state) {
            case State::Index:
                // Lines that are not a number are passed over, which also skips extra empty lines
                // between blocks.
                if (auto v = parseInt(line)) {
                    index = *v;
                    state = State::Time;
                }
                break;
            case State::Time: {
                std::string t(line);
                // SubRip writes the fraction after a comma, while parseSpan expects a dot.
                for (auto& c : t)
                    if (c == ',') c = '.';
                std::vector<std::string> pieces;
                size_t at = 0;
                while (true) {
                    auto arrow = t.find("-->", at);
                    auto piece = t.substr(at, arrow == std::string::npos ? std::string::npos : arrow - at);
                    if (!piece.empty()) pieces.push_back(piece);
                    if (arrow == std::string::npos) break;
                    at = arrow + 3;
                }
                // Without two valid times the state stays at Time, and the following lines are
                // tried in turn.
                if (pieces.size() == 2) {
                    auto a = parseSpan(pieces[0]), b = parseSpan(pieces[1]);
                    if (a && b) {
                        from = *a;
                        to = *b;
                        state = State::Text;
                    }
                }
                break;
            }
            case State::Text:
                if (line.empty()) {
                    finish(current);
                } else if (last) {
                    // A file that does not end in an empty line still keeps its last text line: dropping it would
                    // look up an empty key and put the bare " - default" fallback on the opening's last line.
                    finish(current.empty() ? std::string(line) : current + "\r\n" + std::string(line));
                } else {
                    // Lines are joined with "\r\n" whatever break the text used, so the key of a
                    // multi-line subtitle has to contain exactly that.
                    current = current.empty() ? std::string(line) : current + "\r\n" + std::string(line);
                }
                break;
        }
    }
    return blocks;
}

// With blocks at 1 to 2 and 3 to 4 seconds, 0.5 gives the blank, 1 the first block, 2 drops it and
// gives the blank, 3 gives the second, and 4 gives null. The end time is exclusive, and one call
// drops at most one block.
SubtitleRef SRTParser::GetForTime(float time) {
    if (_subtitles.empty()) return nullptr;
    double t = time;
    // Copies the shared pointer, so the erase below does not invalidate it.
    auto first = _subtitles.front();
    if (first->To <= t) {
        _subtitles.erase(_subtitles.begin());
        if (_subtitles.empty()) return nullptr;
        first = _subtitles.front();
    }
    if (first->From <= t) return first;
    return SubtitleBlock::Blank();
}

}  // namespace startup
