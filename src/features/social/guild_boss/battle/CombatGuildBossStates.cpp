/*
 * Runs the two guild boss fights as combat states. A ready state loads background, field and party
 * behind the loading cover and switches to its fight state, whose routine brings in the boss,
 * begins combat and starts a loop of progress reports. Clear or defeat stops that loop and sends
 * one end report; its reply opens the result popup. A failed report goes through
 * ServerErrorCallback instead, which asks for the boss's page and falls back to the world map.
 * `isEndProc` and `_leaving` keep the ending and the leaving from running twice, and OnBegin
 * resets both.
 */
#include "features/social/guild_boss/battle/CombatGuildBossStates.h"

#include <memory>
#include <vector>

#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/screens/BattleInfoTypes.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild_boss/battle/GuildBossUnit.h"
#include "features/social/guild_boss/battle/GuildRaidFieldObject.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/social/guild_boss/screens/GuildBossBattleScreens.h"
#include "features/social/guild_boss/screens/GuildBossEntry.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Log;
using foundation::SoundManager;
using foundation::SoundType;

namespace {

// Gives null when there is no camera, so callers test the result before using it.
CombatCameraManager* cameraOf(CombatMain& main) { return main.stageCameraManager.tryGet(); }

// Gives null while no field object is current; callers then simply leave the crowd out.
GuildRaidFieldObject* crowd() { return GuildRaidFieldObject::current.tryGet(); }

/// Behind the cover, the ended fight gives way to the stage and the world map.
void leaveForWorldmap(CombatMain& root) {
    // The lambda captures the CombatMain and not the fight state, because changeFSMState leaves
    // that state while the lambda is still running.
    auto* main = &root;
    LoadingManager::startLoading(LoadingType::Common, [main] {
        main->changeFSMState(GameMode::Stage);
        UIManager::hide(UI::Type::GuildBossBattleResult);
        // No guild page comes up on this path to lift the cover, so it is ended here.
        LoadingManager::endLoading(LoadingType::Common);
        LeaveGuildBossForWorldmap();
    });
}

}  // namespace

// ---- the preparation ----

void GuildFightReadyState::OnBegin(const foundation::FSMParam* param) {
    SoundManager::SetStageMuteState(true);
    platform::PluginManager::LogEvent(_setting.readyEvent, false);
    SoundManager::playEffectSound("sound/fx/entry/bossappear_1.wav");
    CombatState::OnBegin(param);
    // This cover stays up across the change of state: the fight's own routine ends it once the
    // boss is in place, or when there is no boss to fight.
    LoadingManager::startLoading(LoadingType::GuildBoss, [this] { AfterLoading(); });
}

void GuildFightReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(ReadyRoutine(this));
}

// A static coroutine that gets the state as a plain pointer, so the state has to outlive each wait
// in it.
engine::Routine GuildFightReadyState::ReadyRoutine(GuildFightReadyState* self) {
    co_await engine::endOfFrame();
    auto* main = self->combatMain;
    const Setting& setting = self->_setting;
    if (auto* cam = cameraOf(*main)) cam->SetCamMode(setting.camera, setting.cameraTime);
    // The background is awaited before `m_combatBg` is read, so that the flow is set on the new
    // background and not on the one it replaces.
    co_await main->loadBgObject(setting.background);
    if (auto* bg = main->m_combatBg.tryGet()) bg->SetBgFlow(0);
    co_await main->loadFieldObject(CorvaneDataSet::GetCurrentCorvanePrefab());
    main->UpdateHeroGroup(setting.party, true);
    co_await engine::nextFrame();
    // The fight state takes the first unit of the enemy group as its boss. Emptying the group here
    // keeps units of the previous fight from standing in that place.
    main->m_enemyGroup.ResetCombatGroup();
    SoundManager::stop(SoundType::BGM);
    // Stays the last step: the change leaves this state, and `setting` is a reference into it.
    main->changeFSMState(setting.fight);
}

