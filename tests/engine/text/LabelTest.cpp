#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Fonts.h"
#include "engine/text/Label.h"
#include "engine/text/TextAtlas.h"
#include "engine/text/TextEngine.h"
#include "support/EngineFixture.h"

namespace label_test {

using namespace engine;

namespace {
/// Pixels of a rendered text whose alpha and colour pass a test.
int countPixels(const RenderedText& t, const std::function<bool(const uint8_t*)>& pass) {
    if (!t.texture) return 0;
    int n = 0;
    const auto px = t.pixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) n += pass(&px[i]) ? 1 : 0;
    return n;
}
bool inked(const uint8_t* p) { return p[3] > 128; }
/// How many pixels of its texture the quads of a list span across, added up (a text drawn whole is one quad; one
/// drawn from glyphs, one a glyph).
float pixelsAcross(const DrawList& list) {
    float across = 0;
    const auto& v = list.vertices();
    for (size_t q = 0; q + 4 <= v.size(); q += 4) {
        float lo = 1e9f, hi = -1e9f;
        for (size_t i = q; i < q + 4; ++i) lo = std::min(lo, v[i].uv.x), hi = std::max(hi, v[i].uv.x);
        across += (hi - lo) * static_cast<float>(list.batches()[0].texture->width());
    }
    return across;
}
}  // namespace

/// Keeps each frame busy for a while before anything is drawn, as a screen that builds much in one frame does.
class BusyFrame : public Component {
    COMPONENT(BusyFrame)
public:
    double ms = 0;

protected:
    void update() override {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
};

class LabelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        TextEngine::clearCache();
        Sprites::setResolver({});
        canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
    }
    Label& label(std::string_view text, Rect r, TextStyle style = {}) {
        auto o = GameObject::create("Label", canvas.get());
        auto& l = o->addComponent<Label>();
        l.setStyle(style);
        l.setRect(r);
        l.setText(text);
        return l;
    }
    std::shared_ptr<const RenderedText> render(std::string_view text, TextStyle style, Vec2 box, int visible = -1,
                                               Color color = Color{1, 1, 1, 1}) {
        return TextEngine::render({text, &style, color, box, 1, visible});
    }
    std::shared_ptr<GameObject> canvas;
};

TEST_F(LabelTest, PreferredSizeFollowsTextWrappingAndMarkup) {
    TextStyle s;
    s.size = 22;
    Label& l = label("Enchant", {0, 0, 200, 40}, s);
    Vec2 one = l.preferredSize();
    EXPECT_GT(one.x, 40);
    EXPECT_NEAR(one.y, 27, 5) << "one line of a 22-unit font";
    l.setText("Enchant your heroes to make them stronger in every battle");
    Vec2 line = l.preferredSize();
    Vec2 wrapped = l.preferredSize(200);
    EXPECT_LE(wrapped.x, 200);
    EXPECT_GE(wrapped.y, 3 * one.y - 1);
    EXPECT_NEAR(line.y, one.y, 1);
    // Chinese wraps between characters, with no spaces to break at.
    l.setText("英雄们乘着飞船穿越无尽的战斗，一路向前");
    Vec2 cjk = l.preferredSize(150);
    EXPECT_LE(cjk.x, 150);
    EXPECT_GE(cjk.y, 2 * one.y);
    l.setText("a\nb\n\nc");
    EXPECT_NEAR(l.preferredSize().y, 4 * one.y, 4);
    l.setText("<size=44>Big</size> small");
    EXPECT_GT(l.preferredSize().y, 1.6f * one.y);
    // Margins count in the width, so rows that size themselves leave room for them.
    l.setText("<margin-left=50>Enchant");
    EXPECT_NEAR(l.preferredSize().x, one.x + 50, 1);
}

TEST_F(LabelTest, ShrinksToFitDownToTheLeastSize) {
    TextStyle s;
    s.size = 36;
    s.shrink = true;
    s.wrap = false;
    s.minSize = 12;
    Label& fits = label("Map", {0, 0, 200, 60}, s);
    EXPECT_EQ(fits.fittedSize(), 36);
    Label& longer = label("A title far too long for the box it sits in", {0, 0, 200, 60}, s);
    EXPECT_LT(longer.fittedSize(), 36);
    EXPECT_GE(longer.fittedSize(), 12);
    auto shown = render(longer.text(), s, {200, 60});
    EXPECT_LE(shown->size.x, 200.5f);
    s.minSize = 30;
    Label& floor = label(longer.text(), {0, 0, 200, 60}, s);
    EXPECT_NEAR(floor.fittedSize(), 30, 0.5f) << "never below the least size, even when it does not fit";
    // The size found is the largest on a grid of half units that fits, so that texts in boxes a little apart share
    // their sizes (and the fonts made for them).
    s.minSize = 12;
    for (float width : {200.f, 231.f, 263.f, 300.f}) {
        auto fitted = render(longer.text(), s, {width, 60});
        EXPECT_NEAR(fitted->fittedSize * 2, std::round(fitted->fittedSize * 2), 1e-3) << width;
        EXPECT_LE(fitted->size.x, width + 0.5f) << width;
        TextStyle larger = s;
        larger.size = fitted->fittedSize + 0.5f;
        larger.shrink = false;
        EXPECT_GT(render(longer.text(), larger, {4000, 60})->size.x, width + 0.5f) << width;
    }
    // Wrapped text shrinks until its lines fit the height.
    s.wrap = true;
    s.minSize = 8;
    auto tall = render("Enchant your heroes to make them stronger in every battle they fight", s, {200, 80});
    EXPECT_LT(tall->fittedSize, 36);
    EXPECT_LE(tall->size.y, 80.5f);
}

