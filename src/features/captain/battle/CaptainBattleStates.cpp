/*
 * Runs the captain's two duels, the promotion trial and the awaken battles, each as a ready state
 * followed by a fighting state. The ready state raises the white cover, empties the enemy group
 * behind it and changes to the fight, passing the grade or stage under a string key. The fighting
 * state builds its foes from the captain tables, then a routine loads the hall, fills both groups,
 * shows the HUDs, ends the cover and starts the combat. A win or a loss goes to CaptainLogic,
 * whose callbacks show the result or lead back to the page. The cover is raised in one state and
 * ended in the other, so the two must be changed together.
 */
#include "features/captain/battle/CaptainBattleStates.h"

#include <memory>

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleInfoEnemy.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/screens/CaptainBattlePages.h"
#include "features/platform/AmbriskManager.h"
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

namespace {

// Asks first whether the cover is up, so a fight entered without its ready state does not end a
// loading that was never started.
void endWhite() {
    if (LoadingManager::GetNowLoading(LoadingType::CommonWhite)) LoadingManager::endLoading(LoadingType::CommonWhite);
}

/// The duel's camera, then the page the duel was started from put away, then the HUDs of both sides.
void showDuelHuds(CombatMain& root, UI::Type page, BattleInfoType type, const std::string& title) {
    // Without a camera manager only the camera change is skipped; the page still goes and both
    // HUDs still come.
    if (auto* cameras = root.stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Arena, 1);
    UIManager::hide(page);
    // The HUD parameters carry pointers to the groups inside root, not copies. Both callers have
    // filled the two groups before they get here.
    UIManager::show(UI::Type::BattleInfo_Enemy,
                    UIBattleInfoEnemy::MakeParam(type, title, &root.m_playerGroup, &root.m_enemyGroup, 1, 1), true);
    UIManager::show(UI::Type::BattleInfo,
                    UIBattleInfo::MakeParam(type, PlayerDataSet::getPlayer(), &root.m_playerGroup, 1, 1), true);
}

/// The HUD's clock runs once the fight has begun.
void startHudClock() {
    // Does nothing when the HUD is not there, for instance if it was hidden during the routine's
    // last wait.
    if (auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo)) hud->SetBattleInfoUpdate(true);
}

// A win and a loss open the same popup type; only the flag in the parameter tells them apart.
void showResult(UI::Type type, bool isWin) { UIManager::show(type, UIBattleResultBase::makeParam(isWin)); }

}  // namespace

// ---- the promotion trial ----

void CombatCaptainPromoteReadyState::OnBegin(const foundation::FSMParam* param) {
    CombatState::OnBegin(param);
    // Copied into the object because AfterLoading runs from a callback, when the caller's param
    // may be gone.
    challangeGrade = foundation::intParamOf(param, "grade");
    // The callback holds a bare pointer to this state, so the state has to live until the loading
    // calls it.
    LoadingManager::startLoading(LoadingType::CommonWhite, [this] { AfterLoading(); });
}

void CombatCaptainPromoteReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(ReadyRoutine(this, challangeGrade));
}

// The state and the grade come in as arguments, so the coroutine keeps its own copies of both
// across the wait.
engine::Routine CombatCaptainPromoteReadyState::ReadyRoutine(CombatCaptainPromoteReadyState* self, int grade) {
    // After the frame the cover came up in has been drawn.
    co_await engine::endOfFrame();
    // Emptied only after the wait, so the old foes vanish behind the cover and not in plain view.
    self->combatMain->m_enemyGroup.ResetCombatGroup();
    foundation::FSMParam next;
    // The key and the int inside must match what CombatCaptainPromoteState::OnBegin reads back.
    next.set("grade", std::any(grade));
    self->combatMain->changeFSMState(GameMode::CaptainPromote, &next);
}

// The fighting state's OnEnd hides the same popup.
void CombatCaptainPromoteReadyState::AfterBattle() {
    CombatState::AfterBattle();
    UIManager::hide(UI::Type::BattleResultCaptainPromote);
}

void CombatCaptainPromoteReadyState::OnEnd() {
    CombatState::OnEnd();
    CombatLobbyMain::LeaveLobby();
}

// A grade without a row in the table gives an empty enemy list, and the routine still starts with
// it.
void CombatCaptainPromoteState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_promote_combat", false);
    CombatState::OnBegin(param);
    Log::d("CombatCaptainPromoteState :: OnBegin()");
    int grade = foundation::intParamOf(param, "grade");
    auto row = CaptainDataSet::GetPromoteBattleModel(grade);
    CaptainUnitList enemies = row ? row->MakePromoteBattleEnemyInfo() : CaptainUnitList{};
    // The list is moved into the routine, which owns it from then on; it is used only after
    // several waits, long after OnBegin has returned.
    combatMain->startRoutine(StartRoutine(this, std::move(enemies), grade));
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_souldungeon_battle");
}

