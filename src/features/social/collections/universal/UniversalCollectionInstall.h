#pragma once

namespace features {

/// Registers the universal collection's screens and the sample parameters the tools open them with.
void installUniversalCollection();

}  // namespace features