TEST_F(LabelTest, AShapedTextIsKeptButPlacedAnewInEachBox) {
    // A text is shaped once and kept: measured, then drawn in boxes of other widths and at other scales, it must
    // look as if shaped afresh each time.
    TextStyle s;
    s.size = 26;
    s.wrap = false;
    s.align = TextAlign::Center;
    s.outlineWidth = 2;
    const char* text = "Stage 76 ★";
    Vec2 measured = TextEngine::measure(text, s);
    auto narrow = render(text, s, {200, 40});
    auto wide = render(text, s, {300, 40});
    EXPECT_NEAR(wide->placement.x - narrow->placement.x, 50, 0.01f) << "centred anew in the wider box";
    EXPECT_NEAR(narrow->size.x, measured.x, 1);
    auto scaled = TextEngine::render({text, &s, Color{1, 1, 1, 1}, {200, 40}, 1.5f, -1});
    std::vector<uint8_t> kept[] = {narrow->pixels(), wide->pixels(), scaled->pixels()};
    TextEngine::clearCache();
    std::vector<uint8_t> fresh[] = {render(text, s, {200, 40})->pixels(), render(text, s, {300, 40})->pixels(),
                                    TextEngine::render({text, &s, Color{1, 1, 1, 1}, {200, 40}, 1.5f, -1})->pixels()};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kept[i], fresh[i]) << "picture " << i;
    EXPECT_GT(scaled->region.w, narrow->region.w * 1.4f) << "drawn with more pixels at the larger scale";
}

TEST_F(LabelTest, DrawsColoursOutlineRevealAndScripts) {
    TextStyle s;
    s.size = 30;
    auto plain = render("Level up", s, {300, 50});
    ASSERT_TRUE(plain->texture);
    int ink = countPixels(*plain, inked);
    EXPECT_GT(ink, 200);
    EXPECT_EQ(plain->characters, 8);
    auto red = render("Level <color=#ff0000>up</color>", s, {300, 50});
    EXPECT_GT(countPixels(*red, [](const uint8_t* p) { return p[3] > 200 && p[0] > 200 && p[1] < 60; }), 20);
    EXPECT_EQ(countPixels(*plain, [](const uint8_t* p) { return p[3] > 200 && p[0] > 200 && p[1] < 60; }), 0);
    s.outlineWidth = 3;
    auto outlined = render("Level up", s, {300, 50});
    EXPECT_GT(countPixels(*outlined, inked), ink * 3 / 2);
    s.outlineWidth = 0;
    // Revealing by character: nothing, then a part, then all.
    EXPECT_FALSE(render("Level up", s, {300, 50}, 0)->texture);
    int part = countPixels(*render("Level up", s, {300, 50}, 3), inked);
    EXPECT_GT(part, 20);
    EXPECT_LT(part, ink * 2 / 3);
    EXPECT_EQ(countPixels(*render("Level up", s, {300, 50}, 50), inked), ink);
    // Chinese and Korean draw glyphs, not empty boxes: a box is a thin frame with little ink.
    auto cjk = render("英雄 영웅", s, {300, 50});
    EXPECT_EQ(cjk->characters, 5);
    EXPECT_GT(countPixels(*cjk, inked), 300);
}

TEST_F(LabelTest, AnOutlineHugsItsGlyphsAndFollowsTheReveal) {
    // Outlines are put together from each glyph's kept outline: they must lie around the glyphs as a stroke of the
    // whole text would, at every scale, and show only as far as the text is revealed.
    TextStyle s;
    s.size = 30;
    s.bold = true;
    s.outlineWidth = 3;
    s.outlineColor = Color{0, 0, 0, 1};
    struct Box {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        void add(int x, int y) {
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    };
    auto boxes = [](const RenderedText& t, Box& fill, Box& outline) {
        auto px = t.pixels();
        int w = static_cast<int>(t.region.w);
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            int x = static_cast<int>(i / 4) % w, y = static_cast<int>(i / 4) / w;
            if (px[i + 3] > 128 && px[i] > 200) fill.add(x, y);
            if (px[i + 3] > 128 && px[i] < 40) outline.add(x, y);
        }
    };
    for (float scale : {1.f, 1.5f}) {
        SCOPED_TRACE(scale);
        auto whole = TextEngine::render({"Level 88", &s, Color{1, 1, 1, 1}, {300, 50}, scale, -1});
        Box fill, outline;
        boxes(*whole, fill, outline);
        ASSERT_GE(fill.x1, 0);
        ASSERT_GE(outline.x1, 0);
        float reach = s.outlineWidth * scale;
        EXPECT_NEAR(fill.x0 - outline.x0, reach, 1.5f);
        EXPECT_NEAR(outline.x1 - fill.x1, reach, 1.5f);
        EXPECT_NEAR(fill.y0 - outline.y0, reach, 1.5f);
        EXPECT_NEAR(outline.y1 - fill.y1, reach, 1.5f);
        auto part = TextEngine::render({"Level 88", &s, Color{1, 1, 1, 1}, {300, 50}, scale, 2});
        Box partFill, partOutline;
        boxes(*part, partFill, partOutline);
        EXPECT_LT(partOutline.x1, (outline.x0 + outline.x1) / 2) << "no outline past the revealed characters";
    }
}

TEST_F(LabelTest, AnUnchangedLabelIsDrawnFromTheCache) {
    openScreen();
    Label& a = label("Heroes 16 / 24", {0, 0, 300, 50});
    Label& b = label("Heroes 16 / 24", {0, 100, 300, 50});
    frames(1);
    const auto& batches = Renderer::lastFrame().batches();
    ASSERT_EQ(batches.size(), 1u) << "two labels of one text and style share one image";
    EXPECT_EQ(TextEngine::cachedCount(), 1u);
    b.setText("Heroes 17 / 24");
    frames(1);
    EXPECT_EQ(TextEngine::cachedCount(), 2u);
    EXPECT_EQ(Renderer::lastFrame().batches().size(), 1u) << "two texts on one shared page still draw in one call";
    // Scaled up, a label is drawn from a picture with more pixels, so it stays sharp.
    DrawList scaled;
    a.draw(scaled);
    float normal = pixelsAcross(scaled);
    a.gameObject().setLocalScale({2, 2, 1});
    scaled.clear();
    a.draw(scaled);
    // Glyph by glyph, hinting makes each a pixel or so more or less than twice as wide.
    EXPECT_NEAR(pixelsAcross(scaled), 2 * normal, 0.15f * normal);
    a.gameObject().setLocalScale({1, 1, 1});
    // The cost of a label that has not changed since the last frame: nothing is laid out or drawn anew, and the
    // draw takes next to no time. The time is the thread's own, best of a few rounds, so that other programs running
    // on a loaded machine do not count.
    size_t cached = TextEngine::cachedCount();
    auto threadMicros = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
    };
    double perLabel = 1e9;
    for (int round = 0; round < 5; ++round) {
        DrawList list;
        double start = threadMicros();
        for (int i = 0; i < 1000; ++i) a.draw(list);
        perLabel = std::min(perLabel, (threadMicros() - start) / 1000);
    }
    EXPECT_EQ(TextEngine::cachedCount(), cached);
    EXPECT_LT(perLabel, 20.0);
}

