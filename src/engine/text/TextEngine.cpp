#include "engine/text/TextEngine.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory_resource>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/FrameClock.h"
#include "engine/scene/Time.h"
#include "engine/text/Fonts.h"
#include "engine/text/Markup.h"
#include "engine/text/TextAtlas.h"

/// The text library's kind of font (exported, named in no header: see the colour glyphs below).
extern "C" GType pango_cairo_fc_font_get_type();
/// A font's measures taken from its face, as the text library works them out (exported, named in no header either:
/// see a font's measures below).
extern "C" PangoFontMetrics* pango_fc_font_create_base_metrics_for_context(PangoFcFont* font, PangoContext* context);
/// The text library's kind of renderer for drawing into a drawing context (exported, named in no header: see the
/// colour glyphs drawn from kept pictures below).
extern "C" GType pango_cairo_renderer_get_type();

namespace engine {
namespace {

constexpr std::string_view kObject = "\xEF\xBF\xBC";
/// Inline sprites stand this many font sizes tall, their foot this far below the baseline.
constexpr float kSpriteHeight = 1.15f;
constexpr float kSpriteDrop = 0.2f;

/// What the text caches keep of what nothing used for this long goes when a screen is let go: a screen closed since
/// may well open again, and what is older belongs to screens the player has left. Every cache forgets by the same
/// clock, so a content visited once leaves none of its texts, strokes or fonts behind.
constexpr double kStaleSeconds = 60;
/// The room the kept results of texts are made in: their records, their glyphs and the keys they are found by. New
/// texts (the rows of a list that scrolls, a counter) each make a few such small blocks, and the heap at large, once
/// the screens opened so far have let go of what they held, is strewn with free pieces: a block cut from there is
/// slow to find and lies far from the others. In a pool of their own they cost the same however long the game has
/// run, and lie together. Never destroyed: labels hold results past the end of the statics.
std::pmr::memory_resource& results() {
    static auto* pool = new std::pmr::unsynchronized_pool_resource;
    return *pool;
}
/// A new result, made in that room.
std::shared_ptr<RenderedText> newResult() {
    return std::allocate_shared<RenderedText>(std::pmr::polymorphic_allocator<RenderedText>(&results()), &results());
}
double secondsNow() { return Time::unscaledTime; }

float units(int pango) { return static_cast<float>(pango) / PANGO_SCALE; }
int pango(float units) { return static_cast<int>(std::lround(units * PANGO_SCALE)); }

// ---- Colour glyphs kept as pictures
//
// The text library measures a line by asking its font for the ink and logical boxes of each of its glyphs. A colour
// font that keeps its glyphs as PNG pictures decodes a glyph's whole picture to give them, at every size: a label
// with an emoji decoded it once to be measured and once more to be drawn. The logical box needs no picture: its
// height is the font's own line box, the same for every glyph, and the line's width is taken from the glyphs'
// advances. Only the ink box depends on the picture, and the layout works it out only alongside the logical one,
// while nothing here reads it. So such a font answers from its measures alone, with the advance box as the ink, and
// a glyph's picture is decoded once, when it is drawn.
//
// No public call of the text library does this: its layouts always work out both boxes of every glyph (and keep
// them), a font option can only turn the pictures off altogether (no emoji at all), and its fonts' kind, whose
// function gives a glyph's boxes, is named in no installed header, only exported. So that function is wrapped in the
// kind's class once, as the text engine starts and before any text is laid out (see the end of a font's measures,
// below); texts are laid out on the game's thread only.

using GlyphExtents = void (*)(PangoFont*, PangoGlyph, PangoRectangle*, PangoRectangle*);
GlyphExtents libraryGlyphExtents = nullptr;

/// Whether `font` keeps its glyphs as PNG pictures, found once per font.
bool keepsPictures(PangoFont* font) {
    static const GQuark quark = g_quark_from_static_string("corvane-glyph-pictures");
    if (gpointer known = g_object_get_qdata(G_OBJECT(font), quark)) return known == GINT_TO_POINTER(2);
    hb_font_t* hb = pango_font_get_hb_font(font);
    bool pictures = hb && hb_ot_color_has_png(hb_font_get_face(hb));
    g_object_set_qdata(G_OBJECT(font), quark, GINT_TO_POINTER(pictures ? 2 : 1));
    return pictures;
}

void glyphExtents(PangoFont* font, PangoGlyph glyph, PangoRectangle* ink, PangoRectangle* logical) {
    if (glyph == PANGO_GLYPH_EMPTY || (glyph & PANGO_GLYPH_UNKNOWN_FLAG) || !keepsPictures(font)) {
        libraryGlyphExtents(font, glyph, ink, logical);
        return;
    }
    PangoRectangle box;
    libraryGlyphExtents(font, PANGO_GLYPH_EMPTY, nullptr, &box);
    box.width = hb_font_get_glyph_h_advance(pango_font_get_hb_font(font), glyph);
    if (logical) *logical = box;
    if (ink) *ink = box;
}

// ---- A font's measures
//
// A layout asks each of its fonts for the font's measures (ascent, descent, line height, underline), once a font and
// a language: an empty line takes its height from them, and spaced lines their spacing. Answering for the first
// time, the text library also works out a character's and a digit's approximate widths, by laying out a sample
// sentence and the ten digits in a context of their own, with fonts of their own: more than half of what a text
// costs at a size the game meets for the first time, and every new size and scale makes new fonts. Those widths serve
// callers that size things by characters, and nothing the game lays out reads them: texts with tabs, empty lines,
// spaced lines and every script lay out and draw the same without them (boxes, baselines and pixels). So a font of
// the library's kind answers with its face's measures alone, worked out by the library's own function, with the
// approximate widths left at zero, and keeps them as the library keeps its own (texts are laid out upright here,
// which needs nothing more).
//
// Those measures are in the layout's units at every scale, as a line's glyphs are. The library's own answer divides
// them once more by the scale a font is drawn at, so a blank line drawn at a scale came out as tall as its height
// divided by the scale (three fifths of it at 1.68), and every line below it rose.

PangoFontMetrics* fontMetrics(PangoFont* font, PangoLanguage*) {
    static const GQuark quark = g_quark_from_static_string("corvane-font-metrics");
    if (auto* kept = static_cast<PangoFontMetrics*>(g_object_get_qdata(G_OBJECT(font), quark)))
        return pango_font_metrics_ref(kept);
    PangoFontMetrics* metrics = pango_fc_font_create_base_metrics_for_context(PANGO_FC_FONT(font), nullptr);
    g_object_set_qdata_full(G_OBJECT(font), quark, pango_font_metrics_ref(metrics),
                            reinterpret_cast<GDestroyNotify>(pango_font_metrics_unref));
    return metrics;
}

/// Has every font of the text library's kind answer its glyphs' boxes and its measures as above (the class is kept
/// for the program's life).
void answerFromFontsOwnMeasures() {
    auto* kind = static_cast<PangoFontClass*>(g_type_class_ref(pango_cairo_fc_font_get_type()));
    if (!kind || kind->get_glyph_extents == glyphExtents) return;
    libraryGlyphExtents = kind->get_glyph_extents;
    kind->get_glyph_extents = glyphExtents;
    kind->get_metrics = fontMetrics;
}

// ---- Colour glyphs drawn from kept pictures
//
// Drawing a glyph of such a font, the drawing library has the font library load it at the font's one strike (the
// size its pictures are made for), which decodes its PNG picture, and scales the picture to the size asked for. It
// keeps the result for each font at each size, and loads the glyph once more for its measures there: every label
// with an icon at a size not drawn before decoded the icon's picture twice, most of what drawing it cost. The
// picture at the strike does not depend on the size asked for, so it is kept once for each face and glyph, loaded
// as the drawing library loads it, then scaled to each size it shows at (the last few kept, as the drawing library
// keeps a glyph for each font) and placed as the drawing library itself scales and places it (the same transform,
// filter and rounding), which gives the same pixels.
//
// The text library draws each run of a line through its renderer, whose kind's function for a run is wrapped once,
// as the fonts' functions are: while the text engine draws a layout (`LayoutDrawing`) a run of such a font is drawn
// from the kept pictures; any other run, and every run drawn otherwise (as an outline's path), the library's way.
// Faces that make their bold by thickening the picture at the strike are left to the library's way too.

/// The context a layout is being drawn into, and where the text library starts it (its current point then).
struct LayoutDrawing {
    cairo_t* cr = nullptr;
    double x = 0, y = 0;
};
LayoutDrawing* drawingLayout = nullptr;

/// Draws `layout` with its top-left at `x`, `y` of `cr`, colour glyphs from the kept pictures.
void showLayout(cairo_t* cr, PangoLayout* layout, double x, double y) {
    cairo_move_to(cr, x, y);
    // The library starts from the current point, which the context keeps in its own fixed-point units.
    LayoutDrawing drawing{cr};
    cairo_get_current_point(cr, &drawing.x, &drawing.y);
    drawingLayout = &drawing;
    pango_cairo_show_layout(cr, layout);
    drawingLayout = nullptr;
}

/// The pictures of colour glyphs at their strikes, by face (which carries the way its glyphs load), font options,
/// strike and glyph. Each holds a reference on its face.
struct ColourPictures {
    struct Key {
        cairo_font_face_t* face;
        unsigned long options;
        int strike;
        unsigned long glyph;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.face);
            for (size_t v : {static_cast<size_t>(k.options), static_cast<size_t>(k.strike), size_t{k.glyph}})
                h = h * 1000003u ^ v;
            return h;
        }
    };
    /// The picture scaled to a font's size, placed from the glyph's origin by its top-left.
    struct Sized {
        double shapeX = 0, shapeY = 0;  // the scale from the strike
        cairo_surface_t* surface = nullptr;
        int x = 0, y = 0;
    };
    struct Picture {
        bool colour = false;                 // whether the glyph is a colour picture at all
        cairo_surface_t* surface = nullptr;  // null for one with no pixels
        int left = 0, top = 0;               // the picture's top-left from the glyph's origin, y up
        double seen = 0;                     // when last drawn
        /// The sizes it was last drawn at, the latest first: the glyph at each, as the drawing library keeps it for
        /// each font.
        std::vector<Sized> sizes;
        static constexpr size_t kSizes = 4;

        /// The picture scaled by `shapeX`, `shapeY` as the drawing library scales a glyph's picture at the strike to
        /// a font's size: about the glyph's origin, into the box of whole pixels around it. Null when it covers none.
        const Sized* at(double shapeX, double shapeY);
    };
    std::unordered_map<Key, Picture, KeyHash> pictures;
    /// A picture takes some 70 kB: those of the icons of a few screens are kept.
    static constexpr size_t kPictures = 64;

    ~ColourPictures() { clear(); }
    void clear() {
        forgetIf([](const Picture&) { return true; });
    }
    /// Forgets the pictures not drawn since `before`, as the laid-out texts are (see ShapedCache).
    void forgetStale(double before) {
        forgetIf([before](const Picture& p) { return p.seen < before; });
    }
    template <typename Stale>
    void forgetIf(Stale stale) {
        std::erase_if(pictures, [&stale](const auto& entry) {
            const Picture& p = entry.second;
            if (!stale(p)) return false;
            if (p.surface) cairo_surface_destroy(p.surface);
            for (const Sized& sized : p.sizes) cairo_surface_destroy(sized.surface);
            cairo_font_face_destroy(entry.first.face);
            return true;
        });
    }

