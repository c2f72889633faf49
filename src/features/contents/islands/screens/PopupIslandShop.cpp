/*
 * Sells the goods of the islands shop. The popup turns each row of the shop list into a slot
 * parameter, and the slot converts its row into the shared shop's good, adding the islands' own
 * lock, balance and ownership rules. A purchase starts in OpenSeveral, whose popup hands back a
 * count, and reaches Buy either directly or through the choice of a pick box entry. The balance is
 * read anew through GetPlayerResourceAmount wherever it is needed, so the token, the limit and the
 * popup agree. Callbacks that may run after the slot or popup has gone hold handles and look them
 * up first.
 */
#include "features/contents/islands/screens/PopupIslandShop.h"

#include <algorithm>

#include "features/captain/data/PlayerCaptain.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/logic/ResultItemPopup.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ResultItem;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;
using Lines = std::vector<foundation::ResultItemRef>;

namespace {

// Without a player record this gives 0, so the lock is judged as if no island had been cleared.
int maxClearedSmallId() {
    auto player = IslandsDataSet::PlayerIslands();
    return player ? player->max_cleared_small_id : 0;
}

}  // namespace

// The cost id matters only for wallet currencies; the account's resources are told apart by type
// alone. A wallet or resource record that is not there reads as a balance of 0.
int64_t GetPlayerResourceAmount(T cost, int costId) {
    if (PlayerIslandsWallet::IsWalletItem(cost)) {
        auto wallet = IslandsDataSet::Wallet();
        return wallet ? wallet->GetAmount(cost, costId) : 0;
    }
    // Mana and metal live in the stage progress, not among the resources the shared holding reads, so they are
    // read from it here; a big amount counts as the largest whole number rather than overflowing.
    auto resource = PlayerDataSet::playerResource();
    switch (cost) {
        case T::Mana:
            return resource ? resource->mana().toLong() : 0;
        case T::Metal:
            return resource ? resource->Metal().toLong() : 0;
        case T::Cash:
        case T::Magicite:
        case T::Essence:
            return ContentShop::Holding(cost).toLong();
        default:
            return 0;
    }
}

// With a limit the balance plays no part: 5 allowed and 2 bought leaves 3, and a used-up limit
// gives 0. Without one, holding 1000 at a cost of 300 gives 3, while holding 100 still gives 1.
// The check for a cost below 1 also keeps the division from dividing by zero, and the clamp comes
// before the cast so a huge balance cannot wrap around as an int.
int IslandsShopMaxCount(const IslandsShopModel& row, int64_t holding) {
    if (row.buy_count > 0) return row.buy_count - row.bought_count;
    if (row.cost < 1) return 1;
    return static_cast<int>(std::clamp<int64_t>(holding / row.cost, 1, std::numeric_limits<int>::max()));
}

// Built anew from the row on each call, so the lock follows the island cleared at that moment;
// GoodAtTap relies on this.
ContentShopGood IslandsShopGood(const IslandsShopModel& row) {
    ContentShopGood g;
    g.shopId = row.id;
    g.rewardType = row.rewardType;
    g.rewardId = row.reward_id;
    g.rewardAmount = BBNumber(row.rewardValue);
    g.costType = row.costType;
    g.costId = row.cost_id;
    g.cost = row.cost;
    // A buy count of 0 or less means the good has no limit, the same reading as in
    // IslandsShopMaxCount.
    g.limited = row.buy_count >= 1;
    g.maxBuyCount = row.buy_count;
    g.buyCount = row.bought_count;
    // The shared lock reads a requirement against progress; the islands gate is the highest cleared island.
    bool locked = !IslandsShopRules::IsPurchaseUnlocked(&row, maxClearedSmallId());
    // The lock is written as a goal and a progress: a locked row that asks for 12 becomes 0 of 12,
    // an open one 0 of 0. The goal is raised to at least 1 because a locked row with a requirement
    // of 0 would otherwise look the same as an open one.
    g.objectiveValue = locked ? std::max(1, row.objective_value) : 0;
    g.progress = locked ? 0 : g.objectiveValue;
    return g;
}

