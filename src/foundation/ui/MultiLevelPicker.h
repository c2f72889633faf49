#pragma once
#include <functional>

#include "engine/core/Event.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace foundation {

/// The count chooser of the popups that buy several levels at once (a hero's, the captain's, a familiar's): a
/// slider and four step buttons (one down, down to one, one up, up to the most) pick a count from one to the most on
/// offer. Each change of the count through them runs the popup's `changed`, which redraws its texts and price.
class MultiLevelPicker : public engine::Lifetime {
public:
    /// The hold of a level-up button that opens the chooser, one frame of it: while `held` it counts the frame's game
    /// time into `time` (the battle's speed shortens the hold, a pause stops it), and once `time` reaches `seconds`
    /// it lets the button go and answers true. Not held, it starts again from zero.
    static bool HoldReached(bool& held, float& time, float seconds);

    struct Buttons {
        engine::Button& down;
        engine::Button& least;
        engine::Button& up;
        engine::Button& most;
    };
    void bind(engine::Slider& slider, Buttons buttons, std::function<void()> changed);
    /// Offers one to `most` and starts at the most. When nothing is affordable (`most` below one) the slider still
    /// shows one, and so does the count unless `zeroWhenNone`.
    void offer(int most, bool zeroWhenNone = false);
    /// Sets the count and moves the slider to it.
    void set(int amount);
    /// Takes the slider's value as the count: the slider's change event.
    void fromSlider();
    int amount() const { return _amount; }
    int most() const { return _most; }

private:
    void changed();
    engine::Slider* _slider = nullptr;
    std::function<void()> _changed;
    int _amount = 0, _most = 0;
};

}  // namespace foundation
