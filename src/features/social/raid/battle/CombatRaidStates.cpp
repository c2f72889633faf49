/*
 * Runs a raid fight as two game modes. The ready state puts up the loading overlay, empties the
 * enemy group and switches to the fight state, whose coroutine loads the scene, places both sides,
 * opens the battle screens and starts combat after a short pause. Clear and defeat both lead to a
 * single report through RaidLogic, and its reply decides between the result popup and the raid
 * page. RaidDataSet::BattleRaidInfo names the fight, so it must be set before the fight state
 * begins and still be there when the fight ends.
 */
#include "features/social/raid/battle/CombatRaidStates.h"

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/PageRaid.h"
#include "features/social/raid/screens/RaidBattleViews.h"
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

namespace {

void backToPage() { PageRaid::EnterLobby(true); }

}  // namespace

void CombatRaidReadyState::OnBegin(const foundation::FSMParam* param) {
    Log::w("CombatRaidReadyState :: OnBegin()");
    CombatState::OnBegin(param);
    // FightRoutine ends this same LoadingType::Common overlay, on its failure path as well as on
    // success, so a new early exit there has to end it too.
    LoadingManager::startLoading(LoadingType::Common, [this] { AfterLoading(); });
}

void CombatRaidReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(ReadyRoutine(this));
}

engine::Routine CombatRaidReadyState::ReadyRoutine(CombatRaidReadyState* self) {
    co_await engine::endOfFrame();
    // The reset comes before the mode change, since the Raid state is the one that fills this
    // group with the boss.
    self->combatMain->m_enemyGroup.ResetCombatGroup();
    self->combatMain->changeFSMState(GameMode::Raid);
}

void CombatRaidReadyState::OnEnd() {
    CombatState::OnEnd();
    CombatLobbyMain::LeaveLobby();
}

void CombatRaidState::OnBegin(const foundation::FSMParam* param) {
    CombatState::OnBegin(param);
    Log::i("CombatMainRaidState :: OnBegin()");
    // Cleared before the routine starts, so that entering the same state object again allows a new
    // report.
    _reported = false;
    combatMain->startRoutine(FightRoutine(this));
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_raid_battle");
}

engine::Routine CombatRaidState::FightRoutine(CombatRaidState* self) {
    auto* main = self->combatMain;
    // This copy of the Ref keeps the coroutine on one raid across its waits, even if
    // BattleRaidInfo is replaced meanwhile. The report at the end reads the static again.
    auto raid = RaidDataSet::BattleRaidInfo;
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    co_await main->loadBgObject(RAID_BG_KEY);
    co_await main->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    main->UpdateHeroGroup(PartyType::Raid, true);
    // A missing raid gives the same empty list as a missing boss row, so one check covers both.
    auto boss = raid ? RaidDataSet::MakeRaidBossInfo(*raid) : std::vector<UnitInfoRef>{};
    if (boss.empty()) {
        // A fight without its raid or boss row cannot be fought: back to the raid page with nothing reported.
        Log::e("[CombatRaidState] the raid of the fight or its boss row is missing");
        LoadingManager::endLoading(LoadingType::Common);
        backToPage();
        co_return;
    }
    main->UpdateEnemyGroup(boss, GroupType::enemy_monster);
    if (auto* cameras = main->stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Boss, 1.0f);
    UIManager::show(
        UI::Type::BattleInfo,
        UIBattleInfo::MakeParam(BattleInfoType::RaidBoss, PlayerDataSet::getPlayer(), &main->m_playerGroup, 2, 1),
        true);
    // Kept as a handle because the screen may be gone after the three-second wait; the later use
    // goes through tryGet and is skipped when that yields nothing.
    if (auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo))
        self->playerBattleInfo = hud->handle<UIBattleInfo>();
    const auto& enemies = main->m_enemyGroup.GetAllUnitList();
    // The boss screen is built from a unit that UpdateEnemyGroup has placed, so it can only be
    // opened after that call.
    if (!enemies.empty()) {
        auto& unit = enemies.front();
        UIManager::show(UI::Type::BossMain_Raid,
                        UIBossMain_Raid::MakeParam(unit, unit->info().m_level, unit->info().m_unitName, raid, 2, 1),
                        true);
    }
    // The overlay goes before the pause, so the three seconds pass with the scene in view and
    // combat not yet begun.
    LoadingManager::endLoading(LoadingType::Common);
    foundation::SoundManager::playEffectSound("raid_seaserpent_summon");
    co_await engine::seconds(3);
    main->CombatBegin();
    main->SetStagePlay(StageType::Raid);
    self->SetFastMode(useFastMode);
    if (auto* hud = self->playerBattleInfo.tryGet()) hud->SetBattleInfoUpdate(true);
}

