#pragma once

namespace features {

/// Registers the gear screens and connects the role enchant and the equipment to the shared stat and reward hooks.
void installGear();

}  // namespace features
