/*
 * Turns numbers into bar positions: RangedValue clamps a value and gives its share of the range,
 * and showShare moves the fill and knob to that share. Slider routes values from code and from the
 * pointer through one private setter, which stores, redraws and then raises the event. Gauge uses
 * the same range and drawing but has no event or input.
 */
#include "engine/widgets/Slider.h"

#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"

namespace engine {

float RangedValue::clampValue(float v) const {
    if (std::isnan(v)) return value;
    float lo = std::min(min, max), hi = std::max(min, max);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        // Rounding can leave a range with fractional bounds, so the result is pulled back to a
        // whole number inside. In 0.5..3.5, 3.5 rounds to 4 and becomes 3, while 0.5 rounds to 0
        // and becomes 1.
        v = roundHalfEven(v);
        if (v < lo) v = std::ceil(lo);
        if (v > hi) v = std::floor(hi);
    }
    return v;
}

float RangedValue::normalized() const {
    // Keeps the division below from dividing by zero. A backwards range needs no special case: 4
    // in 10..0 gives (4 - 10) / (0 - 10) = 0.6.
    if (max == min) return 0;
    return clamp01((value - min) / (max - min));
}

float RangedValue::fromNormalized(float t) const {
    if (std::isnan(t)) return value;
    return min + (max - min) * clamp01(t);
}

void showShare(GameObject& bar, float share) {
    GameObject* fill = bar.find("Fill");
    if (!fill) fill = bar.find("Track/Fill");
    if (fill)
        if (auto* rt = fill->getComponent<RectTransform>()) {
            rt->setAnchors({0, 0}, {share, 1});
            rt->setOffsets({0, 0}, {0, 0});
        }
    if (GameObject* knob = bar.find("Knob"))
        if (auto* rt = knob->getComponent<RectTransform>()) {
            // The size is read before the anchors change and written back afterwards, so moving
            // the knob does not resize it.
            Vec2 size = rt->sizeDelta();
            rt->setAnchors({share, 0.5f}, {share, 0.5f});
            rt->setAnchoredPosition({0, 0});
            rt->setSizeDelta(size);
        }
}

void Slider::set(float v, bool notify) {
    float next = _v.clampValue(v);
    // Ends here when clamping or rounding lands on the current value, so small drags within one
    // whole step raise no event.
    if (next == _v.value) return;
    _v.value = next;
    show();
    if (notify) onValueChanged(_v.value);
}

void Slider::setRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) return;
    _v.min = min;
    _v.max = max;
    set(_v.value, true);
    // Needed even when set() found no change, because the share depends on the bounds: 5 stays 5
    // when 0..10 becomes 0..20, but the knob moves from 0.5 to 0.25.
    show();
}

void Slider::setWholeNumbers(bool whole) {
    _v.wholeNumbers = whole;
    set(_v.value, true);
}

void Slider::show() {
    if (attached()) showShare(gameObject(), _v.normalized());
}

bool Slider::connect(std::string_view event, const Lifetime& owner, std::function<void()> fn) {
    if (event != "Change") return false;
    onValueChanged.add(owner, [fn = std::move(fn)](float) { fn(); });
    return true;
}

void Slider::follow(Vec2 position) {
    if (!interactableInHierarchy(*this, interactable)) return;
    auto* rt = gameObject().getComponent<RectTransform>();
    // The width is the divisor below, so a rect without width is skipped. With a left edge of -50
    // and a width of 100, a local x of 25 gives 0.75; a pointer past either end is clamped by
    // fromNormalized.
    if (!rt || rt->rect().w <= 0) return;
    Vec2 local = rt->toLocal(position);
    setNormalizedValue((local.x - rt->rect().x) / rt->rect().w);
}

void Slider::onPointerDown(const PointerData& e) { follow(e.position); }
void Slider::onDrag(const PointerData& e) { follow(e.position); }

void Gauge::setValue(float v) {
    _v.value = _v.clampValue(v);
    show();
}

void Gauge::setRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) return;
    _v.min = min;
    _v.max = max;
    _v.value = _v.clampValue(_v.value);
    show();
}

void Gauge::setProgress(float value, float max) {
    // The range goes first so that the value is clamped against the new maximum; in the old range
    // 0..1, a 3 would be cut to 1.
    setRange(0, max);
    setValue(value);
}

void Gauge::show() {
    if (attached()) showShare(gameObject(), _v.normalized());
}

}  // namespace engine
