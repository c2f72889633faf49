/*
 * Drives the battles of the sky tower and the infinite tower, each as a ready state followed by a
 * fight state. A ready state covers the screen and changes the mode; the fight state takes the
 * player's tower record, makes the enemies from it and hands them to a coroutine that builds the
 * scene and starts play. A floor without a boss leads back to the lobby before anything is loaded.
 * When the fight is decided, clear or defeat sends a report, and its callbacks show the result or
 * go back through a fresh page request. The two towers share the effect and lobby helpers but keep
 * separate parties, pages and speed settings.
 */
#include "features/contents/towers/battle/CombatTowerStates.h"

#include <memory>

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/screens/PopupBattleResultTower.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Log;
using foundation::StatType;

namespace {

void endLoading(LoadingType type) {
    if (LoadingManager::GetNowLoading(type)) LoadingManager::endLoading(type);
}

// Leaves the camera as it is when the scene has no camera manager.
void setBossCamera(CombatMain& root) {
    if (auto* cameras = root.stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Boss, 1);
}

}  // namespace

// Call it after both groups have been filled, because the effects are applied across the two. The
// hero grade calculations are restored last, after the refresh, so keep these steps in this order.
void ApplyTowerGroupEffects(CombatMain& root, const std::vector<Ref<CombatGroupEffectModel>>& effects,
                            bool reserveCycles) {
    ApplyCombatGroupEffects(root.m_playerGroup, root.m_enemyGroup, effects, reserveCycles);
    root.m_playerGroup.RefreshGroup();
    root.m_playerGroup.RestoreHeroGradeEffectCalcs();
}

// The flag picks the ready mode, the party and the page together. They have to belong to the same
// tower, or the lobby would show one tower's page while preparing the other's fight.
void EnterTowerLobby(bool infinite, std::function<void()> after) {
    CombatLobbyMain::EnterLobby(
        CombatLobbyMain::MakeBaseParam(infinite ? GameMode::TowerInfiniteReady : GameMode::TowerReady,
                                       infinite ? PartyType::TowerInfinite : PartyType::Tower,
                                       infinite ? UI::Type::TowerInfinite : UI::Type::Tower, nullptr),
        std::move(after));
}

// ---- the sky tower ----

void CombatTowerReadyState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_tower_ready", false);
    CombatState::OnBegin(param);
    auto tower = TowerDataSet::getPlayerTower();
    // Without a tower record the floor stays 0.
    towerFloor = tower ? tower->floor : 0;
    AfterLoading();
}

void CombatTowerReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(ReadyRoutine(this));
}

// Waits for the end of the frame, clears the old enemies and hides the page before the entry
// animation plays. The transparent cover goes up first and stays through the two seconds of
// animation; the white cover's callback then ends it and changes the mode.
engine::Routine CombatTowerReadyState::ReadyRoutine(CombatTowerReadyState* self) {
    co_await engine::endOfFrame();
    auto* main = self->combatMain;
    main->m_enemyGroup.ResetCombatGroup();
    UIManager::hide(UI::Type::Tower);
    LoadingManager::startLoading(LoadingType::Transparent);
    // The lobby or its background may be absent. The animation is then skipped, but the wait and
    // the change to the fight still follow.
    if (auto* lobby = CombatLobbyMain::instance(); lobby && lobby->lobbyBgManager)
        lobby->lobbyBgManager->PlaySkyTowerEnterAnim();
    co_await engine::seconds(2);
    LoadingManager::startLoading(LoadingType::CommonWhite, [main] {
        endLoading(LoadingType::Transparent);
        main->changeFSMState(GameMode::Tower);
    });
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_flyisland_ready");
}

