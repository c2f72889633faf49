#include "engine/widgets/Image.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/render/PictureRows.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/widgets/RoundedSprites.h"

namespace engine {
namespace {
constexpr float kRoundScale = 2;  // texture pixels per unit of a rounded panel

/// The texture pixels per unit of a rounded corner of `radius`: twice the units, so that it stays smooth on large
/// windows, while that takes no more than 128 pixels; a larger radius gets fewer of them, down to one a unit, since
/// its texture grows with the square of it (a corner of 280 units would take 5 MB at two).
float roundScale(float radius) {
    constexpr float kMostPixels = 128;
    return radius * kRoundScale <= kMostPixels ? kRoundScale : std::max(1.f, kMostPixels / radius);
}

Color greyOf(Color c) {
    float l = 0.30f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l, l, l, c.a};
}

/// Greys `bytes` of RGBA pixels in place, keeping their alpha.
void greyPixels(uint8_t* px, size_t bytes) {
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        auto l = static_cast<uint8_t>((px[i] * 77 + px[i + 1] * 151 + px[i + 2] * 28) >> 8);
        px[i] = px[i + 1] = px[i + 2] = l;
    }
}

/// A grey copy of a texture, made once per texture version. Its pixels are made from the texture's when first
/// needed and go like those of a packed page; a copy goes with its texture. Its rows can be made one at a time from
/// the texture's, so the grey copy of a packed page is drawn in parts, as the page is, without the whole grey page
/// (and the whole page decoded for it) in memory at once.
TextureRef greyTexture(const TextureRef& t) {
    struct Entry {
        std::weak_ptr<Texture> source;
        uint32_t version;
        TextureRef grey;
    };
    static std::unordered_map<const Texture*, Entry> cache;
    auto it = cache.find(t.get());
    if (it != cache.end() && !it->second.source.expired() && it->second.version == t->version()) return it->second.grey;
    if (cache.size() >= 64) std::erase_if(cache, [](auto& e) { return e.second.source.expired(); });
    auto grey = Texture::deferred(t->width(), t->height(), [source = std::weak_ptr<Texture>(t)] {
        auto from = source.lock();
        if (!from) return std::vector<uint8_t>{};
        std::vector<uint8_t> px = from->copyOfPixels();
        greyPixels(px.data(), px.size());
        return px;
    });
    setRowSource(*grey, [source = std::weak_ptr<Texture>(t)](const RowSink& sink) {
        auto from = source.lock();
        if (!from) return false;
        const size_t rowBytes = static_cast<size_t>(from->width()) * 4;
        std::vector<uint8_t> row(rowBytes);
        auto greyRow = [&](int y, const uint8_t* rgba) {
            std::copy_n(rgba, rowBytes, row.data());
            greyPixels(row.data(), rowBytes);
            return sink(y, row.data());
        };
        if (const RowSource* rows = rowSourceOf(*from)) return (*rows)(greyRow);
        // A texture that cannot give its rows but holds its pixels gives them from there; one that holds neither
        // is greyed whole.
        if (!from->hasPixels()) return false;
        const auto& px = from->pixels();
        for (int y = 0; y < from->height(); ++y)
            if (!greyRow(y, px.data() + static_cast<size_t>(y) * rowBytes)) break;
        return true;
    });
    cache[t.get()] = {t, t->version(), grey};
    return grey;
}

/// A mesh of the rectangle in up to nine slices, coloured top to bottom, through the object's placement.
struct Slicer {
    DrawList& list;
    const Mat4& world;

    void draw(const TextureRef& tex, Rect r, Rect uv, SliceBorder unitBorder, SliceBorder uvBorder, Color top,
              Color bottom) {
        if (r.w <= 0 || r.h <= 0) return;
        float sx = unitBorder.left + unitBorder.right > r.w ? r.w / (unitBorder.left + unitBorder.right) : 1.f;
        float sy = unitBorder.bottom + unitBorder.top > r.h ? r.h / (unitBorder.bottom + unitBorder.top) : 1.f;
        float xs[4] = {r.x, r.x + unitBorder.left * sx, r.xMax() - unitBorder.right * sx, r.xMax()};
        float ys[4] = {r.y, r.y + unitBorder.bottom * sy, r.yMax() - unitBorder.top * sy, r.yMax()};
        float us[4] = {uv.x, uv.x + uvBorder.left, uv.x + uv.w - uvBorder.right, uv.x + uv.w};
        float vs[4] = {uv.y + uv.h, uv.y + uv.h - uvBorder.bottom, uv.y + uvBorder.top, uv.y};
        Vertex v[16];
        for (int j = 0; j < 4; ++j) {
            float t = (ys[j] - r.y) / r.h;
            Color32 c = Color32::from(Color::lerp(bottom, top, t));
            for (int i = 0; i < 4; ++i)
                v[j * 4 + i] = {world.transformPoint({xs[i], ys[j], 0}).xy(), {us[i], vs[j]}, c};
        }
        uint32_t idx[54];
        size_t n = 0;
        for (uint32_t j = 0; j < 3; ++j)
            for (uint32_t i = 0; i < 3; ++i) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                uint32_t a = j * 4 + i;
                for (uint32_t k : {a, a + 1, a + 5, a, a + 5, a + 4}) idx[n++] = k;
            }
        list.triangles(tex, v, std::span<const uint32_t>(idx, n));
    }
};

