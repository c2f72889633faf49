#include "engine/text/TextEngine.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstring>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/text/Fonts.h"
#include "engine/text/Markup.h"
#include "engine/text/TextAtlas.h"

namespace engine {
namespace {

constexpr std::string_view kObject = "\xEF\xBF\xBC";
/// Inline sprites stand this many font sizes tall, their foot this far below the baseline.
constexpr float kSpriteHeight = 1.15f;
constexpr float kSpriteDrop = 0.2f;

float units(int pango) { return static_cast<float>(pango) / PANGO_SCALE; }
int pango(float units) { return static_cast<int>(std::lround(units * PANGO_SCALE)); }

struct PangoState {
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;

    PangoState() {
        map = pango_cairo_font_map_new();
        context = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        // Unhinted metrics keep a layout the same at every scale, so sizes measured in design units hold on screen.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context, 72);
    }
};
PangoState& P() {
    static PangoState s;
    return s;
}

/// A paragraph: one line of the text as written, laid out on its own so it can have its own alignment and margins.
struct Paragraph {
    PangoLayout* layout = nullptr;
    size_t begin = 0, end = 0;  // bytes of the plain text
    float x = 0, y = 0;         // top-left of the layout in the block, y down
    float marginLeft = 0, marginRight = 0;
    TextAlign align = TextAlign::Left;
    PangoRectangle logical{};                       // in Pango units, relative to the layout
    std::vector<std::pair<size_t, float>> sprites;  // index into the parsed sprites, height
    int characters = 0;
};

/// The laid-out text: paragraphs stacked from the top.
struct Block {
    std::vector<Paragraph> paragraphs;
    float width = 0, height = 0;  // the extent of the text itself
    float left = 0;               // where the text starts, from the box's left edge
    bool overflowsWidth = false;  // a line is wider than the box allows

    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    Block(Block&& o) noexcept { *this = std::move(o); }
    Block& operator=(Block&& o) noexcept {
        std::swap(paragraphs, o.paragraphs);
        width = o.width, height = o.height, left = o.left, overflowsWidth = o.overflowsWidth;
        return *this;
    }
    ~Block() {
        for (auto& p : paragraphs)
            if (p.layout) g_object_unref(p.layout);
    }
};

int countCharacters(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80 && c != '\n') ++n;
    return n;
}

/// The byte at which the character after the first `count` characters of `s` begins.
size_t byteOfCharacter(std::string_view s, int count) {
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80 || c == '\n') continue;
        if (n == count) return i;
        ++n;
    }
    return s.size();
}

float sizeAt(const markup::Parsed& parsed, size_t at, float base) {
    float size = base;
    for (const auto& s : parsed.spans) {
        if (s.kind != markup::Span::Kind::Size || s.begin > at || s.end <= at) continue;
        switch (s.sizeMode) {
            case markup::Span::SizeMode::Absolute:
                size = s.number;
                break;
            case markup::Span::SizeMode::Relative:
                size = base + s.number;
                break;
            case markup::Span::SizeMode::Percent:
                size = base * s.number / 100;
                break;
        }
    }
    return std::max(1.f, size);
}

/// What a paragraph-wide tag (align, margins) says for the paragraph [begin, end): the tag in force at its start,
/// else the first that opens inside it.
const markup::Span* paragraphTag(const markup::Parsed& parsed, markup::Span::Kind kind, size_t begin, size_t end) {
    const markup::Span* found = nullptr;
    for (const auto& s : parsed.spans)
        if (s.kind == kind && s.begin <= begin && s.end > begin) found = &s;
    if (found) return found;
    for (const auto& s : parsed.spans)
        if (s.kind == kind && s.begin >= begin && s.begin < std::max(end, begin + 1)) return &s;
    return nullptr;
}

