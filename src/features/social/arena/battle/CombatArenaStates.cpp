/*
 * Runs an arena battle as two combat states, a short preparation and the fight itself, and
 * animates the lounge in the lobby as a fight starts. The ready state clears the enemy side and
 * switches to the fight, which either plays on the arena field or runs fast and unseen, depending
 * on a saved skip flag. Both ways build the same two groups, and both end in clear or defeat,
 * which pick an ending routine. Outside test mode that routine reports the outcome, and the answer
 * decides between the result popup and the way back. The skip flag and the global time scale are
 * shared state that the steps must leave consistent.
 */
#include "features/social/arena/battle/CombatArenaStates.h"

#include <algorithm>
#include <any>
#include <memory>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Markup.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleInfoEnemy.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/devtools/battle/CombatTest.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/arena/logic/ArenaLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/StageMonsterInfo.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;

namespace {

void resetZoom(CombatMain& main) {
    if (auto* cameras = main.stageCameraManager.tryGet()) cameras->SetStageZoomInCamera(false, 0, 0, 0);
}

// Reads the optional "TestMode" entry. The pointer form of any_cast gives null on a type mismatch
// instead of throwing, so a missing parameter, a missing entry and an entry that isn't exactly a
// bool (an int 1, say) all count as false.
bool testParam(const foundation::FSMParam* param) {
    if (!param) return false;
    auto* v = param->find("TestMode");
    if (!v) return false;
    if (auto* b = std::any_cast<bool>(v)) return *b;
    return false;
}

}  // namespace

// ---- ready ----

void CombatArenaReadyState::OnBegin(const foundation::FSMParam* param) {
    CombatState::OnBegin(param);
    AfterLoading();
}

void CombatArenaReadyState::AfterLoading() {
    CombatState::AfterLoading();
    // This transparent overlay outlives the ready state. A shown fight closes it in StartStageProc
    // once the lounge animation is over, while a skipped fight keeps it until afterDepartureEnd.
    LoadingManager::startLoading(LoadingType::Transparent);
    combatMain->StartContentsReadyState(PrepareContentsStageProc(this));
}

engine::Routine CombatArenaReadyState::PrepareContentsStageProc(CombatArenaReadyState* self) {
    // Puts the rest off to the end of the frame, so the enemy group is reset and the state changed
    // after the work that started this routine. The reset has to come first, because the change of
    // state starts the fight that fills the group again.
    co_await engine::endOfFrame();
    self->combatMain->m_enemyGroup.ResetCombatGroup();
    self->combatMain->changeFSMState(GameMode::Arena);
}

// ---- fight ----

void CombatArenaState::SetArenaSkip(bool on) {
    // The static flag serves the running program and the saved one the next fight, since OnBegin
    // reloads it from storage. Both must be set together, or the choice would be lost at the next
    // start.
    useCombatSkip = on;
    CSave::SetBool(USE_COMBAT_SKIP, on);
}

void CombatArenaState::OnBegin(const foundation::FSMParam* param) {
    // Loaded before anything branches on it. finish, ReturnToLobby and OnEnd read the same static
    // flag later, so it has to describe this fight until the fight is over.
    useCombatSkip = CSave::GetBool(USE_COMBAT_SKIP, false);
    platform::PluginManager::LogEvent("log_game_mode_arena_combat", false);
    CombatState::OnBegin(param);
    // The state remembers test mode for its ending, while the start routines get it as an
    // argument. A fight started without the entry resets the flag to false.
    isTestMode = testParam(param);
    MM::pub(MMKey::PvpStageMode);
    if (useCombatSkip) {
        MM::pub(MMKey::ArenaBattleSkipping, MM::Args{true});
        combatMain->startRoutine(StartArenaSkipProc(this, isTestMode));
    } else {
        combatMain->startRoutine(StartStageProc(this, isTestMode));
    }
}

// Fills both sides once the field is loaded. A test takes made-up players 1 and 2; otherwise the
// hero side is the player's arena party and the enemy side comes from the opponent's snapshot in
// ArenaDataSet. Both branches mark the enemies as enemy_player.
void CombatArenaState::BuildGroups(CombatArenaState* self, bool test) {
    auto* main = self->combatMain;
    if (test) {
        main->UpdateHeroGroup(CombatTest::MakePlayerData(1), true);
        // The test players fight without a familiar: the stage's own leaves the field.
        main->UpdateFamiliar(nullptr);
        main->UpdateEnemyGroup(CombatTest::MakePlayerData(2), GroupType::enemy_player);
        return;
    }
    main->UpdateHeroGroup(PartyType::Arena, true);
    main->UpdateEnemyGroup(ArenaDataSet::MakeEnemyInfoList(), GroupType::enemy_player);
}