// ---- one good ----

ParamRef SlotIslandShop::MakeParam(const Ref<IslandsShopModel>& row, int buyCount) {
    // A null row leaves the model key out; ReadGood then falls back to null and reports that there
    // is no good.
    auto p = makeParam();
    if (row) p->set("islands_shop_model", row);
    p->set("buy_count", buyCount);
    return p;
}

// The bought count comes from the parameter and replaces the one in the row, so both the good and
// ResolveMaxBuyCount work from the count this slot was given.
bool SlotIslandShop::ReadGood(const UIParam& param, ContentShopGood& good) {
    _shopModel = param.getOr<Ref<IslandsShopModel>>("islands_shop_model", nullptr);
    _buyCount = param.getOr<int>("buy_count", 0);
    if (!_shopModel) return false;
    good = IslandsShopGood(*_shopModel);
    good.buyCount = _buyCount;
    _objectiveLocked = good.locked();
    return true;
}

// The shared activation has to run first, and a slot left without a good stops there, since the
// lines below dereference _shopModel.
void SlotIslandShop::OnActivate(const UIParam& param) {
    SlotContentShop::OnActivate(param);
    if (!_hasGood) return;
    if (_refreshTypeSetting) _refreshTypeSetting->active(static_cast<int>(_shopModel->RefreshType()));
    // A locked or owned good cannot be tapped and its button greys; a sold-out one stays lit and tappable, and its
    // tap says why it refuses (the stock's look says it is sold out).
    _buyBtnText->interactable = !_objectiveLocked && !skinSoldOut;
    _buyBtnText->setUsableLook(_buyBtnText->interactable);
}

// The islands shop reads the captain's own lists: a captain skin counts only when listed.
bool SlotIslandShop::IsAlreadyOwned() const {
    return ContentShop::OwnsReward(_good.rewardType, _good.rewardId, {.defaultSkinOwned = false});
}

// Works on a copy, so _good keeps the state that was drawn. The fresh reading can only add a lock:
// a good drawn as locked stays locked here even if its island has been cleared since.
ContentShopGood SlotIslandShop::GoodAtTap() const {
    // The lock drawn with the row refuses, and so does the cleared island as it stands now: a season record loaded
    // while the shop is open may have lowered it without a redraw.
    ContentShopGood good = _good;
    if (!_shopModel) return good;
    if (auto now = IslandsShopGood(*_shopModel); now.locked()) {
        good.objectiveValue = now.objectiveValue;
        good.progress = now.progress;
    }
    return good;
}

// The lock is tested first, so a good both locked and sold out shows as locked.
ContentShop::Look SlotIslandShop::StockLookOf() const {
    if (_objectiveLocked) return ContentShop::Locked;
    return skinSoldOut || _good.soldOut() ? ContentShop::SoldOut : ContentShop::OnSale;
}

BBNumber SlotIslandShop::owned() const {
    return BBNumber(static_cast<double>(GetPlayerResourceAmount(_good.costType, _good.costId)));
}

std::string SlotIslandShop::ObjectiveText() const {
    // The text names the island as its second placeholder.
    return Locale::format(Locale::get("ISLANDS.SHOP_LOCKED", "赛季通关\n岛屿{1}解锁"),
                          {"", ZUtil::commaNotation(_shopModel ? _shopModel->objective_value : 0)});
}

// The slot's own count goes into a copy of the row, leaving the shared model untouched: with a
// limit of 10 and a count of 4 here, 6 remain whatever the model says. No row gives 0, which
// OpenSeveral treats as nothing left to buy.
int SlotIslandShop::ResolveMaxBuyCount() const {
    if (!_shopModel) return 0;
    IslandsShopModel row = *_shopModel;
    row.bought_count = _buyCount;
    return IslandsShopMaxCount(row, GetPlayerResourceAmount(_good.costType, _good.costId));
}

