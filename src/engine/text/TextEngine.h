#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/text/TextStyle.h"

namespace engine {

/// A text laid out and drawn into an image, ready to be put on screen.
struct RenderedText {
    /// Null when nothing shows (an empty text, or none of it revealed yet). Mostly a page shared with other texts.
    TextureRef texture;
    /// Where the text's pixels lie on `texture`, in pixels from its top-left (x right, y down).
    Rect region;
    /// Keeps that place the text's own while the result lives.
    std::shared_ptr<void> lease;
    /// Where the image goes, in design units, relative to the lower-left corner of the text's rectangle.
    Rect placement;
    /// The laid-out text's own size, in design units.
    Vec2 size;
    /// The font size after shrinking to fit.
    float fittedSize = 0;
    /// Characters shown when the text is whole (sprites count one each; line breaks none).
    int characters = 0;

    /// `region` as texture coordinates.
    Rect uv() const;
    /// The text's own pixels, rows from the top (for tests).
    std::vector<uint8_t> pixels() const;
};

/// What to lay out: a marked-up text in a rectangle of `box` design units, drawn at `scale` pixels per unit.
struct TextRequest {
    std::string_view text;
    const TextStyle* style = nullptr;
    /// The base colour; its alpha is left to the drawing.
    Color color;
    Vec2 box;
    float scale = 1;
    /// How many characters show; -1 for all.
    int visible = -1;
};

/// Lays out and draws texts with the game's fonts and markup, and keeps the results by text and style so that a
/// text shown again costs a lookup.
class TextEngine {
public:
    static std::shared_ptr<const RenderedText> render(const TextRequest& request);
    /// The size a text wants: on one line, or wrapped at `maxWidth` when it is above 0 (and the style wraps).
    static Vec2 measure(std::string_view text, const TextStyle& style, float maxWidth = 0);
    /// Forgets every kept result (after fonts change).
    static void clearCache();
    static size_t cachedCount();
    /// Called when a font file was added, so texts are laid out again with it.
    static void fontsChanged();
    /// Changes whenever kept results are forgotten, so whoever keeps a measure of their own knows to measure again.
    static uint32_t generation();
};

}  // namespace engine
