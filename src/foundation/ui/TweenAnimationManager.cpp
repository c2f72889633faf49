/*
 * Turns one linear run from 0 to 1 into a shake and a swell of the node. Restart() builds the
 * tween on first use and replays it afterwards, and each step goes to apply().
 */
#include "foundation/ui/TweenAnimationManager.h"

#include <cmath>
#include <numbers>

#include "engine/animation/Tween.h"
#include "engine/scene/GameObject.h"

void TweenAnimationManager::Restart() {
    // The duration is read only here, so changing it after the first Restart() has no effect.
    if (!_tween) {
        auto self = handle<TweenAnimationManager>();
        _tween = engine::tween::value(gameObject(), 0.f, 1.f, std::max(0.01f, static_cast<float>(duration)),
                                      [self](float t) {
                                          if (auto* m = self.tryGet()) m->apply(t);
                                      });
        _tween->easing = engine::Ease::Linear;
        _tween->onComplete.add(*this, [this] { onEnd(); });
    }
    _tween->restart();
}

bool TweenAnimationManager::isPlaying() const { return _tween && _tween->isPlaying(); }

bool TweenAnimationManager::connect(std::string_view event, const engine::Lifetime& owner, std::function<void()> fn) {
    if (event != "End") return false;
    onEnd.add(owner, std::move(fn));
    return true;
}

void TweenAnimationManager::apply(float t) {
    constexpr float kPi = std::numbers::pi_v<float>;
    float swing = static_cast<float>(shake) * std::sin(2.f * kPi * static_cast<float>(beats) * t) * (1.f - t);
    float scale = 1.f + (static_cast<float>(pulse) - 1.f) * std::sin(kPi * t);
    gameObject().setLocalEulerAngles({0, 0, swing});
    gameObject().setLocalScale({scale, scale, 1});
}

void TweenAnimationManager::onDestroy() {
    if (_tween) _tween->kill();
}
