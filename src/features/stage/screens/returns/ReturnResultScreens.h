#pragma once
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

/// What a level of the player is worth, as the return screens and the account's buff popup show it: the heroes'
/// stats, the stage's metal and an hour of the idle reward.
class SlotReturnInfo : public engine::Component {
    COMPONENT(SlotReturnInfo)
public:
    VIEW(engine::Label, _ATKHPtext);
    VIEW(engine::Label, _stageMetalText);
    VIEW(engine::Label, _idleRewardMetalText);
    VIEW(engine::Label, _idleRewardMagiciteText);
    VIEW(engine::Label, _idleRewardEssenceText);

    /// The texts for the player's current level.
    void BuildText();
};

/// One line of a level comparison: a bonus at the level before the return and at the level now.
class SlotReturnStat : public CustomSlotInterface {
    COMPONENT(SlotReturnStat)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _beforeValueText);
    VIEW(engine::Label, _afterValueText);

    void OnActivate(const UIParam& param) override;
    void BuildText();
    /// The value of line `index` at level `level`; empty past the last line.
    static std::string valueText(int index, int level);
};

/// The end of the first return of an account: the first home screen's sequence runs, and true is returned; any
/// other account is left as it is.
bool RunFirstReturnEnding();
/// The first return's ending, or for any other return the shop's suggestions.
void RunReturnEnding();

/// What a return to base brought: the magicite, and a note when the level rose.
class PopupReturnResult : public UIBase {
    COMPONENT(PopupReturnResult)
public:
    VIEW(features::SlotResultRewardBtn, _slotResultRewardBtn);
    VIEW(engine::Button, _magiciteBtn);
    VIEW(engine::GameObject, _advLevelObj);
    VIEW(engine::Button, _advLevelBtn);
    VIEW(engine::Button, _dimBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    /// The magicite is for the heroes: the result closes and the hero list opens.
    void OnClickMagiciteBtn();
    void OnClickAdvLevelBtn();
};

/// The full-screen magicite of a return; touching it opens the level summary.
class PageReturnReward : public UIBase {
    COMPONENT(PageReturnReward)
public:
    VIEW(engine::GameObject, _topObject);
    VIEW(features::SlotResultRewardBtn, _magiciteSlot);
    VIEW(engine::Button, _dimBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// The level after a return, what it is worth, and the contents it opened.
class PopupReturnReward : public UIBase {
    COMPONENT(PopupReturnReward)
public:
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _descText);
    VIEW(SlotReturnInfo, _slotReturnInfo);
    VIEW(engine::Button, _btn);
    VIEW(engine::GameObject, _levelUpObj);
    VIEW(engine::Label, _leveldescText);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickBtn();
    bool isLevelup() const { return _isLevelup; }

private:
    bool _isLevelup = false;
    std::vector<features::ContentsType> _specialContentsList;
};
