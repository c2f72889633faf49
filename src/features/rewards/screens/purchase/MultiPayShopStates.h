#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/rewards/screens/purchase/PopupMultiPayItem.h"
#include "features/shop/data/ShopTables.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/MM.h"

namespace features {

/// The count rules of the shops that sell several units in one request. Every total is computed wide, so a huge
/// balance or price cannot overflow.
struct MultiPayLimits {
    static constexpr int Cap = PopupMultiPayItem::SLIDER_MAX_VALUE;
    /// Whole units the balance pays, saturating at the int range; 0 when the unit costs nothing.
    static int Affordable(const BBNumber& owned, const BBNumber& unitCost);
    /// A token-shop row: a limited row is bounded by what is left of it, an unlimited one by a cap (10 for random
    /// boxes other than resource boxes). Nothing raises it to 1.
    static int Token(bool limitedRow, int remain, int affordable, bool randomBox);
    /// An event shop row: what is left of the limit, what the balance pays (0 for a free row) and the cap. It may be
    /// 0 or below.
    static int Limited(int64_t maxBuy, int64_t bought, int64_t owned, int64_t unitCost);
};

/// What a shop state sells in this opening, read from its content's rows when it opens.
struct MultiPayOffer {
    std::string title;
    foundation::ResultItemTarget rewardTarget = foundation::ResultItemTarget::None;
    int rewardId = 0;
    BBNumber rewardAmount;
    foundation::ResultItemTarget costTarget = foundation::ResultItemTarget::None;
    /// The cost widget's id and the price text's id.
    int costIconId = 0, priceId = 0;
    int64_t unitCost = 0;
    int maxCount = 0;
};

/// The shape every shop state shares: the reward slot, the slider bounded by the shop's rule, the balance, the
/// price and the lack test. A state reads its rows, says what the player holds and sends its purchase.
class PopupMultiPayItemShopState : public PopupMultiPayItemState {
public:
    using PopupMultiPayItemState::PopupMultiPayItemState;
    void OnBegin(const ParamRef& param) override;
    void BuildResultItem() override;
    void BuildSlider() override;
    void BuildEnum() override;
    void BuildCost() override;
    void OnClickBuy() override;
    const MultiPayOffer& offer() const { return _offer; }
    int64_t totalCost() const { return _cost; }

protected:
    /// Fills the offer; false when a row is missing, and the popup then closes.
    virtual bool Read(const ParamRef& param) = 0;
    virtual BBNumber Owned() const = 0;
    virtual void Send(int count) = 0;
    /// Where a state shows what was bought: always the reward list, or the screen that suits the first line (the
    /// hero reward list for a hero, the gear popups for gear, else the reward list).
    enum class BoughtShown { RewardList, ByFirstLine };
    /// Closes the popup and shows the bought lines, then tells the shop (none where the content's own logic does).
    static void CloseAndShow(std::vector<foundation::ResultItemRef> lines, std::optional<foundation::MMKey> bought,
                             BoughtShown shown = BoughtShown::RewardList);
    MultiPayOffer _offer;
    int64_t _cost = 0;
};

/// A row of a token shop: a limited row is bounded by its allowance, a mixed box asks for its entry first.
class PopupMultiPayItemTokenState : public PopupMultiPayItemShopState {
public:
    explicit PopupMultiPayItemTokenState(PopupMultiPayItem& o)
        : PopupMultiPayItemShopState(o, static_cast<int>(PopupMultiPayItem::PayType::Token)) {}
    static ParamRef MakeParam(ShopTokenType shopType, int shopTokenId);
    void OnClickBuy() override;
    /// The lines shown: merged, except for boxes whose every line counts (resource boxes are merged too).
    static std::vector<foundation::ResultItemRef> Shown(foundation::ResultItemTarget reward,
                                                        const std::vector<foundation::ResultItemRef>& lines);

protected:
    bool Read(const ParamRef& param) override;
    BBNumber Owned() const override;
    void Send(int count) override { Buy(0, count); }

private:
    void Buy(int pickId, int count);
    Ref<ShopTokenModel> _model;
    Ref<PlayerShopToken> _playerShop;
};

/// A row of a holiday's point shop, paid in the holiday's points.
class HolidayEventState : public PopupMultiPayItemShopState {
public:
    explicit HolidayEventState(PopupMultiPayItem& o)
        : PopupMultiPayItemShopState(o, static_cast<int>(PopupMultiPayItem::PayType::HolidayEvent)) {}
    static ParamRef MakeParam(int holidayEventId, int shopId);

protected:
    bool Read(const ParamRef& param) override;
    BBNumber Owned() const override;
    void Send(int count) override;

private:
    int _eventId = 0, _shopId = 0;
};

/// A row of a seasonal event's token shop.
class EventSeasonalState : public PopupMultiPayItemShopState {
public:
    explicit EventSeasonalState(PopupMultiPayItem& o)
        : PopupMultiPayItemShopState(o, static_cast<int>(PopupMultiPayItem::PayType::EventSeasonal)) {}
    static ParamRef MakeParam(int eventSeasonalId, int shopId);

protected:
    bool Read(const ParamRef& param) override;
    BBNumber Owned() const override;
    void Send(int count) override;

private:
    int _eventId = 0, _shopId = 0;
};

/// A row of a dungeon event's shop, paid in one of its two tokens or in any resource.
class EventDungeonState : public PopupMultiPayItemShopState {
public:
    explicit EventDungeonState(PopupMultiPayItem& o)
        : PopupMultiPayItemShopState(o, static_cast<int>(PopupMultiPayItem::PayType::EventDungeon)) {}
    static ParamRef MakeParam(int eventDungeonId, int shopId);
    /// The cost icon's id: the event's own for its two tokens, else 0.
    static int GetCostIconId(foundation::ResultItemTarget cost, int eventId);
    /// What the player holds of a dungeon shop's cost.
    static int GetCostResource(foundation::ResultItemTarget cost);

protected:
    bool Read(const ParamRef& param) override;
    BBNumber Owned() const override { return GetCostResource(_offer.costTarget); }
    void Send(int count) override;

private:
    int _eventId = 0, _shopId = 0;
};

/// A row of a short event's shop, paid in premium currency or the event's token, as held when it opened.
class EventShortState : public PopupMultiPayItemShopState {
public:
    explicit EventShortState(PopupMultiPayItem& o)
        : PopupMultiPayItemShopState(o, static_cast<int>(PopupMultiPayItem::PayType::EventShort)) {}
    static ParamRef MakeParam(int eventShortId, int shopId);

protected:
    bool Read(const ParamRef& param) override;
    BBNumber Owned() const override { return _resourceLeft; }
    void Send(int count) override;

private:
    int _eventId = 0, _shopId = 0;
    int _resourceLeft = 0;
};

}  // namespace features
