#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// The widths of a sprite's fixed edges when it is stretched in nine slices, in sprite pixels.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    constexpr bool operator==(const SliceBorder&) const = default;
};

/// A named region of a texture: the unit that images, icons and inline text sprites draw.
struct Sprite {
    std::string name;
    TextureRef texture;
    /// The region in texture pixels, x to the right and y down from the texture's top-left corner.
    Rect region;
    /// Edges kept at their size when the sprite is stretched.
    SliceBorder border;
    /// The point of the sprite that sits at its object's position, as a fraction of its size from the lower left.
    Vec2 pivot{0.5f, 0.5f};

    /// The sprite's natural size in pixels (one pixel is one design unit).
    Vec2 size() const { return {region.w, region.h}; }
    /// The region as texture coordinates: u0, v0 at the top-left, u1, v1 at the bottom-right.
    Rect uv() const;

    /// A sprite covering the whole of a texture.
    static std::shared_ptr<Sprite> whole(std::string name, TextureRef texture);
};

using SpriteRef = std::shared_ptr<const Sprite>;

/// Sprites by name, for inline text sprites and anything that names an icon. The asset layer sets the resolver when
/// it has loaded the atlases; until then every name is missing. A missing name logs one error line per name.
class Sprites {
public:
    using Resolver = std::function<SpriteRef(std::string_view name)>;
    static void setResolver(Resolver resolver);
    /// The sprite of that name, or null (after one error line naming it).
    static SpriteRef find(std::string_view name);
    /// As `find`, but silent: for callers that have a fallback.
    static SpriteRef tryFind(std::string_view name);
    /// Moves on each time a resolver is set: a sprite a caller kept from an earlier count may no longer be the one
    /// its name gives.
    static unsigned generation();
};

}  // namespace engine
