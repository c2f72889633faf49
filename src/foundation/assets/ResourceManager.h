#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class GameObject;
class Package;
}  // namespace engine

/// The facade through which the game loads and instantiates assets by path ("ui/Common/UI-Home.prefab").
class ResourceManager {
public:
    using Created = std::function<void(engine::GameObject* obj)>;
    /// Makes the object of a screen or template asset. By default from the layouts: "ui/Common/UI-Home.prefab" is
    /// the layout file UI-Home.xml of whichever feature holds it. Tests put their own in its place.
    using Instantiator = std::function<std::shared_ptr<engine::GameObject>(const std::string& path)>;
    static Instantiator& instantiator();

    /// Instantiates the asset over the next frame and calls `created` with the object. When nothing could be
    /// made (no such asset, a broken layout) it logs the reason and does not call `created`.
    static engine::Routine procInstantiateAsync(std::string path, Created created);
    /// The same at once; null when nothing could be made.
    static std::shared_ptr<engine::GameObject> instantiate(const std::string& path);

    /// Points the engine's lookups of sprites by name (pictures, figures, inline text sprites) at the atlases of the
    /// package the bring-up made active, and, when the layouts come from the package, the layouts too.
    static void useActivePackage();
    /// Reads the screens' layouts from a package instead of the content folder (the shipped client has none).
    static void useLayoutsOf(engine::Ref<engine::Package> package);
    /// Whether the layouts come from the package; a run from the repository reads the content folder, so that an
    /// edit shows without a build.
    static inline bool layoutsFromPackage = false;
};
