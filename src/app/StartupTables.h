#pragma once

namespace app {

/// Fills the login's table of static-table initialisers, one row per table key in the order of the game server.
void installModelInitializers();
/// Fills the login's ordered steps that apply "player/main" to the data sets.
void installPlayerMainRows();

}  // namespace app
