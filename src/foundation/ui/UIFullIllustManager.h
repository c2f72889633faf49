#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
struct Sprite;
}  // namespace engine
struct ObjectTemplate;

/// The large illustration of a hero on a screen (a recruit result, a hero's story, a skin's preview). A screen makes
/// one under the node that should hold the picture; it places the shared illustration object there once, and each
/// request puts the hero's picture on it where the layout catalog says. Pictures stay cached for the screen's life.
/// Only the latest request shows anything: one that a newer request overtook ends silently.
class UIFullIllustManager {
public:
    static constexpr const char* SharedPrefabAddress = "illust/Illust_Full_Shared.prefab";
    using Callback = std::function<void()>;
    using CacheKey = std::pair<int, int>;  // hero id, skin id

    /// What the heroes tell the illustrations: whether a hero has a table row, and the skin of the soul dungeon's
    /// ghosts (shown in the base look).
    struct Hooks {
        std::function<bool(int heroId)> hasHeroModel;
        std::function<int()> ghostSkinId;
    };
    static Hooks& hooks();

    explicit UIFullIllustManager(engine::GameObject& parent);
    ~UIFullIllustManager();
    UIFullIllustManager(const UIFullIllustManager&) = delete;
    UIFullIllustManager& operator=(const UIFullIllustManager&) = delete;

    /// Shows the hero's picture; the callback runs once it is shown, or when no layout could be found. A request
    /// overtaken by a newer one never calls back.
    void ShowFullIllust(int heroId, Callback cb);
    void ShowFullIllust(int heroId, int skinId, Callback cb);
    /// Loads the base pictures of these heroes ahead of their show.
    void Preload(const std::vector<int>& heroIds);
    void SetAllIllustActive(bool active);

    /// The shared object is placed under the parent and has its image.
    bool sharedReady() const;
    /// The shared object could not be placed: shows give up at once.
    bool sharedFailed() const;
    /// The shared object's root, and its picture; null before it is placed.
    engine::GameObject* sharedRoot() const;
    engine::Image* resImage() const;
    size_t cachedSprites() const;

private:
    struct State;
    static engine::Routine ShowHeroWhenReady(std::shared_ptr<State> s, int heroId, int skinId, uint32_t serial);
    static engine::Routine ShowEntryWhenReady(std::shared_ptr<State> s, std::string entryKey, CacheKey cacheKey,
                                              uint32_t serial);
    static engine::Routine PreloadWhenReady(std::shared_ptr<State> s, std::vector<int> heroIds);
    static engine::Routine loadSprite(std::string address, std::shared_ptr<std::shared_ptr<const engine::Sprite>> out);
    static void OnSharedPrefabLoaded(const std::shared_ptr<State>& s, std::shared_ptr<const ObjectTemplate> prefab);
    static void BindToParent(engine::RectTransform& rect, engine::GameObject* parent);
    std::shared_ptr<State> _s;
};
