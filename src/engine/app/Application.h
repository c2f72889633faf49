#pragma once
#include <functional>
#include <string>

namespace engine {

/// How the program was asked to run.
struct AppConfig {
    std::string title = "Corvane";
    int designWidth = 720;
    int designHeight = 1280;
    /// No window: the "dummy" video driver and no sound device. Used by tests, the driver and the gallery.
    bool headless = false;
    /// Run frames back to back without sleeping (game time still moves by whole frames).
    bool fast = false;
    /// Above 0: quit by itself after that many real seconds (unattended runs).
    double exitAfter = 0;
};

/// The window, the frame loop and the platform events. It keeps running while the window is out of focus, sleeps
/// between frames to hold the target rate, feeds the pointer, keys and text to Input at the start of each frame, and
/// maps the window's events to focus, pause and quit.
class Application {
public:
    /// Opens the window (or the headless surface). False, with a line that says why, when that fails.
    static bool start(const AppConfig& config);
    /// Runs frames until `quit` is called or the window is closed.
    static void run();
    /// Runs exactly one frame of `delta` seconds; for tests and the driver.
    static void frame(double delta);
    static void quit();
    static bool quitting();
    static void shutdown();
    static const AppConfig& config();
    /// Whether a real display is in use.
    static bool hasDisplay();
};

}  // namespace engine
