/*
 * Runs an islands attack inside the combat engine, from the ready step that clears the enemy side
 * to the result or the flight. The opening routine builds the field, deploys one fighter for each
 * side and starts the clock. A fall or a timeout then goes through HandleFighterDown, which either
 * starts SwapNextFighter or reports that the side has nobody left. BattleEnd closes the attack
 * once and sends the statistics gathered from the combat logs. The static entry points reach the
 * running battle through _active, and the flags _isSwapping and _battleEnded decide whether an
 * event may still act.
 */
#include "features/contents/islands/battle/CombatIslandsStates.h"

#include <algorithm>

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonData.h"
#include "engine/scene/Time.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/StageCell.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/battle/view/CombatLobbyObject.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/companions/battle/CombatFamiliar.h"
#include "features/companions/battle/CombatPet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "features/contents/islands/screens/PopupBattleResultIsland.h"
#include "features/contents/islands/screens/UIBattleIsland.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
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
using foundation::Log;
using foundation::StatType;

namespace {

// The island hall's places, in its world units: the captains stand on a line behind the duel, each a step
// outside its side's first cell, and the fighters of both sides on one row a little below the player's.
constexpr float kCaptainLineY = 110, kPlayerCaptainDx = -47, kEnemyCaptainDx = 166, kRowDrop = 50;
// Names in order of preference: PlayCaptainOneShotThenIdle plays the first one the captain's
// figure has, so an entry further back is only a fallback.
constexpr const char* kCheers[] = {"cheer", "chaseup_lobby", "clap_lobby"};
constexpr const char* kTrembles[] = {"tremble_kneel_lobby", "tremble_lobby"};

// Asks first whether this type of loading is showing, because the opening and BattleEnd may both
// try to end the same one.
void endLoading(LoadingType type) {
    if (LoadingManager::GetNowLoading(type)) LoadingManager::endLoading(type);
}

// Brings a combat number into the 64-bit form of the battle log; a negative value becomes 0.
int64_t clampLong(const BBNumber& v) { return std::max<int64_t>(0, static_cast<int64_t>(v)); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Ready

void CombatIslandsReadyState::OnBegin(const foundation::FSMParam* param) {
    CombatState::OnBegin(param);
    // Goes on to AfterLoading directly: this state loads nothing of its own, it only prepares the
    // change to the duels.
    AfterLoading();
}

void CombatIslandsReadyState::AfterLoading() {
    CombatState::AfterLoading();
    combatMain->StartContentsReadyState(PrepareContentsStageProc(this));
}

engine::Routine CombatIslandsReadyState::PrepareContentsStageProc(CombatIslandsReadyState* self) {
    // Waits for the end of the frame, so the group is reset and the mode changed outside the call
    // that began this state.
    co_await engine::endOfFrame();
    // The enemy group is emptied before the mode changes, so the duels do not begin with units
    // left from the fight before.
    self->combatMain->m_enemyGroup.ResetCombatGroup();
    self->combatMain->changeFSMState(GameMode::Islands);
}

// ---------------------------------------------------------------------------------------------------------------
// Entry and exit

void CombatIslandsState::OnBegin(const foundation::FSMParam* param) {
    platform::PluginManager::LogEvent("log_game_mode_islands_combat", false);
    CombatState::OnBegin(param);
    // Set before the opening starts, since the static entry points find the battle only through
    // this pointer.
    _active = this;
    // The same object may have fought an earlier attack, so a flag left standing here would carry
    // over: with _battleEnded still true, BattleEnd would return at once and this attack would
    // never report its end.
    _isSwapping = _battleEnded = _isFlee = _duelStarted = false;
    _pendingPlayerDown = _pendingEnemyDown = false;
    _attackerIndex = _defenderIndex = 0;
    _islandId = IslandsDataSet::SelectedIslandId;
    // The queues are vectors of this state's own, so clearing the data set's queues does not
    // shorten the ones this battle walks by index.
    _attackerQueue = IslandsDataSet::BattleAttackerQueue();
    _defenderQueue = IslandsDataSet::BattleDefenderQueue();
    _attackerHeroStats.clear();
    _defenderHeroStats.clear();
    _openingRoutine = combatMain->startRoutine(StartIslandsProc(this));
}

engine::Routine CombatIslandsState::StartIslandsProc(CombatIslandsState* self) {
    using foundation::SoundManager;
    auto* main = self->combatMain;
    // The mode is only read here. ApplySpeedMode at the end of this routine puts it into effect,
    // together with any mode requested in the meantime, as both use the same static field.
    speedMode = LoadSpeedMode();
    SoundManager::PlayContentBgm(false, "");
    SoundManager::SetStageMuteState(false);
    SoundManager::playRealSound(foundation::SoundType::BGM, "bgm_arena_battle");
    if (auto* lobby = CombatLobbyMain::instance())
        if (auto* lounges = lobby->lobbyFieldManager.tryGet())
            co_await lounges->startRoutine(lounges->PlayCombatEnter());
    endLoading(LoadingType::Transparent);
    // The white loading covers the change of field; it stays up until the fighters and captains
    // stand, or until BattleEnd closes it.
    LoadingManager::startLoading(LoadingType::CommonWhite, [] {
        if (CombatLobbyMain::isLobbyState()) CombatLobbyMain::LeaveLobby();
    });
    co_await engine::seconds(1);
    UIManager::hide(UI::Type::PageWorldmapIsland);
    UIManager::hide(UI::Type::BottomMenu);
    UIManager::hide(UI::Type::EnumInfo);
    if (auto* cameras = main->stageCameraManager.tryGet()) {
        cameras->SetStageZoomInCamera(false, 0, 0, 0);
        cameras->SetStageCamEnable(true);
    }
    co_await main->loadBgObject("");
    co_await main->loadFieldObject("field/field_Island");
    // The cells move as soon as the field is loaded and before anyone is placed: the captains read
    // their position from cell 0 and the fighters are deployed to cell 1.
    self->ApplyIslandsFieldLayout();
    // The duels are fought without familiar and pet.
    if (main->m_familiar) {
        main->m_familiar->ResetView();
        main->m_familiar.reset();
    }
    if (main->m_pet) {
        main->m_pet->ResetView();
        main->m_pet.reset();
    }
    self->_attackerIndex = IslandsDataSet::FindNextAliveBattleIndex(&self->_attackerQueue, 0);
    self->_defenderIndex = IslandsDataSet::FindNextAliveBattleIndex(&self->_defenderQueue, 0);
    // A side without a living fighter cannot duel, so the attack ends as lost. _duelStarted is
    // still false at this point, and BattleEnd therefore reads no combat log.
    if (self->_attackerIndex < 0 || self->_defenderIndex < 0) {
        endLoading(LoadingType::CommonWhite);
        self->BattleEnd(false);
        co_return;
    }
    co_await self->DeployFighter(true, self->_attackerIndex);
    co_await self->DeployFighter(false, self->_defenderIndex);
    co_await self->SetupCaptainDisplayUnits();
    // The battle may have ended during the waits above. BattleEnd has closed the loadings by then,
    // so the routine can simply stop; the same check follows the later waits.
    if (self->_battleEnded) co_return;
    if (auto* cameras = main->stageCameraManager.tryGet()) cameras->SetCamMode(CamMode::Arena, 2);
    endLoading(LoadingType::CommonWhite);
    UIManager::show(UI::Type::UIBattleIsland,
                    UIBattleIsland::MakeParam(&main->m_playerGroup, &main->m_enemyGroup, self->_attackerQueue,
                                              self->_attackerIndex, self->_defenderQueue, self->_defenderIndex, 1, 1),
                    true);
    // The HUD must be active before it is bound, because EnsureBattleIslandUI answers null for a
    // HUD that is not, and BindIslandsBattleInfo would then do nothing.
    co_await engine::until([] { return UIManager::isActive(UI::Type::UIBattleIsland); });
    self->_battleIslandUI = UIManager::get<UIBattleIsland>(UI::Type::UIBattleIsland);
    self->BindIslandsBattleInfo();
    if (auto* hud = self->_battleIslandUI) {
        hud->BindCaptain(self->_playerCaptainDisplayUnit, 1, 1);
        hud->BindEnemyCaptain(self->_enemyCaptainDisplayUnit, 1, 1);
    }
    co_await engine::seconds(1.5f);
    if (self->_battleEnded) co_return;
    UIManager::show(UI::Type::BattleStart);
    co_await engine::seconds(1);
    if (self->_battleEnded) co_return;
    main->CombatBegin();
    co_await engine::seconds(0.5f);
    if (self->_battleEnded) co_return;
    main->SetStagePlay(StageType::Arena);
    // From here on the combat log belongs to this battle, and BattleEnd may add it to the
    // statistics.
    self->_duelStarted = true;
    // The clock is set only now, so the time spent on loading and on the start banner is not taken
    // from the first duel.
    self->ResetRoundExpire();
    if (auto* hud = self->EnsureBattleIslandUI()) hud->SetBattleInfoUpdate(true);
    ApplySpeedMode(speedMode);
}

void CombatIslandsState::OnEnd() {
    CombatState::OnEnd();
    // Nothing of this battle may act once it is left: its opening and a fighter change stop here.
    _openingRoutine.stop();
    _swapRoutine.stop();
    _isSwapping = false;
    // Without an active battle the fall and timeout handlers answer true and a speed request does
    // nothing.
    if (_active == this) _active = nullptr;
    engine::Time::timeScale = 1.0f;
    _battleIslandUI = nullptr;
    UIManager::hide(UI::Type::UIBattleIsland);
    UIManager::hide(UI::Type::PopupBattleResultIsland);
    // The captains are released here and not in BattleEnd, which only sets them idle, so they
    // remain on the field behind the result.
    ReleaseCaptainDisplayUnits();
}

void CombatIslandsState::clear(bool isTestCombatMode) {
    CombatState::clear(isTestCombatMode);
    // A test combat ends without BattleEnd, so it sends no result; the same holds for defeat.
    if (!isTestCombatMode) BattleEnd(true);
}

void CombatIslandsState::defeat(bool isTestCombatMode) {
    CombatState::defeat(isTestCombatMode);
    if (!isTestCombatMode) BattleEnd(false);
}

// The engine's switch knows two positions and reaches only modes 0 and 1; the others come through
// RequestSpeedMode.
void CombatIslandsState::SetFastMode(bool isFastMode) { ApplySpeedMode(isFastMode ? 1 : 0); }

// ---------------------------------------------------------------------------------------------------------------
// Duels

engine::Routine CombatIslandsState::DeployFighter(bool isPlayer, int index) {
    auto& queue = isPlayer ? _attackerQueue : _defenderQueue;
    // An index outside the queue or an empty entry leaves the group as it stands.
    if (index < 0 || index >= static_cast<int>(queue.size()) || !queue[index]) co_return;
    // The group is rebuilt a frame later: the fall that called for it may still be running on the old unit.
    co_await engine::nextFrame();
    // Cell 0 of each side belongs to its captain, so the fighter always takes cell 1.
    queue[index]->cellIdx = 1;
    auto& group = isPlayer ? combatMain->m_playerGroup : combatMain->m_enemyGroup;
    if (!isPlayer) group.groupType = GroupType::enemy_monster;
    group.UpdateCombatGroup({queue[index]}, true);
    co_await engine::nextFrame();
    // The starting health is taken one frame after the group was rebuilt, when the new unit is in
    // place.
    group.InitFirstHp();
}

// Picks the unit that stands for a side: the first living hero, or else the first living unit of
// another kind. With a fallen hero, a living guard and a living hero in the list, the second hero
// is returned although the guard comes before it. Display-only units are passed over, so a captain
// can never count as a fighter. Null means that the side has nobody left.
CombatUnit* CombatIslandsState::FindBindFighter(const CombatGroup* group) {
    if (!group) return nullptr;
    CombatUnit* fallback = nullptr;
    for (auto& u : group->GetAllUnitList()) {
        auto* unit = u.tryGet();
        if (!unit || !unit->IsAlive() || unit->isDisplayOnly) continue;
        if (unit->unit_info && unit->unit_info->isHero()) return unit;
        if (!fallback) fallback = unit;
    }
    return fallback;
}

namespace {
// FindBindFighter gives a raw pointer while the HUD is bound with shared ones; this finds the
// owner in the group's own list, and null when the group does not hold the unit.
std::shared_ptr<CombatUnit> sharedOf(CombatUnit* unit, const CombatGroup& group) {
    for (auto& u : group.GetAllUnitList())
        if (u.tryGet() == unit) return u.shared();
    return nullptr;
}
}  // namespace

void CombatIslandsState::BindIslandsBattleInfo() {
    auto* hud = EnsureBattleIslandUI();
    if (!hud) return;
    auto& p = combatMain->m_playerGroup;
    auto& e = combatMain->m_enemyGroup;
    hud->BindFighters(_attackerQueue, _attackerIndex, sharedOf(FindBindFighter(&p), p), _defenderQueue, _defenderIndex,
                      sharedOf(FindBindFighter(&e), e));
}

// Keeps the HUD pointer once found, but hands it out only while the HUD is active. Callers must
// take null as "nothing to update now", not as an error.
UIBattleIsland* CombatIslandsState::EnsureBattleIslandUI() {
    if (!_battleIslandUI) _battleIslandUI = UIManager::get<UIBattleIsland>(UI::Type::UIBattleIsland);
    if (_battleIslandUI && !UIManager::isActive(UI::Type::UIBattleIsland)) return nullptr;
    return _battleIslandUI;
}

// Sets the length of the round and its end on the game clock together: at game time 40 with a
// duration of 60 the round ends at 100. Each new duel calls this, so no time carries over from the
// one before.
void CombatIslandsState::ResetRoundExpire() {
    float duration = IslandsDataSet::GetAttackDuration();
    combatMain->m_expireTime = duration;
    combatMain->m_stageExpireAt = combatMain->m_gameTime + static_cast<double>(duration);
}

bool CombatIslandsState::TryHandleFighterDown(GroupType groupType) {
    auto* self = _active;
    // True keeps the engine from ending the battle by itself, which is right both when no islands
    // battle runs and when BattleEnd has already done it.
    if (!self || self->_battleEnded) return true;
    if (self->_isSwapping) {
        // Both fighters may fall in one frame: the second fall waits for the change that the first began. Answered
        // and forgotten, the second side would keep its fallen fighter on the field until the round ran out.
        (groupType == GroupType::player ? self->_pendingPlayerDown : self->_pendingEnemyDown) = true;
        return true;
    }
    return self->HandleFighterDown(groupType, true);
}

bool CombatIslandsState::TryHandleRoundTimeout() {
    auto* self = _active;
    // Unlike a fall, a timeout during a fighter change is not kept for later: the change sets a
    // new round time when it finishes.
    if (!self || self->_battleEnded || self->_isSwapping) return true;
    return self->HandleRoundTimeout();
}

// Credits the kill to the fighter standing on the winning side. The hero id is 0 when that side
// has no living fighter, as when both fell together.
void CombatIslandsState::RecordActiveHeroKill(const CombatGroup& winner, Stats& stats) {
    auto* fighter = FindBindFighter(&winner);
    int heroId = fighter && fighter->unit_info ? fighter->unit_info->m_unitModelId : 0;
    IslandsBattleHeroPayload::RecordKill(&stats, heroId);
}

// Settles a lost duel for the side given, whether its fighter fell or lost on time. False means
// that nobody follows in the queue, and ending the battle is then left to the caller.
bool CombatIslandsState::HandleFighterDown(GroupType groupType, bool countKill) {
    bool playerDown = groupType == GroupType::player;
    if (countKill)
        RecordActiveHeroKill(playerDown ? combatMain->m_enemyGroup : combatMain->m_playerGroup,
                             playerDown ? _defenderHeroStats : _attackerHeroStats);
    if (auto* hud = EnsureBattleIslandUI()) hud->OnRoundWin(!playerDown);
    auto& queue = playerDown ? _attackerQueue : _defenderQueue;
    int current = playerDown ? _attackerIndex : _defenderIndex;
    if (IslandsDataSet::FindNextAliveBattleIndex(&queue, current + 1) < 0) return false;
    // Set before the routine starts as well as inside it, so a second fall in the same frame is
    // already stored as pending.
    _isSwapping = true;
    _swapRoutine = combatMain->startRoutine(SwapNextFighter(playerDown));
    return true;
}

bool CombatIslandsState::HandleRoundTimeout() {
    auto* a = FindBindFighter(&combatMain->m_playerGroup);
    auto* d = FindBindFighter(&combatMain->m_enemyGroup);
    // A side without a living fighter enters the comparison with a health ratio of 0.
    auto outcome = IslandsBattleRoundRules::ResolveTimeout(a ? a->GetCurHpRatio() : 0, d ? d->GetCurHpRatio() : 0);
    // The loser on time is treated as fallen even though it may still have health; whether the
    // winner is credited with a kill is decided separately by the outcome.
    bool handled =
        HandleFighterDown(outcome.attacker_wins ? GroupType::enemy_monster : GroupType::player, outcome.counts_as_kill);
    // The engine did not see a fall here, so the end of the battle has to be started from this
    // place. The answer is true either way.
    if (!handled) CombatMain::StageClearProc(outcome.attacker_wins);
    return true;
}

// Replaces the loser and opens the next duel, with play stopped from the first step to the last.
// The old duel's numbers must be collected before the group is rebuilt, and the new log may start
// only when the new fighter is deployed.
engine::Routine CombatIslandsState::SwapNextFighter(bool playerSideDown) {
    _isSwapping = true;
    CombatMain::ChangePlayState(false);
    PlayCaptainEmotion(!playerSideDown);
    // Both sides are collected, because the winner's damage in this duel would otherwise be lost
    // when the next log starts.
    AccumulateSideHeroes(combatMain->m_playerGroup, _attackerHeroStats);
    AccumulateSideHeroes(combatMain->m_enemyGroup, _defenderHeroStats);
    auto& winnerGroup = playerSideDown ? combatMain->m_enemyGroup : combatMain->m_playerGroup;
    // The winner stays on the field, so its running action is broken off and it waits idle for the
    // next opponent.
    if (auto* winner = FindBindFighter(&winnerGroup)) {
        if (winner->unitView) winner->unitView->StopAction();
        winner->ChangeState(CombatUnit::UnitState::idle);
    }
    auto& queue = playerSideDown ? _attackerQueue : _defenderQueue;
    // A reference, so only the losing side moves on in its queue. If fighter 0 falls and 1 is
    // already dead, the index goes to 2 while the winner's index stays.
    int& index = playerSideDown ? _attackerIndex : _defenderIndex;
    index = IslandsDataSet::FindNextAliveBattleIndex(&queue, index + 1);
    co_await DeployFighter(playerSideDown, index);
    if (_battleEnded) co_return;
    // A new log for each duel keeps AccumulateSideHeroes from adding the damage of the last one
    // again.
    CombatLogManager::StartLog({&combatMain->m_playerGroup, &combatMain->m_enemyGroup});
    co_await engine::seconds(0.3f);
    if (_battleEnded) co_return;
    BindIslandsBattleInfo();
    auto banner = std::make_shared<UIParam>();
    banner->set("duration", ROUND_BATTLE_START_DURATION);
    UIManager::show(UI::Type::BattleStart, banner);
    co_await engine::seconds(ROUND_BATTLE_START_DURATION);
    if (_battleEnded) co_return;
    combatMain->CombatBegin();
    ResetRoundExpire();
    // Cleared before the waiting falls are handled, since HandleFallsAfterSwap passes over every
    // side while a change is running.
    _isSwapping = false;
    HandleFallsAfterSwap();
    // If a waiting fall has begun another change, play stays stopped and that change resumes it.
    if (!_isSwapping && !_battleEnded) CombatMain::ChangePlayState(true);
}

// Takes up the falls that TryHandleFighterDown stored during a change. A stored fall counts only
// if its side still has no living fighter; one that the change itself has made good is dropped.
void CombatIslandsState::HandleFallsAfterSwap() {
    bool player = std::exchange(_pendingPlayerDown, false), enemy = std::exchange(_pendingEnemyDown, false);
    for (auto [pending, type] : {std::pair{player, GroupType::player}, std::pair{enemy, GroupType::enemy_monster}}) {
        if (!pending || _isSwapping || _battleEnded) continue;
        auto& group = type == GroupType::player ? combatMain->m_playerGroup : combatMain->m_enemyGroup;
        if (FindBindFighter(&group)) continue;  // the side has a living fighter again
        if (!HandleFighterDown(type, true)) {
            // The fallen side has nobody left: the battle ends as the engine would have ended it.
            CombatMain::ChangePlayState(true);
            // The side that did not fall wins, so a fall on the player's side passes false.
            CombatMain::StageClearProc(type != GroupType::player);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Speed

int CombatIslandsState::LoadSpeedMode() {
    // A stored mode from 0 to 3 is used as it is. With nothing stored (-1) or a value such as 7,
    // the simple fast flag decides between 1 and 0.
    int stored = CSave::GetInt(SPEED_MODE_STATE, -1);
    if (stored >= 0 && stored <= 3) return stored;
    return CSave::GetBool(USE_FASTMODE_STATE, false) ? 1 : 0;
}

// The one place where a mode takes effect: it is normalised, saved under both keys and turned into
// the time scale. Mode 2 is stored as 2 with the fast flag true. The time scale is global to the
// engine, which is why BattleEnd and OnEnd set it back to 1.
void CombatIslandsState::ApplySpeedMode(int mode) {
    speedMode = IslandsBattleSpeedRules::NormalizeMode(mode);
    CSave::SetInt(SPEED_MODE_STATE, speedMode);
    CSave::SetBool(USE_FASTMODE_STATE, speedMode > 0);
    engine::Time::timeScale = IslandsBattleSpeedRules::GetTimeScale(speedMode);
}

void CombatIslandsState::RequestSpeedMode(int mode) {
    // After the end the time scale is back at 1, and a late tap on the speed button must not raise
    // it again.
    if (!_active || _active->_battleEnded) return;
    ApplySpeedMode(mode);
}

// ---------------------------------------------------------------------------------------------------------------
// Statistics and the end

void CombatIslandsState::AccumulateSideHeroes(const CombatGroup& group, Stats& stats) {
    // Adds the current log to the totals of each hero. Damage dealt and taken are sums over the
    // duels, while health is overwritten with the latest value: a hero who deals 300 and then 200
    // ends with 500 and the health left after the second duel. Units that are not heroes, or have
    // no valid id, are left out.
    auto* log = CombatLogManager::getCurLog(&group);
    if (!log) return;
    for (auto& u : log->GetUnitList()) {
        auto* unit = u.tryGet();
        if (!unit || !unit->unit_info || !unit->unit_info->isHero() || unit->unit_info->m_unitModelId < 1) continue;
        int id = unit->unit_info->m_unitModelId;
        auto& entry = stats[id];
        if (!entry) {
            entry = engine::makeRef<IslandsBattleLogHero>();
            entry->hero_id = id;
        }
        entry->damage += static_cast<float>(log->GetDealt(*unit));
        entry->taken += static_cast<float>(log->GetTaken(*unit));
        entry->hp = clampLong(unit->GetCurHp(true));
        entry->max_hp = clampLong(unit->GetStat(StatType::MaxHp));
    }
}

// Describes each hero of a queue from its record alone, so those who never entered a duel are
// reported too.
std::vector<Ref<IslandsBattleLogHero>> CombatIslandsState::BuildPartySnapshots(const std::vector<UnitInfoRef>& queue) {
    std::vector<Ref<IslandsBattleLogHero>> out;
    for (auto& rec : queue) {
        if (!rec || rec->m_unitModelId < 1) continue;
        int64_t max = clampLong(rec->GetBaseStat(StatType::MaxHp));
        float ratio = rec->m_remainHpRatio;
        // A negative or undefined ratio is read as full health, and one above 1 is cut to 1. With
        // a maximum of 1000, a ratio of 0.25 gives 250 and one of -1 gives 1000.
        if (ratio < 0 || std::isnan(ratio)) ratio = 1;
        ratio = std::min(ratio, 1.0f);
        int64_t hp = std::min(max, IslandsBattleHpRules::ToHpLong(static_cast<double>(max) * ratio));
        // A record without a maximum health falls back on the hero's state in the data set, with
        // health kept between 0 and that maximum. If there is no such state, both are 0.
        if (max <= 0) {
            auto state = IslandsDataSet::GetPlayerIslandsHero(rec->m_unitModelId);
            max = state ? std::max<int64_t>(0, state->max_hp_base) : 0;
            hp = state ? std::clamp<int64_t>(state->hp, 0, max) : 0;
        }
        auto snap = engine::makeRef<IslandsBattleLogHero>();
        snap->hero_id = rec->m_unitModelId;
        snap->hp = hp;
        snap->max_hp = max;
        out.push_back(snap);
    }
    return out;
}

// Ends the attack exactly once; later calls return at the first line. It stops both routines
// before anything else, so no half-finished opening or change can resume play, then leaves by the
// flight or sends the result.
void CombatIslandsState::BattleEnd(bool won) {
    if (_battleEnded) return;
    _battleEnded = true;
    _openingRoutine.stop();
    _swapRoutine.stop();
    _isSwapping = false;
    PlayCaptainIdle(_playerCaptainDisplayUnit.get());
    PlayCaptainIdle(_enemyCaptainDisplayUnit.get());
    CombatMain::ChangePlayState(false);
    engine::Time::timeScale = 1.0f;
    endLoading(LoadingType::Transparent);
    endLoading(LoadingType::CommonWhite);
    // A flight takes precedence over the outcome passed in: no statistics are built and no result
    // is sent.
    if (_isFlee) {
        _isFlee = false;
        BattleFlee();
        return;
    }
    // Adds the last duel, which no fighter change has collected. Before the first duel there is
    // nothing of this battle to add.
    if (_duelStarted) {
        AccumulateSideHeroes(combatMain->m_playerGroup, _attackerHeroStats);
        AccumulateSideHeroes(combatMain->m_enemyGroup, _defenderHeroStats);
    }
    // The snapshots cover the whole queues and the statistics only the heroes who fought, so both
    // are needed for a complete party.
    auto payload = IslandsBattleHeroPayload::CompleteParties(BuildPartySnapshots(_attackerQueue), _attackerHeroStats,
                                                             BuildPartySnapshots(_defenderQueue), _defenderHeroStats);
    IslandsLogic::BattleEnd(
        _islandId, won, payload.attacker, payload.defender,
        [this, won](const Lines& lines) { AfterBattleEnd(won, lines); }, [this] { OnBattleEndFail(); });
}

void CombatIslandsState::AfterBattleEnd(bool won, const Lines& lines) {
    // When this answers true the result popup is not opened; it is given the same way out that a
    // failed request takes.
    if (leavesInsteadOfResult([this] { OnBattleEndFail(); })) return;
    UIManager::hide(UI::Type::UIBattleIsland);
    UIManager::show(UI::Type::PopupBattleResultIsland, PopupBattleResultIsland::MakeParam(won, &lines));
}

// Without an accepted result there are no rewards to show, so the player goes back to the map
// directly.
void CombatIslandsState::OnBattleEndFail() {
    UIManager::hide(UI::Type::UIBattleIsland);
    PageWorldmapIsland::ReturnFromBattle();
}

// Only marks the flight. BattleEnd reads the mark and turns to BattleFlee.
void CombatIslandsState::RequestFlee() {
    if (_active) _active->_isFlee = true;
    if (auto* main = CombatMain::instance()) main->runContents();
}

void CombatIslandsState::BattleFlee() {
    IslandsDataSet::ClearBattleQueues();
    PageWorldmapIsland::MarkRepositionToLatestOnNextActivate();
    UIManager::playToast("逃跑成功");  // the game's own words, not a text the servers lay over
    UIManager::hide(UI::Type::UIBattleIsland);
    PageWorldmapIsland::ReturnFromBattle();
}

// ---------------------------------------------------------------------------------------------------------------
// The field and the captains

void CombatIslandsState::EnsureCellOriginPos(const std::vector<StageCell*>& cells, std::vector<engine::Vec3>& origins,
                                             std::vector<StageCell*>& keys) {
    // The layout moves the cells, so their original places are measured once and kept for as long
    // as the same cells are in use. Measured again on the next entry, a first cell at x 100 would
    // go to 53 and then to 6, as each pass takes off another 47. New cells from a reloaded field
    // are measured afresh.
    if (IsSameCellSet(cells, keys) && origins.size() == cells.size()) return;
    keys = cells;
    origins.clear();
    for (auto* c : cells) origins.push_back(c ? c->position() : engine::Vec3{});
}

bool CombatIslandsState::IsSameCellSet(const std::vector<StageCell*>& cells, const std::vector<StageCell*>& keys) {
    // Compares the pointers in order, so the same cells in another order count as a different set.
    return cells == keys;
}

void CombatIslandsState::SetCellWorldPos(StageCell* cell, float x, float y) {
    if (!cell) return;
    // Only x and y change; the cell keeps its depth.
    cell->SetPosition({x, y, cell->position().z});
    cell->init(1.0f);
}

void CombatIslandsState::ApplyIslandsFieldLayout() {
    auto& pc = combatMain->m_playerGroup.groupCellList;
    auto& ec = combatMain->m_enemyGroup.groupCellList;
    // Both sides need at least their captain's cell, since cell 0 is read below without a further
    // check.
    if (pc.empty() || ec.empty()) return;
    EnsureCellOriginPos(pc, _playerCellOriginPos, _playerCellOriginKeys);
    EnsureCellOriginPos(ec, _enemyCellOriginPos, _enemyCellOriginKeys);
    SetCellWorldPos(pc[0], _playerCellOriginPos[0].x + kPlayerCaptainDx, kCaptainLineY);
    SetCellWorldPos(ec[0], _enemyCellOriginPos[0].x + kEnemyCaptainDx, kCaptainLineY);
    // One row serves both sides, taken from the player's second cell, or from the first if there
    // is no other. A second cell at y 80 puts every fighter at 30, while x stays as the field has
    // it.
    float row = (pc.size() > 1 ? _playerCellOriginPos[1].y : _playerCellOriginPos[0].y) - kRowDrop;
    for (size_t i = 1; i < pc.size(); ++i) SetCellWorldPos(pc[i], _playerCellOriginPos[i].x, row);
    for (size_t i = 1; i < ec.size(); ++i) SetCellWorldPos(ec[i], _enemyCellOriginPos[i].x, row);
}

// Builds the two captains one after the other, because both pass through the single slot
// _createdCaptain.
engine::Routine CombatIslandsState::SetupCaptainDisplayUnits() {
    ReleaseCaptainDisplayUnits();
    co_await CreateCaptainDisplayUnit(IslandsDataSet::MakePlayerCaptainDisplayInfo(), &combatMain->m_playerGroup);
    // A routine hands back no value, so the unit is fetched from the slot. Emptying the slot
    // leaves the captain with one owner, and ReleaseCaptainDisplayUnit then drops the last
    // reference held here.
    _playerCaptainDisplayUnit = std::exchange(_createdCaptain, nullptr);
    auto island = IslandsDataSet::GetIsland(_islandId);
    // The captain is chosen by the small island id; if the island is not in the data set, the
    // selected id is used in its place.
    co_await CreateCaptainDisplayUnit(
        IslandsDataSet::MakeNpcCaptainDisplayInfo(island ? island->smallIslandsId : _islandId),
        &combatMain->m_enemyGroup);
    _enemyCaptainDisplayUnit = std::exchange(_createdCaptain, nullptr);
}

engine::Routine CombatIslandsState::CreateCaptainDisplayUnit(UnitInfoRef info, CombatGroup* group) {
    // Emptied first, so an early return leaves null and not the captain made before.
    _createdCaptain = nullptr;
    if (!info || !group || group->groupCellList.empty()) co_return;
    auto unit = CombatUnit::MakeCombatUnit(*info);
    // This mark makes FindBindFighter pass over the captain, who could otherwise be taken for the
    // living fighter of the side.
    unit->isDisplayOnly = true;
    unit->SetUnitInfo(group, info);
    // The figure is ready when InitView returns: the pools hand it over at once, so no frame is waited.
    unit->InitView();
    if (unit->unitView) {
        auto p = group->groupCellList[0]->GetCellPos(*unit);
        unit->unitView->StandAt({p.x, p.y});
        // The two captains look at each other across the duel.
        unit->unitView->SetDir(group == &combatMain->m_playerGroup ? CombatUnitDir::right : CombatUnitDir::left);
    }
    unit->ChangeState(CombatUnit::UnitState::idle);
    SetCaptainAnimationLoop(unit.tryGet(), "idle");
    _createdCaptain = unit.shared();
}

void CombatIslandsState::ReleaseCaptainDisplayUnit(std::shared_ptr<CombatUnit>& slot) {
    if (!slot) return;
    // The cell is cleared while the unit still knows it, and the unit is shut down before its
    // reference is dropped.
    if (slot->unit_cell) slot->unit_cell->ResetCell();
    slot->uninit();
    slot.reset();
}

void CombatIslandsState::ReleaseCaptainDisplayUnits() {
    ReleaseCaptainDisplayUnit(_playerCaptainDisplayUnit);
    ReleaseCaptainDisplayUnit(_enemyCaptainDisplayUnit);
}

void CombatIslandsState::SetCaptainAnimationLoop(CombatUnit* captain, const char* name) {
    if (!captain || !captain->unitView || !captain->unitView->state || !name || !*name) return;
    // A figure without this animation keeps the one it is playing.
    if (!captain->unitView->HasAnimation(name)) return;
    captain->unitView->state->setAnimation(0, name, true);
}

void CombatIslandsState::PlayCaptainIdle(CombatUnit* captain) { SetCaptainAnimationLoop(captain, "idle"); }

// Plays the first animation of the list that the figure has, once, and queues the idle loop behind
// it on the same track. If it has none of them, it goes straight to idle.
void CombatIslandsState::PlayCaptainOneShotThenIdle(CombatUnit* captain, const std::vector<const char*>& names) {
    if (!captain || !captain->unitView || !captain->unitView->state) return;
    for (auto* n : names) {
        if (!n || !*n || !captain->unitView->HasAnimation(n)) continue;
        captain->unitView->state->setAnimation(0, n, false);
        captain->unitView->state->addAnimation(0, "idle", true, 0);
        return;
    }
    SetCaptainAnimationLoop(captain, "idle");
}

// The flag is seen from the player's side: true lets the player's captain cheer and the enemy's
// tremble, false turns it round.
void CombatIslandsState::PlayCaptainEmotion(bool enemyWentDown) {
    std::vector<const char*> cheers(std::begin(kCheers), std::end(kCheers));
    std::vector<const char*> trembles(std::begin(kTrembles), std::end(kTrembles));
    PlayCaptainOneShotThenIdle(_playerCaptainDisplayUnit.get(), enemyWentDown ? cheers : trembles);
    PlayCaptainOneShotThenIdle(_enemyCaptainDisplayUnit.get(), enemyWentDown ? trembles : cheers);
}

// Registers how the two states are made. An attack enters by IslandsReady, which changes to
// Islands on its own.
void installIslandsBattles() {
    CombatMain::RegisterState(GameMode::IslandsReady, [](CombatMain& root) {
        return std::make_shared<CombatIslandsReadyState>(root, CombatStateType::Ready, CombatType::GroundBattle);
    });
    CombatMain::RegisterState(GameMode::Islands, [](CombatMain& root) {
        return std::make_shared<CombatIslandsState>(root, CombatStateType::Combat, CombatType::GroundBattle);
    });
}

}  // namespace features
