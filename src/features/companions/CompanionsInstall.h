#pragma once

namespace features {
/// Registers the familiar and pet screens, their slots and the pet dungeon's battle modes.
void installCompanions();
}  // namespace features
