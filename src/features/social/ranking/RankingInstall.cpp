/*
 * Adds the component types of the ranking screens to the engine's registry, all in one function.
 * Each type is named only as a template argument, so its header has to be included here, and the
 * list is fixed when the program is built.
 */
#include "features/social/ranking/RankingInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/contents/abyss/screens/PanelAbyssRanking.h"
#include "features/social/ranking/screens/NewbieRankingPopups.h"
#include "features/social/ranking/screens/PageNewRanking.h"
#include "features/social/ranking/screens/RankingPanels.h"
#include "features/social/ranking/screens/SlotGuildRanking.h"
#include "features/social/ranking/screens/SlotRanking.h"

namespace features {

// A new ranking component needs its own line here and its include above. PanelAbyssRanking comes
// from the abyss feature's folder, so moving that panel touches this list too.
void installRanking() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<SlotRanking>();
    ComponentRegistry::add<SlotRankingTopTier>();
    ComponentRegistry::add<SlotGuildRanking>();
    ComponentRegistry::add<PanelPlayerRanking>();
    ComponentRegistry::add<PanelContentsRanking>();
    ComponentRegistry::add<PanelGuildRanking>();
    ComponentRegistry::add<PanelNewbieRanking>();
    // The Abyss page's panel is the abyss's own.
    ComponentRegistry::add<PanelAbyssRanking>();
    ComponentRegistry::add<PageNewRanking>();
    ComponentRegistry::add<PopupNewbieInfoBeginner>();
    ComponentRegistry::add<PopupNewbieRankingEnd>();
    ComponentRegistry::add<PopupNewbieRankingRewardInfo>();
    ComponentRegistry::add<SlotNewbieRankingRewardList>();
    ComponentRegistry::add<PopupNewbieRankingCheck>();
}

}  // namespace features
