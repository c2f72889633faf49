/*
 * Drives the popup that buys several units of one shop row at once, for token shops and for
 * holiday, seasonal, dungeon and short events. MakeParam names the row, OnBegin has the state's
 * Read turn it into a MultiPayOffer, and the Build methods draw the reward, slider, balance and
 * price from that offer. BuildCost stores the total in _cost, and OnClickBuy tests that total
 * against Owned before it sends the request. The event shops end in CloseAndShow, which closes the
 * popup, shows the goods and tells the shop; the token shop has its own reply path in Buy.
 */
#include "features/rewards/screens/purchase/MultiPayShopStates.h"

#include <algorithm>
#include <limits>

#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/logic/ResultItemPopup.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/shop/logic/ShopLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;
using Lines = std::vector<ResultItemRef>;

namespace {
// A cost of 0 yields 0 units instead of a division by zero. Otherwise the division drops the rest:
// 250 owned at 100 each pays for 2.
int64_t wholeUnits(int64_t owned, int64_t unitCost) { return unitCost == 0 ? 0 : owned / unitCost; }

// Clamps before narrowing, because a plain cast would wrap: 5,000,000,000 becomes 2,147,483,647
// and not some unrelated smaller number.
int saturate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Without a player resource record the balance counts as 0, so goods with a price show as lacking
// instead of failing on a null.
BBNumber resourceOf(T target) {
    auto res = PlayerDataSet::playerResource();
    return res ? res->GetResource(target) : BBNumber(0);
}

int totalCash() { return PlayerDataSet::playerCash() ? PlayerDataSet::playerCash()->totalCash() : 0; }

// The eventKey differs per shop and must be the very key that the shop's Read asks for; payType
// names the state the param is meant for.
ParamRef shopParam(PopupMultiPayItem::PayType type, const char* eventKey, int eventId, int shopId) {
    auto p = makeParam();
    p->set("payType", type);
    p->set(eventKey, eventId);
    p->set("shopId", shopId);
    return p;
}
}  // namespace

int MultiPayLimits::Affordable(const BBNumber& owned, const BBNumber& unitCost) {
    // Rejects a zero or negative price before the division. The max below does the same for a
    // negative balance, so the result never drops under 0.
    if (unitCost <= BBNumber(0)) return 0;
    return std::max(0, (owned / unitCost).toInt());
}

// A limited row with 3 left and money for 8 gives 3. An unlimited random box with money for 25
// gives 10. The randomBox flag has no effect on a limited row.
int MultiPayLimits::Token(bool limitedRow, int remain, int affordable, bool randomBox) {
    if (limitedRow) return std::min({remain, affordable, Cap});
    return std::min(affordable, randomBox ? 10 : Cap);
}

// With a limit of 5, 3 bought and 1,000 held at 200 each, the limit leaves 2 and the balance pays
// 5, so the result is 2 if Cap is no lower. When more was bought than the limit now allows, the
// difference is negative and passes through, so callers must accept such a count.
int MultiPayLimits::Limited(int64_t maxBuy, int64_t bought, int64_t owned, int64_t unitCost) {
    return saturate(std::min({maxBuy - bought, wholeUnits(owned, unitCost), int64_t{Cap}}));
}

void PopupMultiPayItemShopState::OnBegin(const ParamRef& param) {
    // Read fills only the fields its shop needs, so the offer is reset first; otherwise an id or
    // price from an earlier opening could survive into this one.
    _offer = MultiPayOffer{};
    _cost = 0;
    // The null test comes first because the Read methods use param without checking it.
    if (!param || !Read(param)) {
        // The row went away (the shop changed or the event ended): there is nothing to sell.
        Log::w("[PopupMultiPayItem] no shop row for pay type", state);
        // Returns before the base OnBegin, so the popup is not set up from an empty offer.
        outer.onBack();
        return;
    }
    outer._titleText->setText(_offer.title);
    PopupMultiPayItemState::OnBegin(param);
}

