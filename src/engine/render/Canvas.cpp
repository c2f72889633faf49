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

Mat4 Camera::worldToDesign() const {
    float s = Screen::designHeight / 2 / std::max(1e-4f, orthographicSize);
    Vec3 c = gameObject().position();
    return Mat4::trs({Screen::designWidth / 2 - c.x * s, Screen::designHeight / 2 - c.y * s, 0}, {}, {s, s, 1});
}

Vec2 Camera::worldToScreen(Vec3 world) const { return worldToDesign().transformPoint(world).xy(); }

Vec3 Camera::screenToWorld(Vec2 design) const {
    Vec3 w = worldToDesign().inverse().transformPoint(Vec3(design));
    return {w.x, w.y, gameObject().position().z};
}

}  // namespace engine