void CombatTowerState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_tower_combat", false);
    CombatState::OnBegin(param);
    foundation::logBegin("CombatMainTowerState", param, true);
    playerTower = TowerDataSet::getPlayerTower();
    // No record gives an empty list rather than an early return; FightRoutine deals with that case
    // in one place.
    auto enemies = playerTower ? playerTower->MakeTowerEnemyInfo() : std::vector<UnitInfoRef>{};
    std::string title;
    // The title comes from the boss row of the first enemy and stays empty when there is no such
    // row, which does not stop the fight.
    if (!enemies.empty())
        if (auto boss = TowerDataSet::GetBossModel(enemies.front()->m_unitModelId)) title = boss->GetName();
    combatMain->startRoutine(FightRoutine(this, std::move(enemies), std::move(title)));
}

// The steps depend on each other: the scene is loaded first, then both groups are filled, then the
// effects are applied, and after that the cover comes down and the screens open. Combat begins
// three seconds later, and the battle-info screen starts updating once play is set.
engine::Routine CombatTowerState::FightRoutine(CombatTowerState* self, std::vector<UnitInfoRef> enemies,
                                               std::string title) {
    auto* main = self->combatMain;
    // Read here but applied at the end, once combat has begun.
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    CombatLobbyMain::LeaveLobby();
    if (enemies.empty()) {
        // Without a boss row there is nothing to fight: back to the tower, whose page says what it has.
        Log::e("[CombatTowerState] the floor has no boss; back to the tower");
        // Ending the white cover is enough, as the ready state's callback ended the transparent
        // one before it changed the mode.
        endLoading(LoadingType::CommonWhite);
        EnterTowerLobby(false);
        co_return;
    }
    co_await main->loadBgObject(TowerDataSet::TOWER_BG_KEY);
    co_await main->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    main->UpdateHeroGroup(PartyType::Tower, true);
    main->UpdateEnemyGroup(enemies, GroupType::enemy_monster);
    // The record is present here: without it the enemy list would have been empty and the routine
    // would have returned above.
    ApplyTowerGroupEffects(*main, self->playerTower->GetCombatGroupEffectList(), true);
    setBossCamera(*main);
    endLoading(LoadingType::CommonWhite);
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_skytower_battle");
    UIManager::show(
        UI::Type::BattleInfo,
        UIBattleInfo::MakeParam(BattleInfoType::Tower, PlayerDataSet::getPlayer(), &main->m_playerGroup, 2, 1), true);
    self->playerBattleInfo = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo);
    const auto& units = main->m_enemyGroup.GetAllUnitList();
    if (!units.empty())
        if (units.front()) UIManager::show(UI::Type::BossMain, UIBossMain::MakeParam(units.front(), title, 2, 1), true);
    co_await engine::seconds(3);
    main->CombatBegin();
    main->SetStagePlay(StageType::Tower);
    self->SetFastMode(useFastMode);
    if (self->playerBattleInfo) self->playerBattleInfo->SetBattleInfoUpdate(true);
}

void CombatTowerState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

// On a loss the report carries the current health of the first living enemy, so a boss left with
// 400 health sends 400. A win, or a loss with no enemy alive, sends zero. The damage comes from
// the party's combat log and is zero when there is no log.
void CombatTowerState::report(bool isWin) {
    BBNumber remainHp = BBNumber::Zero;
    if (!isWin) {
        auto living = combatMain->m_enemyGroup.GetAliveUnitList();
        if (!living.empty())
            if (auto* boss = living.front().tryGet()) remainHp = boss->GetCurHp(false);
    }
    auto* log = CombatLogManager::getCurLog(&combatMain->m_playerGroup);
    BBNumber dealt = log ? log->getTotalDmg() : BBNumber::Zero;
    // Asks for the tower page and enters the lobby from its callback. The same function serves as
    // the report's second callback and as the exit offered to leavesInsteadOfResult. It captures
    // nothing, so it does not depend on this state.
    auto back = [] { TowerLogic::towerPage([] { EnterTowerLobby(false); }); };
    TowerLogic::End(
        isWin, remainHp, dealt,
        [isWin, back] {
            if (!leavesInsteadOfResult(back))
                UIManager::show(UI::Type::BattleResultTower, UIBattleResultBase::makeParam(isWin));
        },
        back);
}

void CombatTowerState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    // A test fight runs the base handling but sends no result.
    if (!isTestCombatMode) report(true);
}