// Passes the amount of a single unit; the chosen count is not multiplied in here.
void PopupMultiPayItemShopState::BuildResultItem() {
    outer.ShowReward(_offer.rewardTarget, _offer.rewardId, _offer.rewardAmount,
                     ResultItemUtil::GetName(_offer.rewardTarget, _offer.rewardId));
}

void PopupMultiPayItemShopState::BuildSlider() { outer.SetSliderRange(_offer.maxCount); }

void PopupMultiPayItemShopState::BuildEnum() {
    outer._costEnumObj->OnCreate(_offer.costTarget, _offer.costIconId, false);
    outer._costEnumObj->BuildValue(Owned());
}

// unitCost is 64 bits wide, so the int count is widened before the multiplication: 1,500 at
// 2,000,000 each gives 3,000,000,000, beyond the int range. This has to run again whenever the
// count changes, as OnClickBuy relies on the stored total.
void PopupMultiPayItemShopState::BuildCost() {
    // The total is kept 64 bits wide in every shop: a 32-bit total of a dear good bought many times would wrap
    // below zero, pass the lack test and show a negative price.
    _cost = _offer.unitCost * outer._currentCount;
    // The last argument marks the price as lacking. A balance equal to the total is enough, since
    // the test is strictly less.
    outer.SetPrice(ResultItemUtil::getAmountStr(_offer.costTarget, _offer.priceId, _cost, true),
                   Owned() < BBNumber(static_cast<double>(_cost)));
}

void PopupMultiPayItemShopState::OnClickBuy() {
    // Asks Owned again instead of reusing the result from BuildCost, so states that read a live
    // balance notice one that has changed since the price was drawn.
    if (Owned() < BBNumber(static_cast<double>(_cost))) {
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
        return;
    }
    Send(outer._currentCount);
}

