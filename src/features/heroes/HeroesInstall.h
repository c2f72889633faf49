#pragma once

namespace features {
/// Registers the hero screens and their cards.
void installHeroes();
}  // namespace features
