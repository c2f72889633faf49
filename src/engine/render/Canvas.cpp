#include "engine/render/Canvas.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Camera* Camera::main() {
    for (Scene* s : World::scenes())
        for (auto& root : s->roots())
            for (Camera* c : root->getComponentsInChildren<Camera>())
                if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::all() {
    std::vector<Camera*> out;
    for (Scene* s : World::scenes())
        for (auto& root : s->roots())
            for (Camera* c : root->getComponentsInChildren<Camera>())
                if (c->isActiveAndEnabled()) out.push_back(c);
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
        float dz = std::max(1e-3f, z - gameObject().position().z);
        h = dz * std::tan(fieldOfView * rad / 2);
    }
    return {h * aspect(), h};
}

Mat4 Camera::worldToDesignAt(float z) const {
    float s = Screen::designHeight / 2 / std::max(1e-4f, halfExtents(z).y);
    Vec3 c = gameObject().position();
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
