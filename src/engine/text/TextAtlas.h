#pragma once
#include <functional>
#include <memory>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// A place on a shared page of drawn texts. While any holder keeps the lease the place is its own; once the last one
/// lets go the place is free for another text, so a text on screen never shows another's pixels.
struct TextPlace {
    TextureRef texture;
    /// In pixels of `texture`, x to the right and y down from its top-left.
    Rect region;
    std::shared_ptr<void> lease;
};

/// Shared pages that drawn texts are packed into, so that labels draw from a few textures and join one batch.
/// Texts too large for a page get a texture of their own.
class TextAtlas {
public:
    static constexpr int kPageSize = 1024;
    /// What a page holds: whole texts, which come and go, or single glyphs, which are kept. Kept glyphs on their own
    /// pages leave the pages of texts free to go once their texts do.
    enum class Pool { Texts, Glyphs };
    /// Puts a `w` x `h` image (`rgba` rows from the top) on a page; every pixel around it stays transparent.
    static TextPlace place(int w, int h, std::span<const uint8_t> rgba, Pool pool = Pool::Texts);
    /// Pages in use (of one pool), and the share of their area that live texts cover (for the figures and the tests).
    static size_t pageCount();
    static size_t pageCount(Pool pool);
    static double usedShare();
    /// Asked before another page of texts is added: lets go of the pictures that no text shows and only a cache
    /// keeps, and says whether any went. A new text then takes their room on the pages there are, rather than a page
    /// of its own that the texts drawn with it cannot share one batch with.
    static inline std::function<bool()> reclaim;
};

}  // namespace engine
