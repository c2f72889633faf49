#include "engine/render/Graphic.h"

#include "engine/scene/GameObject.h"

namespace engine {

Rect Graphic::rect() const {
    if (auto* source = gameObject().getComponent<RectSource>()) return source->localRect();
    return _rect;
}

void Graphic::contentChanged() {
    if (!isDestroyed() && attached())
        if (auto* source = gameObject().getComponent<RectSource>()) source->contentChanged();
}

const Mat4& Graphic::world() const { return gameObject().worldMatrix(); }

bool Graphic::hits(Vec2 designPoint, const Mat4& toDesign) const {
    Vec3 local = toDesign.inverse().transformPoint(Vec3(designPoint));
    return rect().contains(local.xy());
}

}  // namespace engine
