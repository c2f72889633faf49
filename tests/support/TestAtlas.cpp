/*
 * Puts one-page atlases of white sprites into a ResourceManager hosted on a game object of its
 * own. The constructor fills the atlas list and then preloads it; the destructor undoes both.
 */
#include "support/TestAtlas.h"

#include <cstdint>

#include "engine/package/Atlas.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "foundation/assets/ResourceManager.h"

namespace testing_support {

TestAtlases::TestAtlases(const std::vector<Atlas>& atlases) {
    _host = engine::GameObject::create("TestAtlases");
    auto& assets = _host->addComponent<ResourceManager>();
    // One opaque white 8 by 8 picture, four bytes a pixel, 256 bytes in all; each atlas gets its
    // own texture from it.
    std::vector<uint8_t> white(8 * 8 * 4, 0xff);
    for (auto& [name, sprites] : atlases) {
        engine::package::AtlasRecord record;
        record.name = name;
        record.pages = {name + "_0"};
        for (auto& sprite : sprites) {
            engine::package::RegionRecord region;
            region.name = sprite;
            region.w = region.h = 8;
            record.regions.push_back(region);
        }
        assets.atlas_list.push_back(engine::Atlas::make(record, {engine::Texture::create(8, 8, white)}));
    }
    // Runs after the loop, when the list is complete.
    assets.preloadSprite();
}

TestAtlases::~TestAtlases() {
    // Forgets the assets first, while the host is still held.
    ResourceManager::forgetLoadedAssets();
    _host.reset();
}

}  // namespace testing_support
