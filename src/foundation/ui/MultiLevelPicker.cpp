/*
 * Keeps a chosen count and a slider in step. The buttons go through set, which moves the slider
 * silently and then reports the change; fromSlider only reads the slider and reports, so neither
 * path sets off the other.
 */
#include "foundation/ui/MultiLevelPicker.h"

#include <algorithm>

#include "engine/scene/Time.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"

namespace foundation {

bool MultiLevelPicker::HoldReached(bool& held, float& time, float seconds) {
    if (!held) {
        time = 0;
        return false;
    }
    time += engine::Time::deltaTime;
    if (time < seconds) return false;
    // Letting go here makes one hold answer once: unless held is set again, the next call zeroes
    // the time.
    held = false;
    return true;
}

void MultiLevelPicker::bind(engine::Slider& slider, Buttons buttons, std::function<void()> changed) {
    _slider = &slider;
    _changed = std::move(changed);
    buttons.down.onClick.add(*this, [this] {
        if (_amount > 1) set(_amount - 1);
    });
    buttons.least.onClick.add(*this, [this] { set(1); });
    buttons.up.onClick.add(*this, [this] {
        if (_amount < _most) set(_amount + 1);
    });
    buttons.most.onClick.add(*this, [this] { set(std::max(1, _most)); });
}

// Does not run the callback, so the caller redraws its own texts after an offer. With most at 0
// the slider stands at 1.
void MultiLevelPicker::offer(int most, bool zeroWhenNone) {
    _most = most;
    _amount = zeroWhenNone ? std::max(0, most) : std::max(1, most);
    if (!_slider) return;
    _slider->setRange(1, static_cast<float>(std::max(1, most)));
    _slider->setValueSilently(static_cast<float>(std::max(1, most)));
}

void MultiLevelPicker::set(int amount) {
    _amount = amount;
    if (_slider) _slider->setValueSilently(static_cast<float>(amount));
    changed();
}

void MultiLevelPicker::fromSlider() {
    if (_slider) _amount = static_cast<int>(_slider->value());
    changed();
}

void MultiLevelPicker::changed() {
    if (_changed) _changed();
}

}  // namespace foundation
