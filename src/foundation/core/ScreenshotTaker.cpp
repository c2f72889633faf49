#include "foundation/core/ScreenshotTaker.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"

namespace foundation {

std::string ScreenshotTaker::fileName() {
    auto p = TimeControl::deviceNow().parts();
    return fmt::format("Screenshots/{:04}-{:02}-{:02} {:02}.{:02}.{:02}.png", p.year, p.month, p.day, p.hour, p.minute,
                       p.second);
}

void ScreenshotTaker::update() {
    if (!engine::Input::keyPressed(engine::Key::Insert)) return;
    std::error_code ec;
    std::filesystem::create_directories("Screenshots", ec);
    startRoutine(capture(fileName()));
}

// The picture is the frame being made as the key goes down, written once that frame has been drawn; the frame drawn
// before the press would miss what the press's own frame shows.
engine::Routine ScreenshotTaker::capture(std::string file) {
    co_await engine::endOfFrame();
    if (!engine::Renderer::capture(file)) Log::w("[ScreenshotTaker] the screen could not be saved as " + file);
}

}  // namespace foundation
