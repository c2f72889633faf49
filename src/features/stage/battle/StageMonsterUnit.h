#pragma once
#include "features/battle/battle/units/CombatUnit.h"

namespace features {

/// A monster of the main stage. It never attacks; it falls at once, in a burst where it stood, and its side counts
/// it straight away.
class StageMonsterUnit : public CombatUnit {
public:
    void DoDie() override;
    /// The fall: no death clip, a burst and a bang at the figure's centre, the win's toast there, the view back on
    /// the stage, and the side's count.
    void playDie();
};

/// The boss of a boss stage (and every boss-type unit). Its hits are those of any unit; its death stops play,
/// bursts at each explosion of its fall, and only the end of the fall ends the battle.
class StageBossUnit : public CombatUnit {
public:
    /// A killing hit starts the fall; any other hit shakes the figure, never with the heavy-hit clip.
    void AfterTakeDamage(bool isDead, const BBNumber& damage) override;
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
