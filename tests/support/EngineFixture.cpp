#include "support/EngineFixture.h"

#include <cstdlib>
#include <string>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Kit.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TextResources.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIInstall.h"
#include "foundation/ui/UIManager.h"

namespace testing_support {

namespace {
/// What one test leaves in the process and the next must not find: the screens of its world (the screen table
/// would still point at them), its texts, and the player of its session.
void forgetTheLastTest() {
    UIManager::reset();
    foundation::Locale::clear();
    features::PlayerDataSet::ClearSessionPlayerForAccountSwitch();
}
}  // namespace

void EngineTest::SetUp() {
    _textRoot = foundation::TextResources::root();
    engine::World::reset();
    forgetTheLastTest();
    engine::World::registerScene("Test", [](engine::Scene&) {});
    engine::World::loadSceneSingle("Test");
    engine::Input::reset();
    engine::World::onInput = [] { engine::Input::beginFrame(); };
    engine::World::onRender = nullptr;
    _listener = engine::Log::listen([this](engine::LogLevel level, std::string_view line) {
        if (foundation::Log::severity(level, line) == engine::LogLevel::Error && !isAdvertisingIdRecord(line))
            _errors.emplace_back(foundation::Log::plain(line));
    });
}

void EngineTest::TearDown() {
    engine::World::reset();
    // Each test is a session of its own: what the game forgets of a player when a session ends (the player, their
    // bonuses, the islands and ship states) goes here too, so no test meets the player of the one before.
    forgetTheLastTest();
    // A test's transport hooks may hold the test (its fixture or its locals): none outlives it. Nor do its sites:
    // a screen that asks the servers only when it has a site to ask would send in the next test what it keeps to
    // itself alone.
    foundation::Comm::hooks() = {};
    foundation::Comm::reset();
    foundation::TextResources::setRoot(_textRoot);
    engine::Log::unlisten(_listener);
    if (!_errorsExpected)
        for (auto& e : _errors) ADD_FAILURE() << "unexpected error line: " << e;
}

void EngineTest::openScreen() {
    if (!engine::Renderer::isOpen()) {
        engine::AppConfig config;
        config.headless = true;
        ASSERT_TRUE(engine::Application::start(config));
    }
    engine::World::onRender = [] { engine::Renderer::renderFrame(); };
}

void loadRepositoryLayouts() {
    const char* repo = std::getenv("CORVANE_ROOT");
    engine::Layouts::setDirectory(std::string(repo ? repo : ".") + "/content");
    engine::Layouts::loadTheme();
}

engine::SpriteRef anySprite(std::string_view name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::string(name);
    sprite->region = {0, 0, 8, 8};
    return sprite;
}

std::shared_ptr<engine::GameObject> makeUiCanvas() {
    auto ui = engine::GameObject::create("UI");
    ui->addComponent<engine::RectTransform>().stretch();
    ui->addComponent<engine::Canvas>();
    return ui;
}

void EngineTest::installKit() {
    engine::installWidgets();
    loadRepositoryLayouts();
    ui::install();
}

void EngineTest::frames(int count, double delta) {
    for (int i = 0; i < count; ++i) engine::World::step(delta);
}

bool isAdvertisingIdRecord(std::string_view line) {
    line = foundation::Log::plain(line);
    return line.starts_with("advertisingId ") && line != "advertisingId error";
}

std::vector<std::string> EngineTest::takeErrors() { return std::exchange(_errors, {}); }

void LayoutCanvasTest::SetUp() {
    EngineTest::SetUp();
    engine::installWidgets();
    installScreens();
    engine::Sprites::setResolver(anySprite);
    loadRepositoryLayouts();
    host = makeUiCanvas();
}

void LayoutCanvasTest::TearDown() {
    host.reset();
    engine::Sprites::setResolver(nullptr);
    EngineTest::TearDown();
}

}  // namespace testing_support
