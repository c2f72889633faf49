/*
 * Holds keys in time order and turns a time into a value. Every curve, whether straight or read
 * from JSON, passes through the constructor that checks the order, and evaluate relies on that
 * order for its binary search.
 */
#include "engine/animation/KeyCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Error.h"
#include "engine/json/Json.h"

namespace engine {

KeyCurve::KeyCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // Equal times pass: of keys sharing a time, the last one's value is taken from that moment on,
    // which makes a jump.
    for (size_t i = 1; i < _keys.size(); ++i)
        if (_keys[i].time < _keys[i - 1].time) fail("curve keys must be in time order");
}

KeyCurve KeyCurve::linear(float t0, float v0, float t1, float v1) { return KeyCurve({{t0, v0}, {t1, v1}}); }

float KeyCurve::evaluate(float t) const {
    if (_keys.empty()) return 0;
    if (t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    // For t strictly between the first and last times the search finds neither end, so both
    // neighbours exist.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float u = (t - a.time) / span;
    if (!a.smooth && !b.smooth) return a.value + (b.value - a.value) * u;
    // Cubic Hermite through the two keys with their tangents (value per second).
    float u2 = u * u, u3 = u2 * u;
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    float slope = (b.value - a.value) / span;
    // A side without tangents takes the chord's slope. Flat tangents from 0 to 10 give 1.5625 at u
    // = 0.25, where a line gives 2.5.
    float m0 = a.smooth ? a.outTangent : slope, m1 = b.smooth ? b.inTangent : slope;
    return h00 * a.value + h10 * span * m0 + h01 * b.value + h11 * span * m1;
}

KeyCurve KeyCurve::fromJson(const Json& list) {
    std::vector<Keyframe> keys;
    for (auto k : list.elements()) {
        Keyframe f;
        f.time = k[0].asFloat();
        f.value = k[1].asFloat();
        if (k.size() >= 4) {
            f.smooth = true;
            f.inTangent = k[2].isText() ? std::numeric_limits<float>::infinity() : k[2].asFloat();
            f.outTangent = k[3].isText() ? std::numeric_limits<float>::infinity() : k[3].asFloat();
        }
        keys.push_back(f);
    }
    return KeyCurve(std::move(keys));
}

}  // namespace engine
