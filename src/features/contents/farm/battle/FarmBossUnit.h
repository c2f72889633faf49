#pragma once
#include "features/battle/battle/units/LevelingBossUnit.h"

namespace features {

class WastelandBossController;

/// The farm boss. Damage never kills it: each time the damage total passes its level's bar it rises a level, hits
/// harder and may lend the clock bonus time. At the stage's highest level an emptied bar clears the battle.
class FarmBossUnit : public LevelingBossUnit {
public:
    /// Gives up after this many level raises in one hit.
    static constexpr int kLevelGuard = 10000;

    FarmBossUnit();
    void SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) override;
    /// The highest level (0: none; the battle then ends only on time or a fallen party).
    void SetMonsterLevelMax(int cap);
    int MonsterLevelMax() const { return _monsterLevelMax; }
    bool ClearTriggered() const { return _clearTriggered; }
    /// Takes the view's controller when the figure has a boss controller.
    void InitBossAnim();
    bool TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool addHitCount) override;
    void DoNormalAttack() override;
    void DoDie() override;
    void UpdateLevel();
    void TryClearIfReachedMaxLevel();

    WastelandBossController* bossAnimController = nullptr;

private:
    int _monsterLevelMax = 0;
    bool _clearTriggered = false;
};

}  // namespace features
