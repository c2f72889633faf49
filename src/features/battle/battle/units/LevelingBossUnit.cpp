/*
 * Tracks a levelling boss's health as damage within its current level, and plays the fall of a
 * boss in steps. Both health queries measure the damage dealt since prevTotalDmg against
 * nextLevelDmg, so those fields must move together when a level changes. The fall starts in Begin,
 * which halts play and hands its two callbacks to the animation; End resumes play and reports the
 * death to the boss's group.
 */
#include "features/battle/battle/units/LevelingBossUnit.h"

#include <algorithm>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/BossFall.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/TarrantAnimController.h"
#include "foundation/session/SoundManager.h"

namespace features {

void LevelingBossUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    CombatUnit::SetUnitInfo(group, std::move(info));
    // Runs after the base has set up the unit's data, and uses the bossBaseHp held at that moment,
    // which is zero until SetBossBaseStat has run.
    SetBossHp(bossBaseHp);
}

BBNumber LevelingBossUnit::GetStat(foundation::StatType t) {
    if (t == foundation::StatType::MaxHp) return nextLevelDmg;
    return CombatUnit::GetStat(t);
}

BBNumber LevelingBossUnit::GetCurLeftHp() const {
    // With nextLevelDmg 100, prevTotalDmg 250 and totalDmg 280, 30 has been dealt in this level
    // and 70 is left; damage past the level's end gives zero, not a negative.
    BBNumber left = nextLevelDmg - (totalDmg - prevTotalDmg);
    return left > BBNumber::Zero ? left : BBNumber::Zero;
}

float LevelingBossUnit::GetRemainHpRatio() const {
    // Keeps the division below from a zero divisor; a level without health reads as empty.
    if (nextLevelDmg <= BBNumber::Zero) return 0;
    float r = static_cast<float>(BBNumber(1) - (totalDmg - prevTotalDmg) / nextLevelDmg);
    return std::clamp(r, 0.0f, 1.0f);
}

// ---- the fall of a boss a fight ends on

namespace {
CombatUnitView* fallingView(CombatUnit& unit) {
    return unit.unitView ? FigureProvider::ViewOf(unit.unitView.get()) : nullptr;
}
}  // namespace

void BossFall::Begin(CombatUnit& boss, std::function<void()> bomb, std::function<void()> end) {
    CombatMain::ChangePlayState(false);
    auto* view = fallingView(boss);
    auto* controller = view ? view->controller() : nullptr;
    if (controller && view->animator()) {
        controller->RegisterBossDeadBombEvent(std::move(bomb));
        controller->RegisterBossDeadEndEvent(std::move(end));
        // The animator's fall tells each explosion and its end; the figure plays its own fall meanwhile. The death
        // state puts the figure's effects away; the animator lets a fall run on under it (UnitAnimator).
        view->StopAction();
        view->PlaySpineAnimator("boss_dead");
        if (controller->hasAnimation("boss_dead")) controller->PlayOneAnimation(0, "boss_dead", 1, false);
        view->PlayDie(true);
        return;
    }
    // Without an animator the bomb callback is dropped and only end is passed on; without a figure
    // end runs at once, so the sequence still finishes.
    if (boss.unitView)
        boss.unitView->PlayDie(std::move(end));
    else if (end)
        end();
}

void BossFall::Bomb(CombatUnit& boss) {
    auto* view = fallingView(boss);
    // The explosion needs a view for its position, so without one the sound is skipped too.
    if (!view) return;
    auto p = view->GetHitPos();
    CombatEffectManager::PlayFx(CombatEffectManager::DEFAULT_BOSS_BOOM_FX, p.x, p.y, p.z, 5);
    foundation::SoundManager::playFxSound(foundation::SoundType::Battle, "sound/fx/sfx_bomb_01.wav");
}

void BossFall::End(CombatUnit& boss) {
    auto* view = fallingView(boss);
    if (view) {
        auto p = view->GetCenterPos();
        CombatEffectManager::PlayFx(CombatEffectManager::DEFAULT_MONSTER_DIE_FX_01, p.x, p.y, p.z, 1);
    }
    foundation::SoundManager::playFxSound(foundation::SoundType::Battle, "sound/fx/sfx_bomb_02.wav");
    if (auto* root = CombatMain::instance(); root && root->stageCameraManager)
        root->stageCameraManager->SetCamMode(CamMode::Stage, 1);
    CombatMain::ChangePlayState(true);
    // The figure goes once play is on again, just before its side hears of the fall.
    if (view) view->PlayDie(false);
    if (boss.unit_group) boss.unit_group->ProcUnitDie(boss);
}

}  // namespace features
