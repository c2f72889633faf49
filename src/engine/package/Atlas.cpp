#include "engine/package/Atlas.h"

#include <cairo.h>

#include <cstring>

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

std::optional<Image> decodePng(std::string_view bytes, std::string* error) {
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
    Image image;
    image.width = cairo_image_surface_get_width(argb);
    image.height = cairo_image_surface_get_height(argb);
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    const int stride = cairo_image_surface_get_stride(argb);
    const unsigned char* data = cairo_image_surface_get_data(argb);
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        uint8_t* out = image.rgba.data() + static_cast<size_t>(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = row[x];  // premultiplied, native-endian ARGB
            uint32_t a = p >> 24;
            auto unpremultiply = [a](uint32_t c) { return a ? static_cast<uint8_t>((c * 255 + a / 2) / a) : 0; };
            out[x * 4 + 0] = unpremultiply((p >> 16) & 255);
            out[x * 4 + 1] = unpremultiply((p >> 8) & 255);
            out[x * 4 + 2] = unpremultiply(p & 255);
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(argb);
    return image;
}

const Image& AtlasPage::image() const {
    if (!_image) {
        std::string error;
        auto decoded = decodePng(_png, &error);
        if (!decoded) Log::e("atlas page picture is damaged: {}", error);
        _image = decoded ? std::move(*decoded) : Image{};
    }
    return *_image;
}

Ref<Atlas> Atlas::make(const package::AtlasRecord& record, std::vector<std::string> pagePngs) {
    auto atlas = makeRef<Atlas>();
    atlas->_name = record.name;
    atlas->_point = record.point;
    for (auto& png : pagePngs) atlas->_pages.push_back(makeRef<AtlasPage>(std::move(png), record.point));
    for (auto& region : record.regions) {
        if (region.page < 0 || static_cast<size_t>(region.page) >= atlas->_pages.size()) continue;
        auto page = atlas->_pages[static_cast<size_t>(region.page)];
        atlas->_sprites.set(region.name, makeRef<Sprite>(page, region, record.scale > 0 ? record.scale : 1.f));
    }
    return atlas;
}

Ref<Sprite> Atlas::find(std::string_view sprite) const {
    if (auto* s = _sprites.find(std::string(sprite))) return *s;
    return {};
}

Ref<Sprite> Atlas::findCode(char32_t code) const {
    if (code == 0) return {};
    for (auto& [name, sprite] : _sprites)
        if (sprite->code() == code) return sprite;
    return {};
}

}  // namespace engine
