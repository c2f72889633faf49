/*
 * Keeps track of enabled cameras and converts points between world units and design units. The
 * enable and disable hooks maintain one shared list, which main and all filter and sort afresh on
 * each call. Point conversions all rest on worldToDesignAt, a scale and shift for one depth whose
 * scale comes from halfExtents.
 */
#include "engine/render/Canvas.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
/// The cameras whose enable hook ran last, in no order.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> list;
    return list;
}

/// Where an object stands in drawing order: its scene's place among the loaded scenes, then its sibling places from
/// the root down.
std::vector<int> placeOf(GameObject& o) {
    std::vector<int> place;
    // Indices are gathered from the object up to its root, the scene is added last, and the
    // reversal puts it first: child 2 of root 1 in scene 0 gives {0, 1, 2}.
    for (GameObject* at = &o; at; at = at->parent()) place.push_back(at->siblingIndex());
    int scene = -1;
    const auto& scenes = World::scenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == o.scene()) scene = static_cast<int>(i);
    if (scene < 0) return {};  // not in a loaded scene
    place.push_back(scene);
    std::reverse(place.begin(), place.end());
    return place;
}

/// The active and enabled cameras in scene and hierarchy order.
std::vector<Camera*> inSceneOrder() {
    std::vector<std::pair<std::vector<int>, Camera*>> found;
    for (Camera* c : enabledCameras())
        if (c->isActiveAndEnabled() && !c->isDestroyed())
            if (auto place = placeOf(c->gameObject()); !place.empty()) found.emplace_back(std::move(place), c);
    // Vectors compare element by element, and a prefix sorts first, so a parent's {0, 1} comes
    // before its child's {0, 1, 2}.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Camera*> out;
    out.reserve(found.size());
    for (auto& [place, c] : found) out.push_back(c);
    return out;
}
}  // namespace

// Erasing here as well as in onDisable keeps a dangling pointer out of the list; erasing an absent
// camera does nothing.
Camera::~Camera() { std::erase(enabledCameras(), this); }

void Camera::onEnable() {
    auto& list = enabledCameras();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::onDisable() { std::erase(enabledCameras(), this); }

Camera* Camera::main() {
    auto cameras = inSceneOrder();
    return cameras.empty() ? nullptr : cameras.front();
}

std::vector<Camera*> Camera::all() {
    std::vector<Camera*> out = inSceneOrder();
    // By depth, keeping scene order among equals (an insertion sort: there are a handful).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t k = i; k > 0 && out[k]->depth < out[k - 1]->depth; --k) std::swap(out[k], out[k - 1]);
    return out;
}

float Camera::aspect() const { return Screen::designWidth / Screen::designHeight; }

bool Camera::inFront(float z) const { return orthographic || z - gameObject().position().z >= nearClip; }

Vec2 Camera::halfExtents(float z) const {
    float h = orthographicSize;
    if (!orthographic) {
        constexpr float rad = 3.14159265358979f / 180.f;
        // The floor keeps the distance positive for points level with or behind the camera, so the
        // extents never reach zero or turn negative.
        float dz = std::max(1e-3f, z - gameObject().position().z);
        h = dz * std::tan(fieldOfView * rad / 2);
    }
    return {h * aspect(), h};
}

Mat4 Camera::worldToDesignAt(float z) const {
    // With the default orthographic size of 640 on a screen 1280 high, this is 1280 / 2 / 640 = 1
    // design unit per world unit.
    float s = Screen::designHeight / 2 / std::max(1e-4f, halfExtents(z).y);
    Vec3 c = gameObject().position();
    // The shift lands the camera's own x and y on the screen centre; its rotation plays no part.
    return Mat4::trs({Screen::designWidth / 2 - c.x * s, Screen::designHeight / 2 - c.y * s, 0}, {}, {s, s, 1});
}

Vec2 Camera::worldToScreen(Vec3 world) const { return worldToDesignAt(world.z).transformPoint(world).xy(); }

Vec3 Camera::screenToWorld(Vec2 design, float z) const {
    Vec3 w = worldToDesignAt(z).inverse().transformPoint(Vec3(design));
    return {w.x, w.y, z};
}

Vec2 Camera::worldToViewport(Vec3 world) const {
    Vec2 d = worldToScreen(world);
    return {d.x / Screen::designWidth, d.y / Screen::designHeight};
}

Vec3 Camera::viewportToWorld(Vec2 v, float z) const {
    return screenToWorld({v.x * Screen::designWidth, v.y * Screen::designHeight}, z);
}

}  // namespace engine
