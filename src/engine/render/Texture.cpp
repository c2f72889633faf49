#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Frees the renderer's copy; set by the renderer while it is open.
void (*releaseNativeTexture)(Texture*) = nullptr;

std::shared_ptr<Texture> Texture::create(int width, int height, std::span<const uint8_t> rgba) {
    std::shared_ptr<Texture> t(new Texture());
    t->update(width, height, rgba);
    return t;
}

const std::shared_ptr<Texture>& Texture::white() {
    static const uint8_t pixel[4] = {255, 255, 255, 255};
    static std::shared_ptr<Texture> t = create(1, 1, pixel);
    return t;
}

Texture::~Texture() {
    if (_native && releaseNativeTexture) releaseNativeTexture(this);
}

void Texture::update(int width, int height, std::span<const uint8_t> rgba) {
    width = std::max(0, width);
    height = std::max(0, height);
    size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    _pixels.assign(need, 0);
    if (rgba.size() < need) {
        Log::e("[Texture] {} bytes given for a {}x{} image; left blank", rgba.size(), width, height);
    } else {
        std::copy_n(rgba.begin(), need, _pixels.begin());
    }
    _width = width;
    _height = height;
    _dirtyX0 = _dirtyY0 = 0;
    _dirtyX1 = width;
    _dirtyY1 = height;
    newVersion();
}

void Texture::updateRegion(int x, int y, int w, int h, std::span<const uint8_t> rgba) {
    if (w <= 0 || h <= 0) return;
    if (rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Log::e("[Texture] {} bytes given for a {}x{} region; left as it was", rgba.size(), w, h);
        return;
    }
    int x0 = std::max(0, x), y0 = std::max(0, y), x1 = std::min(_width, x + w), y1 = std::min(_height, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* src = rgba.data() + (static_cast<size_t>(row - y) * static_cast<size_t>(w) + (x0 - x)) * 4;
        uint8_t* dst = _pixels.data() + (static_cast<size_t>(row) * static_cast<size_t>(_width) + x0) * 4;
        std::copy_n(src, static_cast<size_t>(x1 - x0) * 4, dst);
    }
    if (_dirtyX0 >= _dirtyX1 || _dirtyY0 >= _dirtyY1) {
        _dirtyX0 = x0, _dirtyY0 = y0, _dirtyX1 = x1, _dirtyY1 = y1;
    } else {
        _dirtyX0 = std::min(_dirtyX0, x0), _dirtyY0 = std::min(_dirtyY0, y0);
        _dirtyX1 = std::max(_dirtyX1, x1), _dirtyY1 = std::max(_dirtyY1, y1);
    }
    newVersion();
}

void Texture::newVersion() {
    // Unique among all textures, so a version names one picture for good.
    static uint32_t versions = 0;
    _version = ++versions;
}

}  // namespace engine
