#pragma once
#include <string>

namespace foundation {

/// A picture of the screen for sharing: the frame being made, as a PNG in the game's data folder.
class ScreenshotUtil {
public:
    /// The file's path, "screenshot_<date>_<time>_1.png" in the data folder. The file is written when the frame ends
    /// (a failed write says so in the log).
    static std::string TakeScreenshot();
};

}  // namespace foundation
