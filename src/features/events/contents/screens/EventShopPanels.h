#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/events/framework/data/EventTables.h"
#include "features/events/framework/data/GameEvent.h"
#include "features/shop/screens/content/ContentShop.h"
#include "features/shop/screens/inapp/SlotNewInAppItemGroup.h"
#include "features/shop/screens/token/PopupShopPurchase.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

// ---- package tabs ----

/// The package tab of an event popup: the catalogue's event packages that the running event names, grouped as the
/// catalogue groups them, and the time left in the event's view window. Buying is the catalogue's own.
class PanelEventShopPackage : public UIPanel {
public:
    VIEW(SlotNewPackageGroup, _packageGroupSlot);
    VIEW(engine::GameObject, _eventTr);
    VIEW(engine::Label, _refreshTimeText);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Build(bool isRefresh);
    void ClearList();
    void onTickTimer();
    void onCompleteTimer();
    void AfterRefresh();
    const std::vector<SlotNewPackageGroup*>& groups() const { return _eventList; }

    /// The groups to show of the catalogue's entries, in catalogue order: only visible, buyable event banners the
    /// event names; one group per `group_id` at its first entry's place; a later step of a step-up chain replaces
    /// its group once the step it names was bought as often as it asks (at least once).
    static std::vector<ShopInAppList> GroupEntries(const std::vector<Ref<ShopInAppModel>>& entries,
                                                   const std::function<bool(int)>& listedByEvent);
    int contentId = 0;

protected:
    virtual GameEventType Kind() const = 0;
    /// Reads the event row of `contentId`; false when the tables have none.
    virtual bool ReadRow() = 0;
    virtual bool IsListed(int shopInAppId) const = 0;

private:
    std::unique_ptr<SlotPool<SlotNewPackageGroup>> _eventSlotPool;
    std::vector<SlotNewPackageGroup*> _eventList;
    foundation::RemainTimer _refreshTimer;
    Ref<GameEvent> _event;
    bool _subscribed = false;
};

class PanelSeasonalEventShopPackage : public PanelEventShopPackage {
    COMPONENT(PanelSeasonalEventShopPackage)
protected:
    GameEventType Kind() const override { return GameEventType::SeasonalEvent; }
    bool ReadRow() override;
    bool IsListed(int id) const override { return _eventSeasonalModel && _eventSeasonalModel->isTargetShopInApp(id); }

private:
    Ref<EventSeasonalModel> _eventSeasonalModel;
};

class PanelDungeonEventShopPackage : public PanelEventShopPackage {
    COMPONENT(PanelDungeonEventShopPackage)
protected:
    GameEventType Kind() const override { return GameEventType::DungeonEvent; }
    bool ReadRow() override;
    bool IsListed(int id) const override { return _eventDungeonModel && _eventDungeonModel->isTargetShopInApp(id); }

private:
    Ref<EventDungeonModel> _eventDungeonModel;
};

class PanelShortEventShopPackage : public PanelEventShopPackage {
    COMPONENT(PanelShortEventShopPackage)
protected:
    GameEventType Kind() const override { return GameEventType::ShortEvent; }
    bool ReadRow() override;
    bool IsListed(int id) const override { return _eventShortModel && _eventShortModel->isTargetShopInApp(id); }

private:
    Ref<EventShortModel> _eventShortModel;
};

// ---- token shop goods ----

/// A good of an event's token shop, as the shared content shop draws and buys it: refused for an owned look or
/// ship, a short balance, a reached limit, its closed sale window and an unmet objective, in that order. The
/// window closes over every other look.
class SlotEventShopToken : public SlotContentShop {
protected:
    std::vector<Check> Checks() const override {
        return {Check::Skin, Check::Resource, Check::Count, Check::Window, Check::Objective};
    }
    const char* ObjectiveRefusal() const override { return "SERVER_event_shop_lack_objective_count"; }
    bool IsAlreadyOwned() const override;
    ContentShop::Look StockLookOf() const override;
    std::string ObjectiveText() const override;
    /// The locked text of an unmet objective; {0} is what it asks.
    virtual const char* ObjectiveKey() const { return "EVENT.SEASONAL_SHOP_LIMIT_LEVEL"; }
    /// The kind's purchase confirmation for its row.
    virtual ParamRef ConfirmParam(std::function<void()> buy) const = 0;
    void OpenConfirm() override;
    /// The confirmation's buy: one of the good, without a choice.
    void OnClickBuyItem();
    /// Fills what every event shop row has in common.
    template <class Row>
    void ReadCommon(const Row& row, const Ref<PlayerEventShop>& bought, ContentShopGood& good);
    int _eventId = 0;
};

class SlotSeasonalEventShopToken : public SlotEventShopToken {
    COMPONENT(SlotSeasonalEventShopToken)
public:
    static ParamRef MakeParam(const Ref<EventSeasonalShopModel>& row);

protected:
    bool ReadGood(const UIParam& param, ContentShopGood& good) override;
    BBNumber owned() const override;
    ParamRef ConfirmParam(std::function<void()> buy) const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    void OpenSeveral() override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::EventSeasonalShopBuy; }

private:
    Ref<EventSeasonalShopModel> _shopModel;
    Ref<PlayerEventSeasonal> _playerEventSeasonal;
    Ref<PlayerEventShop> _playerEventSeasonalShop;
};

class SlotDungeonEventShopToken : public SlotEventShopToken {
    COMPONENT(SlotDungeonEventShopToken)
public:
    static ParamRef MakeParam(const Ref<EventDungeonShopModel>& row);
    /// What the player holds of a dungeon shop's cost: the event's two tokens, else the resource.
    static BBNumber GetCostResource(foundation::ResultItemTarget cost);

protected:
    bool ReadGood(const UIParam& param, ContentShopGood& good) override;
    BBNumber owned() const override { return GetCostResource(_good.costType); }
    ParamRef ConfirmParam(std::function<void()> buy) const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    void OpenSeveral() override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::EventDungeonShopBuy; }

