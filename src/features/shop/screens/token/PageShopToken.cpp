/*
 * Lists the items of one token shop tab and takes a tap on a row through to the purchase. The page
 * filters the current tab's items into a list, and the scroll's fill callback hands each one to a
 * reused row. A tap on a row checks ownership, funds and remaining count in that order, then buys
 * through a pick popup, a confirmation or the multi-pay popup. A purchase started by the row
 * itself ends by publishing ShopTokenRefresh, on which the page rebuilds list and balance so that
 * rows reread their state. A second slot type shows in-app catalogue entries in the same style and
 * shares no state with the page.
 */
#include "features/shop/screens/token/PageShopToken.h"

#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/logic/ResultItemPopup.h"
#include "features/rewards/screens/purchase/MultiPayShopStates.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/logic/ShopLogic.h"
#include "features/shop/screens/content/ContentShop.h"
#include "features/shop/screens/token/PopupShopPurchase.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

// Kinds not listed give false, so a new kind that can be owned only once has to be added here by
// hand.
bool ShopSellsOnce(T target) {
    switch (target) {
        case T::CaptainSkin:
        case T::CaptainHair:
        case T::CaptainFace:
        case T::HeroSkin:
        case T::Corvane:
            return true;
        default:
            return false;
    }
}

namespace {
BBNumber holding(T target) { return ContentShop::Holding(target); }
void toast(const char* key) { UIManager::playToast(Locale::get(key)); }
}  // namespace

ParamRef SlotShopToken::MakeParam(const Ref<ShopTokenModel>& item) {
    auto p = makeParam();
    p->set("shop_token_model", item);
    return p;
}

// Listeners belong here and not in OnActivate, because a row is activated again for each item it
// shows and would gain another listener each time. They read _shopTokenModel when tapped, so they
// follow whichever item the row holds then.
void SlotShopToken::OnCreate() {
    CustomSlotInterface::OnCreate();
    _buyBtn->onClick.add(*this, [this] { OnClickBuyBtn(); });
    if (!_slotReward->isInit) _slotReward->OnCreate();
    _slotCaptainEqipmentBtn->onClick.add(*this, [this] {
        if (_shopTokenModel)
            UIManager::show(UI::Type::RewardInfo,
                            PopupResultRewardInfo::MakeParam(_shopTokenModel->rewardType, _shopTokenModel->reward_id));
    });
}

// Reads the model without a check, so callers must have made sure that _shopTokenModel is set.
BBNumber SlotShopToken::balance() const { return holding(_shopTokenModel->costType); }

// Refills the whole row for one item. Rows are reused, so each view that depends on the item has
// to be set on every pass, including the hidden or empty cases.
void SlotShopToken::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _shopTokenModel = param.getOr<Ref<ShopTokenModel>>("shop_token_model", nullptr);
    _firstItem = nullptr;
    // Without a model nothing is filled, and both tap handlers test the model again before they
    // use it.
    if (!_shopTokenModel) return;
    auto& item = *_shopTokenModel;
    _playerShopToken = ShopDataSet::GetPlayerShopToken(item.shopType, item.id);
    // Worked out once per fill and read again by the tap handler. A purchase shows here only after
    // the row is refilled, which the ShopTokenRefresh message brings about.
    skinSoldOut = ContentShop::OwnsReward(item.rewardType, item.reward_id);
    // The enum's number picks the state to show, so the enum's order and the states of this
    // setting have to stay in step.
    _refreshTypeSetting->active(static_cast<int>(item.refreshType));
    _nameText->setText(ResultItemUtil::GetName(item.rewardType, item.reward_id));
    // Captain equipment has its own icon button, other rewards use the reward slot. Exactly one of
    // the two is visible, and both are switched each time because the row may have shown the other
    // kind before.
    bool equipment = item.rewardType == T::CaptainEquipment;
    _slotCaptainEqipmentBtn->gameObject().setActive(equipment);
    _slotReward->gameObject().setActive(!equipment);
    if (equipment)
        showSprite(*_imageCapatainEquipment, CaptainDataSet::GetEquipIcon(item.reward_id).name);
    else
        _slotReward->BuildInfo(item.rewardType, item.reward_id, BBNumber(static_cast<double>(item.reward_value)));
    // Without a state (no page answered yet) the item counts as one with its whole allowance.
    int remain = _playerShopToken ? _playerShopToken->remain_count : item.buy_count;
    // Ownership counts apart from the allowance: an owned skin with 1 purchase left is still
    // covered.
    bool soldOut = skinSoldOut || remain < 1;
    // The cover alone says the row cannot be bought; the button keeps its colours and a tap says why.
    _cantBuyTypeSetting->active(soldOut ? 1 : 0);
    // Shows what is left, not what was bought: 2 left of 5 gives "(2/5)". Items that always renew
    // show no count.
    _buyCountText->setText(item.refreshType == ShopTokenRefreshType::Always
                               ? ""
                               : "(" + std::to_string(remain) + "/" + std::to_string(item.buy_count) + ")");
    _costText->setText(ResultItemUtil::getAmountStr(item.costType, item.cost, true));
    _buyBtn->setCost(ResultItemUtil::getAmountStr(item.costType, item.cost, true));
    // A balance equal to the cost is enough: 100 held against a cost of 100 is no lack, 99 is. The
    // tap handler makes the same comparison.
    _buyBtn->setLack(balance() < BBNumber(static_cast<double>(item.cost)));
}

