#include "engine/input/Collider2D.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
/// The world point in the collider's own units, around its offset.
Vec2 toLocal(const Collider2D& c, Vec2 world) {
    return c.gameObject().worldMatrix().inverse().transformPoint(Vec3(world)).xy() - c.offset;
}
}  // namespace

bool BoxCollider2D::overlapsPoint(Vec2 world) const {
    Vec2 p = toLocal(*this, world);
    return std::abs(p.x) <= size.x / 2 && std::abs(p.y) <= size.y / 2;
}

bool CircleCollider2D::overlapsPoint(Vec2 world) const { return toLocal(*this, world).length() <= radius; }

std::vector<Collider2D*> Physics2D::overlapPointAll(Vec2 world, int layerMask) {
    std::vector<Collider2D*> out;
    for (Scene* scene : World::scenes())
        for (auto& root : scene->roots())
            for (Collider2D* c : root->getComponentsInChildren<Collider2D>())
                if (c->isActiveAndEnabled() && (layerMask & (1 << (c->gameObject().layer() & 31))) &&
                    c->overlapsPoint(world))
                    out.push_back(c);
    // Later in the hierarchy draws later, so it lies on top.
    std::reverse(out.begin(), out.end());
    return out;
}

Collider2D* Physics2D::overlapPoint(Vec2 world, int layerMask) {
    auto all = overlapPointAll(world, layerMask);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
