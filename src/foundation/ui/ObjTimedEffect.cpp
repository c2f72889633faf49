#include "foundation/ui/ObjTimedEffect.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void ObjTimedEffect::onEnable() {
    _time = 0;
    ++_plays;
    if (!_hasRest) {
        _restScale = gameObject().localScale();
        _hasRest = true;
    }
    if (!_group) {
        _group = gameObject().getComponent<engine::CanvasGroup>();
        if (!_group) _group = &gameObject().addComponent<engine::CanvasGroup>();
    }
    pose(0);
}

bool ObjTimedEffect::connect(std::string_view event, const engine::Lifetime& owner, std::function<void()> fn) {
    if (event != "End") return false;
    onEnd.add(owner, std::move(fn));
    return true;
}

void ObjTimedEffect::onDisable() {
    // Put away at rest, so that whatever shows it next finds it whole.
    if (_hasRest) gameObject().setLocalScale(_restScale);
    if (_group) _group->alpha = 1;
}

void ObjTimedEffect::update() {
    _time += engine::Time::deltaTime;
    float length = std::max(*duration, 0.001f);
    if (_time >= length) {
        // A handler that plays it again keeps it showing.
        int play = _plays;
        onEnd();
        if (_plays == play) gameObject().setActive(false);
        return;
    }
    pose(_time / length);
}

// The first fifth swells from a little below its size to a little above and lights up; the rest settles to its
// size and fades out, slowly at first.
void ObjTimedEffect::pose(float t) {
    constexpr float rise = 0.2f;
    float swell, alpha;
    if (t < rise) {
        float u = t / rise;
        swell = 0.85f + 0.2f * u;
        alpha = u;
    } else {
        float u = (t - rise) / (1 - rise);
        swell = 1.05f - 0.05f * u;
        alpha = 1 - u * u;
    }
    gameObject().setLocalScale({_restScale.x * swell, _restScale.y * swell, _restScale.z});
    if (_group) _group->alpha = std::clamp(alpha, 0.0f, 1.0f);
}
