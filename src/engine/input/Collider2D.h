#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// A 2D shape on a world object that pointer probes can hit (a monster to tap, a chest on the deck). Shapes are in
/// the object's units, around its position plus `offset`, and follow its world placement.
class Collider2D : public Component {
public:
    Vec2 offset;
    /// Whether the world point lies inside the shape.
    virtual bool overlapsPoint(Vec2 world) const = 0;
};

class BoxCollider2D : public Collider2D {
    COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};
    bool overlapsPoint(Vec2 world) const override;
};

class CircleCollider2D : public Collider2D {
    COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    bool overlapsPoint(Vec2 world) const override;
};

/// Point probes against the colliders of active objects.
class Physics2D {
public:
    /// Every enabled collider that contains the world point, the last drawn (the topmost) first.
    static std::vector<Collider2D*> overlapPointAll(Vec2 world, int layerMask = ~0);
    /// The topmost such collider, or null.
    static Collider2D* overlapPoint(Vec2 world, int layerMask = ~0);
};

}  // namespace engine