    /// What tells apart the pictures of `font`'s face at strike `strike` (for glyph 0).
    static Key keyOf(cairo_scaled_font_t* font, int strike) {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_scaled_font_get_font_options(font, options);
        Key key{cairo_scaled_font_get_font_face(font), cairo_font_options_hash(options), strike, 0};
        cairo_font_options_destroy(options);
        return key;
    }
    /// The picture of `key`, loaded the first time from `face`, its font's face in the font library set to the
    /// key's strike.
    Picture& get(const Key& key, FT_Face face) {
        auto it = pictures.find(key);
        if (it == pictures.end()) {
            it = pictures.emplace(key, load(face, key.glyph)).first;
            cairo_font_face_reference(key.face);
        }
        it->second.seen = secondsNow();
        return it->second;
    }
    /// Makes room for `count` more pictures within the bound, forgetting those drawn longest ago.
    void makeRoom(size_t count) {
        while (!pictures.empty() && pictures.size() + count > kPictures) {
            auto oldest = std::min_element(pictures.begin(), pictures.end(),
                                           [](const auto& a, const auto& b) { return a.second.seen < b.second.seen; });
            double seen = oldest->second.seen;
            forgetIf([seen](const Picture& p) { return p.seen <= seen; });
        }
    }

private:
    /// The glyph's picture as the font library loads it for the drawing library: premultiplied, with its place.
    static Picture load(FT_Face face, unsigned long glyph) {
        Picture p;
        if (FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_COLOR) != 0) return p;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP || bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) return p;
        p.colour = true;
        p.left = slot->bitmap_left;
        p.top = slot->bitmap_top;
        int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
        if (w <= 0 || h <= 0) return p;
        p.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_flush(p.surface);
        unsigned char* data = cairo_image_surface_get_data(p.surface);
        int stride = cairo_image_surface_get_stride(p.surface);
        for (int y = 0; y < h; ++y)
            std::memcpy(data + static_cast<ptrdiff_t>(y) * stride,
                        bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch, static_cast<size_t>(w) * 4);
        cairo_surface_mark_dirty(p.surface);
        return p;
    }
};
ColourPictures& pictures() {
    static auto* s = new ColourPictures;  // never destroyed: fonts may be gone by the end of the program
    return *s;
}

const ColourPictures::Sized* ColourPictures::Picture::at(double shapeX, double shapeY) {
    for (size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].shapeX == shapeX && sizes[i].shapeY == shapeY) {
            std::rotate(sizes.begin(), sizes.begin() + static_cast<ptrdiff_t>(i),
                        sizes.begin() + static_cast<ptrdiff_t>(i) + 1);
            return &sizes.front();
        }
    cairo_matrix_t toSize;
    cairo_matrix_init_scale(&toSize, shapeX, shapeY);
    cairo_matrix_translate(&toSize, left, -top);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    double cx[4] = {0, static_cast<double>(w), static_cast<double>(w), 0};
    double cy[4] = {0, 0, static_cast<double>(h), static_cast<double>(h)};
    for (int k = 0; k < 4; ++k) cairo_matrix_transform_point(&toSize, &cx[k], &cy[k]);
    int x0 = static_cast<int>(std::floor(cx[0])), y0 = static_cast<int>(std::floor(cy[0]));
    int x1 = static_cast<int>(std::ceil(cx[0])), y1 = static_cast<int>(std::ceil(cy[0]));
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, static_cast<int>(std::floor(cx[k])));
        x1 = std::max(x1, static_cast<int>(std::ceil(cx[k])));
        y0 = std::min(y0, static_cast<int>(std::floor(cy[k])));
        y1 = std::max(y1, static_cast<int>(std::ceil(cy[k])));
    }
    toSize.x0 -= x0, toSize.y0 -= y0;
    cairo_matrix_t fromSize = toSize;
    if (x1 <= x0 || y1 <= y0 || cairo_matrix_invert(&fromSize) != CAIRO_STATUS_SUCCESS) return nullptr;
    Sized made{shapeX, shapeY, cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0), x0, y0};
    cairo_t* cr = cairo_create(made.surface);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_matrix(source, &fromSize);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source(cr, source);
    cairo_paint(cr);
    cairo_pattern_destroy(source);
    cairo_destroy(cr);
    if (sizes.size() >= kSizes) {
        cairo_surface_destroy(sizes.back().surface);
        sizes.pop_back();
    }
    sizes.insert(sizes.begin(), made);
    return &sizes.front();
}

/// The strike the drawing library draws a face of fixed sizes from at `scale` pixels an em, as it chooses one: the
/// nearest to the height, a larger one before a smaller; -1 when the face has none.
int strikeFor(FT_Face face, double scale, double& strikeX, double& strikeY) {
    int best = -1;
    double nearest = std::numeric_limits<double>::max();
    bool magnify = true;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        double x = face->available_sizes[i].x_ppem / 64.0, y = face->available_sizes[i].y_ppem / 64.0;
        double distance = y - std::max(1.0, scale);
        if ((magnify && distance >= 0) || std::fabs(distance) <= nearest) {
            magnify = distance < 0;
            nearest = std::fabs(distance);
            best = i, strikeX = x, strikeY = y;
        }
    }
    return best;
}

/// Draws a run of `font` from the kept pictures of its glyphs, as the text library places them from `x`, `y` (Pango
/// units from where the layout starts); false, having drawn nothing, when the run is not one of colour pictures
/// drawn upright.
bool drawFromPictures(const LayoutDrawing& d, PangoFont* font, const PangoGlyphString& glyphs, int x, int y) {
    if (!PANGO_IS_CAIRO_FONT(font) || !keepsPictures(font)) return false;
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (!scaled || cairo_scaled_font_get_type(scaled) != CAIRO_FONT_TYPE_FT) return false;
    cairo_font_face_t* face = cairo_scaled_font_get_font_face(scaled);
    if (cairo_ft_font_face_get_synthesize(face) & CAIRO_FT_SYNTHESIZE_BOLD) return false;
    cairo_matrix_t scale, ctm, fontCtm;
    cairo_scaled_font_get_scale_matrix(scaled, &scale);
    cairo_scaled_font_get_ctm(scaled, &fontCtm);
    cairo_get_matrix(d.cr, &ctm);
    // A plain scale, and the context's the font was made for, as the library's drawing would find it.
    if (scale.xy != 0 || scale.yx != 0 || scale.xx <= 0 || scale.yy <= 0 || ctm.xy != 0 || ctm.yx != 0 ||
        ctm.xx != fontCtm.xx || ctm.yy != fontCtm.yy)
        return false;
    for (int i = 0; i < glyphs.num_glyphs; ++i)
        if (glyphs.glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) return false;
    // The run's pictures, each loaded once with the face set to the strike the font is drawn from; none is drawn
    // unless all are colour pictures.
    double strikeX = 0, strikeY = 0;
    FT_Face ft = cairo_ft_scaled_font_lock_face(scaled);
    if (!ft) return false;
    int strike = FT_IS_SCALABLE(ft) ? -1 : strikeFor(ft, scale.yy, strikeX, strikeY);
    auto& kept = pictures();
    ColourPictures::Key key = ColourPictures::keyOf(scaled, strike);
    // Room first for those not kept yet: the pictures of the run stay while it is drawn.
    size_t missing = 0;
    for (int i = 0; i < glyphs.num_glyphs && strike >= 0; ++i) {
        key.glyph = glyphs.glyphs[i].glyph;
        if (key.glyph != PANGO_GLYPH_EMPTY && !kept.pictures.contains(key)) ++missing;
    }
    kept.makeRoom(missing);
    thread_local std::vector<ColourPictures::Picture*> run;
    run.clear();
    for (int i = 0; i < glyphs.num_glyphs && strike >= 0; ++i) {
        key.glyph = glyphs.glyphs[i].glyph;
        ColourPictures::Picture* picture = nullptr;
        if (key.glyph != PANGO_GLYPH_EMPTY && !(picture = &kept.get(key, ft))->colour) strike = -1;
        run.push_back(picture);
    }
    cairo_ft_scaled_font_unlock_face(scaled);
    if (strike < 0) return false;
    // From the picture at the strike to the size of the font: scaled about the glyph's origin.
    const double shapeX = 1.0 / strikeX * scale.xx, shapeY = 1.0 / strikeY * scale.yy;
    // Halves round up, as the drawing library rounds a glyph's place.
    auto toPixel = [](double v) { return std::floor(v + 0.5); };
    double baseX = d.x + static_cast<double>(x) / PANGO_SCALE, baseY = d.y + static_cast<double>(y) / PANGO_SCALE;
    int at = 0;
    for (int i = 0; i < glyphs.num_glyphs; ++i) {
        const PangoGlyphInfo& gi = glyphs.glyphs[i];
        double gx = baseX + static_cast<double>(at + gi.geometry.x_offset) / PANGO_SCALE;
        double gy = gi.geometry.y_offset == 0 ? baseY : baseY + static_cast<double>(gi.geometry.y_offset) / PANGO_SCALE;
        at += gi.geometry.width;
        ColourPictures::Picture* picture = run[static_cast<size_t>(i)];
        if (!picture || !picture->surface) continue;
        const ColourPictures::Sized* sized = picture->at(shapeX, shapeY);
        if (!sized) continue;
        // Its top-left on the pixel the glyph's origin rounds to.
        double dx = gx, dy = gy;
        cairo_user_to_device(d.cr, &dx, &dy);
        cairo_save(d.cr);
        cairo_identity_matrix(d.cr);
        cairo_set_source_surface(d.cr, sized->surface, toPixel(dx + sized->x), toPixel(dy + sized->y));
        cairo_paint(d.cr);
        cairo_restore(d.cr);
    }
    return true;
}

using DrawGlyphItem = void (*)(PangoRenderer*, const char*, PangoGlyphItem*, int, int);
DrawGlyphItem libraryDrawGlyphItem = nullptr;

void drawGlyphItem(PangoRenderer* renderer, const char* text, PangoGlyphItem* item, int x, int y) {
    if (!drawingLayout || !TextEngine::colourGlyphsFromPictures ||
        !drawFromPictures(*drawingLayout, item->item->analysis.font, *item->glyphs, x, y))
        libraryDrawGlyphItem(renderer, text, item, x, y);
}

/// Has the text library's renderer for drawing into a context draw colour runs as above (the class is kept for the
/// program's life).
void drawColourRunsFromPictures() {
    auto* kind = static_cast<PangoRendererClass*>(g_type_class_ref(pango_cairo_renderer_get_type()));
    if (!kind || kind->draw_glyph_item == drawGlyphItem) return;
    libraryDrawGlyphItem = kind->draw_glyph_item;
    kind->draw_glyph_item = drawGlyphItem;
}

