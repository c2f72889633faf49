#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/package/Atlas.h"
#include "engine/render/PictureRows.h"

namespace png_test {

using namespace engine;

namespace {
/// A PNG of `w` x `h` pixels of the given kind; `rows` holds its samples as the format stores them, row by row.
struct PngKind {
    const char* name;
    int colour;  // a PNG_COLOR_TYPE_
    int depth;
    bool interlaced = false;
    bool transparentEntry = false;  // a palette with a tRNS chunk
};

std::string writePng(const PngKind& kind, int w, int h, const std::vector<uint8_t>& samples) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), kind.depth, kind.colour,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (kind.colour == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 256; ++i)
            palette.push_back({static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 7)});
        png_set_PLTE(png, info, palette.data(), 256);
        for (int i = 0; i < 256; ++i) alphas.push_back(static_cast<png_byte>(i * 3));
        if (kind.transparentEntry) png_set_tRNS(png, info, alphas.data(), 256, nullptr);
    }
    png_write_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows;
    for (int y = 0; y < h; ++y) rows.push_back(const_cast<png_bytep>(samples.data() + y * rowBytes));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

/// The pixels as the game drew them through cairo's decoder: premultiplied, then made straight again.
std::vector<uint8_t> cairoPixels(const std::string& bytes) {
    struct Source {
        const std::string& bytes;
        size_t pos = 0;
    } src{bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* s = static_cast<Source*>(closure);
            if (s->pos + length > s->bytes.size()) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, s->bytes.data() + s->pos, length);
            s->pos += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &src);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    cairo_surface_flush(argb);
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(argb) +
                                                      y * cairo_image_surface_get_stride(argb));
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x], a = p >> 24;
            for (int shift : {16, 8, 0}) {
                uint32_t c = (p >> shift) & 255;
                rgba.push_back(static_cast<uint8_t>(a ? (c * 255 + a / 2) / a : 0));
            }
            rgba.push_back(static_cast<uint8_t>(a));
        }
    }
    cairo_surface_destroy(argb);
    return rgba;
}
}  // namespace

// Every kind of PNG decodes to the pixels the game has always drawn from it, bit for bit: faint colours keep the
// rounding of the premultiplied round trip, fully transparent pixels are black.
TEST(PngPictures, DecodeAsTheyHaveAlwaysBeenDrawn) {
    const PngKind kinds[] = {
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8},
        {"RGBA, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"RGB", PNG_COLOR_TYPE_RGB, 8},
        {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey, 4 bits", PNG_COLOR_TYPE_GRAY, 4},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, true},
    };
    constexpr int kW = 256, kH = 64;
    for (const PngKind& kind : kinds) {
        // Every alpha with many colours, from a fixed sequence of samples.
        int channels = kind.colour == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                       : kind.colour == PNG_COLOR_TYPE_RGB        ? 3
                       : kind.colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                  : 1;
        size_t rowBytes = (static_cast<size_t>(kW) * channels * kind.depth + 7) / 8;
        std::vector<uint8_t> samples(rowBytes * kH);
        uint32_t state = 11;
        for (size_t i = 0; i < samples.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            samples[i] = static_cast<uint8_t>(state >> 24);
        }
        std::string bytes = writePng(kind, kW, kH, samples);
        std::string why;
        auto texture = decodePng(bytes, &why);
        ASSERT_TRUE(texture) << kind.name << ": " << why;
        ASSERT_EQ(texture->width(), kW) << kind.name;
        ASSERT_EQ(texture->height(), kH) << kind.name;
        auto expected = cairoPixels(bytes);
        EXPECT_TRUE(texture->pixels() == expected) << kind.name;
        // Deferred, the picture gives the same pixels row by row, without making them all; one stored in passes
        // has no whole rows to give until its last pass, and gives none.
        auto deferred = deferPng(std::make_shared<const std::string>(bytes), &why);
        ASSERT_TRUE(deferred) << kind.name << ": " << why;
        const RowSource* rows = rowSourceOf(*deferred);
        EXPECT_EQ(rows == nullptr, kind.interlaced) << kind.name;
        if (!rows) continue;
        std::vector<uint8_t> read;
        int next = 0;
        EXPECT_TRUE((*rows)([&](int y, const uint8_t* rgba) {
            EXPECT_EQ(y, next++) << kind.name;
            read.insert(read.end(), rgba, rgba + kW * 4);
            return true;
        })) << kind.name;
        EXPECT_TRUE(read == expected) << kind.name;
        EXPECT_FALSE(deferred->hasPixels()) << kind.name;
    }
    // Rows stop where the reader says.
    {
        std::string bytes = writePng(kinds[0], 8, 8, std::vector<uint8_t>(8 * 8 * 4, 90));
        auto deferred = deferPng(std::make_shared<const std::string>(bytes), nullptr);
        int given = 0;
        EXPECT_TRUE((*rowSourceOf(*deferred))([&](int y, const uint8_t*) { return ++given, y < 2; }));
        EXPECT_EQ(given, 3);
    }
    // A damaged picture, and one cut short, say so and give nothing.
    std::string good = writePng(kinds[0], 16, 16, std::vector<uint8_t>(16 * 16 * 4, 200));
    std::string damaged = good;
    damaged[40] ^= 0x5a;
    for (const std::string& bad : {damaged, good.substr(0, good.size() / 2), std::string("not a picture")}) {
        std::string why;
        EXPECT_FALSE(decodePng(bad, &why));
        EXPECT_FALSE(why.empty());
        // Read row by row, the damage ends the rows as a failure.
        if (auto deferred = deferPng(std::make_shared<const std::string>(bad), nullptr))
            EXPECT_FALSE((*rowSourceOf(*deferred))([](int, const uint8_t*) { return true; }));
    }
}

}  // namespace png_test
