/*
 * Runs the battle from one root object that holds both sides, the companions, the battle clock and
 * a state machine with states for the game modes. CombatUpdate drives a frame: the state machine
 * and the figures first, then, while m_playState is on, the clock, the time-out check and the
 * sides. Filling the player's side switches play off, so SetStagePlay has to come after it; it
 * starts the logs and the time limit and turns play on. StageClearProc ends a fight once and hands
 * the result to the current state. Static reads give other code the running battle's values, or
 * fallbacks while there is no root.
 */
#include "features/battle/battle/engine/CombatMain.h"
#include "features/contents/islands/battle/CombatIslandsStates.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/field/CombatManager.h"
#include "features/battle/battle/records/KeptHeroRecords.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/view/CombatBackground.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/companions/battle/CombatFamiliar.h"
#include "features/companions/battle/CombatPet.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/player/data/PlayerBeans.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/UIStageMain.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::Log;
using foundation::StatType;

// ---- states ----

void CombatState::OnEnd() {
    // The time scale belongs to the whole engine, so a state left at double speed would pass it on
    // to whatever comes next.
    engine::Time::timeScale = 1.0f;
    CombatMain::ChangePlayState(false);
}
// StageClearProc leaves the time scale alone, so the return to normal speed after a fast fight
// happens here and in defeat.
void CombatState::clear(bool) { engine::Time::timeScale = 1.0f; }
void CombatState::defeat(bool) { engine::Time::timeScale = 1.0f; }
void CombatState::AfterBattle() { UIManager::hide(UI::Type::BattleInfo); }

// Acts just while the battle plays. SetCombatPause switches play off and sets the scale to 0, and
// a speed change in that time would otherwise set the paused game moving.
void CombatState::ApplySpeed(bool fast) {
    if (CombatMain::isPlaying()) engine::Time::timeScale = fast ? 2.0f : 1.0f;
}

// The choice is saved even when no battle plays; ApplySpeed then does nothing, and the stored
// value has to be applied by a later call.
void CombatState::StoreSpeed(const char* key, bool fast) {
    foundation::CSave::SetBool(key, fast);
    ApplySpeed(fast);
}

namespace {
// Waits one frame so that the caller's code has finished before the state is left. The function is
// taken by value because it must outlive the caller's own copy while the routine is suspended.
engine::Routine leaveNextFrame(std::function<void()> leave) {
    co_await engine::nextFrame();
    leave();
}
}  // namespace

// True tells the caller to show no result screen. That also holds when there is no root or no
// leave function, in which case nothing is scheduled.
bool leavesInsteadOfResult(std::function<void()> leave) {
    if (!foundation::ServerLoadingLateResponsePolicy::Shared().ShouldSkipCustomResultPresentation()) return false;
    if (auto* main = CombatMain::instance(); main && leave) main->startRoutine(leaveNextFrame(std::move(leave)));
    return true;
}

// The list is created on the first call, so registrations that run during static initialisation
// don't depend on the order in which source files are initialised.
std::vector<std::pair<GameMode, CombatMain::StateFactory>>& CombatMain::registry() {
    static std::vector<std::pair<GameMode, StateFactory>> r;
    return r;
}

// Registering a mode again replaces its factory. The constructor reads the list once, so a change
// here reaches the next root, not a living one.
void CombatMain::RegisterState(GameMode mode, StateFactory factory) {
    auto& r = registry();
    auto it = std::find_if(r.begin(), r.end(), [&](auto& e) { return e.first == mode; });
    if (it != r.end())
        it->second = std::move(factory);
    else
        r.emplace_back(mode, std::move(factory));
}

void CombatMain::ClearRegisteredStates() { registry().clear(); }

// ---- root ----

CombatMain::CombatMain() {
    // Set before the states are built, so that their constructors can already reach the root
    // through instance(). _isInit follows at the very end, and until then gameTime, gameMode and
    // isPlaying answer with their fallbacks.
    _instance = this;
    InitStage();
    _fsmSystem.AddState(std::make_shared<CombatInitState>(*this));
    // Each content registers its own ready and fight states, which load their own field and background.
    for (auto& [mode, make] : registry())
        if (auto s = make(*this)) _fsmSystem.AddState(std::move(s));
    _isInit = true;
}

