#pragma once
#include "features/battle/battle/units/CombatUnit.h"

namespace features {

/// A monster of the main stage. It never attacks; its death plays out on its figure before its side counts it.
class StageMonsterUnit : public CombatUnit {
public:
    void DoDie() override;
};

/// The boss of a boss stage. Its death stops play, and only the end of its death clip ends the battle.
class StageBossUnit : public CombatUnit {
public:
    void DoDie() override;
};

}  // namespace features
