#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
}

/// A screen effect that plays for a while each time it is shown, then hides itself: switched off and on, it plays
/// again from its start. It flashes in with a small swell and fades out over its time, so the player sees a burst
/// rather than a box that appears and vanishes. It raises "End" (bound by the layout's `onEnd`) when it has played
/// out, just before it hides itself; an effect hidden before then raises nothing.
class ObjTimedEffect : public engine::Component, public engine::EventSource {
    COMPONENT(ObjTimedEffect)
public:
    VIEW_VALUE(float, duration, 1.2f);
    engine::Event<> onEnd;
    bool connect(std::string_view event, const engine::Lifetime& owner, std::function<void()> fn) override;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void pose(float t);
    float _time = 0;
    int _plays = 0;
    engine::CanvasGroup* _group = nullptr;
    engine::Vec3 _restScale{1, 1, 1};
    bool _hasRest = false;
};
