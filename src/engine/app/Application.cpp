/*
 * Runs the program around the game world: it opens the platform, drives the frames and turns
 * window events into engine input and broadcasts. `start` brings up SDL, the renderer and then
 * sound, and leaves an input hook with World that drains the SDL queue. `run` measures the time
 * between frames and passes it through `frame` to World until the quit flag is set. That flag, the
 * configuration and the started mark sit in one shared state, which `shutdown` checks so that it
 * takes down only what a successful `start` set up.
 */
#include "engine/app/Application.h"

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
// One instance serves the whole program. Before `start` it holds the default configuration, which
// is what `Application::config` then returns.
struct AppState {
    AppConfig config;
    bool started = false;
    // Tested by `run` between frames only, so a quit raised in the middle of a frame lets that
    // frame finish.
    bool quit = false;
    bool display = false;
};
AppState& appState() {
    static AppState s;
    return s;
}

// Keys without a case here become `Key::None`, which `pump` drops. Typed characters do not depend
// on this table, as they arrive as text events.
Key keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        case SDLK_m:
            return Key::M;
        case SDLK_h:
            return Key::H;
        default:
            // The digit key codes follow one another, so the distance from `SDLK_0` picks the key:
            // `SDLK_7` gives `Digit0` + 7. This needs the ten digits of `Key` to stay consecutive
            // and in order.
            if (code >= SDLK_0 && code <= SDLK_9)
                return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
            return Key::None;
    }
}

/// Design units one notch of the wheel scrolls.
constexpr float kWheelStep = 60;

/// A pointer position the platform gives in window points, in design units.
Vec2 designAt(int x, int y) {
    // Window points are scaled to pixels first, because on a dense display they differ: with 2
    // pixels per point, the point (100, 50) goes to `toDesign` as (200, 100).
    return Screen::toDesign(Vec2{static_cast<float>(x), static_cast<float>(y)} * Screen::pixelsPerPoint);
}

