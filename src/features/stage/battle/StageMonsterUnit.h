#pragma once
#include "features/battle/battle/units/CombatUnit.h"

namespace features {

/// A monster of the main stage. It never attacks; its death plays out on its figure before its side counts it.
class StageMonsterUnit : public CombatUnit {
public:
    void DoDie() override;
};

/// The boss of a boss stage (and every boss-type unit). Its hits are those of any unit; its death stops play,
/// bursts at each explosion of its fall, and only the end of the fall ends the battle.
class StageBossUnit : public CombatUnit {
public:
    void DoDie() override;
    /// An explosion of the fall: a large burst at the boss's hit point.
    void PlayBomb();
    /// The end of the fall: the toast and a last burst at its centre, the view back on the stage, play on, and
    /// the side counts the boss as fallen.
    void DeadEnd();

private:
    bool _deadEnded = false;
};

}  // namespace features
