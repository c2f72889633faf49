/*
 * Hooks the event contents into the engine in one call. It first adds the component classes to the
 * engine's registry, then lets the dungeon battle and the short events install themselves, and
 * last gives UIManager a table of functions that make sample params for single popups. Those
 * functions are stored, not run, so the event data they read is looked up when a sample is asked
 * for.
 */
#include "features/events/contents/ContentsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/events/contents/battle/CombatEventDungeonStates.h"
#include "features/events/contents/screens/EventBonusPopups.h"
#include "features/events/contents/screens/EventMissionPanels.h"
#include "features/events/contents/screens/EventShopPanels.h"
#include "features/events/contents/screens/HolidayEventScreens.h"
#include "features/events/contents/screens/MiniGameRewardPopups.h"
#include "features/events/contents/screens/PageEvent.h"
#include "features/events/contents/screens/PageEventDungeon.h"
#include "features/events/contents/screens/PopupDungeonEvent.h"
#include "features/events/contents/screens/PopupSeasonalEvent.h"
#include "features/events/contents/screens/SeasonalEventRanking.h"
#include "features/events/contents/screens/SlotMiniGameRouletteReward.h"
#include "features/events/contents/screens/minigame/MiniGamePanels.h"
#include "features/events/contents/screens/minigame/MiniGameStarMachineOven.h"
#include "features/events/contents/screens/minigame/MiniGameWheels.h"
#include "features/events/contents/screens/minigame/SlotMiniGameBlueMarble.h"
#include "features/events/contents/screens/short/PopupShortEvent.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/screens/SlotEventBanner.h"
#include "foundation/ui/UIManager.h"

