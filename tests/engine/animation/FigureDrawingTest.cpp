#include <gtest/gtest.h>

#include <array>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace figure_drawing_test {

using namespace engine;

namespace {
// A body 100 x 200 on a bone 100 up from the root, and an arm region to its right, turned by its bone.
const char* kFigure = R"({"bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 100}],
  "slots": [{"name": "body", "bone": "body", "attachment": "body"}],
  "skins": {"default": {"body": {"body": {"region": "kit/body", "width": 100, "height": 200}}}},
  "animations": {"lean": {"bones": {"body": {"rotate": [{"time": 0, "angle": -90}]}}}}})";
}  // namespace

class FigureDrawingTest : public testing_support::EngineTest {
protected:
    /// The colour drawn at a design point of the last frame.
    static std::array<int, 3> at(float x, float y) {
        int w = 0, h = 0;
        auto rgba = Renderer::readPixels(w, h);
        Vec2 p = Screen::toPixels({x, y});
        size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    /// A sprite of one solid colour.
    static SpriteRef solid(std::string name, uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> px(4 * 4 * 4, 255);
        for (size_t i = 0; i < 16; ++i) {
            px[i * 4] = r;
            px[i * 4 + 1] = g;
            px[i * 4 + 2] = b;
        }
        auto tex = Texture::create(4, 4, px);
        tex->smooth = false;
        return Sprite::whole(std::move(name), tex);
    }
};

TEST_F(FigureDrawingTest, AttachmentsDrawUprightMirroredAndPosed) {
    openScreen();
    // The region: red in its upper half, green in its lower half (rows from the top).
    std::vector<uint8_t> px(16 * 16 * 4, 255);
    for (int i = 0; i < 256; ++i) {
        bool top = i < 128;
        px[static_cast<size_t>(i) * 4 + 0] = top ? 255 : 0;
        px[static_cast<size_t>(i) * 4 + 1] = top ? 0 : 255;
        px[static_cast<size_t>(i) * 4 + 2] = 0;
    }
    auto tex = Texture::create(16, 16, px);
    tex->smooth = false;
    auto sprite = Sprite::whole("kit/body", tex);
    Sprites::setResolver([sprite](std::string_view name) { return name == "kit/body" ? sprite : nullptr; });

    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto hero = GameObject::create("Hero", screen.get());
    hero->setLocalPosition({360, 400, 0});
    auto& fig = hero->addComponent<SkeletonAnimation>();
    fig.setSkeletonData(SkeletonData::parse(kFigure, "kit.json"));
    frames(1);
    // The body spans y 400 .. 600 around its bone at 500: red above, green below.
    EXPECT_EQ(at(360, 580), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(360, 420), (std::array<int, 3>{0, 255, 0}));
    // Leaning a quarter turn clockwise: the top of the picture now points right.
    fig.state().setAnimation(0, "lean", true);
    frames(1);
    EXPECT_EQ(at(440, 500), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(280, 500), (std::array<int, 3>{0, 255, 0}));
    fig.flipX = true;
    frames(1);
    EXPECT_EQ(at(280, 500), (std::array<int, 3>{255, 0, 0})) << "mirrored, it leans the other way";
    fig.color = Color(1, 1, 1, 0.5f);  // the tint fades the whole figure
    frames(1);
    auto faded = at(280, 500);
    EXPECT_NEAR(faded[0], (255 + 0x0e) / 2, 2);
    fig.visible = false;
    frames(1);
    EXPECT_NE(at(280, 500), (std::array<int, 3>{255, 0, 0}));
    Sprites::setResolver(nullptr);
}

TEST_F(FigureDrawingTest, SlotsFollowANewAttachmentAMissingPictureAndNewSprites) {
    openScreen();
    auto red = solid("kit/body", 255, 0, 0), blue = solid("kit/blue", 0, 0, 255);
    bool blueLoaded = false;
    Sprites::setResolver([&](std::string_view name) -> SpriteRef {
        if (name == "kit/body") return red;
        return name == "kit/blue" && blueLoaded ? blue : nullptr;
    });
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto hero = GameObject::create("Hero", screen.get());
    hero->setLocalPosition({360, 400, 0});
    auto& fig = hero->addComponent<SkeletonAnimation>();
    fig.setSkeletonData(SkeletonData::parse(kFigure, "kit.json"));
    frames(3);
    EXPECT_EQ(at(360, 500), (std::array<int, 3>{255, 0, 0}));

    // Dressed with a picture that is not there yet: nothing drawn, and asked again until it comes.
    ASSERT_TRUE(dressSlot(fig.skeleton(), "body", "kit/blue", {4, 4}, true, false, 1));
    frames(1);
    EXPECT_NE(at(360, 500), (std::array<int, 3>{255, 0, 0})) << "the old sprite is not kept for a new attachment";
    frames(1);
    blueLoaded = true;
    frames(1);
    EXPECT_EQ(at(360, 500), (std::array<int, 3>{0, 0, 255}));
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u) << "the missing picture is told once";
    EXPECT_NE(errors[0].find("kit/blue"), std::string::npos);

    // New sprites under the same names (another package): the figure draws the new one.
    auto green = solid("kit/blue", 0, 255, 0);
    Sprites::setResolver([green](std::string_view name) { return name == "kit/blue" ? green : nullptr; });
    frames(1);
    EXPECT_EQ(at(360, 500), (std::array<int, 3>{0, 255, 0}));
    Sprites::setResolver(nullptr);
}

