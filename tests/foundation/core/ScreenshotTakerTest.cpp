// A screenshot is the frame drawn as it is asked for, not the one before it: the Insert key's, and the one the game
// takes to share.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/package/Atlas.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/core/ScreenshotTaker.h"
#include "foundation/core/ScreenshotUtil.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace screenshot_taker_test {

namespace {
/// Runs what it is given once, in its next update.
class Asker : public engine::Component {
    COMPONENT(Asker)
public:
    std::function<void()> ask;
    void update() override {
        if (auto a = std::exchange(ask, nullptr)) a();
    }
};

/// The colour at the middle of a PNG file, or {-1, -1, -1} when it cannot be read.
std::array<int, 3> middleOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto picture = engine::decodePng(bytes.str(), nullptr);
    if (!picture) return {-1, -1, -1};
    auto& px = picture->pixels();
    size_t i = (static_cast<size_t>(picture->height() / 2) * picture->width() + picture->width() / 2) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

/// The pictures under a folder, when it exists.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(folder))
        for (auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().extension() == ".png") files.push_back(e.path());
    return files;
}
}  // namespace

class ScreenshotTakerTest : public testing_support::EngineTest {};

TEST_F(ScreenshotTakerTest, AScreenshotIsTheFrameDrawnAsItIsAskedFor) {
    openScreen();
    testing_support::TempFolder folder("screenshot-taker");
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string keptDataHome = dataHome ? dataHome : "";
    setenv("XDG_DATA_HOME", folder.string().c_str(), 1);
    struct Case {
        const char* way;
        std::function<void(Asker&)> take;  // asks for the picture in the blue frame
        std::filesystem::path where;
        std::filesystem::path dataFolder = {};  // the game's own data folder, when it is given one
    } cases[] = {
        {"the Insert key", [](Asker&) { engine::Input::injectKey(engine::Key::Insert, true); }, folder / "Screenshots"},
        {"the picture to share", [](Asker& a) { a.ask = [] { foundation::ScreenshotUtil::TakeScreenshot(); }; },
         folder / "corvane"},
        {"the picture to share, with a data folder of the game's own",
         [](Asker& a) { a.ask = [] { foundation::ScreenshotUtil::TakeScreenshot(); }; }, folder / "profile",
         folder / "profile"},
    };
    for (auto& c : cases) {
        if (!c.dataFolder.empty())
            engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>(c.dataFolder.string()));
        auto root = engine::GameObject::create("Start");
        root->addComponent<foundation::ScreenshotTaker>();
        auto& asker = root->addComponent<Asker>();
        auto screen = engine::GameObject::create("Screen");
        screen->addComponent<engine::Canvas>();
        auto cover = engine::GameObject::create("Cover", screen.get());
        auto& fill = cover->addComponent<engine::SolidRect>();
        fill.setRect({0, 0, 720, 1280});
        fill.color = engine::Color::hex(0xff0000);
        frames(1);  // drawn red
        fill.color = engine::Color::hex(0x0000ff);
        c.take(asker);
        frames(1);  // drawn blue, the frame the picture is asked for in
        engine::Input::injectKey(engine::Key::Insert, false);
        frames(1);
        auto shots = filesIn(c.where);
        ASSERT_EQ(shots.size(), 1u) << c.way;
        EXPECT_EQ(middleOf(shots[0]), (std::array<int, 3>{0, 0, 255})) << c.way << ": red is the frame before";
        root->destroy();
        screen->destroy();
        frames(1);
        if (!c.dataFolder.empty()) engine::PreferenceStore::install(nullptr);
    }
    if (keptDataHome.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", keptDataHome.c_str(), 1);
    std::filesystem::current_path(previous);
}

}  // namespace screenshot_taker_test