/// A context that lays texts out for drawing at `scale` pixels a unit. Its font options and its scale are set once,
/// so layouts made in it stay current for drawing and can be kept.
PangoContext* makeContext(PangoFontMap* map, float scale) {
    PangoContext* context = pango_font_map_create_context(map);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Unhinted metrics keep a layout the same at every scale, so sizes measured in design units hold on screen.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72);
    // Texts are drawn into images of one kind, whose font options join the context's here.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(image);
    pango_cairo_update_context(cr, context);
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    if (scale == 1) {
        pango_context_set_matrix(context, nullptr);
    } else {
        PangoMatrix m = PANGO_MATRIX_INIT;
        pango_matrix_scale(&m, scale, scale);
        pango_context_set_matrix(context, &m);
    }
    return context;
}

struct PangoState {
    PangoFontMap* map = nullptr;
    /// Design units, which measuring uses and drawing at one pixel a unit too.
    PangoContext* context = nullptr;
    /// The other scales texts are drawn at (a label scaled up, the screen's scale); few, as labels step their scale.
    std::vector<std::pair<float, PangoContext*>> scaled;

    PangoState() {
        answerFromFontsOwnMeasures();
        drawColourRunsFromPictures();
        map = pango_cairo_font_map_new();
        context = makeContext(map, 1);
    }
    PangoContext* at(float scale) {
        if (scale == 1) return context;
        for (auto& [s, c] : scaled)
            if (s == scale) return c;
        // Layouts hold their context, so one let go here lives on in the layouts kept of it.
        if (scaled.size() >= 12) {
            for (auto& [s, c] : scaled) g_object_unref(c);
            scaled.clear();
        }
        scaled.emplace_back(scale, makeContext(map, scale));
        return scaled.back().second;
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
    /// Shares the layouts of `o`, which stay unchanged: the copy is arranged anew in a box of its own.
    explicit Block(const Block& o) : width(o.width), height(o.height), left(o.left), overflowsWidth(o.overflowsWidth) {
        paragraphs = o.paragraphs;
        for (auto& p : paragraphs)
            if (p.layout) g_object_ref(p.layout);
    }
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

/// Shapes the text at `factor` times its sizes, in the context for drawing at `scale`. With `wrapWidth` above 0
/// (and a style that wraps) lines break there. The paragraphs are not placed in a box yet.
uint64_t shapedTexts = 0;

Block shape(const markup::Parsed& parsed, const TextStyle& style, float factor, float wrapWidth, float scale) {
    ++shapedTexts;
    Block block;
    PangoContext* context = P().at(scale);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, Fonts::familyList(style.font).c_str());
    pango_font_description_set_absolute_size(font, pango(style.size * factor));
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    const std::string& text = parsed.text;
    size_t begin = 0;
    float y = 0;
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
        para.layout = pango_layout_new(context);
        pango_layout_set_font_description(para.layout, font);
        pango_layout_set_text(para.layout, text.data() + begin, static_cast<int>(end - begin));
        PangoAttrList* attrs = attributes(parsed, style, factor, begin, end, para);
        pango_layout_set_attributes(para.layout, attrs);
        pango_attr_list_unref(attrs);
        if (style.lineSpacing != 1) pango_layout_set_line_spacing(para.layout, std::max(0.1f, style.lineSpacing));
        if (style.wrap && wrapWidth > 0) {
            float avail = wrapWidth - para.marginLeft - para.marginRight;
            pango_layout_set_width(para.layout, pango(std::max(1.f, avail)));
            pango_layout_set_wrap(para.layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_alignment(para.layout, para.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                                    : para.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                                     : PANGO_ALIGN_LEFT);
        }
        pango_layout_get_extents(para.layout, nullptr, &para.logical);
        para.y = y;
        y += units(para.logical.height);
        block.paragraphs.push_back(std::move(para));
        if (end >= text.size()) break;
        begin = end + 1;
    }
    pango_font_description_free(font);
    block.height = y;
    return block;
}

/// Places the shaped paragraphs in a box `boxWidth` wide (when known): lines that are not wrapped are aligned by
/// hand, and a line wider than the box is noted.
void arrange(Block& block, const TextStyle& style, float wrapWidth, float boxWidth) {
    bool wrapped = style.wrap && wrapWidth > 0;
    float minX = 1e30f, maxX = -1e30f;
    block.overflowsWidth = false;
    for (auto& para : block.paragraphs) {
        float avail = (wrapped ? wrapWidth : boxWidth) - para.marginLeft - para.marginRight;
        float w = units(para.logical.width), lx = units(para.logical.x);
        para.x = para.marginLeft;
        if (!wrapped && boxWidth > 0) {
            // One line that is not wrapped: aligned by hand in the box.
            if (para.align == TextAlign::Center) para.x += (avail - w) / 2 - lx;
            if (para.align == TextAlign::Right) para.x += avail - w - lx;
        }
        if (boxWidth > 0 && w > avail + 0.5f) block.overflowsWidth = true;
        if (w > 0) {
            minX = std::min(minX, para.x + lx);
            maxX = std::max(maxX, para.x + lx + w);
        }
    }
    block.left = block.width = 0;
    if (maxX >= minX) {
        block.left = minX;
        block.width = maxX - minX;
    }
}

/// Shaped texts kept by what shapes them: a label is measured for its layout and then drawn, and a text shown again
/// after a change of its box (a row filled anew) is shaped once. Texts with inline sprites are shaped each time, as
/// their sprites may change.
struct ShapedCache {
    struct Entry {
        std::unique_ptr<Block> block;
        uint64_t used = 0;
        double seen = 0;  // when last used
    };
    std::unordered_map<std::string, Entry> entries;
    uint64_t clock = 0;
    static constexpr size_t kEntries = 1024;

    /// Forgets the texts not used since `before`. It is called as a screen is let go: what only the screens closed
    /// long ago showed goes, and what shows on is found again, so the cache holds the texts of the last screens
    /// rather than filling up with those of every screen seen.
    void forgetStale(double before) {
        std::erase_if(entries, [before](const auto& e) { return e.second.seen < before; });
    }

