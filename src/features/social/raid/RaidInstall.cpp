/*
 * Enters the raid's pages, panels, popups and slots in the component registry, has the battle side
 * register its two game modes, and then stores sample parameters for five of the screens. It is
 * one straight pass that opens no screen and keeps no state of its own.
 */
#include "features/social/raid/RaidInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/social/raid/battle/CombatRaidStates.h"
#include "features/social/raid/screens/ObjWorldmapRaid.h"
#include "features/social/raid/screens/PageRaid.h"
#include "features/social/raid/screens/RaidBattleViews.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "features/social/raid/screens/RaidSummon.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installRaid() {
    using engine::ComponentRegistry;
    // Registration goes by C++ type, so a new raid component needs its header included above as
    // well as its own line in this list.
    ComponentRegistry::add<SlotRaidBossHeart>();
    ComponentRegistry::add<UIBossMain_Raid>();
    ComponentRegistry::add<PopupBattleResultRaid>();
    ComponentRegistry::add<ObjWorldmapRaid>();
    ComponentRegistry::add<PageRaid>();
    ComponentRegistry::add<PanelRaidSummon>();
    ComponentRegistry::add<SlotRaidSummonStone>();
    ComponentRegistry::add<PopupRaidLevel>();
    ComponentRegistry::add<PanelRaidRecord>();
    ComponentRegistry::add<SlotRaidRecord>();
    ComponentRegistry::add<PopupRaidRewardInfo>();
    ComponentRegistry::add<PanelRaidSearch>();
    ComponentRegistry::add<PopupRaidSearchRate>();
    ComponentRegistry::add<SlotRaidSearchRate>();
    ComponentRegistry::add<PopupRaidSearchAdv>();
    ComponentRegistry::add<PageRaidSearchResult>();
    ComponentRegistry::add<PopupRaidSummonList>();
    ComponentRegistry::add<SlotRaidSummonList>();
    ComponentRegistry::add<PopupRaidCalculateResult>();
    ComponentRegistry::add<PopupRaidCalculateAllResult>();
    ComponentRegistry::add<PopupRaidAssist>();
    ComponentRegistry::add<SlotRaidAssist>();
    ComponentRegistry::add<PopupRaidSortingOption>();
    ComponentRegistry::add<PopupRaidAssistCheck>();
    ComponentRegistry::add<PopupRaidAssistGuide>();
    ComponentRegistry::add<PopupRaidRank>();
    ComponentRegistry::add<SlotRaidRank>();
    ComponentRegistry::add<PopupRaidLog>();
    ComponentRegistry::add<SlotRaidLog>();
    // The fight's states go to CombatMain and not to the component registry, under the modes
    // RaidReady and Raid.
    installRaidBattle();
    // What a tool opens these screens with when it names them alone.
    auto& samples = UIManager::sampleParams();
    // Each sample is handed over as a lambda that builds the parameter, not as a finished one. The
    // values are fixed placeholders, so a screen whose MakeParam changes its arguments needs its
    // sample here changed too.
    samples.set(UI::Type::Raid, [] { return PageRaid::MakeParam(false); });
    samples.set(UI::Type::BattleResultRaid, [] { return PopupBattleResultRaid::MakeParam(false, false); });
    samples.set(UI::Type::RaidSearchRate, [] { return PopupRaidSearchRate::MakeParam(1); });
    samples.set(UI::Type::RaidSortingOption,
                [] { return PopupRaidSortingOption::MakeParam(PopupRaidAssist::SortType::RemainTime); });
    samples.set(UI::Type::RaidCalculateAllResult, [] { return PopupRaidCalculateAllResult::MakeParam(0, 0, {}); });
}

}  // namespace features
