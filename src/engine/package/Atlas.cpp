#include "engine/package/Atlas.h"

#include <png.h>

#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/PictureRows.h"

namespace engine {
namespace {
/// The colour channels as the game has always drawn them, a << 8 | c for each alpha and straight channel read:
/// premultiplied by alpha (p = (t + t / 256) / 256 with t = a * c + 128) and made straight again (rounded as
/// (p * 255 + a / 2) / a). The round trip loses a little of faint pixels' colour, which the pictures keep.
const uint8_t* drawnChannels() {
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(256 * 256, 0);
        for (uint32_t a = 1; a < 256; ++a)
            for (uint32_t c = 0; c < 256; ++c) {
                uint32_t product = a * c + 0x80;
                uint32_t premultiplied = (product + (product >> 8)) >> 8;
                t[a << 8 | c] = static_cast<uint8_t>((premultiplied * 255 + a / 2) / a);
            }
        return t;
    }();
    return table.data();
}

struct PngSource {
    std::string_view bytes;
    size_t pos = 0;
    std::string error;
    // What the rows are decoded into: they live outside the reading, which a damaged picture leaves by a jump.
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0, height = 0;
};

/// Makes libpng give eight-bit RGBA rows, whatever kind of PNG it is. False for a picture stored in passes, whose
/// rows are whole only once the last pass is read.
bool setUpRgbaRows(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    png_read_info(png, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (depth < 8) png_set_packing(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "an unusual kind of PNG");
    return interlace == PNG_INTERLACE_NONE;
}

/// Gives the colour channels of RGBA pixels the values the game draws.
void toDrawnChannels(uint8_t* rgba, size_t bytes) {
    const uint8_t* drawn = drawnChannels();
    for (size_t i = 0; i < bytes; i += 4) {
        uint32_t a = rgba[i + 3];
        if (a == 255) continue;
        const uint8_t* byAlpha = drawn + (a << 8);  // all zero for a transparent pixel
        rgba[i] = byAlpha[rgba[i]];
        rgba[i + 1] = byAlpha[rgba[i + 1]];
        rgba[i + 2] = byAlpha[rgba[i + 2]];
    }
}

/// A libpng reader of `in`'s bytes: its errors land in `in.error` and jump back to the caller's `setjmp`, its warnings
/// are dropped. Null when out of memory.
png_structp pngReaderOf(PngSource& in) {
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, &in,
        [](png_structp p, png_const_charp message) {
            static_cast<PngSource*>(png_get_error_ptr(p))->error = message;
            png_longjmp(p, 1);
        },
        [](png_structp, png_const_charp) {});
    if (png)
        png_set_read_fn(png, &in, [](png_structp p, png_bytep data, size_t length) {
            auto* from = static_cast<PngSource*>(png_get_io_ptr(p));
            if (from->pos + length > from->bytes.size()) png_error(p, "the picture ends early");
            std::memcpy(data, from->bytes.data() + from->pos, length);
            from->pos += length;
        });
    return png;
}

/// Decodes the picture into `in.rgba` as eight-bit RGBA rows, whatever kind of PNG it is; false when it is damaged,
/// with the reason in `in.error`.
bool readPng(PngSource& in) {
    png_structp png = pngReaderOf(in);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        in.error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    setUpRgbaRows(png, info, in.width, in.height);
    in.rgba.resize(static_cast<size_t>(in.width) * in.height * 4);
    in.rows.resize(in.height);
    for (png_uint_32 y = 0; y < in.height; ++y) in.rows[y] = in.rgba.data() + static_cast<size_t>(y) * in.width * 4;
    png_read_image(png, in.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

/// The pixels of a PNG picture, straight RGBA rows from the top; nothing, with the reason, when it is damaged. The
/// rows are decoded straight into the pixels, so that a large page needs no second picture of itself on the way.
std::optional<std::vector<uint8_t>> pngPixels(std::string_view bytes, int& width, int& height, std::string* error) {
    PngSource in{bytes};
    if (!readPng(in)) {
        if (error) *error = in.error.empty() ? "a damaged PNG picture" : in.error;
        return std::nullopt;
    }
    toDrawnChannels(in.rgba.data(), in.rgba.size());
    width = static_cast<int>(in.width);
    height = static_cast<int>(in.height);
    return std::move(in.rgba);
}
/// Gives the rows of a PNG picture of `width` x `height` pixels to `sink` from the top, each as it is decoded, with
/// the same pixels as `pngPixels`. False, with the reason, when it is damaged, of another size, or stored in passes.
bool pngRows(std::string_view bytes, uint32_t width, uint32_t height, const RowSink& sink, std::string& error) {
    // What the reading changes lives outside it, which a damaged picture leaves by a jump.
    struct Rows {
        PngSource in;
        std::vector<uint8_t> row;
        bool whole = false;
    } rows{PngSource{bytes}, {}, false};
    png_structp png = pngReaderOf(rows.in);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = rows.in.error.empty() ? "a damaged PNG picture" : rows.in.error;
        return false;
    }
    if (!setUpRgbaRows(png, info, rows.in.width, rows.in.height)) png_error(png, "a picture stored in passes");
    if (rows.in.width != width || rows.in.height != height) png_error(png, "its size differs from its header");
    rows.row.resize(static_cast<size_t>(width) * 4);
    rows.whole = true;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, rows.row.data(), nullptr);
        toDrawnChannels(rows.row.data(), rows.row.size());
        if (!sink(static_cast<int>(y), rows.row.data())) break;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return rows.whole;
}
}  // namespace

