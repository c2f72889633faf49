#pragma once

namespace features {

/// Registers the abyss's screens and battle states and lends the shared reward code its rune rows.
void installAbyss();

}  // namespace features
