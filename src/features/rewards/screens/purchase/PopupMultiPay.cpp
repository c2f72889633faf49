/*
 * Turns the caller's parameters into a count from 1 to _maxCount and hands that count to the
 * confirm callback. onActivate reads the parameters first and draws the slider text, the total and
 * the countdown last, since these are worked out from the fields. The step buttons and the
 * remembered switch change the count through setCount, while a drag arrives through
 * OnChangeSlider; both paths keep the count, its label and the price in step. The countdown only
 * informs: when it ends it hides itself and leaves the count and the confirm button as they are.
 */
#include "features/rewards/screens/purchase/PopupMultiPay.h"

#include "foundation/core/CSave.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::CSave;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;

// The result carries no "use_max_toggle_key". Unless the caller adds one, the switch stays hidden
// and isLast alone decides the starting count.
ParamRef PopupMultiPay::MakeParam(T useType, T getType, int currentValue, int cost, int maxCount,
                                  const std::string& title, const std::string& desc, const std::string& enumText,
                                  std::function<void(int)> confirmCb, int64_t endAt, bool isLast) {
    auto p = makeParam();
    p->set("use_type", useType);
    p->set("get_type", getType);
    p->set("current_value", currentValue);
    p->set("cost", cost);
    p->set("max_count", maxCount);
    p->set("title", title);
    p->set("desc", desc);
    p->set("enum_text", enumText);
    // An empty callback is left out; onActivate then falls back to null and the confirm button
    // does nothing.
    if (confirmCb) p->set("confirm_cb", std::move(confirmCb));
    p->set("end_at", endAt);
    p->set("is_last", isLast);
    return p;
}