Rect spriteUV(const Sprite& s) { return s.uv(); }

/// The rounded-corner textures made, by their radius in pixels, with when an image last drew each.
struct Rounded {
    SpriteRef sprite;
    double drawn = 0;
};
std::map<int, Rounded>& roundedCache() {
    static std::map<int, Rounded> cache;
    return cache;
}
}  // namespace

SpriteRef roundedSprite(float radius) {
    auto& cache = roundedCache();
    int r = std::max(1, static_cast<int>(std::lround(radius * roundScale(radius))));
    if (auto it = cache.find(r); it != cache.end()) {
        it->second.drawn = Time::unscaledTime;
        return it->second.sprite;
    }
    int size = 2 * r + 2;
    std::vector<uint8_t> px(static_cast<size_t>(size * size * 4), 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the nearest corner's centre, with a pixel of soft edge.
            float cx =
                x < r ? static_cast<float>(r) : (x > r + 1 ? static_cast<float>(r + 2) : static_cast<float>(x) + .5f);
            float cy =
                y < r ? static_cast<float>(r) : (y > r + 1 ? static_cast<float>(r + 2) : static_cast<float>(y) + .5f);
            float dx = static_cast<float>(x) + .5f - cx, dy = static_cast<float>(y) + .5f - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = clamp01(static_cast<float>(r) - d + .5f);
            px[static_cast<size_t>((y * size + x) * 4 + 3)] = static_cast<uint8_t>(std::lround(a * 255));
        }
    auto tex = Texture::create(size, size, px);
    auto sprite = Sprite::whole("rounded", tex);
    float b = static_cast<float>(r);
    sprite->border = {b, b, b, b};
    cache[r] = {sprite, Time::unscaledTime};
    return sprite;
}

namespace {
/// The rounded-corner texture of `radius` and its nine-slice borders, in units and in texture coordinates.
void roundedSlices(float radius, TextureRef& tex, SliceBorder& unitBorder, SliceBorder& uvBorder) {
    SpriteRef round = roundedSprite(radius);
    tex = round->texture;
    float tw = static_cast<float>(tex->width());
    float b = round->border.left;
    float scale = roundScale(radius);
    unitBorder = {b / scale, b / scale, b / scale, b / scale};
    uvBorder = {b / tw, b / tw, b / tw, b / tw};
}
}  // namespace

void drawPanel(DrawList& list, const Mat4& world, Rect r, Color top, Color bottom, float radius) {
    TextureRef tex;
    SliceBorder unitBorder, uvBorder;
    if (radius > 0) roundedSlices(radius, tex, unitBorder, uvBorder);
    Slicer{list, world}.draw(tex, r, {0, 0, 1, 1}, unitBorder, uvBorder, top, bottom);
}

void forgetIdleRoundedSprites() {
    constexpr double kIdleSeconds = 60;
    double before = Time::unscaledTime - kIdleSeconds;
    std::erase_if(roundedCache(), [before](const auto& e) { return e.second.drawn < before; });
}

void Image::setSprite(SpriteRef sprite) {
    if (_sprite == sprite) return;
    _sprite = std::move(sprite);
    contentChanged();
}

void Image::setSprite(std::string_view name) { setSprite(name.empty() ? nullptr : Sprites::find(name)); }

void Image::setFillAmount(float amount) { _fill = std::isnan(amount) ? 0 : clamp01(amount); }

void Image::setNativeSize() {
    if (!_sprite) return;
    if (auto* rt = gameObject().getComponent<RectTransform>()) rt->setSizeDelta(_sprite->size());
}

Vec2 Image::preferredSize(float) { return _sprite ? _sprite->size() : Vec2{}; }

