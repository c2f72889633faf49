#pragma once

namespace features {

/// While one lives, each unit's full health is summed from its buffs and its group's auras once, at its first ask,
/// and given again from there. For a screen that reads one unit's bars several times in one update and changes
/// nothing of the battle meanwhile; a stat block changed meanwhile forgets what it held. An ask made while an aura
/// answers is never held: its sum leaves that aura out.
class HeldFullHealth {
public:
    HeldFullHealth();
    ~HeldFullHealth();
    HeldFullHealth(const HeldFullHealth&) = delete;
    HeldFullHealth& operator=(const HeldFullHealth&) = delete;
};

/// How many auras are working out their answer now, one inside another; kept by the auras.
int aurasAnswering();

}  // namespace features
