#pragma once

namespace features {

/// Names the world's layers and sorting layers that battles draw on and clears the battle's pools when its scene
/// goes; called once at start.
void installBattleView();
/// Empties the pools of figures, numbers, shots, drops and skeletal effects: the battle scene is going.
void ClearBattlePools();

}  // namespace features