    void trim() {
        if (entries.size() <= kEntries) return;
        std::vector<uint64_t> uses;
        uses.reserve(entries.size());
        for (auto& [k, e] : entries) uses.push_back(e.used);
        std::nth_element(uses.begin(), uses.begin() + static_cast<ptrdiff_t>(uses.size() / 2), uses.end());
        uint64_t cut = uses[uses.size() / 2];
        std::erase_if(entries, [cut](const auto& e) { return e.second.used <= cut; });
    }
};
ShapedCache& shapedCache() {
    static ShapedCache s;
    return s;
}

std::string shapeKey(std::string_view source, const TextStyle& style, float factor, float wrapWidth, float scale) {
    std::string key;
    key.reserve(source.size() + style.font.size() + 40);
    key += source;
    key += '\x1f';
    key += style.font;
    key += '\x1f';
    float numbers[] = {style.size, style.lineSpacing, factor, style.wrap && wrapWidth > 0 ? wrapWidth : 0.f, scale};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    char flags[] = {static_cast<char>(style.bold), static_cast<char>(style.align), static_cast<char>(style.wrap),
                    static_cast<char>(style.markup)};
    key.append(flags, sizeof flags);
    return key;
}

/// Lays the text (`source` as written, `parsed` its markup read) out at `factor` times its sizes for drawing at
/// `scale`. With `wrapWidth` above 0 lines break there; `boxWidth` (when known) aligns unwrapped lines.
Block layOut(std::string_view source, const markup::Parsed& parsed, const TextStyle& style, float factor,
             float wrapWidth, float boxWidth, float scale = 1) {
    if (!parsed.sprites.empty()) {
        Block block = shape(parsed, style, factor, wrapWidth, scale);
        arrange(block, style, wrapWidth, boxWidth);
        return block;
    }
    auto& cache = shapedCache();
    std::string key = shapeKey(source, style, factor, wrapWidth, scale);
    auto it = cache.entries.find(key);
    if (it == cache.entries.end()) {
        it = cache.entries.emplace(std::move(key), ShapedCache::Entry{}).first;
        it->second.block = std::make_unique<Block>(shape(parsed, style, factor, wrapWidth, scale));
    }
    it->second.used = ++cache.clock;
    it->second.seen = secondsNow();
    Block block(*it->second.block);
    arrange(block, style, wrapWidth, boxWidth);
    cache.trim();
    return block;
}

bool fits(const Block& b, const TextStyle& style, Vec2 box) { return b.height <= box.y + 0.5f && !b.overflowsWidth; }

/// The largest size factor (down to the style's least size) at which the text fits its box. `laidOut` takes the
/// layout at that factor when one was made on the way, so it need not be made again.
float fitFactor(std::string_view source, const markup::Parsed& parsed, const TextStyle& style, Vec2 box, float scale,
                std::optional<Block>& laidOut) {
    float wrapWidth = style.wrap ? box.x : 0;
    Block whole = layOut(source, parsed, style, 1, wrapWidth, box.x, scale);
    if (fits(whole, style, box)) {
        laidOut.emplace(std::move(whole));
        return 1;
    }
    float lo = std::clamp(style.minSize / std::max(1.f, style.size), 0.05f, 1.f), hi = 1;
    // The sizes tried lie on a grid of half units. The text library makes its fonts afresh for each size, which
    // costs a millisecond or more of the frame; sizes found for each box alone would make new ones for nearly every
    // text that shrinks, while on the grid the fonts made for one text serve the next. The search runs between the
    // least size, taken to fit, and the full size, which does not.
    float halfUnits = 2 * std::max(1.f, style.size);
    int fitting = static_cast<int>(std::floor(halfUnits * lo + 1e-3f));
    int tooLarge = static_cast<int>(std::ceil(halfUnits * hi - 1e-3f));
    while (tooLarge - fitting > 1) {
        int mid = (fitting + tooLarge) / 2;
        float factor = static_cast<float>(mid) / halfUnits;
        Block block = layOut(source, parsed, style, factor, wrapWidth, box.x, scale);
        if (fits(block, style, box)) {
            fitting = mid;
            lo = factor;
            laidOut.emplace(std::move(block));
        } else {
            tooLarge = mid;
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
    showLayout(cr, para.layout, para.x, para.y);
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

/// The places within a pixel, in each direction, that a glyph's outline is kept for: an outline an eighth of a pixel
/// at most off its glyph's exact place shows on no edge.
constexpr double kOutlinePhases = 4;

/// The outlines of single glyphs, kept as masks: stroking a text's outline is by far the dearest part of drawing it,
/// and the numbers of a battle are made of a few glyphs in a few fonts. A glyph's outline is kept for its font, its
/// place within a pixel (to a quarter) and the outline's width, so it is the one the whole text's stroke would have
/// given it there.
struct OutlineCache {
    struct Key {
        cairo_scaled_font_t* font;
        unsigned long glyph;
        double fx, fy, width, scale;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.font) ^ (k.glyph * 0x9e3779b97f4a7c15ull);
            for (double d : {k.fx, k.fy, k.width, k.scale}) h = h * 1000003u ^ std::hash<double>()(d);
            return h;
        }
    };
    struct Mask {
        cairo_surface_t* surface = nullptr;  // coverage, placed at `x`, `y` from the glyph's whole pixel
        int x = 0, y = 0;
        uint64_t used = 0;
        double seen = 0;  // when last used
    };
    std::unordered_map<Key, Mask, KeyHash> masks;
    // Outlines to make ahead when a frame has time to spare, each holding its font: the glyph of an outline just made
    // at the other places along its line, where the same glyph in the next number will likely fall (the digits of a
    // number fall anywhere along its line, while its baseline keeps its place within the pixel), and the other digits
    // of a number's font.
    std::deque<Key> ahead;
    std::unordered_set<Key, KeyHash> waiting;  // what `ahead` holds
    // The lines (font, place of the baseline within the pixel, width and scale) whose digits were asked for ahead.
    std::unordered_set<Key, KeyHash> linesAhead;
    uint64_t clock = 0;
    static constexpr size_t kMasks = 4096;
    static constexpr size_t kAhead = 1024;

    ~OutlineCache() { clear(); }
    void clear() {
        for (auto& [k, m] : masks) {
            if (m.surface) cairo_surface_destroy(m.surface);
            cairo_scaled_font_destroy(k.font);
        }
        masks.clear();
        for (auto& k : ahead) cairo_scaled_font_destroy(k.font);
        ahead.clear();
        waiting.clear();
        linesAhead.clear();
    }
    void trim() {
        if (masks.size() <= kMasks) return;
        std::vector<uint64_t> uses;
        for (auto& [k, m] : masks) uses.push_back(m.used);
        std::nth_element(uses.begin(), uses.begin() + static_cast<ptrdiff_t>(uses.size() / 2), uses.end());
        uint64_t cut = uses[uses.size() / 2];
        forgetIf([cut](const Mask& m) { return m.used <= cut; });
    }
    /// Forgets the strokes not used since `before`, as the laid-out texts are (see ShapedCache).
    void forgetStale(double before) {
        forgetIf([before](const Mask& m) { return m.seen < before; });
    }
    template <typename Stale>
    void forgetIf(Stale stale) {
        for (auto it = masks.begin(); it != masks.end();) {
            if (!stale(it->second)) {
                ++it;
                continue;
            }
            if (it->second.surface) cairo_surface_destroy(it->second.surface);
            cairo_scaled_font_destroy(it->first.font);
            it = masks.erase(it);
            linesAhead.clear();
        }
    }

    /// The stroke of one glyph whose origin falls at `fx`, `fy` within a pixel, as `ctm` (a plain scale) draws it.
    const Mask& get(cairo_scaled_font_t* font, unsigned long glyph, double fx, double fy, double lineWidth,
                    double scale) {
        Key key{font, glyph, fx, fy, lineWidth, scale};
        auto it = masks.find(key);
        if (it == masks.end()) {
            it = make(key);
            makeAheadAlong(key);
        }
        it->second.used = ++clock;
        it->second.seen = secondsNow();
        return it->second;
    }

    /// Has the outline of `key`'s glyph made ahead at every place along its line that is not kept yet.
    void makeAheadAlong(Key key) {
        for (int i = 0; i < kOutlinePhases && ahead.size() < kAhead; ++i) {
            key.fx = i / kOutlinePhases;
            if (masks.contains(key) || !waiting.insert(key).second) continue;
            cairo_scaled_font_reference(key.font);
            ahead.push_back(key);
        }
    }

    /// Has the outlines of `glyphs` made ahead along the line of `key`, once for each line.
    void makeAheadAlong(Key key, std::span<const unsigned long> glyphs) {
        key.glyph = 0, key.fx = 0;
        if (glyphs.empty() || !linesAhead.insert(key).second) return;
        for (unsigned long glyph : glyphs) {
            key.glyph = glyph;
            makeAheadAlong(key);
        }
    }

    /// Makes one of the outlines waiting to be made ahead; false when none waits.
    bool makeAhead() {
        while (!ahead.empty()) {
            Key key = ahead.front();
            ahead.pop_front();
            waiting.erase(key);
            bool made = !masks.contains(key);
            if (made) {
                auto it = make(key);
                it->second.used = ++clock;
                it->second.seen = secondsNow();
            }
            cairo_scaled_font_destroy(key.font);
            if (made) {
                trim();
                return true;
            }
        }
        return false;
    }

private:
    /// Strokes the outline of `key`'s glyph into a mask of its own and keeps it, with a reference on its font.
    std::unordered_map<Key, Mask, KeyHash>::iterator make(const Key& key) {
        cairo_scaled_font_t* font = key.font;
        double fx = key.fx, fy = key.fy, lineWidth = key.width, scale = key.scale;
        cairo_scaled_font_reference(font);
        Mask m;
        cairo_glyph_t g{key.glyph, 0, 0};
        cairo_text_extents_t ext;
        cairo_scaled_font_glyph_extents(font, &g, 1, &ext);
        // In pixels from the glyph's whole pixel; the ink is in user units of the font's own scale.
        double half = lineWidth / 2 * scale + 2;
        double x0 = fx + ext.x_bearing * scale - half, y0 = fy + ext.y_bearing * scale - half;
        double x1 = fx + (ext.x_bearing + ext.width) * scale + half;
        double y1 = fy + (ext.y_bearing + ext.height) * scale + half;
        m.x = static_cast<int>(std::floor(x0));
        m.y = static_cast<int>(std::floor(y0));
        int w = std::max(1, static_cast<int>(std::ceil(x1)) - m.x),
            h = std::max(1, static_cast<int>(std::ceil(y1)) - m.y);
        m.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* cr = cairo_create(m.surface);
        cairo_matrix_t at;
        cairo_matrix_init(&at, scale, 0, 0, scale, fx - m.x, fy - m.y);
        cairo_set_matrix(cr, &at);
        cairo_set_scaled_font(cr, font);
        cairo_glyph_path(cr, &g, 1);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_flush(m.surface);
        return masks.emplace(key, m).first;
    }
};
OutlineCache& O() {
    static auto* s = [] {
        auto* cache = new OutlineCache;  // never destroyed: fonts may be gone by the end of the program
        FrameClock::whenSpare([cache] { return cache->makeAhead(); });
        return cache;
    }();
    return *s;
}

/// A glyph of a text whose outline is drawn from kept masks: its font, and its origin in pixels.
struct OutlinedGlyph {
    cairo_scaled_font_t* font;
    unsigned long glyph;
    double x, y;
};

/// Draws the outlines of `glyphs` from kept masks in the outline's colour; `scale` is the drawing's plain scale. The
/// outlines of `alsoAhead`, glyphs of the same font that the next texts will likely show, are made ahead along the
/// line.
void maskOutlines(cairo_t* cr, const std::vector<OutlinedGlyph>& glyphs, const TextStyle& style, double scale,
                  std::span<const unsigned long> alsoAhead = {}) {
    auto& cache = O();
    const Color& o = style.outlineColor;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, o.r, o.g, o.b, o.a);
    for (const OutlinedGlyph& p : glyphs) {
        // Each origin to the nearest of a few places within its pixel, so the numbers of a battle, whose glyphs fall
        // anywhere, find their outlines kept; the fill goes at the exact place over it.
        double x = std::round(p.x * kOutlinePhases) / kOutlinePhases,
               y = std::round(p.y * kOutlinePhases) / kOutlinePhases;
        double wx = std::floor(x), wy = std::floor(y);
        const auto& m = cache.get(p.font, p.glyph, x - wx, y - wy, style.outlineWidth * 2, scale);
        cairo_mask_surface(cr, m.surface, wx + m.x, wy + m.y);
        cache.makeAheadAlong({p.font, p.glyph, x - wx, y - wy, style.outlineWidth * 2, scale}, alsoAhead);
        alsoAhead = {};
    }
    cairo_restore(cr);
    cache.trim();
}

/// Draws the outline of a paragraph glyph by glyph from kept masks, as stroking its whole path would; false, having
/// drawn nothing, for what it does not handle (a turned drawing, a missing glyph, a shifted run), which is stroked.
bool outlineByGlyph(cairo_t* cr, const Paragraph& para, const TextStyle& style) {
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    if (ctm.xy != 0 || ctm.yx != 0 || ctm.xx != ctm.yy || ctm.xx <= 0) return false;
    std::vector<OutlinedGlyph> glyphs;
    bool ok = true;
    PangoLayoutIter* iter = pango_layout_get_iter(para.layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run) continue;
        if (run->y_offset != 0 || run->start_x_offset != 0 || !PANGO_IS_CAIRO_FONT(run->item->analysis.font)) {
            ok = false;
            break;
        }
        for (GSList* a = run->item->analysis.extra_attrs; a; a = a->next)
            if (static_cast<PangoAttribute*>(a->data)->klass->type == PANGO_ATTR_SHAPE) ok = false;
        if (!ok) break;
        cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
        if (!font) {
            ok = false;
            break;
        }
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        double baseX = para.x + static_cast<double>(logical.x) / PANGO_SCALE;
        double baseY = para.y + static_cast<double>(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
        int at = 0;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
            const PangoGlyphInfo& gi = run->glyphs->glyphs[i];
            if (gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                ok = false;
                break;
            }
            if (gi.glyph != PANGO_GLYPH_EMPTY) {
                double ux = baseX + static_cast<double>(at + gi.geometry.x_offset) / PANGO_SCALE;
                double uy =
                    gi.geometry.y_offset ? baseY + static_cast<double>(gi.geometry.y_offset) / PANGO_SCALE : baseY;
                glyphs.push_back({font, gi.glyph, ctm.xx * ux + ctm.x0, ctm.yy * uy + ctm.y0});
            }
            at += gi.geometry.width;
        }
    } while (ok && pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    if (!ok) return false;
    maskOutlines(cr, glyphs, style, ctm.xx);
    return true;
}

// ---- Plain texts of one line, from kept glyphs
//
// Most labels show a short plain text in one font: a name, a number, a row of a list. Laying each one out and
// drawing it afresh costs more than the rest of a frame when a list scrolls through thousands of rows. So such a text
// is put together from what was kept of its font: the glyph of each character, the width each takes before each other
// character (the kerning that shaping the whole text gives it), and each glyph's image on a shared page. Each glyph
// lands on the pixel where drawing the whole text would have put it, so the picture is the same, and a text that
// comes and goes holds no pixels of its own.

/// Characters below this are looked up in a table; Latin with its supplements and extensions.
constexpr uint32_t kTableChars = 0x250;

/// A font at one size for drawing at one scale, as plain texts of one line use it.
struct GlyphFont {
    struct Char {
        enum State : uint8_t { Unknown, Usable, Unusable };
        State state = Unknown;
        uint8_t script = 0;  // 0 common (digits, spaces, signs), 1 Latin
        PangoGlyph glyph = 0;
        int width[2] = {0, 0};  // alone, as shaped in a common and in a Latin text
    };
    struct Image {
        TextPlace place;
        int x = 0, y = 0;  // the image's top-left, in pixels from the whole pixel the glyph's origin falls in
        bool empty = true;
        // The box of the glyph's ink by its measures (not its pixels), from its origin, in 1/256 pixel.
        int box[4] = {0, 0, 0, 0};
    };
    /// Where within a pixel a glyph's origin falls, in 1/kPhases of a pixel. The whole text draws each glyph at the
    /// whole pixel its origin rounds to, so a glyph has one picture for the first half of a pixel and the same one a
    /// pixel on for the second; where glyphs overlap it cuts them to the box of their measures around those pixels,
    /// which can take a row off a hinted capital.
    static constexpr int kPhases = 1024;
    bool usable = false;
    PangoFont* font = nullptr;
    PangoAnalysis analysis[2]{};  // for a text of common characters and for a Latin one
    PangoFontset* fontset[2]{};   // the fonts such a text's characters are taken from
    PangoShapeFlags flags = PANGO_SHAPE_NONE;
    cairo_scaled_font_t* scaled = nullptr;
    float scale = 1;
    int baseline = 0;      // Pango units from the line's top
    float lineHeight = 0;  // the line's logical height, in design units
    double seen = 0;       // when a text last asked for it
    std::vector<Char> chars = std::vector<Char>(kTableChars);
    std::unordered_map<uint64_t, int> pairs;  // script, first and second character: the first's width; INT_MIN: none
    bool numberPairsTried[2] = {false, false};
    // By glyph and the origin's place within its pixel; shared with the texts drawn from them, which keep their
    // places.
    std::shared_ptr<std::unordered_map<uint64_t, Image>> images =
        std::make_shared<std::unordered_map<uint64_t, Image>>();
    std::vector<std::pair<uint64_t, Image*>> recent = std::vector<std::pair<uint64_t, Image*>>(1024);
    PangoGlyphString* scratch = pango_glyph_string_new();

