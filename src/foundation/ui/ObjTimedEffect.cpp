#include "foundation/ui/ObjTimedEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void ObjTimedEffect::update() {
    _time += engine::Time::deltaTime;
    if (_time >= *duration) gameObject().setActive(false);
}
