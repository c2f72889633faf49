/*
 * Ties a component's enabled flag and its routines to the object it sits on. Enable callbacks
 * follow the flag and the object's activity together, and routines start only while that object is
 * active.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

GameObject& Component::gameObject() const {
    if (!_object) fail(std::string(className()) + " is not attached to an object");
    return *_object;
}

const std::string& Component::name() const { return gameObject().name(); }

void Component::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (enabled) World::wakeComponent(*this);
    if (!_object || !_awoken) return;
    bool want = _enabled && _object->activeInHierarchy();
    if (want == _enabledState) return;
    // Stored before the callback, so an onEnable that calls setEnabled(false) finds the state
    // already true and gets its onDisable.
    _enabledState = want;
    World::callSafely(*this, want ? "onEnable" : "onDisable", want ? &Component::onEnable : &Component::onDisable);
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _object && _object->activeInHierarchy() && !isDestroyed();
}

RoutineHandle Component::startRoutine(Routine routine) {
    // The component's own enabled flag is not asked. A refused routine is destroyed unrun, and the
    // empty handle returned reads as done.
    if (!_object || !_object->activeInHierarchy() || isDestroyed()) {
        Log::w("[{}] routine not started: {} is inactive", className(), _object ? _object->path() : "?");
        return {};
    }
    return Routines::start(this, std::move(routine));
}

void Component::stopAllRoutines() { Routines::stopAllOf(this); }

}  // namespace engine
