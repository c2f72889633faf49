#include "app/Game.h"

// The developer build: the same game under the developer profile, which adds the test scenes and their switches.
int main(int argc, char** argv) { return app::Game::main(argc, argv, "dev"); }
