#pragma once
#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/captain/data/CaptainTables.h"

namespace features {

/// The promotion trial's preparation: under the white overlay the enemy side is cleared, then the fight begins.
class CombatCaptainPromoteReadyState : public CombatState {
public:
    explicit CombatCaptainPromoteReadyState(CombatMain& root)
        : CombatState(root, GameMode::CaptainPromoteReady, StateType::Ready, CombatType::GroundBattle) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void AfterLoading() override;
    void AfterBattle() override;
    void OnEnd() override;
    int challangeGrade = 0;

protected:
    /// The preparation handed to the battle root once the cover is up.
    static engine::Routine ReadyRoutine(CombatCaptainPromoteReadyState* self, int grade);
};

/// The promotion trial's fight: the promotion party against the trial's boss and monsters; the outcome goes to the
/// servers with the battle id they issued, and the result popup follows.
class CombatCaptainPromoteState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "promote_fastmode_state";
    explicit CombatCaptainPromoteState(CombatMain& root)
        : CombatState(root, GameMode::CaptainPromote, StateType::Combat, CombatType::GroundBattle) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;
    static inline bool useFastMode = false;

private:
    void report(bool isWin);
    static engine::Routine StartRoutine(CombatCaptainPromoteState* self, CaptainUnitList enemies, int grade);
};

/// The awaken battle's preparation, as the promotion trial's.
class CombatCaptainAwakeReadyState : public CombatState {
public:
    explicit CombatCaptainAwakeReadyState(CombatMain& root)
        : CombatState(root, GameMode::CaptainAwakeReady, StateType::Ready, CombatType::GroundBattle) {}
    static foundation::FSMParam MakeParam(int stage);
    void OnBegin(const foundation::FSMParam* param) override;
    void AfterLoading() override;
    void AfterBattle() override;
    void OnEnd() override;
    int stageId = 0;

protected:
    /// The preparation handed to the battle root once the cover is up.
    static engine::Routine ReadyRoutine(CombatCaptainAwakeReadyState* self, int stage);
};

/// The awaken battle's fight: the awaken party against the stage's awakened boss; the heroes alive at the end go to
/// the servers, which judge the stage's conditions.
class CombatCaptainAwakeBattleState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "awake_battle_fastmode_state";
    explicit CombatCaptainAwakeBattleState(CombatMain& root)
        : CombatState(root, GameMode::CaptainAwakeBattle, StateType::Combat, CombatType::GroundBattle) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;
    /// The hero ids of the player's side still standing, in the side's order; the captain and familiar are not.
    std::vector<int> Survivors() const;
    static inline bool useFastMode = false;

private:
    void report(bool isWin);
    static engine::Routine StartRoutine(CombatCaptainAwakeBattleState* self, CaptainUnitList enemies);
};

/// Registers the four states with the battle root.
void registerCaptainBattleStates();

}  // namespace features
