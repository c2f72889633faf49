#include "engine/app/Application.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
struct AppState {
    AppConfig config;
    bool started = false;
    bool quit = false;
    bool display = false;
};
AppState& A() {
    static AppState s;
    return s;
}
}  // namespace

bool Application::start(const AppConfig& config) {
    A().config = config;
    if (config.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        if (!config.headless)
            Log::e("[Application] no display could be opened ({}). Set DISPLAY, or run the tests with ./test",
                   SDL_GetError());
        else
            Log::e("[Application] video start failed: {}", SDL_GetError());
        return false;
    }
    A().display = !config.headless;
    A().started = true;
    A().quit = false;
    return true;
}

void Application::frame(double delta) { World::step(delta); }

void Application::run() {
    auto& clock = Clock::current();
    double last = clock.monotonic();
    while (!A().quit) {
        double now = clock.monotonic();
        double delta = now - last;
        last = now;
        frame(A().config.fast ? 1.0 / Time::targetFrameRate : delta);
        if (A().config.fast) continue;
        double budget = 1.0 / std::max(1, Time::targetFrameRate);
        double spent = clock.monotonic() - now;
        if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
    }
    World::broadcastQuit();
}

void Application::quit() { A().quit = true; }
bool Application::quitting() { return A().quit; }
const AppConfig& Application::config() { return A().config; }
bool Application::hasDisplay() { return A().display; }

void Application::shutdown() {
    if (!A().started) return;
    SDL_Quit();
    A().started = false;
}

}  // namespace engine