// The braces fill Setting by position: log event, camera mode, camera time, background, party and
// the fight mode to switch to. Here the camera gets time 0, while the cash boss below gives it 1.
CombatGuildBossReadyState::CombatGuildBossReadyState(CombatMain& root, StateType stateType, CombatType combatType)
    : GuildFightReadyState(root, GameMode::GuildBossReady, stateType, combatType,
                           {"log_game_mode_guildboss_ready", CamMode::Boss_GuildRaid_Start_01, 0, GUILD_RAID_BG_KEY,
                            PartyType::GuildBoss, GameMode::GuildBoss}) {}

CombatGuildCashBossReadyState::CombatGuildCashBossReadyState(CombatMain& root, StateType stateType,
                                                             CombatType combatType)
    : GuildFightReadyState(root, GameMode::GuildCashBossReady, stateType, combatType,
                           {"log_game_mode_guild_cash_boss_ready", CamMode::Stage, 1, GUILD_CASH_BOSS_BG_KEY,
                            PartyType::GuildCashBoss, GameMode::GuildCashBoss}) {}

// ---- what the guild fights share ----

void GuildFightState::clear(bool isTestCombatMode) {
    // The reports stop before EndProc sends the end report, so the loop cannot send a progress
    // report after it. In test combat no end report goes out and so no result popup follows.
    CombatState::clear(isTestCombatMode);
    StopReports();
    if (!isTestCombatMode) EndProc(true);
}

void GuildFightState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    StopReports();
    if (!isTestCombatMode) EndProc(false);
}

// The handle is emptied as well as stopped, so calling this again, as clear followed by OnEnd
// does, finds nothing left to stop.
void GuildFightState::StopReports() {
    _reports.stop();
    _reports = {};
}

// `isClear` is the answer in the end report's reply, not the local clear or defeat that sent the
// report; the two may differ, and the result follows the reply.
void GuildFightState::AfterEnd(bool isClear) {
    // A reply that came after its overlay gave up may open no result popup: the fight would never leave. It leaves
    // the way a refused report does, once the late reply has been handled.
    if (foundation::ServerLoadingLateResponsePolicy::Shared().ShouldSkipCustomResultPresentation()) {
        combatMain->startRoutine(Deferred(this));
        return;
    }
    ShowResult(isClear);
}

// The loop ends for good as soon as one of its conditions fails, and is not resumed later. `send`
// is taken by value so that it lives in the coroutine's frame: the callers pass a temporary that
// is gone by the first wait.
engine::Routine GuildFightState::Reports(GuildFightState* self, GameMode mode, bool (*refused)(), bool (*out)(),
                                         std::function<void()> send) {
    co_await engine::seconds(FIRST_REPORT_DELAY);
    // A refusal that leads back to the page sends no more reports: each would stack one more popup.
    while (CombatMain::gameMode() == mode && CombatMain::isPlaying() && !self->_leaving && !refused()) {
        // One report out at a time: a slow one holds back the next until it is answered, since a slow reply that
        // came after a later one would put back the holdings (the guild coin) the player had before it.
        if (out()) {
            // Looks again every frame, conditions included, until the reply is in. The interval
            // counts from the last send, so a slow reply stretches the gap: with an interval of 5
            // seconds and a reply after 8, the next report leaves at about 8, not at 10.
            co_await engine::nextFrame();
            continue;
        }
        send();
        co_await engine::seconds(REPORT_INTERVAL);
    }
}

engine::Routine GuildFightState::Deferred(GuildFightState* self) {
    co_await engine::nextFrame();
    self->ServerErrorCallback();
}

// An update report, the end report and the deferred exit can all end up here. The first call sets
// `_leaving`, which also ends the report loop; later calls return, so the page is asked for once
// per fight.
void GuildFightState::ServerErrorCallback() {
    if (_leaving) return;
    _leaving = true;
    StopReports();
    AskPage();
}

// The page request was refused too, so the fight leaves for the world map without it.
void GuildFightState::AfterPageFailed() { leaveForWorldmap(*combatMain); }

void GuildFightState::ShowBossBar(const std::string& name) {
    const auto& units = combatMain->m_enemyGroup.GetAllUnitList();
    // Without a first enemy, or with one that is not a LevelingBossUnit, the cast gives null and
    // no bar is shown. The bar gets an engine reference to the unit rather than a raw pointer.
    if (auto shared = units.empty() ? nullptr : std::dynamic_pointer_cast<LevelingBossUnit>(units.front().shared()))
        UIManager::show(UI::Type::GuildBossBattleMain,
                        UIBossMain_Wasteland::MakeParam(engine::Ref<LevelingBossUnit>(shared), name, 2, 1, true));
}