CombatMain::~CombatMain() {
    // A new root may have taken over before this one is destroyed; then the static pointer and
    // flags belong to the new one and must stay.
    if (_instance == this) {
        stageCoroutineLock = false;
        // Nothing may reach a root that is gone.
        _instance = nullptr;
        _isInit = false;
    }
    m_playerGroup.ResetCombatGroup();
    m_enemyGroup.ResetCombatGroup();
}

CombatState* CombatMain::GetState(GameMode mode) const { return _fsmSystem.GetState(mode).get(); }

void CombatMain::advanceFigures(float dt) {
    for (auto* g : {&m_playerGroup, &m_enemyGroup}) {
        // Iterates over a copy, so a figure's Advance may lead to changes in the group's list
        // without breaking the loop.
        auto units = g->m_unitList;
        for (auto& u : units)
            if (auto f = u->unitView) f->Advance(dt);
    }
    // The familiar and the pet stand beside the ship before the fight and while it flies home, as the crew does.
    for (CombatUnit* companion : {static_cast<CombatUnit*>(m_familiar.get()), static_cast<CombatUnit*>(m_pet.get())})
        if (auto f = companion ? companion->unitView : nullptr; f && f->advancedByBattle) f->Advance(dt);
}

// Returns whether the battle itself moved this frame. The state machine goes first, so a state
// that switches play on or off in its update decides about this same frame.
bool CombatMain::CombatUpdate(float frameTime) {
    _fsmSystem.Update();
    // Figures move even while the battle does not: their time is the engine's, drawn or not.
    advanceFigures(frameTime);
    if (!m_playState) return false;
    UpdateTime(frameTime);
    if (CheckTimeOut()) {
        // An islands duel that runs out of time ends with a winner and the chain goes on.
        if (m_gameMode != GameMode::Islands || !CombatIslandsState::TryHandleRoundTimeout()) StageClearProc(false);
    }
    // The sides still take this frame when the time-out has just ended the battle.
    UpdateGroup();
    UpdateStageOnlyFunc();
    return true;
}

// Called just while play is on, so the battle clock stands still during pauses and between fights,
// and the time limit measured on it does too.
void CombatMain::UpdateTime(float frameTime) {
    m_gameTime += frameTime;
    m_gameDeltaTime = frameTime;
}

// The order is fixed: the player's side acts before the enemy's, and the familiar after both, all
// with the same time step.
void CombatMain::UpdateGroup() {
    m_playerGroup.Update(m_gameDeltaTime);
    m_enemyGroup.Update(m_gameDeltaTime);
    if (m_familiar) m_familiar->Update(m_gameDeltaTime);
}

void CombatMain::UpdateStageOnlyFunc() {
    // The power-saving screen comes up only over the main stage.
    if (m_gameMode != GameMode::Stage) return;
    startup::GameSafeModeLogic::CheckStartSafeMode();
}

void CombatMain::changeFSMState(GameMode mode, const foundation::FSMParam* param) {
    // The mode is taken first, also when nothing changes, so that the old state's end already sees the new one.
    // The machine ignores the current mode and a mode that no state serves, and logs either.
    m_gameMode = mode;
    _fsmSystem.ChangeState(mode, param);
}

// Starts the fight for a stage unless the current state is a ready state. The logs and the time
// limit are set before the lock is checked, so a locked start leaves both fresh but play off;
// ForceRestartStage is the way out of that.
void CombatMain::SetStagePlay(StageType type) {
    if (IsReadyState()) return;
    if (m_gameMode == GameMode::Stage && m_curStageType != StageType::BossStage)
        if (auto* bg = m_combatBg.tryGet()) bg->PlayBgm();
    CombatLogManager::StartLog({&m_playerGroup, &m_enemyGroup});
    SetStageExpireTime(type);
    if (playStateLock) {
        Log::i("Play State Lock!! return");
        return;
    }
    m_playState = true;
    m_playerGroup.UpdatePartyAlarm();
}

void CombatMain::SetStageExpireTime(StageType type) {
    m_expireTime = GetStageExpireTime(type);
    // The limit is kept as a moment on the battle clock: a limit of 60 set at clock 120 expires at
    // 180. Test mode pushes that moment practically out of reach.
    m_stageExpireAt = m_gameTime + (combatTestMode ? 9999999.0 : static_cast<double>(m_expireTime));
}

