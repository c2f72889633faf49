#include "foundation/core/ScreenshotUtil.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/render/Renderer.h"
#include "engine/routines/Routine.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"

namespace foundation {

namespace {
// The picture is the frame being made when it is asked for, so it is written once that frame has been drawn.
engine::Routine writeAtFrameEnd(std::string path) {
    co_await engine::endOfFrame();
    if (!engine::Renderer::capture(path)) Log::w("[ScreenshotUtil] the screen could not be saved as " + path);
}
}  // namespace

std::string ScreenshotUtil::TakeScreenshot() {
    auto p = TimeControl::deviceNow().parts();
    // The game's data folder is where its preferences live: the one it was started with, else the default one.
    const std::string& store = engine::PreferenceStore::current().path();
    std::string folder =
        store.empty() ? engine::PreferenceStore::defaultFolder() : std::filesystem::path(store).parent_path().string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string path = fmt::format("{}/screenshot_{:04}-{:02}-{:02}_{:02}-{:02}-{:02}_1.png", folder, p.year, p.month,
                                   p.day, p.hour, p.minute, p.second);
    engine::Routines::start(nullptr, writeAtFrameEnd(path));
    return path;
}

}  // namespace foundation
