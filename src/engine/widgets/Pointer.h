#pragma once
#include "engine/core/Math.h"

namespace engine {

/// One pointer event as widgets receive it, in design units.
struct PointerData {
    Vec2 position;
    /// Where the press began.
    Vec2 pressPosition;
    /// Movement since the last event.
    Vec2 delta;
    /// The wheel's turn, for scroll events; positive moves the content towards its start.
    float scroll = 0;
};

// What a component can take from the pointer. The event system gives each event to the nearest object, from the one
// hit upwards, that has a component taking it.

/// Pointer down and up. Up goes to the object that took the down, wherever the pointer is then.
class PressHandler {
public:
    virtual ~PressHandler() = default;
    virtual void onPointerDown(const PointerData&) {}
    virtual void onPointerUp(const PointerData&) {}
};

/// A release over the object that took the press, with no drag in between and nothing laid over it meanwhile.
class ClickHandler {
public:
    virtual ~ClickHandler() = default;
    virtual void onPointerClick(const PointerData&) = 0;
};

/// Dragging. A press that moves further than the drag threshold becomes a drag of the nearest handler that accepts
/// its direction (a horizontal pager lets a vertical list inside it take vertical drags), and no longer clicks.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    /// Told at every press below it, before any drag starts (a scroll view stops its glide).
    virtual void onPotentialDrag(const PointerData&) {}
    virtual bool acceptsDrag(Vec2 delta) { return true; }
    virtual void onBeginDrag(const PointerData&) {}
    virtual void onDrag(const PointerData&) = 0;
    virtual void onEndDrag(const PointerData&) {}
};

/// The mouse wheel over it.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(const PointerData&) = 0;
};

}  // namespace engine
