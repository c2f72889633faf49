#pragma once
#include <vector>

#include "engine/json/Json.h"
#include "engine/render/Canvas.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/battle/engine/CombatState.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/TimeControl.h"

namespace features {

class UIBattleInfo;

/// Prepares an abyss fight: the ship moves aside and hides, and a white cover leads into the fight.
class CombatAbyssReadyState : public CombatState {
public:
    CombatAbyssReadyState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::AbyssReady, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void AfterLoading() override;
    void AfterBattle() override;
    int abyssFloor = 0;

private:
    static engine::Routine ReadyRoutine(CombatAbyssReadyState* self);
};

/// The fight of the abyss party against the boss of the player's floor; its end reports the outcome.
class CombatAbyssState : public CombatState {
public:
    static constexpr const char* USE_FASTMODE_STATE = "abyss_fastmode_state";
    static inline bool useFastMode = false;
    CombatAbyssState(CombatMain& root, StateType stateType, CombatType combatType)
        : CombatState(root, GameMode::Abyss, stateType, combatType) {}
    void OnBegin(const foundation::FSMParam* param) override;
    void OnEnd() override;
    void clear(bool isTestCombatMode) override;
    void defeat(bool isTestCombatMode) override;
    void SetFastMode(bool isFastMode) override;
    /// The seconds the fight lasted: the limit less the time that was left.
    float ClearTime() const;
    Ref<PlayerAbyss> playerAbyss;
    /// The fight's battle-info panel, kept from its opening to refresh it every frame.
    engine::Handle<UIBattleInfo> playerBattleInfo;

private:
    static engine::Routine StageRoutine(CombatAbyssState* self, std::vector<std::shared_ptr<CombatUnitInfo>> enemies,
                                        std::string bossTitle);
    void report(bool win);
    void AfterEnd(bool win);
    static void ServerErrorCallback();
    Ref<AbyssBossModel> _bossModel;
};

/// The end of an abyss fight: the win's black cash, abyss stones and runes, the battles the most-used hero has
/// left, and the way on: confirm back to the abyss page, or continue on the next floor (the same after a loss).
class PopupBattleResultAbyssInfinite : public UIBattleResultBase {
    COMPONENT(PopupBattleResultAbyssInfinite)
public:
    static constexpr const char* ABYSS_AUTO_CONTINUE = "CSave_ABYSS_AUTO_CONTINUE";
    VIEW(engine::Button, _confirm);
    /// A reward slot of the result kit that this popup keeps hidden.
    VIEW(SlotResultRewardAnim, _awakenStoneRewardSlot);
    VIEW(engine::Button, _continueButton);
    VIEW(engine::Label, _tryCountText);
    VIEW(engine::GameObject, tRewardCount);
    VIEW(SlotResultRewardBtn, tSlotResultRewardBtn);

    static ParamRef makeParam(bool isWin, int floor, const std::string& clearGrade);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
    std::string GetAutoContinueSaveKey() const override { return ABYSS_AUTO_CONTINUE; }
    float GetAutoContinueCountdownSec() const override { return 2; }
    void OnAutoContinueCountdownFinished() override { TryAutoContinueByCountdown(); }
    void OnClickContinueBtn();
    void TryAutoContinueByCountdown();
    int continueFloor() const { return _continueFloor; }
    /// How many buttons show rewards now.
    int shownRewardCount() const;

private:
    void BuildTryCount();
    void Continue();
    static void BackToPage(const char* toastKey);
    std::vector<SlotResultRewardBtn*> slotResultRewardBtnList;
    int _floor = 0, _continueFloor = 0;
    std::string _clearGrade;
    foundation::DateTime _startLock;
    engine::Json _runeInstances;
    int _blackcashReward = 0, _abyssstoneReward = 0;
};

void installAbyssBattle();

}  // namespace features
