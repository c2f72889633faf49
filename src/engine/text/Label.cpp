#include "engine/text/Label.h"

#include <unordered_set>
#include <vector>

#include "engine/layout/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Markup.h"
#include "engine/text/TextEngine.h"

namespace engine {

namespace {
// The labels that follow a text key, so that a change of the text table reaches them without a lookup a frame.
std::unordered_set<Label*>& keyedLabels() {
    static std::unordered_set<Label*> labels;
    return labels;
}
// Counts the changes of the text table; a label compares it with the version its line came from.
uint32_t tableVersion = 1;

/// Where the text goes. A label given no width or no height (one anchored to a point with no size of its own) takes
/// the size its text wants there, placed about its pivot as a fitted rectangle would be: a centred one is centred on
/// its point rather than starting at it.
Rect textRect(const Label& label) {
    Rect r = label.rect();
    if (r.w > 0 && r.h > 0) return r;
    Vec2 pivot{0.5f, 0.5f};
    if (label.attached())
        if (auto* rt = label.gameObject().getComponent<RectTransform>()) pivot = rt->pivot();
    Vec2 want = label.preferredSize(r.w > 0 ? r.w : 0);
    if (r.w <= 0) {
        r.x -= pivot.x * want.x;
        r.w = want.x;
    }
    if (r.h <= 0) {
        r.y -= pivot.y * want.y;
        r.h = want.y;
    }
    return r;
}
}  // namespace

Label::Label() { color = Color::hex(0xf3f5fb); }
Label::~Label() {
    if (!_key.empty()) keyedLabels().erase(this);
}

void Label::setTextKey(std::string_view key) {
    if (_key.empty() && !key.empty()) keyedLabels().insert(this);
    if (!_key.empty() && key.empty()) keyedLabels().erase(this);
    _key = std::string(key);
    showKeyText();
}

void Label::showKeyText() {
    _keyTable = tableVersion;
    std::string line = _key.empty() || !lookup ? _key : lookup(_key);
    if (line == _text) return;
    _text = std::move(line);
    _last.reset();
    contentChanged();
}

void Label::textsChanged() {
    ++tableVersion;
    // A copy: a lookup may log, and a log line may make or end labels.
    std::vector<Label*> labels(keyedLabels().begin(), keyedLabels().end());
    for (auto* l : labels)
        if (keyedLabels().contains(l) && l->isActiveAndEnabled()) l->showKeyText();
}

void Label::onEnable() {
    if (!_key.empty() && _keyTable != tableVersion) showKeyText();
}

void Label::setText(std::string_view text) {
    if (!_key.empty()) {
        keyedLabels().erase(this);
        _key.clear();
    }
    if (text == _text) return;
    _text = std::string(text);
    _last.reset();
    _measuredAt = -1;
    contentChanged();
}

void Label::setStyle(const TextStyle& style) {
    if (style == _style) return;
    _style = style;
    _last.reset();
    _measuredAt = -1;
    contentChanged();
}

void Label::setFontSize(float size) {
    TextStyle s = _style;
    s.size = size;
    setStyle(s);
}

void Label::setAlign(TextAlign align, TextVAlign valign) {
    TextStyle s = _style;
    s.align = align;
    s.valign = valign;
    setStyle(s);
}

void Label::setVisibleCharacters(int count) {
    count = std::max(-1, count);
    if (count == _visible) return;
    _visible = count;
    _last.reset();
}

const RenderedText& Label::rendered(float scale) const {
    Rect r = textRect(*this);
    Vec2 box{r.w, r.h};
    if (scale <= 0) scale = _lastScale > 0 ? _lastScale : Screen::scale();
    Color base = color.withAlpha(1);
    if (!_last || box != _lastBox || scale != _lastScale || base != _lastColor) {
        _last = TextEngine::render({_text, &_style, base, box, scale, _visible});
        _lastBox = box;
        _lastScale = scale;
        _lastColor = base;
    }
    return *_last;
}

int Label::characterCount() const { return rendered().characters; }

Vec2 Label::preferredSize(float maxWidth) const {
    if (maxWidth != _measuredAt || _measuredFonts != TextEngine::generation()) {
        _measured = TextEngine::measure(_text, _style, maxWidth);
        _measuredAt = maxWidth;
        _measuredFonts = TextEngine::generation();
    }
    return _measured;
}

float Label::fittedSize() const { return rendered().fittedSize; }

std::string Label::plainText() const {
    if (!_style.markup) return _text;
    std::string text = markup::parse(_text).text;
    // Inline sprites read as nothing.
    for (size_t at; (at = text.find("\xEF\xBF\xBC")) != std::string::npos;) text.erase(at, 3);
    return text;
}

void Label::draw(DrawList& list) {
    if (_text.empty() || color.a <= 0) return;
    // Drawn as sharp as it shows: a label scaled up (or in the world, seen through the camera) gets more pixels.
    // The scale goes in steps, so an animated scale does not lay the text out again every frame.
    const Mat4 m = list.view() * world();
    float shown = std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1]);
    float step = shown > 0 ? std::exp2(std::round(std::log2(shown) * 4) / 4) : 1;
    const RenderedText& t = rendered(Screen::scale() * step);
    if (!t.texture) return;
    Rect r = textRect(*this);
    Rect at{r.x + t.placement.x, r.y + t.placement.y, t.placement.w, t.placement.h};
    const Mat4& w = world();
    Vec2 c[4] = {w.transformPoint({at.x, at.y, 0}).xy(), w.transformPoint({at.xMax(), at.y, 0}).xy(),
                 w.transformPoint({at.xMax(), at.yMax(), 0}).xy(), w.transformPoint({at.x, at.yMax(), 0}).xy()};
    list.quad(t.texture, c, t.uv(), Color{1, 1, 1, color.a});
}

}  // namespace engine
