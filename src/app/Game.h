#pragma once
#include <memory>
#include <string>

#include "engine/app/Application.h"

namespace engine {
class HttpClient;
class Clock;
}  // namespace engine

namespace app {

/// How the program is started: from the command line, or by the driver and the journey tests in process.
struct GameOptions {
    engine::AppConfig app;
    /// The folder of the preference store; empty: the user's data folder.
    std::string dataFolder;
    /// The configuration file with the servers' addresses and keys (`--config`).
    std::string configPath;
    /// The asset package (`--package`).
    std::string packageDir;
    /// The folder that screen layouts are read from (`--layouts`); empty: the package's.
    std::string layoutsDir;
    /// Show only the texts packed with the client (`--texts packaged`).
    bool packagedTextsOnly = false;
    /// Replacements for the network and the clock; null keeps the real ones.
    std::shared_ptr<engine::HttpClient> http;
    std::shared_ptr<engine::Clock> clock;
    /// The seed of the game's random streams; 0 takes one from the clock.
    uint64_t seed = 0;
    /// The build profile: "live" for the shipped program, another for the developer program. No option of the
    /// command line sets it.
    std::string profile = "live";
};

/// The program: reads the command line, starts the engine, installs every feature in order and loads the start
/// scene. The driver uses `boot` and `shutdown` around its own frames.
class Game {
public:
    static int main(int argc, char** argv, const char* profile = "live");
    /// Reads the command line. False, after a line that says why, on a bad option.
    static bool parse(int argc, char** argv, GameOptions& options);
    /// Starts everything and loads the start scene; frames are the caller's. False when the engine cannot start.
    static bool boot(const GameOptions& options);
    /// Saves the store and closes the engine.
    static void shutdown();
    static const GameOptions& options();
};

}  // namespace app
