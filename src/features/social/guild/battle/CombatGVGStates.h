#pragma once
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/contents/lobby/LevelBossFight.h"
#include "features/rewards/screens/slots/SlotResultReward.h"

namespace features {

class GVGFloorModel;

/// The boss of a guild war floor as the battle takes it in: level 1 of the floor's boss, on the first enemy cell.
UnitInfoRef GVGBossUnitInfo(const GVGFloorModel& row);

/// The boss of a guild war floor. Damage never kills it: each time the damage covers the health of its level it
/// rises a level, its health and blow growing by the war's factors.
class GVGBossUnit : public DamageClimbBossUnit {
public:
    void SetUnitInfo(CombatGroup* group, UnitInfoRef info) override;
    void SetBossBaseStat(const BBNumber& hp, const BBNumber& atk) override;
    void UpdateLevel() override;
    /// The health of a level: the floor's health grown by the war's health factor once a level above the first.
    static BBNumber LevelHp(const BBNumber& baseHp, int level);
    static BBNumber LevelAtk(const BBNumber& baseAtk, int level);

protected:
    BBNumber LevelBlow() const override { return LevelAtk(bossBaseAtk, curLevel); }
};

/// Prepares a guild war fight: the ship, the guild war party and the boss of the floor the start named.
class CombatGVGReadyState : public LevelBossReadyState {
public:
    static constexpr const char* GVG_BG_KEY = "bg/bg_tesatown_invert.prefab";
    CombatGVGReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : LevelBossReadyState(root, GameMode::GVGReady, stateType, combatType) {}

protected:
    const char* BackgroundKey() const override { return GVG_BG_KEY; }
    PartyType Party() const override { return PartyType::GVG; }
    GameMode FightMode() const override { return GameMode::GVG; }
    bool PlaceBoss(CombatMain& main) override;
    void LeaveWithoutBoss() override;
};

/// The timed damage race against a floor's boss. However it ends, the servers hear the level reached and the
/// damage dealt; the result follows their answer, and a refused report leads back to the floor page.
class CombatGVGState : public LevelBossFightState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "gvg_fastmode_state";
    static inline bool useFastMode = false;
    CombatGVGState(CombatMain& root, StateType stateType, CombatType combatType)
        : LevelBossFightState(root, GameMode::GVG, stateType, combatType) {}
    void SetFastMode(bool isFastMode) override;
    GVGBossUnit* curBossUnit() const;
    /// The level the report names: the boss's level, at least 1.
    int ReportedLevel() const;
    BBNumber ReportedDamage() const;
    /// Back to the floor page in the lobby, the battle's screens closed.
    static void ReturnToLobby();
    /// The boss bar's title: the boss's name followed by its floor, or the floor alone for a boss without a name.
    static std::string BossTitle(const std::string& bossName, int floor);

protected:
    void ShowFightScreens() override;
    bool SavedFastMode() const override;
    void Report() override;
    const char* TrackingEvent() const override { return "log_game_mode_gvg_combat"; }
};

/// The end of a guild war fight: the first clear's premium currency and essence, and the tokens the fight earned
/// (shown again on the defeat's own slot).
class PopupBattleResultGVG : public UIBattleResultBase {
    COMPONENT(PopupBattleResultGVG)
public:
    VIEW(engine::Button, _confirm);
    VIEW(engine::Label, _titleText);
    VIEW(SlotResultRewardAnim, _firstClearCash);
    VIEW(SlotResultRewardAnim, _firstClearEssence);
    VIEW(SlotResultRewardAnim, _defeatRewardSlot);
    VIEW_OPTIONAL(engine::GameObject, _winObj);
    VIEW_OPTIONAL(engine::GameObject, _defeatObj);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
};

void installGVGBattle();

}  // namespace features
