#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

/// An image the renderer can draw from: RGBA pixels with straight alpha, rows from the top. It keeps its pixels, so
/// it can be created before the window exists, read back by tests and put into other images (text with inline
/// sprites). The renderer uploads it when first drawn and again after a change.
class Texture {
public:
    /// A texture of `width` x `height` pixels; `rgba` holds 4 bytes a pixel, row after row from the top.
    static std::shared_ptr<Texture> create(int width, int height, std::span<const uint8_t> rgba);
    /// A single opaque white pixel: solid fills use it so they batch with everything else.
    static const std::shared_ptr<Texture>& white();
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    /// Replaces the pixels (the size may change); the renderer uploads them again before the next draw.
    void update(int width, int height, std::span<const uint8_t> rgba);
    /// Changes with every update; no two pictures of any textures share one.
    uint32_t version() const { return _version; }
    /// Linear filtering (the default) or nearest pixel.
    bool smooth = true;

private:
    friend struct TextureAccess;  // the renderer's side
    Texture() = default;
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
    uint32_t _version = 0;
    // The renderer's copy and the version it holds.
    void* _native = nullptr;
    uint32_t _nativeVersion = 0;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace engine
