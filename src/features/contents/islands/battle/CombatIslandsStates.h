#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "foundation/core/ResultItem.h"

namespace features {

class CombatUnit;
class StageCell;
class UIBattleIsland;

/// Hands an islands attack over to its fight at once: the enemy side is cleared first.
class CombatIslandsReadyState : public CombatState {
public:
    CombatIslandsReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::IslandsReady, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void AfterLoading() override;

private:
    static engine::Routine PrepareContentsStageProc(CombatIslandsReadyState* self);
};

/// An islands attack: a chain of one-on-one duels on the island field between the party's heroes and the island's
/// guards, in queue order. Whoever falls (or loses a duel on time) is replaced by the next living one of its side;
/// the winner stays with the health and buffs it has. Each side's captain stands beside the duel for show. One
/// object serves every attack; every field is set afresh on entry.
class CombatIslandsState : public CombatState {
public:
    using Stats = IslandsBattleHeroPayload::Stats;
    using Lines = std::vector<foundation::ResultItemRef>;
    static constexpr const char* SPEED_MODE_STATE = "islands_speed_mode_state";
    static constexpr const char* USE_FASTMODE_STATE = "islands_fastmode_state";
    static constexpr float ROUND_BATTLE_START_DURATION = 0.5f;
    /// The speed mode (x1, x3, x6, x12), loaded at each battle's start and kept while the game runs.
    static inline int speedMode = 0;

    CombatIslandsState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::Islands, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;

    // ----- what the engine and the HUD reach -----
    /// A side has nobody alive: true when the duel chain goes on (or nothing may end now), false to end the battle.
    static bool TryHandleFighterDown(GroupType groupType);
    /// The round's time is up; the duel ends with a winner, always handled here.
    static bool TryHandleRoundTimeout();
    static void RequestSpeedMode(int mode);
    static void RequestFlee();
    static CombatUnit* FindBindFighter(const CombatGroup* group);
    static int LoadSpeedMode();
    static void ApplySpeedMode(int mode);
    static CombatIslandsState* active() { return _active; }

    // ----- the duels -----
    engine::Routine DeployFighter(bool isPlayer, int queueIndex);
    engine::Routine SwapNextFighter(bool playerSideDown);
    void ResetRoundExpire();
    void BindIslandsBattleInfo();
    UIBattleIsland* EnsureBattleIslandUI();
    bool HandleFighterDown(GroupType groupType, bool countKill);
    bool HandleRoundTimeout();
    void RecordActiveHeroKill(const CombatGroup& winner, Stats& stats);

    // ----- statistics and the end -----
    static void AccumulateSideHeroes(const CombatGroup& group, Stats& stats);
    static std::vector<Ref<IslandsBattleLogHero>> BuildPartySnapshots(const std::vector<UnitInfoRef>& queue);
    void BattleEnd(bool won);
    void AfterBattleEnd(bool won, const Lines& lines);
    void OnBattleEndFail();
    void BattleFlee();

    // ----- the field and the captains -----
    void ApplyIslandsFieldLayout();
    static void EnsureCellOriginPos(const std::vector<StageCell*>& cells, std::vector<engine::Vec3>& origins,
                                    std::vector<StageCell*>& keys);
    static bool IsSameCellSet(const std::vector<StageCell*>& cells, const std::vector<StageCell*>& keys);
    static void SetCellWorldPos(StageCell* cell, float x, float y);
    engine::Routine SetupCaptainDisplayUnits();
    engine::Routine CreateCaptainDisplayUnit(UnitInfoRef info, CombatGroup* group);
    static void ReleaseCaptainDisplayUnit(std::shared_ptr<CombatUnit>& slot);
    void ReleaseCaptainDisplayUnits();
    void PlayCaptainIdle(CombatUnit* captain);
    void PlayCaptainEmotion(bool enemyWentDown);
    void PlayCaptainOneShotThenIdle(CombatUnit* captain, const std::vector<const char*>& names);
    static void SetCaptainAnimationLoop(CombatUnit* captain, const char* name);

    // Read by the HUD and the tests.
    const std::vector<UnitInfoRef>& attackerQueue() const { return _attackerQueue; }
    const std::vector<UnitInfoRef>& defenderQueue() const { return _defenderQueue; }
    int attackerIndex() const { return _attackerIndex; }
    int defenderIndex() const { return _defenderIndex; }
    const Stats& attackerStats() const { return _attackerHeroStats; }
    const Stats& defenderStats() const { return _defenderHeroStats; }
    bool battleEnded() const { return _battleEnded; }
    bool isSwapping() const { return _isSwapping; }
    const std::shared_ptr<CombatUnit>& createdCaptain() const { return _createdCaptain; }

private:
    static engine::Routine StartIslandsProc(CombatIslandsState* self);
    /// A fall that came while a fighter change ran: handled once the change is over.
    void HandleFallsAfterSwap();

    static inline CombatIslandsState* _active = nullptr;
    UIBattleIsland* _battleIslandUI = nullptr;
    std::vector<UnitInfoRef> _attackerQueue, _defenderQueue;
    int _attackerIndex = 0, _defenderIndex = 0;
    int _islandId = 0;
    bool _isSwapping = false, _battleEnded = false, _isFlee = false;
    bool _duelStarted = false;
    bool _pendingPlayerDown = false, _pendingEnemyDown = false;
    std::shared_ptr<CombatUnit> _playerCaptainDisplayUnit, _enemyCaptainDisplayUnit, _createdCaptain;
    Stats _attackerHeroStats, _defenderHeroStats;
    std::vector<engine::Vec3> _playerCellOriginPos, _enemyCellOriginPos;
    std::vector<StageCell*> _playerCellOriginKeys, _enemyCellOriginKeys;
    engine::RoutineHandle _openingRoutine, _swapRoutine;
};

void installIslandsBattles();

}  // namespace features
