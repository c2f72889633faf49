/*
 * Each read goes to its hook when one is set and otherwise falls back to engine time or speed 1.
 */
#include "features/battle/view/BattleViewClock.h"

#include "engine/scene/Time.h"

namespace features {

float BattleViewClock::gameDeltaTime() { return deltaHook ? deltaHook() : engine::Time::deltaTime; }
double BattleViewClock::gameTime() { return timeHook ? timeHook() : engine::Time::time; }
float BattleViewClock::corvaneSpeed() { return corvaneSpeedHook ? corvaneSpeedHook() : 1.f; }

}  // namespace features