// A label that only moves (a row of a list that scrolls) adds its kept glyphs moved: the very corners that a label
// drawn afresh in its place adds.
TEST_F(LabelTest, AMovedLabelAddsTheGlyphsOfALabelDrawnAfreshInItsPlace) {
    openScreen();
    Label& moving = label("Row 4821", {12.25f, 300, 300, 50});
    frames(1);
    for (Vec3 to : {Vec3{0, 37.3f, 0}, Vec3{-5.5f, 811.7f, 0}, Vec3{0.1f, -3, 0}}) {
        moving.gameObject().setLocalPosition(to);
        Label& fresh = label("Row 4821", {12.25f, 300, 300, 50});
        fresh.gameObject().setLocalPosition(to);
        DrawList a, b;
        moving.draw(a);
        fresh.draw(b);
        ASSERT_EQ(a.vertices().size(), 4 * 7u);
        ASSERT_EQ(a.vertices().size(), b.vertices().size());
        for (size_t i = 0; i < a.vertices().size(); ++i) {
            const Vertex &p = a.vertices()[i], &q = b.vertices()[i];
            EXPECT_TRUE(p.pos.x == q.pos.x && p.pos.y == q.pos.y && p.uv.x == q.uv.x && p.uv.y == q.uv.y) << i;
        }
        fresh.gameObject().destroy();
        frames(1);
    }
}

// A number of the battle pops in large and settles: its picture is drawn as it appears and once more where it
// settles, not at each step of the shrinking between; one that grows is drawn anew at once, so it stays sharp.
TEST_F(LabelTest, APoppingLabelIsDrawnAsItAppearsAndWhereItSettles) {
    openScreen();
    TextStyle s;
    s.outlineWidth = 2;  // a picture of its own, not glyphs
    Label& number = label("165.07M", {0, 0, 200, 50}, s);
    auto width = [&] {
        DrawList list;
        number.draw(list);
        const auto& v = list.vertices();
        return (std::max(v[0].uv.x, v[1].uv.x) - std::min(v[0].uv.x, v[1].uv.x)) *
               static_cast<float>(list.batches()[0].texture->width());
    };
    for (float scale : {2.f, 1.8f, 1.6f, 1.4f, 1.2f, 1.f}) {
        number.gameObject().setLocalScale({scale, scale, 1});
        frames(1);
    }
    EXPECT_EQ(TextEngine::cachedCount(), 1u) << "while it shrinks it shows the picture it appeared with";
    float appeared = width();
    frames(4);
    EXPECT_EQ(TextEngine::cachedCount(), 2u) << "settled, it is drawn once at its size";
    auto alone = TextEngine::render({"165.07M", &s, number.color.withAlpha(1), {200, 50}, Screen::scale(), -1, true});
    EXPECT_EQ(width(), alone->region.w);
    EXPECT_NEAR(appeared, 2 * alone->region.w, 0.1f * alone->region.w);
    number.gameObject().setLocalScale({1.5f, 1.5f, 1});
    frames(1);
    EXPECT_EQ(TextEngine::cachedCount(), 3u);
    EXPECT_GT(width(), 1.3f * alone->region.w);
}

TEST_F(LabelTest, NewTextsOfALongFrameComeInOverTheNextFramesAndNoneIsLeftOut) {
    openScreen();
    auto& busy = canvas->addComponent<BusyFrame>();
    busy.ms = FrameClock::kTextBudgetMs + 2;
    std::vector<Label*> labels;
    for (int i = 0; i < 10; ++i) labels.push_back(&label("Row number " + std::to_string(i), {0, i * 40.f, 300, 40}));
    frames(1);
    EXPECT_EQ(TextEngine::cachedCount(), size_t(FrameClock::kTextsAlways)) << "only the first few in a long frame";
    frames(3);
    EXPECT_EQ(TextEngine::cachedCount(), 10u) << "the rest a few at a time, in the frames after";
    busy.ms = 0;
    for (int i = 0; i < 10; ++i) labels[i]->setText("Line " + std::to_string(i));
    frames(1);
    EXPECT_EQ(TextEngine::cachedCount(), 20u) << "a frame with time to spare lays them all out at once";
    // A draw asked for outside a frame is never held back.
    busy.ms = FrameClock::kTextBudgetMs + 2;
    DrawList list;
    for (int i = 0; i < 10; ++i) {
        labels[i]->setText("Text " + std::to_string(i));
        labels[i]->draw(list);
    }
    EXPECT_EQ(TextEngine::cachedCount(), 30u);
}

TEST_F(LabelTest, ColourEmojiMeasureAsTheirFontsLineBoxAndAdvancesAndShowInColour) {
    // What the emoji font gives on its own, asked of the font library directly: its line box and a glyph's advance.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Color Emoji"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult found;
    FcPattern* font = FcFontMatch(nullptr, pattern, &found);
    ASSERT_TRUE(font);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(font);
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, 40, 40);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_extents_t lineBox;
    cairo_scaled_font_extents(scaled, &lineBox);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_scaled_font_text_to_glyphs(scaled, 0, 0, "\xF0\x9F\x94\xA5", -1, &glyphs, &count, nullptr, nullptr, nullptr);
    ASSERT_EQ(count, 1);
    cairo_text_extents_t glyph;
    cairo_scaled_font_glyph_extents(scaled, glyphs, 1, &glyph);
    cairo_glyph_free(glyphs);
    cairo_scaled_font_destroy(scaled);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    ASSERT_GT(glyph.width, 20) << "a colour glyph with a picture";

    TextStyle s;
    s.size = 40;
    // Three flames in a row, and beside a word (whose own font's line box stays within the emoji's).
    Vec2 flames = TextEngine::measure("\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5\xF0\x9F\x94\xA5", s);
    EXPECT_NEAR(flames.y, lineBox.ascent + lineBox.descent, 1);
    EXPECT_NEAR(flames.x, 3 * glyph.x_advance, 3);
    Vec2 word = TextEngine::measure("Fire", s);
    Vec2 both = TextEngine::measure("Fire \xF0\x9F\x94\xA5", s);
    EXPECT_NEAR(both.y, std::max(flames.y, word.y), 1);
    EXPECT_GT(both.x, word.x + glyph.x_advance - 1);
    // Drawn, the flame shows in its own colours.
    auto drawn = render("\xF0\x9F\x94\xA5", s, flames);
    int coloured = countPixels(*drawn, [](const uint8_t* p) { return p[3] > 128 && p[0] > p[2] + 60; });
    EXPECT_GT(coloured, 100);
}