private:
    Ref<EventDungeonShopModel> _shopModel;
    Ref<PlayerEventShop> _playerEventDungeonShop;
};

class SlotShortEventShopToken : public SlotEventShopToken {
    COMPONENT(SlotShortEventShopToken)
public:
    static ParamRef MakeParam(const Ref<EventShortShopModel>& row);

protected:
    bool ReadGood(const UIParam& param, ContentShopGood& good) override;
    BBNumber owned() const override;
    const char* ObjectiveKey() const override { return "EVENT.SHORT_SHOP_LIMIT_LEVEL"; }
    /// Every random box asks for a confirmation here.
    Route RouteOf() const override;
    ParamRef ConfirmParam(std::function<void()> buy) const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    void OpenSeveral() override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::EventShortShopBuy; }

private:
    Ref<EventShortShopModel> _shopModel;
    Ref<PlayerEventShop> _playerEventShortShop;
};

// ---- token shop tabs ----

/// The token tab of an event popup: the event's shop rows in table order, the time left in its view window, and a
/// redraw on every purchase and balance change of the event's currency.
class PanelEventShopToken : public UIPanel {
public:
    VIEW(engine::Label, _refreshTimeText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(CustomSlotInterface, _tempSlot);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void BuildScroll(bool refresh);
    void BuildEventTime();
    void onTickTimer();
    void onCompleteTimer();
    void AfterShopBuy();
    void AfterTokenChange();
    int rowCount() const { return _scrollInterface.rowCount(); }
    int contentId = 0;

protected:
    virtual GameEventType Kind() const = 0;
    virtual void ReadRow() = 0;
    virtual std::vector<ParamRef> MakeParams() const = 0;
    virtual foundation::MMKey BoughtKey() const = 0;
    virtual foundation::MMKey BalanceKey() const = 0;
    /// A redraw after a purchase keeps the scroll position unless the tab starts again from the top.
    virtual bool KeepsPosition() const { return true; }
    ContentShopList _scrollInterface;

private:
    foundation::RemainTimer _refreshTimer;
    Ref<GameEvent> _event;
    bool _subscribed = false;
    foundation::MMKey _boughtKey = foundation::MMKey::on_click_back, _balanceKey = foundation::MMKey::on_click_back;
};

class PanelSeasonalEventShopToken : public PanelEventShopToken {
    COMPONENT(PanelSeasonalEventShopToken)
protected:
    GameEventType Kind() const override { return GameEventType::SeasonalEvent; }
    void ReadRow() override;
    std::vector<ParamRef> MakeParams() const override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::EventSeasonalShopBuy; }
    foundation::MMKey BalanceKey() const override { return foundation::MMKey::ChangeSeasonalToken; }

private:
    Ref<EventSeasonalModel> _eventSeasonalModel;
};

class PanelDungeonEventShopToken : public PanelEventShopToken {
    COMPONENT(PanelDungeonEventShopToken)
protected:
    GameEventType Kind() const override { return GameEventType::DungeonEvent; }
    void ReadRow() override;
    std::vector<ParamRef> MakeParams() const override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::EventDungeonShopBuy; }
    foundation::MMKey BalanceKey() const override { return foundation::MMKey::ChangeDungeonToken; }

private:
    Ref<EventDungeonModel> _eventDungeonModel;
};

/// The short event's shop has a cash tab and, for a mining event, a token tab; each lists the rows paid in its
/// currency and starts again from its first row whenever it is drawn.
class PanelShortEventShopToken : public PanelEventShopToken {
    COMPONENT(PanelShortEventShopToken)
public:
    VIEW(engine::Toggle, _cashToggle);
    VIEW(engine::Toggle, _tokenToggle);
    VIEW(engine::GameObject, _toggleGroup);

    void OnCreate() override;
    void OnActivate() override;
    void BuildToggle();
    void onChangeCashToggle(bool isOn);
    void onChangeTokenToggle(bool isOn);
    bool isCash() const { return _is_cash; }

protected:
    GameEventType Kind() const override { return GameEventType::ShortEvent; }
    void ReadRow() override;
    std::vector<ParamRef> MakeParams() const override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::EventShortShopBuy; }
    foundation::MMKey BalanceKey() const override { return foundation::MMKey::ChangeShortToken; }
    bool KeepsPosition() const override { return false; }

private:
    Ref<EventShortModel> _eventShortModel;
    bool _is_cash = true;
};

// ---- the short event's trades ----

/// One trade of a short event's trading floor: a reward for short tokens, once per event, from its floor on.
class SlotShortEventShopTokenTrading : public CustomSlotInterface {
    COMPONENT(SlotShortEventShopTokenTrading)
public:
    VIEW(engine::Label, _nameText);
    VIEW(SlotResultRewardBtn, _slotReward);
    VIEW(engine::CostButton, _tradeBtn);
    VIEW(engine::Label, _costText);
    VIEW(UITypeSetting, _statusType);

    static ParamRef MakeParam(int id, int floor, int idx, bool isLocked);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildInfo();
    void OnClickTradeBtn();
    void AfterTrade(const std::vector<foundation::ResultItemRef>& lines);
    bool isTraded() const;
    int status() const { return _status; }

private:
    int _id = 0, _floor = 0, _idx = 0;
    bool _isLocked = false;
    int _status = 0;
    Ref<PlayerEventShort> _playerEventShort;
    Ref<PlayerEventShortTrading> _playerEventShortTrading;
    Ref<EventShortMiniGameTradingModel> _tradingModel;
};

}  // namespace features
