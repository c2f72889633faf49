#pragma once
#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/contents/lobby/LevelBossFight.h"

namespace features {

/// Covers the switch to a soul-dungeon fight with the loading overlay.
class CombatSoulDungeonReadyState : public LobbyReadyState {
public:
    CombatSoulDungeonReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : LobbyReadyState(root, GameMode::SoulDungeonReady, stateType, combatType) {}
    /// {"after_battle"}.
    static foundation::FSMParam MakeParam(bool afterBattle);

protected:
    GameMode FightMode() const override { return GameMode::SoulDungeon; }
};

/// The soul-dungeon party against the floor's enemy hero: a win is reported and its result opens on the reply; a
/// defeat (a time-out among them) only shows the result.
class CombatSoulDungeonState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "souldungeon_fastmode_state";
    static inline bool useFastMode = false;
    CombatSoulDungeonState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::SoulDungeon, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;

private:
    static engine::Routine SetupRoutine(CombatSoulDungeonState* self);
    bool _reported = false;
};

void installSoulDungeonBattle();

}  // namespace features