// An icon's picture is decoded once and kept for every size it shows at: texts with emoji, in words, colours,
// markup, wrapped, revealed in part and under a gradient, at sizes and scales of every kind, look as the text
// library itself draws them, pixel for pixel, and new sizes keep no new pictures.
TEST_F(LabelTest, ColourEmojiAtEverySizeAreDrawnFromOnePictureAsTheTextLibraryDrawsThem) {
    const char* lock = "\xF0\x9F\x94\x92";
    const char* star = "\xF0\x9F\x8C\x9F";
    const char* flame = "\xF0\x9F\x94\xA5";
    struct Case {
        std::string text;
        float size;
        bool gradient = false;
        int visible = -1;
    };
    std::vector<Case> cases = {
        {lock, 34},
        {std::string("Lv. 3 ") + lock + " Locked", 22},
        {std::string(star) + star + flame + " <color=#ff8040>hot</color> " + flame, 27.5f},
        {std::string("Open ") + lock + " the chest of " + star + " stars and keep what it holds", 18, false, 30},
        {std::string(flame) + " Ember", 31, true},
        {std::string(star), 13},
        {std::string(lock) + lock, 61.25f},
    };
    auto pixelsOf = [&](const Case& c, float scale, bool fromPictures) {
        TextEngine::colourGlyphsFromPictures = fromPictures;
        TextEngine::clearCache();
        TextStyle s;
        s.size = c.size;
        s.gradient = c.gradient;
        auto drawn = TextEngine::render({c.text, &s, Color{0.9f, 0.8f, 0.7f, 1}, {300, 200}, scale, c.visible});
        TextEngine::colourGlyphsFromPictures = true;
        return drawn->pixels();
    };
    for (const Case& c : cases)
        for (float scale : {0.84f, 1.f, 1.19f, 1.68f, 2.f}) {
            auto kept = pixelsOf(c, scale, true);
            ASSERT_FALSE(kept.empty()) << c.text;
            EXPECT_EQ(kept, pixelsOf(c, scale, false)) << c.text << " at " << c.size << " scaled " << scale;
        }

    // One picture a glyph, whatever the sizes it is drawn at.
    TextEngine::clearCache();
    TextStyle s;
    for (float size : {16.f, 22.f, 34.f, 48.f}) {
        s.size = size;
        render(std::string(lock) + star, s, {300, 100});
    }
    EXPECT_EQ(TextEngine::keptColourPictures(), 2u);
    // A screen let go long after keeps none.
    Time::unscaledTime += 120;
    TextEngine::trimIdle();
    EXPECT_EQ(TextEngine::keptColourPictures(), 0u);
}

TEST_F(LabelTest, AnEmptyLineIsAsTallAsALineOfTextAtEveryScale) {
    // Sizes no other test lays out, so that each meets its fonts for the first time; the text font's line box is
    // its size.
    for (float size : {13.25f, 27.75f, 41.5f}) {
        TextStyle s;
        s.size = size;
        EXPECT_EQ(TextEngine::measure("Ay", s).y, std::ceil(size)) << size;
        EXPECT_EQ(TextEngine::measure("", s).y, std::ceil(size)) << size;
        EXPECT_EQ(TextEngine::measure("Ay\n\nAy", s).y, std::ceil(3 * size)) << size;
        // Drawn at other scales, the blank line keeps its height in design units.
        for (float scale : {1.f, 1.68f, 2.5f}) {
            auto drawn = TextEngine::render({"Ay\n\nAy", &s, Color{1, 1, 1, 1}, {400, 400}, scale});
            EXPECT_NEAR(drawn->size.y, 3 * size, 0.05f) << size << " at " << scale;
        }
    }
}

TEST_F(LabelTest, AMissingFontOrSpriteLogsOneLineAndTheTextStillShows) {
    expectErrors();
    TextStyle s;
    s.font = "No Such Font Family";
    Label& a = label("Hello <sprite name=icon_missing> 5", {0, 0, 300, 50}, s);
    Label& b = label("Again <sprite name=icon_missing>", {0, 0, 300, 50}, s);
    EXPECT_GT(a.characterCount(), 0);
    EXPECT_GT(b.characterCount(), 0);
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("No Such Font Family"), std::string::npos);
    EXPECT_NE(errors[1].find("icon_missing"), std::string::npos);
    EXPECT_TRUE(render("Hello", s, {300, 50})->texture);
}

TEST_F(LabelTest, FontsComeFromFilesToo) {
    expectErrors();
    EXPECT_EQ(Fonts::addFile("/nowhere/Missing.ttf"), "");
    EXPECT_EQ(Fonts::addFile("/nowhere/Missing.ttf"), "");
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u) << "one line for one missing file";
    EXPECT_NE(errors[0].find("/nowhere/Missing.ttf"), std::string::npos);
    const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no font file to add";
    EXPECT_EQ(Fonts::addFile(file), "DejaVu Sans Mono");
    EXPECT_EQ(Fonts::addFile(file), "DejaVu Sans Mono");
    EXPECT_EQ(Fonts::fallbacks().back(), "DejaVu Sans Mono");
    EXPECT_EQ(std::count(Fonts::fallbacks().begin(), Fonts::fallbacks().end(), "DejaVu Sans Mono"), 1);
    EXPECT_EQ(Fonts::fallbacks().front(), "Lato") << "added fonts come after the game's own";
    TextStyle mono;
    mono.font = "DejaVu Sans Mono";
    // In a monospaced font "iii" is as wide as "MMM".
    EXPECT_NEAR(TextEngine::measure("iii", mono).x, TextEngine::measure("MMM", mono).x, 1);
}