void Image::draw(DrawList& list) {
    Rect r = rect();
    if (r.w <= 0 || r.h <= 0) return;
    Color top = color, bottom = color;
    if (gradient) {
        top = gradient->first * color;
        bottom = gradient->second * color;
    }
    if (grey) {
        top = greyOf(top);
        bottom = greyOf(bottom);
    }
    Slicer slicer{list, world()};

    TextureRef tex;
    Rect uv{0, 0, 1, 1};
    SliceBorder unitBorder, uvBorder;
    if (_sprite && _sprite->texture) {
        tex = grey ? greyTexture(_sprite->texture) : _sprite->texture;
        uv = spriteUV(*_sprite);
        if (preserveAspect && _sprite->region.w > 0 && _sprite->region.h > 0) {
            float s = std::min(r.w / _sprite->region.w, r.h / _sprite->region.h);
            Vec2 size{_sprite->region.w * s, _sprite->region.h * s};
            r = {r.x + (r.w - size.x) / 2, r.y + (r.h - size.y) / 2, size.x, size.y};
        }
        if (type == ImageType::Sliced && _sprite->border.any()) {
            unitBorder = _sprite->border;
            float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
            uvBorder = {unitBorder.left / tw, unitBorder.bottom / th, unitBorder.right / tw, unitBorder.top / th};
        }
    } else if (radius > 0) {
        roundedSlices(radius, tex, unitBorder, uvBorder);
    }

    if (shadowOffset > 0 && type != ImageType::Filled) {
        Color s = shadowColor;
        s.a *= color.a;
        slicer.draw(tex, {r.x, r.y - shadowOffset, r.w, r.h}, uv, unitBorder, uvBorder, s, s);
    }

    if (type == ImageType::Filled) {
        if (_fill <= 0) return;
        if (fillMethod == FillMethod::Radial) {
            // A fan from the centre, clockwise from the top.
            constexpr int kSteps = 48;
            Vec2 c = r.center();
            std::vector<Vertex> v;
            std::vector<uint32_t> idx;
            Color32 col = Color32::from(top);
            auto at = [&](float frac) {
                float a = 3.14159265f / 2 - frac * 2 * 3.14159265f * (fillReversed ? -1.f : 1.f);
                float dx = std::cos(a), dy = std::sin(a);
                float k = std::min(std::abs(dx) > 1e-6f ? r.w / 2 / std::abs(dx) : 1e9f,
                                   std::abs(dy) > 1e-6f ? r.h / 2 / std::abs(dy) : 1e9f);
                Vec2 p{c.x + dx * k, c.y + dy * k};
                Vec2 t{uv.x + (p.x - r.x) / r.w * uv.w, uv.y + (1 - (p.y - r.y) / r.h) * uv.h};
                return Vertex{world().transformPoint({p.x, p.y, 0}).xy(), t, col};
            };
            v.push_back({world().transformPoint({c.x, c.y, 0}).xy(), {uv.x + uv.w / 2, uv.y + uv.h / 2}, col});
            int steps = std::max(1, static_cast<int>(std::ceil(_fill * kSteps)));
            for (int i = 0; i <= steps; ++i) v.push_back(at(_fill * static_cast<float>(i) / static_cast<float>(steps)));
            for (uint32_t i = 1; i < v.size() - 1; ++i) idx.insert(idx.end(), {0u, i, i + 1});
            list.triangles(tex, v, idx);
            return;
        }
        bool horizontal = fillMethod == FillMethod::Horizontal;
        Rect part = r, partUV = uv;
        if (horizontal) {
            part.w = r.w * _fill;
            partUV.w = uv.w * _fill;
            if (fillReversed) {
                part.x = r.xMax() - part.w;
                partUV.x = uv.x + uv.w - partUV.w;
            }
        } else {
            part.h = r.h * _fill;
            partUV.h = uv.h * _fill;
            if (!fillReversed) partUV.y = uv.y + uv.h - partUV.h;  // the bottom of the region
            if (fillReversed) part.y = r.yMax() - part.h;
        }
        // A rounded bar keeps its corners by slicing within the filled part.
        slicer.draw(tex, part, tex && radius > 0 && !_sprite ? uv : partUV, unitBorder, uvBorder, top, bottom);
        return;
    }
    slicer.draw(tex, r, uv, unitBorder, uvBorder, top, bottom);

    if (shine) {
        // A slanted band of light crossing once per interval, clipped to the image.
        float period = std::max(0.5f, shineInterval);
        float t = static_cast<float>(std::fmod(Time::unscaledTime, static_cast<double>(period))) / 0.6f;
        if (t < 1) {
            float band = std::max(12.f, r.w * 0.18f);
            float x = r.x - band * 2 + (r.w + band * 3) * t;
            Color glow{1, 1, 1, 0.28f * color.a};
            Vec2 c[4] = {world().transformPoint({x, r.y, 0}).xy(), world().transformPoint({x + band, r.y, 0}).xy(),
                         world().transformPoint({x + band * 2, r.yMax(), 0}).xy(),
                         world().transformPoint({x + band, r.yMax(), 0}).xy()};
            Rect bounds;
            {
                const Mat4& m = world();
                Vec3 a = m.transformPoint({r.x, r.y, 0}), b = m.transformPoint({r.xMax(), r.yMax(), 0});
                bounds = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
            }
            list.pushClip(bounds);
            list.quad(nullptr, c, {0, 0, 1, 1}, glow);
            list.popClip();
        }
    }
}

}  // namespace engine
