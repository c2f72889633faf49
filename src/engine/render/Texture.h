#pragma once
#include <cstdint>
#include <functional>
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
    /// A picture of known size whose pixels `source` makes when they are first needed (a packed page decoded from
    /// its file). Such a texture may let its pixels go again, since it can always make them afresh.
    static std::shared_ptr<Texture> deferred(int width, int height, std::function<std::vector<uint8_t>()> source);
    /// Whether the pixels are in memory: a deferred texture's are not until asked for or drawn.
    bool hasPixels() const { return !_source || _made; }
    /// Lets a deferred texture's pixels go (the renderer's copy stays); false for a texture that cannot make them
    /// again. The picture and its version are unchanged.
    bool releasePixels();
    /// Lets deferred textures' pixels go: at once where the renderer holds a copy of the picture, otherwise some
    /// frames after they were made (they were read to be copied). The renderer calls it once a frame is drawn.
    static void releaseMadePixels();
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<uint8_t>& pixels() const {
        if (!hasPixels()) make();
        return _pixels;
    }
    /// A copy of the pixels, to make another picture from: a deferred texture whose pixels are not in memory makes
    /// them afresh for it and keeps none, so that the two pictures are not held at once.
    std::vector<uint8_t> copyOfPixels() const;
    /// Replaces the pixels (the size may change); the renderer uploads them again before the next draw.
    void update(int width, int height, std::span<const uint8_t> rgba);
    /// Replaces the pixels of the `w` x `h` rectangle whose top-left is (x, y), cut to the image; `rgba` holds its
    /// rows. The renderer then uploads only what changed, so a large shared image takes small additions cheaply.
    void updateRegion(int x, int y, int w, int h, std::span<const uint8_t> rgba);
    /// Changes with every update; no two pictures of any textures share one.
    uint32_t version() const { return _version; }
    /// Linear filtering (the default) or nearest pixel.
    bool smooth = true;

private:
    friend struct TextureAccess;  // the renderer's side
    Texture() = default;
    int _width = 0, _height = 0;
    mutable std::vector<uint8_t> _pixels;
    // What makes a deferred texture's pixels, and whether they are made now.
    mutable std::function<std::vector<uint8_t>()> _source;
    mutable bool _made = false;
    void make() const;
    uint32_t _version = 0;
    // The renderer's copy and the version it holds.
    void* _native = nullptr;
    uint32_t _nativeVersion = 0;
    // What changed since the renderer's copy was made, x0 >= x1 when nothing: the part it uploads again.
    int _dirtyX0 = 0, _dirtyY0 = 0, _dirtyX1 = 0, _dirtyY1 = 0;
    void newVersion();
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace engine