    GlyphFont() = default;
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;
    ~GlyphFont() {
        pango_glyph_string_free(scratch);
        for (auto& a : analysis)
            if (a.font) g_object_unref(a.font);
        for (auto* set : fontset)
            if (set) g_object_unref(set);
        if (scaled) cairo_scaled_font_destroy(scaled);
        if (font) g_object_unref(font);
    }

    /// Shapes `utf8` alone as a text of `script`, into `scratch`.
    void shapeAlone(std::string_view utf8, int script) {
        pango_shape_with_flags(utf8.data(), static_cast<int>(utf8.size()), utf8.data(), static_cast<int>(utf8.size()),
                               &analysis[script], scratch, flags);
    }

    const Char& at(uint32_t c) {
        Char& ch = chars[c];
        if (ch.state != Char::Unknown) return ch;
        ch.state = Char::Unusable;
        // Controls, the soft hyphen and characters of other scripts (or of none, as marks) take the full way.
        GUnicodeScript script = g_unichar_get_script(c);
        if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad ||
            (script != G_UNICODE_SCRIPT_COMMON && script != G_UNICODE_SCRIPT_LATIN))
            return ch;
        ch.script = script == G_UNICODE_SCRIPT_LATIN ? 1 : 0;
        // Only a character that the text's first font would be taken for: another font means another run.
        PangoFont* chosen = pango_fontset_get_font(fontset[ch.script], c);
        bool same = chosen == font;
        if (chosen) g_object_unref(chosen);
        if (!same) return ch;
        char buf[8];
        int n = g_unichar_to_utf8(c, buf);
        // A common character is shaped as a text of each kind; a Latin one only ever stands in a Latin text.
        for (int s = ch.script; s < 2; ++s) {
            shapeAlone({buf, static_cast<size_t>(n)}, s);
            if (scratch->num_glyphs != 1) return ch;
            const PangoGlyphInfo& g = scratch->glyphs[0];
            if ((g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) || g.geometry.x_offset || g.geometry.y_offset) return ch;
            if (s > ch.script && g.glyph != ch.glyph) return ch;
            ch.glyph = g.glyph;
            ch.width[s] = g.geometry.width;
        }
        ch.state = Char::Usable;
        return ch;
    }

    static uint64_t pairKey(uint32_t a, uint32_t b, int script) {
        return static_cast<uint64_t>(script) << 42 | static_cast<uint64_t>(a) << 21 | b;
    }

    /// The signs a number is written with beside its digits: separators, signs and the letters of large amounts.
    static constexpr std::string_view kNumberSigns = ".,:+-%KMBT";
    static bool inNumbers(uint32_t c) {
        return (c >= '0' && c <= '9') ||
               (c < 0x80 && kNumberSigns.find(static_cast<char>(c)) != std::string_view::npos);
    }

    /// Learns the widths of the pairs in `text`, shaped as one text of `script`, when each of its characters is its
    /// own glyph, unmoved, and its last is as wide as alone: as each pair would be on its own.
    void learnPairsOf(const std::string& text, int script) {
        shapeAlone(text, script);
        if (scratch->num_glyphs != static_cast<int>(text.size())) return;
        for (int i = 0; i < scratch->num_glyphs; ++i) {
            const PangoGlyphInfo& g = scratch->glyphs[i];
            if (g.glyph != chars[static_cast<unsigned char>(text[i])].glyph || g.geometry.x_offset ||
                g.geometry.y_offset)
                return;
        }
        if (scratch->glyphs[text.size() - 1].geometry.width !=
            chars[static_cast<unsigned char>(text.back())].width[script])
            return;
        for (size_t i = 0; i + 1 < text.size(); ++i)
            pairs.emplace(pairKey(static_cast<unsigned char>(text[i]), static_cast<unsigned char>(text[i + 1]), script),
                          scratch->glyphs[i].geometry.width);
    }

    /// Learns the widths of the pairs numbers are made of in a text of `script` at once: all pairs of digits from one
    /// string that holds each once, and each digit before and after each sign a text of this font has shown, from
    /// another. The numbers of new rows, counters and battle texts then find every pair they have.
    void learnNumberPairs(int script) {
        numberPairsTried[script] = true;
        for (uint32_t c = '0'; c <= '9'; ++c)
            if (at(c).state != Char::Usable) return;
        std::string digits;
        for (char a = '0'; a <= '9'; ++a) {
            digits += a;
            for (char b = static_cast<char>(a + 1); b <= '9'; ++b) digits += {a, b};
        }
        digits += '0';
        learnPairsOf(digits, script);
        std::string signs;
        for (char sign : kNumberSigns) {
            const Char& ch = chars[static_cast<unsigned char>(sign)];
            if (ch.state != Char::Usable || ch.script > script) continue;
            for (char d = '0'; d <= '9'; ++d) signs += {sign, d, sign};
            signs += '0';
        }
        if (!signs.empty()) learnPairsOf(signs, script);
    }

    /// The width of `a` followed by `b` in a text of `script`, or INT_MIN when the two change each other's glyphs.
    int widthBefore(uint32_t a, uint32_t b, int script) {
        uint64_t key = pairKey(a, b, script);
        auto it = pairs.find(key);
        if (it != pairs.end()) return it->second;
        if (inNumbers(a) && inNumbers(b) && !numberPairsTried[script]) {
            learnNumberPairs(script);
            if (it = pairs.find(key); it != pairs.end()) return it->second;
        }
        char buf[16];
        int n = g_unichar_to_utf8(a, buf);
        n += g_unichar_to_utf8(b, buf + n);
        shapeAlone({buf, static_cast<size_t>(n)}, script);
        int width = INT_MIN;
        const Char &ca = chars[a], &cb = chars[b];
        if (scratch->num_glyphs == 2) {
            const PangoGlyphInfo &g0 = scratch->glyphs[0], &g1 = scratch->glyphs[1];
            // A pair that only moves apart or together; a ligature, a swapped glyph or a moved mark is not one.
            if (g0.glyph == ca.glyph && g1.glyph == cb.glyph && !g0.geometry.x_offset && !g0.geometry.y_offset &&
                !g1.geometry.x_offset && !g1.geometry.y_offset && g1.geometry.width == cb.width[script])
                width = g0.geometry.width;
        }
        pairs.emplace(key, width);
        return width;
    }

    /// The image of the glyph with its origin `px`, `py` kPhases-ths of a pixel into one, made the first time for
    /// the halves of the pixel they fall in: a number or a word that shows again at other places finds its glyphs.
    const Image& image(PangoGlyph glyph, int px, int py) {
        px = 2 * px >= kPhases ? kPhases / 2 : 0;
        py = 2 * py >= kPhases ? kPhases / 2 : 0;
        uint64_t key = static_cast<uint64_t>(glyph) << 24 | static_cast<uint64_t>(px) << 12 | static_cast<uint64_t>(py);
        // Most glyphs fall at one place within a pixel: the last image of each glyph is tried first.
        if (glyph < recent.size() && recent[glyph].first == key && recent[glyph].second) return *recent[glyph].second;
        auto it = images->find(key);
        if (it != images->end()) {
            if (glyph < recent.size()) recent[glyph] = {key, &it->second};
            return it->second;
        }
        Image img;
        cairo_glyph_t g{glyph, 0, 0};
        cairo_text_extents_t ext;
        cairo_scaled_font_glyph_extents(scaled, &g, 1, &ext);
        if (ext.width > 0 && ext.height > 0) {
            double s = scale;
            img.box[0] = static_cast<int>(std::lround(ext.x_bearing * s * 256));
            img.box[1] = static_cast<int>(std::lround(ext.y_bearing * s * 256));
            img.box[2] = static_cast<int>(std::lround((ext.x_bearing + ext.width) * s * 256));
            img.box[3] = static_cast<int>(std::lround((ext.y_bearing + ext.height) * s * 256));
            int x0 = static_cast<int>(std::floor(ext.x_bearing * s)) - 2;
            int y0 = static_cast<int>(std::floor(ext.y_bearing * s)) - 2;
            int x1 = static_cast<int>(std::ceil((ext.x_bearing + ext.width) * s)) + 2;
            int y1 = static_cast<int>(std::ceil((ext.y_bearing + ext.height) * s)) + 2;
            int w = x1 - x0, h = y1 - y0;
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
            cairo_t* cr = cairo_create(surface);
            // The glyph's origin where it falls in the text, within the pixel (-x0, -y0).
            cairo_matrix_t m;
            cairo_matrix_init(&m, s, 0, 0, s, -x0 + static_cast<double>(px) / kPhases,
                              -y0 + static_cast<double>(py) / kPhases);
            cairo_set_matrix(cr, &m);
            cairo_set_scaled_font(cr, scaled);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_show_glyphs(cr, &g, 1);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            const unsigned char* data = cairo_image_surface_get_data(surface);
            int stride = cairo_image_surface_get_stride(surface);
            // Only the inked part goes on the page.
            int ix0 = w, iy0 = h, ix1 = -1, iy1 = -1;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (data[static_cast<ptrdiff_t>(y) * stride + x]) {
                        ix0 = std::min(ix0, x), iy0 = std::min(iy0, y);
                        ix1 = std::max(ix1, x), iy1 = std::max(iy1, y);
                    }
            if (ix1 >= ix0) {
                int iw = ix1 - ix0 + 1, ih = iy1 - iy0 + 1;
                std::vector<uint8_t> rgba(static_cast<size_t>(iw) * static_cast<size_t>(ih) * 4);
                for (int y = 0; y < ih; ++y)
                    for (int x = 0; x < iw; ++x) {
                        uint8_t a = data[static_cast<ptrdiff_t>(iy0 + y) * stride + ix0 + x];
                        uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(iw) + x) * 4];
                        p[0] = p[1] = p[2] = a ? 255 : 0;
                        p[3] = a;
                    }
                img.place = TextAtlas::place(iw, ih, rgba, TextAtlas::Pool::Glyphs);
                img.x = x0 + ix0;
                img.y = y0 + iy0;
                img.empty = !img.place.texture;
            }
            cairo_surface_destroy(surface);
        }
        Image& made = images->emplace(key, std::move(img)).first->second;
        if (glyph < recent.size()) recent[glyph] = {key, &made};
        return made;
    }
};