TEST_F(LabelTest, InlineSpritesSitInTheLineAndTakeATint) {
    std::vector<uint8_t> white(16 * 16 * 4, 255);
    auto gem = Sprite::whole("gem", Texture::create(16, 16, white));
    Sprites::setResolver([gem](std::string_view name) -> SpriteRef { return name == "gem" ? gem : nullptr; });
    TextStyle s;
    s.size = 30;
    auto with = render("<sprite name=gem> 12,480", s, {300, 50});
    auto without = render("12,480", s, {300, 50});
    EXPECT_GT(with->size.x, without->size.x + 25) << "the sprite takes room about as wide as it is tall";
    EXPECT_EQ(with->characters, 8);
    auto blue = [](const uint8_t* p) { return p[3] > 200 && p[2] > 200 && p[0] < 60; };
    EXPECT_GT(countPixels(*render("<sprite name=gem color=#0000ff>", s, {300, 50}), blue), 200);
    EXPECT_GT(countPixels(*render("<color=#0000ff><sprite name=gem tint=1></color>", s, {300, 50}), blue), 200);
    EXPECT_EQ(countPixels(*render("<color=#0000ff><sprite name=gem></color>", s, {300, 50}), blue), 0);
}

// A plain text of one line is put together from kept glyphs, and looks exactly as the same text drawn whole: each
// glyph lands on the pixel the whole text gave it, kerning, accents and overlaps all, in every alignment, size,
// weight and colour. Texts that need more (markup, a ligature, other scripts) take the full way and look as they did.
TEST_F(LabelTest, APlainTextFromKeptGlyphsLooksAsTheWholeText) {
    openScreen();
    struct Case {
        const char* text;
        Rect rect;
        float size;
        bool bold, wrap;
        TextAlign align;
        TextVAlign valign;
        uint32_t color;
        float scale;
    };
    const Case cases[] = {
        {"Row 1234", {0, 1180, 600, 60}, 22, false, true, TextAlign::Left, TextVAlign::Middle, 0xf3f5fb, 1},
        {"Level 88", {10, 1100, 300, 50}, 30, true, true, TextAlign::Center, TextVAlign::Middle, 0xffd65c, 1},
        {"Gold: 12,345", {300, 1020, 400, 40}, 18, false, false, TextAlign::Right, TextVAlign::Top, 0xa5b0cf, 1},
        {"AVATAR Wave, Tower; jolly fjord",
         {20, 940, 680, 60},
         26,
         false,
         false,
         TextAlign::Center,
         TextVAlign::Bottom,
         0x6fe39a,
         1},
        {"Tävlä Öl Ærø ŷ", {20, 860, 500, 60}, 36, true, true, TextAlign::Left, TextVAlign::Middle, 0xff4d5e, 1},
        {"office fit", {20, 780, 500, 60}, 22, false, true, TextAlign::Right, TextVAlign::Middle, 0xf3f5fb, 1},
        {"AVATAR Wave, Tower; x2",
         {100, 500, 600, 50},
         26,
         false,
         true,
         TextAlign::Center,
         TextVAlign::Middle,
         0xf3f5fb,
         1},
        {"Gems 1,250 / 3,000",
         {40, 420, 300, 40},
         22,
         false,
         true,
         TextAlign::Center,
         TextVAlign::Middle,
         0xf3f5fb,
         0.5f},
        {"Hero 7 <b>Lv</b>", {20, 300, 400, 50}, 22, false, true, TextAlign::Left, TextVAlign::Middle, 0xf3f5fb, 1},
        {"队伍 3", {20, 200, 400, 50}, 22, false, true, TextAlign::Left, TextVAlign::Middle, 0xf3f5fb, 1},
    };
    auto draw = [&](bool glyphs, std::vector<Vec2>& sizes) {
        TextEngine::labelsUseGlyphs = glyphs;
        TextEngine::clearCache();
        auto root = GameObject::create("Canvas");
        root->addComponent<Canvas>();
        sizes.clear();
        for (const Case& c : cases) {
            auto o = GameObject::create("Label", root.get());
            o->setLocalScale({c.scale, c.scale, 1});
            auto& l = o->addComponent<Label>();
            TextStyle s;
            s.size = c.size;
            s.bold = c.bold;
            s.wrap = c.wrap;
            s.align = c.align;
            s.valign = c.valign;
            l.setStyle(s);
            l.setRect(c.rect);
            l.color = Color::hex(c.color).withAlpha(0.8f);
            l.setText(c.text);
            sizes.push_back(l.preferredSize());
            sizes.push_back(l.preferredSize(160));
        }
        // A slow build can make the frame long enough to hold some of the new texts back: draw until all are in.
        frames(1);
        for (int i = 0; i < 100 && FrameClock::textsHeldBack() > 0; ++i) frames(1);
        int w = 0, h = 0;
        auto px = Renderer::readPixels(w, h);
        root->destroy();
        frames(1);
        return px;
    };
    std::vector<Vec2> wholeSizes, glyphSizes;
    auto whole = draw(false, wholeSizes);
    EXPECT_EQ(TextAtlas::pageCount(TextAtlas::Pool::Glyphs), 0u);
    auto glyphs = draw(true, glyphSizes);
    EXPECT_GT(TextAtlas::pageCount(TextAtlas::Pool::Glyphs), 0u) << "the plain texts came from glyphs";
    ASSERT_EQ(whole.size(), glyphs.size());
    int differ = 0, inked = 0;
    for (size_t i = 0; i < whole.size(); i += 4) {
        inked += whole[i + 3] > 0 && (whole[i] > 40 || whole[i + 1] > 40 || whole[i + 2] > 40);
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(int(whole[i + k]) - int(glyphs[i + k])) > 2) {
                if (differ++ < 5)
                    ADD_FAILURE() << "pixel " << (i / 4) % 720 << "," << (i / 4) / 720 << " channel " << k << ": "
                                  << int(whole[i + k]) << " whole, " << int(glyphs[i + k]) << " from glyphs";
                break;
            }
    }
    EXPECT_GT(inked, 2000);
    EXPECT_EQ(differ, 0);
    for (size_t i = 0; i < wholeSizes.size(); ++i) {
        EXPECT_EQ(wholeSizes[i].x, glyphSizes[i].x) << cases[i / 2].text;
        EXPECT_EQ(wholeSizes[i].y, glyphSizes[i].y) << cases[i / 2].text;
    }
    TextEngine::labelsUseGlyphs = true;
}

