#include <gtest/gtest.h>

#include <random>

#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/text/TextAtlas.h"
#include "engine/text/TextEngine.h"
#include "support/EngineFixture.h"

namespace text_atlas_test {

using namespace engine;

namespace {
/// An opaque image of one colour, that colour told by its number.
std::vector<uint8_t> filled(int w, int h, uint8_t tag) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = tag;
    return px;
}
const uint8_t* pixel(const TextPlace& p, int x, int y) {
    return &p.texture
                ->pixels()[(static_cast<size_t>(y) * static_cast<size_t>(p.texture->width()) + static_cast<size_t>(x)) *
                           4];
}
/// Whether the place holds its image whole and the ring of pixels around it is transparent.
::testing::AssertionResult intact(const TextPlace& p, uint8_t tag) {
    int x0 = static_cast<int>(p.region.x), y0 = static_cast<int>(p.region.y);
    int x1 = x0 + static_cast<int>(p.region.w), y1 = y0 + static_cast<int>(p.region.h);
    int size = p.texture->width();
    for (int y = y0 - 1; y <= y1; ++y)
        for (int x = x0 - 1; x <= x1; ++x) {
            if (x < 0 || y < 0 || x >= size || y >= size) continue;
            const uint8_t* px = pixel(p, x, y);
            bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (inside && (px[0] != tag || px[3] != 255))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " of text " << int(tag);
            if (!inside && px[3] != 0)
                return ::testing::AssertionFailure() << "the edge at " << x << "," << y << " of text " << int(tag);
        }
    return ::testing::AssertionSuccess();
}
}  // namespace

// Texts come and go in any order: a held place keeps its pixels, freed places are taken again, and a text put where
// a larger one was never borders what that one left behind.
TEST(TextAtlas, PlacesKeepTheirPixelsWhileHeldAndAreReusedClean) {
    size_t pagesBefore = TextAtlas::pageCount();
    std::mt19937 random(3);
    std::vector<std::pair<TextPlace, uint8_t>> held;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 150; ++i) {
            int w = 8 + static_cast<int>(random() % 200), h = 10 + static_cast<int>(random() % 40);
            auto tag = static_cast<uint8_t>(1 + random() % 250);
            held.emplace_back(TextAtlas::place(w, h, filled(w, h, tag)), tag);
            ASSERT_TRUE(held.back().first.lease) << "a text of " << w << "x" << h << " shares a page";
        }
        // Let go of half of them, chosen at random.
        std::shuffle(held.begin(), held.end(), random);
        held.resize(held.size() / 2);
        for (auto& [place, tag] : held) ASSERT_TRUE(intact(place, tag));
    }
    for (size_t a = 0; a < held.size(); ++a)
        for (size_t b = a + 1; b < held.size(); ++b)
            if (held[a].first.texture == held[b].first.texture)
                ASSERT_FALSE(held[a].first.region.overlaps(held[b].first.region));
    EXPECT_GT(TextAtlas::usedShare(), 0.2) << "freed places are used again";
    held.clear();
    EXPECT_EQ(TextAtlas::pageCount(), pagesBefore) << "an empty page goes";

    // A place freed by a large opaque text, taken by a smaller one: nothing of the old one touches the new.
    auto keep = TextAtlas::place(30, 30, filled(30, 30, 7));
    auto big = TextAtlas::place(120, 200, filled(120, 200, 9));
    Rect was = big.region;
    big = {};
    auto small = TextAtlas::place(100, 170, filled(100, 170, 11));
    EXPECT_EQ(small.region.x, was.x);
    EXPECT_EQ(small.region.y, was.y);
    EXPECT_TRUE(intact(small, 11));
    EXPECT_TRUE(intact(keep, 7));

    // Too large for a page: a texture of its own.
    auto wide = TextAtlas::place(900, 30, filled(900, 30, 5));
    EXPECT_FALSE(wide.lease);
    EXPECT_EQ(wide.texture->width(), 900);
}

class TextAtlasDrawing : public testing_support::EngineTest {};

// Texts added to a page that is already on screen show at once: the page's new part goes up before it is drawn.
TEST_F(TextAtlasDrawing, ATextAddedToAShownPageShows) {
    openScreen();
    TextEngine::clearCache();
    auto canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>();
    auto label = [&](std::string_view text, float y) -> Label& {
        auto o = GameObject::create("Label", canvas.get());
        auto& l = o->addComponent<Label>();
        l.setRect({0, y, 400, 60});
        l.setText(text);
        return l;
    };
    auto inkAround = [](float y) {
        int w = 0, h = 0;
        auto px = Renderer::readPixels(w, h);
        int ink = 0;
        for (int row = 1280 - static_cast<int>(y) - 60; row < 1280 - static_cast<int>(y); ++row)
            for (int x = 0; x < 400; ++x)
                ink += px[(static_cast<size_t>(row) * 720 + static_cast<size_t>(x)) * 4] > 200;
        return ink;
    };
    label("Level up", 600);
    frames(1);
    int first = inkAround(600);
    EXPECT_GT(first, 100);
    Label& second = label("Enchant", 300);
    frames(1);
    EXPECT_GT(inkAround(300), 100);
    EXPECT_EQ(inkAround(600), first);
    EXPECT_EQ(Renderer::lastFrame().batches().size(), 1u);
    second.setText("Promote");
    frames(1);
    EXPECT_GT(inkAround(300), 100);
}

// Pictures that no label shows (kept in case their texts show again) give way to a new text before a page is added
// for it: on a page of its own, it would take a batch of its own beside the texts drawn with it.
TEST_F(TextAtlasDrawing, PicturesNoLabelShowsGiveWayBeforeAPageIsAdded) {
    TextEngine::clearCache();
    TextStyle style;
    style.size = 90;
    auto picture = [&](int n) {
        std::string text = "Text " + std::to_string(n);
        return TextEngine::render({text, &style, Color{1, 1, 1, 1}, Vec2{420, 120}, 1});
    };
    auto shown = picture(0);  // one a label holds
    ASSERT_TRUE(shown->texture);
    ASSERT_LE(shown->region.w, TextAtlas::kPageSize / 2) << "on a shared page";
    size_t most = 0;
    for (int n = 1; n <= 60; ++n) {
        picture(n);  // shown once, then kept by the cache alone
        most = std::max(most, TextAtlas::pageCount(TextAtlas::Pool::Texts));
    }
    EXPECT_EQ(most, 1u) << "sixty texts that no label holds, one after another, on one page";
    EXPECT_EQ(picture(0), shown) << "the one a label holds is kept";
}

}  // namespace text_atlas_test
