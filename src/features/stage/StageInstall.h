#pragma once

namespace stage {

/// Registers the main stage's screens.
void install();

}  // namespace stage
