#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// Spends one unit cost several times: the player picks how many, sees the total and confirms; the caller does the
/// rest with the count. A remembered switch can open it at the most the caller allows.
class PopupMultiPay : public UIBase {
    COMPONENT(PopupMultiPay)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _useEnumText);
    VIEW(engine::Image, _currentValueImage);
    VIEW(engine::Label, _currentValueText);
    VIEW(engine::Image, _sliderValueImage);
    VIEW(engine::Label, _sliderValueText);
    VIEW(engine::GameObject, _remainTimeObj);
    VIEW(engine::Label, _remainTimeText);
    VIEW(engine::Slider, _slider);
    VIEW(engine::Button, _downBtn);
    VIEW(engine::Button, _upBtn);
    VIEW(engine::CostButton, _confirmBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::GameObject, _toggleObj);
    VIEW(engine::Toggle, tusedToggle);
    VIEW_EVENT(OnChangeSlider);

    static ParamRef MakeParam(foundation::ResultItemTarget useType, foundation::ResultItemTarget getType,
                              int currentValue, int cost, int maxCount, const std::string& title,
                              const std::string& desc, const std::string& enumText, std::function<void(int)> confirmCb,
                              int64_t endAt, bool isLast);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildSlider();
    void BuildConfirmBtn();
    void BuildTimer();
    void OnClickDownBtn();
    void OnClickUpBtn();
    void OnClickConfirmBtn();
    void OnUseMaxToggleChanged(bool on);
    void OnTickRemainTimer();
    void OnCompleteRemainTimer();
    int currentCount() const { return _currentCount; }

private:
    void setCount(int count);
    foundation::ResultItemTarget _useType = foundation::ResultItemTarget::None;
    int _cost = 0, _currentCount = 1, _maxCount = 1;
    std::function<void(int)> _confirmCb;
    int64_t _endAt = 0;
    std::optional<std::string> _useMaxToggleKey;
    bool _toggleListenerActive = false;
    /// The countdown to the caller's reset, made once with the popup.
    std::unique_ptr<foundation::RemainTimer> _remainTimer;
};

}  // namespace features
