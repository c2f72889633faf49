#pragma once

namespace features {
/// Registers the arena's screens, rows and battle states.
void installArena();
}  // namespace features
