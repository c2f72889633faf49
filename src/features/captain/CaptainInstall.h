#pragma once

namespace features {
/// Registers the captain's screens, their slots and the captain battles' states.
void installCaptain();
}  // namespace features
