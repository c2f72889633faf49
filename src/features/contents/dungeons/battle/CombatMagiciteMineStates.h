#pragma once
#include <memory>

#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/battle/battle/units/LevelingBossUnit.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "features/contents/lobby/LevelBossFight.h"

namespace features {

class UIBattleInfo;

/// A magicite crystal, or the miner cat among them: it cannot be killed, and every blow it takes feeds the mine
/// boss's damage instead.
class MagiciteCrystal : public CombatUnit {
public:
    bool isBoss = false;
    void SetBossCat() { isBoss = true; }
    bool TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool addHitCount) override;
    /// Only the clear's routine makes the crystals fall.
    void DoDie() override;
    void DieProc_02();
};

/// The mine's unseen boss: it only counts the damage the crystals take, one level for every stage's `base_hp`, up
/// to the stage's clear level, which ends the fight as a clear.
class MagiciteMineBossUnit : public LevelingBossUnit {
public:
    explicit MagiciteMineBossUnit(const MagiciteMineStageModel& row);
    int clearLevel = 0;
    float GetCurHpRatio() override;
    bool IsAlive() const override { return curLevel < clearLevel; }
    bool TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool addHitCount) override;
    BBNumber CalcMineHp(int level) const { return bossBaseHp; }
    void UpdateLevel();
    void ClearProc();
};

/// Covers the switch to the mine fight with the loading overlay.
class CombatMagiciteMineReadyState : public LobbyReadyState {
public:
    CombatMagiciteMineReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : LobbyReadyState(root, GameMode::MagiciteReady, stateType, combatType) {}

protected:
    GameMode FightMode() const override { return GameMode::MagiciteCombat; }
};

/// The timed race against the crystals of the stage the start reply named: a clear or a time-out reports the level
/// reached, and the result opens once both the reply is in and the crystals have fallen.
class CombatMagiciteMineState : public CombatState {
public:
    static constexpr const char* MAGICITE_MINE_BG_KEY = "field/field_magicitemine.prefab";
    static constexpr const char* USE_FASTMODE_STATE = "magicite_fastmode_state";
    static constexpr const char* MAGICITE_BOSS_KEY = "unit_prefab/hero/minercat.prefab";
    static constexpr const char* MAGICITE_CRYSTAL_KEY = "unit_prefab/hero/magicitecrystal.prefab";
    static inline CombatMagiciteMineState* instance = nullptr;
    static inline bool useFastMode = false;
    static inline engine::Ref<MagiciteMineStageModel> mineStageModel;
    static inline std::shared_ptr<MagiciteMineBossUnit> bossUnit;

    CombatMagiciteMineState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::MagiciteCombat, stateType, combatType) {}
    ~CombatMagiciteMineState() override;
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;

    static void AddDmg(CombatUnit* attacker, const BBNumber& damage);
    static void DoClear();

    engine::Ref<PlayerMagiciteMine> playerMine;

private:
    static engine::Routine SetupRoutine(CombatMagiciteMineState* self, std::vector<UnitInfoRef> units);
    static engine::Routine ClearRoutine(CombatMagiciteMineState* self);
    void report(bool waitForFall);
    void afterBattleEnd();
    bool _reported = false;
    bool _replied = false;
    bool _fallen = false;
};

/// The mine's fight for the battle root.
void installMagiciteMineBattle();

}  // namespace features
