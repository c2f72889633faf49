#pragma once
#include <string>
#include <vector>

namespace engine {

/// The fonts texts are drawn with. A character missing from the first font comes from the next of the fallback
/// list: Lato for Latin text, Noto Sans CJK for Chinese, Japanese and Korean, Noto Color Emoji for icons.
class Fonts {
public:
    /// The families tried in order for every text.
    static const std::vector<std::string>& fallbacks();
    /// Puts the families in that order at the head of the fallback list; the colour emoji font stays at its end.
    static void setFallbacks(const std::vector<std::string>& families);
    /// Adds the fonts of a font file to the end of the fallback list; answers the family name, or empty (with one
    /// error line naming the file) when the file is missing or not a font. A file added before is not added again.
    static std::string addFile(const std::string& path);
    /// The family list for a style's font: the font itself (when installed) and then the fallbacks. A family that
    /// is not installed logs one error line naming it, and the fallbacks are used.
    static std::string familyList(const std::string& font);
    /// Whether a family is installed (or was added from a file).
    static bool has(const std::string& family);
};

}  // namespace engine
