#include "engine/text/Label.h"

namespace engine {

struct RenderedText {};

Label::Label() { color = Color::hex(0xf3f5fb); }
Label::~Label() = default;

void Label::setText(std::string_view text) { _text = std::string(text); }
void Label::setStyle(const TextStyle& style) { _style = style; }
void Label::setFontSize(float size) { _style.size = size; }
void Label::setAlign(TextAlign align, TextVAlign valign) {
    _style.align = align;
    _style.valign = valign;
}
void Label::setVisibleCharacters(int count) { _visible = count; }
int Label::characterCount() const { return static_cast<int>(_text.size()); }
Vec2 Label::preferredSize(float maxWidth) const { return {0, _style.size}; }
float Label::fittedSize() const { return _style.size; }
std::string Label::plainText() const { return _text; }
std::shared_ptr<const RenderedText> Label::rendered(Rect) const { return nullptr; }
void Label::draw(DrawList&) {}

}  // namespace engine
