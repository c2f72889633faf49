/*
 * Plays out the death of main stage monsters and bosses. An ordinary monster finishes within one
 * DoDie call: burst, toast, sound, camera, then its group is told. A boss only starts its fall
 * there; BossFall calls back for each bomb and for the end, and DeadEnd closes the fall. Both
 * kinds place the win's toast on the body through the same helper.
 */
#include "features/stage/battle/StageMonsterUnit.h"

#include "engine/camera/CameraRig.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/BossFall.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/TarrantAnimController.h"
#include "features/stage/screens/StageResourceToast.h"
#include "foundation/session/SoundManager.h"

namespace features {

namespace {

/// The win's toast floats up from the middle of the monster that fell.
void placeToast(CombatUnit& unit) {
    // A unit whose figure has no view uses the figure's own x and y with z 0; without a figure the
    // toast keeps its former position.
    auto* view = unit.unitView ? FigureProvider::ViewOf(unit.unitView.get()) : nullptr;
    if (view)
        StageResourceToast::SetPosition(view->GetCenterPos());
    else if (unit.unitView)
        StageResourceToast::SetPosition({unit.unitView->position.x, unit.unitView->position.y, 0});
}

}  // namespace

void StageMonsterUnit::DoDie() {
    CombatUnit::DoDie();
    playDie();
}

void StageMonsterUnit::playDie() {
    if (auto* view = unitView ? FigureProvider::ViewOf(unitView.get()) : nullptr) {
        view->PlayDie(false);
        auto p = view->GetCenterPos();
        CombatEffectManager::PlayFx(CombatEffectManager::DEFAULT_MONSTER_DIE_FX_01, p.x, p.y, p.z, 1);
    }
    placeToast(*this);
    foundation::SoundManager::playFxSound(foundation::SoundType::Battle, "sound/fx/sfx_bomb_02.wav");
    if (auto* root = CombatMain::instance(); root && root->stageCameraManager)
        root->stageCameraManager->SetCamMode(CamMode::Stage, 1);
    // Told last, so the burst and the toast have already read the figure's position when the group
    // handles the death.
    if (unit_group) unit_group->ProcUnitDie(*this);
}

void StageBossUnit::AfterTakeDamage(bool isDead, const BBNumber& damage) {
    if (isDead) {
        DoDie();
        return;
    }
    // A boss record is a boss monster, so the heavy-hit clip never plays here.
    if (!unitView) return;
    auto& i = *unit_info;
    bool heavy = !(i.isHero() || i.isCaptain() || i.isBossMonster()) &&
                 damage > GetStat(foundation::StatType::MaxHp) * BBNumber(0.05f);
    unitView->PlayHitAnimation(heavy);
}

void StageBossUnit::DoDie() {
    CombatUnit::DoDie();
    _deadEnded = false;
    // The callbacks hold the boss weakly: they neither keep it alive nor touch it once it is gone,
    // and a late call then does nothing.
    std::weak_ptr<CombatUnit> weak = shared_from_this();
    auto boss = [weak] { return std::static_pointer_cast<StageBossUnit>(weak.lock()); };
    BossFall::Begin(
        *this,
        [boss] {
            if (auto b = boss()) b->PlayBomb();
        },
        [boss] {
            if (auto b = boss()) b->DeadEnd();
        });
}

void StageBossUnit::PlayBomb() { BossFall::Bomb(*this); }

void StageBossUnit::DeadEnd() {
    // The flag lets the end run once per fall; DoDie clears it for the next one.
    if (_deadEnded) return;
    _deadEnded = true;
    placeToast(*this);
    BossFall::End(*this);
}

}  // namespace features
