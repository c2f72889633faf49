#include "features/battle/battle/units/LevelingBossUnit.h"

#include <algorithm>

namespace features {

void LevelingBossUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    CombatUnit::SetUnitInfo(group, std::move(info));
    SetBossHp(bossBaseHp);
}

BBNumber LevelingBossUnit::GetStat(foundation::StatType t) {
    if (t == foundation::StatType::MaxHp) return nextLevelDmg;
    return CombatUnit::GetStat(t);
}

BBNumber LevelingBossUnit::GetCurLeftHp() const {
    BBNumber left = nextLevelDmg - (totalDmg - prevTotalDmg);
    return left > BBNumber::Zero ? left : BBNumber::Zero;
}

float LevelingBossUnit::GetRemainHpRatio() const {
    if (nextLevelDmg <= BBNumber::Zero) return 0;
    float r = 1 - static_cast<float>((totalDmg - prevTotalDmg) / nextLevelDmg);
    return std::clamp(r, 0.0f, 1.0f);
}

}  // namespace features
