/*
 * Reads an SVG's root attributes, rasterises the art through librsvg and cairo, adds colour emoji
 * through Pango, and offers the pixel operations and PNG output around that. rasteriseSvg runs
 * inspectSvg first, so bad attributes fail before any drawing, then lays each glyph from
 * renderGlyph over the art with drawOver. Cairo draws straight into a Picture's own memory, which
 * both share as premultiplied ARGB. A surface therefore has to be finished with before code here
 * touches the pixels directly.
 */
#include "Raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "Content.h"

namespace packer {
namespace {

// Parsing stops at the first character that is not part of a number, so "64px" gives 64. A missing
// or empty attribute gives 0, which makes inspectSvg turn to the viewBox.
float svgLength(const char* text) {
    // "64", "64px" and "64.5" are units; percentages and other units are not used by our art.
    return text && *text ? std::strtof(text, nullptr) : 0.f;
}

// The surface borrows the vector's memory and owns none of it: the Picture must outlive the
// surface and its pixels must not be resized meanwhile. The stride of width * 4 matches rows
// packed without padding.
cairo_surface_t* surfaceOf(Picture& p) {
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(p.pixels.data()), CAIRO_FORMAT_ARGB32,
                                               p.width, p.height, p.width * 4);
}
}  // namespace

SvgInfo inspectSvg(const std::string& svg, const std::string& shownName) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(svg.data(), svg.size());
    if (!result)
        throw ContentError(shownName, lineOf(svg, result.offset), std::string("bad XML: ") + result.description());
    auto root = doc.document_element();
    if (std::strcmp(root.name(), "svg") != 0) throw ContentError(shownName, 1, "the root element is not <svg>");
    SvgInfo info;
    info.width = svgLength(root.attribute("width").value());
    info.height = svgLength(root.attribute("height").value());
    // If either size is missing, the viewBox replaces both. With width="64", no height and viewBox
    // "0 0 128 32", the result is 128 by 32.
    if (info.width <= 0 || info.height <= 0) {
        std::istringstream vb(root.attribute("viewBox").value());
        float x, y;
        if (!(vb >> x >> y >> info.width >> info.height))
            throw ContentError(shownName, lineOf(svg, root.offset_debug()),
                               "the <svg> has neither a size nor a viewBox");
    }
    // Errors in the data- attributes below are reported at the line of the root tag, even when the
    // attribute stands on a later line of it.
    int line = lineOf(svg, root.offset_debug());
    if (auto pivot = root.attribute("data-pivot")) {
        std::istringstream ss(pivot.value());
        if (!(ss >> info.pivotX >> info.pivotY)) throw ContentError(shownName, line, "data-pivot wants two numbers");
    }
    if (auto border = root.attribute("data-border")) {
        std::istringstream ss(border.value());
        for (float& b : info.border)
            if (!(ss >> b) || b < 0) throw ContentError(shownName, line, "data-border wants four numbers >= 0");
    }
    if (auto glyphs = root.attribute("data-glyphs")) {
        std::stringstream all(glyphs.value());
        std::string one;
        // Spaces around an entry are skipped by the extraction. A ";" as the very last character
        // adds no entry, but a blank entry between two separators throws.
        while (std::getline(all, one, ';')) {
            std::istringstream ss(one);
            SvgInfo::Glyph g;
            if (!(ss >> g.text >> g.x >> g.y >> g.size) || g.size <= 0)
                throw ContentError(shownName, line, "data-glyphs wants \"glyph x y size\" entries separated by \";\"");
            info.glyphs.push_back(std::move(g));
        }
    }
    return info;
}

Picture rasteriseSvg(const std::string& svg, const std::string& shownName, float scale) {
    SvgInfo info = inspectSvg(svg, shownName);
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        std::string message = error ? error->message : "unreadable SVG";
        if (error) g_error_free(error);
        throw ContentError(shownName, 0, message);
    }
    // Sizes round up to whole pixels and are at least 1, so a width of 64.5 at scale 1 gives 65
    // pixels. The viewport below keeps the exact 64.5.
    Picture picture(std::max(1, static_cast<int>(std::ceil(info.width * scale))),
                    std::max(1, static_cast<int>(std::ceil(info.height * scale))));
    cairo_surface_t* surface = surfaceOf(picture);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, info.width * scale, info.height * scale};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // Everything is released before the result is checked, so the failure path leaks nothing, and
    // drawOver later writes to the pixels with no surface open on them.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (!ok) {
        std::string message = error ? error->message : "cannot be drawn";
        if (error) g_error_free(error);
        throw ContentError(shownName, 0, message);
    }
    // The SVG renderer draws emoji without colour, so they are drawn here from the colour font.
    for (auto& g : info.glyphs) {
        // Glyph positions are centres, while drawOver wants the upper left corner. A glyph at 470,
        // 110 of size 130 at scale 0.5 becomes 65 pixels wide, centred on 235, 55, and is drawn at
        // 203, 23.
        int size = std::max(1, static_cast<int>(std::lround(g.size * scale)));
        Picture glyph = renderGlyph(g.text, size);
        drawOver(picture, glyph, static_cast<int>(std::lround(g.x * scale)) - size / 2,
                 static_cast<int>(std::lround(g.y * scale)) - size / 2);
    }
    return picture;
}

