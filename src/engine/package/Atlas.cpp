#include "engine/package/Atlas.h"

#include <cairo.h>

#include <cstring>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct PngSource {
    std::string_view bytes;
    size_t pos = 0;
};
cairo_status_t readPng(void* closure, unsigned char* data, unsigned int length) {
    auto* src = static_cast<PngSource*>(closure);
    if (src->pos + length > src->bytes.size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, src->bytes.data() + src->pos, length);
    src->pos += length;
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

namespace {
/// A straight colour channel for each alpha and premultiplied channel, a << 8 | c, rounded as (c * 255 + a / 2) / a:
/// a page has millions of pixels, and a division for each channel of each was most of the time taken to decode it.
const uint8_t* straightChannels() {
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> t(256 * 256, 0);
        for (uint32_t a = 1; a < 256; ++a)
            for (uint32_t c = 0; c < 256; ++c) t[a << 8 | c] = static_cast<uint8_t>((c * 255 + a / 2) / a);
        return t;
    }();
    return table.data();
}

/// The pixels of a PNG picture, straight RGBA rows from the top; nothing, with the reason, when it is damaged.
std::optional<std::vector<uint8_t>> pngPixels(std::string_view bytes, int& width, int& height, std::string* error) {
    PngSource src{bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &src);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    cairo_surface_t* argb = surface;
    if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) {
        argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                          cairo_image_surface_get_height(surface));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    cairo_surface_flush(argb);
    width = cairo_image_surface_get_width(argb);
    height = cairo_image_surface_get_height(argb);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    const int stride = cairo_image_surface_get_stride(argb);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    const uint8_t* straight = straightChannels();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* out = rgba.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];  // premultiplied, native-endian ARGB
            uint32_t a = p >> 24;
            const uint8_t* byAlpha = straight + (a << 8);
            out[x * 4 + 0] = byAlpha[(p >> 16) & 255];
            out[x * 4 + 1] = byAlpha[(p >> 8) & 255];
            out[x * 4 + 2] = byAlpha[p & 255];
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(argb);
    return rgba;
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
    return Texture::deferred(w, h, [read = std::move(read), w, h]() -> std::vector<uint8_t> {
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
