/*
 * Runs a level-tower battle as two combat states, one that leads out of the lobby and one that
 * fights. The first raises the white cover and switches to the second from the cover's callback;
 * the second builds the scene in a coroutine, takes the cover down and starts play after a pause.
 * Won and lost fights go through the same report, whose callbacks open the result popup or return
 * to the lobby.
 */
#include "features/contents/towers/battle/CombatLevelTowerStates.h"

#include <cmath>

#include "engine/scene/Time.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/MonsterRecords.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/contents/towers/battle/CombatTowerStates.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/contents/towers/screens/PopupBattleResultLevelTower.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::Log;

namespace {
constexpr const char* kLevelTowerBg = "bg/bg_tower.prefab";

// Skips a cover that is not up, so an error path can call it without knowing how far the loading
// got.
void endLoading(LoadingType type) {
    if (LoadingManager::GetNowLoading(type)) LoadingManager::endLoading(type);
}
}  // namespace

// ---- the ready state ----

void CombatLevelTowerReadyState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_level_tower_ready", false);
    CombatState::OnBegin(param);
    AfterLoading();
}

void CombatLevelTowerReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(ReadyRoutine(this));
}

engine::Routine CombatLevelTowerReadyState::ReadyRoutine(CombatLevelTowerReadyState* self) {
    co_await engine::endOfFrame();
    auto* main = self->combatMain;
    main->m_enemyGroup.ResetCombatGroup();
    UIManager::hide(UI::Type::PageLevelTower);
    LoadingManager::startLoading(LoadingType::Transparent);
    // The switch sits in the cover's callback so that the scene changes behind the white. It
    // captures main and not self, because the change of state ends this one.
    LoadingManager::startLoading(LoadingType::CommonWhite, [main] {
        endLoading(LoadingType::Transparent);
        main->changeFSMState(GameMode::LevelTower);
    });
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_flyisland_ready");
}

// ---- the fight ----

std::string CombatLevelTowerState::BossTitle(const LevelTowerFloor& floor) {
    // A monster without a resource row, or with an empty localized name, leaves the floor text
    // alone. With the fallback text, floor 12 gives "12层", and a named boss puts its name and a
    // space in front.
    auto resource = StageDataSet::GetMonsterResourceModel(floor.monster_id);
    std::string name = resource ? Locale::get(resource->monster_name) : std::string();
    std::string floorText =
        Locale::format(Locale::get("LEVEL_TOWER.BOSS_FLOOR_NAME", "{0}层"), {std::to_string(floor.id)});
    return name.empty() ? floorText : name + " " + floorText;
}

// For example, 1500.5 gives 1500 and 1501.5 gives 1502.
int CombatLevelTowerState::RoundClearMs(float milliseconds) {
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<int>(std::nearbyint(milliseconds));
}

void CombatLevelTowerState::ReturnToLobby() { LevelTowerLogic::EnterLobby(); }

void CombatLevelTowerState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_level_tower_combat", false);
    CombatState::OnBegin(param);
    // The reference is kept for the whole fight, so the report names the floor that was fought
    // even after a later page reply replaces the next floor.
    floorModel = LevelTowerDataSet::getNextFloor();
    if (!floorModel) {
        Log::e("[LevelTower] CombatLevelTowerState.OnBegin: next_floor is null");
        // The white cover of the ready state would otherwise stay over the lobby.
        endLoading(LoadingType::CommonWhite);
        endLoading(LoadingType::Transparent);
        ReturnToLobby();
        return;
    }
    std::vector<UnitInfoRef> enemies{MonsterRecords::LevelTowerFloorBoss(*floorModel)};
    combatMain->startRoutine(StageRoutine(this, std::move(enemies), BossTitle(*floorModel)));
}

// The enemies and the title come in by value because the coroutine's frame has to keep them across
// its waits. OnBegin starts it with a floor present, which the effect lookup below relies on.
engine::Routine CombatLevelTowerState::StageRoutine(CombatLevelTowerState* self, std::vector<UnitInfoRef> enemies,
                                                    std::string title) {
    auto* main = self->combatMain;
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    CombatLobbyMain::LeaveLobby();
    co_await main->loadBgObject(kLevelTowerBg);
    co_await main->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    main->UpdateHeroGroup(PartyType::LevelTower, true);
    main->UpdateEnemyGroup(enemies, GroupType::enemy_monster);
    // Both groups must be filled by now, since the effects are given the party and the enemies
    // together.
    ApplyTowerGroupEffects(*main, LevelTowerDataSet::GetFloorEffectList(self->floorModel->id), true);
    if (auto* cameras = main->stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Boss, 1);
    endLoading(LoadingType::CommonWhite);
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_skytower_battle");
    UIManager::show(
        UI::Type::BattleInfo,
        UIBattleInfo::MakeParam(BattleInfoType::LevelTower, PlayerDataSet::getPlayer(), &main->m_playerGroup, 2, 1),
        true);
    self->playerBattleInfo = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo);
    const auto& units = main->m_enemyGroup.GetAllUnitList();
    if (!units.empty() && units.front())
        UIManager::show(UI::Type::BossMain, UIBossMain::MakeParam(units.front(), title, 2, 1), true);
    co_await engine::seconds(3);
    main->CombatBegin();
    // Taken right after combat begins, so neither the loading nor the three-second pause counts
    // towards the reported time.
    self->battleStartTime = static_cast<float>(main->m_gameTime);
    main->SetStagePlay(StageType::LevelTower);
    self->SetFastMode(useFastMode);
    if (self->playerBattleInfo) self->playerBattleInfo->SetBattleInfoUpdate(true);
}

// StageRoutine passes in the saved choice once play has begun. The key belongs to this tower, so
// the sky tower and the infinite tower keep their own speed settings.
void CombatLevelTowerState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

void CombatLevelTowerState::report(bool isWin) {
    float elapsed = static_cast<float>(combatMain->m_gameTime) - battleStartTime;
    int clearMs = RoundClearMs(elapsed * 1000.0f);
    int floor = floorModel ? floorModel->id : 0;
    LevelTowerLogic::End(
        isWin, clearMs,
        [isWin, floor] {
            if (leavesInsteadOfResult(&CombatLevelTowerState::ReturnToLobby)) return;
            UIManager::show(UI::Type::PopupBattleResultLevelTower, PopupBattleResultLevelTower::makeParam(isWin, floor),
                            false);
        },
        [] { ReturnToLobby(); });
}

void CombatLevelTowerState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    Log::i("[LevelTower] 战斗胜利 → 上报结算");
    report(true);
}

void CombatLevelTowerState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    Log::i("[LevelTower] 战斗失败 → 上报结算（服务端只清 token，不发奖、不推进层）");
    report(false);
}

// The battle-info pointer is not owned here. It is dropped together with the screen it points to,
// so nothing reaches through it after the fight.
void CombatLevelTowerState::OnEnd() {
    CombatState::OnEnd();
    UIManager::hide(UI::Type::BossMain);
    UIManager::hide(UI::Type::BattleInfo);
    playerBattleInfo = nullptr;
}

// The mode given here has to match the one the state's constructor hands to CombatState.
void installLevelTowerBattles() {
    CombatMain::RegisterState(GameMode::LevelTowerReady, [](CombatMain& root) {
        return std::make_shared<CombatLevelTowerReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::LevelTower, [](CombatMain& root) {
        return std::make_shared<CombatLevelTowerState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
}

}  // namespace features