void PopupMultiPay::onCreate() {
    UIBase::onCreate();
    _downBtn->onClick.add(*this, [this] { OnClickDownBtn(); });
    _upBtn->onClick.add(*this, [this] { OnClickUpBtn(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _remainTimer = std::make_unique<foundation::RemainTimer>();
    _remainTimer->setTickCallback([this] { OnTickRemainTimer(); });
    _remainTimer->setCompleteCallback([this] { OnCompleteRemainTimer(); });
}

void PopupMultiPay::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    if (!param) return;
    _useType = param->get<T>("use_type");
    _cost = param->get<int>("cost");
    // A slider cannot run from 1 down to nothing: a maximum below 1 (a caller that let an empty allowance through)
    // offers the one unit, which the caller's own checks refuse.
    _maxCount = std::max(1, param->get<int>("max_count"));
    _slider->setRange(1, static_cast<float>(_maxCount));
    // The popup object serves several openings, so the key of the previous one must be dropped
    // before looking for a new one.
    _useMaxToggleKey.reset();
    if (param->has("use_max_toggle_key")) _useMaxToggleKey = param->get<std::string>("use_max_toggle_key");
    _toggleListenerActive = false;
    int count = 1;
    if (!_useMaxToggleKey || _useMaxToggleKey->empty()) {
        _toggleObj->setActive(false);
        // With a maximum of 30 the popup opens at 30 when "is_last" is set and at 1 otherwise.
        // Where a key is given, "is_last" is not read and the saved switch decides.
        count = param->getOr<bool>("is_last", false) ? _maxCount : 1;
    } else {
        _toggleObj->setActive(true);
        bool on = CSave::GetBool(*_useMaxToggleKey, false);
        tusedToggle->setOnSilently(on);
        count = on ? _maxCount : 1;
        // The switch is listened to only while a caller's key names where it is remembered.
        tusedToggle->onValueChanged.add(this, &PopupMultiPay::OnUseMaxToggleChanged);
        // Remembers that the listener was added, so that onDeactivate knows whether there is one
        // to remove.
        _toggleListenerActive = true;
    }
    _currentCount = count;
    _slider->setValueSilently(static_cast<float>(count));
    _confirmCb = param->getOr<std::function<void(int)>>("confirm_cb", nullptr);
    _titleText->setText(param->get<std::string>("title"));
    _descText->setText(param->get<std::string>("desc"));
    _useEnumText->setText(param->get<std::string>("enum_text"));
    _endAt = param->get<int64_t>("end_at");
    _currentValueText->setText(ZUtil::commaNotation(param->get<int>("current_value")));
    showSprite(*_currentValueImage, ResultItemUtil::getResultItemSmallSprite(_useType, 0).name);
    T getType = param->get<T>("get_type");
    // None means there is no gain to picture, so the image is hidden instead of keeping the sprite
    // of an earlier opening.
    _sliderValueImage->gameObject().setActive(getType != T::None);
    if (getType != T::None) showSprite(*_sliderValueImage, ResultItemUtil::getResultItemSmallSprite(getType, 0).name);
    BuildSlider();
    BuildConfirmBtn();
    BuildTimer();
}

void PopupMultiPay::onDeactivate() {
    UIBase::onDeactivate();
    // Without this the listener would stay on the toggle after closing, and the next opening with
    // a key would add it a second time.
    if (_toggleListenerActive) tusedToggle->onValueChanged.remove(this, &PopupMultiPay::OnUseMaxToggleChanged);
    _toggleListenerActive = false;
}

void PopupMultiPay::BuildSlider() {
    _sliderValueText->setText(ZUtil::commaNotation(_currentCount) + " / " + ZUtil::commaNotation(_maxCount));
}

void PopupMultiPay::BuildConfirmBtn() {
    // Worked out 64 bits wide: a 32-bit total of a dear unit taken many times would wrap to a negative price.
    _confirmBtn->setCost(ResultItemUtil::getAmountStr(_useType, static_cast<int64_t>(_cost) * _currentCount, true));
}

void PopupMultiPay::BuildTimer() {
    // An end time of 0 or one already past means no countdown, and the whole row is hidden.
    if (_endAt < 1 || TimeControl::nowIsAfter(_endAt)) {
        _remainTimeObj->setActive(false);
        return;
    }
    _remainTimeObj->setActive(true);
    if (_remainTimer) _remainTimer->setTime(_endAt);
    // Called once by hand so the label shows the right time at once and not the old text until the
    // first tick.
    OnTickRemainTimer();
}

void PopupMultiPay::OnTickRemainTimer() {
    int64_t end = _remainTimer ? _remainTimer->end_time() : _endAt;
    _remainTimeText->setText(TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, end));
}

void PopupMultiPay::OnCompleteRemainTimer() { _remainTimeObj->setActive(false); }

// Callers must pass a count within 1 and _maxCount, as nothing is clamped here. The slider is
// moved silently because the label and the price are redrawn right below, with no need for
// OnChangeSlider to do it again.
void PopupMultiPay::setCount(int count) {
    _currentCount = count;
    _slider->setValueSilently(static_cast<float>(count));
    BuildSlider();
    BuildConfirmBtn();
}

void PopupMultiPay::OnChangeSlider() {
    // The slider already stands where the player put it, so only the field follows. The cast drops
    // any fraction: 3.7 counts as 3.
    _currentCount = static_cast<int>(_slider->value());
    BuildSlider();
    BuildConfirmBtn();
}

void PopupMultiPay::OnClickDownBtn() {
    // At 1 the click does nothing, as it does at _maxCount in OnClickUpBtn, which keeps setCount
    // within its range.
    if (_currentCount > 1) setCount(_currentCount - 1);
}

void PopupMultiPay::OnClickUpBtn() {
    if (_currentCount < _maxCount) setCount(_currentCount + 1);
}

void PopupMultiPay::OnClickConfirmBtn() {
    // The popup does not close itself here; what happens next is up to the callback.
    if (_confirmCb) _confirmCb(_currentCount);
}

// The choice is saved at once and then applied: with a maximum of 40, turning the switch on jumps
// to 40 and turning it off returns to 1, whatever the slider showed before.
void PopupMultiPay::OnUseMaxToggleChanged(bool on) {
    if (!_useMaxToggleKey) return;
    CSave::SetBool(*_useMaxToggleKey, on);
    CSave::save();
    setCount(on ? _maxCount : 1);
}

}  // namespace features
