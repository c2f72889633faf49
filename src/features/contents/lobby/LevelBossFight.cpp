/*
 * Turns damage on a boss into levels and carries such a fight from loading to its single report. A
 * ready state prepares the groups behind the loading cover and switches to the fight state, whose
 * routine shows the screens, lifts the cover and begins combat. Blows add to a running total from
 * which the level is worked out, and a boss with a clear level dies on reaching it. Clear and
 * defeat both lead to the same report, guarded by a flag that is reset at the start of each fight.
 */
#include "features/contents/lobby/LevelBossFight.h"

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/BossFall.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/TarrantAnimController.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/stage/screens/StageResourceToast.h"
#include "foundation/core/CSave.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;

// Returns false even when the blow ends the boss: a death comes from UpdateLevel, not from this
// result. The total must grow before UpdateLevel, which reads it, and AfterClimb then sees the new
// level.
bool DamageClimbBossUnit::TakeDmgAndCheckDie(CombatUnit*, const BBNumber& damage, bool addHitCount) {
    if (!CombatMain::isPlaying() || !IsAlive()) return false;
    if (addHitCount) AddHitCount(1);
    // Keeps the largest single blow, while totalDmg sums them all.
    if (damage > maximumDmg) maximumDmg = damage;
    totalDmg += damage;
    UpdateLevel();
    AfterClimb();
    return false;
}

void DamageClimbBossUnit::DoNormalAttack() {
    CombatUnit* t = target_unit.tryGet();
    if (!CheckAttackAvailable(t)) return;
    // Holds the unit until the attack is done, even if the blow's effects drop the last other
    // reference to it.
    auto keep = shared_from_this();
    SetDir(t);
    AddAtkCount(1);
    LevelAttackInfo(*this, *t, LevelBlow()).ExecAction();
}

namespace {

CombatUnitView* viewOf(CombatUnit& unit) {
    // Null for a unit without a view, so callers test the result.
    return unit.unitView ? FigureProvider::ViewOf(unit.unitView.get()) : nullptr;
}

}  // namespace

namespace {

// The weak pointer is a by-value parameter, so it lives in the coroutine across the wait without
// keeping the unit alive. Unit and group are checked again afterwards, as either may be gone by
// then.
engine::Routine fallAfterAFrame(std::weak_ptr<CombatUnit> weak) {
    co_await engine::nextFrame();
    if (auto unit = weak.lock(); unit && unit->unit_group) unit->unit_group->ProcUnitDie(*unit);
}

}  // namespace

void DieInImmediateBlast(CombatUnit& boss) {
    auto* view = viewOf(boss);
    if (view) {
        view->PlayDie(true);
        auto p = view->GetCenterPos();
        CombatEffectManager::PlayFx(CombatEffectManager::DEFAULT_MONSTER_DIE_FX_01, p.x, p.y, p.z, 1);
    }
    foundation::SoundManager::playFxSound(foundation::SoundType::Battle, "sound/fx/sfx_bomb_02.wav");
    if (auto* root = CombatMain::instance(); root && root->stageCameraManager)
        root->stageCameraManager->SetCamMode(CamMode::Stage, 1);
    std::weak_ptr<CombatUnit> weak = boss.shared_from_this();
    // With a view the group handles the death one frame later, after the die animation and effect
    // have been started. Without one there is nothing to run the routine on, so the death is
    // handled at once.
    if (view)
        view->startRoutine(fallAfterAFrame(weak));
    else if (boss.unit_group)
        boss.unit_group->ProcUnitDie(boss);
}

ClearLevelBossUnit::ClearLevelBossUnit() {
    curLevel = 1;
    prevTotalDmg = BBNumber::Zero;
}

// The health given is the cost of each level, the first included, and attack stays the same at
// every level.
void ClearLevelBossUnit::SetClearLevelBossStat(const BBNumber& atk, const BBNumber& hp, int level) {
    bossBaseAtk = atk;
    bossBaseHp = hp;
    nextLevelDmg = hp;
    curLevel = 1;
    clearLevel = level;
}

// Maximum health is the cost of the current level alone, which matches the bar that GetCurHpRatio
// computes.
BBNumber ClearLevelBossUnit::GetStat(foundation::StatType type) {
    if (type == foundation::StatType::MaxHp) return nextLevelDmg;
    if (type == foundation::StatType::Atk) return bossBaseAtk;
    return LevelingBossUnit::GetStat(type);
}