// The order of the checks decides which message the player sees: an owned item says so even when
// funds are short too, and short funds are reported before a used-up allowance.
void SlotShopToken::OnClickBuyBtn() {
    if (!_shopTokenModel) return;
    auto& item = *_shopTokenModel;
    if (skinSoldOut) return UIManager::playToast(Locale::get("已拥有"));
    if (balance() < BBNumber(static_cast<double>(item.cost))) {
        // Missing premium currency leads to the offer to buy some; for other currencies a toast is
        // all there is.
        if (item.costType == T::Cash) return UIManager::showPurchaseInducement();
        return toast("SERVER_lack_resource");
    }
    // Has to use the same fallback as OnActivate, or the cover and the tap would disagree about an
    // item without a state.
    int remain = _playerShopToken ? _playerShopToken->remain_count : item.buy_count;
    if (remain <= 0) return toast("SERVER_lack_count");
    // Tested before the general pick check, so this kind goes to the multi-pay popup whatever
    // isPickItem says of it.
    if (item.rewardType == T::PickCommon) return openMultiPay();
    if (ResultItem::isPickItem(item.rewardType)) {
        // The player may take a while to choose, and the row can be destroyed meanwhile. The
        // handle is asked first, and buyOne runs only if the object still exists.
        auto handle = gameObject().handle();
        ResultItemUtil::ShowPickItemPopup(item.rewardType, item.reward_id, [this, handle](int pickId) {
            if (handle.tryGet()) buyOne(pickId);
        });
        return;
    }
    auto confirm = [this] {
        auto shop = _shopTokenModel;
        UIManager::show(UI::Type::ShopPurchase, PopupShopPurchase::MakeParam(shop, [this] { buyOne(0); }));
    };
    // Random equipment takes the confirmation even where its refresh type or buy count would lead
    // to the multi-pay popup below, so this line must stay above that one.
    if (item.rewardType == T::RandomEquipment || item.rewardType == T::RandomEquipmentCondition) return confirm();
    // The whole allowance decides, not the remainder. A daily item with buy_count 5 opens
    // multi-pay even with 1 left, one with buy_count 1 asks for confirmation, and an always
    // renewing item opens multi-pay in either case.
    if (item.refreshType == ShopTokenRefreshType::Always || item.buy_count != 1) return openMultiPay();
    confirm();
}

// Sends the purchase and returns; the result arrives later in the callback, which does nothing if
// the row's object is gone by then. pickId is the player's choice from the pick popup, or 0 for a
// purchase without one.
void SlotShopToken::buyOne(int pickId) {
    auto item = _shopTokenModel;
    if (!item) return;
    auto handle = gameObject().handle();
    ShopLogic::BuyToken(item->shopType, item->id, pickId, 1, [this, handle](const std::vector<ResultItemRef>& lines) {
        if (handle.tryGet()) AfterBuyOneItem(lines);
    });
}

void SlotShopToken::openMultiPay() {
    auto item = _shopTokenModel;
    if (!item) return;
    UIManager::show(UI::Type::MultiPayItem, PopupMultiPayItemTokenState::MakeParam(item->shopType, item->id));
}

// Only the first result line is shown and examined. An empty result is logged and ends here,
// without a popup or a refresh.
void SlotShopToken::AfterBuyOneItem(const std::vector<ResultItemRef>& lines) {
    if (lines.empty()) {
        foundation::Log::e("[SlotShopToken] AfterBuyOneItem firstItem is null");
        return;
    }
    // The refresh below fills this slot anew, which forgets the line: keep it here.
    auto first = lines.front();
    _firstItem = first;
    ResultItemUtil::ShowGetResultItemPopup(first, [] { InAppLogic::checkViewPopup(nullptr); });
    // PageShopToken listens to this while active and rebuilds its list and balance.
    MM::pub(MMKey::ShopTokenRefresh);
    auto t = first->target;
    if (t == T::CaptainHair || t == T::CaptainColor || t == T::CaptainFace) MM::pub(MMKey::ChangeCaptainCostumeRedDot);
}

