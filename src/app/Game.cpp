#include "app/Game.h"

#include <cstdlib>
#include <cstring>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace app {

int Game::main(int argc, char** argv) {
    engine::AppConfig config;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) config.headless = true;
        if (std::strcmp(argv[i], "--exit-after") == 0 && i + 1 < argc) config.exitAfter = std::atof(argv[++i]);
    }
    if (!engine::Application::start(config)) return 1;
    engine::World::registerScene("Start", [](engine::Scene&) {});
    engine::World::loadSceneSingle("Start");
    engine::Application::run();
    engine::Application::shutdown();
    return 0;
}

}  // namespace app
