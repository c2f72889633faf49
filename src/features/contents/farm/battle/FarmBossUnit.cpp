// The farm boss: its level climbs with the damage taken, its hit follows its level, and its fall plays out on its
// figure before the side counts it.
#include "features/contents/farm/battle/FarmBossUnit.h"

#include <algorithm>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/contents/dungeons/battle/CombatWastelandStates.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/lobby/LevelBossFight.h"

namespace features {

FarmBossUnit::FarmBossUnit() {
    curLevel = 1;
    prevTotalDmg = BBNumber::Zero;
    bossBaseHp = BBNumber(3000);
    bossBaseAtk = BBNumber(300);
    nextLevelDmg = FarmDataSet::GetFarmBossHp(bossBaseHp, 1);
}

// The bar is set for level 1 whatever curLevel holds, so call this before the first hit.
void FarmBossUnit::SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) {
    LevelingBossUnit::SetBossBaseStat(hp, atk);
    nextLevelDmg = FarmDataSet::GetFarmBossHp(hp, 1);
}

void FarmBossUnit::SetMonsterLevelMax(int cap) {
    // A negative cap becomes 0, which both level checks read as no cap. Setting a cap also arms
    // the clear again.
    _monsterLevelMax = std::max(0, cap);
    _clearTriggered = false;
}

void FarmBossUnit::InitBossAnim() {
    // The figure plays through the golem's controller (asleep, waking, switched off); a figure made without it
    // leaves the boss with the clips every figure has.
    auto* view = unitView ? FigureProvider::ViewOf(unitView.get()) : nullptr;
    bossAnimController = view ? dynamic_cast<WastelandBossController*>(view->controller()) : nullptr;
}

bool FarmBossUnit::TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool addHitCount) {
    if (!CombatMain::isPlaying() || !IsAlive() || _clearTriggered) return false;
    DamageClimbBossUnit::TakeDmgAndCheckDie(attacker, damage, addHitCount);
    TryClearIfReachedMaxLevel();
    // A death is not reported even when the last bar empties; the battle ends through
    // StageClearProc instead.
    return false;
}

void FarmBossUnit::UpdateLevel() {
    int level = curLevel;
    int guard = 0;
    // prevTotalDmg holds the bars already emptied, so one big hit can climb several levels. With
    // bars of 100 and 150, a total of 260 ends at level 3 with prevTotalDmg 250, while exactly 250
    // stays at level 2 with its bar full.
    while (totalDmg > prevTotalDmg + nextLevelDmg) {
        if (_monsterLevelMax > 0 && level >= _monsterLevelMax) {
            // At the cap the surplus is cut off, leaving the total exactly on the bar, which
            // TryClearIfReachedMaxLevel accepts as emptied.
            totalDmg = prevTotalDmg + nextLevelDmg;
            break;
        }
        prevTotalDmg += nextLevelDmg;
        ++level;
        if (auto* root = CombatMain::instance()) root->AddStageExpireTime(CombatValue::WASTELAND_BONUS_TIME());
        nextLevelDmg = FarmDataSet::GetFarmBossHp(bossBaseHp, level);
        // A bar of zero or less would be passed again at once, raising levels without damage.
        if (nextLevelDmg <= BBNumber::Zero) break;
        if (guard >= kLevelGuard) break;
        ++guard;
    }
    curLevel = level;
}

void FarmBossUnit::TryClearIfReachedMaxLevel() {
    if (_clearTriggered || _monsterLevelMax < 1 || curLevel < _monsterLevelMax) return;
    if (totalDmg < prevTotalDmg + nextLevelDmg) return;
    // Set before the clear starts, so that further hits and a second clear are turned away.
    _clearTriggered = true;
    totalDmg = prevTotalDmg + nextLevelDmg;
    SetBossHp(BBNumber::Zero);
    CombatMain::StageClearProc(true);
}

BBNumber FarmBossUnit::LevelBlow() const { return FarmDataSet::GetFarmBossAtk(bossBaseAtk, curLevel); }

void FarmBossUnit::DoDie() {
    LevelingBossUnit::DoDie();
    DieInImmediateBlast(*this);
}

}  // namespace features
