#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/companions/screens/familiar/FamiliarWidgets.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One floor in the guild war's list: its number, and whether it is locked, playable or the one shown.
class SlotGVGFloor : public CustomSlotInterface {
    COMPONENT(SlotGVGFloor)
public:
    enum Look { Locked = 0, Playable = 1, Selected = 2 };
    VIEW(engine::Label, _floorText);
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _type);
    using ClickCb = std::function<void(int idx, int floor)>;

    static ParamRef MakeParam(int floor, ClickCb clickCb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override;
    void BuildFloor();
    void BuildType();
    void OnClickThisBtn();
    int floor() const { return _floor; }

private:
    int _floor = 0;
    ClickCb _clickCb;
};

/// The guild war's floors: the floor chosen with its boss, record and rewards, the tickets with their countdown and
/// purchase, the party, the fight and the sweep of a cleared floor, and the ways to the shop, the pass and the
/// reward overview. A content page of the world map.
class PageGVG : public PageWorldmapContents {
    COMPONENT(PageGVG)
public:
    VIEW(engine::Button, _formationBtn);
    VIEW_OPTIONAL(ObjFamiliarButton, _familiarBtn);
    VIEW(engine::Button, _homeBtn);
    VIEW(engine::Label, _clearLevelText);
    VIEW(engine::Label, _clearDamageText);
    VIEW(SlotResultRewardBtn, _firstClearCashReward);
    VIEW(SlotResultRewardBtn, _firstClearEssenceReward);
    VIEW(engine::GameObject, _firstClearCashGetObj);
    VIEW(engine::GameObject, _firstClearEssenceGetObj);
    VIEW(engine::Button, _shopBtn);
    VIEW(engine::Button, _passBtn);
    VIEW(engine::Button, _rewardInfoBtn);
    VIEW(engine::GameObject, _reddot);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotGVGFloor, _tempSlot);
    VIEW(engine::Label, _ticketText);
    VIEW(engine::Label, _ticketTimeText);
    VIEW(engine::Button, _ticketBuyBtn);
    VIEW(engine::SkeletonGraphic, _bossSD);
    VIEW(SlotResultRewardBtn, _tokenReward);
    VIEW(UIButtonUtil, _battleBtn);
    VIEW(UIButtonUtil, _sweepBtn);
    VIEW(engine::Button, _closeBtn);

    static Ref<GVGFloorModel> FloorModelOf(int floor) { return GVGDataSet::GetFloorModel(floor); }
    Ref<GVGFloorModel> FloorModel() const { return GVGDataSet::GetFloorModel(_currentFloor); }
    static Ref<::features::PlayerGVG> PlayerGVG() { return GVGDataSet::PlayerGVG(); }
    Ref<PlayerGVGFloor> PlayerFloor() const { return GVGDataSet::GetPlayerFloor(_currentFloor); }
    static Ref<::features::Party> Party() { return PartyDataSet::GetParty(PartyType::GVG); }
    /// The floor the page opens on: the highest cleared, capped by the last floor, at least 1.
    static int StartFloor();

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void OnClickStartBtn() override;
    /// Everything the page shows, from the war's data, on the highest cleared floor.
    void Build();
    void BuildPlayerFloor();
    void BuildFloorScroll(bool refresh);
    void BuildTicket();
    void OnTickTicketTimer();
    void OnCompleteTicketTimer();
    void BuildCurrentFloorInfo();
    void BuildRedDot();
    /// Marks the floor shown in the list.
    void MarkCurrentFloor();
    void OnClickFloorSlot(int idx, int floor);
    void OnClickFormationBtn();
    void OnClickShopBtn();
    void OnClickPassBtn();
    void OnClickRewardInfoBtn();
    void OnClickTicketBuyBtn();
    void BuyTicketLogic(int count);
    void AfterBuyTicket(const foundation::ResultItemRef& line);
    /// After a failed purchase or sweep, once the tickets are the servers' again: the popup (opened on counts that
    /// are past) closes and the page draws them.
    void AfterFailedPayment();
    void OnClickSweepBtn();
    void Sweep(int count);
    void AfterSweep(const std::vector<foundation::ResultItemRef>& lines);
    int currentFloor() const { return _currentFloor; }
    int selectedIdx() const { return _selectedIdx; }

private:
    void BattleStart();
    void AfterStart();
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
    PooledSlots<SlotGVGFloor> _scrollInterface;
    std::vector<ParamRef> _floorParams;
    foundation::RemainTimer _ticketTimer;
    int _currentFloor = 1;
    int _selectedIdx = -1;
    bool _subscribed = false;
};

/// The kinds of reward a guild war floor gives: tokens, premium currency and essence.
class PopupGVGRewardList : public UIBase {
    COMPONENT(PopupGVGRewardList)
public:
    VIEW(SlotResultRewardBtn, _tokenBtn);
    VIEW(SlotResultRewardBtn, _cashBtn);
    VIEW(SlotResultRewardBtn, _essenceBtn);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
};

/// The guild war's button on the world map: shown while the war runs, gated by the fly island's unlock, with the
/// tickets; it asks for the war's page and opens the floors.
class ObjWorldmapGVG : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapGVG)
public:
    void OnCreate() override;
    void OnActivate() override;
    void BuildInfo() override;
    void BuildTicket() override;
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
    bool IsUnlock() override;
    /// Whether the war's window is open at the server's now: after its start (strictly) and until its end.
    static bool IsInWindow();
    static void AfterPage();
};

/// "tickets / cap" with digit grouping.
std::string GVGTicketText();

}  // namespace features
