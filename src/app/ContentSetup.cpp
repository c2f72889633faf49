#include "app/ContentSetup.h"

#include "engine/layout/Layouts.h"
#include "engine/scene/GameObject.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/TextResources.h"

namespace app {

void installContent(const std::string& packageFolder) {
    foundation::TextResources::setRoot(packageFolder + "/resources");
    // A screen asset is built from the layout of the same name; the layouts come from the content folder in a run
    // from the repository and from the package the start brought up in a shipped client.
    if (ResourceManager::instantiator()) return;
    ResourceManager::instantiator() = [](const std::string& path) -> std::shared_ptr<engine::GameObject> {
        std::string name = path;
        if (name.starts_with("ui/")) name = name.substr(3);
        if (name.ends_with(".prefab")) name.resize(name.size() - 7);
        auto* root = engine::Layouts::load(name, nullptr);
        return root ? root->shared_from_this() : nullptr;
    };
}

}  // namespace app
