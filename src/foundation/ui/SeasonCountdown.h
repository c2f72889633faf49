#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Handle.h"
#include "engine/text/Label.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"

namespace foundation {

/// The time left in a content's season, shown in one label and redrawn on the one-second tick. Without a season the
/// label says "-"; when the season ends the countdown stops, the label shows no time left and the end callback (when
/// one is given) runs once. A season already over when the countdown starts shows no time left at once, however long
/// ago it ended, and calls nothing.
class SeasonCountdown {
public:
    explicit SeasonCountdown(TimeStrType format = TimeStrType::d_HH_mm_ss) : _format(format) {
        _timer.setTickCallback([this] { draw(); });
        _timer.setCompleteCallback([this] {
            // The game may have been away past the end (the device asleep): the last second drawn can be days off.
            draw();
            if (_onEnd) _onEnd();
        });
    }
    SeasonCountdown(const SeasonCountdown&) = delete;
    SeasonCountdown& operator=(const SeasonCountdown&) = delete;

    /// Wraps the time text in a locale text whose {0} it fills ("COMMON.LIMIT_TIME"); empty shows it bare.
    void setFrame(std::string localeKey) { _frameKey = std::move(localeKey); }
    void setEndCallback(std::function<void()> fn) { _onEnd = std::move(fn); }
    /// Counts to endAt (a server time) into the label; 0 or below means there is no season.
    void start(engine::Label& label, int64_t endAt);
    void stop() { _timer.tickOff(); }
    bool running() const { return _timer.is_tick(); }
    /// The text for a season ending at endAt, as the label shows it now.
    std::string text(int64_t endAt) const;

private:
    void draw();
    TimeStrType _format;
    std::string _frameKey;
    std::function<void()> _onEnd;
    engine::Handle<engine::Label> _label;
    RemainTimer _timer;
};

}  // namespace foundation
