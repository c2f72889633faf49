#pragma once
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"
#include "features/battle/battle/engine/CombatState.h"

namespace features {

class UIBattleInfo;
class RaidBattleInfo;

/// Prepares a raid fight once the server has accepted it: the enemy side is cleared and the fight begins.
class CombatRaidReadyState : public CombatState {
public:
    CombatRaidReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::RaidReady, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void AfterLoading() override;

private:
    static engine::Routine ReadyRoutine(CombatRaidReadyState* self);
};

/// The raid fight: the raid party against the boss where the last fighter left it, for the raid's time. Its end
/// reports the damage and the boss's health and opens the result, or goes back to the raid page when the report
/// fails.
class CombatRaidState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "raid_fastmode_state";
    static constexpr const char* RAID_BG_KEY = "bg/bg_abyss";
    static inline bool useFastMode = false;

    CombatRaidState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::Raid, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;
    void afterClear(bool isSweepUpdate, bool isNotError);
    void afterDefeat(bool isSweepUpdate, bool isNotError);

    engine::Handle<UIBattleInfo> playerBattleInfo;

private:
    static engine::Routine FightRoutine(CombatRaidState* self);
    void report(bool isWin);
    void afterReport(bool isSweepUpdate, bool isNotError, bool isWin);
    /// One report a fight: a second end of the same fight would send its damage to the servers twice.
    bool _reported = false;
};

void installRaidBattle();

}  // namespace features
