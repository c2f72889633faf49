#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace startup {

/// One timed subtitle line of the opening; its text is already looked up in the texts.
struct SubtitleBlock {
    int Index = 0;
    double From = 0, To = 0, Length = 0;
    std::string Text;
    SubtitleBlock(int index, double from, double to, std::string text)
        : Index(index), From(from), To(to), Length(to - from), Text(std::move(text)) {}
    /// The block of the gaps between lines.
    static const std::shared_ptr<const SubtitleBlock>& Blank();
};
using SubtitleRef = std::shared_ptr<const SubtitleBlock>;

/// Reads a subtitle text in the SubRip layout (index, "start --> end", text lines, an empty line) into timed blocks
/// whose texts are keys of the texts. The list is used up from the front as the video plays, so a parser serves one
/// playback.
class SRTParser {
public:
    explicit SRTParser(const std::optional<std::string>& text);
    /// The blocks of a text, or none (with an error line) when there is no text.
    static std::optional<std::vector<SubtitleRef>> Load(const std::optional<std::string>& text);
    /// The block to show at `time` seconds: a line, the blank between lines, or none when every line has passed.
    SubtitleRef GetForTime(float time);
    size_t remaining() const { return _subtitles.size(); }

private:
    std::vector<SubtitleRef> _subtitles;
};

}  // namespace startup
