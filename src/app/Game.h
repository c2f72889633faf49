#pragma once

namespace app {

/// The program: reads the command line, starts the engine, installs every feature in order and runs the start
/// scene.
class Game {
public:
    static int main(int argc, char** argv);
};

}  // namespace app
