#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Fonts.h"
#include "engine/text/Label.h"
#include "engine/text/TextEngine.h"
#include "support/EngineFixture.h"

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
/// How many pixels of its texture the first batch of a list spans across.
float pixelsAcross(const DrawList& list) {
    float lo = 1e9f, hi = -1e9f;
    for (const Vertex& v : list.vertices()) lo = std::min(lo, v.uv.x), hi = std::max(hi, v.uv.x);
    return (hi - lo) * static_cast<float>(list.batches()[0].texture->width());
}
}  // namespace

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
    EXPECT_NEAR(pixelsAcross(scaled), 2 * normal, 4);
    a.gameObject().setLocalScale({1, 1, 1});
    // The cost of a label that has not changed since the last frame.
    DrawList list;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) a.draw(list);
    double perLabel =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / 1000;
    EXPECT_LT(perLabel, 20.0);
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