// The waits add up around the loads: if both loads take half a second together, the groups stand
// at 1.5 s, CombatBegin comes at 3.5 s, and the stage play and the HUD clock start at 4.5 s.
engine::Routine CombatCaptainPromoteState::StartRoutine(CombatCaptainPromoteState* self, CaptainUnitList enemies,
                                                        int grade) {
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    co_await engine::seconds(1);
    // The temple is a hall of its own: no background behind it.
    co_await self->combatMain->loadBgObject("");
    // The loads are awaited one after the other, so the hall is in place before either group is
    // put into it.
    co_await self->combatMain->loadFieldObject("field/field_temple.prefab");
    // Both groups are filled before showDuelHuds, which hands their addresses to the HUDs.
    self->combatMain->UpdateHeroGroup(PartyDataSet::MakeInfoList(PartyType::CaptainPromote), true);
    self->combatMain->UpdateEnemyGroup(enemies, GroupType::enemy_monster);
    // The HUDs come up while the cover still hides the scene; only then is it ended, so the first
    // thing seen is the finished hall.
    showDuelHuds(*self->combatMain, UI::Type::CaptainPromoteBattle, BattleInfoType::PromoteBattle,
                 CaptainDataSet::PromoteBattleTitle(grade));
    endWhite();
    co_await engine::seconds(2);
    self->combatMain->CombatBegin();
    co_await engine::seconds(1);
    // The trial plays under the Souldungeon stage type, while the awaken battles below have a type
    // of their own.
    self->combatMain->SetStagePlay(StageType::Souldungeon);
    // SetFastMode also stores what it is given, so this writes the value read at the start back
    // under the same key.
    self->SetFastMode(useFastMode);
    startHudClock();
}

// The result popup waits for the reply: the first callback handles a result that was taken, and
// back, passed last, one that was not.
void CombatCaptainPromoteState::report(bool isWin) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    // Without a captain the battle id sent is 0.
    int battleId = captain ? captain->promote_battle_id : 0;
    // A result the servers did not take shows no result: the fight goes back to the trials' page as it was.
    auto back = [] { PageCaptainPromoteBattle::EnterLobby(); };
    CaptainLogic::PromoteBattleResult(
        battleId, isWin,
        [isWin, back] {
            if (isWin) Log::d("CombatCaptainPromoteState :: afterWin");
            // When leavesInsteadOfResult returns true the popup is skipped. The callback holds
            // copies of isWin and back and no pointer to the state, so it does not need the state
            // when the reply comes.
            if (!leavesInsteadOfResult(back)) showResult(UI::Type::BattleResultCaptainPromote, isWin);
        },
        back);
}

// A test combat goes through the base handling but sends nothing, and so gets no result popup
// either.
void CombatCaptainPromoteState::clear(bool isTestCombatMode) {
    Log::d("CombatCaptainPromoteState :: clear");
    CombatState::clear(isTestCombatMode);
    if (!isTestCombatMode) report(true);
}

void CombatCaptainPromoteState::defeat(bool isTestCombatMode) {
    Log::d("CombatCaptainPromoteState :: defeat");
    CombatState::defeat(isTestCombatMode);
    if (!isTestCombatMode) report(false);
}

// Takes down both HUDs that showDuelHuds put up, and the result popup, so none of them stays over
// the next state.
void CombatCaptainPromoteState::OnEnd() {
    CombatState::OnEnd();
    UIManager::hide(UI::Type::BattleInfo);
    UIManager::hide(UI::Type::BattleInfo_Enemy);
    UIManager::hide(UI::Type::BattleResultCaptainPromote);
}

// Stored as well as kept, since StartRoutine reads the stored value again at the start of the next
// fight.
void CombatCaptainPromoteState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

// ---- the awaken battles ----

foundation::FSMParam CombatCaptainAwakeReadyState::MakeParam(int stage) {
    foundation::FSMParam p;
    // The one place that writes this key. The ready state and the fight both read it, and
    // ReadyRoutine packs the stage through here again, so the two steps share one format.
    p.set("stage_id", std::any(stage));
    return p;
}

void CombatCaptainAwakeReadyState::OnBegin(const foundation::FSMParam* param) {
    CombatState::OnBegin(param);
    // Kept in the object for AfterLoading, which runs after this call has returned.
    stageId = foundation::intParamOf(param, "stage_id");
    LoadingManager::startLoading(LoadingType::CommonWhite, [this] { AfterLoading(); });
}

void CombatCaptainAwakeReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(ReadyRoutine(this, stageId));
}

engine::Routine CombatCaptainAwakeReadyState::ReadyRoutine(CombatCaptainAwakeReadyState* self, int stage) {
    // After the frame the cover came up in has been drawn.
    co_await engine::endOfFrame();
    // As in the trial, the foes go once the cover has been drawn and before the state changes.
    self->combatMain->m_enemyGroup.ResetCombatGroup();
    auto next = MakeParam(stage);
    self->combatMain->changeFSMState(GameMode::CaptainAwakeBattle, &next);
}

void CombatCaptainAwakeReadyState::AfterBattle() {
    CombatState::AfterBattle();
    UIManager::hide(UI::Type::BattleResultCaptainAwakenBattle);
}

void CombatCaptainAwakeReadyState::OnEnd() {
    CombatState::OnEnd();
    CombatLobbyMain::LeaveLobby();
}