void CombatTowerState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    if (!isTestCombatMode) report(false);
}

// The raw pointer to the battle-info screen is cleared along with hiding it, since the screen is
// not owned here.
void CombatTowerState::OnEnd() {
    CombatState::OnEnd();
    UIManager::hide(UI::Type::BossMain);
    UIManager::hide(UI::Type::BattleInfo);
    playerBattleInfo = nullptr;
}

// ---- the infinite tower ----

void CombatTowerInfiniteReadyState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_tower_infinite_ready", false);
    CombatState::OnBegin(param);
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    towerInfiniteFloor = tower ? tower->floor : 0;
    AfterLoading();
}

void CombatTowerInfiniteReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(ReadyRoutine(this));
}

// Shorter than the sky tower's routine: there is no entry animation and no transparent cover, so
// the white cover goes up at once. The page is still open at this point; the fight state hides it
// when it begins.
engine::Routine CombatTowerInfiniteReadyState::ReadyRoutine(CombatTowerInfiniteReadyState* self) {
    co_await engine::endOfFrame();
    auto* main = self->combatMain;
    main->m_enemyGroup.ResetCombatGroup();
    LoadingManager::startLoading(LoadingType::CommonWhite, [main] { main->changeFSMState(GameMode::TowerInfinite); });
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_flyisland_ready");
}

void CombatTowerInfiniteState::OnBegin(const foundation::FSMParam* param) {
    UIManager::hide(UI::Type::TowerInfinite);
    platform::PluginManager::LogEvent("log_game_mode_tower_combat", false);
    CombatState::OnBegin(param);
    foundation::logBegin("CombatMainTowerState", param, true);
    playerTowerInfinite = TowerDataSet::getPlayerTowerInfinite();
    auto enemies = playerTowerInfinite ? playerTowerInfinite->MakeTowerInfiniteEnemyInfo() : std::vector<UnitInfoRef>{};
    // The row is kept in the state because the fight needs its attack, health and level as well as
    // its name.
    _bossModel = enemies.empty() ? nullptr : TowerDataSet::GetInfiniteBossModel(enemies.front()->m_unitModelId);
    std::string title = _bossModel ? _bossModel->GetName() : std::string();
    combatMain->startRoutine(FightRoutine(this, std::move(enemies), std::move(title)));
}

engine::Routine CombatTowerInfiniteState::FightRoutine(CombatTowerInfiniteState* self, std::vector<UnitInfoRef> enemies,
                                                       std::string title) {
    auto* main = self->combatMain;
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    CombatLobbyMain::LeaveLobby();
    // Both are required here, unlike in the sky tower, because the boss's stats are set from the
    // row. The lobby has been left by now, so the way back has to enter it again.
    if (enemies.empty() || !self->_bossModel) {
        Log::e("[CombatTowerInfiniteState] the floor has no boss; back to the tower");
        endLoading(LoadingType::CommonWhite);
        endLoading(LoadingType::Transparent);
        EnterTowerLobby(true);
        co_return;
    }
    co_await main->loadBgObject(TowerDataSet::TOWER_BG_KEY);
    co_await main->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    main->UpdateHeroGroup(PartyType::TowerInfinite, true);
    main->UpdateEnemyGroup(enemies, GroupType::enemy_monster);
    std::shared_ptr<LevelingBossUnit> boss;
    const auto& units = main->m_enemyGroup.GetAllUnitList();
    if (!units.empty())
        if (auto unit = std::dynamic_pointer_cast<TowerInfiniteBossUnit>(units.front().shared())) {
            auto& row = *self->_bossModel;
            unit->SetTowerInfiniteBossStat(row.atk, row.base_hp, row.max_level);
            boss = unit;
        }
    // Cycle effects are not used in this tower.
    ApplyTowerGroupEffects(*main, self->playerTowerInfinite->GetCombatGroupEffectList(), false);
    setBossCamera(*main);
    endLoading(LoadingType::CommonWhite);
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_skytower_battle");
    UIManager::show(
        UI::Type::BattleInfo,
        UIBattleInfo::MakeParam(BattleInfoType::TowerInfinite, PlayerDataSet::getPlayer(), &main->m_playerGroup, 2, 1),
        true);
    self->playerBattleInfo = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo);
    if (boss)
        UIManager::show(UI::Type::BossMain_Wasteland,
                        UIBossMain_Wasteland::MakeParam(engine::Ref<LevelingBossUnit>(boss), title, 2, 1, true), true);
    // Ends a transparent cover if one happens to be up; the ready routine of this tower does not
    // raise one itself.
    endLoading(LoadingType::Transparent);
    co_await engine::seconds(3);
    main->CombatBegin();
    main->SetStagePlay(StageType::TowerInfinite);
    self->SetFastMode(useFastMode);
    if (self->playerBattleInfo) self->playerBattleInfo->SetBattleInfoUpdate(true);
}

