#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"

namespace engine {
class SkeletonGraphic;
class SkeletonData;
class Tween;
}  // namespace engine

namespace features {

/// Puts a hero's animated figure into a skeleton widget of a hero screen: the owned hero's current look, a table
/// row's plain or awakened look, or one chosen skin. The animations are queued in order; the last one loops.
class HeroManager {
public:
    using Callback = std::function<void()>;
    using Names = std::vector<std::string>;

    static void setHeroSkeletonGraphic(engine::SkeletonGraphic& graphic, int heroId, const std::string& anim,
                                       float scale, bool center, Callback callback);
    static void setHeroSkeletonGraphic(engine::SkeletonGraphic& graphic, int heroId, const Names& anims, float scale,
                                       bool center, Callback callback);
    static void setHeroModelSkeletonGraphic(engine::SkeletonGraphic& graphic, int heroId, const std::string& anim,
                                            float scale, bool center, Callback callback, bool awakened);
    static void setHeroModelSkeletonGraphic(engine::SkeletonGraphic& graphic, int heroId, const Names& anims,
                                            float scale, bool center, Callback callback);
    static void setHeroSkinModelSkeletonGraphic(engine::SkeletonGraphic& graphic, int heroId, int skinId,
                                                const std::string& anim, float scale, bool center, Callback callback);
    static void setInAppInduceSkeletonGraphic(engine::SkeletonGraphic& graphic, const std::string& key,
                                              const std::string& anim, float scale, bool center, Callback callback);
    /// Sets one animation at once; a name the skeleton lacks is logged and the figure keeps what it played.
    static void playHeroSkeletonGraphicAnim(engine::SkeletonGraphic& graphic, const std::string& anim, bool loop);
    /// The step-in of a hero page's figure once it has loaded: it grows to its size from a little smaller. Made
    /// paused; the page rewinds and restarts it at each load.
    static std::shared_ptr<engine::Tween> makeFigureStepIn(engine::SkeletonGraphic& graphic);

private:
    enum class Kind { Owned, Model, InApp };
    /// One figure asked for: where it goes, how it plays, and the key to fall back on.
    struct Request {
        engine::Handle<engine::SkeletonGraphic> graphic;
        std::string fallbackKey;
        Names anims;
        float scale = 1;
        bool center = false;
        Callback callback;
    };
    static void load(engine::SkeletonGraphic& graphic, const std::string& key, const std::string& fallbackKey,
                     Kind kind, const Names& anims, float scale, bool center, Callback callback);
    static engine::Routine deliver(Kind kind, Request request, std::shared_ptr<const engine::SkeletonData> data);
    /// The completion of a load: an owned hero's look, a table row's or skin's look, a purchase figure.
    static void AssetLoaded(const Request& request, std::shared_ptr<const engine::SkeletonData> data);
    static void HeroModelAssetLoaded(const Request& request, std::shared_ptr<const engine::SkeletonData> data);
    static void InAppAssetLoaded(const Request& request, std::shared_ptr<const engine::SkeletonData> data);
    static std::shared_ptr<const engine::SkeletonData> orFallback(const Request& request,
                                                                  std::shared_ptr<const engine::SkeletonData> data);
    static void finish(const Request& request, engine::SkeletonGraphic& graphic);
};

}  // namespace features
