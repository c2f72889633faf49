#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/layout/RectTransform.h"
#include "engine/render/Graphic.h"
#include "engine/text/TextStyle.h"

namespace engine {

struct RenderedText;

/// A panel drawn behind a label's text (a tag, a badge, a well, a mark over a picture): the label's rectangle,
/// coloured from `top` to `bottom` and rounded by `radius`, with `padding` kept free around the text inside it. The
/// label wants its text's size and the padding.
struct LabelBacking {
    Color top, bottom;
    float radius = 0;
    Edges padding;
};

/// A text on screen. It lays out its text in its rectangle (wrapping, shrinking, aligning) with the game's fonts and
/// markup and draws the result, which is kept by text and style, so an unchanged label costs one quad a frame.
/// `color` is the base text colour (markup colours override it); its alpha fades the whole text.
class Label : public Graphic {
    COMPONENT(Label)
public:
    Label();
    ~Label() override;

    const std::string& text() const { return _text; }
    /// Shows a text fixed by the caller; a text key set before no longer applies.
    void setText(std::string_view text);
    /// Shows the text table's line for `key` ("COMMON.CONFIRM"), and keeps it current: when the table changes (the
    /// servers' texts arrive, the language changes), a shown label takes its new line at once and a hidden one when it
    /// shows again. An empty key shows nothing.
    void setTextKey(std::string_view key);
    /// The key whose line this label follows; empty once a caller set the text itself.
    const std::string& textKey() const { return _key; }
    /// Turns a text key into the player's text; the text layer sets it. Unset, keys show as they are.
    static inline std::function<std::string(const std::string&)> lookup;
    /// Tells the labels that follow a key that the text table changed.
    static void textsChanged();
    /// Tells every label, shown or hidden, that the sprites its inline sprite names find may have changed: each lays
    /// its text out again when it is next measured or drawn.
    static void spritesChanged();
    const TextStyle& style() const { return _style; }
    void setStyle(const TextStyle& style);
    void setFontSize(float size);
    void setAlign(TextAlign align, TextVAlign valign = TextVAlign::Middle);
    /// The panel behind the text, if any; it shows while the text does and fades with it.
    const std::optional<LabelBacking>& backing() const { return _backing; }
    void setBacking(std::optional<LabelBacking> backing);

    /// Shows only the first `count` characters (markup aside); -1 shows all. For texts revealed as if typed.
    void setVisibleCharacters(int count);
    int visibleCharacters() const { return _visible; }
    /// The characters the whole text shows, inline sprites counting one each and line breaks none.
    int characterCount() const;

    /// The size the text wants: on one line, or wrapped at `maxWidth` when that is above 0 (and the style wraps); with
    /// a backing, its padding around that.
    Vec2 preferredSize(float maxWidth = 0) const;
    /// The font size in use after shrinking to fit the rectangle.
    float fittedSize() const;
    /// Shows the text at no more than `size` (0: no such limit), shrinking below it as the style allows; what the
    /// label asks of the layout stays as its style makes it. Names that shrink as one set are held so.
    void setLargestSize(float size);
    float largestSize() const { return _largest; }
    /// The text without its markup, as the player reads it.
    std::string plainText() const;

    void draw(DrawList& list) override;
    void onEnable() override;
    void onDisable() override;

private:
    void showKeyText();
    /// The text drawn at `scale` pixels per unit of the label's rectangle (0: the screen's).
    const RenderedText& rendered(float scale = 0) const;
    std::string _text;
    std::string _key;
    uint32_t _keyTable = 0;  // the table version the key's line was taken from
    TextStyle _style;
    float _largest = 0;
    // The style drawn with while a largest size holds the text below its style's size.
    mutable TextStyle _heldStyle;
    std::optional<LabelBacking> _backing;
    int _visible = -1;
    // The last result and what it was made from, so an unchanged label skips even the cache lookup.
    mutable std::shared_ptr<const RenderedText> _last;
    mutable Vec2 _lastBox{-1, -1};
    mutable float _lastScale = 0;
    mutable Color _lastColor;
    // Whether the last result is made of kept glyphs, known without reaching into it.
    mutable bool _lastFromGlyphs = false;
    // The last size measured, for the width it was measured at and the fonts it was measured with: layouts ask
    // every time they place the label.
    mutable float _measuredAt = -1;
    mutable Vec2 _measured;
    mutable uint32_t _measuredFonts = 0;
};

}  // namespace engine
