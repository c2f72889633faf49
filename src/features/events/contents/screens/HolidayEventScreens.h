#pragma once
#include <functional>
#include <string>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/shop/screens/content/ContentShop.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// The head of the holiday shop: the holiday token's name and story, today's points against the day's allowance,
/// the holiday's dates and its banner.
class SlotHolidayEvent : public engine::Component {
    COMPONENT(SlotHolidayEvent)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _pointText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _periodText);
    VIEW(engine::Image, _bannerImg);

    void OnActivate(int holidayId);
    void OnDeactivate();
    /// "start(UTC + 9)~end(UTC + 9)": the dates of the two server times as the clock reads at UTC + 9.
    static std::string PeriodText(int64_t startAt, int64_t endAt);

private:
    Ref<HolidayEventModel> _model;
    std::string _bannerUrl;
};

/// One item of the holiday's point shop: refused for too few points, then for a reached limit.
class SlotHolidayEventShop : public SlotContentShop {
    COMPONENT(SlotHolidayEventShop)
public:
    static ParamRef MakeParam(const Ref<HolidayEventShopModel>& row);

protected:
    bool ReadGood(const UIParam& param, ContentShopGood& good) override;
    std::vector<Check> Checks() const override { return {Check::Resource, Check::Count}; }
    bool IsAlreadyOwned() const override { return false; }
    ContentShop::Look StockLookOf() const override {
        return _good.soldOut() ? ContentShop::SoldOut : ContentShop::OnSale;
    }
    /// A pick box is chosen and bought one at a time; everything else goes through the buy-several popup.
    Route RouteOf() const override;
    BBNumber owned() const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    void OpenSeveral() override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::HolidayEventShopBuy; }

private:
    Ref<HolidayEventShopModel> _shopModel;
    Ref<PlayerHolidayEvent> _playerHolidayEvent;
    Ref<PlayerHolidayEventShop> _playerHolidayEventShop;
};

/// The holiday's point shop: its token balance, the head, the time left and the items.
class PageHolidayEventShop : public UIBase {
    COMPONENT(PageHolidayEventShop)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _timeText);
    VIEW(UIObjEnum, _enumObj);
    VIEW(SlotHolidayEvent, _slotHolidayEvent);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotHolidayEventShop, _tempSlot);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void AfterShopBuy();
    void AfterPointChange();
    int rowCount() const { return _scrollInterface.rowCount(); }

private:
    void BuildPlayer();
    void BuildList(bool refresh);
    void BuildTime();
    std::vector<ParamRef> MakeParams() const;
    ContentShopList _scrollInterface;
    Ref<HolidayEventModel> _holidayEventModel;
    Ref<PlayerHolidayEvent> _playerHolidayEvent;
    foundation::RemainTimer _eventTimer;
    bool _subscribed = false;
};

/// The holiday's package: what it holds, a way to the shop, and the server told that it was seen on every close.
class PopupEventInAppPackage : public UIBase {
    COMPONENT(PopupEventInAppPackage)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _desc1Text);
    VIEW(engine::Label, _desc2Text);
    VIEW(engine::Image, _iconImg);
    VIEW(engine::Image, _bannerImage);
    VIEW(engine::Button, _shopBtn);
    VIEW(engine::Button, _closeBtn);

    /// {"holidayEventId", "shopCb"}: the shop callback may be empty, and the shop button then opens the shop.
    static ParamRef MakeParam(int holidayEventId, std::function<void()> shopCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnClickShopBtn();
    int holidayEventId() const { return _holidayEventModel ? _holidayEventModel->id : _holidayEventId; }

private:
    std::function<void()> _shopCb;
    Ref<HolidayEventModel> _holidayEventModel;
    int _holidayEventId = 0;
};

}  // namespace features
