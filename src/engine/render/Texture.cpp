#include "engine/render/Texture.h"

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
    // Unique among all textures, so a version names one picture for good.
    static uint32_t versions = 0;
    _version = ++versions;
}

}  // namespace engine
