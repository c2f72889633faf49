/*
 * Keeps one label showing the time left until an end time: start draws the first text and arms the
 * timer, whose ticks then redraw through draw.
 */
#include "foundation/ui/SeasonCountdown.h"

#include "foundation/core/Locale.h"

namespace foundation {

std::string SeasonCountdown::text(int64_t endAt) const {
    if (endAt <= 0) return "-";
    std::string left = TimeControl::getRemainTimeStr(_format, endAt);
    return _frameKey.empty() ? left : Locale::getValue(_frameKey, {left});
}

void SeasonCountdown::start(engine::Label& label, int64_t endAt) {
    _label = label.handle<engine::Label>();
    if (endAt <= 0) {
        // An earlier countdown may still be ticking, and its next tick would overwrite the dash.
        _timer.tickOff();
        label.setText("-");
        return;
    }
    label.setText(text(endAt));
    _timer.setTime(endAt);
}

void SeasonCountdown::draw() {
    auto* label = _label.tryGet();
    if (!label) {
        _timer.tickOff();
        return;
    }
    label->setText(text(_timer.end_time()));
}

}  // namespace foundation
