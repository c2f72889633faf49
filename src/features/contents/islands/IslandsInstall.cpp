#include "features/contents/islands/IslandsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/contents/islands/battle/CombatIslandsStates.h"
#include "features/contents/islands/screens/ObjWorldmapIslands.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "features/contents/islands/screens/PopupBattleInfoIsland.h"
#include "features/contents/islands/screens/PopupBattleResultIsland.h"
#include "features/contents/islands/screens/PopupIslandRevenueReward.h"
#include "features/contents/islands/screens/UIBattleIsland.h"
#include "features/social/arena/screens/ArenaLineup.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installIslands() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<ObjWorldmapIslands>();
    ComponentRegistry::add<SlotWorldmapIsland>();
    ComponentRegistry::add<PageWorldmapIsland>();
    ComponentRegistry::add<PopupBattleInfoIsland>();
    ComponentRegistry::add<UIBattleIsland>();
    ComponentRegistry::add<PopupBattleResultIsland>();
    ComponentRegistry::add<PopupIslandRevenueReward>();
    installIslandsBattles();

    using Type = UI::Type;
    auto& samples = UIManager::sampleParams();
    samples.set(Type::PopupBattleInfoIsland, [] { return PopupBattleInfoIsland::MakeParam(104); });
    samples.set(Type::UIBattleIsland, [] { return UIBattleIsland::MakeParam(nullptr, nullptr, {}, 0, {}, 0, 1, 1); });
    samples.set(Type::PopupBattleResultIsland, [] { return PopupBattleResultIsland::MakeParam(true, nullptr); });
}

}  // namespace features