void CombatCaptainAwakeBattleState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_captain_awake_combat", false);
    CombatState::OnBegin(param);
    Log::d("CombatCaptainAwakeBattleState :: OnBegin()");
    // An unknown stage gives no row, and below that an empty enemy list rather than a stop.
    auto row = CaptainDataSet::GetAwakenBattleStageModel(foundation::intParamOf(param, "stage_id"));
    // The awaken battles carry no title on the foes' bar.
    Log::w("----각성전 타이틀은 비활성화되었습니다----");
    CaptainUnitList enemies = row ? row->MakeAwakenBattleEnemyInfo() : CaptainUnitList{};
    combatMain->startRoutine(StartRoutine(this, std::move(enemies)));
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_souldungeon_battle");
}

// Follows the same order and waits as the trial's routine, with its own hall, party and page; a
// change to the timing of one does not reach the other.
engine::Routine CombatCaptainAwakeBattleState::StartRoutine(CombatCaptainAwakeBattleState* self,
                                                            CaptainUnitList enemies) {
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    co_await engine::seconds(1);
    co_await self->combatMain->loadBgObject("");
    co_await self->combatMain->loadFieldObject("field/field_temple_awaken.prefab");
    self->combatMain->UpdateHeroGroup(PartyDataSet::MakeInfoList(PartyType::CaptainAwaken), true);
    self->combatMain->UpdateEnemyGroup(enemies, GroupType::enemy_monster);
    // The empty title is passed on as it is, in place of the grade title the trial shows.
    showDuelHuds(*self->combatMain, UI::Type::CaptainAwakenBattle, BattleInfoType::AwakenBattle, "");
    endWhite();
    co_await engine::seconds(2);
    self->combatMain->CombatBegin();
    co_await engine::seconds(1);
    self->combatMain->SetStagePlay(StageType::AwakenBattle);
    self->SetFastMode(useFastMode);
    startHudClock();
}

// Lists the model ids of the heroes still alive when it is called. With a non-hero unit and heroes
// 101 and 104 standing it gives 101 and 104; with no hero left it gives an empty list.
std::vector<int> CombatCaptainAwakeBattleState::Survivors() const {
    std::vector<int> out;
    // Units without info are passed over before isHero is asked.
    for (auto& unit : combatMain->m_playerGroup.GetAliveUnitList())
        if (unit->unit_info && unit->unit_info->isHero()) out.push_back(unit->unit_info->m_unitModelId);
    return out;
}

void CombatCaptainAwakeBattleState::report(bool isWin) {
    auto state = CaptainDataSet::GetPlayerAwakenBattle();
    // A result the servers did not take shows no result: the fight goes back to the awakening page as it was.
    auto back = [] { PageCaptainAwakenBattle::EnterLobby(); };
    // The survivors are gathered now, when the request is made, so the list reflects the group
    // after the base clear or defeat has run. Without battle data the id sent is 0.
    CaptainLogic::AwakenBattleEnd(
        state ? state->battle_id : 0, isWin, Survivors(),
        [isWin, back] {
            if (isWin) Log::d("CombatCaptainAwakeBattle :: afterWin");
            if (!leavesInsteadOfResult(back)) showResult(UI::Type::BattleResultCaptainAwakenBattle, isWin);
        },
        back);
}

// The base class goes first, then the report; a test combat stops after the base class.
void CombatCaptainAwakeBattleState::clear(bool isTestCombatMode) {
    Log::d("CombatCaptainAwakeBattle :: clear");
    CombatState::clear(isTestCombatMode);
    if (!isTestCombatMode) report(true);
}

void CombatCaptainAwakeBattleState::defeat(bool isTestCombatMode) {
    Log::d("CombatCaptainAwakeBattle :: defeat");
    CombatState::defeat(isTestCombatMode);
    if (!isTestCombatMode) report(false);
}

void CombatCaptainAwakeBattleState::OnEnd() {
    CombatState::OnEnd();
    UIManager::hide(UI::Type::BattleInfo);
    UIManager::hide(UI::Type::BattleInfo_Enemy);
    UIManager::hide(UI::Type::BattleResultCaptainAwakenBattle);
}

void CombatCaptainAwakeBattleState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

// Each entry ties a game mode to a factory that builds the state on the given CombatMain. The
// ready routines change to CaptainPromote and CaptainAwakeBattle by these same modes, so each
// ready mode needs its fighting mode registered too.
void registerCaptainBattleStates() {
    CombatMain::RegisterState(GameMode::CaptainPromoteReady,
                              [](CombatMain& root) { return std::make_shared<CombatCaptainPromoteReadyState>(root); });
    CombatMain::RegisterState(GameMode::CaptainPromote,
                              [](CombatMain& root) { return std::make_shared<CombatCaptainPromoteState>(root); });
    CombatMain::RegisterState(GameMode::CaptainAwakeReady,
                              [](CombatMain& root) { return std::make_shared<CombatCaptainAwakeReadyState>(root); });
    CombatMain::RegisterState(GameMode::CaptainAwakeBattle,
                              [](CombatMain& root) { return std::make_shared<CombatCaptainAwakeBattleState>(root); });
}

}  // namespace features
