#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Pointer.h"

namespace engine {

/// Hands the pointer to the UI. Each frame it takes the frame's pointer events and wheel, finds the topmost graphic
/// under the pointer through the canvases as last drawn, and delivers press, release, click, drag and scroll to the
/// components that take them. The UI scene keeps one on its root; tests and the driver may call the entries directly.
class EventSystem : public Component {
    COMPONENT(EventSystem)
public:
    /// Movement, in design units, after which a press becomes a drag.
    static inline float dragThreshold = 12;

    void pointerDown(Vec2 position);
    void pointerMove(Vec2 position);
    void pointerUp(Vec2 position);
    void scroll(Vec2 position, float amount);

    /// The object the pointer would hit there: the topmost hit graphic's object, or null.
    static GameObject* hit(Vec2 position);
    /// The object holding the current press, or null.
    GameObject* pressed() const { return _press.tryGet(); }
    bool dragging() const { return _dragging; }

protected:
    void update() override;
    void onDisable() override;

private:
    void endPress(const PointerData& data, bool click);
    Handle<GameObject> _press;      // took the down
    Handle<GameObject> _clickable;  // the click handler found at the down
    Handle<GameObject> _hitAtDown;
    Handle<GameObject> _drag;
    bool _down = false, _dragging = false, _clickEligible = false;
    Vec2 _pressPos{}, _last{};
};

}  // namespace engine