void pump() {
    using Raw = Input::Raw;
    SDL_Event e;
    // Empties the queue completely, so several events of one kind within a frame are all passed
    // on, in the order they came.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Application::quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                Input::queue({e.type == SDL_MOUSEBUTTONDOWN ? Raw::Kind::PointerDown : Raw::Kind::PointerUp,
                              designAt(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                Input::queue({Raw::Kind::PointerMove, designAt(e.motion.x, e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions come as fractions of the window.
                int w = 0, h = 0;
                // A finger at 0.5 in a window 400 points wide is at point 200, which `designAt`
                // then converts like a mouse position. If the window is not found the size stays 0
                // and the position becomes point (0, 0).
                if (SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(window, &w, &h);
                Raw r{e.type == SDL_FINGERDOWN ? Raw::Kind::TouchDown
                      : e.type == SDL_FINGERUP ? Raw::Kind::TouchUp
                                               : Raw::Kind::TouchMove,
                      designAt(static_cast<int>(e.tfinger.x * static_cast<float>(w)),
                               static_cast<int>(e.tfinger.y * static_cast<float>(h)))};
                r.fingerId = static_cast<int>(e.tfinger.fingerId);
                Input::queue(r);
                break;
            }
            case SDL_MOUSEWHEEL:
                // The precise amount keeps parts of a notch from smooth wheels and touchpads: half
                // a notch scrolls 30 design units.
                Input::queue({Raw::Kind::Wheel, {}, e.wheel.preciseY * kWheelStep});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key k = keyOf(e.key.keysym.sym);
                // Holding Escape, or the back key that maps to it, counts as one press. Other keys
                // let their repeats through, marked by a 1 in the amount, so a held Backspace can
                // go on deleting.
                if (k == Key::None || (e.key.repeat && k == Key::Escape)) break;
                Input::queue(
                    {e.type == SDL_KEYDOWN ? Raw::Kind::KeyDown : Raw::Kind::KeyUp, {}, e.key.repeat ? 1.f : 0.f, k});
                break;
            }
            case SDL_TEXTINPUT:
                Input::queue({Raw::Kind::Text, {}, 0, Key::None, e.text.text});
                break;
            case SDL_TEXTEDITING:
                // Text still being composed in an input method; the finished text comes separately
                // as `SDL_TEXTINPUT`.
                Input::queue({Raw::Kind::Composition, {}, 0, Key::None, e.edit.text});
                break;
            case SDL_AUDIODEVICEADDED:
            case SDL_AUDIODEVICEREMOVED:
                // Microphones and other recording devices raise the same events and are left out.
                if (!e.adevice.iscapture) Audio::outputChanged(e.type == SDL_AUDIODEVICEREMOVED);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                World::broadcastPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                World::broadcastPause(false);
                break;
            case SDL_WINDOWEVENT:
                // Losing focus is broadcast as focus alone; minimizing is what counts as a pause,
                // the same one that going to the background sends.
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        World::broadcastFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        World::broadcastFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        World::broadcastPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        World::broadcastPause(false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}
}  // namespace

bool Application::start(const AppConfig& config) {
    appState().config = config;
    // Hints such as the video driver must be set before `SDL_Init`, which chooses the driver.
    if (config.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The game keeps running, and the window stays, when it loses focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Audio is left out of this call on purpose of order: `Audio::open` starts that subsystem
    // itself later, so a missing sound device cannot make the start fail.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        if (!config.headless)
            Log::e("[Application] no display could be opened ({}). Set DISPLAY, or run the tests with ./test",
                   SDL_GetError());
        else
            Log::e("[Application] video start failed: {}", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!config.headless && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        // SDL falls back to a driver that shows nothing; a player would see no window at all.
        Log::e(
            "[Application] no display could be opened (only the {} video driver is available). Set DISPLAY, or "
            "run the tests with ./test",
            driver);
        SDL_Quit();
        return false;
    }
    SDL_StopTextInput();  // text input is on only while a field has focus
    appState().display = !config.headless;
    appState().started = true;
    // Cleared so that a start after an earlier quit does not end `run` before its first frame.
    appState().quit = false;
    if (!Renderer::open(config)) {
        SDL_Quit();
        appState().started = false;
        return false;
    }
    // Sound is optional: without a device (or headless) the game runs silent.
    Audio::open(!config.headless);
    // Events are queued before `Input::beginFrame` is called, so whatever arrived since the last
    // frame is already waiting for it. The hook reads the stored configuration, not the caller's
    // `config`, which may be gone by then.
    World::onInput = [] {
        pump();
        Input::beginFrame();
        double limit = appState().config.exitAfter;
        if (limit > 0 && Time::unscaledTime >= limit) quit();
    };
    return true;
}

// `run` and outside callers share this path, so a frame stepped by hand does the same work as one
// from the loop.
void Application::frame(double delta) { World::step(delta); }

void Application::run() {
    auto& clock = Clock::current();
    double last = clock.monotonic();
    while (!appState().quit) {
        double now = clock.monotonic();
        // Measured from one frame's start to the next, so it includes the sleep of the previous
        // frame, even when that sleep ran over. The first delta is close to 0.
        double delta = now - last;
        last = now;
        // In fast mode game time ignores the clock: at a target of 60 each frame moves by 1/60 s
        // however quickly it was computed.
        frame(appState().config.fast ? 1.0 / Time::targetFrameRate : delta);
        if (appState().config.fast) continue;
        // At a target of 60 the budget is about 16.7 ms; a frame that took 5 ms sleeps for about
        // 11.7 ms. A frame over budget does not sleep, and its extra time shows up in the next
        // delta. A target below 1 counts as 1 here, which keeps the division valid.
        double budget = 1.0 / std::max(1, Time::targetFrameRate);
        double spent = clock.monotonic() - now;
        if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
    }
    // Sent once, after the last frame has ended, while the renderer and sound are still open.
    World::broadcastQuit();
}

void Application::quit() { appState().quit = true; }
bool Application::quitting() { return appState().quit; }
const AppConfig& Application::config() { return appState().config; }
bool Application::hasDisplay() { return appState().display; }

void Application::shutdown() {
    // Makes a second call, or a call after a failed start, do nothing.
    if (!appState().started) return;
    Audio::close();
    Renderer::close();
    // Removed so that a later world step does not poll SDL after it has been closed.
    World::onInput = nullptr;
    SDL_Quit();
    appState().started = false;
}

}  // namespace engine
