#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Handle.h"

namespace engine {

class GameObject;
class RectSource;
class Routine;
class RoutineHandle;

/// Declares a component's class name, by which layouts and messages find it.
#define COMPONENT(Class)                                               \
public:                                                                \
    static constexpr std::string_view kClassName = #Class;             \
    std::string_view className() const override { return kClassName; } \
                                                                       \
private:

/// A piece of behaviour attached to a scene object. The engine calls its hooks: `awake` once when it first becomes
/// part of an active hierarchy, `onEnable`/`onDisable` as it becomes active and inactive, `start` before its first
/// update, `update` and `lateUpdate` every frame while active, and `onDestroy` at the end of the frame it was
/// destroyed in. An exception from a hook is logged at error level with the class name, and the game goes on.
class Component : public SceneThing, public Lifetime, public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    virtual std::string_view className() const = 0;

    GameObject& gameObject() const;
    /// Whether it has been added to an object yet.
    bool attached() const { return _object != nullptr; }
    /// The object's name, for log lines.
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Starts a routine hosted here. It runs at once to its first wait; it is stopped when the object is
    /// deactivated or destroyed.
    RoutineHandle startRoutine(Routine routine);
    /// Stops every routine hosted here.
    void stopAllRoutines();

    template <class T>
    Handle<T> handle() {
        return Handle<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }

    /// A named message sent to the object; answers whether this component took it.
    virtual bool onMessage(std::string_view message, const std::string& argument) { return false; }
    /// The rectangle this component gives its object, if it gives one: a component that is a RectSource answers
    /// itself. Graphics ask it every frame, and a virtual call answers faster than a cast across classes.
    virtual RectSource* rectSource() { return nullptr; }

    /// What the renderer found this component to be, kept here for it, as the renderer asks that of every component
    /// in every frame and a component's class never changes. A copy starts unknown, as it may be of another class.
    struct DrawKind {
        static constexpr uint8_t kUnknown = 0xFF;
        uint8_t value = kUnknown;
        DrawKind() = default;
        DrawKind(const DrawKind&) {}
        DrawKind& operator=(const DrawKind&) { return *this; }
    };
    mutable DrawKind drawKind;

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The defaults do nothing and say so, and the world stops calling them.
    virtual void update() { _updateIsEmpty = true; }
    virtual void lateUpdate() { _lateUpdateIsEmpty = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool focused) {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _updateIsEmpty = false, _lateUpdateIsEmpty = false;
    bool _enabledState = false;  // whether onEnable ran last (rather than onDisable)
    // Where the frame's passes keep it: listed for them, set aside while known to be idle (until it is activated
    // again), or neither (not awoken yet, or never to be called). `_tickOrder` is its place in awake order.
    enum class Tick : uint8_t { none, listed, parked };
    Tick _tick = Tick::none;
    uint64_t _tickOrder = 0;
};

}  // namespace engine
