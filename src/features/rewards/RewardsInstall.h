#pragma once

namespace features {
/// Registers the reward, box, recruitment and purchase screens and their slots.
void installRewards();
}  // namespace features
