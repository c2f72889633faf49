#include "features/contents/lobby/LevelBossFight.h"

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "foundation/core/CSave.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;

bool DamageClimbBossUnit::TakeDmgAndCheckDie(CombatUnit*, const BBNumber& damage, bool addHitCount) {
    if (!CombatMain::isPlaying() || !IsAlive()) return false;
    if (addHitCount) AddHitCount(1);
    if (damage > maximumDmg) maximumDmg = damage;
    totalDmg += damage;
    UpdateLevel();
    SetBossHp(GetCurLeftHp());
    return false;
}

void DamageClimbBossUnit::DoNormalAttack() {
    CombatUnit* t = target_unit.tryGet();
    if (!CheckAttackAvailable(t)) return;
    auto keep = shared_from_this();
    SetDir(t);
    AddAtkCount(1);
    LevelAttackInfo(*this, *t, LevelBlow()).ExecAction();
}

void LevelBossReadyState::OnBegin(const foundation::FSMParam* param) {
    CombatState::OnBegin(param);
    LoadingManager::startLoading(LoadingType::Common, [this] { AfterLoading(); });
}

void LevelBossReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(ReadyRoutine(this));
}

engine::Routine LevelBossReadyState::ReadyRoutine(LevelBossReadyState* self) {
    co_await engine::seconds(0);
    auto* main = self->combatMain;
    self->BeforeGroups(*main);
    main->m_enemyGroup.ResetCombatGroup();
    co_await main->loadBgObject(self->BackgroundKey());
    co_await main->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    main->UpdateHeroGroup(self->Party(), true);
    if (!self->PlaceBoss(*main)) {
        LoadingManager::endLoading(LoadingType::Common);
        self->LeaveWithoutBoss();
        co_return;
    }
    main->changeFSMState(self->FightMode());
}

void LevelBossReadyState::OnEnd() {
    CombatState::OnEnd();
    CombatLobbyMain::LeaveLobby();
}

LevelingBossUnit* LevelBossFightState::FrontBoss() const {
    const auto& units = combatMain->m_enemyGroup.GetAllUnitList();
    return units.empty() ? nullptr : dynamic_cast<LevelingBossUnit*>(units.front().tryGet());
}

void LevelBossFightState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent(TrackingEvent(), false);
    CombatState::OnBegin(param);
    _reported = false;
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_flyisland_battle");
    combatMain->startRoutine(FightRoutine(this));
}

engine::Routine LevelBossFightState::FightRoutine(LevelBossFightState* self) {
    bool fast = self->SavedFastMode();
    self->ShowFightScreens();
    LoadingManager::endLoading(LoadingType::Common);
    co_await engine::seconds(3);
    self->BeforeCombatBegin();
    self->combatMain->CombatBegin();
    self->combatMain->SetStagePlay(self->PlayStageType());
    self->SetFastMode(fast);
    self->AfterBegin();
}

void LevelBossFightState::ShowBossBar(const std::string& title) {
    const auto& enemies = combatMain->m_enemyGroup.GetAllUnitList();
    if (enemies.empty()) return;
    if (auto boss = std::dynamic_pointer_cast<LevelingBossUnit>(enemies.front().shared()))
        UIManager::show(BossBarType(), BossBarParam(engine::Ref<LevelingBossUnit>(boss), title));
}

ParamRef LevelBossFightState::BossBarParam(engine::Ref<LevelingBossUnit> boss, const std::string& title) const {
    return UIBossMain_Wasteland::MakeParam(std::move(boss), title, 2, 1, true);
}

void LevelBossFightState::StoreSpeed(const char* key, bool fast) {
    foundation::CSave::SetBool(key, fast);
    if (CombatMain::isPlaying()) engine::Time::timeScale = fast ? 2.0f : 1.0f;
}

void LevelBossFightState::ReportOnce() {
    if (_reported) return;
    _reported = true;
    Report();
}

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
    UIManager::hide(BossBarType());
    UIManager::hide(UI::Type::BattleInfo);
}

}  // namespace features