engine::Routine CombatArenaState::StartStageProc(CombatArenaState* self, bool test) {
    auto* main = self->combatMain;
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    foundation::SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_arena_battle");
    if (test) {
        // The test starts from the running stage, without the ready state's preparation: it stops that stage itself.
        CombatMain::ChangePlayState(false);
        StageMonsterInfo::SetTargetUnit(nullptr);
        LoadingManager::startLoading(LoadingType::CommonWhite);
        co_await engine::seconds(1);
    } else {
        // Waits for the lounge's entrance to finish before the loading screen covers it. Without a
        // lobby or its field manager the wait is left out and the fight goes straight on.
        if (auto* lobby = CombatLobbyMain::instance())
            if (auto* lounges = lobby->lobbyFieldManager.tryGet())
                co_await lounges->startRoutine(lounges->PlayCombatEnter());
        LoadingManager::endLoading(LoadingType::Transparent);
        // Leaving the lobby is handed to the loading screen as a callback rather than done here,
        // which ties the switch to the cover and not to this routine's own timing.
        LoadingManager::startLoading(LoadingType::CommonWhite, [] { CombatLobbyMain::LeaveLobby(); });
        co_await engine::seconds(1);
    }
    resetZoom(*main);
    UIManager::hide(UI::Type::Arena);
    co_await main->loadBgObject("");
    co_await main->loadFieldObject(std::string(ArenaDataSet::ARENA_FIELD_KEY) + ".prefab");
    BuildGroups(self, test);
    if (auto* cameras = main->stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Arena, 2);
    LoadingManager::endLoading(LoadingType::CommonWhite);
    auto& enemy = ArenaDataSet::battleEnemyInfo;
    // The opponent's name is their own words: the fight's head shows it as typed, on one line.
    std::string enemyName =
        test ? "TEST_ENEMY_PLAYER" : (enemy.playerArena ? engine::markup::escapeLine(enemy.playerArena->name) : "");
    UIManager::show(UI::Type::BattleInfo_Enemy,
                    UIBattleInfoEnemy::MakeParam(BattleInfoType::Arena, enemyName, &main->m_playerGroup,
                                                 &main->m_enemyGroup, 1, 1));
    if (auto* hud = UIManager::get<UIBattleInfoEnemy>(UI::Type::BattleInfo_Enemy))
        self->enemyBattleInfo = hud->handle<UIBattleInfoEnemy>();
    UIManager::show(UI::Type::BattleInfo, UIBattleInfo::MakeParam(BattleInfoType::Arena, PlayerDataSet::getPlayer(),
                                                                  &main->m_playerGroup, 1, 1));
    if (auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo))
        self->playerBattleInfo = hud->handle<UIBattleInfo>();
    // From here the start is a timed sequence: two seconds with the info panels, the start banner,
    // one second, CombatBegin, one more second, then play. The units are thus set going four
    // seconds after the panels were opened.
    co_await engine::seconds(2);
    UIManager::show(UI::Type::BattleStart);
    co_await engine::seconds(1);
    main->CombatBegin();
    co_await engine::seconds(1);
    main->SetStagePlay(StageType::Arena);
    // The panel is reached through its handle because the routine has waited since it was opened:
    // tryGet gives null if it has gone in the meantime.
    if (auto* hud = self->playerBattleInfo.tryGet()) hud->SetBattleInfoUpdate(true);
    self->SetFastMode(useFastMode);
}

engine::Routine CombatArenaState::StartArenaSkipProc(CombatArenaState* self, bool test) {
    auto* main = self->combatMain;
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    LoadingManager::startLoading(LoadingType::Stage);
    co_await engine::seconds(1);
    resetZoom(*main);
    co_await main->loadBgObject("");
    co_await main->loadFieldObject(std::string(ArenaDataSet::ARENA_FIELD_KEY) + ".prefab");
    BuildGroups(self, test);
    // The arena page stays over the fight, and the lobby's entrance overlay stays over the page until the report's
    // answer: nothing on the page may be tapped while the unseen fight runs.
    main->CombatBegin();
    main->SetStagePlay(StageType::Arena);
    // Raised only after the loading and the group building, so the faster clock applies to the
    // fight alone. SkipEndingProc sets it back to 1, and OnEnd does so too if the fight is left
    // another way.
    engine::Time::timeScale = COMBAT_SKIP_SPD;
    // The 0.1 is the reciprocal of COMBAT_SKIP_SPD: 10 * 0.1 = 1, so an animation scaled by both
    // runs at its normal pace. The two numbers have to be changed together.
    MM::pub(MMKey::ArenaBattleAnimSpeed, MM::Args{0.1f});
    SetArenaSkip(useCombatSkip);
}

