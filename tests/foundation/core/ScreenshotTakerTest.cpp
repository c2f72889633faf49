// The Insert key's screenshot is the frame drawn as the key goes down, not the one before it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/package/Atlas.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "foundation/core/ScreenshotTaker.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace screenshot_taker_test {

class ScreenshotTakerTest : public testing_support::EngineTest {};

TEST_F(ScreenshotTakerTest, TheInsertKeyWritesTheFrameDrawnAfterThePress) {
    openScreen();
    testing_support::TempFolder folder("screenshot-taker");
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    {
        auto root = engine::GameObject::create("Start");
        root->addComponent<foundation::ScreenshotTaker>();
        auto screen = engine::GameObject::create("Screen");
        screen->addComponent<engine::Canvas>();
        auto cover = engine::GameObject::create("Cover", screen.get());
        auto& fill = cover->addComponent<engine::SolidRect>();
        fill.setRect({0, 0, 720, 1280});
        fill.color = engine::Color::hex(0xff0000);
        frames(1);  // drawn red
        fill.color = engine::Color::hex(0x0000ff);
        engine::Input::injectKey(engine::Key::Insert, true);
        frames(1);  // the press's frame, drawn blue
        engine::Input::injectKey(engine::Key::Insert, false);
        frames(1);

        std::vector<std::filesystem::path> shots;
        if (std::filesystem::exists("Screenshots"))
            for (auto& e : std::filesystem::directory_iterator("Screenshots")) shots.push_back(e.path());
        ASSERT_EQ(shots.size(), 1u);
        std::ifstream in(shots[0], std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string error;
        auto picture = engine::decodePng(bytes.str(), &error);
        ASSERT_TRUE(picture) << error;
        auto& px = picture->pixels();
        size_t centre = (static_cast<size_t>(picture->height() / 2) * picture->width() + picture->width() / 2) * 4;
        EXPECT_EQ(px[centre], 0) << "red: the frame before the press";
        EXPECT_EQ(px[centre + 2], 255);
    }
    std::filesystem::current_path(previous);
}

}  // namespace screenshot_taker_test
