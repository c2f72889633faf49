#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// The root of a screen's drawing. On a canvas one world unit is one design unit, with (0, 0) at the lower left of
/// the 720 x 1280 screen. Disabling the canvas stops its drawing and its hits but leaves its objects running; a
/// nested canvas is hidden with its parent.
class Canvas : public Component {
    COMPONENT(Canvas)
public:
    /// A nested canvas that draws, and takes hits, after every scene: a message that must be answered stays on top
    /// of a scene loaded later, such as a cutscene's.
    bool overScenes = false;
    /// Extra vertex data that a screen's effects ask its canvas to carry, one bit a channel. The renderer draws
    /// every canvas with colour and one texture coordinate alone, so these only record what was asked.
    enum ShaderChannel : uint32_t { TexCoord1 = 1, TexCoord2 = 2 };
    uint32_t shaderChannels = 0;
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

/// Looks at the world objects (those not under a canvas) from its object's position along +z. Orthographic, it shows
/// `orthographicSize` world units from the centre to the top edge of the screen whatever the depth; in perspective
/// things further away look smaller and drift less (a background behind an orthographic stage). Several cameras
/// draw in rising `depth`, each the objects whose engine layer is in its `cullingMask`.
class Camera : public Component {
    COMPONENT(Camera)
public:
    float orthographicSize = 640;
    bool orthographic = true;
    /// Degrees from the bottom to the top edge of the view, in perspective.
    float fieldOfView = 60;
    /// In perspective, what comes nearer than this (or passes behind the camera) is not drawn.
    float nearClip = 0.3f;
    /// Bit n draws engine layer n.
    uint32_t cullingMask = 0xffffffffu;
    int depth = 0;
    /// The first active and enabled camera, or null.
    static Camera* main();
    /// Every active and enabled camera, by depth (then scene order).
    static std::vector<Camera*> all();
    /// World units to design units; for a perspective camera at the depth of the world's z = 0 plane.
    Mat4 worldToDesign() const { return worldToDesignAt(0); }
    /// The same for things at world depth `z`: exact for anything facing the camera there.
    Mat4 worldToDesignAt(float z) const;
    /// Whether something at world depth `z` is in front of the camera.
    bool inFront(float z) const;
    float aspect() const;
    /// World to design units (the point's own depth counts in perspective).
    Vec2 worldToScreen(Vec3 world) const;
    /// The world point under a point of the screen (design units), on the plane of world depth `z`.
    Vec3 screenToWorld(Vec2 design, float z = 0) const;
    /// Viewport points run from (0, 0) at the lower left of the screen to (1, 1) at the upper right.
    Vec2 worldToViewport(Vec3 world) const;
    Vec3 viewportToWorld(Vec2 viewport, float z = 0) const;
    /// Half the width and half the height of what it shows at world depth `z`, in world units.
    Vec2 halfExtents(float z = 0) const;
    ~Camera() override;

protected:
    // Enabled cameras are kept in a list, so finding them does not walk the scenes every frame.
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