void GuildFightState::OpenResultPopup(const ParamRef& param) {
    UIManager::show(UI::Type::GuildBossBattleResult, param);
    if (UIManager::isActive(UI::Type::UserInfoPopup)) UIManager::hide(UI::Type::UserInfoPopup);
    if (UIManager::isActive(UI::Type::Chat)) UIManager::hide(UI::Type::Chat);
}

// ---- the fight ----

GuildBossUnit* CombatGuildBossState::curBossUnit() const {
    // The boss is looked up anew on each call and is null when the group is empty, the unit is
    // gone or it has another type. Routines call this again after a wait instead of keeping the
    // pointer.
    const auto& units = combatMain->m_enemyGroup.GetAllUnitList();
    return units.empty() ? nullptr : dynamic_cast<GuildBossUnit*>(units.front().tryGet());
}

// Levels count from 1, so a boss at level 4 has been purified 3 times and one still at level 1 not
// at all. Without a boss the count is 0.
int CombatGuildBossState::PurifyCount() const {
    auto* boss = curBossUnit();
    return boss ? boss->curLevel - 1 : 0;
}

void CombatGuildBossState::OnBegin(const foundation::FSMParam* param) {
    // Cleared at each start: a leftover `isEndProc` would make EndProc return before sending the
    // end report, and a leftover `_leaving` would end the report loop at its first check.
    isEndProc = false;
    isTorchActive = false;
    _leaving = false;
    playerBattleInfo = nullptr;
    platform::PluginManager::LogEvent("log_game_mode_guildboss_combat", false);
    CombatState::OnBegin(param);
    combatMain->StartContentsReadyState(EntryRoutine(this));
}

// Stages the entrance. Between the lifting of the cover and CombatBegin lie about 8 seconds of
// waits (five of 1 second and one of 3), during which the boss may vanish; hence the repeated
// lookups and null tests.
engine::Routine CombatGuildBossState::EntryRoutine(CombatGuildBossState* self) {
    auto* main = self->combatMain;
    UIManager::hide(UI::Type::GuildBoss);
    GuildBossDataSet::battleLevel = 0;
    if (auto* layer = main->m_mapObjectLayer.tryGet()) {
        // OnEnd only switches the field off, so a field left from an earlier fight has to be
        // switched on again here.
        auto& field = GuildRaidFieldObject::Ensure(*layer);
        field.gameObject().setActive(true);
    }
    // Reads the saved choice, normal speed if none was saved. It is applied further down by
    // SetFastMode, after combat has begun.
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    if (auto* bg = main->m_combatBg.tryGet()) bg->SetBgFlow(0);
    main->UpdateEnemyGroup(GuildBossDataSet::MakeGuildBossInfo(), GroupType::enemy_monster);
    co_await engine::nextFrame();

    auto* boss = self->curBossUnit();
    if (!boss) {
        // Without the grade's monster there is nothing to fight: back to the page, as a refused report would.
        Log::e("[CombatGuildBossState] the guild boss tables name no monster for the current grade");
        // The cover raised by the ready state must come down on this path as well, or it would
        // stay over the page. The return below then skips CombatBegin and the reports.
        LoadingManager::endLoading(LoadingType::GuildBoss);
        self->ServerErrorCallback();
        co_return;
    }
    boss->InitBossAnim();
    if (boss->bossAnimController) boss->bossAnimController->ResetBoss();
    if (auto* c = crowd()) c->StartDummy();
    SoundManager::playRealSound(SoundType::BGM, "bgm_guild_boss_battle");
    LoadingManager::endLoading(LoadingType::GuildBoss);
    co_await engine::seconds(1);

    SoundManager::playFxSound(SoundType::Battle, "sound/fx/sfx_guild_boss_start_planting.wav");
    co_await engine::seconds(1);

    if (auto* cam = cameraOf(*main)) cam->SetCamMode(CamMode::Boss_GuildRaid_Start_02, 2);
    co_await engine::seconds(1);

    auto row = GuildBossDataSet::GetCurrentBossModel();
    // Both are needed: the row gives the base health and attack, and the boss is fetched again
    // because three waits have passed since the last lookup.
    if ((boss = self->curBossUnit()) && row) {
        boss->SetBossBaseStat(row->maxHp, row->atk);
        if (boss->bossAnimController) boss->bossAnimController->PlayInit();
    }
    co_await engine::seconds(1);

    if (auto* cam = cameraOf(*main)) cam->ShakeCamera(1, 1);
    co_await engine::seconds(1);

    if (auto* cam = cameraOf(*main)) cam->SetCamMode(CamMode::Boss_GuildRaid, 1);
    self->ShowBossBar(row ? GuildBossDataSet::GetGuildBossName(row->monster_id) : "");
    UIManager::show(UI::Type::GuildBossBattleInfo);
    self->playerBattleInfo = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo);
    co_await engine::seconds(3);

    if ((boss = self->curBossUnit())) boss->ChangeState(CombatUnitState::idle);
    main->CombatBegin();
    main->SetStagePlay(StageType::GuildBoss);
    self->SetFastMode(useFastMode);
    if (auto* info = self->playerBattleInfo) info->SetBattleInfoUpdate(true);
    // Started after CombatBegin, because the loop gives up for good if it finds no combat playing
    // at its first check.
    self->StartReports();
    if (auto* c = crowd()) c->PlayAttack();
    if ((boss = self->curBossUnit())) boss->SetSkillCooltime();
    // A torch lit before the fight is announced now instead of after the first report, since
    // OnBegin set `isTorchActive` to false.
    self->CheckTorchState();
}

