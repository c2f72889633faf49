#pragma once
#include <vector>

namespace engine {

class Json;

/// One key of a curve. A key whose tangents are not given is joined to the next by a straight line; an infinite
/// out-tangent holds the value until the next key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0, outTangent = 0;
    bool smooth = false;  // the tangents were given: a cubic through them
};

/// A value over time from keys, as clips and tweens use it. Before the first key it holds the first value, after the
/// last the last.
class KeyCurve {
public:
    KeyCurve() = default;
    explicit KeyCurve(std::vector<Keyframe> keys);
    static KeyCurve linear(float t0, float v0, float t1, float v1);

    float evaluate(float time) const;
    bool empty() const { return _keys.empty(); }
    float duration() const { return _keys.empty() ? 0 : _keys.back().time; }
    const std::vector<Keyframe>& keys() const { return _keys; }

    /// From a list of keys `[time, value]` or `[time, value, inTangent, outTangent]` (out-tangent "inf" steps).
    static KeyCurve fromJson(const Json& keys);

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
