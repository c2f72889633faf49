#pragma once

#include "engine/layout/View.h"
#include "engine/scene/Component.h"

/// A screen effect that plays for a while each time it is shown, then hides itself: switched off and on, it plays
/// again from its start.
class ObjTimedEffect : public engine::Component {
    COMPONENT(ObjTimedEffect)
public:
    VIEW_VALUE(float, duration, 1.2f);

protected:
    void onEnable() override { _time = 0; }
    void update() override;

private:
    float _time = 0;
};
