#include "app/Game.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/RewardReceivers.h"
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/layout/Layouts.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/widgets/Kit.h"
#include "foundation/core/Locale.h"

namespace app {

int Game::main(int argc, char** argv) {
    engine::AppConfig config;
    std::string dataFolder = engine::PreferenceStore::defaultFolder();
    // Screens are layout files read at run time, so an edit shows without a build: from the repository's content
    // folder (beside the build folder) unless told otherwise.
    std::string layouts = (std::filesystem::path(argv[0]).parent_path() / "../../content").lexically_normal().string();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) config.headless = true;
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) dataFolder = argv[++i];
        if (std::strcmp(argv[i], "--exit-after") == 0 && i + 1 < argc) config.exitAfter = std::atof(argv[++i]);
        if (std::strcmp(argv[i], "--layouts") == 0 && i + 1 < argc) layouts = argv[++i];
    }
    if (!engine::Application::start(config)) return 1;
    engine::installWidgets();
    engine::Layouts::setDirectory(layouts);
    engine::Layouts::loadTheme();
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>(dataFolder));
    engine::Device::install(std::make_shared<engine::SystemDevice>());
    installRewardReceivers();
    foundation::Locale::installNumberTexts();
    engine::World::registerScene("Start", [](engine::Scene&) {});
    engine::World::loadSceneSingle("Start");
    engine::Application::run();
    // Saved here rather than at exit, while the log can still report a failure.
    engine::PreferenceStore::current().save();
    engine::PreferenceStore::install(nullptr);
    engine::Application::shutdown();
    return 0;
}

}  // namespace app