void CombatTowerInfiniteState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

// Units whose reference has gone and units that are not heroes are skipped. A fallen hero is
// listed with its alive flag false, so conditions on the party's make-up can still count it.
std::vector<TowerFightHero> CombatTowerInfiniteState::HeroList() const {
    std::vector<TowerFightHero> out;
    for (auto& ref : combatMain->m_playerGroup.GetAllUnitList()) {
        auto* unit = ref.tryGet();
        if (!unit || !unit->info().isHero()) continue;
        auto& i = unit->info();
        out.push_back({i.m_unitAttribute, i.m_unitModelId, i.m_unitGrade, i.m_awake, unit->IsAlive()});
    }
    return out;
}

// Works back from the time left: with a limit of 90, an expiry at 130 and the clock at 70, 60
// seconds remain and the result is 30. At the moment of expiry it equals the full limit. It needs
// an expiry already set for this stage.
float CombatTowerInfiniteState::ClearTime() const {
    float limit = CombatMain::GetStageExpireTime(StageType::TowerInfinite);
    return limit - static_cast<float>(combatMain->m_stageExpireAt - combatMain->m_gameTime);
}

// The heroes and the time are read now, while the units and the stage clock still hold the state
// of the fight. The floor is copied into the callback for the popup, with 0 standing for no
// record, and the grade arrives with the reply.
void CombatTowerInfiniteState::report(bool isWin) {
    int floor = playerTowerInfinite ? playerTowerInfinite->floor : 0;
    auto back = [] { TowerLogic::towerInfinitePage([] { EnterTowerLobby(true); }); };
    TowerLogic::InfiniteEnd(
        isWin, HeroList(), ClearTime(),
        [isWin, floor, back](const std::string& grade) {
            // When this returns true the result popup is skipped.
            if (leavesInsteadOfResult(back)) return;
            UIManager::show(UI::Type::BattleResultTowerInfinite,
                            PopupBattleResultTowerInfinite::makeParam(isWin, floor, grade));
        },
        back);
}

void CombatTowerInfiniteState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    // As in the sky tower, test fights are not reported.
    if (!isTestCombatMode) report(true);
}

void CombatTowerInfiniteState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    if (!isTestCombatMode) report(false);
}

// Hides the boss screen that this tower's routine opens, which is a different one from the sky
// tower's.
void CombatTowerInfiniteState::OnEnd() {
    CombatState::OnEnd();
    UIManager::hide(UI::Type::BossMain_Wasteland);
    UIManager::hide(UI::Type::BattleInfo);
    playerBattleInfo = nullptr;
}

// Pairs each mode with a factory for its state. The ready states switch to the fight modes by
// these same values, so a fight mode has to be registered before its ready state runs.
void installTowerBattles() {
    CombatMain::RegisterState(GameMode::TowerReady, [](CombatMain& root) {
        return std::make_shared<CombatTowerReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::Tower, [](CombatMain& root) {
        return std::make_shared<CombatTowerState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::TowerInfiniteReady, [](CombatMain& root) {
        return std::make_shared<CombatTowerInfiniteReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::TowerInfinite, [](CombatMain& root) {
        return std::make_shared<CombatTowerInfiniteState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
}

}  // namespace features