/// The kept fonts, by family, size, weight, line spacing and scale.
struct GlyphFonts {
    std::unordered_map<std::string, std::unique_ptr<GlyphFont>> fonts;
    GlyphFont* last = nullptr;
    TextStyle lastStyle;
    float lastScale = 0;
    void clear() {
        fonts.clear();
        last = nullptr;
    }
    /// Forgets the fonts no text asked for since `before`, with their glyphs' widths and pictures (the texts drawn
    /// from those keep the pictures they show).
    void forgetStale(double before) {
        if (last && last->seen < before) last = nullptr;
        std::erase_if(fonts, [before](const auto& f) { return f.second->seen < before; });
    }
};
GlyphFonts& G() {
    static auto* s = new GlyphFonts;  // never destroyed: its images' pages may be gone by the end of the program
    return *s;
}

std::string glyphFontKey(const TextStyle& style, float scale) {
    std::string key = style.font;
    key += '\x1f';
    float numbers[] = {style.size, style.lineSpacing, scale};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key += static_cast<char>(style.bold);
    return key;
}

/// The font a plain text in `style` is drawn with at `scale`, learnt from laying out one character of each kind.
GlyphFont& glyphFont(const TextStyle& style, float scale) {
    auto& g = G();
    // Labels side by side mostly share a style: the last font found is tried first.
    if (g.last && g.lastScale == scale && g.lastStyle.size == style.size && g.lastStyle.bold == style.bold &&
        g.lastStyle.lineSpacing == style.lineSpacing && g.lastStyle.font == style.font) {
        g.last->seen = secondsNow();
        return *g.last;
    }
    auto& fonts = g.fonts;
    std::string key = glyphFontKey(style, scale);
    if (auto it = fonts.find(key); it != fonts.end()) {
        g.last = it->second.get(), g.lastStyle = style, g.lastScale = scale;
        g.last->seen = secondsNow();
        return *it->second;
    }
    if (fonts.size() >= 64) g.clear();
    auto f = std::make_unique<GlyphFont>();
    f->scale = scale;
    f->seen = secondsNow();
    f->usable = true;
    const char* samples[2] = {"1", "x"};
    for (int s = 0; s < 2 && f->usable; ++s) {
        markup::Parsed parsed;
        parsed.text = samples[s];
        Block block = shape(parsed, style, 1, 0, scale);
        Paragraph& para = block.paragraphs.front();
        PangoLayoutIter* iter = pango_layout_get_iter(para.layout);
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run || !PANGO_IS_CAIRO_FONT(run->item->analysis.font) || pango_layout_get_line_count(para.layout) != 1 ||
            (f->font && f->font != run->item->analysis.font)) {
            f->usable = false;
        } else {
            f->analysis[s] = run->item->analysis;
            f->analysis[s].extra_attrs = nullptr;
            g_object_ref(f->analysis[s].font);
            if (!f->font) f->font = PANGO_FONT(g_object_ref(run->item->analysis.font));
            f->baseline = pango_layout_iter_get_baseline(iter);
            f->lineHeight = units(para.logical.height);
            PangoContext* context = pango_layout_get_context(para.layout);
            if (s == 0)
                f->flags =
                    pango_context_get_round_glyph_positions(context) ? PANGO_SHAPE_ROUND_POSITIONS : PANGO_SHAPE_NONE;
            // In the language the text's run was laid out in, as the layout itself took its fonts: the same set,
            // found kept, where the context's own language (none, by default) would make the font library find a
            // set of its own for every new size.
            f->fontset[s] = pango_context_load_fontset(context, pango_layout_get_font_description(para.layout),
                                                       f->analysis[s].language);
        }
        pango_layout_iter_free(iter);
    }
    if (f->usable && f->font) {
        f->scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(f->font));
        if (f->scaled) cairo_scaled_font_reference(f->scaled);
    }
    f->usable = f->usable && f->font && f->fontset[0] && f->fontset[1] && f->scaled;
    g.last = f.get(), g.lastStyle = style, g.lastScale = scale;
    return *fonts.emplace(std::move(key), std::move(f)).first->second;
}

/// A pair's width not looked up yet; INT_MIN is taken (a pair that changes its glyphs).
constexpr int kNotFound = INT_MAX;

/// A plain text laid out on one line from kept glyphs.
struct GlyphLine {
    GlyphFont* font = nullptr;
    std::vector<PangoGlyph> glyphs;
    std::vector<int> x;  // each glyph's origin, in Pango units from the line's start
    int width = 0;       // Pango units
};

/// Whether `text` can be laid out from kept glyphs in `style` at `scale`; if so, lays it out into `line`. An outline
/// or a gradient changes how the glyphs are painted, not where they go, so the line is laid out all the same; only
/// its drawing needs the whole way.
bool glyphLine(std::string_view text, const TextStyle& style, float scale, GlyphLine& line) {
    if (text.empty()) return false;
    if (style.markup && text.find_first_of("<&") != std::string_view::npos) return false;
    // Spaces at either end are left to the full way, which decides on its own what becomes of them at a line's end.
    if (text.front() == ' ' || text.back() == ' ') return false;
    GlyphFont& f = glyphFont(style, scale);
    if (!f.usable) return false;
    thread_local std::vector<uint32_t> chars;
    chars.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    int script = 0;
    while (p < end) {
        uint32_t c = *p;
        int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : 0;
        if (n == 0 || p + n > end) return false;
        if (n == 2) {
            if ((p[1] & 0xC0) != 0x80) return false;
            c = (c & 0x1F) << 6 | (p[1] & 0x3F);
            if (c < 0x80) return false;
        }
        p += n;
        if (c >= kTableChars) return false;
        const GlyphFont::Char& ch = f.at(c);
        if (ch.state != GlyphFont::Char::Usable) return false;
        script |= ch.script;
        chars.push_back(c);
    }
    // A text of three characters or more (of one byte each) with a pair not met before teaches all its pairs from one
    // shaping of it whole, as the full way shapes it, rather than a shaping of each pair.
    // The pairs of numbers come first, all at once, as each pair would ask for them. The widths of the pairs found
    // on the way are kept for the line below (a pair once learnt keeps its width), which asks only for the rest.
    thread_local std::vector<int> found;
    found.assign(chars.size(), kNotFound);
    if (chars.size() > 2 && chars.size() == text.size())
        for (size_t i = 0; i + 1 < chars.size(); ++i) {
            uint32_t a = chars[i], b = chars[i + 1];
            if (auto it = f.pairs.find(GlyphFont::pairKey(a, b, script)); it != f.pairs.end()) {
                found[i] = it->second;
                continue;
            }
            if (GlyphFont::inNumbers(a) && GlyphFont::inNumbers(b) && !f.numberPairsTried[script]) {
                f.learnNumberPairs(script);
                if (auto it = f.pairs.find(GlyphFont::pairKey(a, b, script)); it != f.pairs.end()) {
                    found[i] = it->second;
                    continue;
                }
            }
            f.learnPairsOf(std::string(text), script);
            break;
        }
    line.font = &f;
    line.glyphs.resize(chars.size());
    line.x.resize(chars.size());
    int x = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        line.glyphs[i] = f.chars[chars[i]].glyph;
        line.x[i] = x;
        int w = i + 1 == chars.size()   ? f.chars[chars[i]].width[script]
                : found[i] != kNotFound ? found[i]
                                        : f.widthBefore(chars[i], chars[i + 1], script);
        if (w == INT_MIN) return false;
        x += w;
    }
    line.width = x;
    return true;
}

/// Where the line starts in its box and how wide it is, as `layOut` and `arrange` would place it: wrapped at
/// `wrapWidth` when above 0, else aligned by hand in a box `boxWidth` wide (when known). False when it would not stay
/// on one line. `offset` is where the layout itself puts the line, in Pango units.
bool placeLine(const GlyphLine& line, const TextStyle& style, float wrapWidth, float boxWidth, float& paraX,
               float& left, int& offset) {
    bool wrapped = style.wrap && wrapWidth > 0;
    float w = units(line.width);
    paraX = 0;
    left = 0;
    offset = 0;
    if (wrapped) {
        int width = pango(std::max(1.f, wrapWidth));
        if (line.width >= width) return false;
        offset = style.align == TextAlign::Center  ? (width - line.width) / 2
                 : style.align == TextAlign::Right ? width - line.width
                                                   : 0;
        // As the layout centres a line: on a whole unit when both widths are whole.
        if (style.align == TextAlign::Center && ((width | line.width) & (PANGO_SCALE - 1)) == 0)
            offset = PANGO_UNITS_ROUND(offset);
        left = units(offset);
    } else if (boxWidth > 0) {
        if (style.align == TextAlign::Center) paraX = (boxWidth - w) / 2;
        if (style.align == TextAlign::Right) paraX = boxWidth - w;
        left = paraX;
    }
    return true;
}

/// Lays a request's text out on one line from kept glyphs and places it in its box: false when it needs the full way
/// (the kept glyphs cannot lay it out, or it would shrink to fit). Gives the line's size in units.
bool placeInBox(const TextRequest& req, float scale, GlyphLine& line, float& paraX, float& left, int& offset,
                float& width, float& height) {
    const TextStyle& style = *req.style;
    if (!glyphLine(req.text, style, scale, line)) return false;
    if (!placeLine(line, style, style.wrap ? req.box.x : 0, req.box.x, paraX, left, offset)) return false;
    width = units(line.width), height = line.font->lineHeight;
    // A text that would shrink to fit takes the full way.
    return !(style.shrink && req.box.x > 0 && req.box.y > 0 &&
             (height > req.box.y + 0.5f || (!(style.wrap && req.box.x > 0) && width > req.box.x + 0.5f)));
}

