#pragma once
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/contents/lobby/LevelBossFight.h"

namespace features {

class FarmBossUnit;
struct FarmBossMonsterModel;
class UIBattleInfo;

/// The farm boss as the battle takes it in: level 1 of its row, on the first enemy cell.
UnitInfoRef FarmBossUnitInfo(FarmBossMonsterModel& row);

/// Prepares the farm boss fight: the ship, the farm party and the sleeping boss of the started stage over the
/// farm's background. The farm's battle mode is on from here until the fight ends.
class CombatFarmReadyState : public LevelBossReadyState {
public:
    static constexpr const char* FARM_BG_KEY = "bg/bg_farm";
    CombatFarmReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : LevelBossReadyState(root, GameMode::FarmReady, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;

protected:
    const char* BackgroundKey() const override { return FARM_BG_KEY; }
    PartyType Party() const override { return PartyType::Farm; }
    GameMode FightMode() const override { return GameMode::Farm; }
    void BeforeGroups(CombatMain& main) override;
    bool PlaceBoss(CombatMain& main) override;
    /// Nothing to fight: out of the battle mode and back on the boss page.
    void LeaveWithoutBoss() override;
};

/// The timed fight against the farm boss. However it ends, the servers hear the level the boss reached and how long
/// the fight took; the result popup follows their answer, and a refused report leads back to the boss page.
class CombatFarmState : public LevelBossFightState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "farm_fastmode_state";
    static inline bool useFastMode = false;
    UIBattleInfo* playerBattleInfo = nullptr;
    FarmBossUnit* curBossUnit = nullptr;

    CombatFarmState(CombatMain& root, StateType stateType, CombatType combatType)
        : LevelBossFightState(root, GameMode::Farm, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;
    /// Sends the end report (the shared fight calls it once per fight).
    void BattleEnd(bool isWin);
    /// The attack level the report names: the boss's level, at least 1.
    int ReportedAttackLevel() const;
    /// The seconds the report names: the whole limit less the time still left on the clock.
    float ReportedClearTime() const;
    /// Back to the boss page in the lobby, the battle's screens closed (after a refused report or a missing boss).
    static void ReturnToLobby();

protected:
    void ShowFightScreens() override;
    bool SavedFastMode() const override;
    void BeforeCombatBegin() override;
    void Report() override { BattleEnd(_won); }
    const char* TrackingEvent() const override { return "log_game_mode_farm_combat"; }
    StageType PlayStageType() const override { return StageType::FarmBoss; }
    UI::Type BossBarType() const override { return UI::Type::UIBossMainFame; }
    ParamRef BossBarParam(engine::Ref<LevelingBossUnit> boss, const std::string& title) const override;

private:
    FarmBossUnit* boss() const;
    bool _won = true;
};

void installFarmBattle();

}  // namespace features
