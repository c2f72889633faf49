/*
 * Wires the islands feature into the engine and the UI in one function. It first adds the
 * feature's slots, pages, popups and world map object to the component registry, then hands over
 * to the battle installation. Last, it gives the UI manager sample parameters for some of the
 * screens, stored as functions under their UI type. Nothing is returned or kept here, so the
 * effects lie wholly in the registry, the manager's sample table and whatever the battle
 * installation sets up.
 */
#include "features/contents/islands/IslandsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/contents/islands/battle/CombatIslandsStates.h"
#include "features/contents/islands/screens/IslandsRoster.h"
#include "features/contents/islands/screens/ObjWorldmapIslands.h"
#include "features/contents/islands/screens/PageIslandConcentrate.h"
#include "features/contents/islands/screens/PageIslandConcentrateCollect.h"
#include "features/contents/islands/screens/PageIslandRanking.h"
#include "features/contents/islands/screens/PagePassIsland.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "features/contents/islands/screens/PopupBattleInfoIsland.h"
#include "features/contents/islands/screens/PopupBattleResultIsland.h"
#include "features/contents/islands/screens/PopupIslandConcentrateDetail.h"
#include "features/contents/islands/screens/PopupIslandConcentrateSelect.h"
#include "features/contents/islands/screens/PopupIslandDifficultyChoose.h"
#include "features/contents/islands/screens/PopupIslandReport.h"
#include "features/contents/islands/screens/PopupIslandRevenueReward.h"
#include "features/contents/islands/screens/PopupIslandShop.h"
#include "features/contents/islands/screens/PopupPartyEditIsland.h"
#include "features/contents/islands/screens/UIBattleIsland.h"
#include "features/social/arena/screens/ArenaLineup.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installIslands() {
    using engine::ComponentRegistry;
    // The type is the only argument, so a new islands component needs its header included above
    // and its own line in this list. Slots are registered in their own right, beside the pages and
    // popups.
    ComponentRegistry::add<ObjWorldmapIslands>();
    ComponentRegistry::add<SlotWorldmapIsland>();
    ComponentRegistry::add<PageWorldmapIsland>();
    ComponentRegistry::add<PopupBattleInfoIsland>();
    ComponentRegistry::add<UIBattleIsland>();
    ComponentRegistry::add<PopupBattleResultIsland>();
    ComponentRegistry::add<PopupIslandRevenueReward>();
    ComponentRegistry::add<SlotIslandShop>();
    ComponentRegistry::add<PopupIslandShop>();
    ComponentRegistry::add<SlotIslandPassRewardItem>();
    ComponentRegistry::add<SlotIslandPassRewardList>();
    ComponentRegistry::add<PagePassIsland>();
    ComponentRegistry::add<SlotIslandRanking>();
    ComponentRegistry::add<PageIslandRanking>();
    ComponentRegistry::add<PopupIslandRankingReward>();
    ComponentRegistry::add<SlotHeroIslandRoster>();
    ComponentRegistry::add<PopupIslandRosterSet>();
    ComponentRegistry::add<PopupIslandRosterGet>();
    ComponentRegistry::add<PopupIslandDifficultyChoose>();
    ComponentRegistry::add<SlotIslandReport>();
    ComponentRegistry::add<PopupIslandReport>();
    ComponentRegistry::add<PopupIslandReportInfo>();
    ComponentRegistry::add<PageIslandPartyEdit>();
    ComponentRegistry::add<PopupPartyEditIsland>();
    ComponentRegistry::add<SlotIslandConcentrate>();
    ComponentRegistry::add<SlotIslandConcentrateCondition>();
    ComponentRegistry::add<PageIslandConcentrate>();
    ComponentRegistry::add<PopupIslandConcentrateDetail>();
    ComponentRegistry::add<PopupIslandConcentrateSelect>();
    ComponentRegistry::add<SlotIslandConcentrateCollect>();
    ComponentRegistry::add<PageIslandConcentrateCollect>();
    ComponentRegistry::add<PopupIslandConcentrateCollectFilter>();
    installIslandsBattles();

    using Type = UI::Type;
    // Bound by reference so that the entries land in the manager's own table; a plain auto would
    // fill a local copy where the type allows copying.
    auto& samples = UIManager::sampleParams();
    // The lambda delays MakeParam until a sample is asked for. It captures nothing, so it stays
    // valid after this function returns.
    samples.set(Type::PopupBattleInfoIsland, [] { return PopupBattleInfoIsland::MakeParam(104); });
    // Null pointers and empty braces stand in for battle data, so this sample carries no real
    // participants. A change to the MakeParam signature must be followed here, or the file stops
    // compiling.
    samples.set(Type::UIBattleIsland, [] { return UIBattleIsland::MakeParam(nullptr, nullptr, {}, 0, {}, 0, 1, 1); });
    samples.set(Type::PageIslandConcentrate, [] { return PageIslandConcentrate::MakeParam(2, nullptr); });
    samples.set(Type::PopupIslandConcentrateDetail, [] { return PopupIslandConcentrateDetail::MakeParam(2, 200022); });
    // The filter popup starts from FilterType::All, an enum owned by the collect page, which ties
    // this entry to that page's header.
    samples.set(Type::PopupIslandConcentrateCollectFilter, [] {
        return PopupIslandConcentrateCollectFilter::MakeParam(PageIslandConcentrateCollect::FilterType::All);
    });
    // The second argument is null, so this sample brings no object along with its true flag.
    samples.set(Type::PopupBattleResultIsland, [] { return PopupBattleResultIsland::MakeParam(true, nullptr); });
}

}  // namespace features
