#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Graphic.h"
#include "engine/text/TextStyle.h"

namespace engine {

struct RenderedText;

/// A text on screen. It lays out its text in its rectangle (wrapping, shrinking, aligning) with the game's fonts and
/// markup, and draws the result, which is cached by text and style, so an unchanged label costs one quad a frame.
/// `color` (from Graphic) is the base text colour; markup colours override it.
class Label : public Graphic {
    COMPONENT(Label)
public:
    Label();
    ~Label() override;

    const std::string& text() const { return _text; }
    void setText(std::string_view text);
    const TextStyle& style() const { return _style; }
    void setStyle(const TextStyle& style);
    void setFontSize(float size);
    void setAlign(TextAlign align, TextVAlign valign = TextVAlign::Middle);

    /// Shows only the first `count` characters (the markup excluded); -1 shows all. For texts revealed as typed.
    void setVisibleCharacters(int count);
    int visibleCharacters() const { return _visible; }
    /// The number of characters the text shows when whole, inline sprites counting one each.
    int characterCount() const;

    /// The size the text wants: its width on one line (or, with `maxWidth` above 0, wrapped to it) and its height.
    Vec2 preferredSize(float maxWidth = 0) const;
    /// The font size used after shrinking to fit, in design units.
    float fittedSize() const;
    /// The text without its markup, as the player reads it.
    std::string plainText() const;

    void draw(DrawList& list) override;

private:
    std::shared_ptr<const RenderedText> rendered(Rect box) const;
    std::string _text;
    TextStyle _style;
    int _visible = -1;
    mutable std::shared_ptr<const RenderedText> _last;
};

}  // namespace engine
