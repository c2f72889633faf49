#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Pictures for the atlases: SVG art rasterised, emoji glyphs rendered, and pages written as PNG.
namespace packer {

/// Premultiplied ARGB pixels, rows from the top (the layout of a cairo image surface with no padding).
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    Picture() = default;
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
};

/// What an SVG says about itself through attributes of its root: `data-pivot="x y"` (fractions from the lower
/// left corner), `data-border="left right top bottom"` (9-slice edges in SVG units) and
/// `data-glyphs="⛵ 470 110 130; ✨ 170 110 84"` (emoji drawn over it in colour: glyph, centre x and y, size).
struct SvgInfo {
    float pivotX = 0.5f, pivotY = 0.5f;
    float border[4] = {0, 0, 0, 0};
    float width = 0, height = 0;  // SVG units
    struct Glyph {
        std::string text;
        float x = 0, y = 0, size = 0;
    };
    std::vector<Glyph> glyphs;
};

/// Reads the root attributes of an SVG; a ContentError names the file and line of malformed XML or attributes.
SvgInfo inspectSvg(const std::string& svg, const std::string& shownName);
/// Rasterises an SVG at `scale` pixels per SVG unit.
Picture rasteriseSvg(const std::string& svg, const std::string& shownName, float scale);

/// Renders one emoji (UTF-8) from the colour emoji font into a square of `size` pixels, centred, with a margin.
Picture renderGlyph(const std::string& glyph, int size);
/// Multiplies every pixel by a colour 0xRRGGBBAA (white leaves it unchanged).
void tint(Picture& picture, uint32_t rgba);
/// Draws `top` over `bottom` at (x, y).
void drawOver(Picture& bottom, const Picture& top, int x, int y);

std::string encodePng(const Picture& picture);

}  // namespace packer
