/*
 * Answers sprite names through one installed resolver and remembers what it gave. A lookup tries
 * the cache first, then the resolver, and only a sprite that was found is kept. The cache, the
 * names already reported and the generation count share one state, which setResolver renews as a
 * whole, so the cache holds no answers from the resolver before.
 */
#include "engine/render/Sprite.h"

#include <set>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {
// With the transparent equal_to<>, this lets the cache be searched by string_view without building
// a std::string for each lookup.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
struct SpriteState {
    Sprites::Resolver resolver;
    std::set<std::string, std::less<>> reported;
    // What the resolver found, by name: figures and icons ask for the same names every frame. A name it did not
    // find is asked again, as the picture may come later.
    std::unordered_map<std::string, SpriteRef, NameHash, std::equal_to<>> found;
    unsigned generation = 0;
};
SpriteState& spriteState() {
    static SpriteState s;
    return s;
}
}  // namespace

Rect Sprite::uv() const {
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // Region {64, 32, 64, 32} of a 256 x 128 texture gives {0.25, 0.25, 0.25, 0.25}.
    return {region.x / w, region.y / h, region.w / w, region.h / h};
}

std::shared_ptr<Sprite> Sprite::whole(std::string name, TextureRef texture) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // The size is read before the texture is moved from below; the texture must not be null.
    s->region = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    return s;
}

void Sprites::setResolver(Resolver resolver) {
    spriteState().resolver = std::move(resolver);
    spriteState().reported.clear();
    spriteState().found.clear();
    ++spriteState().generation;
}

unsigned Sprites::generation() { return spriteState().generation; }

SpriteRef Sprites::tryFind(std::string_view name) {
    auto& s = spriteState();
    if (!s.resolver || name.empty()) return nullptr;
    if (auto it = s.found.find(name); it != s.found.end()) return it->second;
    try {
        SpriteRef sprite = s.resolver(name);
        if (sprite) {
            // Bounds the cache: at 20000 entries all are dropped and asked for again. Sprites that
            // callers hold live on through their own references.
            if (s.found.size() >= 20000) s.found.clear();
            s.found.emplace(std::string(name), sprite);
        }
        return sprite;
    } catch (const std::exception& e) {
        Log::e("[Sprites] looking up {} failed: {}", name, e.what());
        return nullptr;
    }
}

SpriteRef Sprites::find(std::string_view name) {
    SpriteRef s = tryFind(name);
    if (!s && spriteState().reported.insert(std::string(name)).second) Log::e("[Sprites] no sprite named {}", name);
    return s;
}

}  // namespace engine