float ClearLevelBossUnit::GetCurHpRatio() {
    // Avoids a division by zero. Otherwise, with 100 health a level and 250 damage dealt, 200
    // belongs to finished levels and the remaining 50 leaves the bar at 0.5.
    if (nextLevelDmg <= BBNumber::Zero) return 0;
    return 1 - static_cast<float>((totalDmg - prevTotalDmg) / nextLevelDmg);
}

void ClearLevelBossUnit::UpdateLevel() {
    if (!IsAlive()) return;
    int level = curLevel;
    // One blow can climb several levels: with 100 health a level and a clear level above 3, 250
    // damage goes from level 1 to 3. The comparison is strict, so exactly 100 damage empties the
    // bar but stays on level 1.
    while (totalDmg > prevTotalDmg + nextLevelDmg) {
        prevTotalDmg += nextLevelDmg;
        level += 1;
        if (level >= clearLevel) break;
        nextLevelDmg = bossBaseHp;
        if (nextLevelDmg <= BBNumber::Zero) break;  // a level without health would climb for ever
    }
    curLevel = level;
    // Levels start at 1, so a clear level of 3 takes two full bars: with 100 health each, the boss
    // dies once the total exceeds 200.
    if (curLevel >= clearLevel) DoDie();
}

void ClearLevelBossUnit::DoDie() {
    // The fall plays out over time and must begin only once, however often death is requested.
    if (_dying) return;
    _dying = true;
    CombatUnit::DoDie();
    // The fall's callbacks hold the boss weakly, so they neither keep it alive nor touch it after
    // it is gone.
    std::weak_ptr<CombatUnit> weak = shared_from_this();
    auto boss = [weak] { return std::static_pointer_cast<ClearLevelBossUnit>(weak.lock()); };
    BossFall::Begin(
        *this,
        [boss] {
            if (auto b = boss()) b->PlayBomb();
        },
        [boss] {
            if (auto b = boss()) b->DeadEnd();
        });
}

void ClearLevelBossUnit::PlayBomb() { BossFall::Bomb(*this); }

void ClearLevelBossUnit::DeadEnd() {
    if (_deadEnded) return;
    _deadEnded = true;
    // The position is taken before BossFall::End, while the view can still be asked for it.
    if (auto* view = viewOf(*this)) StageResourceToast::SetPosition(view->GetCenterPos());
    BossFall::End(*this);
}

void LobbyReadyState::OnBegin(const foundation::FSMParam* param) {
    CombatState::OnBegin(param);
    LoadingManager::startLoading(LoadingType::Common, [this] { AfterLoading(); });
}

void LobbyReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(Prepare());
}

engine::Routine LobbyReadyState::ReadyRoutine(LobbyReadyState* self) {
    // The frame in which the cover came up is drawn first.
    co_await engine::endOfFrame();
    auto* main = self->combatMain;
    self->BeforeGroups(*main);
    main->m_enemyGroup.ResetCombatGroup();
    // This parameter lives in the coroutine's frame, so the pointer is good only during the state
    // change; a state that needs the data later has to copy it. A false from MakeFightParam passes
    // null instead.
    foundation::FSMParam fightParam;
    main->changeFSMState(self->FightMode(), self->MakeFightParam(fightParam) ? &fightParam : nullptr);
}

void LobbyReadyState::OnEnd() {
    CombatState::OnEnd();
    CombatLobbyMain::LeaveLobby();
}

engine::Routine LevelBossReadyState::ReadyRoutine(LevelBossReadyState* self) {
    // The frame in which the cover came up is drawn first.
    co_await engine::endOfFrame();
    auto* main = self->combatMain;
    self->BeforeGroups(*main);
    main->m_enemyGroup.ResetCombatGroup();
    // Each load is awaited, so background and field are in place before the heroes and the boss
    // are put on them.
    co_await main->loadBgObject(self->BackgroundKey());
    co_await main->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    main->UpdateHeroGroup(self->Party(), true);
    if (!self->PlaceBoss(*main)) {
        // Normally the fight state lifts the cover. It is never entered without a boss, so the
        // cover is ended here before leaving.
        LoadingManager::endLoading(LoadingType::Common);
        self->LeaveWithoutBoss();
        co_return;
    }
    foundation::FSMParam fightParam;
    main->changeFSMState(self->FightMode(), self->MakeFightParam(fightParam) ? &fightParam : nullptr);
}

