#pragma once
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"

namespace features {

/// The dungeon fights' speed button: double or normal time, while a fight plays.
inline void applyDungeonFightSpeed(bool fast) {
    if (CombatMain::isPlaying()) engine::Time::timeScale = fast ? 2.0f : 1.0f;
}

}  // namespace features