// Static, and finds the popup by its type, so the reply callbacks of the event shops need not
// capture the state that sent the request.
void PopupMultiPayItemShopState::CloseAndShow(Lines lines, std::optional<MMKey> bought, BoughtShown shown) {
    // The player may have closed the popup before the reply came; the goods are then still shown
    // and the shop is still told.
    if (UIManager::isActive(UI::Type::MultiPayItem))
        if (auto* popup = UIManager::get(UI::Type::MultiPayItem)) popup->onBack();
    // A reply without a line arrives here as a list holding one null. Removing it makes the list
    // empty, so no reward screen opens.
    std::erase(lines, nullptr);
    if (!lines.empty()) {
        if (shown == BoughtShown::ByFirstLine)
            ResultItemPopup::ShowGetResultItemPopup(lines);
        else
            UIManager::show(UI::Type::RewardList,
                            PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
    }
    // Published even when there are no lines, so the shop is told of every call that names a key.
    if (bought) MM::pub(*bought);
}

// ---- token shops ----

ParamRef PopupMultiPayItemTokenState::MakeParam(ShopTokenType shopType, int shopTokenId) {
    auto p = makeParam();
    p->set("payType", PopupMultiPayItem::PayType::Token);
    p->set("shopTokenType", shopType);
    p->set("shopTokenId", shopTokenId);
    return p;
}

bool PopupMultiPayItemTokenState::Read(const ParamRef& param) {
    auto type = param->get<ShopTokenType>("shopTokenType");
    int id = param->get<int>("shopTokenId");
    // The model has to be stored before Owned is called below, because Owned takes the cost type
    // from it and answers 0 without it.
    _model = ShopDataSet::GetTokenModel(type, id);
    _playerShop = ShopDataSet::GetPlayerShopToken(type, id);
    if (!_model) return false;
    auto& m = *_model;
    _offer.title = Locale::get("SHOP.TITLE_TOKEN");
    _offer.rewardTarget = m.rewardType;
    _offer.rewardId = m.reward_id;
    _offer.rewardAmount = BBNumber(static_cast<double>(m.reward_value));
    _offer.costTarget = m.costType;
    _offer.unitCost = m.cost;
    int affordable = MultiPayLimits::Affordable(Owned(), BBNumber(static_cast<double>(m.cost)));
    bool limited = m.refreshType != ShopTokenRefreshType::Always;
    // A limited row the player has no allowance record of has its whole allowance left.
    int remain = _playerShop ? _playerShop->remain_count : m.buy_count;
    // Resource boxes are random items too but are left out here, so an unlimited row of them goes
    // up to Cap instead of 10. Shown makes the same exception.
    bool randomBox = ResultItem::IsRandomItem(m.rewardType) && m.rewardType != T::RandomResource;
    _offer.maxCount = MultiPayLimits::Token(limited, remain, affordable, randomBox);
    return true;
}

BBNumber PopupMultiPayItemTokenState::Owned() const { return _model ? resourceOf(_model->costType) : BBNumber(0); }

// Replaces the shared handler to put the pick step before the purchase. The lack test is repeated
// here so that a player who cannot pay is told before choosing, not after.
void PopupMultiPayItemTokenState::OnClickBuy() {
    if (Owned() < BBNumber(static_cast<double>(_cost))) {
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
        return;
    }
    // Copied now, so the purchase uses the count that passed the lack test, whatever the popup
    // holds by the time an entry is chosen.
    int count = outer._currentCount;
    if (_model && _model->rewardType == T::PickCommon) {
        ResultItemPopup::ShowPickItemPopup(T::PickCommon, _model->reward_id, [this, count](int chosen) {
            // An id of 0 or less counts as no choice, and nothing is bought.
            if (chosen > 0) Buy(chosen, count);
        });
        return;
    }
    Buy(0, count);
}

// Two equal lines from a random or pick box stay two lines, so each draw can be seen; for
// RandomResource and ordinary goods the list goes through the merge.
Lines PopupMultiPayItemTokenState::Shown(T reward, const Lines& lines) {
    bool keepEach = (ResultItem::isPickItem(reward) || ResultItem::IsRandomItem(reward)) && reward != T::RandomResource;
    return keepEach ? lines : ResultItemUtil::MergeResultItemList(lines);
}

void PopupMultiPayItemTokenState::Buy(int pickId, int count) {
    if (!_model) return;
    // The reply comes later, so the callback holds its own copies of the row and the popup type
    // and does not reach through this state, which may have been given another row meanwhile.
    auto model = _model;
    UI::Type popup = outer.type;
    ShopLogic::BuyToken(model->shopType, model->id, pickId, count, [model, popup](const Lines& got) {
        Lines lines = got;
        std::erase(lines, nullptr);
        Lines shown = lines.empty() ? Lines{} : Shown(model->rewardType, lines);
        // The shop below is filled anew at the reply: waiting for the popup to close would show the row as it was
        // before the purchase (a sold-out good with its Buy) for the frames of the close.
        MM::pub(MMKey::ShopTokenRefresh);
        // The reward popup is opened from the follow-up step and not directly, so it comes after
        // the purchase popup has closed. With nothing to show, that step does nothing and the
        // popup just closes.
        PopupMultiPayItem::CloseThen(
            popup,
            [shown] {
                if (!shown.empty()) ResultItemPopup::ShowGetResultItemPopup(shown);
            },
            UI::Type::NONE);
    });
}

// ---- holiday point shop ----

ParamRef HolidayEventState::MakeParam(int holidayEventId, int shopId) {
    return shopParam(PopupMultiPayItem::PayType::HolidayEvent, "holidayEventId", holidayEventId, shopId);
}

bool HolidayEventState::Read(const ParamRef& param) {
    // The event id must be set before the limit is worked out, since Owned looks up the player's
    // points by it.
    _eventId = param->get<int>("holidayEventId");
    _shopId = param->get<int>("shopId");
    auto row = HolidayEventDataSet::GetShopModel(_eventId, _shopId);
    // Both the row and its event must exist; a row whose event is gone counts as missing, and
    // OnBegin closes the popup.
    if (!row || !HolidayEventDataSet::GetModel(_eventId)) return false;
    auto record = HolidayEventDataSet::GetPlayerShop(_eventId, _shopId);
    _offer.title = HolidayEventDataSet::GetTitle(_eventId);
    _offer.rewardTarget = row->rewardType;
    _offer.rewardId = row->reward_id;
    _offer.rewardAmount = BBNumber(row->reward_value);
    _offer.costTarget = T::HolidayEventToken;
    _offer.costIconId = _eventId;
    _offer.priceId = row->holiday_event_id;
    _offer.unitCost = row->cost;
    _offer.maxCount =
        MultiPayLimits::Limited(row->max_buy_count, record ? record->buy_count : 0, Owned().toLong(), row->cost);
    return true;
}

BBNumber HolidayEventState::Owned() const {
    auto player = HolidayEventDataSet::GetPlayer(_eventId);
    return player ? player->point : 0;
}

// Both callbacks end in CloseAndShow with the same key; the one without a line closes the popup
// and tells the shop but opens no reward list.
void HolidayEventState::Send(int count) {
    HolidayEventLogic::Buy(
        _eventId, _shopId, 0, count,
        [](const ResultItemRef& line) { CloseAndShow({line}, MMKey::HolidayEventShopBuy); },
        [] { CloseAndShow({}, MMKey::HolidayEventShopBuy); });
}

// ---- seasonal event shop ----

ParamRef EventSeasonalState::MakeParam(int eventSeasonalId, int shopId) {
    return shopParam(PopupMultiPayItem::PayType::EventSeasonal, "eventSeasonalId", eventSeasonalId, shopId);
}

bool EventSeasonalState::Read(const ParamRef& param) {
    _eventId = param->get<int>("eventSeasonalId");
    _shopId = param->get<int>("shopId");
    auto row = EventDataSet::GetSeasonalShopModel(_eventId, _shopId);
    if (!row || !EventDataSet::getSeasonalModel(_eventId)) return false;
    // May be null for a row the player has not bought from; the limit below then counts 0
    // purchases.
    auto record = EventDataSet::GetPlayerEventSeasonalShop(_eventId, _shopId);
    _offer.title = EventDataSet::getSeasonalEventTitle(_eventId);
    _offer.rewardTarget = row->rewardType;
    _offer.rewardId = row->reward_id;
    _offer.rewardAmount = row->rewardAmount;
    _offer.costTarget = T::SeasonalEventToken;
    _offer.costIconId = _eventId;
    _offer.priceId = row->seasonal_event_id;
    _offer.unitCost = row->cost;
    _offer.maxCount =
        MultiPayLimits::Limited(row->max_buy_count, record ? record->buy_count : 0, Owned().toLong(), row->cost);
    return true;
}

BBNumber EventSeasonalState::Owned() const {
    return EventDataSet::_playerEventSeasonal ? EventDataSet::_playerEventSeasonal->token : 0;
}

void EventSeasonalState::Send(int count) {
    // This reply brings a whole list of lines, where the holiday and short event shops bring a
    // single one; the list is passed on as it is, without merging.
    EventLogic::seasonalBuy(
        _eventId, _shopId, 0, count, [](const Lines& lines) { CloseAndShow(lines, MMKey::EventSeasonalShopBuy); },
        [] { CloseAndShow({}, MMKey::EventSeasonalShopBuy); });
}

// ---- dungeon event shop ----

ParamRef EventDungeonState::MakeParam(int eventDungeonId, int shopId) {
    return shopParam(PopupMultiPayItem::PayType::EventDungeon, "eventDungeonId", eventDungeonId, shopId);
}

// For event 7, a row paid in either dungeon token gets id 7 and a row paid in another resource
// gets 0, because only the tokens belong to an event.
int EventDungeonState::GetCostIconId(T cost, int eventId) {
    return cost == T::DungeonEventTokenA || cost == T::DungeonEventTokenB ? eventId : 0;
}

// The two tokens are kept in the player's dungeon event record and all other costs in the general
// resources. A missing event record counts as 0 tokens.
int EventDungeonState::GetCostResource(T cost) {
    auto& player = EventDataSet::_playerEventDungeon;
    if (cost == T::DungeonEventTokenA) return player ? player->token1 : 0;
    if (cost == T::DungeonEventTokenB) return player ? player->token2 : 0;
    return resourceOf(cost).toInt();
}

bool EventDungeonState::Read(const ParamRef& param) {
    _eventId = param->get<int>("eventDungeonId");
    _shopId = param->get<int>("shopId");
    auto row = EventDataSet::GetDungeonShopModel(_eventId, _shopId);
    if (!row || !EventDataSet::getDungeonModel(_eventId)) return false;
    auto record = EventDataSet::GetPlayerEventDungeonShop(_eventId, _shopId);
    _offer.title = Locale::get("EVENT.DUNGEON_TITLE_" + std::to_string(_eventId));
    _offer.rewardTarget = row->rewardType;
    _offer.rewardId = row->reward_id;
    _offer.rewardAmount = row->rewardAmount;
    // Owned reads the balance through this field, so it must be set before the price and the lack
    // test are built.
    _offer.costTarget = row->costType;
    _offer.costIconId = _offer.priceId = GetCostIconId(row->costType, _eventId);
    _offer.unitCost = row->cost;
    // Takes the balance straight from the row's cost type, by the same function that Owned uses,
    // so the slider's limit and the lack test follow one rule.
    _offer.maxCount = MultiPayLimits::Limited(row->max_buy_count, record ? record->buy_count : 0,
                                              GetCostResource(row->costType), row->cost);
    return true;
}

void EventDungeonState::Send(int count) {
    EventLogic::dungeonBuy(
        _eventId, _shopId, 0, count, [](const Lines& lines) { CloseAndShow(lines, MMKey::EventDungeonShopBuy); },
        [] { CloseAndShow({}, MMKey::EventDungeonShopBuy); });
}

// ---- short event shop ----

ParamRef EventShortState::MakeParam(int eventShortId, int shopId) {
    return shopParam(PopupMultiPayItem::PayType::EventShort, "eventShortId", eventShortId, shopId);
}

bool EventShortState::Read(const ParamRef& param) {
    _eventId = param->get<int>("eventShortId");
    _shopId = param->get<int>("shopId");
    auto row = EventDataSet::GetShortShopModel(_eventId, _shopId);
    if (!row || !EventDataSet::getShortModel(_eventId)) return false;
    auto record = EventDataSet::GetPlayerEventShortShop(_eventId, _shopId);
    // One flag picks the cost type, both ids and the balance, so they cannot disagree. Any cost
    // type other than Cash is treated as the event's token.
    bool cash = row->cost_type == T::Cash;
    _offer.title = Locale::get("EVENT.SHORT_TITLE_" + std::to_string(_eventId));
    _offer.rewardTarget = row->reward_type;
    _offer.rewardId = row->reward_id;
    _offer.rewardAmount = BBNumber(row->reward_amount);
    _offer.costTarget = cash ? T::Cash : T::ShortEventToken;
    _offer.costIconId = cash ? 0 : _eventId;
    _offer.priceId = cash ? 0 : row->short_event_id;
    _offer.unitCost = row->cost;
    auto& player = EventDataSet::_playerEventShort;
    // Taken once per opening and returned by Owned from then on, so the slider, the shown balance
    // and the lack test agree. A change in the real balance is not seen until Read runs again.
    _resourceLeft = cash ? totalCash() : (player ? player->token : 0);
    _offer.maxCount =
        MultiPayLimits::Limited(row->max_buy_count, record ? record->buy_count : 0, _resourceLeft, row->cost);
    return true;
}

void EventShortState::Send(int count) {
    // The callbacks capture nothing, so the reply can be handled after this state has ended or
    // been opened for another row.
    EventLogic::ShortBuy(
        _eventId, _shopId, 0, count, [](const ResultItemRef& line) { CloseAndShow({line}, MMKey::EventShortShopBuy); },
        [] { CloseAndShow({}, MMKey::EventShortShopBuy); });
}

}  // namespace features