// Carries only the id; the entry and its product are looked up when the slot is activated.
ParamRef SlotShopTokenDia::MakeParam(int shopInAppModelId) {
    auto p = makeParam();
    p->set("shopInAppModelId", shopInAppModelId);
    return p;
}

void SlotShopTokenDia::OnCreate() {
    CustomSlotInterface::OnCreate();
    if (!_slotReward->isInit) _slotReward->OnCreate();
    _buyBtn->onClick.add(*this, [this] { OnClickBuyBtn(); });
}

void SlotShopTokenDia::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _shopInAppModel = InAppDataSet::GetInAppModel(param.get<int>("shopInAppModelId"));
    _shopInAppProductModel = _shopInAppModel ? _shopInAppModel->shopInAppProductModel() : nullptr;
    // Both the entry and its product are needed, and the tap handler repeats this test.
    if (!_shopInAppModel || !_shopInAppProductModel) return;
    auto& e = *_shopInAppModel;
    auto& p = *_shopInAppProductModel;
    auto user = InAppDataSet::GetInappUser(e.id);
    int bought = user ? user->buy_count : 0;
    // Counts upwards, unlike the token row: 1 bought of 3 gives "(1/3)". A limit below 1 leaves
    // the text empty, and a missing user record counts as 0 bought.
    std::string counted = e.buy_count < 1 ? "" : "(" + std::to_string(bought) + "/" + std::to_string(e.buy_count) + ")";
    using P = InAppProductType;
    switch (p.productType) {
        case P::Cash:
            _nameText->setText(e.key);
            _costText->setText(InappManager::GetPriceStr(e.key));
            _slotReward->BuildInfo(T::Cash, 0, BBNumber(static_cast<double>(p.reward_value)));
            // Shows only whether there was any purchase: 3 bought still reads "(1/1)".
            _countText->setText(bought > 0 ? "(1/1)" : "(0/1)");
            break;
        case P::Package:
        case P::RemoveAd:
        case P::Premium:
            _nameText->setText(e.key);
            _costText->setText(InappManager::GetPriceStr(e.key));
            _slotReward->BuildInfo(p.rewardType, p.reward_id, BBNumber(static_cast<double>(p.reward_value)));
            _countText->setText(counted);
            break;
        case P::Free:
        case P::Ad:
            _nameText->setText(e.key);
            _costText->setText(p.productType == P::Free ? "Free" : "Show Ad");
            _slotReward->BuildInfo(p.rewardType, p.reward_id, BBNumber(static_cast<double>(p.reward_value)));
            _countText->setText(counted);
            break;
        default:
            break;
    }
}

void SlotShopTokenDia::OnClickBuyBtn() {
    if (!_shopInAppModel || !_shopInAppProductModel) return;
    if (InAppDataSet::IsBoughtOut(*_shopInAppModel)) return toast("SERVER_lack_count");
    // The advert's callback captures this copy and not the slot, so it still claims the right
    // product if the slot has been refilled or destroyed by the time the advert ends.
    int id = _shopInAppModel->id;
    // An advert product is claimed after its advert, as every other cell of the catalogue does.
    if (_shopInAppProductModel->productType == InAppProductType::Ad)
        InAppLogic::showRewardedAd([id] { InAppLogic::BuyFreeInapp(id, nullptr, true); });
    else if (_shopInAppProductModel->productType == InAppProductType::Free)
        InAppLogic::BuyFreeInapp(id, nullptr, false);
}

// Serves the page's icon and balance only. Each row takes its price and its funds check from the
// item's own costType.
T PageShopToken::CurrencyOf(ShopTokenType type) {
    switch (type) {
        case ShopTokenType::Arena:
            return T::HonorCoin;
        case ShopTokenType::Friend:
            return T::FriendPoint;
        case ShopTokenType::Guild:
            return T::GuildCoin;
        case ShopTokenType::Cash:
            return T::Cash;
        case ShopTokenType::StarryCoast:
            return T::CoastCoin;
        default:
            return T::None;
    }
}

ParamRef PageShopToken::MakeParam(ShopTokenType type) {
    auto p = makeParam();
    p->set("shopTokenType", type);
    return p;
}