TextureRef decodePng(std::string_view bytes, std::string* error) {
    int width = 0, height = 0;
    auto rgba = pngPixels(bytes, width, height, error);
    return rgba ? Texture::create(width, height, *rgba) : nullptr;
}

TextureRef deferPng(std::string_view header, std::function<std::shared_ptr<const std::string>()> read,
                    std::string* error) {
    // The size stands in the header chunk, which a PNG file must begin with.
    static constexpr unsigned char kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                               0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (header.size() < 33 || std::memcmp(header.data(), kStart, sizeof kStart) != 0) {
        if (error) *error = "not a PNG picture";
        return nullptr;
    }
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(header[at + i]);
        return v;
    };
    uint32_t width = word(16), height = word(20);
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        if (error) *error = "a PNG picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return nullptr;
    }
    auto w = static_cast<int>(width), h = static_cast<int>(height);
    // Bytes that could not be read for the rows are not read again for the whole picture: their line is written.
    auto unreadable = std::make_shared<bool>(false);
    auto texture = Texture::deferred(w, h, [read, w, h, unreadable]() -> std::vector<uint8_t> {
        if (*unreadable) return {};
        auto bytes = read();
        if (!bytes) return {};  // the reader said why
        int dw = 0, dh = 0;
        std::string why;
        auto rgba = pngPixels(*bytes, dw, dh, &why);
        if (!rgba || dw != w || dh != h) {
            Log::e("[Atlas] a packed picture of {}x{} pixels cannot be decoded: {}", w, h,
                   rgba ? "its size differs from its header" : why);
            return {};
        }
        return std::move(*rgba);
    });
    // The renderer may take the rows one at a time, to copy only the parts of the page that it draws; a picture
    // stored in passes has whole rows only once its last pass is read.
    bool inPasses = header[28] != 0;
    if (!inPasses)
        setRowSource(*texture, [read = std::move(read), width, height, unreadable](const RowSink& sink) {
            auto bytes = read();
            if (!bytes) {
                *unreadable = true;  // the reader said why
                return false;
            }
            std::string why;
            if (pngRows(*bytes, width, height, sink, why)) return true;
            Log::w("[Atlas] a packed picture of {}x{} pixels cannot be decoded row by row: {}", width, height, why);
            return false;
        });
    return texture;
}

TextureRef deferPng(std::shared_ptr<const std::string> bytes, std::string* error) {
    std::string_view header = *bytes;
    return deferPng(header, [bytes = std::move(bytes)] { return bytes; }, error);
}

Ref<Atlas> Atlas::make(const package::AtlasRecord& record, std::vector<TextureRef> pages) {
    auto atlas = makeRef<Atlas>();
    atlas->_name = record.name;
    atlas->_scale = record.scale > 0 ? record.scale : 1.f;
    for (auto& page : pages) {
        if (!page) return {};
        page->smooth = !record.point;
    }
    atlas->_pages = std::move(pages);
    for (auto& region : record.regions) {
        if (region.page < 0 || static_cast<size_t>(region.page) >= atlas->_pages.size()) continue;
        auto sprite = std::make_shared<Sprite>();
        sprite->name = region.name;
        sprite->texture = atlas->_pages[static_cast<size_t>(region.page)];
        sprite->region = {static_cast<float>(region.x), static_cast<float>(region.y), static_cast<float>(region.w),
                          static_cast<float>(region.h)};
        sprite->border = {static_cast<float>(region.borderLeft), static_cast<float>(region.borderBottom),
                          static_cast<float>(region.borderRight), static_cast<float>(region.borderTop)};
        sprite->pivot = {region.pivotX, region.pivotY};
        atlas->_sprites.set(region.name, std::move(sprite));
        if (region.code) {
            atlas->_codes.emplace(region.code, region.name);
            atlas->_codeOf.emplace(region.name, region.code);
        }
    }
    return atlas;
}

SpriteRef Atlas::find(std::string_view sprite) const {
    if (auto* s = _sprites.find(std::string(sprite))) return *s;
    return nullptr;
}

SpriteRef Atlas::findCode(char32_t code) const {
    auto it = _codes.find(code);
    return it == _codes.end() ? nullptr : find(it->second);
}

char32_t Atlas::codeOf(std::string_view sprite) const {
    auto it = _codeOf.find(std::string(sprite));
    return it == _codeOf.end() ? 0 : it->second;
}

}  // namespace engine
