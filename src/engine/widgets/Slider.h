#pragma once
#include "engine/core/Event.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Pointer.h"

namespace engine {

/// A value within a range. It is kept inside the range whichever bound is larger (a range whose maximum is below
/// its minimum runs backwards), optionally in whole steps (a half step to the even one, `roundHalfEven`); a NaN
/// value or bound is refused and changes nothing.
struct RangedValue {
    float min = 0, max = 1, value = 0;
    bool wholeNumbers = false;

    float clampValue(float v) const;
    /// How far along the range the value is, 0..1; 0 for an empty range.
    float normalized() const;
    float fromNormalized(float t) const;
};

/// A draggable value: a track, its filled part (child "Fill") and a knob (child "Knob"). A press jumps to the
/// pointer and a horizontal drag follows it. Setting it from code raises `onValueChanged` only on a real change;
/// `setValueSilently` raises nothing.
class Slider : public Component, public PressHandler, public DragHandler, public EventSource {
    COMPONENT(Slider)
public:
    Event<float> onValueChanged;
    bool interactable = true;

    float value() const { return _v.value; }
    float minValue() const { return _v.min; }
    float maxValue() const { return _v.max; }
    float normalizedValue() const { return _v.normalized(); }
    void setValue(float v) { set(v, true); }
    void setValueSilently(float v) { set(v, false); }
    void setNormalizedValue(float t) { set(_v.fromNormalized(t), true); }
    /// New bounds; the value is brought inside them (raising the event when that moves it).
    void setRange(float min, float max);
    void setWholeNumbers(bool whole);
    bool wholeNumbers() const { return _v.wholeNumbers; }

    bool connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) override;
    void onPointerDown(const PointerData& e) override;
    bool acceptsDrag(Vec2 delta) override { return std::abs(delta.x) >= std::abs(delta.y); }
    void onDrag(const PointerData& e) override;

protected:
    void awake() override { show(); }

private:
    void set(float v, bool notify);
    void follow(Vec2 position);
    void show();
    RangedValue _v;
};

/// A bar that shows a value within a range (experience, a timer, health): child "Fill" is stretched to the share.
/// It takes no input; the same clamping as a slider applies.
class Gauge : public Component {
    COMPONENT(Gauge)
public:
    void setValue(float v);
    void setRange(float min, float max);
    /// Both at once: `setProgress(3, 10)` shows three tenths.
    void setProgress(float value, float max);
    float value() const { return _v.value; }
    float minValue() const { return _v.min; }
    float maxValue() const { return _v.max; }
    float fraction() const { return _v.normalized(); }

protected:
    void awake() override { show(); }

private:
    void show();
    RangedValue _v;
};

/// Stretches a child's right edge to a share of its parent (the fill of a bar).
void showShare(GameObject& bar, float share);

}  // namespace engine