/// A plain text of one line drawn from kept glyphs; null when it needs the full way.
std::shared_ptr<RenderedText> drawFromGlyphs(const TextRequest& req) {
    const TextStyle& style = *req.style;
    if (req.visible >= 0 || style.outlineWidth > 0 || style.gradient) return nullptr;
    float scale = std::clamp(req.scale, 0.05f, 256.f);
    thread_local GlyphLine line;
    float paraX = 0, left = 0, width = 0, height = 0;
    int offset = 0;
    if (!placeInBox(req, scale, line, paraX, left, offset, width, height)) return nullptr;
    GlyphFont& f = *line.font;
    auto out = newResult();
    out->fromGlyphs = true;
    out->characters = static_cast<int>(line.glyphs.size());
    out->fittedSize = style.size;
    out->size = {width, height};
    if (width <= 0 || height <= 0) return out;
    // As the whole text would be drawn: into an image with a pixel of room on each side, placed in the box.
    const float pad = 1;
    float top = 0;
    if (style.valign == TextVAlign::Middle) top = (req.box.y - height) / 2;
    if (style.valign == TextVAlign::Bottom) top = req.box.y - height;
    float imageLeft = left - pad, imageTop = req.box.y - top + pad;
    double x0 = static_cast<double>(scale) * static_cast<double>(pad - left);
    double y0 = static_cast<double>(scale) * static_cast<double>(pad);
    double baseY = y0 + static_cast<double>(scale) * (static_cast<double>(f.baseline) / PANGO_SCALE);
    // A place in the image: its whole pixel, and how far into it.
    auto split = [](double at, int& whole, int& phase) {
        whole = static_cast<int>(std::floor(at));
        phase = static_cast<int>(std::lround((at - whole) * GlyphFont::kPhases));
        if (phase == GlyphFont::kPhases) ++whole, phase = 0;
    };
    int gy = 0, py = 0;
    split(baseY, gy, py);
    // The whole text's image ends there, and cuts what reaches past it (an accent above a capital).
    int pw = static_cast<int>(std::ceil((width + 2 * pad) * scale));
    int ph = static_cast<int>(std::ceil((height + 2 * pad) * scale));
    // Where glyphs' boxes overlap, the whole text was drawn through a mask cut to the box around all of them; that
    // takes off what a hinted glyph's pixels reach past its measured box (the top row of a capital), so the same
    // cut applies here.
    struct Placed {
        const GlyphFont::Image* image;
        int x;
    };
    thread_local std::vector<Placed> placed;
    placed.clear();
    bool overlap = false;
    int64_t ex0 = INT64_MAX, ey0 = INT64_MAX, ex1 = INT64_MIN, ey1 = INT64_MIN;
    // The boxes stand where the glyphs are drawn, on the whole pixels their origins round to: at one pixel a unit
    // those are their exact places, but between pixels (a window at 0.93) a box placed at the exact origin lies up
    // to half a pixel off the picture drawn, and cut the top row of a capital kerned into its neighbour (the bar of
    // the T of "Total").
    auto fixedY = static_cast<int64_t>(std::lround(baseY) * 256);
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
        double ux = static_cast<double>(paraX) + static_cast<double>(offset + line.x[i]) / PANGO_SCALE;
        double at = static_cast<double>(scale) * ux + x0;
        int gx = 0, px = 0;
        split(at, gx, px);
        const GlyphFont::Image& img = f.image(line.glyphs[i], px, py);
        if (img.empty) continue;
        auto fixedX = static_cast<int64_t>(std::lround(at) * 256);
        int64_t bx0 = fixedX + img.box[0], by0 = fixedY + img.box[1], bx1 = fixedX + img.box[2],
                by1 = fixedY + img.box[3];
        if (!overlap && bx1 > ex0 && bx0 < ex1 && by1 > ey0 && by0 < ey1) overlap = true;
        ex0 = std::min(ex0, bx0), ey0 = std::min(ey0, by0), ex1 = std::max(ex1, bx1), ey1 = std::max(ey1, by1);
        placed.push_back({&img, gx});
    }
    int clipX0 = 0, clipY0 = 0, clipX1 = pw, clipY1 = ph;
    if (overlap) {
        auto down = [](int64_t v) { return static_cast<int>(v >= 0 ? v / 256 : -((-v + 255) / 256)); };
        auto up = [](int64_t v) { return static_cast<int>(v >= 0 ? (v + 255) / 256 : -(-v / 256)); };
        clipX0 = std::max(clipX0, down(ex0)), clipY0 = std::max(clipY0, down(ey0));
        clipX1 = std::min(clipX1, up(ex1)), clipY1 = std::min(clipY1, up(ey1));
    }
    out->glyphs.reserve(placed.size());
    out->lease = f.images;
    for (const Placed& p : placed) {
        const GlyphFont::Image& img = *p.image;
        int gx = p.x;
        const Rect& region = img.place.region;
        // The glyph's pixels in the image, cut to it.
        int ax = gx + img.x, ay = gy + img.y;
        int cx0 = std::max(ax, clipX0), cy0 = std::max(ay, clipY0);
        int cx1 = std::min(ax + static_cast<int>(region.w), clipX1),
            cy1 = std::min(ay + static_cast<int>(region.h), clipY1);
        if (cx1 <= cx0 || cy1 <= cy0) continue;
        GlyphQuad q;
        q.texture = img.place.texture;
        q.region = {region.x + static_cast<float>(cx0 - ax), region.y + static_cast<float>(cy0 - ay),
                    static_cast<float>(cx1 - cx0), static_cast<float>(cy1 - cy0)};
        auto tw = static_cast<float>(q.texture->width()), th = static_cast<float>(q.texture->height());
        q.uv = {q.region.x / tw, q.region.y / th, q.region.w / tw, q.region.h / th};
        q.placement = {imageLeft + static_cast<float>(cx0) / scale, imageTop - static_cast<float>(cy1) / scale,
                       q.region.w / scale, q.region.h / scale};
        out->glyphs.push_back(std::move(q));
    }
    return out;
}

void keepImage(cairo_surface_t* surface, int pw, int ph, RenderedText& out);

std::shared_ptr<RenderedText> draw(const TextRequest& req) {
    const TextStyle& style = *req.style;
    auto out = newResult();
    markup::Parsed parsed;
    if (style.markup)
        parsed = markup::parse(req.text);
    else
        parsed.text = std::string(req.text);
    out->characters = countCharacters(parsed.text);
    // Laid out in the context of the scale it is drawn at, so that drawing finds the layout current.
    float scale = std::clamp(req.scale, 0.05f, 256.f);
    std::optional<Block> fitted;
    float factor =
        style.shrink && req.box.x > 0 && req.box.y > 0 ? fitFactor(req.text, parsed, style, req.box, scale, fitted) : 1;
    out->fittedSize = style.size * factor;
    Block block = fitted ? std::move(*fitted)
                         : layOut(req.text, parsed, style, factor, style.wrap ? req.box.x : 0, req.box.x, scale);
    out->size = {block.width, block.height};
    if (block.width <= 0 || block.height <= 0 || req.visible == 0) return out;

    float pad = std::ceil(style.outlineWidth) + 1;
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
    // The layout's context has this scale already; telling it again would make it shape anew.
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, pad - block.left, pad);
    Color base = req.color.withAlpha(1);
    int shownBefore = 0;
    for (auto& para : block.paragraphs) {
        int shown = req.visible < 0 ? para.characters : std::min(para.characters, req.visible - shownBefore);
        shownBefore += para.characters;
        if (shown <= 0 && para.characters > 0) break;
        cairo_save(cr);
        if (shown < para.characters) clipToRevealed(cr, para, parsed.text, shown);
        if (style.outlineWidth > 0 && !outlineByGlyph(cr, para, style)) {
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
            showLayout(cr, para.layout, para.x, para.y);
        }
        drawSprites(cr, parsed, para, base);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    keepImage(surface, pw, ph, *out);
    float w = static_cast<float>(pw) / scale, h = static_cast<float>(ph) / scale;
    out->placement = {block.left - pad, req.box.y - top + pad - h, w, h};
    return out;
}