// A draw goes to the opponent: three units left against two is a win, but three against three is a
// defeat.
bool CombatArenaState::CheckArenaWin() const {
    return combatMain->m_playerGroup.GetAliveUnitList().size() > combatMain->m_enemyGroup.GetAliveUnitList().size();
}

// Chooses one of four ending routines from the skip flag and the outcome. The time-out flag
// matters only to the shown endings, where it leaves out the slow motion; the skipped ones ignore
// it.
void CombatArenaState::finish(bool win, bool timeOut) {
    if (useCombatSkip)
        combatMain->startRoutine(win ? SkipClearProc(this, timeOut) : SkipDefeatProc(this, timeOut));
    else
        combatMain->startRoutine(win ? ArenaClearProc(this, timeOut) : ArenaDefeatProc(this, timeOut));
}

void CombatArenaState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    finish(true, false);
}

void CombatArenaState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    // Running out of time arrives here as a defeat, yet it can still be won: CheckArenaWin then
    // decides by the units left alive. Without a time-out, a defeat is final.
    if (combatMain->CheckTimeOut())
        finish(CheckArenaWin(), true);
    else
        finish(false, false);
}

engine::Routine CombatArenaState::ArenaClearProc(CombatArenaState* self, bool timeOut) {
    return EndingProc(self, true, timeOut);
}

engine::Routine CombatArenaState::ArenaDefeatProc(CombatArenaState* self, bool timeOut) {
    return EndingProc(self, false, timeOut);
}

// The shared ending of a shown fight. A fight decided by the last blow gets slow motion first, a
// timed-out one doesn't. The side that won then poses, and the outcome is reported unless this was
// a test.
engine::Routine CombatArenaState::EndingProc(CombatArenaState* self, bool isWin, bool timeOut) {
    auto* main = self->combatMain;
    CombatLogManager::EndLog();
    if (!timeOut) {
        engine::Time::timeScale = 0.25f;
        // Real seconds keep the pause at three seconds whatever the time scale; at a quarter of
        // the speed, the scene moves on by only 0.75 seconds of its own time.
        co_await engine::realSeconds(3);
    }
    engine::Time::timeScale = 1.0f;
    resetZoom(*main);
    co_await engine::seconds(1);
    (isWin ? main->m_playerGroup : main->m_enemyGroup).PlayWinningPose();
    // A test has no opponent to report against, so it returns to the stage and stops before
    // report. The flag is cleared first, so it doesn't carry over.
    if (self->isTestMode) {
        self->isTestMode = false;
        main->changeFSMState(GameMode::Stage);
        co_return;
    }
    self->report(isWin);
}

engine::Routine CombatArenaState::SkipClearProc(CombatArenaState* self, bool) { return SkipEndingProc(self, true); }

engine::Routine CombatArenaState::SkipDefeatProc(CombatArenaState* self, bool) { return SkipEndingProc(self, false); }

// The ending without slow motion or a winning pose, as nobody sees the field. It restores normal
// time and closes the Stage loading that StartArenaSkipProc opened, then follows the same test and
// report rule as EndingProc.
engine::Routine CombatArenaState::SkipEndingProc(CombatArenaState* self, bool isWin) {
    CombatLogManager::EndLog();
    engine::Time::timeScale = 1.0f;
    resetZoom(*self->combatMain);
    LoadingManager::endLoading(LoadingType::Stage);
    if (self->isTestMode) {
        self->isTestMode = false;
        self->combatMain->changeFSMState(GameMode::Stage);
        co_return;
    }
    self->report(isWin);
    co_return;
}

void CombatArenaState::report(bool isWin) {
    // The answer comes later through a callback that holds a bare this, so the state object must
    // still exist when it arrives.
    ArenaLogic::End(isWin, [this](int code) { afterDepartureEnd(code); });
}

