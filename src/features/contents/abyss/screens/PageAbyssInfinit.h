#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "foundation/ui/SeasonCountdown.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// One floor of the abyss page: its boss, whether it is chosen, locked or cleared.
class SlotAbyssInfiniteStage : public CustomSlotInterface {
    COMPONENT(SlotAbyssInfiniteStage)
public:
    VIEW(engine::Label, _floorText);
    VIEW(engine::Image, _bossImage);
    VIEW(engine::Button, _thisButton);
    VIEW(engine::GameObject, _selectImg);
    VIEW(engine::GameObject, tlock);
    VIEW(engine::GameObject, tbeat);
    using FloorAction = std::function<void(int)>;

    static ParamRef MakeParam(int level, int currentLevel, FloorAction clickCb, FloorAction bossInfoCb, int bestFloor,
                              bool relationshipLocked);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    int Level() const { return _level; }
    bool CanChallenge() const { return !_relationshipLocked && _bestFloor + 1 >= _level; }
    bool IsUnlocked() const { return CanChallenge(); }
    void Build();
    void UpdateLockState();
    void UpdateBeatState();

private:
    int _level = 0, _currentLevel = 0, _bestFloor = 0;
    bool _relationshipLocked = false;
    FloorAction _clickCb, _bossInfoCb;
    Ref<LevelMonsterModel> _levelMonsterModel;
};

/// The boss card of the chosen floor.
class UIAbyssBossItem : public engine::Component {
    COMPONENT(UIAbyssBossItem)
public:
    VIEW(engine::Label, _stageNameText);
    VIEW(engine::Label, _bossNameText);
    VIEW(engine::Label, _unlockText);
    VIEW_OPTIONAL(engine::Label, ttestVal);
    VIEW(engine::Image, _bossThumb);
    VIEW(engine::Image, _bossAttributeIcon);
    void SetBossData(int floor);
    void BuildBossInfo();
    /// The attack a floor's first clear adds, as a whole percent.
    static std::string AtkRewardText(float value);

private:
    Ref<AbyssBossModel> _abyssBossModel;
    Ref<LevelMonsterModel> _levelMonsterModel;
};

class SlotAbyssInlayRuneList;

/// A rune slot of a layer: its rune or the empty mark. In the inlay popup a tap chooses the slot and opens its rune;
/// on the abyss page it only tells what the rune is.
class SlotResultRewardAbyssBtn : public SlotResultRewardBtn {
    COMPONENT(SlotResultRewardAbyssBtn)
public:
    VIEW(engine::GameObject, tbgEmpty);
    int index = 0;
    SlotAbyssInlayRuneList* _parentInlayRuneList = nullptr;
    void SetIndexAndParent(int slotId, SlotAbyssInlayRuneList* parent);
    void OnActivate(const UIParam& param) override;
    /// The rune at the inlay popup's shown layer and this slot, or the empty mark.
    void RefreshSlotData();
    /// The rune inlaid at the inlay popup's shown layer and this slot; 0 without one.
    int GetRuneIdBySlotId() const;
    void SetupForPageInfinit(int slotId);
    /// Shows the rune of the slot, or the empty mark for 0.
    void ShowRune(int runeId);
    int runeId() const { return _runeId; }
    void OnClickThisBtn() override;
    void OnClickForPageInfinit();

private:
    int _runeId = 0;
    bool _pageMode = false;
};

/// The abyss: the season's time left, ten floors a page, the chosen floor's boss and rewards, the tickets, the
/// attack the abyss adds outside, the runes of the highest layer in use, and the way to fight, sweep and buy.
class PageAbyssInfinit : public UIBase {
    COMPONENT(PageAbyssInfinit)
public:
    static constexpr float REWARD_ROW_HEIGHT = 81.0f;
    static constexpr int REWARD_COUNT_PER_ROW = 6;
    static constexpr int Floor300 = 300;
    static constexpr int Floor300SlotIndex = 9;
    static constexpr int FloorsPerPage = 10;

