/*
 * Declares a battle screen that receives its two sides as one activation parameter and is then
 * kept current by bind calls and per-frame hooks. For each side there are matching slots, marks,
 * queue, index, followed unit and win count, and shared helpers take the side's slots or marks as
 * arguments. Combat objects are not owned here: the groups are raw pointers and the followed units
 * weak ones. Parts declared optional can be absent from a layout.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/battle/screens/SlotBattleInfo.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIParam.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

// Declarations are enough here because the header only handles pointers to these types. A
// shared_ptr may be named and copied with an incomplete type, but a source file that reads a
// member needs the full definition.
class CombatGroup;
class CombatUnit;
struct CombatUnitInfo;
using UnitInfoRef = std::shared_ptr<CombatUnitInfo>;

/// The HUD over an islands attack: both queues as portraits with the current fighters live, a plate under each
/// fighter, the captains, the duels each side won and the number of the current one, the duel's time left and the
/// battle's time, the speed button and the way out.
class UIBattleIsland : public UIBase {
    COMPONENT(UIBattleIsland)
public:
    // The first two are the initial values of _animPlayTime and _animDelayTime, so those fields
    // hold usable numbers before any activation.
    static constexpr float DEFAULT_ANIM_TIME = 1.0f, DEFAULT_ANIM_DELAY = 1.0f, SWAP_FOOT_FOLLOW_SEC = 0.5f;

    VIEW_LIST(SlotBattleInfo, self_slotBattleInfos);
    VIEW_LIST(SlotBattleInfo, enemy_slotBattleInfos);
    VIEW_LIST(engine::GameObject, Me_Checks);
    VIEW_LIST(engine::GameObject, Enemy_Checks);
    VIEW(SlotBattleInfo, slotBattleUnit_Me);
    VIEW(SlotBattleInfo, slotBattleUnit_Enemy);
    // The captain slots are optional while the two fighter slots are not, so code that touches a
    // captain slot has to test it first.
    VIEW_OPTIONAL(SlotBattleInfo, slotBattleUnit_Captain);
    VIEW_OPTIONAL(SlotBattleInfo, slotBattleUnit_EnemyCaptain);
    VIEW(engine::Label, _nameAText);
    VIEW(engine::Label, _roundText);
    VIEW_OPTIONAL(engine::Label, _islandNameText);
    VIEW_OPTIONAL(engine::Label, Text_TimeValue);
    VIEW_OPTIONAL(engine::Label, Text_TotalTimeValue);
    VIEW_OPTIONAL(UITypeSetting, spdModeTypeSetting);
    VIEW(engine::Button, tSpeed);
    VIEW_OPTIONAL(engine::Label, Text_TimeMultiple);
    VIEW(engine::Button, Btn_Exit);
    // One world offset serves both sides, and its negative y shifts the point down by 0.35 units.
    // The screen offsets are separate, so one side's plate can be moved without the other's.
    engine::Vec3 footWorldOffset{0, -0.35f, 0};
    engine::Vec2 footScreenOffsetMe{0, 0}, footScreenOffsetEnemy{0, 0};

    // The groups travel as raw pointers, so the parameter does not keep them alive: whoever opens
    // the screen must keep both for as long as it is used.
    static ParamRef MakeParam(CombatGroup* playerGroup, CombatGroup* enemyGroup,
                              const std::vector<UnitInfoRef>& attackerQueue, int attackerIndex,
                              const std::vector<UnitInfoRef>& defenderQueue, int defenderIndex, float animTime,
                              float delayTime);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;

    // Each side gives its fighter separately from its queue and index, because the queue holds
    // unit infos and not live units.
    void BindFighters(const std::vector<UnitInfoRef>& attackerQueue, int attackerIndex,
                      std::shared_ptr<CombatUnit> playerFighter, const std::vector<UnitInfoRef>& defenderQueue,
                      int defenderIndex, std::shared_ptr<CombatUnit> enemyFighter);
    void BindCaptain(std::shared_ptr<CombatUnit> captain, float playTime, float delayTime);
    void BindEnemyCaptain(std::shared_ptr<CombatUnit> captain, float playTime, float delayTime);
    void OnRoundWin(bool playerWon);
    void SetBattleInfoUpdate(bool on);

    void RefreshHeroSlots(std::shared_ptr<CombatUnit> playerFighter, std::shared_ptr<CombatUnit> enemyFighter,
                          float playTime, float delayTime);
    // Everything that differs between the sides is an argument, so one routine can fill either
    // list. Pass slots, queue, index and fighter of the same side together.
    void BindQueueSlots(engine::ViewList<SlotBattleInfo>& slots, const std::vector<UnitInfoRef>& queue,
                        int currentIndex, std::shared_ptr<CombatUnit> fighter, float playTime, float delayTime);
    void BindFighterSlot(SlotBattleInfo& slot, std::shared_ptr<CombatUnit> fighter, float playTime, float delayTime);
    // Returns a shared pointer, so a unit found here stays alive while the caller holds the
    // result.
    static std::shared_ptr<CombatUnit> FindFighter(const CombatGroup* group);
    void ClearSlots(engine::ViewList<SlotBattleInfo>& slots);
    void ResetChecks();
    // These two are static and see only the list passed in, so either side's marks can be given
    // and no win count changes through them.
    static void SetAllChecksActive(engine::ViewList<engine::GameObject>& marks, bool on);
    static void SetCheckActive(engine::ViewList<engine::GameObject>& marks, int index, bool on);
    void RefreshIslandNameText();
    void RefreshSpeedView();
    void RefreshRoundText();
    void RefreshTimeTexts(double secondsLeft, double secondsRun);
    void RefreshTimeTextsFromCombat();
    void PositionFootSlot(SlotBattleInfo* slot, CombatUnit* unit, engine::Vec2 screenOffset);

    void OnClickExit();
    void OnClickExitConfirm();
    void OnClickExitCancel();
    void OnClickSpeed();
    void OnBattleResultConfirm();

    int speedModeShown() const { return _speedMode; }
    int meWinCount() const { return _meWinCount; }
    int enemyWinCount() const { return _enemyWinCount; }

protected:
    void update() override;
    void lateUpdate() override;

private:
    // Not owned, and null until set. Check them before use.
    CombatGroup *_playerGroup = nullptr, *_enemyGroup = nullptr;
    std::vector<UnitInfoRef> _attackerQueue, _defenderQueue;
    int _attackerIndex = 0, _defenderIndex = 0;
    bool _isUpdateInfo = false;
    int _speedMode = 0;
    float _animPlayTime = DEFAULT_ANIM_TIME, _animDelayTime = DEFAULT_ANIM_DELAY;
    // Weak, so following a fighter does not prolong its life. Lock before each use and expect null
    // once the unit has been destroyed.
    std::weak_ptr<CombatUnit> _followMeUnit, _followEnemyUnit;
    double _swapFootFollowUntil = 0;
    double _battleStartGameTime = 0;
    int _meWinCount = 0, _enemyWinCount = 0;
    /// Whether the battle was playing when the exit question paused it: a "no" gives back only what it took.
    bool _playingBeforeExit = false;
};

}  // namespace features
