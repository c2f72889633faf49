#pragma once

namespace features {
/// Connects the farm's tables to the reward texts that name dress-up looks.
void installFarm();
}  // namespace features