// Passes the choice on with the same key that the entry routine reads, so the next fight starts at
// this speed.
void CombatGuildBossState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

// Stops a loop that may still run before starting another; two side by side would send every
// report twice.
void CombatGuildBossState::StartReports() {
    _reports.stop();
    _reports = combatMain->startRoutine(ReportRoutine(this));
}

engine::Routine CombatGuildBossState::ReportRoutine(CombatGuildBossState* self) {
    return Reports(self, GameMode::GuildBoss, &GuildBossLogic::BattleUpdateRefused, &GuildBossLogic::BattleUpdateOut,
                   [self] {
                       // The purify count is taken at each send, so every report carries the level
                       // reached by then and not the one at the start of the loop.
                       GuildBossLogic::BattleUpdate(
                           self->PurifyCount(), [self](bool complete) { self->AfterBattleUpdate(complete); },
                           [self] { self->ServerErrorCallback(); });
                   });
}

void CombatGuildBossState::AfterBattleUpdate(bool isComplete) {
    // When the reply says the fight is complete, torch and crowd are left as they are.
    if (isComplete) return;
    CheckTorchState();
    if (!GuildBossDataSet::GetGuildBoss()) {
        Log::w("GuildBossDataSet.GetGuildBoss() is null!!");
        return;
    }
    if (auto* c = crowd()) c->UpdateEntryPlayer(GuildRaidFieldObject::JoinedIds());
}

// Reacts to changes only. For the readings on, on, off, on it shows two toasts: at the first on
// and at the last. Going out is silent but is remembered, so that a new torch is announced again.
void CombatGuildBossState::CheckTorchState() {
    bool on = GuildBossDataSet::IsTorchActive();
    if (on == isTorchActive) return;
    if (on) {
        UIManager::PlayGuildBossToast(
            foundation::Locale::get("GUILDBOSS.BOARD_MSG_TORCH_EFFECT", "火炬已点燃！攻击更加猛烈！"));
        SoundManager::playFxSound(SoundType::Battle, "sound/fx/sfx_guild_boss_torch_active.ogg");
    }
    isTorchActive = on;
}

void CombatGuildBossState::EndProc(bool isClear) {
    // A clear followed by a defeat, or the reverse, must not send a second end report; whichever
    // comes first decides.
    if (isEndProc) {
        Log::w("GuildRaidEndProc::End Processing - returned");
        return;
    }
    if (isClear) {
        if (auto* cam = cameraOf(*combatMain)) cam->SetCamMode(CamMode::Boss_GuildRaid_Clear_01, 3);
        if (auto* boss = curBossUnit()) boss->PlayDieAnim();
    }
    // Set before the report is sent, so the guard already holds if a callback comes back at once.
    isEndProc = true;
    CombatMain::ChangePlayState(false);
    if (auto* c = crowd()) c->PlayIdleAnimation();
    GuildBossLogic::BattleEnd(
        PurifyCount(), [this](bool complete) { AfterEnd(complete); }, [this] { ServerErrorCallback(); });
}