// At a window's scale the glyphs fall between pixels, and a glyph's hinted picture can reach a row past its measured
// box: the capital T that starts a text kerned into its neighbour (as "Total" and "Tap anywhere") keeps its bar, as
// the whole text draws it, in every size and both ways of drawing.
TEST_F(LabelTest, AKernedCapitalKeepsItsTopRowAtAWindowsScale) {
    const float scale = 672.f / 720;
    for (const char* text : {"Total", "Tap anywhere to close"})
        for (float size : {16.f, 18.f, 20.f, 22.f, 24.f, 26.f, 28.f})
            for (bool glyphs : {true, false}) {
                SCOPED_TRACE(fmt::format("{} at {} {}", text, size, glyphs ? "from glyphs" : "whole"));
                TextEngine::clearCache();
                TextStyle s;
                s.size = size;
                auto t = TextEngine::render({text, &s, Color{1, 1, 1, 1}, {400, 40}, scale, -1, glyphs});
                ASSERT_EQ(t->fromGlyphs, glyphs);
                // The T's pixels: its glyph's picture, or the whole picture's columns up to its width.
                const Texture* tex = glyphs ? t->glyphs.front().texture.get() : t->texture.get();
                ASSERT_TRUE(tex);
                Rect r = glyphs ? t->glyphs.front().region : t->region;
                int w = glyphs ? static_cast<int>(r.w) : static_cast<int>(std::ceil(size * 0.6f * scale)) + 1;
                // Its bar: a row inked across most of the T.
                int widest = 0, stem = 0;
                for (int y = 0; y < static_cast<int>(r.h); ++y) {
                    int across = 0;
                    for (int x = 0; x < w; ++x) {
                        size_t at = ((static_cast<size_t>(r.y) + y) * tex->width() + static_cast<size_t>(r.x) + x) * 4;
                        across += tex->pixels()[at + 3] > 128;
                    }
                    widest = std::max(widest, across);
                    stem += across > 0;
                }
                EXPECT_GT(stem, size * scale / 2) << "the T shows";
                EXPECT_GE(widest, size * scale * 0.45f) << "the T keeps its bar";
            }
}

// The rows of a long list show numbers no row showed before, their digits at new places within a pixel: they are
// drawn from the pictures their glyphs already have, and look as the whole texts would, in each size and weight.
// (Drawn smaller or larger than one or two pixels a unit, such texts still stray from the whole text's places by a
// pixel here and there, from before these pictures were shared; there only the sharing is checked.)
TEST_F(LabelTest, NewNumbersAreDrawnFromTheirGlyphsKeptPicturesAsTheWholeTexts) {
    openScreen();
    auto styleOf = [](int i) {
        TextStyle s;
        s.size = 17.f + static_cast<float>(i % 3) * 4.5f;
        s.bold = i % 4 == 1;
        s.align = i % 2 ? TextAlign::Right : TextAlign::Left;
        return s;
    };
    auto textOf = [](int seed, int i) {
        return fmt::format("Row {} of {}", (seed + i) * 7919 % 100000, seed * 104729 % 1000000 + i);
    };
    for (auto [scale, samePixels] : {std::pair{1.f, true}, {2.f, true}, {0.70710678f, false}}) {
        SCOPED_TRACE(scale);
        const Vec2 box{340 / scale, 50 / scale};
        auto draw = [&](int seed) {
            auto root = GameObject::create("Canvas");
            root->addComponent<Canvas>();
            auto rows = GameObject::create("Rows", root.get());
            rows->setLocalScale({scale, scale, 1});
            for (int i = 0; i < 40; ++i) {
                auto o = GameObject::create("Label", rows.get());
                auto& l = o->addComponent<Label>();
                l.setStyle(styleOf(i));
                Vec2 at{10 + static_cast<float>(i % 2) * 355, 1230 - static_cast<float>(i / 2) * 60};
                l.setRect({at.x / scale, at.y / scale, box.x, box.y});
                l.setText(textOf(seed, i));
            }
            frames(1);
            for (int k = 0; k < 100 && FrameClock::textsHeldBack() > 0; ++k) frames(1);
            int w = 0, h = 0;
            auto px = Renderer::readPixels(w, h);
            root->destroy();
            frames(1);
            return px;
        };
        TextEngine::clearCache();
        // The glyphs are learnt from many texts, so that each has fallen in both halves of a pixel.
        for (int seed = 3; seed < 25; ++seed)
            for (int i = 0; i < 40; ++i) {
                TextStyle s = styleOf(i);
                TextEngine::render({textOf(seed, i), &s, Color::hex(0xf3f5fb), box, scale, -1, true});
            }
        size_t learnt = TextEngine::keptGlyphImages();
        EXPECT_GT(learnt, 0u);
        auto glyphs = draw(2);
        EXPECT_EQ(TextEngine::keptGlyphImages(), learnt) << "new numbers made pictures of glyphs already kept";
        if (!samePixels) continue;
        TextEngine::labelsUseGlyphs = false;
        TextEngine::clearCache();
        auto whole = draw(2);
        TextEngine::labelsUseGlyphs = true;
        ASSERT_EQ(whole.size(), glyphs.size());
        int differ = 0, inked = 0;
        for (size_t i = 0; i < whole.size(); i += 4) {
            inked += whole[i + 3] > 0 && whole[i] > 40;
            for (size_t k = 0; k < 3; ++k)
                if (std::abs(int(whole[i + k]) - int(glyphs[i + k])) > 2) {
                    if (differ++ < 5)
                        ADD_FAILURE() << "pixel " << (i / 4) % 720 << "," << (i / 4) / 720 << ": " << int(whole[i + k])
                                      << " whole, " << int(glyphs[i + k]) << " from glyphs";
                    break;
                }
        }
        EXPECT_GT(inked, 5000);
        EXPECT_EQ(differ, 0);
    }
}

