#include "engine/render/DrawList.h"

namespace engine {

namespace {
/// `std::lround` of a value from 0 to 255, without its library call, which every colour of every quad of a frame
/// made: the whole part, and one more for a half or more (the subtraction is exact).
uint8_t roundByte(float v) {
    auto whole = static_cast<int>(v);
    return static_cast<uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}
}  // namespace

Color32 Color32::from(Color c) {
    auto q = [](float v) { return roundByte(clamp01(v) * 255.f); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

DrawList::DrawList() { clear(); }

void DrawList::clear(Rect screen) {
    _vertices.clear();
    _indices.clear();
    for (size_t i = 0; i < _batches.size() && i < _open.size(); ++i) {
        _open[i].indices.clear();
        _open[i].areas.clear();
        _open[i].x0 = _open[i].y0 = 1e30f;
        _open[i].x1 = _open[i].y1 = -1e30f;
    }
    _batches.clear();
    _indexCount = 0;
    _settled = true;
    _clips.assign(1, screen);
    _alphas.assign(1, 1.f);
    _views.assign(1, Mat4::identity());
    _viewIsIdentity = true;
}

void DrawList::pushClip(Rect designRect) { _clips.push_back(_clips.back().intersect(designRect)); }
void DrawList::popClip() {
    if (_clips.size() > 1) _clips.pop_back();
}
void DrawList::pushAlpha(float alpha) { _alphas.push_back(_alphas.back() * clamp01(alpha)); }
void DrawList::popAlpha() {
    if (_alphas.size() > 1) _alphas.pop_back();
}
void DrawList::pushView(const Mat4& worldToDesign) {
    _views.push_back(worldToDesign);
    _viewIsIdentity = false;
}
void DrawList::popView() {
    if (_views.size() > 1) _views.pop_back();
    _viewIsIdentity = _views.size() == 1;
}

void DrawList::append(Texture* texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices) {
    const Rect& clip = _clips.back();
    if (clip.w <= 0 || clip.h <= 0 || indices.empty()) return;
    auto base = static_cast<uint32_t>(_vertices.size());
    float alpha = _alphas.back();
    const Mat4& view = _views.back();
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    // Each step its own pass, taken only when it changes something: on a canvas at full alpha (most of what a frame
    // draws) the vertices are only read for their bounds. The flags are read once, as writing a vertex's bytes may
    // change anything as far as the compiler knows.
    const std::span<Vertex> added = std::span(_vertices).subspan(base);
    if (!_viewIsIdentity)
        for (Vertex& out : added) out.pos = view.transformPoint(Vec3(out.pos)).xy();
    if (alpha < 1)
        for (Vertex& out : added) out.color.a = roundByte(out.color.a * alpha);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    uint8_t inked = 0;
    for (const Vertex& out : added) {
        inked |= out.color.a;
        x0 = std::min(x0, out.pos.x), y0 = std::min(y0, out.pos.y);
        x1 = std::max(x1, out.pos.x), y1 = std::max(y1, out.pos.y);
    }
    if (!inked) {
        // Wholly transparent (a button's clear face over its row): it changes no pixel, and as a batch of its own it
        // would only stand between the row's pieces and those of the rows after it.
        _vertices.resize(base);
        return;
    }
    // What the triangles can touch: within the clip, widened by the pixels that rounding to the screen may add.
    constexpr float kSlack = 2;
    Rect area = Rect{x0 - kSlack, y0 - kSlack, x1 - x0 + 2 * kSlack, y1 - y0 + 2 * kSlack}.intersect(
        {clip.x - kSlack, clip.y - kSlack, clip.w + 2 * kSlack, clip.h + 2 * kSlack});
    int at = joinable(texture, clip, area);
    if (at < 0) {
        _batches.push_back({texture, clip, 0, 0, _additive});
        if (_open.size() < _batches.size()) _open.emplace_back();
        at = static_cast<int>(_batches.size()) - 1;
    }
    Open& open = _open[static_cast<size_t>(at)];
    size_t first = open.indices.size();
    open.indices.resize(first + indices.size());
    uint32_t* to = open.indices.data() + first;
    for (uint32_t i : indices) *to++ = base + i;
    _batches[static_cast<size_t>(at)].indexCount += static_cast<uint32_t>(indices.size());
    // A batch remembers its areas apart, enough for the rows of a screenful of list; past that the newest grows to
    // take in the next, as neighbours drawn one after another mostly lie side by side. Grown areas cover the gaps
    // between them, and a gap covered blocks what later draws could have joined.
    constexpr size_t kAreas = 32;
    if (open.areas.size() < kAreas) {
        open.areas.push_back(area);
    } else {
        Rect& last = open.areas.back();
        float ax = std::min(last.x, area.x), ay = std::min(last.y, area.y);
        float bx = std::max(last.xMax(), area.xMax()), by = std::max(last.yMax(), area.yMax());
        last = {ax, ay, bx - ax, by - ay};
    }
    // The edges as the overlap test reckons them, of the area as kept.
    const Rect& kept = open.areas.back();
    open.x0 = std::min(open.x0, kept.x), open.y0 = std::min(open.y0, kept.y);
    open.x1 = std::max(open.x1, kept.xMax()), open.y1 = std::max(open.y1, kept.yMax());
    _indexCount += indices.size();
    _settled = false;
}

int DrawList::joinable(Texture* texture, const Rect& clip, const Rect& area) const {
    // Drawn into an earlier batch, the triangles come before everything in the batches after it, so none of those
    // may overlap them. Looking a few batches back finds the next row of a list after its icon and its text.
    constexpr int kLookBack = 24;
    int last = static_cast<int>(_batches.size()) - 1;
    for (int k = last; k >= 0 && k > last - kLookBack; --k) {
        const DrawBatch& b = _batches[static_cast<size_t>(k)];
        if (b.texture == texture && b.clip == clip && b.additive == _additive) return k;
        const Open& open = _open[static_cast<size_t>(k)];
        // An area overlaps only what lies within the edges of them all.
        if (!(open.x0 < area.xMax() && area.x < open.x1 && open.y0 < area.yMax() && area.y < open.y1)) continue;
        for (const Rect& a : open.areas)
            if (a.overlaps(area)) return -1;
    }
    return -1;
}

void DrawList::settle() const {
    if (_settled) return;
    _indices.clear();
    _indices.reserve(_indexCount);
    for (size_t i = 0; i < _batches.size(); ++i) {
        _batches[i].firstIndex = static_cast<uint32_t>(_indices.size());
        _indices.insert(_indices.end(), _open[i].indices.begin(), _open[i].indices.end());
        _batches[i].indexCount = static_cast<uint32_t>(_open[i].indices.size());
    }
    _settled = true;
}

void DrawList::triangles(const TextureRef& texture, std::span<const Vertex> vertices,
                         std::span<const uint32_t> indices) {
    // A broken mesh draws nothing rather than garbage. The largest index is found without stopping early, which
    // lets the loop take several indices at once.
    uint32_t largest = 0;
    for (uint32_t i : indices) largest = std::max(largest, i);
    if (!indices.empty() && largest >= vertices.size()) return;
    append(texture ? texture.get() : Texture::white().get(), vertices, indices);
}

void DrawList::quad(const TextureRef& texture, const Vec2 (&corners)[4], Rect uv, const Color (&colors)[4]) {
    // Mostly one colour for all four corners: rounded to bytes once.
    Color32 c[4];
    c[0] = Color32::from(colors[0]);
    for (int i = 1; i < 4; ++i) c[i] = colors[i] == colors[i - 1] ? c[i - 1] : Color32::from(colors[i]);
    // Texture v grows downwards: the lower corners take the bottom of the region.
    Vertex v[4] = {{corners[0], {uv.x, uv.y + uv.h}, c[0]},
                   {corners[1], {uv.x + uv.w, uv.y + uv.h}, c[1]},
                   {corners[2], {uv.x + uv.w, uv.y}, c[2]},
                   {corners[3], {uv.x, uv.y}, c[3]}};
    Texture* t = texture ? texture.get() : Texture::white().get();
    bool upright = corners[1].x > corners[0].x && corners[1].y == corners[0].y && corners[3].x == corners[0].x &&
                   corners[3].y > corners[0].y;
    bool plain =
        t == Texture::white().get() && v[0].color == v[1].color && v[0].color == v[2].color && v[0].color == v[3].color;
    if (upright || plain) {
        // Upper-left first: the software renderer then sees an upright rectangle and copies it instead of filling
        // two triangles.
        static constexpr uint32_t idx[6] = {3, 2, 1, 3, 1, 0};
        append(t, v, idx);
        return;
    }
    // Turned or mirrored: four triangles around the centre. The software renderer copies any two triangles that
    // cover an axis-aligned rectangle as if they were upright, which draws a picture turned by a quarter unturned.
    auto avg = [&](auto get) { return (get(v[0]) + get(v[1]) + get(v[2]) + get(v[3])) / 4; };
    Vertex mid{(corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f,
               {uv.x + uv.w / 2, uv.y + uv.h / 2},
               {static_cast<uint8_t>(avg([](const Vertex& x) { return int(x.color.r); })),
                static_cast<uint8_t>(avg([](const Vertex& x) { return int(x.color.g); })),
                static_cast<uint8_t>(avg([](const Vertex& x) { return int(x.color.b); })),
                static_cast<uint8_t>(avg([](const Vertex& x) { return int(x.color.a); }))}};
    Vertex all[5] = {v[0], v[1], v[2], v[3], mid};
    static constexpr uint32_t fan[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    append(t, all, fan);
}

void DrawList::quad(const TextureRef& texture, const Vec2 (&corners)[4], Rect uv, Color color) {
    quad(texture, corners, uv, {color, color, color, color});
}

void DrawList::additiveQuad(const TextureRef& texture, const Vec2 (&corners)[4], Rect uv, Color color) {
    _additive = true;
    quad(texture, corners, uv, {color, color, color, color});
    _additive = false;
}

namespace {
void corners(const Mat4& m, Rect r, Vec2 (&out)[4]) {
    out[0] = m.transformPoint({r.x, r.y, 0}).xy();
    out[1] = m.transformPoint({r.xMax(), r.y, 0}).xy();
    out[2] = m.transformPoint({r.xMax(), r.yMax(), 0}).xy();
    out[3] = m.transformPoint({r.x, r.yMax(), 0}).xy();
}
}  // namespace

void DrawList::rect(const Mat4& world, Rect local, Color color) {
    Vec2 c[4];
    corners(world, local, c);
    quad(Texture::white(), c, {0, 0, 1, 1}, color);
}

void DrawList::image(const TextureRef& texture, const Mat4& world, Rect local, Color color) {
    Vec2 c[4];
    corners(world, local, c);
    quad(texture, c, {0, 0, 1, 1}, color);
}

void DrawList::sprite(const Sprite& sprite, const Mat4& world, Rect local, Color color, bool sliced) {
    if (!sprite.texture) return;
    Rect uv = sprite.uv();
    if (!sliced || !sprite.border.any()) {
        Vec2 c[4];
        corners(world, local, c);
        quad(sprite.texture, c, uv, color);
        return;
    }
    // Nine slices: the borders keep their size (shrunk evenly when the rectangle is smaller than both together).
    const SliceBorder& b = sprite.border;
    float sx = b.left + b.right > local.w && b.left + b.right > 0 ? local.w / (b.left + b.right) : 1.f;
    float sy = b.bottom + b.top > local.h && b.bottom + b.top > 0 ? local.h / (b.bottom + b.top) : 1.f;
    float xs[4] = {local.x, local.x + b.left * sx, local.xMax() - b.right * sx, local.xMax()};
    float ys[4] = {local.y, local.y + b.bottom * sy, local.yMax() - b.top * sy, local.yMax()};
    float tw = static_cast<float>(sprite.texture->width()), th = static_cast<float>(sprite.texture->height());
    const Rect& g = sprite.region;
    float us[4] = {g.x / tw, (g.x + b.left) / tw, (g.x + g.w - b.right) / tw, (g.x + g.w) / tw};
    // Texture rows run downwards, so the bottom slice of the rectangle samples the bottom of the region.
    float vs[4] = {(g.y + g.h) / th, (g.y + g.h - b.bottom) / th, (g.y + b.top) / th, g.y / th};
    Vertex v[16];
    Color32 c32 = Color32::from(color);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) v[j * 4 + i] = {world.transformPoint({xs[i], ys[j], 0}).xy(), {us[i], vs[j]}, c32};
    uint32_t idx[54];
    int n = 0;
    for (uint32_t j = 0; j < 3; ++j)
        for (uint32_t i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            uint32_t a = j * 4 + i, bb = a + 1, c = a + 5, d = a + 4;
            for (uint32_t k : {d, c, bb, d, bb, a}) idx[n++] = k;
        }
    append(sprite.texture.get(), v, std::span<const uint32_t>(idx, static_cast<size_t>(n)));
}

}  // namespace engine