void CombatRaidState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

void CombatRaidState::report(bool isWin) {
    // One report a fight, whichever of clear and defeat comes first.
    if (_reported) return;
    // Set before the request goes out and not on its reply, so a defeat that follows a clear while
    // the answer is pending is dropped.
    _reported = true;
    auto raid = RaidDataSet::BattleRaidInfo;
    if (!raid) {
        backToPage();
        return;
    }
    auto* log = CombatLogManager::getCurLog(&combatMain->m_playerGroup);
    BBNumber damage = log ? log->getTotalDmg() : BBNumber::Zero;
    BBNumber remain = BBNumber::Zero;
    // A win reports zero without looking at the field. On a defeat the first living enemy gives
    // the figure: a boss left at 400 of 1000 reports 400, and a field with nobody alive reports
    // zero.
    if (!isWin) {
        auto alive = combatMain->m_enemyGroup.GetAliveUnitList();
        if (!alive.empty()) remain = alive.front()->GetCurHp();
    }
    auto self = this;
    RaidLogic::BattleFinish(raid->battle_id, damage, remain, isWin, [self, isWin](bool sweep, bool ok) {
        if (isWin)
            self->afterClear(sweep, ok);
        else
            self->afterDefeat(sweep, ok);
    });
}

void CombatRaidState::clear(bool isTestCombatMode) {
    // The time scale is shared by the whole engine, so a fight that ends while sped up must put it
    // back to 1.
    engine::Time::timeScale = 1;
    CombatState::clear(isTestCombatMode);
    if (!isTestCombatMode) report(true);
}

void CombatRaidState::defeat(bool isTestCombatMode) {
    engine::Time::timeScale = 1;
    CombatState::defeat(isTestCombatMode);
    if (!isTestCombatMode) report(false);
}

void CombatRaidState::afterReport(bool isSweepUpdate, bool isNotError, bool isWin) {
    // A failed report shows no result: straight back to the page; so does a reply that came after its overlay gave
    // up, the way every fight leaves on one.
    if (!isNotError) {
        backToPage();
        return;
    }
    // True means the leaving has already been dealt with, so the result popup must not open on top
    // of it.
    if (leavesInsteadOfResult(&backToPage)) return;
    UIManager::show(UI::Type::BattleResultRaid, PopupBattleResultRaid::MakeParam(isSweepUpdate, isWin), false);
}

void CombatRaidState::afterClear(bool isSweepUpdate, bool isNotError) { afterReport(isSweepUpdate, isNotError, true); }

void CombatRaidState::afterDefeat(bool isSweepUpdate, bool isNotError) {
    afterReport(isSweepUpdate, isNotError, false);
}

void CombatRaidState::OnEnd() {
    CombatState::OnEnd();
    UIManager::hide(UI::Type::BattleResultRaid);
    UIManager::hide(UI::Type::BattleInfo);
    UIManager::hide(UI::Type::BossMain_Raid);
}

void installRaidBattle() {
    // The mode given here has to match the one the state's constructor passes to CombatState.
    // ReadyRoutine's switch to GameMode::Raid relies on the second entry.
    CombatMain::RegisterState(GameMode::RaidReady, [](CombatMain& root) {
        return std::make_shared<CombatRaidReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::Raid, [](CombatMain& root) {
        return std::make_shared<CombatRaidState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
}

}  // namespace features
