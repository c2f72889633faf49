#include "foundation/core/ScreenshotUtil.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/render/Renderer.h"
#include "engine/storage/PreferenceStore.h"
#include "foundation/core/TimeControl.h"

namespace foundation {

std::string ScreenshotUtil::TakeScreenshot() {
    auto p = TimeControl::deviceNow().parts();
    std::string folder = engine::PreferenceStore::defaultFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string path = fmt::format("{}/screenshot_{:04}-{:02}-{:02}_{:02}-{:02}-{:02}_1.png", folder, p.year, p.month,
                                   p.day, p.hour, p.minute, p.second);
    return engine::Renderer::capture(path) ? path : "";
}

}  // namespace foundation