void CombatGuildBossState::ShowResult(bool isClear) { combatMain->startRoutine(EndRoutine(this, isClear)); }

engine::Routine CombatGuildBossState::EndRoutine(CombatGuildBossState* self, bool isComplete) {
    bool win = false;
    if (isComplete) {
        // Lets the fall play out before the crowd cheers. The boss is looked up in every check, so
        // one that vanishes ends the wait too, and one that never began to fall causes none. If
        // the reply says not complete, all of this is skipped and the result opens directly as a
        // loss.
        co_await engine::whileTrue([self] {
            auto* boss = self->curBossUnit();
            return boss && boss->isDieProc;
        });
        if (auto* c = crowd()) c->PlayWinningAnimation();
        co_await engine::seconds(3);
        win = true;
    }
    OpenResultPopup(UIBattleResultBase::makeParam(win));
}

void CombatGuildBossState::AskPage() {
    GuildBossLogic::Page([this] { AfterPage(); }, [this] { AfterPageFailed(); });
}

void CombatGuildBossState::AfterPage() {
    // A local copy, so that the lambda does not need `this` once the state has been left.
    auto* main = combatMain;
    LoadingManager::startLoading(LoadingType::Common, [main] {
        main->changeFSMState(GameMode::Stage);
        // The page lifts the cover itself once it has come up.
        UIManager::show(UI::Type::GuildBoss);
        UIManager::hide(UI::Type::GuildBossBattleResult);
    });
}

void CombatGuildBossState::OnEnd() {
    // Also covers exits that went through neither clear nor defeat.
    StopReports();
    // A failed end report leaves while the purified boss may still be falling; its white flash goes with the fight.
    if (auto* boss = curBossUnit()) boss->CutFallShort();
    CombatState::OnEnd();
    if (auto* c = crowd()) {
        c->EndDummy(true);
        c->gameObject().setActive(false);
    }
    UIManager::hide(UI::Type::GuildBossBattleMain);
    UIManager::hide(UI::Type::GuildBossBattleInfo);
    playerBattleInfo = nullptr;
    // The preparation muted the stage for the fight; a fight left for the world map (its page refused) would
    // otherwise leave the stage silent. The guild boss page mutes it again when it is the way back.
    SoundManager::SetStageMuteState(false);
}

// ---- the cash boss ----

GuildCashBossUnit* CombatGuildCashBossState::curBossUnit() const {
    // The same lookup as for the guild boss, but only a GuildCashBossUnit counts.
    const auto& units = combatMain->m_enemyGroup.GetAllUnitList();
    return units.empty() ? nullptr : dynamic_cast<GuildCashBossUnit*>(units.front().tryGet());
}

void CombatGuildCashBossState::OnBegin(const foundation::FSMParam* param) {
    isEndProc = false;
    _leaving = false;
    platform::PluginManager::LogEvent("log_game_mode_guild_cash_boss_combat", false);
    CombatState::OnBegin(param);
    combatMain->StartContentsReadyState(StartRoutine(this));
}

