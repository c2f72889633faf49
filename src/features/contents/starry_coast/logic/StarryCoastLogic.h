#pragma once
#include <functional>
#include <vector>

#include "features/contents/starry_coast/data/StarryCoastTables.h"
#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

/// The starry coast's actions of the game server. Each call keeps the caller's callback in its action's slot (a
/// second call before the reply replaces it); the after-handler writes the reply into the coast's data set and the
/// relics, applies the reward and cost lines and calls back.
class StarryCoastLogic {
public:
    using Action = std::function<void()>;
    using RelicViews = std::vector<engine::Ref<RelicTileGetView>>;
    using RewardViews = std::vector<engine::Ref<RewardTileGetView>>;
    /// The points of the tiles that changed, in reply order, and what was found.
    using DigCb = std::function<void(const std::vector<CoastPoint>&, const RelicViews&, const RewardViews&)>;
    using SweepCb = std::function<void(const RelicViews&, const RewardViews&)>;
    using BuyCb = std::function<void(foundation::ResultItemRef)>;

    static void Page(Action cb);
    static void CreateMap(int mapId, Action cb);
    /// A refused or lost dig or shot calls nothing back: the board shows no reveal and stays usable.
    static void SelectTile(float x, float y, DigCb cb);
    static void CoastGun(float x, float y, DigCb cb);
    /// Both paid: after a lost or broken reply the holdings and then the page are asked again, and `failed` runs.
    static void BuyCoastShovel(BuyCb cb, Action failed);
    static void ResearchLevelUp(int researchId, Action cb, Action failed);
    static void Finish(Action cb);
    static void Sweep(SweepCb cb);
    /// Called when a dig or a shot fails, after its popup: the map scene frees its board here.
    static inline Action onSelectTileFailed;

    static void AfterPage(foundation::Response& res);
    static void AfterCreateMap(foundation::Response& res);
    static void AfterSelectTile(foundation::Response& res);
    static void AfterSelectTileFailed(foundation::Response& res);
    static void AfterCoastGun(foundation::Response& res);
    static void AfterBuyCoastShovel(foundation::Response& res);
    static void AfterResearchLevelUp(foundation::Response& res);
    static void AfterFinish(foundation::Response& res);
    static void AfterSweep(foundation::Response& res);

    static void reset();

private:
    static inline Action _pageCb, _createMapCb, _researchLevelUpCb, _finishCb;
    static inline DigCb _selectTileCb, _coastGunCb;
    static inline BuyCb _buyCoastShovelCb;
    static inline SweepCb _sweepCb;
};

}  // namespace features
