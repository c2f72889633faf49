#pragma once

namespace features {

/// Registers the player's screens and slots; called once at start.
void installPlayer();

}  // namespace features
