/*
 * Registers the arena's screens, slots and panels as components, then has the battle side register
 * its own component and states, and ends with sample parameters for three arena screens. The
 * samples are stored as functions, so the arena data they need is read when a tool opens the
 * screen and not at installation.
 */
#include "features/social/arena/ArenaInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/social/arena/battle/CombatArenaStates.h"
#include "features/social/arena/screens/ArenaLineup.h"
#include "features/social/arena/screens/ArenaPanels.h"
#include "features/social/arena/screens/ArenaSeasonPopups.h"
#include "features/social/arena/screens/ObjWorldmapArena.h"
#include "features/social/arena/screens/PageArena.h"
#include "features/social/arena/screens/PopupBattleResultArena.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installArena() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<ArenaSkipAnim>();
    ComponentRegistry::add<PageArena>();
    ComponentRegistry::add<SlotArenaSeed>();
    ComponentRegistry::add<PanelArenaSeed>();
    ComponentRegistry::add<SlotArenaRecord>();
    // A type nested in SlotArenaRecord is a component of its own and needs its own entry;
    // registering the outer slot doesn't cover it. The same goes for SlotStatistic further down.
    ComponentRegistry::add<SlotArenaRecord::RecordUIData>();
    ComponentRegistry::add<PanelArenaRecord>();
    ComponentRegistry::add<SlotArenaRanking>();
    ComponentRegistry::add<PanelArenaRanking>();
    ComponentRegistry::add<SlotArenaBattleInfo>();
    ComponentRegistry::add<PopupArenaBattleInfo>();
    ComponentRegistry::add<SlotArenaUnit>();
    ComponentRegistry::add<PopupArenaBattleStatistic::SlotStatistic>();
    ComponentRegistry::add<PopupArenaBattleStatistic>();
    ComponentRegistry::add<PopupBattleResultArena>();
    ComponentRegistry::add<PopupArenaSeasonChampion>();
    ComponentRegistry::add<PopupArenaSeasonReward>();
    ComponentRegistry::add<SlotLeagueRewardInfo>();
    ComponentRegistry::add<PopupArenaSeasonRewardInfo>();
    ComponentRegistry::add<PopupArenaTierChange>();
    ComponentRegistry::add<PopupToastInfoArenaAbility>();
    ComponentRegistry::add<ObjWorldmapArena>();
    // Adds the lounge component and the ArenaReady and Arena states. Without this call the screens
    // would be registered, but this function would leave the battle without its two arena modes.
    installArenaBattle();
    // What a tool opens these screens with when it names them alone.
    auto& samples = UIManager::sampleParams();
    // The sample shows the result as a win, since makeParam takes the same win flag that
    // CombatArenaState::ArenaResult passes.
    samples.set(UI::Type::BattleResultArena, [] { return UIBattleResultBase::makeParam(true); });
    samples.set(UI::Type::ArenaBattleStatistic, [] { return PopupArenaBattleStatistic::MakeParam(true); });
    samples.set(UI::Type::ArenaBattleInfo,
                [] { return PopupArenaBattleInfo::MakeParam(ArenaDataSet::GetTargetInfo(1), ""); });
}

}  // namespace features