// Gives the limit in seconds for a kind of stage. A kind without its own case gets the normal
// stage's limit, so a new one can be fought before it has a limit of its own.
float CombatMain::GetStageExpireTime(StageType type) {
    switch (type) {
        case StageType::NormalStage:
            return CombatValue::NORMAL_STAGE_EXPIRE_TIME();
        case StageType::EliteStage:
            return CombatValue::ELITE_STAGE_EXPIRE_TIME();
        case StageType::BossStage:
            return CombatValue::BOSS_STAGE_EXPIRE_TIME();
        case StageType::Arena:
            return CombatValue::ARENA_EXPIRE_TIME();
        case StageType::Island:
            return CombatValue::FLYISLAND_EXPIRE_TIME();
        case StageType::Tower:
            return CombatValue::TOWER_EXPIRE_TIME();
        case StageType::TowerInfinite:
            return CombatValue::TOWER_INFINITE_EXPIRE_TIME();
        case StageType::Souldungeon:
            return CombatValue::SOULDUNGEON_EXPIRE_TIME();
        case StageType::Wasteland:
            return CombatValue::WASTELAND_EXPIRE_TIME();
        case StageType::PetDungeon:
            return CombatValue::NORMAL_STAGE_EXPIRE_TIME();
        case StageType::Abyss:
            return CombatValue::TOWER_INFINITE_EXPIRE_TIME();
        // These contents take their limit from their own constants row. A missing row, or a limit of 0, would
        // end the fight as a defeat in its first frame; such a fight gets the normal stage's limit instead.
        case StageType::Raid: {
            auto constants = RaidDataSet::GetConst();
            return constants && constants->battle_time > 0 ? static_cast<float>(constants->battle_time)
                                                           : CombatValue::NORMAL_STAGE_EXPIRE_TIME();
        }
        case StageType::GuildBoss: {
            auto constants = GuildBossDataSet::GetConst();
            return constants && constants->battle_time > 0 ? static_cast<float>(constants->battle_time)
                                                           : CombatValue::NORMAL_STAGE_EXPIRE_TIME();
        }
        case StageType::MagiciteMine: {
            int seconds = MagiciteMineDataSet::GetConstModel()->battle_time;
            return seconds > 0 ? static_cast<float>(seconds) : CombatValue::NORMAL_STAGE_EXPIRE_TIME();
        }
        case StageType::AwakenBattle: {
            auto constants = CaptainDataSet::GetConst();
            return constants && constants->battle_time > 0 ? static_cast<float>(constants->battle_time)
                                                           : CombatValue::NORMAL_STAGE_EXPIRE_TIME();
        }
        case StageType::FarmBoss:
            return FarmDataSet::BattleTimeLimit(CombatValue::WASTELAND_EXPIRE_TIME());
        case StageType::LevelTower:
            return static_cast<float>(LevelTowerLogic::BattleTimeLimitSeconds());
        default:
            return CombatValue::NORMAL_STAGE_EXPIRE_TIME();
    }
}

// Extra time never lifts the remaining time above the full limit. With a limit of 60 and 20
// seconds left, 30 more gives 50, while 50 more gives 60 and not 70. Zero or negative seconds
// change nothing.
void CombatMain::AddStageExpireTime(float seconds) {
    if (seconds <= 0) return;
    m_stageExpireAt = std::min(m_stageExpireAt + seconds, m_gameTime + static_cast<double>(m_expireTime));
}

// Ends the fight with a win or a loss. A call while play is off is logged and dropped, so the
// first result stands: after a time-out the sides still take their frame, and a second result from
// there is ignored.
void CombatMain::StageClearProc(bool isClear) {
    auto* root = _instance;
    if (!root || !root->m_playState) {
        Log::w(std::string("!!!!StageClearProc is Ignored!!!! ") + (isClear ? "True" : "False"));
        return;
    }
    // Play goes off before the state is told, so a call back into this function from clear or
    // defeat is dropped too.
    root->m_playState = false;
    CombatLogManager::EndLog();
    if (auto s = root->_fsmSystem.currentState) {
        if (isClear)
            s->clear(isTestCombatMode);
        else
            s->defeat(isTestCombatMode);
    }
    // Reset after the state has read it and before onBattleEnd, so listeners already see the flag
    // off.
    isTestCombatMode = false;
    onBattleEnd(isClear);
}

