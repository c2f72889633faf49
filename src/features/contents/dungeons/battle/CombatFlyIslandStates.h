#pragma once
#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/contents/lobby/LevelBossFight.h"
#include "foundation/core/FSMSystem.h"

namespace features {

/// Covers the switch to a fly-island fight with the loading overlay and carries the ladder and floor over.
class CombatFlyIslandReadyState : public LobbyReadyState {
public:
    CombatFlyIslandReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : LobbyReadyState(root, GameMode::IslandReady, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    int _flyIslandId = 0;
    int _currentFloor = 0;

protected:
    GameMode FightMode() const override { return GameMode::Island; }
    void BeforeGroups(CombatMain& main) override;
    bool MakeFightParam(foundation::FSMParam& param) override;
};

/// The ladder's party against the floor's boss on the ladder's background; a win or a loss is reported and its
/// result opens on the reply.
class CombatFlyIslandState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "flyisland_fastmode_state";
    static inline bool useFastMode = false;

    CombatFlyIslandState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::Island, stateType, combatType) {}
    /// {"fly_island_id", "floor"}: what both states are switched to with.
    static foundation::FSMParam makeParam(int flyIslandId, int floor);
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;

private:
    static engine::Routine StageRoutine(CombatFlyIslandState* self, int flyIslandId, int floor);
    void report(bool won);
    int _flyIslandId = 0;
    int _floor = 0;
    bool _reported = false;
};

void installFlyIslandBattle();

}  // namespace features
