#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/package/AtlasFormat.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

/// Decodes a PNG picture into a texture; null, with the reason in `error`, when it is damaged.
TextureRef decodePng(std::string_view bytes, std::string* error);
/// The same picture, decoded only when its pixels are first needed and let go again while the renderer holds its
/// copy; its size is read from the header now. Null, with the reason, when the header is not that of a PNG.
TextureRef deferPng(std::shared_ptr<const std::string> bytes, std::string* error);
/// The same for a picture whose bytes `read` gives again each time its pixels are made (from its file), so that
/// meanwhile only its size stays in memory; `header` is a first read of them.
TextureRef deferPng(std::string_view header, std::function<std::shared_ptr<const std::string>()> read,
                    std::string* error);

/// A set of sprites on shared page textures, found by name. A text sprite asset is an atlas whose sprites also
/// stand for characters in rich text.
class Atlas {
public:
    /// Builds the atlas from its region table and its decoded pages; null when a page is missing.
    static Ref<Atlas> make(const package::AtlasRecord& record, std::vector<TextureRef> pages);

    const std::string& name() const { return _name; }
    /// The sprite of that name, or null. The same object comes back every time.
    SpriteRef find(std::string_view sprite) const;
    /// The first sprite drawn for a character, or null.
    SpriteRef findCode(char32_t code) const;
    /// The character a sprite stands for, or 0.
    char32_t codeOf(std::string_view sprite) const;
    const Dict<std::string, SpriteRef>& sprites() const { return _sprites; }
    const std::vector<TextureRef>& pages() const { return _pages; }
    /// Page pixels per design unit (1 for the screens' atlases).
    float scale() const { return _scale; }

private:
    std::string _name;
    float _scale = 1;
    std::vector<TextureRef> _pages;
    Dict<std::string, SpriteRef> _sprites;
    std::unordered_map<char32_t, std::string> _codes;  // the first sprite of each character
    std::unordered_map<std::string, char32_t> _codeOf;
};

}  // namespace engine
