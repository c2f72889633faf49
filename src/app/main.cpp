/*
 * Runs the game without naming a profile and returns its exit status.
 */
#include "app/Game.h"

int main(int argc, char** argv) { return app::Game::main(argc, argv); }