PangoAttrList* attributes(const markup::Parsed& parsed, const TextStyle& style, float factor, size_t begin, size_t end,
                          Paragraph& para) {
    PangoAttrList* list = pango_attr_list_new();
    auto add = [&](PangoAttribute* a, size_t b, size_t e) {
        a->start_index = static_cast<guint>(std::max(b, begin) - begin);
        a->end_index = static_cast<guint>(std::min(e, end) - begin);
        pango_attr_list_insert(list, a);
    };
    for (const auto& s : parsed.spans) {
        if (s.end <= begin || s.begin >= end) continue;
        switch (s.kind) {
            case markup::Span::Kind::Color: {
                auto c16 = [](float v) { return static_cast<guint16>(std::lround(clamp01(v) * 65535)); };
                add(pango_attr_foreground_new(c16(s.color.r), c16(s.color.g), c16(s.color.b)), s.begin, s.end);
                if (s.color.a < 1) add(pango_attr_foreground_alpha_new(c16(s.color.a)), s.begin, s.end);
                break;
            }
            case markup::Span::Kind::Size:
                add(pango_attr_size_new_absolute(pango(sizeAt(parsed, s.begin, style.size) * factor)), s.begin, s.end);
                break;
            case markup::Span::Kind::Bold:
                add(pango_attr_weight_new(PANGO_WEIGHT_BOLD), s.begin, s.end);
                break;
            default:
                break;
        }
    }
    for (size_t i = 0; i < parsed.sprites.size(); ++i) {
        const auto& sp = parsed.sprites[i];
        if (sp.at < begin || sp.at >= end) continue;
        float size = sizeAt(parsed, sp.at, style.size) * factor;
        float h = size * kSpriteHeight;
        SpriteRef sprite = Sprites::find(sp.name);
        float w = sprite && sprite->region.h > 0 ? h * sprite->region.w / sprite->region.h : 0;
        PangoRectangle rect{0, pango(-(h - size * kSpriteDrop)), pango(w), pango(h)};
        add(pango_attr_shape_new(&rect, &rect), sp.at, sp.at + kObject.size());
        para.sprites.emplace_back(i, h);
    }
    return list;
}

/// Lays the text out at `factor` times its sizes. With `wrapWidth` above 0 lines break there; `boxWidth` (when
/// known) aligns unwrapped lines.
Block layOut(const markup::Parsed& parsed, const TextStyle& style, float factor, float wrapWidth, float boxWidth) {
    Block block;
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, Fonts::familyList(style.font).c_str());
    pango_font_description_set_absolute_size(font, pango(style.size * factor));
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    const std::string& text = parsed.text;
    size_t begin = 0;
    float y = 0, minX = 1e30f, maxX = -1e30f;
    while (true) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        Paragraph para;
        para.begin = begin;
        para.end = end;
        para.characters = countCharacters(std::string_view(text).substr(begin, end - begin));
        if (auto* a = paragraphTag(parsed, markup::Span::Kind::Align, begin, end))
            para.align = a->align;
        else
            para.align = style.align;
        if (auto* m = paragraphTag(parsed, markup::Span::Kind::MarginLeft, begin, end)) para.marginLeft = m->number;
        if (auto* m = paragraphTag(parsed, markup::Span::Kind::MarginRight, begin, end)) para.marginRight = m->number;
        para.layout = pango_layout_new(P().context);
        pango_layout_set_font_description(para.layout, font);
        pango_layout_set_text(para.layout, text.data() + begin, static_cast<int>(end - begin));
        PangoAttrList* attrs = attributes(parsed, style, factor, begin, end, para);
        pango_layout_set_attributes(para.layout, attrs);
        pango_attr_list_unref(attrs);
        if (style.lineSpacing != 1) pango_layout_set_line_spacing(para.layout, std::max(0.1f, style.lineSpacing));
        float avail = (style.wrap && wrapWidth > 0 ? wrapWidth : boxWidth) - para.marginLeft - para.marginRight;
        if (style.wrap && wrapWidth > 0) {
            pango_layout_set_width(para.layout, pango(std::max(1.f, avail)));
            pango_layout_set_wrap(para.layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_alignment(para.layout, para.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                                    : para.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                                     : PANGO_ALIGN_LEFT);
        }
        pango_layout_get_extents(para.layout, nullptr, &para.logical);
        float w = units(para.logical.width), lx = units(para.logical.x);
        para.x = para.marginLeft;
        if (!(style.wrap && wrapWidth > 0) && boxWidth > 0) {
            // One line that is not wrapped: aligned by hand in the box.
            if (para.align == TextAlign::Center) para.x += (avail - w) / 2 - lx;
            if (para.align == TextAlign::Right) para.x += avail - w - lx;
        }
        if (boxWidth > 0 && w > avail + 0.5f) block.overflowsWidth = true;
        para.y = y;
        y += units(para.logical.height);
        if (w > 0) {
            minX = std::min(minX, para.x + lx);
            maxX = std::max(maxX, para.x + lx + w);
        }
        block.paragraphs.push_back(std::move(para));
        if (end >= text.size()) break;
        begin = end + 1;
    }
    pango_font_description_free(font);
    block.height = y;
    if (maxX >= minX) {
        block.left = minX;
        block.width = maxX - minX;
    }
    return block;
}

