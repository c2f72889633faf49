#include <gtest/gtest.h>

#include "engine/animation/SkeletonAnimation.h"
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

class FigureDrawingTest : public testing_support::EngineTest {};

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
    int w = 0, h = 0;
    auto at = [&](float x, float y) {
        auto rgba = Renderer::readPixels(w, h);
        Vec2 p = Screen::toPixels({x, y});
        size_t i = (static_cast<size_t>(p.y) * static_cast<size_t>(w) + static_cast<size_t>(p.x)) * 4;
        return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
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

}  // namespace figure_drawing_test
