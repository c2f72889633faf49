/*
 * Stages a fight against the enemy of the floor held in the player's soul dungeon record, and
 * settles its outcome. A coroutine checks the enemy, loads the field, fills both groups, opens the
 * info screens for the two sides and then starts combat in steps. A win is sent to the logic layer
 * and its result waits for the reply, while a loss opens its result at once without a request.
 * Both endings share one flag, so only the first of them counts.
 */
#include "features/contents/dungeons/battle/CombatSoulDungeonStates.h"

#include <any>

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleInfoEnemy.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/contents/dungeons/logic/SoulDungeonLogic.h"
#include "features/contents/dungeons/screens/PageSoulDungeon.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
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

// Carries a single flag under "after_battle"; whoever reads it must expect a bool inside the
// std::any.
foundation::FSMParam CombatSoulDungeonReadyState::MakeParam(bool afterBattle) {
    foundation::FSMParam p;
    p.set("after_battle", std::any(afterBattle));
    return p;
}

void CombatSoulDungeonState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_souldungeon_combat", false);
    CombatState::OnBegin(param);
    foundation::logBegin("CombatMainSoulDungeonState", param);
    // Reset on each begin; left set, it would keep both clear() and defeat() from settling the new
    // fight.
    _reported = false;
    combatMain->startRoutine(SetupRoutine(this));
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_souldungeon_battle");
}

engine::Routine CombatSoulDungeonState::SetupRoutine(CombatSoulDungeonState* self) {
    auto* main = self->combatMain;
    auto player = SoulDungeonDataSet::playerSoulDungeon();
    // The floor comes from the player's record, not from the state's parameters. A missing record
    // gives an empty list, so it leaves by the same exit as a floor without an enemy.
    auto enemies = player ? player->MakeSoulDungeonUnitInfo(player->battle_floor_id) : std::vector<UnitInfoRef>{};
    if (enemies.empty()) {
        // A floor without its enemy cannot be fought: the cover goes and the player is back on the page.
        Log::e("[CombatSoulDungeonState] the fight's floor has no enemy hero");
        LoadingManager::endLoading(LoadingType::Common);
        PageSoulDungeon::EnterLobby();
        co_return;
    }
    // Read early but applied only at the end through SetFastMode, once stage play is set.
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    co_await engine::seconds(1);
    // The page is hidden a second into the routine, while the loading cover is still up.
    UIManager::hide(UI::Type::SoulDungeon);
    co_await main->loadBgObject("");
    co_await main->loadFieldObject(SoulDungeonDataSet::SOULDUNGEON_FIELD_KEY);
    main->UpdateHeroGroup(PartyType::SoulDungeon, true);
    main->UpdateEnemyGroup(enemies, GroupType::enemy_monster);
    if (auto* cameras = main->stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Stage, 1);
    // The record can be used without another check here, since a null one has already left through
    // the empty list above. Both groups are passed by address and so must be filled before this
    // screen opens.
    UIManager::show(UI::Type::SoulDungeonBattleInfo_Enemy,
                    UIBattleInfoEnemy_Souldungeon::MakeParam(SoulDungeonDataSet::GetName(player->battle_floor_id),
                                                             &main->m_playerGroup, &main->m_enemyGroup, 1, 1));
    UIManager::show(
        UI::Type::BattleInfo,
        UIBattleInfo::MakeParam(BattleInfoType::Souldungeon, PlayerDataSet::getPlayer(), &main->m_playerGroup, 1, 1));
    LoadingManager::endLoading(LoadingType::Common);
    co_await engine::seconds(1);
    main->CombatBegin();
    // The info screen starts updating only after this pause, three seconds after the cover lifts:
    // one before CombatBegin and two after it.
    co_await engine::seconds(2);
    main->SetStagePlay(StageType::Souldungeon);
    self->SetFastMode(useFastMode);
    if (auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo)) hud->SetBattleInfoUpdate(true);
}

void CombatSoulDungeonState::SetFastMode(bool isFastMode) {
    // Keeps the choice for this run and stores it under the key that SetupRoutine reads for the
    // next fight.
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

void CombatSoulDungeonState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    // The base's ending has already run by now; only the report is skipped for a test combat or a
    // fight already settled.
    if (isTestCombatMode || _reported) return;
    _reported = true;
    auto player = SoulDungeonDataSet::playerSoulDungeon();
    // The battle id tells the logic layer which fight was won, and is 0 if the record is gone.
    // Neither callback captures this state, so a late reply does not depend on it.
    SoulDungeonLogic::Win(
        player ? player->battle_id : 0,
        [] {
            // The result gives way to the page when leavesInsteadOfResult returns true; a failed
            // request goes to the page as well.
            if (!leavesInsteadOfResult(&PageSoulDungeon::EnterLobby))
                UIManager::show(UI::Type::BattleResultSoul, PopupBattleResultSoul::MakeParam(true, false));
        },
        [] { PageSoulDungeon::EnterLobby(); });
}

void CombatSoulDungeonState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    if (isTestCombatMode || _reported) return;
    _reported = true;
    // No reply is awaited here, so the popup opens directly; its first argument, false, marks the
    // loss.
    UIManager::show(UI::Type::BattleResultSoul, PopupBattleResultSoul::MakeParam(false, false));
}

void CombatSoulDungeonState::OnEnd() {
    CombatState::OnEnd();
    UIManager::hide(UI::Type::BattleInfo);
    UIManager::hide(UI::Type::SoulDungeonBattleInfo_Enemy);
    // The result popup is taken down together with the fight's own screens, so it does not outlive
    // the state.
    UIManager::hide(UI::Type::BattleResultSoul);
}

// Gives the battle root a factory for the ready mode and one for the fight, both as ground
// battles.
void installSoulDungeonBattle() {
    CombatMain::RegisterState(GameMode::SoulDungeonReady, [](CombatMain& root) {
        return std::make_shared<CombatSoulDungeonReadyState>(root, CombatStateType::Ready, CombatType::GroundBattle);
    });
    CombatMain::RegisterState(GameMode::SoulDungeon, [](CombatMain& root) {
        return std::make_shared<CombatSoulDungeonState>(root, CombatStateType::Combat, CombatType::GroundBattle);
    });
}

}  // namespace features