// Shorter than the guild boss's entrance: no crowd, no torch and no camera ride. The boss may come
// in already wounded, because its health carries on from the last known rest.
engine::Routine CombatGuildCashBossState::StartRoutine(CombatGuildCashBossState* self) {
    auto* main = self->combatMain;
    UIManager::hide(UI::Type::GuildBossMasonry);
    useFastMode = CSave::GetBool(USE_FASTMODE_STATE, false);
    if (auto* cam = cameraOf(*main)) cam->SetCamMode(CamMode::Boss_GuildRaid, 0);
    if (auto* bg = main->m_combatBg.tryGet()) bg->SetBgFlow(0.1f);
    auto enemies = GuildCashBossDataSet::MakeGuildCashBossInfo();
    // Tested before the group is updated, so the way back to the page starts without waiting for a
    // unit to appear.
    if (enemies.empty()) {
        Log::e("[CombatGuildCashBossState] no cash boss to fight: back to the page");
        LoadingManager::endLoading(LoadingType::GuildBoss);
        self->ServerErrorCallback();
        co_return;
    }
    main->UpdateEnemyGroup(enemies, GroupType::enemy_monster);
    co_await engine::nextFrame();

    auto* boss = self->curBossUnit();
    if (boss) {
        boss->InitBossAnim();
        if (boss->bossAnimController) boss->bossAnimController->ResetBoss();
    }
    SoundManager::playRealSound(SoundType::BGM, "bgm_guild_boss_battle");
    bool hidden = false;
    LoadingManager::endLoading(LoadingType::GuildBoss, [&hidden] { hidden = true; });
    // The boss's entrance starts only when the cover is gone. The second test ends the wait even
    // if the callback has not run but the loading is no longer active. `hidden` lives in the
    // coroutine's frame, which persists while the routine is suspended.
    co_await engine::until([&hidden] { return hidden || !LoadingManager::GetNowLoading(LoadingType::GuildBoss); });

    BBNumber full = GuildCashBossDataSet::GetCurrentLevelHp(), atk = GuildCashBossDataSet::GetCurrentLevelAttack();
    BBNumber current = full;
    auto monster = GuildCashBossDataSet::GetGuildCashBossMonster();
    // Takes up the health left over from before. With 1000 for the level and a stored rest of
    // "400" the boss opens at 400 of 1000; with no monster data or an empty rest it opens at 1000.
    if (monster && !monster->current_boss_hp.empty()) {
        try {
            current = BBNumber(monster->current_boss_hp);
        } catch (const BBNumberFormatError&) {
            current = full;  // an unreadable rest starts the level afresh
        }
    }
    if ((boss = self->curBossUnit())) {
        boss->SetBossBaseStatWithCurrentHp(full, current, atk);
        if (boss->bossAnimController) boss->bossAnimController->PlayInit();
    }
    auto model = GuildCashBossDataSet::GetMonsterModel();
    self->ShowBossBar(model ? model->GetName() : "");
    UIManager::show(
        UI::Type::BattleInfo,
        UIBattleInfo::MakeParam(BattleInfoType::GuildCashBoss, PlayerDataSet::getPlayer(), &main->m_playerGroup, 2, 1));
    self->playerBattleInfo = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo);
    co_await engine::seconds(3);

    if ((boss = self->curBossUnit())) boss->ChangeState(CombatUnitState::idle);
    main->CombatBegin();
    main->SetStagePlay(StageType::GuildBoss);
    self->SetFastMode(useFastMode);
    if (auto* info = self->playerBattleInfo) info->SetBattleInfoUpdate(true);
    // As in StartReports, an older loop is stopped before the new one takes its handle.
    self->_reports.stop();
    self->_reports = main->startRoutine(ReportRoutine(self));
    if ((boss = self->curBossUnit())) boss->SetSkillCooltime();
}

void CombatGuildCashBossState::SetFastMode(bool isFastMode) {
    useFastMode = isFastMode;
    StoreSpeed(USE_FASTMODE_STATE, isFastMode);
}

engine::Routine CombatGuildCashBossState::ReportRoutine(CombatGuildCashBossState* self) {
    return Reports(self, GameMode::GuildCashBoss, &GuildBossLogic::CashBattleUpdateRefused,
                   &GuildBossLogic::CashBattleUpdateOut, [self] {
                       // Fetched at each send: a boss at level 3 reports 2 levels felled, a
                       // missing one 0.
                       auto* boss = self->curBossUnit();
                       GuildBossLogic::CashBossBattleUpdate(
                           boss ? boss->curLevel - 1 : 0, [self](bool complete) { self->AfterBattleUpdate(complete); },
                           [self] { self->ServerErrorCallback(); });
                   });
}

void CombatGuildCashBossState::AfterBattleUpdate(bool isComplete) {
    // Only logged: the fight goes on until clear or defeat ends it here.
    if (isComplete) Log::i("[CombatGuildCashBossState] the servers count the level felled");
}

