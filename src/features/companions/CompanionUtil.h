#pragma once
#include <string>

#include "engine/json/Json.h"
#include "engine/render/Sprite.h"
#include "engine/widgets/Image.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"

namespace features {

/// What the familiar and pet sources do alike.
class CompanionUtil {
public:
    /// A text key or sprite name with its {0} (and {1}) filled with numbers: "FAMILIAR.NAME_{0}" of 3 is
    /// "FAMILIAR.NAME_3".
    static std::string Filled(const char* pattern, int a) {
        return foundation::Locale::format(pattern, {std::to_string(a)});
    }
    static std::string Filled(const char* pattern, int a, int b) {
        return foundation::Locale::format(pattern, {std::to_string(a), std::to_string(b)});
    }
    /// A member of a reply; absent when the reply is no object.
    static engine::Json Member(const engine::Json& reply, const char* name) {
        return reply.isObject() ? reply[name] : engine::Json();
    }
    /// Shows the sprite of a key on the image, looked up in the key's own atlas (a picture of the same name in
    /// another atlas does not stand in for it); an empty key or a missing sprite clears it.
    static void ShowIcon(engine::Image& image, const foundation::SpriteKey& key);
};

}  // namespace features
