#pragma once

namespace features {

/// Registers the relic screens and what the gallery opens them with.
void installStarryCoast();

}  // namespace features
