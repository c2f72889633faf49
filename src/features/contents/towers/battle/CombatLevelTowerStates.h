#pragma once
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/contents/towers/data/LevelTowerTables.h"

namespace features {

class UIBattleInfo;

/// Carries the level-tower party from the lobby into the fight under the white cover.
class CombatLevelTowerReadyState : public CombatState {
public:
    CombatLevelTowerReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::LevelTowerReady, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void AfterLoading() override;

private:
    static engine::Routine ReadyRoutine(CombatLevelTowerReadyState* self);
};

/// The timed fight against the boss of the player's next floor. The end reports the outcome and the battle time
/// in milliseconds; the servers pay the floor and move the player up.
class CombatLevelTowerState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "level_tower_fastmode_state";
    static inline bool useFastMode = false;
    Ref<LevelTowerFloor> floorModel;
    float battleStartTime = 0;
    UIBattleInfo* playerBattleInfo = nullptr;
    CombatLevelTowerState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::LevelTower, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;
    /// Back to the level tower's lobby with its page.
    static void ReturnToLobby();
    /// The boss bar's title: the boss's name and the floor, or the floor alone for a boss without a name.
    static std::string BossTitle(const LevelTowerFloor& floor);
    /// Milliseconds of a product already in milliseconds: the nearest whole number, halves to the even one.
    static int RoundClearMs(float milliseconds);

private:
    static engine::Routine StageRoutine(CombatLevelTowerState* self, std::vector<UnitInfoRef> enemies,
                                        std::string title);
    void report(bool isWin);
};

void installLevelTowerBattles();

}  // namespace features
