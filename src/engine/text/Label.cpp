#include "engine/text/Label.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/layout/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Markup.h"
#include "engine/text/TextEngine.h"
#include "engine/widgets/Image.h"

namespace engine {

namespace {
// The labels that follow a text key, so that a change of the text table reaches them without a lookup a frame.
std::unordered_set<Label*>& keyedLabels() {
    static std::unordered_set<Label*> labels;
    return labels;
}
// Counts the changes of the text table; a label compares it with the version its line came from.
uint32_t tableVersion = 1;
// Every label there is, for a change that reaches them all at once.
std::unordered_set<Label*>& everyLabel() {
    static std::unordered_set<Label*> labels;
    return labels;
}

/// What the label covers, its backing included. A label given no width or no height (one anchored to a point with no
/// size of its own) takes the size its text wants there, placed about its pivot as a fitted rectangle would be: a
/// centred one is centred on its point rather than starting at it.
Rect labelRect(const Label& label) {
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

/// Where the text goes: the label's rectangle less its backing's padding.
Rect textRect(const Label& label, const Rect& outer) {
    if (!label.backing()) return outer;
    const Edges& pad = label.backing()->padding;
    return {outer.x + pad.left, outer.y + pad.bottom, std::max(0.f, outer.w - pad.horizontal()),
            std::max(0.f, outer.h - pad.vertical())};
}
Rect textRect(const Label& label) { return textRect(label, labelRect(label)); }
/// The glyphs a label last added, as they went into the draw list but for the move of its world transform, so a
/// label that has not changed since, or has only moved (a row of a list that scrolls), adds them again with the move
/// added. Kept beside the labels, by label, while they show.
struct GlyphMesh {
    std::shared_ptr<const RenderedText> text;
    Mat4 world;
    Rect rect;
    Color32 tint;
    TextureRef texture;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

/// Whether two transforms differ at most in their move (their turn, scale and shear are the same).
bool sameButMove(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, 12 * sizeof(float)) == 0 && a.m[14] == b.m[14] && a.m[15] == b.m[15];
}
/// Adds the move of `w`, which neither turns nor shears, to corners placed by the rest of it: the same sums as
/// placing them by the whole of it.
void addMove(std::vector<Vertex>& vertices, const Mat4& w) {
    for (Vertex& v : vertices) v.pos.x += w.m[12], v.pos.y += w.m[13];
}
using GlyphMeshes = std::unordered_map<const Label*, GlyphMesh>;
GlyphMeshes& glyphMeshes() {
    static auto* meshes = new GlyphMeshes;  // labels may outlive the statics
    return *meshes;
}
/// Meshes of labels that hid, emptied but for their room, for the labels that show next: the rows of a list that
/// scrolls hide and show again all the time.
std::vector<GlyphMeshes::node_type>& spareMeshes() {
    static auto* spare = new std::vector<GlyphMeshes::node_type>;
    return *spare;
}
constexpr size_t kSpareMeshes = 64;
/// Lets go of a label's mesh, keeping its room for another label.
void forgetMesh(const Label* label) {
    auto& meshes = glyphMeshes();
    auto it = meshes.find(label);
    if (it == meshes.end()) return;
    auto& spare = spareMeshes();
    if (spare.size() >= kSpareMeshes) {
        meshes.erase(it);
        return;
    }
    auto node = meshes.extract(it);
    GlyphMesh& m = node.mapped();
    m.text.reset();
    m.texture.reset();
    m.vertices.clear();
    m.indices.clear();
    spare.push_back(std::move(node));
}
/// A mesh for a label that has none, from the spare ones first.
GlyphMesh& newMesh(const Label* label) {
    auto& spare = spareMeshes();
    if (spare.empty()) return glyphMeshes()[label];
    auto node = std::move(spare.back());
    spare.pop_back();
    node.key() = label;
    return glyphMeshes().insert(std::move(node)).position->second;
}

/// A label shown smaller than its picture was drawn (a number that pops in large and settles) keeps that sharper
/// picture while its size goes on shrinking, and is drawn anew once its size has held for this many frames: once at
/// the size it settles at rather than at every step on the way there.
constexpr int64_t kSettleFrames = 4;
/// For each label that shrinks: the scale it shows at and the frame from which it has shown at it.
struct Settling {
    float scale = 0;
    int64_t since = 0;
};
std::unordered_map<const Label*, Settling>& settling() {
    static auto* labels = new std::unordered_map<const Label*, Settling>;  // labels may outlive the statics
    return *labels;
}
/// Whether a label that shows at `scale`, smaller than its picture's, keeps that picture this frame.
bool holdsLargerPicture(const Label* label, float scale) {
    auto it = settling().try_emplace(label, Settling{scale, Time::frameCount}).first;
    if (it->second.scale != scale) it->second = {scale, Time::frameCount};
    if (Time::frameCount - it->second.since < kSettleFrames) return true;
    settling().erase(it);
    return false;
}

/// The step of the scale a label shows at: whole quarter octaves. Kept for the last scale asked, as the labels of a
/// frame mostly show at one.
float labelScaleStep(float shown) {
    thread_local float lastShown = 1, lastStep = 1;
    if (shown != lastShown) {
        lastShown = shown;
        lastStep = shown > 0 ? std::exp2(std::round(std::log2(shown) * 4) / 4) : 1;
    }
    return lastStep;
}

/// Adds the glyphs of a text drawn from kept glyphs, white and tinted with `tint`: each run of glyphs on one page as
/// one mesh, which the draw list places as a whole as it would the text's one image. A text on one page, neither
/// turned nor sheared, leaves its mesh in `kept`.
void drawGlyphs(DrawList& list, const RenderedText& t, const Rect& r, const Mat4& w, Color tint, GlyphMesh* kept) {
    thread_local std::vector<Vertex> vertices;
    thread_local std::vector<uint32_t> indices;
    Color32 c32 = Color32::from(tint);
    // Turned or mirrored, the glyphs go one by one, as the draw list then cuts each into triangles of its own.
    bool straight = w.m[1] == 0 && w.m[4] == 0 && w.m[8] == 0 && w.m[9] == 0 && w.m[0] > 0 && w.m[5] > 0;
    const auto& glyphs = t.glyphs;
    int runs = 0;
    for (size_t i = 0; i < glyphs.size();) {
        const TextureRef& texture = glyphs[i].texture;
        vertices.clear();
        indices.clear();
        ++runs;
        for (; i < glyphs.size() && glyphs[i].texture == texture; ++i) {
            const GlyphQuad& g = glyphs[i];
            Rect at{r.x + g.placement.x, r.y + g.placement.y, g.placement.w, g.placement.h};
            if (!straight) {
                Vec2 c[4] = {w.transformPoint({at.x, at.y, 0}).xy(), w.transformPoint({at.xMax(), at.y, 0}).xy(),
                             w.transformPoint({at.xMax(), at.yMax(), 0}).xy(),
                             w.transformPoint({at.x, at.yMax(), 0}).xy()};
                list.quad(texture, c, g.uv, tint);
                continue;
            }
            // What the full transform gives when it neither turns nor shears, two corners' worth; its move is added
            // below.
            float xa = w.m[0] * at.x, xb = w.m[0] * at.xMax();
            float ya = w.m[5] * at.y, yb = w.m[5] * at.yMax();
            Vec2 c[4] = {{xa, ya}, {xb, ya}, {xb, yb}, {xa, yb}};
            // As the draw list writes a quad: the upper-left corner first, so a software renderer copies it whole.
            auto base = static_cast<uint32_t>(vertices.size());
            vertices.push_back({c[0], {g.uv.x, g.uv.y + g.uv.h}, c32});
            vertices.push_back({c[1], {g.uv.x + g.uv.w, g.uv.y + g.uv.h}, c32});
            vertices.push_back({c[2], {g.uv.x + g.uv.w, g.uv.y}, c32});
            vertices.push_back({c[3], {g.uv.x, g.uv.y}, c32});
            for (uint32_t k : {3u, 2u, 1u, 3u, 1u, 0u}) indices.push_back(base + k);
        }
        if (indices.empty()) continue;
        if (kept && runs == 1) {
            kept->texture = texture;
            kept->vertices = vertices;
            kept->indices = indices;
        }
        addMove(vertices, w);
        list.triangles(texture, vertices, indices);
    }
    if (kept && (!straight || runs != 1)) kept->vertices.clear();
}
}  // namespace

Label::Label() {
    color = Color::hex(0xf3f5fb);
    everyLabel().insert(this);
}
Label::~Label() {
    everyLabel().erase(this);
    if (!_key.empty()) keyedLabels().erase(this);
    forgetMesh(this);
    settling().erase(this);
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
    _measuredAt = -1;  // a line of another length: the layout asks its size again
    contentChanged();
}

void Label::textsChanged() {
    ++tableVersion;
    // A copy: a lookup may log, and a log line may make or end labels.
    std::vector<Label*> labels(keyedLabels().begin(), keyedLabels().end());
    for (auto* l : labels)
        if (keyedLabels().contains(l) && l->isActiveAndEnabled()) l->showKeyText();
}

void Label::spritesChanged() {
    TextEngine::spritesChanged();
    std::vector<Label*> labels(everyLabel().begin(), everyLabel().end());
    for (auto* l : labels) {
        if (!everyLabel().contains(l)) continue;
        l->_last.reset();
        l->_measuredAt = -1;
        forgetMesh(l);
        l->contentChanged();
    }
}

void Label::onEnable() {
    if (!_key.empty() && _keyTable != tableVersion) showKeyText();
}

void Label::onDisable() {
    // A hidden label keeps no picture: it is made again (mostly found kept) when the label shows.
    _last.reset();
    forgetMesh(this);
    settling().erase(this);
}

void Label::setText(std::string_view text) {
    if (!_key.empty()) {
        keyedLabels().erase(this);
        _key.clear();
    }
    if (text == _text) return;
    _text.assign(text);  // in the room the last text had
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
        const TextStyle* style = &_style;
        if (_largest > 0 && _largest < _style.size) {
            _heldStyle = _style;
            _heldStyle.size = _largest;
            _heldStyle.minSize = std::min(_style.minSize, _largest);
            style = &_heldStyle;
        }
        _last = TextEngine::render({_text, style, base, box, scale, _visible, TextEngine::labelsUseGlyphs});
        _lastFromGlyphs = _last->fromGlyphs;
        _lastBox = box;
        _lastScale = scale;
        _lastColor = base;
    }
    return *_last;
}

int Label::characterCount() const { return rendered().characters; }

Vec2 Label::preferredSize(float maxWidth) const {
    // A backing's padding is room around the text: the text wraps within what is left of the width.
    Edges pad = _backing ? _backing->padding : Edges{};
    if (maxWidth > 0) maxWidth = std::max(1.f, maxWidth - pad.horizontal());
    if (maxWidth != _measuredAt || _measuredFonts != TextEngine::generation()) {
        _measured = TextEngine::measure(_text, _style, maxWidth);
        _measuredAt = maxWidth;
        _measuredFonts = TextEngine::generation();
    }
    return {_measured.x + pad.horizontal(), _measured.y + pad.vertical()};
}

void Label::setBacking(std::optional<LabelBacking> backing) {
    _backing = backing;
    _measuredAt = -1;
    contentChanged();
}

float Label::fittedSize() const { return rendered().fittedSize; }

void Label::setLargestSize(float size) {
    size = std::max(0.f, size);
    if (size == _largest) return;
    _largest = size;
    _last.reset();
}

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
    // Of the view times the world placement only the first column's top two entries count here: the same sums as
    // the whole product makes for them.
    const Mat4 &view = list.view(), &placed = world();
    float m0 = 0, m1 = 0;
    for (int k = 0; k < 4; ++k) m0 += view.m[k * 4] * placed.m[k], m1 += view.m[k * 4 + 1] * placed.m[k];
    float scale = Screen::scale() * labelScaleStep(std::sqrt(m0 * m0 + m1 * m1));
    // A text to lay out anew waits for the next frame when this one has worked long already; meanwhile the label
    // shows what it showed before, if anything. One that has shown nothing yet asks first, before it is measured for
    // its place: a label with no size of its own measures its text for that, which may as well wait too.
    bool asked = false;
    if (!_last) {
        if (!FrameClock::mayLayOutText()) return;
        asked = true;
    }
    Rect outer = labelRect(*this);
    Rect r = textRect(*this, outer);
    bool same = _last && Vec2{r.w, r.h} == _lastBox && color.withAlpha(1) == _lastColor;
    bool fresh = same && scale == _lastScale;
    // Glyphs cost little to put together at any size; a picture of its own is kept while the label shrinks.
    bool held = same && scale < _lastScale && !_lastFromGlyphs && holdsLargerPicture(this, scale);
    if (!held && (fresh || asked || FrameClock::mayLayOutText())) rendered(scale);
    const Mat4& w = world();
    if (_backing) {
        Color fade{1, 1, 1, color.a};
        drawPanel(list, w, outer, _backing->top * fade, _backing->bottom * fade, _backing->radius);
    }
    if (_lastFromGlyphs) {
        // White glyphs, tinted with the text's colour.
        Color tint{_lastColor.r, _lastColor.g, _lastColor.b, color.a};
        Color32 tint32 = Color32::from(tint);
        auto& meshes = glyphMeshes();
        auto it = meshes.find(this);
        if (it != meshes.end() && it->second.text == _last && it->second.rect == r && it->second.tint == tint32 &&
            sameButMove(it->second.world, w) && !it->second.vertices.empty()) {
            thread_local std::vector<Vertex> moved;
            moved = it->second.vertices;
            addMove(moved, w);
            list.triangles(it->second.texture, moved, it->second.indices);
            return;
        }
        GlyphMesh& kept = it != meshes.end() ? it->second : newMesh(this);
        kept.text = _last;
        kept.rect = r;
        kept.tint = tint32;
        kept.world = w;
        drawGlyphs(list, *_last, r, w, tint, &kept);
        return;
    }
    const RenderedText& t = *_last;
    if (!t.texture) return;
    Rect at{r.x + t.placement.x, r.y + t.placement.y, t.placement.w, t.placement.h};
    Vec2 c[4] = {w.transformPoint({at.x, at.y, 0}).xy(), w.transformPoint({at.xMax(), at.y, 0}).xy(),
                 w.transformPoint({at.xMax(), at.yMax(), 0}).xy(), w.transformPoint({at.x, at.yMax(), 0}).xy()};
    list.quad(t.texture, c, t.uv(), Color{1, 1, 1, color.a});
}

}  // namespace engine