bool fits(const Block& b, const TextStyle& style, Vec2 box) { return b.height <= box.y + 0.5f && !b.overflowsWidth; }

/// The largest size factor (down to the style's least size) at which the text fits its box. `laidOut` takes the
/// layout at that factor when one was made on the way, so it need not be made again.
float fitFactor(const markup::Parsed& parsed, const TextStyle& style, Vec2 box, std::optional<Block>& laidOut) {
    float wrapWidth = style.wrap ? box.x : 0;
    Block whole = layOut(parsed, style, 1, wrapWidth, box.x);
    if (fits(whole, style, box)) {
        laidOut.emplace(std::move(whole));
        return 1;
    }
    float lo = std::clamp(style.minSize / std::max(1.f, style.size), 0.05f, 1.f), hi = 1;
    for (int i = 0; i < 7 && hi - lo > 0.01f; ++i) {
        float mid = (lo + hi) / 2;
        Block block = layOut(parsed, style, mid, wrapWidth, box.x);
        if (fits(block, style, box)) {
            lo = mid;
            laidOut.emplace(std::move(block));
        } else {
            hi = mid;
        }
    }
    return lo;
}

/// A sprite's pixels as a cairo image, multiplied by `tint`.
cairo_surface_t* spriteSurface(const Sprite& sprite, std::optional<Color> tint) {
    const Texture& tex = *sprite.texture;
    int x0 = std::clamp(static_cast<int>(sprite.region.x), 0, tex.width());
    int y0 = std::clamp(static_cast<int>(sprite.region.y), 0, tex.height());
    int w = std::clamp(static_cast<int>(sprite.region.w), 0, tex.width() - x0);
    int h = std::clamp(static_cast<int>(sprite.region.h), 0, tex.height() - y0);
    if (w <= 0 || h <= 0) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    Color t = tint.value_or(Color{1, 1, 1, 1});
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        const uint8_t* src = tex.pixels().data() + (static_cast<size_t>(y0 + y) * tex.width() + x0) * 4;
        for (int x = 0; x < w; ++x, src += 4) {
            float a = src[3] / 255.f * t.a;
            auto ch = [&](uint8_t v, float m) { return static_cast<uint32_t>(std::lround(v * m * a)); };
            row[x] = static_cast<uint32_t>(std::lround(a * 255)) << 24 | ch(src[0], t.r) << 16 | ch(src[1], t.g) << 8 |
                     ch(src[2], t.b);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

std::optional<Color> colorAt(const markup::Parsed& parsed, size_t at, Color base) {
    Color c = base;
    for (const auto& s : parsed.spans)
        if (s.kind == markup::Span::Kind::Color && s.begin <= at && s.end > at) c = s.color;
    return c;
}

void drawSprites(cairo_t* cr, const markup::Parsed& parsed, const Paragraph& para, Color base) {
    if (para.sprites.empty()) return;
    PangoLayoutIter* iter = pango_layout_get_iter(para.layout);
    for (auto [index, h] : para.sprites) {
        const auto& sp = parsed.sprites[index];
        SpriteRef sprite = Sprites::tryFind(sp.name);
        if (!sprite || !sprite->texture) continue;
        int rel = static_cast<int>(sp.at - para.begin);
        PangoRectangle pos;
        pango_layout_index_to_pos(para.layout, rel, &pos);
        // The baseline of the line the sprite sits on.
        float baseline = 0;
        pango_layout_iter_free(iter);
        iter = pango_layout_get_iter(para.layout);
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            if (rel >= line->start_index && rel < line->start_index + std::max(1, line->length)) {
                baseline = units(pango_layout_iter_get_baseline(iter));
                break;
            }
        } while (pango_layout_iter_next_line(iter));
        std::optional<Color> tint = sp.color;
        if (!tint && sp.tint) tint = colorAt(parsed, sp.at, base);
        cairo_surface_t* img = spriteSurface(*sprite, tint);
        if (!img) continue;
        float w = units(pos.width);
        float size = h / kSpriteHeight;
        float top = baseline - (h - size * kSpriteDrop);
        cairo_save(cr);
        cairo_translate(cr, para.x + units(pos.x), para.y + top);
        cairo_scale(cr, w / cairo_image_surface_get_width(img), h / cairo_image_surface_get_height(img));
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(img);
    }
    pango_layout_iter_free(iter);
}

/// Clips the drawing to the first `shown` characters of the paragraph.
void clipToRevealed(cairo_t* cr, const Paragraph& para, const std::string& text, int shown) {
    size_t cut = byteOfCharacter(std::string_view(text).substr(para.begin, para.end - para.begin), shown);
    PangoLayoutIter* iter = pango_layout_get_iter(para.layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle ext;
        pango_layout_iter_get_line_extents(iter, nullptr, &ext);
        auto start = static_cast<size_t>(line->start_index);
        auto end = start + static_cast<size_t>(line->length);
        float top = para.y + units(ext.y), height = units(ext.height);
        if (end <= cut) {
            cairo_rectangle(cr, -1e5, top, 2e5, height);
        } else if (start < cut) {
            int* ranges = nullptr;
            int n = 0;
            pango_layout_line_get_x_ranges(line, static_cast<int>(start), static_cast<int>(cut), &ranges, &n);
            for (int i = 0; i < n; ++i) {
                float a = para.x + units(ranges[2 * i]), b = para.x + units(ranges[2 * i + 1]);
                // The first piece reaches left to take in the outline; later pieces join their neighbours.
                cairo_rectangle(cr, i == 0 ? a - 50 : a, top, b - (i == 0 ? a - 50 : a), height);
            }
            g_free(ranges);
        }
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    cairo_clip(cr);
}

void fillGradient(cairo_t* cr, const Paragraph& para, const TextStyle& style) {
    cairo_push_group(cr);
    cairo_move_to(cr, para.x, para.y);
    pango_cairo_show_layout(cr, para.layout);
    cairo_pattern_t* shape = cairo_pop_group(cr);
    PangoLayoutIter* iter = pango_layout_get_iter(para.layout);
    do {
        PangoRectangle ext;
        pango_layout_iter_get_line_extents(iter, nullptr, &ext);
        float top = para.y + units(ext.y), bottom = top + units(ext.height);
        cairo_save(cr);
        cairo_rectangle(cr, -1e5, top, 2e5, bottom - top);
        cairo_clip(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
        const Color &a = style.gradientTop, &b = style.gradientBottom;
        cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, a.a);
        cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, b.a);
        cairo_set_source(cr, g);
        cairo_mask(cr, shape);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    cairo_pattern_destroy(shape);
}

std::shared_ptr<RenderedText> draw(const TextRequest& req) {
    const TextStyle& style = *req.style;
    auto out = std::make_shared<RenderedText>();
    markup::Parsed parsed;
    if (style.markup)
        parsed = markup::parse(req.text);
    else
        parsed.text = std::string(req.text);
    out->characters = countCharacters(parsed.text);
    std::optional<Block> fitted;
    float factor = style.shrink && req.box.x > 0 && req.box.y > 0 ? fitFactor(parsed, style, req.box, fitted) : 1;
    out->fittedSize = style.size * factor;
    Block block = fitted ? std::move(*fitted) : layOut(parsed, style, factor, style.wrap ? req.box.x : 0, req.box.x);
    out->size = {block.width, block.height};
    if (block.width <= 0 || block.height <= 0 || req.visible == 0) return out;

    float pad = std::ceil(style.outlineWidth) + 1;
    float scale = std::clamp(req.scale, 0.05f, 256.f);
    float top = 0;  // of the text in the box, from the box's top edge down
    if (style.valign == TextVAlign::Middle) top = (req.box.y - block.height) / 2;
    if (style.valign == TextVAlign::Bottom) top = req.box.y - block.height;
    int pw = static_cast<int>(std::ceil((block.width + 2 * pad) * scale));
    int ph = static_cast<int>(std::ceil((block.height + 2 * pad) * scale));
    if (pw > 8192 || ph > 8192) {
        Log::w("[Text] a text of {}x{} pixels is too large to draw; it starts \"{}\"", pw, ph,
               parsed.text.substr(0, 40));
        return out;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, pad - block.left, pad);
    pango_cairo_update_context(cr, P().context);
    Color base = req.color.withAlpha(1);
    int shownBefore = 0;
    for (auto& para : block.paragraphs) {
        pango_layout_context_changed(para.layout);
        int shown = req.visible < 0 ? para.characters : std::min(para.characters, req.visible - shownBefore);
        shownBefore += para.characters;
        if (shown <= 0 && para.characters > 0) break;
        cairo_save(cr);
        if (shown < para.characters) clipToRevealed(cr, para, parsed.text, shown);
        if (style.outlineWidth > 0) {
            cairo_save(cr);
            cairo_move_to(cr, para.x, para.y);
            pango_cairo_layout_path(cr, para.layout);
            const Color& o = style.outlineColor;
            cairo_set_source_rgba(cr, o.r, o.g, o.b, o.a);
            cairo_set_line_width(cr, style.outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        if (style.gradient) {
            fillGradient(cr, para, style);
        } else {
            cairo_set_source_rgba(cr, base.r, base.g, base.b, 1);
            cairo_move_to(cr, para.x, para.y);
            pango_cairo_show_layout(cr, para.layout);
        }
        drawSprites(cr, parsed, para, base);
        cairo_restore(cr);
    }
    pango_context_set_matrix(P().context, nullptr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    // Cairo keeps premultiplied BGRA words; textures take straight RGBA bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < ph; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        uint8_t* dst = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(pw) * 4;
        for (int x = 0; x < pw; ++x, dst += 4) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) continue;
            auto un = [a](uint32_t v) { return static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a)); };
            dst[0] = un((p >> 16) & 255);
            dst[1] = un((p >> 8) & 255);
            dst[2] = un(p & 255);
            dst[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    TextPlace place = TextAtlas::place(pw, ph, rgba);
    out->texture = std::move(place.texture);
    out->region = place.region;
    out->lease = std::move(place.lease);
    float w = static_cast<float>(pw) / scale, h = static_cast<float>(ph) / scale;
    out->placement = {block.left - pad, req.box.y - top + pad - h, w, h};
    return out;
}

// The cache of results, by everything that changes the picture.
struct Cached {
    std::shared_ptr<const RenderedText> text;
    uint64_t used = 0;
    size_t bytes = 0;
};
struct CacheState {
    std::unordered_map<std::string, Cached> rendered;
    std::unordered_map<std::string, Vec2> measured;
    uint64_t clock = 0;
    size_t bytes = 0;
    uint32_t generation = 1;
};
CacheState& C() {
    static CacheState s;
    return s;
}
constexpr size_t kCacheBytes = 64u << 20;
constexpr size_t kCacheEntries = 6000;

void put(std::string& key, const void* p, size_t n) { key.append(static_cast<const char*>(p), n); }

std::string styleKey(std::string_view text, const TextStyle& s) {
    std::string key;
    key.reserve(text.size() + s.font.size() + 96);
    key += text;
    key += '\x1f';
    key += s.font;
    key += '\x1f';
    float floats[] = {s.size,
                      s.minSize,
                      s.lineSpacing,
                      s.outlineWidth,
                      s.outlineColor.r,
                      s.outlineColor.g,
                      s.outlineColor.b,
                      s.outlineColor.a,
                      s.gradientTop.r,
                      s.gradientTop.g,
                      s.gradientTop.b,
                      s.gradientTop.a,
                      s.gradientBottom.r,
                      s.gradientBottom.g,
                      s.gradientBottom.b,
                      s.gradientBottom.a};
    put(key, floats, sizeof floats);
    char flags[] = {static_cast<char>(s.bold),  static_cast<char>(s.align),  static_cast<char>(s.valign),
                    static_cast<char>(s.wrap),  static_cast<char>(s.shrink), static_cast<char>(s.gradient),
                    static_cast<char>(s.markup)};
    put(key, flags, sizeof flags);
    return key;
}

void trim() {
    auto& c = C();
    // The pages count too: places freed here and there leave pages that a few kept texts hold on to.
    size_t pageBytes = TextAtlas::pageCount() * TextAtlas::kPageSize * TextAtlas::kPageSize * 4;
    if (c.bytes <= kCacheBytes && c.rendered.size() <= kCacheEntries && pageBytes <= 2 * kCacheBytes) return;
    if (c.rendered.empty()) return;
    // Drop the older half, by last use.
    std::vector<uint64_t> uses;
    uses.reserve(c.rendered.size());
    for (auto& [k, v] : c.rendered) uses.push_back(v.used);
    std::nth_element(uses.begin(), uses.begin() + static_cast<ptrdiff_t>(uses.size() / 2), uses.end());
    uint64_t cut = uses[uses.size() / 2];
    for (auto it = c.rendered.begin(); it != c.rendered.end();) {
        if (it->second.used <= cut) {
            c.bytes -= it->second.bytes;
            it = c.rendered.erase(it);
        } else {
            ++it;
        }
    }
    if (c.measured.size() > kCacheEntries) c.measured.clear();
}

}  // namespace

Rect RenderedText::uv() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
    auto tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    return {region.x / tw, region.y / th, region.w / tw, region.h / th};
}

std::vector<uint8_t> RenderedText::pixels() const {
    std::vector<uint8_t> out;
    if (!texture) return out;
    int x0 = static_cast<int>(region.x), y0 = static_cast<int>(region.y);
    int w = static_cast<int>(region.w), h = static_cast<int>(region.h);
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const auto& px = texture->pixels();
    for (int y = y0; y < y0 + h; ++y) {
        auto row = px.begin() + static_cast<ptrdiff_t>((static_cast<size_t>(y) * texture->width() + x0) * 4);
        out.insert(out.end(), row, row + static_cast<ptrdiff_t>(w) * 4);
    }
    return out;
}

std::shared_ptr<const RenderedText> TextEngine::render(const TextRequest& req) {
    static const TextStyle fallback;
    TextRequest r = req;
    if (!r.style) r.style = &fallback;
    std::string key = styleKey(r.text, *r.style);
    float rest[] = {r.color.r, r.color.g, r.color.b, r.box.x, r.box.y, r.scale};
    put(key, rest, sizeof rest);
    put(key, &r.visible, sizeof r.visible);
    auto& c = C();
    if (auto it = c.rendered.find(key); it != c.rendered.end()) {
        it->second.used = ++c.clock;
        return it->second.text;
    }
    std::shared_ptr<const RenderedText> result;
    try {
        result = draw(r);
    } catch (const std::exception& e) {
        Log::e("[Text] drawing \"{}\" failed: {}", r.text.substr(0, 40), e.what());
        result = std::make_shared<RenderedText>();
    }
    size_t bytes = result->texture ? static_cast<size_t>(result->region.w * result->region.h) * 4 : 0;
    c.bytes += bytes;
    c.rendered[key] = {result, ++c.clock, bytes};
    trim();
    return result;
}

Vec2 TextEngine::measure(std::string_view text, const TextStyle& style, float maxWidth) {
    std::string key = styleKey(text, style);
    put(key, &maxWidth, sizeof maxWidth);
    auto& c = C();
    if (auto it = c.measured.find(key); it != c.measured.end()) return it->second;
    markup::Parsed parsed;
    if (style.markup)
        parsed = markup::parse(text);
    else
        parsed.text = std::string(text);
    Block block = layOut(parsed, style, 1, style.wrap ? maxWidth : 0, 0);
    // The width counts the margins, so a row that sizes itself leaves room for them.
    float width = 0;
    for (auto& p : block.paragraphs) width = std::max(width, p.marginLeft + units(p.logical.width) + p.marginRight);
    Vec2 size{std::ceil(width), std::ceil(block.height)};
    c.measured[key] = size;
    return size;
}

void TextEngine::clearCache() {
    C().rendered.clear();
    C().measured.clear();
    C().bytes = 0;
    ++C().generation;
}

uint32_t TextEngine::generation() { return C().generation; }

size_t TextEngine::cachedCount() { return C().rendered.size(); }

void TextEngine::fontsChanged() {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(P().map));
    clearCache();
}

}  // namespace engine
