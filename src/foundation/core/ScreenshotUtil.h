#pragma once
#include <string>

namespace foundation {

/// A picture of the screen for sharing: the last drawn frame as a PNG in the game's data folder.
class ScreenshotUtil {
public:
    /// The file's path, "screenshot_<date>_<time>_1.png" in the data folder; empty when it could not be written.
    static std::string TakeScreenshot();
};

}  // namespace foundation
