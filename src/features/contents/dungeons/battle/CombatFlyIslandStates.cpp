/*
 * Runs one floor of a fly island, from the covered switch to the reported outcome. The ready state
 * carries the ladder and floor ids into the fight through a parameter bag, and the fight state
 * starts a coroutine that looks the floor up, loads the scene, fills both groups, opens the
 * screens and only then lets combat begin. Either ending goes through one reporting step, which
 * sends the battle id to the logic layer and waits for its reply before a result opens. A floor
 * that cannot be set up, or a report that fails, leads back to the ladder's page.
 */
#include "features/contents/dungeons/battle/CombatFlyIslandStates.h"

#include <fmt/format.h>

#include <any>

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/logic/FlyIslandLogic.h"
#include "features/contents/dungeons/screens/PageFlyIsland.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/StageTables.h"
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

void CombatFlyIslandReadyState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_flyisland_ready", false);
    // Both ids are stored before the base begins, so they are already in place when the base asks
    // MakeFightParam for the fight's parameters.
    _flyIslandId = foundation::intParamOf(param, "fly_island_id");
    _currentFloor = foundation::intParamOf(param, "floor");
    LobbyReadyState::OnBegin(param);
}

void CombatFlyIslandReadyState::BeforeGroups(CombatMain& main) {
    if (auto* cameras = main.stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Stage, 1);
}

bool CombatFlyIslandReadyState::MakeFightParam(foundation::FSMParam& param) {
    // Packing through the fight state's own makeParam keeps the keys in step with those its
    // OnBegin reads.
    param = CombatFlyIslandState::makeParam(_flyIslandId, _currentFloor);
    return true;
}

foundation::FSMParam CombatFlyIslandState::makeParam(int flyIslandId, int floor) {
    foundation::FSMParam p;
    // std::any keeps the exact type it is given, so both ids go in as plain int for the intParamOf
    // reads on the other side.
    p.set("fly_island_id", std::any(flyIslandId));
    p.set("floor", std::any(floor));
    return p;
}

void CombatFlyIslandState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_flyisland_combat", false);
    CombatState::OnBegin(param);
    foundation::logBegin("CombatMainFlyIslandState", param);
    _flyIslandId = foundation::intParamOf(param, "fly_island_id");
    _floor = foundation::intParamOf(param, "floor");
    // Cleared on each begin, because a flag left from an earlier fight would make report() swallow
    // this one's outcome.
    _reported = false;
    combatMain->startRoutine(StageRoutine(this, _flyIslandId, _floor));
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_flyisland_battle");
}

// The order matters: scene and groups come first, since the info screen takes the player group and
// the boss bar takes a unit out of the enemy group. The cover lifts once all of that stands, and
// combat begins three seconds later.
engine::Routine CombatFlyIslandState::StageRoutine(CombatFlyIslandState* self, int flyIslandId, int floor) {
    auto* main = self->combatMain;
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    auto ladder = FlyIslandDataSet::GetModel(flyIslandId);
    auto row = FlyIslandDataSet::GetFloorModel(flyIslandId, floor);
    // A missing floor row yields an empty list, so it takes the same way out as a floor that has
    // no monsters.
    auto enemies = row ? FlyIslandDataSet::GetFloorMonsterInfoList(flyIslandId, floor) : std::vector<UnitInfoRef>{};
    if (!ladder || enemies.empty()) {
        // A floor without its boss cannot be fought: the cover goes and the player is back on the ladder's page.
        Log::e(fmt::format("[CombatFlyIslandState] fly island {} floor {} has no boss to fight", flyIslandId, floor));
        LoadingManager::endLoading(LoadingType::Common);
        PageFlyIsland::EnterLobby(flyIslandId, false);
        co_return;
    }
    // The boss is the first entry of the list; its table row only supplies the title, which stays
    // empty when there is no such row.
    auto monster = StageDataSet::getMonsterModel(enemies.front()->m_unitModelId);
    std::string title = monster ? monster->getName() : std::string();
    co_await main->loadBgObject(ladder->bg_res_key);
    co_await main->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    main->UpdateHeroGroup(ladder->partyType(), true);
    main->UpdateEnemyGroup(enemies, GroupType::enemy_monster);
    if (auto* cameras = main->stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Boss, 1);
    if (auto* bg = main->m_combatBg.tryGet()) bg->SetBgFlow(0.1f);
    UIManager::show(UI::Type::BattleInfo, UIBattleInfo::MakeParam(BattleInfoType::FlyIsland, PlayerDataSet::getPlayer(),
                                                                  &main->m_playerGroup, 2, 1));
    const auto& units = main->m_enemyGroup.GetAllUnitList();
    // The bar follows the unit actually placed in the group, not the table entry, and is left out
    // if nothing was placed.
    if (!units.empty()) UIManager::show(UI::Type::BossMain, UIBossMain::MakeParam(units.front(), title, 2, 1));
    LoadingManager::endLoading(LoadingType::Common);
    co_await engine::seconds(3);
    main->CombatBegin();
    main->SetStagePlay(StageType::Island);
    self->SetFastMode(useFastMode);
    if (auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo)) hud->SetBattleInfoUpdate(true);
}

void CombatFlyIslandState::SetFastMode(bool isFastMode) {
    // The choice is kept in the static for this run and stored under the key that StageRoutine
    // reads at the next fight.
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

void CombatFlyIslandState::report(bool won) {
    // One fight sends one outcome: if a clear is followed by a defeat, the win has already gone
    // out and the loss is dropped here.
    if (_reported) return;
    _reported = true;
    auto player = FlyIslandDataSet::playerFlyIsland();
    int battleId = player ? player->battle_id : 0;
    // Copied to a local so that the callbacks hold plain values and do not touch this state, which
    // may have ended by the time the reply arrives.
    int ladder = _flyIslandId;
    // A result the servers did not take leaves the fight for the ladder's page after the error popup.
    auto back = [ladder] { PageFlyIsland::EnterLobby(ladder, false); };
    auto show = [won, back] {
        // The same way back serves here and as the failure callback; the result opens only when
        // leavesInsteadOfResult returns false.
        if (!leavesInsteadOfResult(back))
            UIManager::show(UI::Type::BattleResultFlyIsland, UIBattleResultBase::makeParam(won));
    };
    if (won)
        FlyIslandLogic::win(battleId, show, back);
    else
        FlyIslandLogic::lose(battleId, show, back);
}

void CombatFlyIslandState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    // A test combat runs the base's ending but sends nothing, here and in defeat().
    if (!isTestCombatMode) report(true);
}

void CombatFlyIslandState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    if (!isTestCombatMode) report(false);
}

void CombatFlyIslandState::OnEnd() {
    CombatState::OnEnd();
    UIManager::hide(UI::Type::BossMain);
    UIManager::hide(UI::Type::BattleInfo);
}

// Each mode gets a factory that builds its state for the given root; the ready state names Island
// as the mode that follows it.
void installFlyIslandBattle() {
    CombatMain::RegisterState(GameMode::IslandReady, [](CombatMain& root) {
        return std::make_shared<CombatFlyIslandReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::Island, [](CombatMain& root) {
        return std::make_shared<CombatFlyIslandState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
}

}  // namespace features
