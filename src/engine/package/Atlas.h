#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/package/AtlasFormat.h"

namespace engine {

/// Pixels with straight alpha, four bytes a pixel (red, green, blue, alpha), rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
/// Decodes a PNG picture; nothing, with the reason in `error`, when it is damaged.
std::optional<Image> decodePng(std::string_view bytes, std::string* error);

/// One page picture of an atlas. It is decoded on first use and kept.
class AtlasPage {
public:
    AtlasPage(std::string png, bool point) : _png(std::move(png)), _point(point) {}
    const std::string& png() const { return _png; }
    /// The decoded pixels (empty when the picture is damaged; that is logged once).
    const Image& image() const;
    bool point() const { return _point; }
    /// The renderer's copy of the page, kept here so that every sprite of the page shares it.
    mutable std::shared_ptr<void> texture;

private:
    std::string _png;
    bool _point;
    mutable std::optional<Image> _image;
};

/// A picture of an atlas page: its place on the page, its pivot and its 9-slice borders.
class Sprite {
public:
    Sprite(Ref<AtlasPage> page, package::RegionRecord region, float scale)
        : _page(std::move(page)), _region(std::move(region)), _scale(scale) {}
    const std::string& name() const { return _region.name; }
    const AtlasPage& page() const { return *_page; }
    const Ref<AtlasPage>& pageRef() const { return _page; }
    const package::RegionRecord& region() const { return _region; }
    /// The size in units (page pixels divided by the atlas's pixels per unit).
    Vec2 size() const { return {_region.w / _scale, _region.h / _scale}; }
    Vec2 pivot() const { return {_region.pivotX, _region.pivotY}; }
    /// Pixels per unit of the page.
    float scale() const { return _scale; }
    /// The character a text sprite asset draws with this picture, or 0.
    char32_t code() const { return _region.code; }

private:
    Ref<AtlasPage> _page;
    package::RegionRecord _region;
    float _scale;
};

/// A set of sprites on shared pages, found by name. A text sprite asset is an atlas whose sprites also stand for
/// characters in rich text.
class Atlas {
public:
    static Ref<Atlas> make(const package::AtlasRecord& record, std::vector<std::string> pagePngs);

    const std::string& name() const { return _name; }
    /// The sprite of that name, or an empty reference.
    Ref<Sprite> find(std::string_view sprite) const;
    /// The sprite drawn for a character, or an empty reference.
    Ref<Sprite> findCode(char32_t code) const;
    const Dict<std::string, Ref<Sprite>>& sprites() const { return _sprites; }
    const std::vector<Ref<AtlasPage>>& pages() const { return _pages; }
    bool point() const { return _point; }

private:
    std::string _name;
    bool _point = false;
    std::vector<Ref<AtlasPage>> _pages;
    Dict<std::string, Ref<Sprite>> _sprites;
};

}  // namespace engine
