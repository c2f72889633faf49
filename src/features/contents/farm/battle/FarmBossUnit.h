#pragma once
#include "features/contents/lobby/LevelBossFight.h"

namespace features {

class WastelandBossController;

/// The farm boss. Damage never kills it: each time the damage total passes its level's bar it rises a level, hits
/// harder and may lend the clock bonus time. At the stage's highest level an emptied bar clears the battle.
class FarmBossUnit : public DamageClimbBossUnit {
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
    /// A hit after the clear changes nothing; any other is taken as by every climbing boss, then the clear is tested.
    bool TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool addHitCount) override;
    void DoDie() override;
    void UpdateLevel() override;
    void TryClearIfReachedMaxLevel();

    WastelandBossController* bossAnimController = nullptr;

protected:
    BBNumber LevelBlow() const override;

private:
    int _monsterLevelMax = 0;
    bool _clearTriggered = false;
};

}  // namespace features
