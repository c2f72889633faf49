#pragma once
#include <functional>

#include "engine/core/Enum.h"
#include "features/battle/data/BattleEnums.h"
#include "foundation/core/FSMSystem.h"

namespace features {

class CombatMain;

ENUM(CombatStateType, int, Ready = 0, Combat = 1)
ENUM(CombatType, int, CorvaneBattle = 0, GroundBattle = 1)

/// One battle mode. Contents take part in battles only through these hooks: the machine begins and ends the
/// mode's state, and the root calls `clear` or `defeat` exactly once when a battle ends.
class CombatState : public foundation::FSMState {
public:
    using StateType = CombatStateType;
    CombatState(CombatMain& root, GameMode mode, StateType stateType, CombatType combatType)
        : combatMain(&root), stateType(stateType), combatType(combatType) {
        state = static_cast<int>(mode);
    }
    CombatMain* combatMain;
    const StateType stateType;
    const CombatType combatType;
    bool afterBattle = false;

    void OnBegin(const foundation::FSMParam*) override {}
    void OnUpdate() override {}
    void OnEnd() override;
    virtual void clear(bool isTestCombatMode);
    virtual void defeat(bool isTestCombatMode);
    virtual void SetFastMode(bool) {}
    virtual void AfterLoading() {
        if (afterBattle) AfterBattle();
    }
    virtual void AfterBattle();
    GameMode mode() const { return static_cast<GameMode>(state); }

protected:
    /// The speed button of a fight: double or normal time, applied while a fight plays.
    static void ApplySpeed(bool fast);
    /// Stores the speed under the content's `key` and applies it.
    static void StoreSpeed(const char* key, bool fast);
};

/// Asked by a fight whose report is answered, before it opens its result: a reply that came after its overlay gave up
/// opens no result (a late reply opens only the reward list), and the fight would never end. Then `leave`, the way a
/// refused report leaves the fight, runs instead, the next frame and out of the late reply so that the page it leads
/// to opens, and the answer is true.
bool leavesInsteadOfResult(std::function<void()> leave);

/// The idle mode: entering it ends whatever content was current.
class CombatInitState : public CombatState {
public:
    explicit CombatInitState(CombatMain& root)
        : CombatState(root, GameMode::None, StateType::Combat, CombatType::CorvaneBattle) {}
};

}  // namespace features
