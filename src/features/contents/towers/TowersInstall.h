#pragma once

namespace features {
/// Registers the towers' screens, their rows and the towers' battle modes.
void installTowers();
}  // namespace features