// Breaks off the current fight as a defeat without closing the log or calling onBattleEnd. Ending
// the pause restores the time scale but also switches play on, so play has to be switched off
// after it, not before.
void CombatMain::runContents() {
    SetCombatPause(false);
    m_playState = false;
    if (auto s = _fsmSystem.currentState) s->defeat(isTestCombatMode);
    isTestCombatMode = false;
}

// Pausing stops both the engine's time and the battle, and remembers the speed so that a fast
// fight goes on fast. Resuming switches play on whatever it was before. It also sets the
// remembered speed back to 1, so a resume without a pause gives normal speed.
void CombatMain::SetCombatPause(bool pause) {
    if (pause) {
        savedTimeScale = engine::Time::timeScale;
        engine::Time::timeScale = 0;
        m_playState = false;
    } else {
        m_playState = true;
        engine::Time::timeScale = savedTimeScale;
        savedTimeScale = 1.0f;
    }
}

void CombatMain::ChangePlayState(bool on) {
    if (_instance) _instance->m_playState = on;
}

void CombatMain::SetFastMode(bool on) {
    if (auto s = _fsmSystem.currentState) s->SetFastMode(on);
}

// Fills the player's side from a saved party: crew, captain's traits, familiar and pet, then the
// starting health. Whatever can raise health has to come before InitFirstHp.
void CombatMain::UpdateHeroGroup(PartyType party, bool partyChanged) {
    auto captain = CaptainCombatData::ForPlayer(PartyDataSet::GetPartyPresetId(party));
    // The next wave of an unchanged party keeps its heroes' records while the player's data stands still; a changed
    // party, or a fight begun afresh, makes them all again.
    std::vector<UnitInfoRef> crew;
    if (partyChanged) {
        KeptHeroRecords::forget();
        crew = PartyDataSet::MakeInfoList(party);
    } else {
        // This object lives just to the end of the block, so keeping records applies while
        // MakeInfoList runs and to nothing after it.
        KeptHeroRecords keep;
        crew = PartyDataSet::MakeInfoList(party);
    }
    RebuildPlayerGroup(crew, partyChanged,
                       captain ? captain->GetTraitList() : std::vector<engine::Ref<PlayerCaptainTrait>>{});
    // The companions' auras and group effects reach the crew before it takes its starting health, so that a
    // health bonus of theirs starts full, in each unit and in the ship's shared health.
    auto familiar = PartyDataSet::GetPartyFamiliar(party);
    // A familiar that isn't live is passed on as null, like having none, so UpdateFamiliar is
    // called in either case and the one from the last party doesn't go unnoticed.
    UpdateFamiliar(familiar && familiar->isLive() ? familiar.tryGet() : nullptr);
    auto pet = PetDataSet::GetPartyFamiliar(party);
    UpdatePet(pet.tryGet());
    m_playerGroup.InitFirstHp();
    m_playerGroup.UpdatePartyAlarm();
}

// Takes a ready-made crew and traits instead of a saved party. It leaves the familiar and the pet
// as they are.
void CombatMain::UpdateHeroGroup(const std::vector<UnitInfoRef>& party, bool partyChanged,
                                 const std::vector<engine::Ref<PlayerCaptainTrait>>& captainTraits) {
    RebuildPlayerGroup(party, partyChanged, captainTraits);
    m_playerGroup.InitFirstHp();
    m_playerGroup.UpdatePartyAlarm();
}

// Play goes off first so that no frame runs on a half-filled side. Reserved data is cleared on
// both sides although just the player's units are replaced. The traits come last because they
// apply to the units UpdateCombatGroup has just put in place.
void CombatMain::RebuildPlayerGroup(const std::vector<UnitInfoRef>& party, bool partyChanged,
                                    const std::vector<engine::Ref<PlayerCaptainTrait>>& captainTraits) {
    m_playState = false;
    m_playerGroup.ClearReservedData();
    m_enemyGroup.ClearReservedData();
    m_playerGroup.UpdateCombatGroup(party, partyChanged);
    m_playerGroup.ApplyCaptainTraitEffect(captainTraits);
}

