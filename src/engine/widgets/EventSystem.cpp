/*
 * Turns pointer positions into calls on the components of UI objects. Each frame update() replays
 * the queued events in order, then the wheel; a hit finds the topmost graphic's object, and the
 * search for a handler climbs from there through its parents. A down records the press taker,
 * click candidate and hit object as handles, which later moves and the release look up again,
 * since handlers may destroy objects in between. Moves and releases without a down are ignored,
 * and endPress() clears the handles.
 */
#include "engine/widgets/EventSystem.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
/// The nearest object from `from` upwards with an enabled component of kind H, and the call to make on each such
/// component of it.
template <class H>
GameObject* nearest(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

template <class H, class F>
void deliver(GameObject* o, F f) {
    if (!o || !o->activeInHierarchy()) return;
    // The list is taken by value, so a handler that adds or removes components does not change the
    // list being walked.
    auto comps = o->components();
    for (auto& c : comps) {
        auto* h = dynamic_cast<H*>(c.get());
        if (!h || !c->isActiveAndEnabled()) continue;
        try {
            f(*h);
        } catch (const std::exception& e) {
            Log::e("[EventSystem] {} on {} failed: {}", c->className(), o->path(), e.what());
        }
    }
}

Handle<GameObject> handleOf(GameObject* o) { return o ? o->handle() : Handle<GameObject>(); }
}  // namespace

GameObject* EventSystem::hit(Vec2 position) {
    Layout::flush();
    Graphic* g = Renderer::topmostAt(position);
    return g ? &g->gameObject() : nullptr;
}

void EventSystem::pointerDown(Vec2 p) {
    // A second down without an up first completes the earlier press at its last position, click
    // included.
    if (_down) pointerUp(_last);
    GameObject* h = hit(p);
    _down = true;
    _dragging = false;
    _pressPos = _last = p;
    _hitAtDown = handleOf(h);
    PointerData data{p, p, {}, 0};
    for (GameObject* o = h; o; o = o->parent())
        deliver<DragHandler>(o, [&](DragHandler& d) { d.onPotentialDrag(data); });
    GameObject* press = nearest<PressHandler>(h);
    GameObject* click = nearest<ClickHandler>(h);
    // With no press handler in the chain, the click handler's object is kept, so pressed() still
    // reports it.
    _press = handleOf(press ? press : click);
    _clickable = handleOf(click);
    _clickEligible = click != nullptr;
    deliver<PressHandler>(press, [&](PressHandler& x) { x.onPointerDown(data); });
}

void EventSystem::pointerMove(Vec2 p) {
    if (!_down) return;
    PointerData data{p, _pressPos, p - _last, 0};
    _last = p;
    if (!_dragging) {
        Vec2 moved = p - _pressPos;
        if (moved.length() < dragThreshold) return;
        // The nearest handler that takes a drag this way gets it, and the press no longer clicks.
        GameObject* target = nullptr;
        for (GameObject* o = _hitAtDown.tryGet(); o && !target; o = o->parent())
            for (auto& c : o->components())
                if (auto* d = dynamic_cast<DragHandler*>(c.get());
                    d && c->isActiveAndEnabled() && d->acceptsDrag(moved)) {
                    target = o;
                    break;
                }
        // The click is lost even when no handler accepts; the dragging flag then stays false, so
        // later moves search again with their new total travel.
        _clickEligible = false;
        if (!target) return;
        _dragging = true;
        _drag = target->handle();
        // The begin call carries the whole travel since the press, later ones only their step:
        // with a threshold of 12, moves to 8, 15 and 20 give nothing, 15, then 5.
        PointerData begin{p, _pressPos, moved, 0};
        deliver<DragHandler>(target, [&](DragHandler& d) { d.onBeginDrag(begin); });
        return;
    }
    deliver<DragHandler>(_drag.tryGet(), [&](DragHandler& d) { d.onDrag(data); });
}

void EventSystem::pointerUp(Vec2 p) {
    if (!_down) return;
    PointerData data{p, _pressPos, p - _last, 0};
    _last = p;
    endPress(data, true);
}

void EventSystem::endPress(const PointerData& data, bool click) {
    // Cleared before any handler runs, so one that disables this component does not make
    // onDisable() end the press twice.
    _down = false;
    deliver<PressHandler>(_press.tryGet(), [&](PressHandler& x) { x.onPointerUp(data); });
    // A click needs the release over the same clickable object: anything laid over it meanwhile takes the hit.
    if (click && _clickEligible && _clickable.alive()) {
        // Tested after the release handlers have run, so their changes count towards what is hit.
        GameObject* now = nearest<ClickHandler>(hit(data.position));
        if (now == _clickable.tryGet()) deliver<ClickHandler>(now, [&](ClickHandler& x) { x.onPointerClick(data); });
    }
    if (_dragging) deliver<DragHandler>(_drag.tryGet(), [&](DragHandler& d) { d.onEndDrag(data); });
    _dragging = false;
    _press.reset();
    _clickable.reset();
    _drag.reset();
    _hitAtDown.reset();
}

void EventSystem::scroll(Vec2 p, float amount) {
    PointerData data{p, p, {}, amount};
    deliver<ScrollHandler>(nearest<ScrollHandler>(hit(p)), [&](ScrollHandler& s) { s.onScroll(data); });
}

void EventSystem::update() {
    for (const PointerEvent& e : Input::pointerEvents()) {
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                pointerDown(e.position);
                break;
            case PointerEvent::Kind::Move:
                pointerMove(e.position);
                break;
            case PointerEvent::Kind::Up:
                pointerUp(e.position);
                break;
        }
    }
    if (float w = Input::wheelDelta(); w != 0) scroll(Input::pointerPosition(), w);
}

void EventSystem::onDisable() {
    // Disabling mid-press still delivers the release and any drag end, but no click.
    if (_down) endPress({_last, _pressPos, {}, 0}, false);
}

}  // namespace engine