namespace features {

// The function takes no input, returns nothing and reports no failure. The adds are independent
// statements that pass nothing to each other.
void installEventContents() {
    engine::ComponentRegistry::add<PageEvent>();
    engine::ComponentRegistry::add<UIStageMainEventBanner>();
    engine::ComponentRegistry::add<SlotEventBanner>();
    engine::ComponentRegistry::add<SlotMiniGameRouletteReward>();
    engine::ComponentRegistry::add<SlotMiniGameMooncakeReward>();
    engine::ComponentRegistry::add<SlotMiniGameRoulette>();
    engine::ComponentRegistry::add<SlotMiniGameMooncake>();
    engine::ComponentRegistry::add<SlotMiniGameStarMachine>();
    engine::ComponentRegistry::add<SlotMiniGameOven>();
    engine::ComponentRegistry::add<SlotMiniGameBlueMarbleSpace>();
    engine::ComponentRegistry::add<SlotMiniGameBlueMarble>();
    engine::ComponentRegistry::add<SlotMiniGameMission>();
    engine::ComponentRegistry::add<PanelSeasonalEventMiniGame>();
    engine::ComponentRegistry::add<PanelDungeonEventMiniGame>();
    engine::ComponentRegistry::add<ObjWorldmapEventDungeon>();
    engine::ComponentRegistry::add<PageEventDungeon>();
    engine::ComponentRegistry::add<SlotEventDungeonBattleStage>();
    engine::ComponentRegistry::add<SlotEventGrowthDiary>();
    engine::ComponentRegistry::add<PopupEventDungeonHeroBonus>();
    engine::ComponentRegistry::add<PopupMultiPayEventDungeon>();
    // This popup is defined beside the dungeon's battle states, but its component is added here:
    // installEventDungeonBattle registers battle states only. A new component in that file
    // therefore needs its own line in this list.
    engine::ComponentRegistry::add<PopupBattleResultEventDungeon>();
    engine::ComponentRegistry::add<SlotEventBoost>();
    engine::ComponentRegistry::add<PopupEventBoost>();
    engine::ComponentRegistry::add<PopupEventGrowthDiary>();
    engine::ComponentRegistry::add<PopupHotTime>();
    engine::ComponentRegistry::add<PopupDungeonEvent>();
    engine::ComponentRegistry::add<PanelSeasonalEventShopPackage>();
    engine::ComponentRegistry::add<PanelDungeonEventShopPackage>();
    engine::ComponentRegistry::add<PanelShortEventShopPackage>();
    engine::ComponentRegistry::add<SlotSeasonalEventShopToken>();
    engine::ComponentRegistry::add<SlotDungeonEventShopToken>();
    engine::ComponentRegistry::add<SlotShortEventShopToken>();
    engine::ComponentRegistry::add<PanelSeasonalEventShopToken>();
    engine::ComponentRegistry::add<PanelDungeonEventShopToken>();
    engine::ComponentRegistry::add<PanelShortEventShopToken>();
    engine::ComponentRegistry::add<SlotShortEventShopTokenTrading>();
    engine::ComponentRegistry::add<SlotHolidayEvent>();
    engine::ComponentRegistry::add<SlotHolidayEventShop>();
    engine::ComponentRegistry::add<PageHolidayEventShop>();
    engine::ComponentRegistry::add<PopupEventInAppPackage>();
    engine::ComponentRegistry::add<SlotEventMiniGameReward>();
    engine::ComponentRegistry::add<PopupEventMiniGameReward>();
    engine::ComponentRegistry::add<PopupToastInfoBlueMarbleReward>();
    engine::ComponentRegistry::add<PopupToastInfoMiniGame>();
    engine::ComponentRegistry::add<SlotEventRanking>();
    engine::ComponentRegistry::add<PopupSeasonalEventRanking>();
    engine::ComponentRegistry::add<PopupToastInfoEventRankingInfo>();
    engine::ComponentRegistry::add<PopupSeasonalEventReward>();
    engine::ComponentRegistry::add<SlotEventAchieveRewardPoint>();
    engine::ComponentRegistry::add<SlotEventAchieveReward>();
    engine::ComponentRegistry::add<SlotEventMission>();
    engine::ComponentRegistry::add<PanelSeasonalEventMission>();
    engine::ComponentRegistry::add<PanelDungeonEventMission>();
    engine::ComponentRegistry::add<SlotShortEventMission>();
    engine::ComponentRegistry::add<PanelShortEventMission>();
    engine::ComponentRegistry::add<PopupSeasonalEvent>();
    // These two calls cover what the list above does not. The first ties the ready and the fight
    // state to their game modes in CombatMain.
    installEventDungeonBattle();
    installShortEvents();

    using Type = UI::Type;
    // The reference matters: with a plain auto the entries below would go into a local copy and be
    // lost at the end of the function.
    auto& samples = UIManager::sampleParams();
    // A win on floor 1, so the popup takes its win branch and fills its slots from whatever
    // EventDataSet::RewardList() holds at that time.
    samples.set(Type::BattleResultEventDungeon, [] { return PopupBattleResultEventDungeon::makeParam(true, 1); });
    // The param follows the event data: it carries the answer of IsEventView for the seasonal
    // event, so two calls at different times can give different samples.
    samples.set(Type::EventGrowthDiary, [] {
        return PopupEventGrowthDiary::MakeParam(EventDataSet::IsEventView(GameEventType::SeasonalEvent));
    });
    // Without a holiday event the content id falls back to 1, so a param can be made while no such
    // event is found.
    samples.set(Type::HolidayEventPackage, [] {
        auto event = EventDataSet::GetEventByType(GameEventType::HolidayEvent);
        return PopupEventInAppPackage::MakeParam(event ? event->content_id : 1, nullptr);
    });
    // Game type and mission id are taken from the same row so that they belong together. Without a
    // row both fall back at once, to Roulette and 1. The cast is there because this MakeParam is
    // given the type as a number, while the toast's sample below passes the enum itself.
    samples.set(Type::EventMiniGameReward, [] {
        auto row = EventDataSet::getNowSeasonalModel();
        return PopupEventMiniGameReward::MakeParam(static_cast<int>(row ? row->miniGameType : MiniGameType::Roulette),
                                                   row ? row->mini_game_mission_id : 1);
    });
    // This sample and the three after it use fixed values and do not touch the event data.
    samples.set(Type::PopupToastInfoMiniGame, [] { return PopupToastInfoMiniGame::MakeParam(MiniGameType::Oven, 2); });
    samples.set(Type::PopupToastInfoBlueMarbleReward, [] { return PopupToastInfoBlueMarbleReward::MakeParam(4); });
    samples.set(Type::EventRankingToastInfo, [] { return PopupToastInfoEventRankingInfo::MakeParam(true); });
    samples.set(Type::PopupSesonalEventRankingRewardInfo, [] { return PopupSeasonalEventReward::MakeParam(true); });
    samples.set(Type::PopupMultiPayEventDungeon, [] { return PopupMultiPayEventDungeon::MakeParam(nullptr); });
    // Two fallbacks work one after the other. Without a player state dungeon 1 is asked for, and
    // the floor is 1 in either case. If that floor is not found, the heroes 2 and 5 stand in. So a
    // state naming dungeon 7 whose floor 1 is missing gives {2, 5}, while a floor that exists with
    // an empty list gives the empty list. The vector type is written out because a bare braced
    // list cannot be an operand of the conditional.
    samples.set(Type::PopupEventDungeonHeroBonus, [] {
        auto state = EventDataSet::_playerEventDungeon;
        auto floor = EventDataSet::GetDungeonFloorModel(state ? state->contents_id : 1, 1);
        return PopupEventDungeonHeroBonus::MakeParam(floor ? floor->bonusHeroList : std::vector<int>{2, 5});
    });
}

}  // namespace features