// The group type is set before the units are filled in, and the captain's traits are applied
// before InitFirstHp, in the same order as on the player's side.
void CombatMain::UpdateEnemyGroup(const std::vector<UnitInfoRef>& enemies, GroupType type) {
    m_enemyGroup.groupType = type;
    m_enemyGroup.UpdateCombatGroup(enemies, true);
    // An arena opponent fights with the traits of its own captain.
    if (type == GroupType::enemy_player && ArenaDataSet::enemyCaptainData)
        m_enemyGroup.ApplyCaptainTraitEffect(ArenaDataSet::enemyCaptainData->GetTraitList());
    m_enemyGroup.InitFirstHp();
}

void CombatMain::CombatBegin() {
    m_playerGroup.SetCombatBegin();
    m_enemyGroup.SetCombatBegin();
}

// Works just for a start that SetStagePlay stopped at the lock, meaning play off and lock on. The
// lock is released before defeat runs, so a stage started from there isn't stopped again.
void CombatMain::ForceRestartStage() {
    if (!m_playState && playStateLock) {
        playStateLock = false;
        if (auto s = _fsmSystem.currentState) s->defeat(isTestCombatMode);
        return;
    }
    Log::w("This is invalid state. This will NOT WORKING");
}

void CombatMain::SetStageEnable(bool on) {
    // The battle goes on hidden; only its view and sound follow the switch. The units' bars live on the battle's
    // canvas, so it goes dark with the cameras, or they would float over the scene that covers the battle. Every
    // call applies the whole switch: other screens mute and unmute the stage's sound in between.
    stageViewEnable = on;
    if (auto* canvasObject = m_combatCanvas.tryGet())
        if (auto* canvas = canvasObject->getComponent<engine::Canvas>()) canvas->setEnabled(on);
    foundation::SoundManager::SetStageMuteState(!on);
    if (auto* cameras = stageCameraManager.tryGet()) cameras->SetCombatCameraEnable(on);
}

void CombatMain::SetFieldCells(std::vector<StageCell*> player, std::vector<StageCell*> enemy) {
    m_playerGroup.SetGroupUnitLayer(m_playerUnitLayer, std::move(player));
    m_enemyGroup.SetGroupUnitLayer(m_enemyUnitLayer, std::move(enemy));
}

// The familiar always strikes for the player's side. Between fights and during a pause it gets
// false and no attack takes place.
bool CombatMain::ProcFamiliarAttack(CombatFamiliar& familiar, CombatUnit& target) {
    if (!m_playState) return false;
    return CombatManager::DoFamiliarAttack(&m_playerGroup, familiar, &target);
}

// Reads the player's stage buffs anew. The values are set to 0 first because they are added up
// below; without that, each call would stack the same buffs again.
void CombatMain::UpdateStageBuff() {
    stageAtkBuffValue = stageAtkSpdBuffValue = stageManaBuffValue = stageMetalBuffValue = corvaneSpdBuffValue = 0;
    auto active = [](int id) -> engine::Ref<PlayerBuff> {
        return PlayerDataSet::CheckPlayerStageBuff(id) ? PlayerDataSet::GetPlayerBuff(id) : engine::Ref<PlayerBuff>{};
    };
    auto atk = active(PlayerBuffModel::STAGE_ATK_BUFF_ID);
    stageAtkBuffMode = bool(atk);
    if (atk) stageAtkBuffValue += atk->GetCombatBuffStat(StatType::Atk);
    auto spd = active(PlayerBuffModel::STAGE_ATKSPD_BUFF_ID);
    stageAtkSpdBuffMode = bool(spd);
    if (spd) stageAtkSpdBuffValue += spd->GetCombatBuffStat(StatType::AtkSpd);
    auto resources = active(PlayerBuffModel::STAGE_MANA_METAL_BUFF_ID);
    stageManaMetalBuffMode = bool(resources);
    if (resources) {
        stageManaBuffValue += resources->GetStageBuffStat(PlayerBuffType::StageManaBuff);
        stageMetalBuffValue += resources->GetStageBuffStat(PlayerBuffType::StageMetalBuff);
    }
    auto ret = active(PlayerBuffModel::RETURN_BASE_BUFF_ID);
    returnBaseBuffMode = bool(ret);
    if (ret) {
        // Attack speed has two sources that add up: 10 from its own buff and 5 from this one give
        // 15.
        stageAtkSpdBuffValue += ret->GetCombatBuffStat(StatType::AtkSpd);
        corvaneSpdBuffValue += ret->GetStageBuffStat(PlayerBuffType::StageCorvaneSpdBuff);
    }
    // The stage screen may not exist at this moment; the mode flag is already stored by then and
    // doesn't depend on it.
    if (auto* stage = UIManager::get<UIStageMain>(UI::Type::StageMain)) stage->ShowReturnBaseBuff(returnBaseBuffMode);
}

