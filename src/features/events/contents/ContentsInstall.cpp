#include "features/events/contents/ContentsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/events/contents/battle/CombatEventDungeonStates.h"
#include "features/events/contents/screens/EventBonusPopups.h"
#include "features/events/contents/screens/EventShopPanels.h"
#include "features/events/contents/screens/HolidayEventScreens.h"
#include "features/events/contents/screens/PageEvent.h"
#include "features/events/contents/screens/PageEventDungeon.h"
#include "features/events/contents/screens/PopupDungeonEvent.h"
#include "features/events/contents/screens/SlotMiniGameRouletteReward.h"
#include "features/events/contents/screens/short/PopupShortEvent.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/screens/SlotEventBanner.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installEventContents() {
    engine::ComponentRegistry::add<PageEvent>();
    engine::ComponentRegistry::add<UIStageMainEventBanner>();
    engine::ComponentRegistry::add<SlotEventBanner>();
    engine::ComponentRegistry::add<SlotMiniGameRouletteReward>();
    engine::ComponentRegistry::add<ObjWorldmapEventDungeon>();
    engine::ComponentRegistry::add<PageEventDungeon>();
    engine::ComponentRegistry::add<SlotEventDungeonBattleStage>();
    engine::ComponentRegistry::add<SlotEventGrowthDiary>();
    engine::ComponentRegistry::add<PopupEventDungeonHeroBonus>();
    engine::ComponentRegistry::add<PopupMultiPayEventDungeon>();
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
    installEventDungeonBattle();
    installShortEvents();

    using Type = UI::Type;
    auto& samples = UIManager::sampleParams();
    samples.set(Type::BattleResultEventDungeon, [] { return PopupBattleResultEventDungeon::makeParam(true, 1); });
    samples.set(Type::EventGrowthDiary, [] {
        return PopupEventGrowthDiary::MakeParam(EventDataSet::IsEventView(GameEventType::SeasonalEvent));
    });
    samples.set(Type::HolidayEventPackage, [] {
        auto event = EventDataSet::GetEventByType(GameEventType::HolidayEvent);
        return PopupEventInAppPackage::MakeParam(event ? event->content_id : 1, nullptr);
    });
    samples.set(Type::PopupMultiPayEventDungeon, [] { return PopupMultiPayEventDungeon::MakeParam(1); });
    samples.set(Type::PopupEventDungeonHeroBonus, [] {
        auto state = EventDataSet::_playerEventDungeon;
        auto floor = EventDataSet::GetDungeonFloorModel(state ? state->contents_id : 1, 1);
        return PopupEventDungeonHeroBonus::MakeParam(floor ? floor->bonusHeroList : std::vector<int>{2, 5});
    });
}

}  // namespace features
