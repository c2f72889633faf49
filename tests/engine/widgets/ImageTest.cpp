#include <gtest/gtest.h>

#include <array>

#include "WidgetFixture.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureRows.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RoundedSprites.h"

namespace image_test {

using namespace engine;

namespace {
class ImageTest : public testing_support::WidgetTest {
protected:
    /// An image of 200 x 100 with its lower left corner at the origin.
    Image& image() {
        auto o = GameObject::create("Img", canvas);
        auto& rt = o->addComponent<RectTransform>();
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setSizeDelta({200, 100});
        Layout::flush();
        return o->addComponent<Image>();
    }
    Rect drawnBounds(Image& img) {
        list.clear();
        img.draw(list);
        if (list.vertices().empty()) return {};
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& v : list.vertices()) {
            x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
            x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    DrawList list;
};

SpriteRef sprite(int w, int h, SliceBorder border = {}) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 0);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 3] = 255;  // red
    auto s = Sprite::whole("s", Texture::create(w, h, px));
    s->border = border;
    return s;
}
}  // namespace

TEST_F(ImageTest, FilledImagesDrawTheirShareAndNothingForNaN) {
    Image& img = image();
    img.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        bool reversed;
        float amount;
        Rect expect;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, false, 0.25f, {0, 0, 50, 100}},
        {FillMethod::Horizontal, true, 0.25f, {150, 0, 50, 100}},
        {FillMethod::Vertical, false, 0.5f, {0, 0, 200, 50}},
        {FillMethod::Horizontal, false, 7, {0, 0, 200, 100}},  // clamped
        {FillMethod::Horizontal, false, -1, {}},
        {FillMethod::Horizontal, false, std::numeric_limits<float>::quiet_NaN(), {}},
    };
    for (auto& c : cases) {
        img.fillMethod = c.method;
        img.fillReversed = c.reversed;
        img.setFillAmount(c.amount);
        EXPECT_EQ(drawnBounds(img), c.expect) << c.amount;
    }
    img.fillMethod = FillMethod::Radial;
    img.setFillAmount(0.5f);
    EXPECT_EQ(drawnBounds(img), (Rect{100, 0, 100, 100})) << "half a turn clockwise from the top covers the right half";
}

