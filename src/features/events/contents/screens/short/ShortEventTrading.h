#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/events/contents/screens/EventShopPanels.h"
#include "features/events/contents/screens/short/PopupShortEvent.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/MM.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One floor of the trading game: its number, its lock, and its three trades.
class SlotShortEventMiniGameTradingStage : public CustomSlotInterface {
    COMPONENT(SlotShortEventMiniGameTradingStage)
public:
    VIEW(engine::Label, _floorText);
    VIEW(SlotShortEventShopTokenTrading, _slotShortEventShopTokenTrading1);
    VIEW(SlotShortEventShopTokenTrading, _slotShortEventShopTokenTrading2);
    VIEW(SlotShortEventShopTokenTrading, _slotShortEventShopTokenTrading3);
    /// 1 while the floor is locked, 0 once reached.
    VIEW(UITypeSetting, _unlockTypeSetting);

    /// {"id", "floor"}.
    static ParamRef MakeParam(int id, int floor);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    int floor() const { return _floor; }

private:
    int _id = 0, _floor = 0;
};

/// The trading game: the floors from the first to nine beyond the player's, the next special trade still open,
/// and a jump to the player's floor.
class SlotShortEventMiniGameTrading : public SlotShortEventMiniGame,
                                      public ParamSlotSource<SlotShortEventMiniGameTradingStage> {
    COMPONENT(SlotShortEventMiniGameTrading)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotShortEventMiniGameTradingStage, _tempSlot);
    VIEW(engine::Image, _nextSpecialRewardIcon);
    VIEW(UITypeSetting, _nextSpecialRewardSetting);
    VIEW(UIButtonUtil, _nextSpecialRewardBtn);
    VIEW(engine::Label, _floorText);
    VIEW(engine::Button, _jumpToLatestBtn);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Build(const foundation::MM::Args& args);
    void OnClickNextSpecialReward();
    void OnClickJumpToLatest();

    /// What a search of the special trades met, floor by floor and place by place until the first special trade
    /// not yet traded or a missing trade: that trade (null when a missing trade came first), the last trade looked
    /// at, and the last special trade looked at.
    struct SpecialSearch {
        Ref<EventShortMiniGameTradingModel> found, lastLooked, lastSpecial;
    };
    static SpecialSearch SearchSpecials(int contentId, int shortId);
    /// The first special trade not yet traded; null when the search meets a missing trade first.
    static Ref<EventShortMiniGameTradingModel> FindNextSpecial(int contentId, int shortId);
    /// The floors the list shows for a player on `floor`: from the first, up to nine beyond, stopping at the first
    /// floor without trades.
    static std::vector<int> ListFloors(int contentId, int floor);
    /// The floor the header names: the player's, or the one before when that floor has no trades.
    static int HeaderFloor(int contentId, int floor);
    /// What the next special trade's button opens for its reward: the skin, the odds of a random box, or the
    /// reward's info for every other kind.
    static std::pair<UI::Type, ParamRef> RewardScreenOf(foundation::ResultItem::Target target, int id);
    const std::vector<int>& floors() const { return _floors; }
    bool hasNextSpecial() const { return _nextSpecialRewardIcon->gameObject().activeSelf(); }
    /// The trade the last search looked at last (the one found, when one was).
    const Ref<EventShortMiniGameTradingModel>& nextSpecialTradingModel() const { return _nextSpecialTradingModel; }

private:
    void BuildAll() { Build({}); }
    void SearchNextSpecial();
    std::vector<int> _floors;
    Ref<EventShortMiniGameTradingModel> _nextSpecialTradingModel;
    bool _subscribed = false;
};

}  // namespace features