void PageShopToken::onCreate() {
    UIBase::onCreate();
    _backBtn->onClick.add(*this, [this] { onBack(); });
    for (auto& [type, handle] : _toggleDic.items()) {
        // A copy, so that each listener keeps its own type and holds no reference into the
        // dictionary.
        ShopTokenType t = type;
        auto* toggle = handle.tryGet();
        if (!toggle) continue;
        toggle->onValueChanged.add(*this, [this, t](bool on) { OnTab(on, t); });
    }
    _slotPool.Init(*_scroll, *_tempSlot, 10);
    // Runs whenever the list needs a row, so it reads _items as they are then and ignores an index
    // outside them. OnCreate has to come before OnActivate, which fills the reward slot that
    // OnCreate prepares.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotShopToken>();
        if (!slot || i < 0 || i >= static_cast<int>(_items.size())) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*SlotShopToken::MakeParam(_items[static_cast<size_t>(i)]));
    };
    _dailyRemainTimer.setTickCallback([this] {
        _dailyTimeText->setText(Locale::getValue(
            "COMMON.LIMIT_TIME", {foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss,
                                                                            _dailyRemainTimer.end_time())}));
    });
    // When the daily time runs out the shop page is requested again. List and timer are rebuilt
    // only in the answer, because the next refresh_at comes from the player states.
    _dailyRemainTimer.setCompleteCallback([this] {
        ShopLogic::Page([this] {
            BuildShop(false);
            BuildDailyTimer();
        });
    });
}

// Sets the tab and subscribes, but leaves the list to AfterActivate. The subscription is paired
// with the one removed in onDeactivate.
void PageShopToken::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _shopType = param ? param->getOr<ShopTokenType>("shopTokenType", ShopTokenType::Arena) : ShopTokenType::Arena;
    BuildDailyTimer();
    MM::sub(MMKey::ShopTokenRefresh, this, &PageShopToken::AfterRefresh);
}

// Builds the first list. A type without a toggle falls back to Arena, and without an Arena toggle
// nothing is built.
void PageShopToken::AfterActivate() {
    UIBase::AfterActivate();
    auto* toggle = _toggleDic.find(_shopType);
    if (!toggle) {
        _shopType = ShopTokenType::Arena;
        toggle = _toggleDic.find(_shopType);
    }
    if (!toggle) return;
    // Switching the toggle on raises onValueChanged, and OnTab then builds the list; returning
    // here avoids building it twice. A toggle that is already on raises no change, so the list is
    // built directly below.
    if (!toggle->isOn()) {
        toggle->setOn(true);
        return;
    }
    BuildShop(false);
    BuildEnum();
}

void PageShopToken::OnTab(bool on, ShopTokenType type) {
    // The toggle being switched off reports as well; only the one switched on may set the type.
    if (!on) return;
    _shopType = type;
    BuildShop(false);
    BuildEnum();
}

// _items must be complete before the scroll is told the count, since the fill callback indexes
// into it. Items whose purchase objective is not met are left out, so a row's index is not its
// place in the data set's list.
void PageShopToken::BuildShop(bool refresh) {
    _scroll->gameObject().setActive(true);
    _items.clear();
    for (auto& item : ShopDataSet::GetTokenModelList(_shopType))
        if (item->IsPurchaseObjectiveMet()) _items.push_back(item);
    if (refresh)
        _scroll->refresh(static_cast<int>(_items.size()));
    else
        _scroll->build(static_cast<int>(_items.size()));
}

void PageShopToken::BuildEnum() {
    T currency = CurrencyOf(_shopType);
    _objEnum->setEnumType(currency);
    _objEnum->BuildIcon();
    _objEnum->BuildValue(holding(currency));
}

// The first daily state with a model gives the time for the whole page, whichever tab is open. The
// label is written at once so that it needn't wait for the first tick, and it is emptied when
// there is no such state.
void PageShopToken::BuildDailyTimer() {
    for (auto& state : ShopDataSet::GetPlayerShopTokenList()) {
        if (!state->Model || state->Model->refreshType != ShopTokenRefreshType::Daily) continue;
        _dailyRemainTimer.setTime(state->refresh_at);
        _dailyTimeText->setText(Locale::getValue(
            "COMMON.LIMIT_TIME",
            {foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, state->refresh_at)}));
        return;
    }
    _dailyTimeText->setText("");
}

// Runs after a purchase: the balance is rebuilt too, because the cost has been taken from it.
void PageShopToken::AfterRefresh() {
    BuildShop(true);
    BuildEnum();
}

void PageShopToken::onDeactivate() {
    UIBase::onDeactivate();
    // BuildShop switches the scroll on again at the next activation.
    _scroll->gameObject().setActive(false);
    MM::unsub(MMKey::ShopTokenRefresh, this, &PageShopToken::AfterRefresh);
}

}  // namespace features