void CombatGuildCashBossState::EndProc(bool isKill) {
    if (isEndProc) {
        Log::w("GuildCashBossEndProc::End Processing - returned");
        return;
    }
    StopReports();
    auto* boss = curBossUnit();
    if (isKill && boss) boss->PlayDieAnim();
    isEndProc = true;
    CombatMain::ChangePlayState(false);
    BBNumber total = boss ? boss->GetBattleDamage() : BBNumber::Zero;
    // After a kill the rest is set to zero without asking the unit. After a defeat with 400 health
    // left, 400 is reported; without a boss both figures are zero.
    BBNumber remain = isKill || !boss ? BBNumber::Zero : boss->GetCurLeftHp();
    // Kept for the result popup, which opens only after the reply, when the unit can no longer be
    // relied on to be there.
    _lastTotalDamage = total;
    _lastRemainHp = remain;
    GuildBossLogic::CashBossBattleEnd(
        total, remain, isKill, [this](bool clear) { AfterEnd(clear); }, [this] { ServerErrorCallback(); });
}

void CombatGuildCashBossState::ShowResult(bool isClear) { combatMain->startRoutine(ResultRoutine(this, isClear)); }

// One step, run as it starts: the result opens in the frame of the end reply, over the boss's fall.
engine::Routine CombatGuildCashBossState::ResultRoutine(CombatGuildCashBossState* self, bool isClear) {
    OpenResultPopup(PopupBattleResultGuildBoss::MakeCashParam(isClear, self->_lastTotalDamage, self->_lastRemainHp,
                                                              isClear, GuildCashBossDataSet::GetCurrentLevelHp()));
    // This makes the function a coroutine; without it the body would have to return a Routine
    // itself.
    co_return;
}

void CombatGuildCashBossState::AskPage() {
    // Both outcomes leave the fight: AfterPage for the cash boss's page, AfterPageFailed for the
    // world map.
    GuildBossLogic::CashPage([this] { AfterPage(); }, [this] { AfterPageFailed(); });
}

void CombatGuildCashBossState::AfterPage() {
    auto* main = combatMain;
    LoadingManager::startLoading(LoadingType::Common, [main] {
        main->changeFSMState(GameMode::Stage);
        UIManager::hide(UI::Type::GuildBossBattleResult);
        // The page lifts the cover itself once it has come up.
        UIManager::show(UI::Type::GuildBossMasonry);
    });
}

void CombatGuildCashBossState::OnEnd() {
    CombatState::OnEnd();
    StopReports();
    UIManager::hide(UI::Type::GuildBossBattleMain);
    UIManager::hide(UI::Type::BattleInfo);
    // Hidden here too, so the result popup closes whichever way the state is left.
    UIManager::hide(UI::Type::GuildBossBattleResult);
    playerBattleInfo = nullptr;
    // The preparation muted the stage for the fight; a fight left for the world map (its page refused) would
    // otherwise leave the stage silent. The cash boss page mutes it again when it is the way back.
    SoundManager::SetStageMuteState(false);
}

// Registers makers by unit type and by game mode. Both boss types get the same
// GuildBossController. A ready state and its fight state are tied together only by the mode in the
// ready state's Setting, so both modes of a pair have to be registered.
void installGuildBossBattle() {
    CombatUnitView::ControllerMakers[CombatUnitType::guildraid_boss] =
        [](engine::GameObject& spine) -> TarrantAnimController& { return spine.addComponent<GuildBossController>(); };
    CombatMain::RegisterState(GameMode::GuildBossReady, [](CombatMain& root) {
        return std::make_shared<CombatGuildBossReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::GuildBoss, [](CombatMain& root) {
        return std::make_shared<CombatGuildBossState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
    CombatUnitView::ControllerMakers[CombatUnitType::guildraid_cash_boss] =
        [](engine::GameObject& spine) -> TarrantAnimController& { return spine.addComponent<GuildBossController>(); };
    CombatMain::RegisterState(GameMode::GuildCashBossReady, [](CombatMain& root) {
        return std::make_shared<CombatGuildCashBossReadyState>(root, CombatStateType::Ready, CombatType::CorvaneBattle);
    });
    CombatMain::RegisterState(GameMode::GuildCashBoss, [](CombatMain& root) {
        return std::make_shared<CombatGuildCashBossState>(root, CombatStateType::Combat, CombatType::CorvaneBattle);
    });
}

}  // namespace features
