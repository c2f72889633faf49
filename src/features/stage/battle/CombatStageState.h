#pragma once
#include "features/battle/battle/engine/CombatState.h"
#include "foundation/core/BBNumber.h"

namespace features {

/// The endless loop of the main stage: one fight of the Basic party against one monster at a time. A win pays the
/// stage's metal, tells the server at its checkpoints, saves and starts the next stage (or the one after, on a
/// skip); a loss saves and sends the player a few stages back. A party change restarts the stage being fought.
class CombatStageState : public CombatState {
public:
    CombatStageState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::Stage, stateType, combatType) {}
    ~CombatStageState() override;

    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    /// While the main stage runs, power saving starts once the player has not touched the game for its time.
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;

    void PartyChangeAndRestartStage();
    void AfterWin(const BBNumber& metal, int stageIdx);
    /// Starts that stage; nothing in the loop calls it.
    void AfterWinBoss(int stageIdx);
    BBNumber GetCurrentBossMaxHp() const;

    /// Stages at or below this, on a multiple of five, are reported while the player is still at level 1.
    static constexpr int EARLY_STAGE_LIMIT = 49;

private:
    /// Records the battle just ended for the record list, when the player's side kept a log.
    void recordBattle(bool isWin, int stage) const;
    static void onPartyChange();
    /// The stage background's weather, on while the endless stages play.
    static void playWeather(bool on);
};

}  // namespace features
