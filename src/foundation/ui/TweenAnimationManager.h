#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"

namespace engine {
class Tween;
}

/// Plays the one animation its layout gives the node: a shake that fades out, `beats` swings of `shake` degrees
/// either way, under a swell of the node's scale up to `pulse` and back, over `duration` game seconds. It raises
/// "End" (bound by the layout's `onEnd`) when the animation has played out.
class TweenAnimationManager : public engine::Component, public engine::EventSource {
    COMPONENT(TweenAnimationManager)
public:
    VIEW_VALUE(float, duration, 1.f);
    VIEW_VALUE(float, shake, 8.f);
    VIEW_VALUE(float, pulse, 1.1f);
    VIEW_VALUE(int, beats, 4);

    /// Plays the animation again from its beginning.
    void Restart();
    bool isPlaying() const;
    engine::Event<> onEnd;
    bool connect(std::string_view event, const engine::Lifetime& owner, std::function<void()> fn) override;

protected:
    void onDestroy() override;

private:
    void apply(float t);
    std::shared_ptr<engine::Tween> _tween;
};