// Turns the report's answer into what the player sees. END_WIN opens the result as a win, and any
// other code that isn't END_FAILED opens it as a loss. END_FAILED shows the error popup, and a
// late answer goes back without one.
void CombatArenaState::afterDepartureEnd(int resultCode) {
    MM::pub(MMKey::ArenaBattleDirection, MM::Args{false});
    LoadingManager::endLoading(LoadingType::Transparent);
    // A reply that came after its overlay gave up may open no result: the fight leaves as a refused report would,
    // or only a restart would end it.
    if (resultCode == ArenaLogic::END_FAILED ||
        foundation::ServerLoadingLateResponsePolicy::Shared().ShouldSkipCustomResultPresentation()) {
        // A failure that is also late still gets its popup, because the code is tested before the
        // lateness matters.
        if (resultCode == ArenaLogic::END_FAILED)
            arenaGoMainCausedByResultError();
        else
            ReturnToLobby();
        return;
    }
    ArenaResult(resultCode == ArenaLogic::END_WIN);
}

void CombatArenaState::ArenaResult(bool isWin) {
    UIManager::show(UI::Type::BattleResultArena, UIBattleResultBase::makeParam(isWin));
}

void CombatArenaState::arenaGoMainCausedByResultError() {
    // A broken report has shown the servers' own message already; this one, with the way back to the lobby, waits
    // until that one is answered.
    UIManager::showSystemPopup(Locale::get("ARENA.RESULT_ERROR"), [this] { ReturnToLobby(); });
}

// A shown fight has left the lobby, so the lobby has to be entered again. A skipped one ran behind
// the arena page, so it's enough to return to the stage state, reset the zoom and announce that
// the skip is complete.
void CombatArenaState::ReturnToLobby() {
    if (!useCombatSkip) {
        ArenaLogic::EnterLobby();
        return;
    }
    combatMain->changeFSMState(GameMode::Stage);
    resetZoom(*combatMain);
    MM::pub(MMKey::ArenaBattleSkipComplete);
}

void CombatArenaState::OnEnd() {
    CombatState::OnEnd();
    // The time scale is global, so a state left during slow motion or at skip speed would
    // otherwise hand that speed to whatever runs next.
    engine::Time::timeScale = 1.0f;
    // A skipped fight opened neither info panel, and its result popup is left open over the arena
    // page.
    if (!useCombatSkip) {
        UIManager::hide(UI::Type::BattleInfo);
        UIManager::hide(UI::Type::BattleInfo_Enemy);
        UIManager::hide(UI::Type::BattleResultArena);
    }
}

void CombatArenaState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

// ---- lounge ----

void ArenaLoungeObject::start() {
    CombatLobbyObject::start();
    if (auto* skel = skelAnim.tryGet())
        if (skel->valid() && skel->hasAnimation("idle")) skel->state().setAnimation(0, "idle", true);
}

// Plays on track 1, above the looping "idle" on track 0, so the gate opens without stopping the
// idle animation. Without a valid skeleton or an "open" animation nothing plays.
void ArenaLoungeObject::PlayArenaStartAnim() {
    if (auto* skel = skelAnim.tryGet())
        if (skel->valid() && skel->hasAnimation("open")) skel->state().setAnimation(1, "open", false);
}

// Takes about two and a half seconds in all, and StartStageProc's entrance wait covers lounge
// routines like this one. The waits run even without a camera, so the gate still has time to open.
engine::Routine ArenaLoungeObject::PlayCombatEnterAnimation() {
    auto* lobby = CombatLobbyMain::instance();
    auto* cameras = lobby ? lobby->lobbyCameraManager.tryGet() : nullptr;
    if (cameras) cameras->ShakeCamera(0.25f, 1);
    PlayArenaStartAnim();
    co_await engine::seconds(2);
    if (cameras) {
        // The zoom aims at the marked centre if there is one, otherwise at the lounge object's own
        // position.
        auto at = centerTransform ? centerTransform->position() : gameObject().position();
        cameras->SetStageZoomInCamera(true, at.x, at.y, 1);
    }
    co_await engine::seconds(0.5f);
}

void installArenaBattle() {
    engine::ComponentRegistry::add<ArenaLoungeObject>();
    // The mode given here must match the one each state's constructor passes to CombatState. The
    // factories are stored and build a state from the CombatMain they are handed. Arena has to be
    // registered as well as ArenaReady, because the ready state switches to it by mode.
    CombatMain::RegisterState(GameMode::ArenaReady, [](CombatMain& root) {
        return std::make_shared<CombatArenaReadyState>(root, CombatStateType::Ready, CombatType::GroundBattle);
    });
    CombatMain::RegisterState(GameMode::Arena, [](CombatMain& root) {
        return std::make_shared<CombatArenaState>(root, CombatStateType::Combat, CombatType::GroundBattle);
    });
}

}  // namespace features
