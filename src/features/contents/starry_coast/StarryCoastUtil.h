#pragma once
#include "engine/widgets/Image.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

/// What the coast's scene and screens do alike.
class StarryCoastUtil {
public:
    /// The toast of a text key.
    static void Toast(const char* key) { UIManager::playToast(foundation::Locale::get(key)); }
    /// Shows the sprite on the image, or hides the image without one.
    static void ShowSprite(engine::Image& image, ResourceManager::SpriteRef sprite) {
        image.setSprite(sprite);
        image.gameObject().setActive(sprite != nullptr);
    }
};

}  // namespace features
