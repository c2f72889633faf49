#pragma once
#include <vector>
#include "engine/animation/SkeletonAnimation.h"

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/captain/screens/CaptainSlots.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The promotion trials: one page per trial with its enemies; only the next trial to win can be fought.
class PageCaptainPromoteBattle : public UIBase {
    COMPONENT(PageCaptainPromoteBattle)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _captainGradeGrid);
    VIEW(engine::Button, _captainBtn);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::GameObject, _captainReddotObj);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _battlePowerText);
    VIEW(engine::Button, _prevEnemyInfoBtn);
    VIEW(engine::Button, _nextEnemyInfoBtn);
    VIEW(SlotCaptainBattleEnemy, _enemySlot);
    VIEW(engine::CostButton, _battleBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    void OnClickStartBtn();
    int currentId() const { return _currentId; }

private:
    void BuildCaptainInfo();
    void BuildEnemyInfo();
    void BattleStart();
    int _currentScrollPage = 0, _currentId = 1;
    bool isBlockBack = false;
};

/// The awaken battles: the stage list with each stage's stars, the chosen stage's rewards, conditions and enemies.
class PageCaptainAwakenBattle : public UIBase {
    COMPONENT(PageCaptainAwakenBattle)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _captainGradeGrid);
    VIEW(engine::Button, _captainBtn);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::GameObject, _captainReddotObj);
    VIEW(engine::Label, _pureStarText);
    VIEW(engine::RecyclingList, _stageScroll);
    VIEW(engine::Label, _currentStageText);
    VIEW(engine::Label, _pureStarObj);
    VIEW(engine::Label, _pureSoulRewardText);
    VIEW(engine::Label, _awakenStoneRewardText);
    VIEW_LIST(SlotCaptainAwakenBattleResultProgress, _progressSlotList);
    VIEW(SlotCaptainBattleEnemy, _enemySlot);
    VIEW(engine::CostButton, _battleStartBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;
    void OnClickBattleStartBtn();
    /// The first cell the list starts from, never below 0 (a table shorter than the view has no negative start).
    static int FirstCell(int currentStage, int count, int fitting);
    int currentStage() const { return _currentStage; }

private:
    void BuildCurrentStageInfo();
    void BuildStageScroll();
    void AfterStageSelect(const foundation::MM::Args& args);
    int _currentStage = 1;
    bool isBlockBack = false;
};

/// The end of an awaken battle: each condition met now or before, and on a win the rewards.
class PopupBattleResultCaptainAwaken : public UIBattleResultBase {
    COMPONENT(PopupBattleResultCaptainAwaken)
public:
    VIEW(engine::Button, _confirm);
    VIEW(engine::Label, _resultText);
    VIEW(engine::Label, _rewardText);
    VIEW_LIST(engine::Label, _pureStarTypeList);
    VIEW_LIST(SlotCaptainAwakenBattleResultProgress, _progressSlotList);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    engine::Routine PlayAnimEnumerator() override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
};

/// The end of a promotion trial: on a win, its one pure soul.
class PopupBattleResultCaptainPromote : public UIBattleResultBase {
    COMPONENT(PopupBattleResultCaptainPromote)
public:
    VIEW(engine::Button, _confirm);
    VIEW(engine::Label, _resultText);
    VIEW(engine::Label, _rewardText);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    engine::Routine PlayAnimEnumerator() override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
};

}  // namespace features
