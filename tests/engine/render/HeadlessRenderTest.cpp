#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class SpriteGraphic : public Graphic {
    COMPONENT(SpriteGraphic)
public:
    Sprite sprite;
    bool sliced = false;
    void draw(DrawList& list) override { list.sprite(sprite, world(), rect(), color, sliced); }
};

struct Pixels {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    /// The pixel at design point (x, y), y up.
    std::array<int, 4> at(float x, float y) const {
        Vec2 p = Screen::toPixels({x, y});
        size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};
}  // namespace

class HeadlessRender : public testing_support::EngineTest {
protected:
    Pixels grab() {
        Pixels p;
        p.rgba = Renderer::readPixels(p.w, p.h);
        return p;
    }
};

TEST_F(HeadlessRender, DrawsTheSceneWithColoursAlphaClipAndSprites) {
    openScreen();
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto red = GameObject::create("Red", screen.get());
    red->addComponent<SolidRect>().color = Color::hex(0xff0000);
    red->getComponent<SolidRect>()->setRect({0, 0, 360, 640});  // the lower-left quarter
    auto faded = GameObject::create("Faded", screen.get());
    faded->addComponent<CanvasGroup>().alpha = 0.5f;
    auto& white = faded->addComponent<SolidRect>();
    white.setRect({360, 0, 360, 640});
    // A checker of four squares (blue top-left), stretched over the top half and clipped to its left half by a mask.
    std::vector<uint8_t> checker(16 * 16 * 4, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool blue = (x < 8) == (y < 8);
            uint8_t* px = &checker[static_cast<size_t>(y * 16 + x) * 4];
            px[0] = 0, px[1] = blue ? 0 : 255, px[2] = blue ? 255 : 0;
        }
    auto tex = Texture::create(16, 16, checker);
    auto mask = GameObject::create("Mask", screen.get());
    mask->addComponent<RectMask>();
    mask->addComponent<SolidRect>().setRect({0, 640, 360, 640});
    mask->getComponent<SolidRect>()->color = Color{0, 0, 0, 0};
    auto icon = GameObject::create("Icon", mask.get());
    auto& sg = icon->addComponent<SpriteGraphic>();
    sg.sprite.texture = tex;
    sg.sprite.region = {0, 0, 16, 16};
    sg.setRect({0, 640, 720, 640});
    frames(1);

    Pixels p = grab();
    ASSERT_EQ(p.w, 720);
    ASSERT_EQ(p.h, 1280);
    EXPECT_EQ(p.at(100, 100), (std::array<int, 4>{255, 0, 0, 255}));
    auto half = p.at(500, 100);  // white at half alpha over the well colour #0e1326
    EXPECT_NEAR(half[0], (255 + 0x0e) / 2, 2);
    EXPECT_NEAR(half[2], (255 + 0x26) / 2, 2);
    EXPECT_EQ(p.at(100, 1200), (std::array<int, 4>{0, 0, 255, 255})) << "top-left texel is blue";
    EXPECT_EQ(p.at(100, 700), (std::array<int, 4>{0, 255, 0, 255})) << "bottom-left texel is green";
    EXPECT_EQ(p.at(500, 1200), (std::array<int, 4>{0x0e, 0x13, 0x26, 255})) << "clipped by the mask";

    // Hidden: an inactive object and a disabled canvas draw nothing.
    red->setActive(false);
    frames(1);
    EXPECT_EQ(grab().at(100, 100), (std::array<int, 4>{0x0e, 0x13, 0x26, 255}));
    screen->getComponent<Canvas>()->setEnabled(false);
    frames(1);
    EXPECT_EQ(grab().at(500, 100), (std::array<int, 4>{0x0e, 0x13, 0x26, 255}));

    auto path = std::filesystem::temp_directory_path() / "corvane-capture.png";
    EXPECT_TRUE(Renderer::capture(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
}

// The world's light dims what lies in the world, the stage under the screens, and leaves the screens as they are.
TEST_F(HeadlessRender, TheWorldsLightDimsTheWorldAndNotTheScreens) {
    openScreen();
    auto ground = GameObject::create("Ground");
    auto& lit = ground->addComponent<SolidRect>();
    lit.color = Color::hex(0xffffff);
    lit.setRect({0, 0, 720, 1280});
    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    auto panel = GameObject::create("Panel", screen.get());
    panel->addComponent<SolidRect>().color = Color::hex(0xffffff);
    panel->getComponent<SolidRect>()->setRect({0, 0, 360, 1280});
    frames(1);
    EXPECT_EQ(grab().at(600, 600), (std::array<int, 4>{255, 255, 255, 255})) << "in full light as drawn";
    Lighting::globalIntensity = 0.25f;
    frames(1);
    Pixels p = grab();
    Lighting::globalIntensity = 1;
    auto dimmed = p.at(600, 600);
    EXPECT_NEAR(dimmed[0], 64, 2) << "a quarter of the light";
    EXPECT_NEAR(dimmed[2], 64, 2);
    EXPECT_EQ(p.at(100, 600), (std::array<int, 4>{255, 255, 255, 255})) << "the screen keeps its colour";
}
