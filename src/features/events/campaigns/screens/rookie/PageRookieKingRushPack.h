#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One rush pack on the path: its two rewards, its price (store, diamonds or free), its lock and claimed marks,
/// and the arrow to the next pack. A place without a pack fills the short end of a row.
class SlotRookieKingPack : public CustomSlotInterface {
    COMPONENT(SlotRookieKingPack)
public:
    enum class Kind { Store, Diamond, Free, Other };

    VIEW(engine::GameObject, _bottomIcon);
    VIEW(engine::GameObject, _leftIcon);
    VIEW(engine::GameObject, _rightIcon);
    VIEW(engine::Button, _buyBtn);
    VIEW(engine::Image, _item1);
    VIEW(engine::Image, _item2);
    VIEW(engine::GameObject, obj1);
    VIEW(engine::GameObject, obj2);
    VIEW(engine::Label, _objText1);
    VIEW(engine::Label, _objText2);
    VIEW(engine::GameObject, _mask1);
    VIEW(engine::GameObject, _mask2);
    VIEW(engine::GameObject, _check1);
    VIEW(engine::GameObject, _check2);
    VIEW(engine::Label, _item1Count);
    VIEW(engine::GameObject, _this);
    VIEW(engine::GameObject, _dim);
    VIEW(engine::GameObject, _claimedObj);

    /// Raised once a claim has been followed by a fresh pack page: the open page rebuilds in place.
    static inline engine::Event<> Fresh;

    static ParamRef makeParam(const Ref<RookieKingPackItem>& pack, int position, int total, int row);
    static Kind KindOf(const RookieKingPackItem& pack);
    /// The arrow a pack shows toward the next one: 1 right, 2 left, 3 down, 0 none (the last place).
    static int ArrowOf(int order, int position, int total);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Refresh() override;
    void Build();
    void BuildRewardIcons();
    void OnClickBuyBtn();
    void onYes();
    const Ref<RookieKingPackItem>& pack() const { return model; }
    int placeNumber() const { return position; }

private:
    std::string PriceText() const;
    int _order = 0;
    Ref<RookieKingPackItem> model;
    int position = 0, total = 0, row = 0;
};

/// The rush packs of the contest, two to a row winding left to right and back, with the time left before they go.
class PageRookieKingRushPack : public UIBase, public ParamSlotSource<SlotRookieKingPack> {
    COMPONENT(PageRookieKingRushPack)
public:
    static constexpr int PackEvent = 3;
    VIEW(engine::Button, _exitBtn);
    VIEW(engine::Button, _infoBtn);
    VIEW_OPTIONAL(engine::Label, _timeText);
    VIEW(engine::RecyclingList, _scrollRect);
    VIEW(SlotRookieKingPack, _tempSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void OnShopInAppRefresh();
    void OnFresh() { Build(true); }
    void Build(bool refresh);
    void RefreshScroll(bool refresh);
    void UpdateExpireTime();
    /// The places in the order shown: even rows left to right, odd rows right to left, a missing pack as none.
    static std::vector<ParamRef> Layout(const std::vector<Ref<RookieKingPackItem>>& packs);
    const std::vector<ParamRef>& places() const { return _params; }

private:
    static engine::Routine HourlyRefresh(engine::Handle<PageRookieKingRushPack> page);
    std::vector<Ref<RookieKingPackItem>> _packList;
    engine::RoutineHandle _timeRefreshRoutine;
};

}  // namespace features
