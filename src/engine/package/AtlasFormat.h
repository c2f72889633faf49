#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The region table of an atlas, shared by the packer that writes it and the client that reads it.
namespace engine::package {

/// One picture of an atlas. `x`, `y`, `w`, `h` are page pixels with y downward, as in the page picture. The pivot is
/// a fraction of the picture's size from its lower left corner; the borders are the pixels of each edge that a
/// 9-slice keeps unstretched. A region of a text sprite asset also names the character it draws inline.
struct RegionRecord {
    std::string name;
    int page = 0;
    int x = 0, y = 0, w = 0, h = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    char32_t code = 0;
};

struct AtlasRecord {
    std::string name;
    bool point = false;              // sample without smoothing
    float scale = 1;                 // page pixels per unit
    std::vector<std::string> pages;  // bundle entry names of the page pictures, in page order
    std::vector<RegionRecord> regions;

    std::string write() const;
    static std::optional<AtlasRecord> parse(std::string_view text, std::string* error);
};

}  // namespace engine::package