/// Puts a text's drawn image on the pages of texts, for `out` to show; the surface is let go.
void keepImage(cairo_surface_t* surface, int pw, int ph, RenderedText& out) {
    cairo_surface_flush(surface);
    // Cairo keeps premultiplied BGRA words; textures take straight RGBA bytes.
    std::vector<uint8_t> rgba(static_cast<size_t>(pw) * static_cast<size_t>(ph) * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Dividing by the alpha, rounded, as a multiplication by its reciprocal, which gives the quotient exactly for
    // every sum a pixel can make: an opaque pixel keeps its channels as they are.
    static const auto reciprocals = [] {
        std::array<uint64_t, 256> r{};
        for (uint64_t a = 1; a < 256; ++a) r[a] = ((uint64_t{1} << 32) + a - 1) / a;
        return r;
    }();
    for (int y = 0; y < ph; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        uint8_t* dst = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(pw) * 4;
        for (int x = 0; x < pw; ++x, dst += 4) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) continue;
            if (a == 255) {
                dst[0] = static_cast<uint8_t>(p >> 16), dst[1] = static_cast<uint8_t>(p >> 8);
                dst[2] = static_cast<uint8_t>(p), dst[3] = 255;
                continue;
            }
            uint64_t inverse = reciprocals[a];
            auto un = [a, inverse](uint32_t v) {
                return static_cast<uint8_t>(std::min<uint64_t>(255, ((v * 255 + a / 2) * inverse) >> 32));
            };
            dst[0] = un((p >> 16) & 255);
            dst[1] = un((p >> 8) & 255);
            dst[2] = un(p & 255);
            dst[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    TextPlace place = TextAtlas::place(pw, ph, rgba);
    out.texture = std::move(place.texture);
    out.region = place.region;
    out.lease = std::move(place.lease);
}

/// A plain outlined text of one line (the numbers of a battle), drawn as the full way draws it but from its kept line
/// of glyphs: no shaping, the outline from kept masks and the glyphs where the whole text's layout puts them, so the
/// pixels are the same. Null when it needs the full way.
std::shared_ptr<RenderedText> drawOutlinedLine(const TextRequest& req) {
    const TextStyle& style = *req.style;
    if (req.visible >= 0 || style.outlineWidth <= 0 || style.gradient) return nullptr;
    float scale = std::clamp(req.scale, 0.05f, 256.f);
    thread_local GlyphLine line;
    float paraX = 0, left = 0, width = 0, height = 0;
    int offset = 0;
    if (!placeInBox(req, scale, line, paraX, left, offset, width, height)) return nullptr;
    GlyphFont& f = *line.font;
    auto out = newResult();
    out->characters = countCharacters(req.text);
    out->fittedSize = style.size;
    out->size = {width, height};
    if (width <= 0 || height <= 0) return out;
    float pad = std::ceil(style.outlineWidth) + 1;
    float top = 0;
    if (style.valign == TextVAlign::Middle) top = (req.box.y - height) / 2;
    if (style.valign == TextVAlign::Bottom) top = req.box.y - height;
    int pw = static_cast<int>(std::ceil((width + 2 * pad) * scale));
    int ph = static_cast<int>(std::ceil((height + 2 * pad) * scale));
    if (pw > 8192 || ph > 8192) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, pad - left, pad);
    // The outline, glyph by glyph at the places the whole text's runs give them.
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    double baseX = paraX + static_cast<double>(offset) / PANGO_SCALE;
    double baseY = static_cast<double>(f.baseline) / PANGO_SCALE;
    thread_local std::vector<OutlinedGlyph> outlined;
    outlined.clear();
    for (size_t i = 0; i < line.glyphs.size(); ++i)
        if (line.glyphs[i] != PANGO_GLYPH_EMPTY)
            outlined.push_back({f.scaled, line.glyphs[i],
                                ctm.xx * (baseX + static_cast<double>(line.x[i]) / PANGO_SCALE) + ctm.x0,
                                ctm.yy * baseY + ctm.y0});
    // A number: the other digits of its font will likely show in the next ones.
    thread_local std::vector<unsigned long> digits;
    digits.clear();
    if (req.text.find_first_of("0123456789") != std::string_view::npos)
        for (char c = '0'; c <= '9'; ++c)
            if (const GlyphFont::Char& ch = f.chars[static_cast<unsigned char>(c)]; ch.state == GlyphFont::Char::Usable)
                digits.push_back(ch.glyph);
    maskOutlines(cr, outlined, style, ctm.xx, digits);
    // The glyphs, as the layout shows them: from the current point at the paragraph's place, which the path keeps in
    // its own fixed-point units.
    Color base = req.color.withAlpha(1);
    cairo_set_source_rgba(cr, base.r, base.g, base.b, 1);
    cairo_move_to(cr, paraX, 0);
    double pointX = 0, pointY = 0;
    cairo_get_current_point(cr, &pointX, &pointY);
    double lineX = pointX + static_cast<double>(offset) / PANGO_SCALE;
    double lineY = pointY + static_cast<double>(f.baseline) / PANGO_SCALE;
    thread_local std::vector<cairo_glyph_t> glyphs;
    glyphs.clear();
    for (size_t i = 0; i < line.glyphs.size(); ++i)
        if (line.glyphs[i] != PANGO_GLYPH_EMPTY)
            glyphs.push_back({line.glyphs[i], lineX + static_cast<double>(line.x[i]) / PANGO_SCALE, lineY});
    cairo_save(cr);
    cairo_set_scaled_font(cr, f.scaled);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_restore(cr);
    cairo_destroy(cr);
    keepImage(surface, pw, ph, *out);
    float w = static_cast<float>(pw) / scale, h = static_cast<float>(ph) / scale;
    out->placement = {left - pad, req.box.y - top + pad - h, w, h};
    return out;
}

/// What the pictures that no label shows may take.
constexpr size_t kIdleBytes = 12u << 20;
constexpr size_t kCacheEntries = 6000;
/// How many pictures that no label shows are kept: about the texts of the last few screens closed, which are the
/// ones likely to show again soon. A budget in bytes alone would let every screen ever visited leave its texts.
constexpr size_t kIdleEntries = 256;

// The cache of results, by everything that changes the picture.
struct Cached {
    std::shared_ptr<const RenderedText> text;
    uint64_t used = 0;
    size_t bytes = 0;
    double seen = 0;  // when last asked for
};
struct Measured {
    Vec2 size;
    double seen = 0;
};
/// Kept results are found by the key of a text and its style, as written into a plain string.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
struct CacheState {
    std::pmr::unordered_map<std::pmr::string, Cached, KeyHash, std::equal_to<>> rendered{&results()};
    std::pmr::unordered_map<std::pmr::string, Measured, KeyHash, std::equal_to<>> measured{&results()};
    uint64_t clock = 0;
    size_t bytes = 0;
    size_t trimAt = kIdleBytes;  // the bytes past which the cache is trimmed next
    int sinceTrim = 0;           // pictures made since
    uint32_t generation = 1;
};
CacheState& C() {
    static CacheState s;
    return s;
}

void put(std::string& key, const void* p, size_t n) { key.append(static_cast<const char*>(p), n); }

/// Writes into `key` what tells a text in a style apart, with room for what the caller adds: the callers keep one
/// key and write each text's into it, so that finding a kept text asks nothing of the heap.
void styleKey(std::string& key, std::string_view text, const TextStyle& s) {
    key.clear();
    key.reserve(text.size() + s.font.size() + 128);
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
}

/// The shared page a kept picture lies on, or null when it has a texture of its own (or none).
const Texture* pageOf(const RenderedText& text) { return text.lease && text.texture ? text.texture.get() : nullptr; }

/// Lets go of kept pictures that no label shows. A shared page stays while any picture on it is held, so an idle
/// picture costs its own pixels on a page that a shown picture holds too, and the whole page on one that only idle
/// pictures hold: such pages count against the budget. With `givePagesBack` (a screen was let go, so its texts are
/// not about to show again) the pages that only idle pictures hold go at once, and so do idle pictures not asked for
/// since `staleBefore`.
void trim(bool givePagesBack = false, double staleBefore = 0) {
    auto& c = C();
    // Also now and then, as pictures in use become idle when their labels hide.
    bool now = givePagesBack || (++c.sinceTrim >= 256 && c.bytes > kIdleBytes);
    if (c.bytes <= c.trimAt && c.rendered.size() <= kCacheEntries && !now) return;
    c.sinceTrim = 0;
    // A picture that a label still shows costs nothing more for being kept. One that only the cache holds (its
    // label changed text, or hides with its screen) is kept for a while, as the text may well show again, but
    // within a budget: the least recently used go first.
    std::unordered_set<const Texture*> shownPages;
    struct Idle {
        uint64_t used;
        size_t bytes;
        const Texture* page;
    };
    std::vector<Idle> idle;
    size_t inUse = 0;
    for (auto& [k, v] : c.rendered) {
        if (v.text.use_count() > 1) {
            inUse += v.bytes;
            if (const Texture* page = pageOf(*v.text)) shownPages.insert(page);
        } else {
            idle.push_back({v.used, v.bytes, pageOf(*v.text)});
        }
    }
    auto idleOnly = [&](const Texture* page) { return page && !shownPages.contains(page); };
    std::sort(idle.begin(), idle.end(), [](const Idle& a, const Idle& b) { return a.used > b.used; });
    uint64_t cut = 0;
    size_t kept = 0, keptCount = 0;
    std::unordered_set<const Texture*> charged;
    for (const Idle& i : idle) {
        if (givePagesBack && idleOnly(i.page)) continue;
        kept += i.bytes;
        if (idleOnly(i.page) && charged.insert(i.page).second)
            kept += static_cast<size_t>(i.page->width()) * static_cast<size_t>(i.page->height()) * 4;
        if (kept > kIdleBytes / 2 || keptCount++ >= kIdleEntries) {
            cut = i.used;
            break;
        }
    }
    if (cut > 0 || givePagesBack)
        for (auto it = c.rendered.begin(); it != c.rendered.end();) {
            const Cached& e = it->second;
            if (e.text.use_count() == 1 &&
                (e.used <= cut || (givePagesBack && (idleOnly(pageOf(*e.text)) || e.seen < staleBefore)))) {
                c.bytes -= e.bytes;
                it = c.rendered.erase(it);
            } else {
                ++it;
            }
        }
    c.trimAt = inUse + kIdleBytes;
}

/// Lets go of the kept pictures on shared pages that no label shows, for a text that finds no room on the pages
/// there are: such pictures would otherwise push it onto a page of its own.
bool dropIdlePictures() {
    auto& c = C();
    size_t before = c.rendered.size();
    for (auto it = c.rendered.begin(); it != c.rendered.end();) {
        const Cached& e = it->second;
        if (e.text.use_count() == 1 && pageOf(*e.text)) {
            c.bytes -= e.bytes;
            it = c.rendered.erase(it);
        } else {
            ++it;
        }
    }
    return c.rendered.size() != before;
}
[[maybe_unused]] const bool reclaimsIdlePictures = [] {
    TextAtlas::reclaim = dropIdlePictures;
    return true;
}();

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
    thread_local std::string key;
    styleKey(key, r.text, *r.style);
    float rest[] = {r.color.r, r.color.g, r.color.b, r.box.x, r.box.y, r.scale};
    put(key, rest, sizeof rest);
    put(key, &r.visible, sizeof r.visible);
    key += static_cast<char>(r.glyphs);
    auto& c = C();
    if (auto it = c.rendered.find(std::string_view(key)); it != c.rendered.end()) {
        it->second.used = ++c.clock;
        it->second.seen = secondsNow();
        return it->second.text;
    }
    // The cache's own copy, taken before drawing, which may lay out other texts.
    std::pmr::string kept(key, &results());
    std::shared_ptr<const RenderedText> result;
    try {
        if (r.glyphs) result = drawFromGlyphs(r);
        if (!result && r.glyphs) result = drawOutlinedLine(r);
        if (!result) result = draw(r);
    } catch (const std::exception& e) {
        Log::e("[Text] drawing \"{}\" failed: {}", r.text.substr(0, 40), e.what());
        result = newResult();
    }
    size_t bytes = result->texture ? static_cast<size_t>(result->region.w * result->region.h) * 4 : 0;
    c.bytes += bytes;
    c.rendered.insert_or_assign(std::move(kept), Cached{result, ++c.clock, bytes, secondsNow()});
    trim();
    return result;
}

Vec2 TextEngine::measure(std::string_view text, const TextStyle& style, float maxWidth) {
    // A plain text of one line is measured from its kept glyphs, which costs less than finding a kept measure.
    if (labelsUseGlyphs) {
        thread_local GlyphLine line;
        float paraX = 0, left = 0;
        int offset = 0;
        if (glyphLine(text, style, 1, line) &&
            placeLine(line, style, style.wrap ? maxWidth : 0, 0, paraX, left, offset))
            return {std::ceil(units(line.width)), std::ceil(line.font->lineHeight)};
    }
    thread_local std::string key;
    styleKey(key, text, style);
    put(key, &maxWidth, sizeof maxWidth);
    auto& c = C();
    if (auto it = c.measured.find(std::string_view(key)); it != c.measured.end()) {
        it->second.seen = secondsNow();
        return it->second.size;
    }
    std::pmr::string kept(key, &results());  // laying out may measure other texts
    markup::Parsed parsed;
    if (style.markup)
        parsed = markup::parse(text);
    else
        parsed.text = std::string(text);
    Block block = layOut(text, parsed, style, 1, style.wrap ? maxWidth : 0, 0);
    // The width counts the margins, so a row that sizes itself leaves room for them.
    float width = 0;
    for (auto& p : block.paragraphs) width = std::max(width, p.marginLeft + units(p.logical.width) + p.marginRight);
    Vec2 size{std::ceil(width), std::ceil(block.height)};
    // Bounded: texts measured once (a changing number) would otherwise pile up.
    if (c.measured.size() >= kCacheEntries) c.measured.clear();
    c.measured.insert_or_assign(std::move(kept), Measured{size, secondsNow()});
    return size;
}

void TextEngine::clearCache() {
    G().clear();
    pictures().clear();
    shapedCache().entries.clear();
    O().clear();
    C().rendered.clear();
    C().measured.clear();
    C().bytes = 0;
    C().trimAt = kIdleBytes;
    ++C().generation;
}

void TextEngine::trimIdle() {
    double before = secondsNow() - kStaleSeconds;
    trim(true, before);
    std::erase_if(C().measured, [before](const auto& m) { return m.second.seen < before; });
    shapedCache().forgetStale(before);
    O().forgetStale(before);
    G().forgetStale(before);
    pictures().forgetStale(before);
}

uint32_t TextEngine::generation() { return C().generation; }

size_t TextEngine::cachedCount() { return C().rendered.size(); }

uint64_t TextEngine::shapedCount() { return shapedTexts; }

size_t TextEngine::keptGlyphImages() {
    size_t n = 0;
    for (const auto& [key, font] : G().fonts) n += font->images->size();
    return n;
}

size_t TextEngine::keptOutlines() { return O().masks.size(); }

size_t TextEngine::keptColourPictures() { return pictures().pictures.size(); }

void TextEngine::spritesChanged() {
    // A kept result's key begins with its text, up to the first unit separator.
    auto holdsSprite = [](std::string_view key) {
        std::string text(key.substr(0, key.find('\x1f')));
        for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return text.find("<sprite") != std::string::npos;
    };
    auto& c = C();
    for (auto it = c.rendered.begin(); it != c.rendered.end();) {
        if (holdsSprite(it->first)) {
            c.bytes -= it->second.bytes;
            it = c.rendered.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(c.measured, [&](const auto& m) { return holdsSprite(m.first); });
    ++c.generation;
}

void TextEngine::fontsChanged() {
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(P().map));
    clearCache();
}

}  // namespace engine