// An outlined plain text of one line (a number of the battle) is drawn from its kept line of glyphs and the kept
// outlines, without shaping it: its picture, its place and its measure must be the whole text's, pixel for pixel, in
// every alignment, size and scale. Texts that need more still take the full way.
TEST_F(LabelTest, AnOutlinedLineFromKeptGlyphsIsTheWholeTextsPicture) {
    struct Case {
        const char* text;
        float size;
        bool bold, wrap;
        TextAlign align;
        TextVAlign valign;
        float outline;
        Vec2 box;
        float scale;
        bool shaped;  // whether it takes the full way
    };
    const Case cases[] = {
        {"12,345", 28, true, false, TextAlign::Center, TextVAlign::Middle, 2, {0, 0}, 1, false},
        {"1.23K", 36, true, false, TextAlign::Center, TextVAlign::Middle, 2, {200, 60}, 1.6817929f, false},
        {"+98.76M", 32, true, false, TextAlign::Center, TextVAlign::Middle, 2, {0, 0}, 1.1892071f, false},
        {"-4,321 12:30 45%", 28, false, false, TextAlign::Left, TextVAlign::Middle, 2, {0, 0}, 2, false},
        {"Miss", 28, true, false, TextAlign::Center, TextVAlign::Middle, 2, {0, 0}, 0.5946036f, false},
        {"AVATAR Wave 88", 26, false, true, TextAlign::Center, TextVAlign::Top, 3, {401, 50}, 1, false},
        {"Tävlä Öl", 30, true, true, TextAlign::Right, TextVAlign::Bottom, 1.5f, {300, 60}, 2.3784142f, false},
        {"Level 7", 22, false, true, TextAlign::Left, TextVAlign::Middle, 2, {300, 40}, 1, false},
        {"Lv <b>7</b>", 22, false, true, TextAlign::Left, TextVAlign::Middle, 2, {300, 40}, 1, true},
        {"队伍 3", 22, false, true, TextAlign::Center, TextVAlign::Middle, 2, {300, 40}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle s;
        s.size = c.size;
        s.bold = c.bold;
        s.wrap = c.wrap;
        s.align = c.align;
        s.valign = c.valign;
        s.outlineWidth = c.outline;
        s.outlineColor = Color::hex(0x0e1326);
        Color color = Color::hex(0xffd65c);
        TextEngine::clearCache();
        // The font's glyphs are learnt from a text of its own first.
        TextEngine::render({"0", &s, color, c.box, c.scale, -1, true});
        uint64_t shaped = TextEngine::shapedCount();
        auto line = TextEngine::render({c.text, &s, color, c.box, c.scale, -1, true});
        EXPECT_EQ(TextEngine::shapedCount() > shaped, c.shaped);
        auto whole = TextEngine::render({c.text, &s, color, c.box, c.scale, -1, false});
        ASSERT_TRUE(whole->texture && line->texture);
        EXPECT_FALSE(line->fromGlyphs);
        EXPECT_EQ(line->region.w, whole->region.w);
        EXPECT_EQ(line->region.h, whole->region.h);
        EXPECT_EQ(line->placement, whole->placement);
        EXPECT_EQ(line->size, whole->size);
        EXPECT_EQ(line->characters, whole->characters);
        auto a = whole->pixels(), b = line->pixels();
        ASSERT_EQ(a.size(), b.size());
        size_t differ = 0;
        for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(differ, 0u);
        EXPECT_GT(countPixels(*line, inked), 20);
        // Measured for a layout, the same either way.
        TextEngine::labelsUseGlyphs = false;
        Vec2 wholeSize = TextEngine::measure(c.text, s, 160);
        TextEngine::labelsUseGlyphs = true;
        EXPECT_EQ(TextEngine::measure(c.text, s, 160), wholeSize);
    }
}

// The outline of a glyph just stroked is made ahead at its other places along the line, and so are the other digits
// of a number's font, when a frame has time to spare, and not in a frame that is long already: a number of the same
// glyphs or of other digits then strokes nothing, and its picture is the one drawn with nothing kept.
TEST_F(LabelTest, OutlinesMadeAheadAreTheOnesATextWouldStroke) {
    TextStyle s;
    s.size = 36;
    s.bold = true;
    s.outlineWidth = 2;
    s.outlineColor = Color::hex(0x0e1326);
    Color color = Color::hex(0xffd65c);
    const float scale = 1.6817929f;
    auto number = [&](const char* text) { return TextEngine::render({text, &s, color, {0, 0}, scale, -1, true}); };
    TextEngine::clearCache();
    auto cold = number("54,321")->pixels();
    TextEngine::clearCache();
    auto coldDigits = number("98,760")->pixels();
    TextEngine::clearCache();
    number("12,345");
    size_t kept = TextEngine::keptOutlines();
    FrameClock::startFrame();
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(FrameClock::kSpareMs);
    while (std::chrono::steady_clock::now() < until) {
    }
    FrameClock::useSpareTime();
    FrameClock::endFrame();
    EXPECT_EQ(TextEngine::keptOutlines(), kept) << "nothing made ahead in a frame with no time to spare";
    FrameClock::startFrame();
    FrameClock::useSpareTime();
    FrameClock::endFrame();
    EXPECT_GT(TextEngine::keptOutlines(), kept) << "some made ahead in a short frame";
    FrameClock::useSpareTime();
    kept = TextEngine::keptOutlines();
    auto warm = number("54,321")->pixels();
    auto warmDigits = number("98,760")->pixels();
    EXPECT_EQ(TextEngine::keptOutlines(), kept) << "every place of these glyphs was made ahead";
    EXPECT_TRUE(warm == cold);
    EXPECT_TRUE(warmDigits == coldDigits);
}

// A label that hides lets its picture go, and the pictures no label shows are kept only within a budget, so the
// pages of texts on screens that are closed go too; a label shown again draws its text anew.
TEST_F(LabelTest, HiddenLabelsLetTheirPagesGo) {
    openScreen();
    TextStyle s;
    s.size = 36;
    s.outlineWidth = 2;  // a text drawn whole, on the pages of texts
    auto batch = [&](const char* word) {
        auto root = GameObject::create("Canvas");
        root->addComponent<Canvas>();
        for (int i = 0; i < 300; ++i) {
            auto o = GameObject::create("Label", root.get());
            auto& l = o->addComponent<Label>();
            l.setStyle(s);
            l.setRect({0, static_cast<float>(i % 25) * 50, 700, 50});
            l.setText(std::string(word) + " the hero " + std::to_string(i));
        }
        return root;
    };
    // A screen of this many new texts comes in over a few frames.
    auto laidOut = [&] {
        size_t before = 0;
        for (int i = 0; i < 400 && (i == 0 || TextEngine::cachedCount() != before); ++i) {
            before = TextEngine::cachedCount();
            frames(1);
        }
    };
    auto first = batch("Enchant");
    laidOut();
    size_t pages = TextAtlas::pageCount(TextAtlas::Pool::Texts);
    EXPECT_GE(pages, 4u);
    first->setActive(false);
    auto second = batch("Promote");
    laidOut();
    EXPECT_LE(TextAtlas::pageCount(TextAtlas::Pool::Texts), pages + 3) << "most of the hidden texts' pages went";
    second->setActive(false);
    first->setActive(true);
    frames(1);
    Label& again = *first->children().front()->getComponent<Label>();
    DrawList list;
    again.draw(list);
    EXPECT_EQ(list.batches().size(), 1u) << "a label shown again draws its text";
}

// Pictures that only hidden labels hold give their page back when a screen is let go, unless a shown text holds the
// page too; shown again, their texts are drawn anew on a fresh page, where other texts lay meanwhile, and look as
// before.
TEST_F(LabelTest, APageGivenBackIsDrawnAgainWithItsOwnGlyphs) {
    openScreen();
    TextStyle s;
    s.size = 36;
    s.outlineWidth = 2;  // drawn whole, on the pages of texts
    auto screenOf = [&](const char* word) {
        auto root = GameObject::create("Canvas");
        root->addComponent<Canvas>();
        for (int i = 0; i < 8; ++i) {
            auto& l = GameObject::create("Label", root.get())->addComponent<Label>();
            l.setStyle(s);
            l.setRect({20, 200 + static_cast<float>(i) * 100, 680, 80});
            l.setText(std::string(word) + " the hero " + std::to_string(i));
        }
        return root;
    };
    auto drawn = [&] {
        for (int i = 0; i < 20; ++i) frames(1);
        int w = 0, h = 0;
        return Renderer::readPixels(w, h);
    };
    auto first = screenOf("Enchant");
    auto look = drawn();
    ASSERT_EQ(TextAtlas::pageCount(TextAtlas::Pool::Texts), 1u);

    // A shown text on the same page keeps the hidden ones' pictures.
    Label& stays = label("Gold 12,345", {20, 100, 680, 80}, s);
    drawn();
    first->setActive(false);
    frames(1);
    size_t kept = TextEngine::cachedCount();
    TextEngine::trimIdle();
    EXPECT_EQ(TextEngine::cachedCount(), kept) << "their page stays anyway";

    stays.gameObject().setActive(false);
    frames(1);
    TextEngine::trimIdle();
    EXPECT_EQ(TextAtlas::pageCount(TextAtlas::Pool::Texts), 0u) << "only hidden labels held the page";
    EXPECT_EQ(TextEngine::cachedCount(), 0u);

    auto second = screenOf("Promote");
    drawn();
    second->setActive(false);
    first->setActive(true);
    auto again = drawn();
    ASSERT_EQ(look.size(), again.size());
    int differ = 0;
    for (size_t i = 0; i < look.size(); ++i) differ += std::abs(int(look[i]) - int(again[i])) > 2;
    EXPECT_EQ(differ, 0) << "the texts shown again look as they did";
}

// What the texts of screens left long ago keep in the caches (pictures no label holds, the fonts of their glyphs)
// goes when a screen is let go, though a shown text holds the same page; what a text asked for lately stays.
TEST_F(LabelTest, WhatNoTextAskedForInAMinuteGoesWhenAScreenIsLetGo) {
    TextStyle whole, plain, once;
    whole.size = 36;
    whole.outlineWidth = 2;  // drawn whole, on the pages of texts
    plain.size = 30;
    once.size = 47;  // a size only the screen left behind used
    const Color white{1, 1, 1, 1};
    const double start = Time::unscaledTime;
    auto shown = TextEngine::render({"Gold 12,345", &whole, white, {400, 60}});
    TextEngine::render({"Enchant the hero", &whole, white, {400, 60}});
    size_t before = TextEngine::keptGlyphImages();
    TextEngine::render({"Promote 7", &once, white, {400, 60}, 1, -1, true});
    size_t ofTheFontLeft = TextEngine::keptGlyphImages() - before;
    ASSERT_GT(ofTheFontLeft, 0u);

    Time::unscaledTime = start + 30;
    auto lately = TextEngine::render({"Level 5", &plain, white, {400, 60}, 1, -1, true});
    size_t cached = TextEngine::cachedCount(), images = TextEngine::keptGlyphImages();
    TextEngine::trimIdle();
    EXPECT_EQ(TextEngine::cachedCount(), cached) << "nothing is a minute old yet";
    EXPECT_EQ(TextEngine::keptGlyphImages(), images);

    Time::unscaledTime = start + 70;
    TextEngine::trimIdle();
    EXPECT_EQ(TextEngine::cachedCount(), 2u) << "the shown text and the one asked for lately";
    EXPECT_EQ(TextEngine::keptGlyphImages(), images - ofTheFontLeft) << "the font only the old texts used went";
    auto again = TextEngine::render({"Promote 7", &once, white, {400, 60}, 1, -1, true});
    EXPECT_TRUE(again->fromGlyphs && !again->glyphs.empty()) << "a text of a forgotten font is drawn anew";
}

// An outline or a gradient changes how a text is painted, not where its glyphs go: such a text of one line is
// measured from kept glyphs, at the size its layout gives.
TEST_F(LabelTest, OutlinedTextsMeasureFromGlyphsAsTheirLayout) {
    struct Case {
        const char* text;
        float size, outline;
        bool bold, gradient;
        float maxWidth;
    };
    const Case cases[] = {
        {"12,345", 42, 2, true, false, 0},         {"9.87K", 42, 2, true, false, 160},   {"Stun", 30, 3, true, true, 0},
        {"CRITICAL 1.2M", 28, 2, false, false, 0}, {"Attack Up", 30, 3, true, true, 90},
    };
    for (const Case& c : cases) {
        TextStyle s;
        s.size = c.size;
        s.outlineWidth = c.outline;
        s.bold = c.bold;
        s.gradient = c.gradient;
        s.wrap = false;
        TextEngine::labelsUseGlyphs = false;
        TextEngine::clearCache();
        Vec2 laidOut = TextEngine::measure(c.text, s, c.maxWidth);
        TextEngine::labelsUseGlyphs = true;
        TextEngine::clearCache();
        Vec2 fromGlyphs = TextEngine::measure(c.text, s, c.maxWidth);
        EXPECT_EQ(laidOut.x, fromGlyphs.x) << c.text;
        EXPECT_EQ(laidOut.y, fromGlyphs.y) << c.text;
        EXPECT_GT(laidOut.x, 0) << c.text;
    }
}

}  // namespace label_test
