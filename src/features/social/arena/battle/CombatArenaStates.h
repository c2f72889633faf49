#pragma once
#include "engine/animation/SkeletonAnimation.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/battle/view/CombatLobbyObject.h"

namespace features {

class UIBattleInfo;
class UIBattleInfoEnemy;

/// Prepares an arena fight once the opponent's snapshot is in: the enemy side is cleared and the fight begins.
class CombatArenaReadyState : public CombatState {
public:
    CombatArenaReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::ArenaReady, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void AfterLoading() override;

private:
    static engine::Routine PrepareContentsStageProc(CombatArenaReadyState* self);
};

/// The arena fight: the attack party against the opponent's snapshot, shown on the arena field or, with skip on,
/// unseen behind the arena page at ten times the speed. Its end reports the outcome and opens the result.
class CombatArenaState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "arena_fastmode_state";
    static constexpr const char* USE_COMBAT_SKIP = "arena_combat_skip";
    static constexpr float COMBAT_SKIP_SPD = 10.0f;
    static inline bool useFastMode = false;
    static inline bool useCombatSkip = false;

    CombatArenaState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::Arena, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;

    static void SetArenaSkip(bool on);
    /// The time-out decision: strictly more living units than the opponent.
    bool CheckArenaWin() const;
    void afterDepartureEnd(int resultCode);
    void ArenaResult(bool isWin);
    void arenaGoMainCausedByResultError();
    void ReturnToLobby();

    bool isTestMode = false;
    engine::Handle<UIBattleInfo> playerBattleInfo;
    engine::Handle<UIBattleInfoEnemy> enemyBattleInfo;

private:
    static engine::Routine StartStageProc(CombatArenaState* self, bool test);
    static engine::Routine StartArenaSkipProc(CombatArenaState* self, bool test);
    static engine::Routine ArenaClearProc(CombatArenaState* self, bool timeOut);
    static engine::Routine ArenaDefeatProc(CombatArenaState* self, bool timeOut);
    static engine::Routine EndingProc(CombatArenaState* self, bool isWin, bool timeOut);
    static engine::Routine SkipClearProc(CombatArenaState* self, bool timeOut);
    static engine::Routine SkipDefeatProc(CombatArenaState* self, bool timeOut);
    static engine::Routine SkipEndingProc(CombatArenaState* self, bool isWin);
    static void BuildGroups(CombatArenaState* self, bool test);
    void report(bool isWin);
    void finish(bool win, bool timeOut);
};

/// The arena's lounge: its gate opens and the lobby camera closes in as the fight begins.
class ArenaLoungeObject : public CombatLobbyObject {
    COMPONENT(ArenaLoungeObject)
public:
    /// The lounge's gate: "idle" while it stands, "open" once as a fight begins.
    static constexpr const char* GateFigureKey = "ui/skeleton/arena_lounge_SkeletonData.asset";
    engine::Handle<engine::SkeletonAnimation> skelAnim;
    engine::Handle<engine::GameObject> centerTransform;
    void start() override;
    void PlayArenaStartAnim();
    engine::Routine PlayCombatEnterAnimation() override;
};

void installArenaBattle();

}  // namespace features
