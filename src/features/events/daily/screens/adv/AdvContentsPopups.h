#pragma once
#include <memory>
#include <string>

#include "engine/animation/Tween.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/BBNumber.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// A reward on the wheel: its icon and amount.
class SlotFortuneWheelReward : public engine::Component {
    COMPONENT(SlotFortuneWheelReward)
public:
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Label, _amountText);
    foundation::ResultItemTarget RewardType = foundation::ResultItemTarget::None;
    BBNumber RewardValue;
    void OnActivate(foundation::ResultItemTarget type, const BBNumber& value);
};

/// The fortune wheel: its rewards, the spins left today, the next spin's kind and the time until it can be had.
class PopupFortuneWheel : public UIBase {
    COMPONENT(PopupFortuneWheel)
public:
    enum class ConfirmType { Free = 0, CanAdv = 1, CannotAdv = 2, CannotAll = 3 };
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);
    VIEW(UITypeSetting, _confirmType);
    VIEW(engine::Label, _remainCountText);
    VIEW(engine::Label, _countdownText);
    VIEW_LIST(SlotFortuneWheelReward, _rewardSlots);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildRewardList();
    void BuildConfirmBtn();
    void OnClickConfirmBtn();
    void AfterFortuneWheel(const foundation::ResultItemRef& reward);
    void OnTickRefresh();
    void OnTickAdvRefresh();
    void OnCompleteRefresh();
    void OnCompleteAdvRefresh() { BuildConfirmBtn(); }
    ConfirmType confirmType() const { return _confirm; }
    AdvContentsDataSet::FortuneWheelType currentType() const { return _currentType; }

private:
    void send();
    void subscribe(bool on);
    AdvContentsDataSet::FortuneWheelType _currentType = AdvContentsDataSet::FortuneWheelType::Free;
    ConfirmType _confirm = ConfirmType::CannotAll;
    bool _isAdv = false, _subscribed = false;
};

/// One stamp of the card.
class SlotStamp : public engine::Component {
    COMPONENT(SlotStamp)
public:
    VIEW(engine::GameObject, _stampObj);
    /// Shows the stamp and plays its landing from the start.
    void PlayStamp();
    /// Shows the stamp as it stands once landed: a landing under way ends at once.
    void ShowStamp();
    void HideStamp();

private:
    // The stamp's one landing; a new play starts it again rather than adding a second.
    std::shared_ptr<engine::Tween> _landing;
};

/// The stamp card that every watched video stamps; a full card is exchanged for its reward.
class PopupEventStamp : public UIBase {
    COMPONENT(PopupEventStamp)
public:
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, _rewardBtn);
    VIEW(SlotResultReward, _rewardSlot);
    VIEW(engine::GameObject, _rewardEffect);
    VIEW(engine::Label, _sayText);
    VIEW(engine::Label, _closeText);
    VIEW_LIST(SlotStamp, _stampSlots);
    VIEW_LIST(UITypeSetting, _rowTypes);

    static ParamRef MakeParam(bool isView);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildStamp();
    void OnClickDimBtn();
    void OnClickRewardBtn();
    bool canReward() const { return _canReward; }
    bool isView() const { return _isView; }

private:
    void BuildCloseText();
    bool _isView = true, _canReward = false;
};

}  // namespace features
