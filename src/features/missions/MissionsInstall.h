#pragma once

namespace features {
/// Connects the missions to the screen framework (guide arrow, toasts) and registers their screens and slots.
void installMissions();
}  // namespace features