    VIEW(engine::Label, tText_Season);
    VIEW(engine::Label, ttextTitle);
    VIEW(engine::Label, tText_addition);
    VIEW(engine::Label, ttestFallVal);
    /// One row a boss effect; the row is what shows or hides, its label carries the effect's name.
    VIEW_LIST(engine::GameObject, _bossEffectObjList);
    std::vector<engine::Label*> _bossEffectTextList;
    VIEW(engine::Label, Text_TabLock);
    VIEW(engine::GameObject, tBossInfo);
    VIEW(engine::GameObject, tTab_Lock);
    VIEW(engine::GameObject, tObj_Reddot);
    VIEW(engine::GameObject, treward_rune);
    VIEW(engine::GameObject, _btn300image);
    VIEW(UIAbyssBossItem, tAbyssBossItem);
    VIEW(UIPartyInfoMini, _uiPartyInfo);
    VIEW(UIObjEnum, tObjEnumSlot);
    VIEW_LIST(SlotAbyssInfiniteStage, _stageSlotPool2);
    VIEW(SlotResultRewardBtn, tSlotResultReward);
    VIEW(SlotResultRewardBtn, tSlotResultReward_Rune);
    VIEW(engine::Toggle, tpageToggle);
    VIEW_LIST(SlotResultRewardAbyssBtn, tSlotResultRewardAbyssBtndList);
    VIEW(engine::Button, tBtn_Inventory);
    VIEW(engine::Button, tBtn_Ranking);
    VIEW(engine::Button, tBtn_PassContents);
    VIEW(engine::Button, tBtn_runeUP);
    VIEW(engine::Button, tBtn_runeInlay);
    VIEW(engine::Button, tBtn_Back);
    VIEW(engine::Button, tBuyTicketBtn);
    VIEW(engine::Button, tBtn_challenge);
    VIEW(engine::Button, tBtn_sweep);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, tBtn_closeBossInfo);
    VIEW(engine::Button, tBtn_Left);
    VIEW(engine::Button, tBtn_Right);
    VIEW(engine::Button, tBtn_shop);
    VIEW(engine::Button, tBtn_mall);
    VIEW(engine::Button, TBtn_AbyssPoint);
    VIEW(engine::Button, _btn300reward);
    VIEW(engine::Button, TBtn_AbyssDuck);
    VIEW(engine::Button, Btn_claim);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    void Build();
    void RefreshAfterRollbackClaim() { Build(); }
    void SelectLevel(int floor);
    void OnClickSlotBossInfo(int floor);
    void RenovateSlotAbyssInfiniteStageList(bool next);
    void OnClickChallenge();
    void OnClickSweep();
    void OnClickBuyTicket();
    int currentLevel() const { return _currentLevel; }
    int currentPageIndex() const { return _currentPageIndex; }
    /// The boss panel's reward slots in use, the two templates first.
    const std::vector<SlotResultRewardBtn*>& rewardSlots() const { return slotResultRewardList; }
    /// The reward lines of a floor's boss panel, in the order shown.
    static std::vector<foundation::ResultItemRef> BossRewardLines(int floor);
    /// The season line: empty without a season, the paying text once it closed, else the countdown.
    static bool IsSeasonClosed(const AbyssSeason* season);

private:
    void showPage();
    void BuildStageSlots();
    void BuildArrows();
    void BuildTicket();
    /// After a paid action whose reply was lost or broken: the tickets drawn from the state asked again.
    std::function<void()> redrawAfterFailure();
    void BuildInlaidRunes();
    void BuildSeason();
    void BuildPartyInfo();
    void BuildPassReddot();
    void HideBossInfo();
    void OnMailReceive();
    void OnTickSeasonTimer();
    void OnCompleteSeasonTimer();
    void StartBattle();
    void CheckBlockedThenStart();
    bool CanEnter();
    int lastPageIndex() const;
    int _currentLevel = 1;
    int _currentPageIndex = 0;
    std::vector<Ref<LevelMonsterModel>> _allLevelMonsterList;
    foundation::RemainTimer _seasonTimer;
    std::vector<SlotResultRewardBtn*> slotResultRewardList;
    float _initialRewardRuneHeight = 0;
};

}  // namespace features
