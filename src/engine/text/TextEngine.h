#pragma once
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/text/TextStyle.h"

namespace engine {

/// One glyph of a text drawn from the kept glyph images: white, with its coverage as alpha, to be tinted with the
/// text's colour.
struct GlyphQuad {
    TextureRef texture;
    /// Where the glyph's pixels lie on `texture`, in pixels from its top-left, and as texture coordinates.
    Rect region;
    Rect uv;
    /// Where the glyph goes, in design units, relative to the lower-left corner of the text's rectangle.
    Rect placement;
};

/// A text laid out and drawn into an image, ready to be put on screen.
struct RenderedText {
    RenderedText() = default;
    /// One whose glyphs take their room from `storage`: the text engine makes its results, glyphs and all, in a pool
    /// of its own.
    explicit RenderedText(std::pmr::memory_resource* storage) : glyphs(storage) {}
    /// Null when nothing shows (an empty text, or none of it revealed yet). Mostly a page shared with other texts.
    TextureRef texture;
    /// Where the text's pixels lie on `texture`, in pixels from its top-left (x right, y down).
    Rect region;
    /// Keeps that place the text's own while the result lives (for glyphs, their places, though their font be let
    /// go meanwhile).
    std::shared_ptr<void> lease;
    /// Where the image goes, in design units, relative to the lower-left corner of the text's rectangle.
    Rect placement;
    /// The laid-out text's own size, in design units.
    Vec2 size;
    /// The font size after shrinking to fit.
    float fittedSize = 0;
    /// Characters shown when the text is whole (sprites count one each; line breaks none).
    int characters = 0;
    /// For a plain text of one line asked for as glyphs: its glyphs, drawn from kept images in place of `texture`,
    /// which is then null. `fromGlyphs` tells such a result apart from one that shows nothing.
    std::pmr::vector<GlyphQuad> glyphs;
    bool fromGlyphs = false;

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
    /// Whether a plain text of one line (no markup, one font, no outline or gradient, no shrinking) may come as
    /// glyphs drawn from kept images rather than as an image of its own: it then costs no shaping and no pixels.
    bool glyphs = false;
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
    /// Trims what is kept of texts no label shows, as when a screen is let go: the pictures on pages that no shown
    /// text holds go, so their pages go too, the rest stay within the cache's budget, and whatever no text asked for
    /// in the last minute goes (pictures no label holds, measures, laid-out texts, outline strokes, glyph fonts).
    static void trimIdle();
    static size_t cachedCount();
    /// How many texts have been shaped whole (with Pango) so far; those drawn from kept glyphs are not.
    static uint64_t shapedCount();
    /// How many pictures of single glyphs are kept for drawing plain texts (for tests).
    static size_t keptGlyphImages();
    /// How many outlines of single glyphs are kept for drawing outlined texts (for tests).
    static size_t keptOutlines();
    /// How many pictures of colour glyphs (emoji) are kept for drawing them at every size (for tests).
    static size_t keptColourPictures();
    /// Called when a font file was added, so texts are laid out again with it.
    static void fontsChanged();
    /// Forgets what is kept of texts with inline sprites, whose sprites a name may now find elsewhere.
    static void spritesChanged();
    /// Changes whenever kept results are forgotten, so whoever keeps a measure of their own knows to measure again.
    static uint32_t generation();
    /// Whether labels ask for plain texts as glyphs (on, but for comparing the two ways of drawing).
    static inline bool labelsUseGlyphs = true;
    /// Whether colour glyphs are drawn from their kept pictures (on, but for comparing with the text library's own
    /// drawing).
    static inline bool colourGlyphsFromPictures = true;
};

}  // namespace engine
