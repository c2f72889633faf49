#pragma once
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/battle/battle/units/LevelingBossUnit.h"
#include "features/contents/lobby/LevelBossFight.h"
#include "features/contents/towers/data/TowerTables.h"
#include "features/contents/towers/logic/TowerLogic.h"

namespace features {

class UIBattleInfo;

/// The boss of an infinite floor. Every level absorbs the row's base health; it dies on reaching its clear level,
/// and its blows keep the base attack at every level.
class TowerInfiniteBossUnit : public ClearLevelBossUnit {
public:
    void SetTowerInfiniteBossStat(const BBNumber& atk, const BBNumber& hp, int level) {
        SetClearLevelBossStat(atk, hp, level);
    }
};

/// Carries the sky-tower party from the lobby into the fight: the tower's entry animation, then the white cover.
class CombatTowerReadyState : public CombatState {
public:
    /// Set by a won end report; the next tower lobby plays the climb once and clears it.
    static inline bool afterClearState = false;
    int towerFloor = 0;
    CombatTowerReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::TowerReady, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void AfterLoading() override;

private:
    static engine::Routine ReadyRoutine(CombatTowerReadyState* self);
};

/// The fight against the floor's boss, which comes in with the health earlier tries left it. The end reports the
/// health it has left and the damage the party dealt.
class CombatTowerState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "tower_fastmode_state";
    static inline bool useFastMode = false;
    Ref<PlayerTower> playerTower;
    UIBattleInfo* playerBattleInfo = nullptr;
    CombatTowerState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::Tower, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;

private:
    static engine::Routine FightRoutine(CombatTowerState* self, std::vector<UnitInfoRef> enemies, std::string title);
    void report(bool isWin);
};

/// Carries the infinite-tower party into its fight under the white cover.
class CombatTowerInfiniteReadyState : public CombatState {
public:
    int towerInfiniteFloor = 0;
    CombatTowerInfiniteReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::TowerInfiniteReady, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void AfterLoading() override;

private:
    static engine::Routine ReadyRoutine(CombatTowerInfiniteReadyState* self);
};

/// The timed fight against the levelling boss of an infinite floor; a win reports which star conditions held.
class CombatTowerInfiniteState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "tower_infinite_fastmode_state";
    static inline bool useFastMode = false;
    /// The record the fight was built from: it keeps the fought floor after the end reply replaces the held one.
    Ref<PlayerTowerInfinite> playerTowerInfinite;
    Ref<TowerInfiniteBossModel> _bossModel;
    UIBattleInfo* playerBattleInfo = nullptr;
    CombatTowerInfiniteState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::TowerInfinite, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;
    /// The party's heroes as the star conditions see them, in group order, fallen ones included.
    std::vector<TowerFightHero> HeroList() const;
    /// The game seconds the fight has run since play started.
    float ClearTime() const;

private:
    static engine::Routine FightRoutine(CombatTowerInfiniteState* self, std::vector<UnitInfoRef> enemies,
                                        std::string title);
    void report(bool isWin);
};

/// Applies a floor's group effects (those of interval zero now, the positive ones on their period when
/// `reserveCycles` holds), then refreshes the party.
void ApplyTowerGroupEffects(CombatMain& root, const std::vector<Ref<CombatGroupEffectModel>>& effects,
                            bool reserveCycles);

/// Enters the lobby of a tower with its page.
void EnterTowerLobby(bool infinite, std::function<void()> after = nullptr);

void installTowerBattles();

}  // namespace features
