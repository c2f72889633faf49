#pragma once
#include <functional>

#include "engine/routines/Routine.h"
#include "foundation/session/Comm.h"

namespace features {

class CombatSkillEffectModel;

/// The mana engine: its step requests (the client takes the metal, and gives it back when the confirmed engine is
/// not the expected next state), the mana production of every period, the battle skills' mana grant and the
/// automatic reinforce.
class EngineLogic {
public:
    using Action = std::function<void()>;
    static constexpr const char* AUTO_KEY = "reinforce_auto_level_up";

    static void Page(Action cb);
    static void Reinforce(int grade, int reinforce, Action cb);
    static void Upgrade(int grade, int reinforce, Action cb);
    static void PassUpgrade(int grade, int reinforce, Action cb);

    /// The production of the whole run, started once on the game root.
    static engine::Routine AddMana();
    /// One production's step of the routine: gathers the frame's real time and pays at most one production.
    static void ProduceStep(float unscaledDelta, float period);
    /// A battle skill's grant: a multiple of one production.
    static void AddMana(float effectNum);

    static bool isAutoLevelUp();
    static void setAutoLevelUp(bool on);
    static void initAutoReinforce();
    static void autoLevelUp(bool on);
    static void autoLevelUpRestart();
    /// One decision of the automatic loop; true when a request went out.
    static bool AutoStep();
    static bool autoRunning() { return _autoHandle.valid() && !_autoHandle.done(); }

    static inline float AddManaTime = 0;
    static inline bool IsRequesting = false;
    static inline int beforeGrade = 0, beforeReinforce = 0;

    static void reset();

private:
    enum class Step { Reinforce, Upgrade, Pass };
    static void send(Step step, int grade, int reinforce, Action cb);
    static void AfterStep(Step step, foundation::Response& res);
    static void FailStep(Step step, foundation::Response& res);
    static void FinishRequest(const Action& cb);
    static engine::Routine AutoLoop();
    static inline Action _pageCb, _reinforceCb, _upgradeCb;
    static inline engine::RoutineHandle _autoHandle;
};

}  // namespace features