// Asks for the boss stage by setting flags; the change itself is not made here. Because play goes
// off, a second call before the next fight starts ends in the toast instead of asking twice.
void CombatMain::SetBossStageTry() {
    if (isStageChangeProc() || !m_playState) {
        UIManager::playToast(
            Locale::get("MAIN.STAGE_ONGOING_DESC", "스테이지 전환 중입니다. 잠시 후 다시 시도해주세요."));
        return;
    }
    LoadingManager::startLoading(LoadingType::Transparent);
    boss_stage_available = false;
    try_boss_state = true;
    m_playState = false;
}

// Stores the moment the dash ends, not the time left, so nothing has to be updated as time passes.
// The key starts with the player's id, 0 without a player, which keeps accounts on one device
// apart. Switching off, or a time of 0 or less, deletes the entry.
void CombatMain::SetCorvaneDashMode(bool on, double seconds) {
    auto player = PlayerDataSet::getPlayer();
    std::string key = std::to_string(player ? player->id : 0) + "_CORVANE_DASH_REMAIN_TIME";
    if (on && seconds > 0)
        foundation::CSave::SetLong(key, foundation::TimeControl::GetCorvaneDashEndTime(seconds));
    else
        foundation::CSave::DelData(key);
}

void CombatMain::ProcBossStageClear() { Log::i("Boss Stage Cleared"); }

// ---- static reads ----

double CombatMain::gameTime() { return _isInit && _instance ? _instance->m_gameTime : engine::Time::time; }
// Falls back on the engine's frame time until a root is fully built, so units updated outside a
// battle still get a usable step.
float CombatMain::gameDeltaTime() {
    return _isInit && _instance ? _instance->m_gameDeltaTime : engine::Time::deltaTime;
}
// Without a root the mode reads as Stage, so checks for the main stage, such as IsStageBonusMode,
// come out true then.
GameMode CombatMain::gameMode() { return _isInit && _instance ? _instance->m_gameMode : GameMode::Stage; }
bool CombatMain::isPlaying() { return _isInit && _instance && _instance->m_playState; }
// Wider than the two buff reads below by LevelTower, which they leave out.
bool CombatMain::IsStageBonusMode() {
    auto m = gameMode();
    return m == GameMode::Stage || m == GameMode::StageBoss || m == GameMode::LevelTower;
}
bool CombatMain::IsArenaMode() { return gameMode() == GameMode::Arena || gameMode() == GameMode::ArenaReady; }
bool CombatMain::IsIslandsMode() { return gameMode() == GameMode::IslandsReady || gameMode() == GameMode::Islands; }
bool CombatMain::IsCorvaneBattle() {
    auto* s = _instance ? _instance->currentState() : nullptr;
    return s && s->combatType == CombatType::CorvaneBattle;
}
// Differs from IsCorvaneBattle in one case: without a root this one answers true and the other
// false. With a root but no current state, both are false.
bool CombatMain::IsIndoorMode() {
    if (!_instance) return true;
    auto* s = _instance->currentState();
    return s && s->combatType == CombatType::CorvaneBattle;
}
// No root or no state counts as not ready, so SetStagePlay goes on in that case.
bool CombatMain::IsReadyState() {
    auto* s = _instance ? _instance->currentState() : nullptr;
    return s && s->stateType == CombatStateType::Ready;
}
float CombatMain::GetStageAtkBuffStat() {
    auto m = gameMode();
    return (m == GameMode::Stage || m == GameMode::StageBoss) && stageAtkBuffMode ? stageAtkBuffValue : 0.0f;
}
// Unlike the attack read above, this one asks for no mode flag, because the value may come from
// the return buff alone while stageAtkSpdBuffMode is off. With neither buff active the value is 0
// anyway.
float CombatMain::GetStageAtkSpdBuffStat() {
    auto m = gameMode();
    return (m == GameMode::Stage || m == GameMode::StageBoss) ? stageAtkSpdBuffValue : 0.0f;
}

}  // namespace features
