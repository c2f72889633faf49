#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Graphic;
struct AppConfig;

/// A picture size in pixels, and whether it is to fill the screen.
struct ScreenResolution {
    int width = 0, height = 0;
    bool fullScreen = false;
    bool operator==(const ScreenResolution&) const = default;
};

/// The size of the screen: the 720 x 1280 design units scaled to fit the window with the aspect kept (the rest is
/// letterboxed), and the conversions between window pixels and design units.
struct Screen {
    static inline int pixelWidth = 720;
    static inline int pixelHeight = 1280;
    static constexpr float designWidth = 720;
    static constexpr float designHeight = 1280;
    /// Drawing pixels per window point (above 1 on a high-density display, where the platform reports the pointer
    /// in points).
    static inline float pixelsPerPoint = 1;
    /// Window pixels per design unit.
    static float scale();
    /// The drawn area of the window in pixels (x, y from the top-left).
    static Rect viewport();
    /// The picture's size in pixels that the game asked for, full screen or in a window. The window takes that size
    /// (in its pixels) and stays a resizable window either way: on a desktop the window is the game's whole screen.
    /// A run without a display keeps drawing its image at the design's size.
    static void setResolution(int width, int height, bool fullScreen);
    static inline ScreenResolution requestedResolution;
    /// Keeps the display from dimming or sleeping while the game runs.
    static void neverSleep();
    /// The part of the screen free of notches and rounded corners, in design units; the whole screen here.
    static Rect safeArea() { return {0, 0, designWidth, designHeight}; }
    /// Window pixels (y down) to design units (y up), and back.
    static Vec2 toDesign(Vec2 pixel);
    static Vec2 toPixels(Vec2 design);
};

/// Draws the loaded scenes every frame in scene and hierarchy order: world objects through the main camera, objects
/// under a canvas in design units. It draws into a window, or with no display into an image of its own (the same
/// pictures), and can write the last frame to a PNG file.
class Renderer {
public:
    /// Opens the window, or the off-screen image when headless, and hooks the frame's drawing. False, with a log
    /// line that says why, when that fails.
    static bool open(const AppConfig& config);
    static void close();
    static bool isOpen();

    /// Collects the frame's triangles from the world; what the renderer does each frame before presenting.
    static void collect(DrawList& list);
    /// Collects, draws and presents one frame.
    static void renderFrame();
    /// The triangles of the last frame.
    static const DrawList& lastFrame();

    /// The graphics that a pointer at `designPoint` hits, topmost first, as the last frame drew them. Graphics
    /// below a group that does not block raycasts, or clipped away at that point, are left out.
    static std::vector<Graphic*> hitsAt(Vec2 designPoint);
    /// The topmost graphic at that point, or null.
    static Graphic* topmostAt(Vec2 designPoint);

    /// Writes the last drawn frame to a PNG file; false with an error line when it cannot.
    static bool capture(const std::string& path);
    /// The last drawn frame as RGBA pixels, rows from the top (for tests and screenshots).
    static std::vector<uint8_t> readPixels(int& width, int& height);
    /// Writes RGBA pixels (rows from the top) as a PNG file; false with an error line when it cannot.
    static bool writePng(const std::string& path, std::span<const uint8_t> rgba, int width, int height);
    /// Writes the last drawn frame as an opaque PNG (red, green and blue, no alpha channel), the form a player's own
    /// screenshot takes. It logs nothing: a failure comes back in `failure` for the caller to report as it sees fit.
    static bool captureOpaque(const std::string& path, std::string& failure);

    /// False: frames are collected (what is where, for taps) but not turned into pixels; a capture draws the last
    /// frame on demand. The driver runs this way, as fast as it can.
    static inline bool rasterize = true;
    /// The colour of the letterbox and of what nothing covers.
    static inline Color clearColor = Color::hex(0x0e1326);
    /// Run before each frame is collected: the UI layout places what moved, so nothing is drawn where it was.
    static inline std::function<void()> beforeCollect;

    /// The software renderer keeps its copies of pictures in the process's memory. Of a picture whose sides are
    /// powers of two and at least this many pixels (a packed page, a shared page of texts) it holds only the parts
    /// that frames draw, in tiles; 0 holds every picture whole, as a graphics card's renderer does.
    static inline int softwarePartsFrom = 512;
    /// What the renderer's copies of pictures take now, in bytes.
    static size_t heldPictureBytes();
};

}  // namespace engine
