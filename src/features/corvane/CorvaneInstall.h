#pragma once

namespace features {
/// Registers the ship, engine, room, research and component screens, and lends the rooms', trainings' and ships'
/// bonuses to the battle.
void installCorvane();
}  // namespace features
