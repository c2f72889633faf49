#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// The root of a screen's drawing. On a canvas one world unit is one design unit, with (0, 0) at the lower left of
/// the 720 x 1280 screen. Disabling the canvas stops its drawing and its hits but leaves its objects running; a
/// nested canvas is hidden with its parent.
class Canvas : public Component {
    COMPONENT(Canvas)
};

/// Fades a subtree and controls its hits. Alphas of nested groups multiply.
class CanvasGroup : public Component {
    COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    /// Whether widgets below take input (they still draw and block hits).
    bool interactable = true;
    /// Whether graphics below can be hit at all; false lets pointers pass through to what is behind.
    bool blocksRaycasts = true;
};

/// Clips the drawing and the hits of the object's children to the object's rectangle (a scroll view's viewport).
class RectMask : public Component {
    COMPONENT(RectMask)
};

/// Looks at the world objects (those not under a canvas): an orthographic camera centred on its object's position,
/// showing `orthographicSize` world units from the centre to the top edge of the screen.
class Camera : public Component {
    COMPONENT(Camera)
public:
    float orthographicSize = 640;
    /// The first active and enabled camera, or null.
    static Camera* main();
    /// World units to design units.
    Mat4 worldToDesign() const;
    Vec2 worldToScreen(Vec3 world) const;
    Vec3 screenToWorld(Vec2 design) const;
};

}  // namespace engine
