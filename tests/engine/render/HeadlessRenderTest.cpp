#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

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

    testing_support::TempFolder folder("capture");
    auto path = folder / "capture.png";
    EXPECT_TRUE(Renderer::capture(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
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

// A packed page is decoded when first drawn and lets its pixels go once the renderer holds its copy; the copies of
// pages not drawn lately go past the budget, the least recently drawn first, and a page drawn again is decoded
// again and looks the same.
TEST_F(HeadlessRender, PagesAreDecodedWhenDrawnAndTheirCopiesStayWithinTheBudget) {
    openScreen();
    constexpr int kSide = 2048;  // 16 MB a page: four of them pass the budget
    std::vector<int> made(5, 0);
    std::vector<TextureRef> pages;
    for (int i = 0; i < 5; ++i)
        pages.push_back(Texture::deferred(kSide, kSide, [&made, i] {
            ++made[static_cast<size_t>(i)];
            std::vector<uint8_t> px(static_cast<size_t>(kSide) * kSide * 4, 255);
            for (size_t p = 0; p < px.size(); p += 4) px[p + 1] = static_cast<uint8_t>(i * 50);
            return px;
        }));
    EXPECT_FALSE(pages[0]->hasPixels()) << "nothing is decoded before it is needed";
    EXPECT_EQ(pages[0]->width(), kSide);

    auto screen = GameObject::create("Screen");
    screen->addComponent<Canvas>();
    for (int i = 0; i < 5; ++i) {
        auto icon = GameObject::create("Page" + std::to_string(i), screen.get());
        auto& sg = icon->addComponent<SpriteGraphic>();
        sg.sprite.texture = pages[static_cast<size_t>(i)];
        sg.sprite.region = {0, 0, 16, 16};
        sg.setRect({static_cast<float>(i) * 100, 0, 100, 100});
    }
    auto show = [&](std::vector<int> which) {
        for (int i = 0; i < 5; ++i)
            screen->children()[static_cast<size_t>(i)]->setActive(std::count(which.begin(), which.end(), i) > 0);
        frames(2);
    };
    show({0});
    EXPECT_EQ(made, (std::vector<int>{1, 0, 0, 0, 0})) << "the drawn page once, the hidden ones never";
    EXPECT_FALSE(pages[0]->hasPixels()) << "the renderer's copy is all that is kept";
    EXPECT_EQ(grab().at(50, 50), (std::array<int, 4>{255, 0, 255, 255}));

    // Three more pages pass the budget: the copy of the page drawn longest ago goes, those drawn now stay.
    show({1, 2, 3});
    show({4});
    show({0, 1, 2, 3, 4});
    EXPECT_EQ(made[0], 2) << "the oldest copy went and was made again";
    EXPECT_EQ(made[1] + made[2] + made[3], 4) << "one of the next oldest went to fit the fifth page";
    EXPECT_EQ(made[4], 1);
    Pixels p = grab();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.at(static_cast<float>(i) * 100 + 50, 50), (std::array<int, 4>{255, i * 50, 255, 255}))
            << "page " << i;
}