Picture renderGlyph(const std::string& glyph, int size) {
    // Render big, then fit: colour emoji fonts are bitmaps whose ink box differs from their logical box.
    const int work = size * 2;
    Picture big(work, work);
    cairo_surface_t* surface = surfaceOf(big);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Color Emoji");
    pango_font_description_set_absolute_size(font, work * 0.6 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, glyph.c_str(), -1);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Centres the ink, not the logical box. With work 200, ink.width 140 and ink.x 5, the origin
    // goes to 25, so the ink starts at 30 and leaves 30 on both sides.
    cairo_move_to(cr, (work - ink.width) / 2.0 - ink.x, (work - ink.height) / 2.0 - ink.y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    pango_font_description_free(font);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);

    // Fit the ink into the square with a small margin.
    Picture out(size, size);
    cairo_surface_t* dst = surfaceOf(out);
    cairo_surface_t* src = surfaceOf(big);
    cairo_t* c2 = cairo_create(dst);
    // The longer side of the ink ends up at 90% of the square: for size 100 and ink 140 wide, fit
    // is 90 / 140, about 0.64. The lower bound of 1 avoids dividing by zero when the glyph has no
    // ink.
    double inkSize = std::max(1, std::max(ink.width, ink.height));
    double fit = (size * 0.9) / inkSize;
    // Cairo applies the last transformation first: the centre of the big picture moves to the
    // origin, is scaled there, then moves to the centre of the output.
    cairo_translate(c2, size / 2.0, size / 2.0);
    cairo_scale(c2, fit, fit);
    cairo_translate(c2, -work / 2.0, -work / 2.0);
    cairo_set_source_surface(c2, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c2), CAIRO_FILTER_BEST);
    cairo_paint(c2);
    cairo_destroy(c2);
    cairo_surface_destroy(src);
    cairo_surface_destroy(dst);
    return out;
}

// Colour channels are multiplied by the tint's alpha as well as its colour, because the pixels are
// premultiplied and no channel may exceed alpha. Opaque white tinted with 0xff000080 becomes
// 0x80800000.
void tint(Picture& picture, uint32_t rgba) {
    if (rgba == 0xffffffffu) return;
    const uint32_t tr = rgba >> 24, tg = (rgba >> 16) & 255, tb = (rgba >> 8) & 255, ta = rgba & 255;
    for (auto& p : picture.pixels) {
        uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        a = a * ta / 255;
        r = r * tr / 255 * ta / 255;
        g = g * tg / 255 * ta / 255;
        b = b * tb / 255 * ta / 255;
        p = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// Parts of the top picture outside the bottom one are clipped, so x and y may be negative. Alpha
// goes through the same formula as the colours: 0x80800000 over 0xff0000ff gives 0xff80007f.
void drawOver(Picture& bottom, const Picture& top, int x, int y) {
    for (int row = 0; row < top.height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= bottom.height) continue;
        for (int col = 0; col < top.width; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= bottom.width) continue;
            uint32_t s = top.pixels[static_cast<size_t>(row) * top.width + col];
            uint32_t sa = s >> 24;
            if (sa == 0) continue;
            uint32_t& d = bottom.pixels[static_cast<size_t>(ty) * bottom.width + tx];
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sc = (s >> shift) & 255, dc = (d >> shift) & 255;
                // The cap keeps a channel from carrying into its neighbour if a source pixel is
                // brighter than its alpha allows.
                out |= std::min<uint32_t>(255, sc + dc * (255 - sa) / 255) << shift;
            }
            d = out;
        }
    }
}

// Works on a copy because the surface needs writable memory. Cairo hands over the PNG in chunks,
// which the callback appends to the string, and converts the premultiplied colours back to
// straight ones.
std::string encodePng(const Picture& picture) {
    Picture copy = picture;
    cairo_surface_t* surface = surfaceOf(copy);
    std::string out;
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace packer
