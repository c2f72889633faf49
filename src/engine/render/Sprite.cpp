#include "engine/render/Sprite.h"

#include <set>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct SpriteState {
    Sprites::Resolver resolver;
    std::set<std::string, std::less<>> reported;
};
SpriteState& S() {
    static SpriteState s;
    return s;
}
}  // namespace

Rect Sprite::uv() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {region.x / w, region.y / h, region.w / w, region.h / h};
}

std::shared_ptr<Sprite> Sprite::whole(std::string name, TextureRef texture) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->region = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    return s;
}

void Sprites::setResolver(Resolver resolver) {
    S().resolver = std::move(resolver);
    S().reported.clear();
}

SpriteRef Sprites::tryFind(std::string_view name) {
    if (!S().resolver || name.empty()) return nullptr;
    try {
        return S().resolver(name);
    } catch (const std::exception& e) {
        Log::e("[Sprites] looking up {} failed: {}", name, e.what());
        return nullptr;
    }
}

SpriteRef Sprites::find(std::string_view name) {
    SpriteRef s = tryFind(name);
    if (!s && S().reported.insert(std::string(name)).second) Log::e("[Sprites] no sprite named {}", name);
    return s;
}

}  // namespace engine
