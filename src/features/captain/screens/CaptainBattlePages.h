#pragma once
#include <functional>
#include <memory>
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
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/MM.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"

namespace features {

/// The promotion trials: one page per trial with its enemies; only the next trial to win can be fought.
class PageCaptainPromoteBattle : public PageWorldmapContents {
    COMPONENT(PageCaptainPromoteBattle)
public:
    /// Enters the trials' lobby with this page over it; `after` runs once it stands.
    static void EnterLobby(std::function<void()> after = nullptr);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(ObjHeroGradeGrid, _captainGradeGrid);
    VIEW(engine::Button, _captainBtn);
    VIEW(engine::GameObject, _captainReddotObj);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _battlePowerText);
    VIEW(SlotResultRewardBtn, _rewardSlot);
    VIEW(engine::Button, _prevEnemyInfoBtn);
    VIEW(engine::Button, _nextEnemyInfoBtn);
    VIEW(SlotCaptainBattleEnemy, _enemySlot);
    VIEW(engine::CostButton, _battleBtn);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _homeBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;
    void OnClickStartBtn() override;
    int currentId() const { return _currentId; }

private:
    void CreateScroll();
    void BuildCaptainSD();
    void BuildCaptainInfo();
    void BuildEnemyInfo();
    void BuildMoveEnemyInfoBtns();
    void OnClickCaptainBtn();
    void OnClickFormationBtn();
    void OnClickPrevEnemyInfoBtn();
    void OnClickNextEnemyInfoBtn();
    void BattleStart();
    void AfterPromoteBattleStart();
    int _currentScrollPage = 0, _currentId = 1;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

/// The awaken battles: the stage list with each stage's stars, the chosen stage's rewards, conditions and enemies.
class PageCaptainAwakenBattle : public PageWorldmapContents {
    COMPONENT(PageCaptainAwakenBattle)
public:
    /// Enters the awaken battles' lobby with this page over it; `after` runs once it stands.
    static void EnterLobby(std::function<void()> after = nullptr);
    /// The grade panel: the chosen stage's three conditions, ticked once met.
    class Progress {
    public:
        void Build(int stage);
        engine::GameObject* _gameObject = nullptr;
        std::vector<SlotCaptainAwakenBattleResultProgress*> _progressSlotList;
    };
    /// The enemy panel: the chosen stage's boss and monsters.
    class Info {
    public:
        void Build(int stage);
        engine::GameObject* _gameObject = nullptr;
        SlotCaptainBattleEnemy* _enemySlot = nullptr;
    };

    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(ObjHeroGradeGrid, _captainGradeGrid);
    VIEW(engine::Button, _captainBtn);
    VIEW(engine::GameObject, _captainReddotObj);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _homeBtn);
    VIEW(engine::Label, _pureStarText);
    VIEW(engine::RecyclingList, _stageScroll);
    VIEW(SlotCaptainAwakenBattleStage, _tempSlot);
    VIEW(engine::Label, _currentStageText);
    VIEW(ObjPureStar, _pureStarObj);
    /// The node of each first-clear reward: it carries the reward button and its usable and unusable looks.
    VIEW(UIButtonUtil, _pureSoulRewardBtnUtil);
    VIEW(UIButtonUtil, _awakenStoneRewardBtnUtil);
    /// The reward buttons under those nodes, found when the page is made.
    SlotResultRewardBtn* _pureSoulRewardBtn = nullptr;
    SlotResultRewardBtn* _awakenStoneRewardBtn = nullptr;
    VIEW(engine::Toggle, _progressToggle);
    VIEW(engine::Toggle, _infoToggle);
    VIEW(engine::GameObject, _progressObj);
    VIEW(engine::GameObject, _infoObj);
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
    /// How many whole stage cells the list's visible height holds, counted by the cell template's own height.
    int FittingCells();
    int currentStage() const { return _currentStage; }

private:
    void BuildCaptainSD();
    void BuildCaptainInfo();
    void BuildCurrentStageInfo();
    void BuildStageScroll();
    void AfterStageSelect(const foundation::MM::Args& args);
    void AfterBattleStart();
    int _currentStage = 1;
    Progress _progress;
    Info _info;
    std::vector<ParamRef> _stageParams;
    PooledSlots<SlotCaptainAwakenBattleStage> _stageScrollInterface;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

/// The end of an awaken battle: each condition met now or before, and on a win the rewards.
class PopupBattleResultCaptainAwaken : public UIBattleResultBase {
    COMPONENT(PopupBattleResultCaptainAwaken)
public:
    VIEW(engine::Button, _confirm);
    VIEW(engine::Label, _resultText);
    VIEW(SlotResultRewardAnim, _awakenStoneRewardSlot);
    VIEW_LIST(UITypeSetting, _pureStarTypeList);
    VIEW_LIST(SlotCaptainAwakenBattleResultProgress, _progressSlotList);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void BuildProgressSlot();
    void OnClickConfirmBtn() override;
    void ShowCutscene();

private:
    Ref<CaptainAwakenBattleStageModel> _stageModel;
    Ref<PlayerCaptainAwakenBattleStage> _playerStage;
};

/// The end of a promotion trial: on a win, its one pure soul.
class PopupBattleResultCaptainPromote : public UIBattleResultBase {
    COMPONENT(PopupBattleResultCaptainPromote)
public:
    VIEW(engine::Button, _confirm);
    VIEW(engine::Label, _resultText);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
};

}  // namespace features