LevelingBossUnit* LevelBossFightState::FrontBoss() const {
    const auto& units = combatMain->m_enemyGroup.GetAllUnitList();
    // Null for an empty group and also for a front unit of another type, so callers must check.
    return units.empty() ? nullptr : dynamic_cast<LevelingBossUnit*>(units.front().tryGet());
}

void LevelBossFightState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent(TrackingEvent(), false);
    CombatState::OnBegin(param);
    LogBegin(param);
    // Cleared before the routine starts, so a state object that is used again can report its next
    // fight.
    _reported = false;
    // A fight that holds under the cover first starts its music with its screens.
    if (SetUpWait() <= 0) foundation::SoundManager::playRealSound(foundation::SoundType::BGM, FightMusic());
    combatMain->startRoutine(FightRoutine(this));
}

engine::Routine LevelBossFightState::FightRoutine(LevelBossFightState* self) {
    // Read before the waits and applied after CombatBegin, so a change of the saved setting in
    // between does not affect this fight.
    bool fast = self->SavedFastMode();
    if (float wait = self->SetUpWait(); wait > 0) {
        co_await engine::seconds(wait);
        // Cleared first so that only this set-up can raise it. A set-up that fails ends the
        // routine with no screens, no combat and the cover still up, so an override that sets the
        // flag must also arrange the way out.
        self->_setUpFailed = false;
        co_await self->SetUpUnderCover();
        if (self->_setUpFailed) co_return;
        foundation::SoundManager::playRealSound(foundation::SoundType::BGM, self->FightMusic());
    }
    // Screens are shown before the cover lifts, so the bare field is not seen without them. Combat
    // begins 3 seconds later.
    self->ShowFightScreens();
    LoadingManager::endLoading(LoadingType::Common);
    co_await engine::seconds(3);
    self->BeforeCombatBegin();
    self->combatMain->CombatBegin();
    self->combatMain->SetStagePlay(self->PlayStageType());
    self->SetFastMode(fast);
    self->AfterBegin();
}

// By default there is nothing to set up; a fight with a positive SetUpWait overrides this to do
// its work under the cover.
engine::Routine LevelBossFightState::SetUpUnderCover() { co_return; }

void LevelBossFightState::AfterBegin() {
    if (auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo)) hud->SetBattleInfoUpdate(true);
}

void LevelBossFightState::ShowBossBar(const std::string& title, bool keepPrevious) {
    const auto& enemies = combatMain->m_enemyGroup.GetAllUnitList();
    if (enemies.empty()) return;
    // The bar shares ownership of the boss through its parameter. No bar appears if the group is
    // empty or its front unit is not a leveling boss.
    if (auto boss = std::dynamic_pointer_cast<LevelingBossUnit>(enemies.front().shared()))
        UIManager::show(BossBarType(), BossBarParam(engine::Ref<LevelingBossUnit>(boss), title), keepPrevious);
}

ParamRef LevelBossFightState::BossBarParam(engine::Ref<LevelingBossUnit> boss, const std::string& title) const {
    return UIBossMain_Wasteland::MakeParam(std::move(boss), title, 2, 1, true);
}

void LevelBossFightState::ReportOnce() {
    if (_reported) return;
    // Set before Report runs, so a clear or defeat triggered from inside the report cannot send a
    // second one.
    _reported = true;
    Report();
}

// The base state finishes its own handling before the report goes out, and a test combat reports
// nothing.
void LevelBossFightState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    if (!isTestCombatMode) ReportOnce();
}

void LevelBossFightState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    if (!isTestCombatMode) ReportOnce();
}

void LevelBossFightState::OnEnd() {
    CombatState::OnEnd();
    // Uses the same BossBarType as ShowBossBar, so a derived fight that changes the type has its
    // own bar hidden.
    UIManager::hide(BossBarType());
    UIManager::hide(UI::Type::BattleInfo);
}

}  // namespace features
