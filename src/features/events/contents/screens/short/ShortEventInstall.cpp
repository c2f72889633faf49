/*
 * Registers the components of the short event, from the popup and its game tab to the three games
 * and the reward, rate and sticker parts, with the component registry. It then gives three of the
 * popups sample parameters. These are stored as functions, so they read the event's data when they
 * are called, not at installation.
 */
#include "engine/scene/ComponentRegistry.h"
#include "features/events/contents/screens/short/PopupShortEvent.h"
#include "features/events/contents/screens/short/ShortEventBingo.h"
#include "features/events/contents/screens/short/ShortEventMining.h"
#include "features/events/contents/screens/short/ShortEventRewards.h"
#include "features/events/contents/screens/short/ShortEventTrading.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installShortEvents() {
    engine::ComponentRegistry::add<PopupShortEvent>();
    engine::ComponentRegistry::add<PanelShortEventMiniGame>();
    engine::ComponentRegistry::add<ObjEventShortMiniGame>();
    engine::ComponentRegistry::add<SlotShortEventMiniGameMining>();
    engine::ComponentRegistry::add<ObjShortEventBingo>();
    engine::ComponentRegistry::add<SlotShortEventMiniGameBingo>();
    engine::ComponentRegistry::add<SlotShortEventMiniGameTradingStage>();
    engine::ComponentRegistry::add<SlotShortEventMiniGameTrading>();
    engine::ComponentRegistry::add<SlotShortEventFloorReward>();
    engine::ComponentRegistry::add<PopupShortEventFloorReward>();
    engine::ComponentRegistry::add<SlotShortEventMiniGameRewardRate>();
    engine::ComponentRegistry::add<PopupShortEventMiniGameRewardRate>();
    engine::ComponentRegistry::add<SlotMinigameRate>();
    engine::ComponentRegistry::add<PopupMinigameRate>();
    engine::ComponentRegistry::add<SlotShortEventSticker>();

    using Type = UI::Type;
    auto& samples = UIManager::sampleParams();
    // Falls back to floor 1 when there is no record or its floor is 0, since floors count from 1.
    auto floor = [] {
        auto state = EventDataSet::_playerEventShort;
        return state && state->floor > 0 ? state->floor : 1;
    };
    samples.set(Type::ShortEventFloorReward, [floor] { return PopupShortEventFloorReward::MakeParam(floor()); });
    samples.set(Type::ShortEventMiniGameRewardRate, [floor] {
        // Without a running event the sample uses content id 1, so it can still be made.
        auto row = EventDataSet::getNowShortModel();
        return PopupShortEventMiniGameRewardRate::MakeParam(row ? row->mini_game_content_id : 1, floor());
    });
    samples.set(Type::EventMiniGameRate, [] { return PopupMinigameRate::MakeParam(MiniGameType::Roulette, 1); });
}

}  // namespace features