TEST_F(ImageTest, SlicedSpritesKeepTheirBordersAndGreyDropsTheColour) {
    Image& img = image();
    img.setSprite(sprite(30, 30, {10, 10, 10, 10}));
    img.type = ImageType::Sliced;
    drawnBounds(img);
    ASSERT_EQ(list.vertices().size(), 16u);
    EXPECT_FLOAT_EQ(list.vertices()[1].pos.x, 10) << "the left border keeps its 10 units";
    EXPECT_FLOAT_EQ(list.vertices()[2].pos.x, 190);
    img.setNativeSize();
    Layout::flush();
    EXPECT_EQ(img.gameObject().getComponent<RectTransform>()->size(), (Vec2{30, 30}));
    EXPECT_EQ(img.gameObject().getComponent<RectTransform>()->preferredSize(), (Vec2{30, 30}));

    img.color = Color(1, 0.5f, 0, 1);
    img.grey = true;
    drawnBounds(img);
    Color32 c = list.vertices()[0].color;
    EXPECT_TRUE(c.r == c.g && c.g == c.b) << "grey";
    const Texture* tex = list.batches().back().texture;
    EXPECT_EQ(tex->pixels()[0], tex->pixels()[1]) << "a grey copy of the sprite's pixels";

    // Grey from a packed page: the grey copy is made from the page's pixels decoded for it alone, so that the
    // page's pixels and the copy are not both held.
    int decoded = 0;
    auto page = Texture::deferred(64, 64, [&decoded] {
        ++decoded;
        std::vector<uint8_t> px(64 * 64 * 4, 0);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 3] = 255;
        return px;
    });
    auto onPage = std::make_shared<Sprite>();
    onPage->texture = page;
    onPage->region = {8, 8, 16, 16};
    img.setSprite(onPage);
    drawnBounds(img);
    const Texture* greyPage = list.batches().back().texture;
    ASSERT_NE(greyPage, page.get());
    EXPECT_EQ(greyPage->pixels()[0], (200 * 77) >> 8) << "the page's red, grey";
    EXPECT_EQ(decoded, 1);
    EXPECT_FALSE(page->hasPixels()) << "the page's own pixels were not kept";

    // A page that gives its rows one at a time gives its grey copy rows too, greyed from its own as they come, so
    // that the renderer copies the parts it draws of the grey page from them: neither page is made whole.
    int wholes = 0, rowReads = 0;
    auto rowPage = Texture::deferred(64, 64, [&wholes] {
        ++wholes;
        return std::vector<uint8_t>(64 * 64 * 4, 0);
    });
    setRowSource(*rowPage, [&rowReads](const RowSink& sink) {
        ++rowReads;
        std::vector<uint8_t> row(64 * 4);
        for (int y = 0; y < 64; ++y) {
            for (size_t i = 0; i < row.size(); i += 4) row[i] = static_cast<uint8_t>(y), row[i + 3] = 128;
            if (!sink(y, row.data())) break;
        }
        return true;
    });
    auto onRows = std::make_shared<Sprite>();
    onRows->texture = rowPage;
    onRows->region = {8, 8, 16, 16};
    img.setSprite(onRows);
    drawnBounds(img);
    const Texture* greyRows = list.batches().back().texture;
    ASSERT_NE(greyRows, rowPage.get());
    const RowSource* rows = rowSourceOf(*greyRows);
    ASSERT_NE(rows, nullptr) << "the grey copy gives its rows one at a time";
    std::vector<std::array<int, 4>> seen;
    EXPECT_TRUE((*rows)([&](int y, const uint8_t* rgba) {
        seen.push_back({y, rgba[0], rgba[1], rgba[3]});
        return y < 20;
    }));
    ASSERT_EQ(seen.size(), 21u) << "the rows stop where the renderer has what it needs";
    EXPECT_EQ(seen[20], (std::array<int, 4>{20, (20 * 77) >> 8, (20 * 77) >> 8, 128})) << "row 20, grey";
    EXPECT_EQ(rowReads, 1);
    EXPECT_EQ(wholes, 0) << "the page was never made whole";
    EXPECT_FALSE(greyRows->hasPixels()) << "nor its grey copy";

    img.grey = false;
    img.gradient = std::pair{Color(1, 1, 1), Color(0, 0, 0)};
    img.color = Color(1, 1, 1);
    drawnBounds(img);
    EXPECT_EQ(list.vertices().front().color, Color32::from({0, 0, 0})) << "the bottom edge takes the gradient's end";
    EXPECT_EQ(list.vertices().back().color, Color32::from({1, 1, 1}));
}

// A rounded panel's corner is a texture twice as fine as the units while that takes at most 128 pixels a corner;
// a larger radius is drawn from fewer pixels a unit, down to one, since its texture grows with the square of it.
// Either way the corner keeps the radius in units.
TEST_F(ImageTest, RoundedCornersKeepTheirRadiusFromABoundedTexture) {
    Image& img = image();
    img.gameObject().getComponent<RectTransform>()->setSizeDelta({600, 600});
    Layout::flush();
    struct Case {
        float radius;
        int side;  // of the corner's texture: twice its corner's pixels and two
    };
    for (const Case& c : {Case{16, 66}, Case{64, 258}, Case{100, 258}, Case{280, 562}}) {
        EXPECT_EQ(roundedSprite(c.radius)->texture->width(), c.side) << c.radius;
        img.radius = c.radius;
        drawnBounds(img);
        ASSERT_EQ(list.vertices().size(), 16u) << c.radius;
        EXPECT_NEAR(list.vertices()[1].pos.x - list.vertices()[0].pos.x, c.radius, 0.01f) << c.radius;
    }
}

// The texture of a rounded corner that no image drew for a minute goes when a screen is let go (a large one takes a
// megabyte); one drawn lately stays, and a corner drawn again gets its texture anew.
TEST_F(ImageTest, RoundedCornersNotDrawnForAMinuteLetTheirTexturesGo) {
    const double start = Time::unscaledTime;
    std::weak_ptr<Texture> large = roundedSprite(280)->texture;
    Time::unscaledTime = start + 50;
    TextureRef lately = roundedSprite(16)->texture;
    std::weak_ptr<Texture> watched = lately;
    lately.reset();
    Time::unscaledTime = start + 70;
    forgetIdleRoundedSprites();
    EXPECT_TRUE(large.expired());
    EXPECT_FALSE(watched.expired());
    EXPECT_EQ(roundedSprite(280)->texture->width(), 562);
}

}  // namespace image_test