// A pick id of 0 means the good asks for no choice; a pick box passes the entry chosen in
// ShowPickItemThenBuy.
void SlotIslandShop::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    if (!_shopModel) return;
    IslandsLogic::ShopBuy(_shopModel->shopType, _shopModel->id, count, pickId, std::move(done), nullptr,
                          std::move(failed));
}

void SlotIslandShop::OpenSeveral() {
    int max = ResolveMaxBuyCount();
    if (max < 1) return UIManager::playToast(Locale::get("SERVER_lack_count"));
    auto handle = gameObject().handle();
    // Copied out so that the popup's balance callback does not need this slot to be alive.
    T costType = _good.costType;
    int costId = _good.costId;
    // The popup may confirm after the slot is destroyed; the handle is tried before any member is
    // touched.
    auto buy = [this, handle](int count, RewardLinesCallback done) {
        if (!handle.tryGet()) return;
        if (ResultItem::isPickItem(_good.rewardType)) return ShowPickItemThenBuy(count, std::move(done));
        Buy(0, count, std::move(done), AfterFailedSeveral());
    };
    UIManager::show(UI::Type::MultiPayItem,
                    PopupMultiPayItemCommonState::MakeParam(
                        Locale::getValue("STORE.ITEM_PURCHASE"), _good.rewardType, _good.rewardId,
                        _shopModel->rewardValue, costType, costId, _good.cost, max,
                        [costType, costId] { return GetPlayerResourceAmount(costType, costId); }, std::move(buy), 0),
                    false);
}

void SlotIslandShop::ShowPickItemThenBuy(int count, RewardLinesCallback done) {
    engine::Handle<PopupMultiPayItem> popup;
    // The handle is filled only when the buy-several popup is open now; otherwise it stays empty
    // and the rewards go straight to the callback.
    if (auto* p = UIManager::get<PopupMultiPayItem>(UI::Type::MultiPayItem);
        p && UIManager::isActive(UI::Type::MultiPayItem))
        popup = p->handle<PopupMultiPayItem>();
    auto handle = gameObject().handle();
    ResultItemPopup::ShowPickItemPopup(_good.rewardType, _good.rewardId,
                                       [this, handle, popup, count, done = std::move(done)](int pickId) {
                                           // Closing the choice without an entry buys nothing.
                                           if (pickId <= 0 || !handle.tryGet()) return;
                                           if (auto* p = popup.tryGet()) p->SetSelectedPickId(pickId);
                                           Buy(
                                               pickId, count,
                                               [popup, done](const Lines& lines) {
                                                   // The rewards wait until the popup has closed. The
                                                   // lines are captured by value because the reference
                                                   // need not outlast this call.
                                                   if (auto* p = popup.tryGet())
                                                       return p->CloseThenInvoke([done, lines] { done(lines); });
                                                   done(lines);
                                               },
                                               AfterFailedSeveral());
                                       });
}

// ---- the list ----

void PopupIslandShop::onCreate() {
    PopupContentShop::onCreate();
    // The same currency and id that BuildToken reads the balance for; the two have to change
    // together.
    _tokenUIObjEnum->OnCreate(T::IslLgCoin, 0, false);
    _titleText->setText(Locale::get("ISLANDS_SHOP_TITLE", "dado交易所"));
}

void PopupIslandShop::BuildToken() {
    _tokenUIObjEnum->BuildValue(BBNumber(static_cast<double>(GetPlayerResourceAmount(T::IslLgCoin, 0))));
}

std::vector<ParamRef> PopupIslandShop::MakeScrollParamList() {
    std::vector<ParamRef> out;
    for (auto& row : IslandsShopRules::OrderForDisplay(IslandsDataSet::ShopList()))
        out.push_back(SlotIslandShop::MakeParam(row, row->bought_count));
    return out;
}

// Without a season the end is 0.
int64_t PopupIslandShop::SeasonEnd() const {
    auto season = IslandsDataSet::Season();
    return season ? season->end_at : 0;
}

}  // namespace features
