#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

/// The mark on the level-up popup's way to the account buffs; it carries no behaviour of its own.
class PopupReturnLevelUpBuff : public engine::Component {
    COMPONENT(PopupReturnLevelUpBuff)
};

/// The older form of the return question, kept with its fields: the return asks through PopupReturnToggleConfirm,
/// so nothing opens this one and it does nothing beyond the screen base.
class PopupReturnConfirm : public UIBase {
    COMPONENT(PopupReturnConfirm)
public:
    VIEW_OPTIONAL(engine::Label, _cashText);
    VIEW_OPTIONAL(engine::Label, _stageText);
    VIEW_OPTIONAL(engine::Label, _recordText);
    VIEW_OPTIONAL(engine::Image, _corvaneImage);
    VIEW_OPTIONAL(engine::Label, _currentLevelText);
    VIEW_OPTIONAL(engine::Label, _nextLevelText);
    VIEW_OPTIONAL(engine::Label, _expText);
    VIEW_OPTIONAL(engine::Slider, _currentExpSlider);
    VIEW_OPTIONAL(engine::Slider, _nextExpSlider);
    VIEW_OPTIONAL(UITypeSetting, _levelUpTypeSetting);
    VIEW_OPTIONAL(engine::Label, _getExpText);
    VIEW_OPTIONAL(engine::Label, _getMagiciteText);
    VIEW_OPTIONAL(engine::Toggle, _bonusToggle);
    VIEW_OPTIONAL(engine::Label, _bonusCostText);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    VIEW_OPTIONAL(engine::Button, _returnBtn);
};

/// The level the player reached with a stage boss win, and the boss's essence and magicite. Closing it, by its
/// button or by the back key, runs the caller's close action once: the game goes back to its endless stages.
class PopupReturnLevelUp : public UIBase {
    COMPONENT(PopupReturnLevelUp)
public:
    VIEW(engine::Label, _beforeLevelText);
    VIEW(engine::Label, _afterLevelText);
    VIEW(features::SlotResultRewardBtn, _essenceSlot);
    VIEW(features::SlotResultRewardBtn, _magiciteSlot);
    VIEW(engine::Button, _btn);
    /// What a level is worth to the account.
    VIEW_OPTIONAL(engine::Button, _buffBtn);

    static ParamRef MakeParam(std::function<void()> closeCb, const std::vector<foundation::ResultItemRef>& rewards);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void onDeactivate() override;

private:
    /// The close action, taken out when it runs so that a second close does nothing.
    void runClose();
    std::function<void()> _closeCb;
};
