#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"

namespace engine {
class Image;
class RectTransform;
struct Sprite;
}  // namespace engine

/// Where the large illustration of a hero (or a hero's skin) sits on the one shared illustration object. The
/// placements are read once from a catalog file of the package, not baked into an asset per hero, so that art can
/// be moved without rebuilding screens.
class IllustLayoutCatalog {
public:
    /// One placement. Every member may be absent from the file, and then keeps the default written here.
    struct Entry {
        std::string key;
        std::string spriteAddress;
        engine::Vec2 resAnchorMin{0.5f, 0.5f}, resAnchorMax{0.5f, 0.5f};
        engine::Vec2 resPos{0, 0}, resSize{0, 0};
        engine::Vec3 resScale{1, 1, 1};
        bool raycast = true;
        engine::Vec2 rootAnchorMin{0, 0}, rootAnchorMax{1, 1};
        engine::Vec2 rootPos{0, 0}, rootSize{0, 0};
    };

    static constexpr const char* YooAddress = "illust/IllustLayoutCatalog.json";

    /// Starts the one load of the catalog for the whole run; later calls do nothing.
    static void BeginLoad();
    static void EnsureLoaded() { BeginLoad(); }
    static bool IsReady() { return _loaded && !_map.empty(); }
    static bool IsLoaded() { return _loaded; }
    static bool LoadFailed() { return _loadFailed; }
    /// Starts the load and waits until it has ended, at most 30 real seconds.
    static engine::Routine WaitUntilReady();
    /// The entry of a key; false while the catalog is still loading, as for a key it lacks.
    static bool TryGet(const std::string& key, Entry& entry);
    /// "full_<hero>" for a hero's base look, "full_<hero>_<skin>" for a skin (skins below 1 are the base look).
    static std::string MakeFullKey(int heroId, int skinId);
    static std::string MakeHalfKey(int id);

    /// Places the image inside its parent as the entry says and gives it the sprite (none clears it).
    static void ApplyResOnly(const Entry* entry, engine::RectTransform* resRect, engine::Image* resImage,
                             std::shared_ptr<const engine::Sprite> sprite);
    /// The same, after placing the root rectangle too.
    static void Apply(const Entry* entry, engine::RectTransform* root, engine::RectTransform* resRect,
                      engine::Image* resImage, std::shared_ptr<const engine::Sprite> sprite);

    /// Fills the catalog from the file's text: the parse step of the load. Ends the load, failed or not.
    static void ParseText(const std::string& text);
    static size_t size() { return _map.size(); }
    /// Forgets the catalog, so that the next use loads it again; for a test's clean start.
    static void reset();

private:
    static engine::Routine loadRoutine();
    static inline std::unordered_map<std::string, Entry> _map;
    static inline bool _loadStarted = false, _loaded = false, _loadFailed = false;
};