// A figure drawn in two colours: its bright parts take the light tint and its dark parts the dark colour, grey
// halfway between. The figure's dark colour always counts; a slot's own counts only with tint black on.
TEST_F(FigureDrawingTest, AFigureInTwoColoursGivesItsDarkPartsTheDarkColour) {
    openScreen();
    // The region in three bands from the top: white, mid grey, black.
    std::vector<uint8_t> px(16 * 12 * 4, 255);
    for (int i = 0; i < 16 * 12; ++i) {
        int row = i / 16;
        uint8_t v = row < 4 ? 255 : row < 8 ? 128 : 0;
        for (int k = 0; k < 3; ++k) px[static_cast<size_t>(i) * 4 + static_cast<size_t>(k)] = v;
    }
    auto tex = Texture::create(16, 12, px);
    tex->smooth = false;
    auto sprite = Sprite::whole("kit/body", tex);
    Sprites::setResolver([sprite](std::string_view name) { return name == "kit/body" ? sprite : nullptr; });
    const char* figure = R"({"bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 150}],
      "slots": [{"name": "body", "bone": "body", "attachment": "body", "dark": "#00ff00"}],
      "skins": {"default": {"body": {"body": {"region": "kit/body", "width": 160, "height": 300}}}}})";
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto hero = GameObject::create("Hero", screen.get());
    hero->setLocalPosition({360, 400, 0});
    auto& fig = hero->addComponent<SkeletonAnimation>();
    fig.setSkeletonData(SkeletonData::parse(figure, "kit.json"));
    fig.color = {1, 1, 0, 1};
    // The bands stand at y 400..500 (black), 500..600 (grey) and 600..700 (white).
    struct Case {
        const char* what;
        bool tintBlack;
        Color dark;
        std::array<int, 3> white, grey, black;
    };
    const Case cases[] = {
        {"plain", false, {0, 0, 0, 1}, {255, 255, 0}, {128, 128, 0}, {0, 0, 0}},
        {"the figure's dark colour", false, {0, 0, 1, 1}, {255, 255, 0}, {128, 128, 127}, {0, 0, 255}},
        {"tint black takes the slot's", true, {0, 0, 0, 1}, {255, 255, 0}, {128, 255, 0}, {0, 255, 0}},
        {"both, added", true, {0, 0, 1, 1}, {255, 255, 0}, {128, 255, 127}, {0, 255, 255}},
    };
    for (auto& c : cases) {
        fig.tintBlack = c.tintBlack;
        fig.darkColor = c.dark;
        frames(1);
        auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
            for (int k = 0; k < 3; ++k)
                if (std::abs(got[static_cast<size_t>(k)] - want[static_cast<size_t>(k)]) > 2) return false;
            return true;
        };
        auto w = at(360, 650), g = at(360, 550), b = at(360, 450);
        EXPECT_TRUE(near(w, c.white)) << c.what << ": white " << w[0] << "," << w[1] << "," << w[2];
        EXPECT_TRUE(near(g, c.grey)) << c.what << ": grey " << g[0] << "," << g[1] << "," << g[2];
        EXPECT_TRUE(near(b, c.black)) << c.what << ": black " << b[0] << "," << b[1] << "," << b[2];
    }
    Sprites::setResolver(nullptr);
}

// A figure on a screen laid out over a place larger than itself takes its own box for a rectangle, and stays where it
// stands.
TEST_F(FigureDrawingTest, AFigureOnAScreenFitsItsRectangleToWhatItShows) {
    openScreen();
    auto body = solid("kit/body", 255, 0, 0);
    Sprites::setResolver([body](std::string_view name) { return name == "kit/body" ? body : nullptr; });
    auto screen = GameObject::create("Screen");
    screen->addComponent<RectTransform>().stretch();
    screen->addComponent<Canvas>();
    auto room = GameObject::create("Room", screen.get());
    auto& place = room->addComponent<RectTransform>();
    place.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    place.setOffsets({-40, -48}, {40, 48});
    auto hero = GameObject::create("Hero", room.get());
    auto& rect = hero->addComponent<RectTransform>();
    rect.stretch();
    auto& fig = hero->addComponent<SkeletonGraphic>();
    EXPECT_FALSE(fig.MatchRectTransformWithBounds()) << "nothing built yet";
    fig.setSkeletonData(SkeletonData::parse(kFigure, "kit.json"));
    frames(1);
    ASSERT_FLOAT_EQ(rect.localRect().w, 80);
    Vec3 before = hero->position();
    Rect box = fig.bounds();
    ASSERT_TRUE(fig.MatchRectTransformWithBounds());
    frames(1);
    EXPECT_FLOAT_EQ(rect.localRect().x, box.x);
    EXPECT_FLOAT_EQ(rect.localRect().y, box.y);
    EXPECT_FLOAT_EQ(rect.localRect().w, 100) << "the body's width, not the place's 80";
    EXPECT_FLOAT_EQ(rect.localRect().h, 200);
    Vec3 after = hero->position();
    EXPECT_FLOAT_EQ(after.x, before.x) << "the figure stays where it stood";
    EXPECT_FLOAT_EQ(after.y, before.y);
    Sprites::setResolver(nullptr);
}

}  // namespace figure_drawing_test
