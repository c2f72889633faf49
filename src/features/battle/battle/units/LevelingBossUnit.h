#pragma once
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/CombatUnit.h"

namespace features {

/// Base of the content bosses whose level rises with the damage they take: it reports the current level's health
/// as its maximum and gives what is left of that level. Each content's boss supplies its own level rule.
class LevelingBossUnit : public CombatUnit {
public:
    BBNumber bossBaseHp = BBNumber::Zero;
    BBNumber bossBaseAtk = BBNumber::Zero;
    int curLevel = 0;
    BBNumber totalDmg = BBNumber::Zero;
    BBNumber maximumDmg = BBNumber::Zero;
    BBNumber prevTotalDmg = BBNumber::Zero;
    BBNumber nextLevelDmg = BBNumber::Zero;

    void SetUnitInfo(CombatGroup* group, UnitInfoRef info) override;
    BBNumber GetStat(foundation::StatType t) override;
    virtual void SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) { bossBaseHp = hp, bossBaseAtk = atk; }
    BBNumber GetCurLeftHp() const;
    float GetRemainHpRatio() const;
};

/// A levelling boss's blow: the boss's level sets the base amount in place of its attack stat, and the damage
/// formula (crit, element, the target's defence) still runs on it, as on every blow.
class LevelAttackInfo : public CombatAttackInfo {
public:
    LevelAttackInfo(CombatUnit& a, CombatUnit& t, const BBNumber& amount)
        : CombatAttackInfo(a, t, SkillEffectType::Attack, BBNumber(1), false) {
        actionAmount = amount;
    }
};

}  // namespace features
