#pragma once
#include <string>
#include <vector>

#include "features/battle/view/TarrantAnimController.h"
#include "features/contents/lobby/LevelBossFight.h"

namespace features {

/// The golem's animation controller: asleep before the fight, waking at its start, switched off at the end, and
/// with berserk idles and swings once it has gone berserk. Animations the skeleton lacks fall back to the plain
/// ones.
class WastelandBossController : public TarrantAnimController {
    COMPONENT(WastelandBossController)
public:
    bool isBerserk = false;

    bool IsIdle() const override;
    bool IsAttack() const override;
    void Idle() override;
    void Attack() override;
    void PlayReadyState();
    void PlayInit();
    void PlayOff();
    void SetBerserkMode();
    /// The first of the names the skeleton has; "idle" when it has none of them.
    std::string ResolveAnimation(const std::vector<std::string>& candidates) const;
    bool HasAnimation(const std::string& name) const;
};

/// The golem of the wasteland. Damage never kills it: each time the damage fills its current bar it climbs a level,
/// with a bar and a blow 10 % bigger than the last; above level 99 it goes berserk and swings half again as fast.
class WastelandBossUnit : public DamageClimbBossUnit {
public:
    static constexpr int MAX_LEVEL_UP_PER_HIT = 10001;
    static constexpr int BERSERK_LEVEL = 99;
    static constexpr float BERSERK_ATKSPD_FACTOR = 1.5f;

    WastelandBossController* bossAnimController = nullptr;
    bool isBerserkMode = false;

    WastelandBossUnit();
    void DoDie() override;
    void SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) override;
    void InitBossAnim();
    /// Climbs as many levels as the damage taken covers (bounded per hit); each level-up lengthens the fight.
    void UpdateLevel() override;

protected:
    BBNumber LevelBlow() const override;

private:
    void SetBerserk();
};

/// Prepares the wasteland: the ship, the wasteland party and the sleeping golem on the wasteland background.
class CombatWastelandReadyState : public LevelBossReadyState {
public:
    static constexpr const char* WASTELAND_BG_KEY = "bg/bg_wasteland.prefab";
    CombatWastelandReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : LevelBossReadyState(root, GameMode::WastelandReady, stateType, combatType) {}

protected:
    const char* BackgroundKey() const override { return WASTELAND_BG_KEY; }
    PartyType Party() const override { return PartyType::Wasteland; }
    GameMode FightMode() const override { return GameMode::Wasteland; }
    void BeforeGroups(CombatMain& main) override;
    bool PlaceBoss(CombatMain& main) override;
    void LeaveWithoutBoss() override;
};

/// The timed fight against the golem. Every ending is reported as a win with the bars emptied, each hero's damage,
/// the captain's and the greatest hit.
class CombatWastelandState : public LevelBossFightState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "wasteland_fastmode_state";
    static inline bool useFastMode = false;
    WastelandBossUnit* curBossUnit = nullptr;

    CombatWastelandState(CombatMain& root, StateType stateType, CombatType combatType)
        : LevelBossFightState(root, GameMode::Wasteland, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void SetFastMode(bool isFastMode) override;
    /// Sends the report of a fight that reached `bossLevel`.
    void BattleEnd(int bossLevel);

protected:
    void ShowFightScreens() override;
    bool SavedFastMode() const override;
    void LogBegin(const foundation::FSMParam* param) const override;
    void BeforeCombatBegin() override;
    void Report() override;

private:
    WastelandBossUnit* boss() const;
};

void installWastelandBattle();

}  // namespace features
