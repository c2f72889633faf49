#pragma once
#include <functional>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/contents/towers/data/TowerTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// One floor of the sky tower's reward list.
class SlotTowerRewardList : public CustomSlotInterface {
    COMPONENT(SlotTowerRewardList)
public:
    VIEW(engine::Label, _floorText);
    VIEW(SlotResultRewardBtn, _slotReward);
    static ParamRef MakeParam(const Ref<TowerModel>& towerModel);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
};

/// Every sky-tower floor with its clear reward, opened at the player's floor.
class PopupTowerRewardList : public UIBase, public ParamSlotSource<SlotTowerRewardList> {
    COMPONENT(PopupTowerRewardList)
public:
    static constexpr int PooledRows = 10;
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotTowerRewardList, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildScroll();
};

/// The sky tower's new season: the floor before and after the change; confirming lists the rewards of the floors
/// below the new one.
class PopupTowerSeasonReward : public UIBase {
    COMPONENT(PopupTowerSeasonReward)
public:
    VIEW(engine::Label, _beforeFloorText);
    VIEW(engine::Label, _currentFloorText);
    VIEW(engine::Button, _confimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickConfirmBtn();
};

/// Asks before the infinite tower goes on to a floor that costs a ticket: the tickets held and the free tries left.
class PopupTowerInfiniteNextLv : public UIBase {
    COMPONENT(PopupTowerInfiniteNextLv)
public:
    VIEW(UIObjEnum, _ticketEnum);
    VIEW(engine::Button, _yesBtn);
    VIEW(engine::Button, _noBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Label, _tryCountText);
    using Action = std::function<void()>;
    static ParamRef makeParam(Action yesCb, Action noCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void onClickYesBtn();
    void Build();

private:
    Action _yesCb, _noCb;
};

/// The name of the current infinite season's tower; the endless tower's own name without a season.
std::string TowerInfiniteName();

/// The text "{left}/{allowance}" of the infinite tower's free tries.
std::string TowerInfiniteTryText();

}  // namespace features
