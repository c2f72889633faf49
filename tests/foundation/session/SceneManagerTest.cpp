/*
 * Exercises the scene slots and the screen measures without real scenes. The fixture registers
 * small builders that write their scene's name into `built`, so a test can read the order and
 * number of builds, while `loaded` asks the world what is still there. SceneManager answers
 * questions about its slots as soon as a request is made, but the scenes themselves follow in
 * later frames, so checks of the world come after frames(). SceneManager and GameScreen keep
 * static state, which the tests set up and put back themselves.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "foundation/core/Log.h"
#include "foundation/session/SceneManager.h"
#include "support/EngineFixture.h"

namespace scene_manager_test {

using namespace foundation;
using engine::World;

namespace {
class Host : public engine::Component {
    COMPONENT(Host)
};

class SceneManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::reset();
        // Each builder holds its own copy of the name, since it runs after this loop has ended,
        // and reaches `built` through the fixture.
        for (auto name : {"Title", "Game", "UI", "Combat", "CutsceneTest", "GuildLobby", "StarryCoast"})
            World::registerScene(name, [this, name = std::string(name)](engine::Scene&) { built.push_back(name); });
        root = engine::GameObject::create("Start");
        SceneManager::init(root->addComponent<Host>());
    }
    void TearDown() override {
        SceneManager::reset();
        EngineTest::TearDown();
    }
    bool loaded(const std::string& name) { return World::findScene(name) != nullptr; }
    std::shared_ptr<engine::GameObject> root;
    std::vector<std::string> built;
};
}  // namespace

// IsSceneActive() asks for the scene itself, checkSceneActive() whether its slot is taken by any
// scene: with the game in slot 1 the title gives false for the first and true for the second.
TEST_F(SceneManagerTest, SlotsChangeWhenAskedAndLoadsRunOneAtATime) {
    SceneManager::load(SceneType::title);
    SceneManager::load(SceneType::ui);
    EXPECT_TRUE(SceneManager::IsSceneActive(SceneType::title)) << "the slot table shows the outcome at once";
    frames(6);
    EXPECT_EQ(built, (std::vector<std::string>{"Title", "UI"}));

    SceneManager::load(SceneType::game);  // the title and the game share slot 1
    EXPECT_TRUE(SceneManager::IsSceneActive(SceneType::game));
    EXPECT_FALSE(SceneManager::IsSceneActive(SceneType::title));
    EXPECT_TRUE(SceneManager::checkSceneActive(SceneType::title)) << "slot 1 is taken, by the game";
    frames(6);
    EXPECT_FALSE(loaded("Title"));
    EXPECT_TRUE(loaded("Game") && loaded("UI"));

    SceneManager::load(SceneType::guild_lobby);
    frames(6);
    SceneManager::load(SceneType::starry_coast);  // lobbies share slot 3
    frames(6);
    EXPECT_FALSE(loaded("GuildLobby"));
    EXPECT_TRUE(loaded("StarryCoast"));

    // No frame runs between the two calls; the slot must read empty at once, and the world must
    // end without the scene.
    SceneManager::load(SceneType::Cutscene);
    EXPECT_TRUE(SceneManager::checkSceneActive(SceneType::Cutscene));
    SceneManager::unload(SceneType::Cutscene);
    EXPECT_FALSE(SceneManager::checkSceneActive(SceneType::Cutscene));
    frames(8);
    EXPECT_FALSE(loaded("CutsceneTest"));
    EXPECT_FALSE(SceneManager::onAction());
}

// A repeated request is not dropped as already met: the builder runs a second time, so `built`
// holds the name twice, and the scene is loaded at the end.
TEST_F(SceneManagerTest, LoadingTheSceneThatHoldsItsSlotLoadsItAgain) {
    SceneManager::load(SceneType::combat);
    frames(4);
    SceneManager::load(SceneType::combat);
    frames(6);
    EXPECT_EQ(built, (std::vector<std::string>{"Combat", "Combat"}));
    EXPECT_TRUE(loaded("Combat"));
}

// Each scene taken out, the slot's own or the other one an unload-and-load clears, is followed by the request to let
// go of what nothing uses any more, once its unload is done; a load asks for none.
TEST_F(SceneManagerTest, EveryUnloadedSceneAsksForTheUnusedAssetsToGo) {
    std::vector<std::string> order;
    int listener = engine::Log::listen([&order](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        if (line.starts_with("[SC ")) order.emplace_back(line);
    });
    // The hook and the listener both hold a reference to the local `order`, so both are taken off
    // before the test returns, and the earlier hook is put back.
    auto hook = std::exchange(World::onUnloadUnusedAssets, [&order] { order.push_back("release"); });
    SceneManager::load(SceneType::title);
    SceneManager::load(SceneType::guild_lobby);
    frames(6);
    order.clear();
    SceneManager::load(SceneType::game);
    // Game leaves slot 1 by name, then GuildLobby leaves slot 3 because StarryCoast needs it; with
    // Title before them that makes three releases.
    SceneManager::unloadAndLoad(SceneType::game, SceneType::starry_coast);
    frames(10);
    World::onUnloadUnusedAssets = hook;
    engine::Log::unlisten(listener);
    EXPECT_EQ(order, (std::vector<std::string>{
                         "[SC unload begin] \tTitle", "release", "[SC unload end] \tTitle", "[SC load begin] \tGame",
                         "[SC load end] \tGame", "[SC unload begin] \tGame", "release", "[SC unload end] \tGame",
                         "[SC unload begin] \tGuildLobby", "release", "[SC unload end] \tGuildLobby",
                         "[SC load begin] \tStarryCoast", "[SC load end] \tStarryCoast"}));
}

// Screens narrower than 720:1280 keep a canvas 720 wide, wider ones a canvas 1280 high. 1080x2400
// gives 720 * 2400 / 1080 = 1600 in height, 1536x2048 gives 1280 * 1536 / 2048 = 960 in width and
// scaler 1. The 863 is one below the exact 1080 * 1920 / 2400 = 864, so a change in rounding shows
// up here.
TEST(GameScreenTest, TheCanvasKeepsItsFixedSide) {
    struct Case {
        int w, h, rw, rh;
        float canvasW, canvasH;
        int scaler;
    } cases[] = {{1080, 2400, 863, 1920, 720, 1600, 0},
                 {1080, 1920, 1080, 1920, 720, 1280, 0},
                 {1536, 2048, 1152, 1536, 960, 1280, 1}};
    for (auto& c : cases) {
        GameScreen::initScreen(true, c.w, c.h, 0);
        EXPECT_EQ(GameScreen::resolutionWidth, c.rw) << c.w << "x" << c.h;
        EXPECT_EQ(GameScreen::resolutionHeight, c.rh) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(GameScreen::fixedCanvasWidth, c.canvasW);
        EXPECT_FLOAT_EQ(GameScreen::fixedCanvasHeight, c.canvasH);
        EXPECT_EQ(GameScreen::canvasScalerValue, c.scaler);
    }
    // At start the engine is asked for the picture's size, as the device's screen gives it.
    auto pixels = std::pair(engine::Screen::pixelWidth, engine::Screen::pixelHeight);
    engine::Screen::pixelWidth = 1080;
    engine::Screen::pixelHeight = 2400;
    GameScreen::initScreen(true);
    std::tie(engine::Screen::pixelWidth, engine::Screen::pixelHeight) = pixels;
    EXPECT_EQ(engine::Screen::requestedResolution, (engine::ScreenResolution{863, 1920, true}));
}

// A camera given the canvas's measure shows its height: a hundredth of it, halved.
TEST_F(SceneManagerTest, ACameraTakesItsHalfHeightFromTheCanvas) {
    // A 1080x2400 screen has a canvas 1600 high: 1600 / 100 / 2 = 8.
    GameScreen::initScreen(true, 1080, 2400, 0);
    auto& camera = root->addComponent<engine::Camera>();
    GameScreen::initGameCameraSize(camera);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 8);
    // The measures are static, so a plain 720x1280 screen is left for whatever runs next.
    GameScreen::initScreen(true, 720, 1280, 0);
}

// The start's screen set-up asks for full screen as a phone would have it; on a desktop the window is the game's
// whole screen and stays a window of the phone's shape.
TEST_F(SceneManagerTest, TheScreenSetUpAsksForFullScreenAndKeepsTheDesktopWindow) {
    openScreen();
    auto pixels = std::pair(engine::Screen::pixelWidth, engine::Screen::pixelHeight);
    // The open renderer makes way for one with a real window, since the desktop case cannot be
    // seen headless.
    engine::Renderer::close();
    engine::AppConfig window;
    window.headless = false;
    ASSERT_TRUE(engine::Renderer::open(window));
    GameScreen::initScreen(true);
    EXPECT_TRUE(engine::Screen::requestedResolution.fullScreen);
    EXPECT_LT(engine::Screen::pixelWidth, engine::Screen::pixelHeight) << "a phone's shape";
    engine::Renderer::close();
    std::tie(engine::Screen::pixelWidth, engine::Screen::pixelHeight) = pixels;
    engine::Screen::requestedResolution = {};
}

}  // namespace scene_manager_test
