#include "features/social/ranking/RankingInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/social/ranking/screens/SlotGuildRanking.h"
#include "features/social/ranking/screens/SlotRanking.h"

namespace features {

void installRanking() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<SlotRanking>();
    ComponentRegistry::add<SlotRankingTopTier>();
    ComponentRegistry::add<SlotGuildRanking>();
}

}  // namespace features
