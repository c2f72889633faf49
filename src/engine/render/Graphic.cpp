/*
 * Finds the rectangle a graphic draws and is hit in, and holds the list of sorting layer names. A
 * layout component on the same object takes precedence over the graphic's own rectangle, and is
 * also the one told when content changes.
 */
#include "engine/render/Graphic.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

RectSource* RectSource::of(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* source = c->rectSource(); source && !c->isDestroyed()) return source;
    return nullptr;
}

Rect Graphic::rect() const {
    if (auto* source = RectSource::of(gameObject())) return source->localRect();
    return _rect;
}

void Graphic::contentChanged() {
    // The attachment test comes first because the lookup needs the owning object.
    if (!isDestroyed() && attached())
        if (auto* source = RectSource::of(gameObject())) source->contentChanged();
}

const Mat4& Graphic::world() const { return gameObject().worldMatrix(); }

bool Graphic::hits(Vec2 designPoint, const Mat4& toDesign) const {
    Vec3 local = toDesign.inverse().transformPoint(Vec3(designPoint));
    return rect().contains(local.xy());
}

namespace {
std::vector<std::string>& sortingNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

void SortingLayers::define(std::vector<std::string> names) {
    // The list is never left empty, so layer 0, which index falls back to, always has a name.
    if (names.empty()) names.push_back("Default");
    sortingNames() = std::move(names);
}

int SortingLayers::index(std::string_view name) {
    auto& names = sortingNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    Log::e("[Renderer] no sorting layer {}", name);
    return 0;
}

const std::vector<std::string>& SortingLayers::names() { return sortingNames(); }

}  // namespace engine
