/*
 * Draws the goods of a content's shop, turns a tap into a refusal or a purchase, and redraws the
 * shop afterwards. A popup hands parameter entries to its row list, which fills recycled rows;
 * each row reads its good on activation and draws from that copy. A tap passes the refusals first,
 * then takes a route that leads towards the derived class's Buy. Success and failure both end in
 * the BoughtKey message, unless the content's logic reports a success itself. The popup listens
 * for its own BoughtKey while active, so the key of its rows must match for the redraw to happen.
 */
#include "features/shop/screens/content/ContentShop.h"

#include <algorithm>

#include "features/captain/data/PlayerCaptain.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/logic/ResultItemPopup.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;
using Lines = std::vector<ResultItemRef>;

// ---- rules ----

bool ContentShop::OwnsReward(T reward, int rewardId, OwnedRewardKinds kinds) {
    // May be null before the captain's data exists; each captain case below tests it before use.
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto listed = [](const std::vector<int>& list, int id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    switch (reward) {
        case T::CaptainSkin:
            if (!kinds.captainSkin) return false;
            // Decided before the captain is looked at, so the default skin counts as owned even
            // with no captain data.
            if (kinds.defaultSkinOwned && rewardId == 0) return true;
            return captain && listed(captain->skinList, rewardId);
        case T::CaptainHair:
            return kinds.captainHairAndFace && captain && captain->isHaveHair(rewardId);
        case T::CaptainFace:
            return kinds.captainHairAndFace && captain && captain->isHaveEye(rewardId);
        case T::HeroSkin: {
            if (!kinds.heroSkin) return false;
            // The reward id is the key of a hero skin row, not the skin's own id: the row names
            // the hero and the skin id to look for on that hero.
            auto row = HeroDataSet::GetHeroSkin(rewardId);
            auto hero = row ? HeroDataSet::getHero(row->hero_id) : nullptr;
            return hero && hero->IsHaveSkin(row->skin_id);
        }
        case T::Corvane: {
            auto ships = kinds.ship ? CorvaneDataSet::playerCorvane() : nullptr;
            return ships && ships->IsHaveCorvane(rewardId);
        }
        default:
            return false;
    }
}

std::string ContentShop::StockText(const ContentShopGood& good) {
    // Must come before the count: left() of an unlimited good is the largest int and would be
    // printed as stock. With a limit of 3 and 5 bought, left() is -2 and the text below reads
    // "0/3".
    if (!good.limited) return "";
    // Purchases past a limit that was lowered since leave none, not fewer than none.
    return ZUtil::commaNotation(std::max(0, good.left())) + "/" + ZUtil::commaNotation(good.maxBuyCount);
}

ContentShop::Look ContentShop::StockLook(const ContentShopGood& good, bool skinOwned) {
    if (good.locked()) return Locked;
    // The conditional binds looser than ||, so either reason alone gives SoldOut.
    return skinOwned || good.soldOut() ? SoldOut : OnSale;
}

// Only the checks named in `order` are made, and the first that fails wins. The slot's default
// order has no Window, so there a timed-out good is not refused for its time. With neither stock
// nor balance, that same order reports the missing resource, because Resource stands before Count.
std::string ContentShop::Refusal(const ContentShopGood& good, bool skinOwned, bool costCovered,
                                 const std::vector<Check>& order, const char* objectiveKey, const char* ownedKey) {
    for (Check check : order) {
        switch (check) {
            case Check::Skin:
                if (skinOwned) return ownedKey;
                break;
            case Check::Count:
                if (good.soldOut()) return "SERVER_lack_count";
                break;
            case Check::Resource:
                if (!costCovered) return "SERVER_lack_resource";
                break;
            case Check::Objective:
                if (good.locked()) return objectiveKey;
                break;
            case Check::Window:
                if (good.timedOut) return "EVENT.TOKEN_SHOP_TIMEOUT";
                break;
        }
    }
    return "";
}

int ContentShop::MaxCount(const ContentShopGood& good, const BBNumber& owned) {
    int cap = MultiPayLimits::Cap;
    // A cost below 1 never reaches the balance calculation and counts as affordable up to the cap.
    int affordable = good.cost < 1 ? cap : MultiPayLimits::Affordable(owned, BBNumber(static_cast<double>(good.cost)));
    // An unlimited good has the largest int left, so the balance or the cap decides. With none
    // left the minimum is 0 or less and the result is still 1, so a result of 1 does not prove
    // that the good may be bought; the refusals decide that.
    return std::max(1, std::min({good.left(), affordable, cap}));
}

BBNumber ContentShop::Holding(T cost) {
    // Cash lives in its own record, apart from the other resources. Either record reads as 0 while
    // it is missing, so a priced good then counts as not affordable.
    if (cost == T::Cash) {
        auto cash = PlayerDataSet::playerCash();
        return BBNumber(cash ? cash->totalCash() : 0);
    }
    auto resource = PlayerDataSet::playerResource();
    return resource ? resource->GetResource(cost) : BBNumber(0);
}

// ---- one good ----

void SlotContentShop::OnCreate() {
    CustomSlotInterface::OnCreate();
    if (!_slotReward->isInit) _slotReward->OnCreate();
    _buyBtnText->onClick.add(*this, [this] { OnClickBuyBtn(); });
}

void SlotContentShop::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Rows are reused, so the good is reset first; otherwise a field that ReadGood leaves alone
    // would keep the previous good's value.
    _good = ContentShopGood{};
    _hasGood = ReadGood(param, _good);
    // Also switches a reused row back on when an earlier entry had no good.
    gameObject().setActive(_hasGood);
    if (!_hasGood) return;
    // Ownership has to be settled first, because the stock look drawn by BuildStock reads it.
    BuildSoldOut();
    BuildInfo();
    BuildStock();
}

// Ownership is kept from the moment of drawing: the look and the tap's refusal both use this value
// until the row is activated again.
void SlotContentShop::BuildSoldOut() { skinSoldOut = IsAlreadyOwned(); }

void SlotContentShop::BuildInfo() {
    _nameText->setText(ResultItemUtil::GetName(_good.rewardType, _good.rewardId));
    _slotReward->BuildInfo(_good.rewardType, _good.rewardId, _good.rewardAmount);
    std::string price = ResultItemUtil::getAmountStr(_good.costType, _good.costId, _good.cost, true);
    _costText->setText(price);
    _buyBtnText->setCost(price);
    // The tint shows the balance at drawing time only; a tap compares the balance again.
    _buyBtnText->setLack(TintsLack() && !CheckHasEnoughCost());
}

void SlotContentShop::BuildStock() {
    _buyCountText->setText(ContentShop::StockText(_good));
    auto look = StockLookOf();
    _stockType->active(look);
    // The stock's look alone says a good is sold out or locked: the button stays lit and its tap says why. A
    // row refilled from the pool starts lit again; a shop whose button cannot be tapped greys it after this.
    _buyBtnText->setUsableLook(true);
    // Cleared when the good is not locked, since a reused row may still carry the last good's
    // requirement.
    if (_objectiveText) _objectiveText->setText(look == ContentShop::Locked ? ObjectiveText() : std::string());
}

// A pick box is tested first. This default never answers One; a shop that buys at once without a
// popup overrides it.
SlotContentShop::Route SlotContentShop::RouteOf() const {
    if (ResultItem::isPickItem(_good.rewardType)) return Route::Pick;
    if (_good.rewardType == T::RandomEquipment || _good.rewardType == T::RandomEquipmentCondition)
        return Route::Confirm;
    return Route::Several;
}

void SlotContentShop::OpenConfirm() {
    // The reply can come after the row is destroyed, so the handle is tested before `this` is
    // touched. If the row is gone, the gained lines are not shown and no message is sent from
    // here; the failure path does not depend on the row.
    auto handle = gameObject().handle();
    Buy(
        1, 1,
        [this, handle](const Lines& lines) {
            if (handle.tryGet()) AfterBuy(lines);
        },
        AfterFailedBuy());
}

std::string SlotContentShop::Refusal() const {
    // Stock and requirement come from GoodAtTap, which a shop may read afresh, while ownership and
    // price come from the good as drawn. The balance is read now.
    return ContentShop::Refusal(GoodAtTap(), skinSoldOut, CheckHasEnoughCost(), Checks(), ObjectiveRefusal(),
                                OwnedRefusal());
}

void SlotContentShop::OnClickBuyBtn() {
    if (!_hasGood) return;
    std::string refusal = Refusal();
    // An empty key is the only go-ahead; nothing below checks stock or balance again.
    if (!refusal.empty()) return UIManager::playToast(RefusalText(refusal));
    auto handle = gameObject().handle();
    switch (RouteOf()) {
        case Route::Pick:
            // The purchase waits for the choice: the popup answers with an entry's id, and only
            // then does AfterSelectPickItem send it.
            ResultItemPopup::ShowPickItemPopup(_good.rewardType, _good.rewardId, [this, handle](int pickId) {
                if (handle.tryGet()) AfterSelectPickItem(pickId);
            });
            return;
        case Route::Confirm:
            return OpenConfirm();
        case Route::One:
            Buy(
                0, 1,
                [this, handle](const Lines& lines) {
                    if (handle.tryGet()) AfterBuy(lines);
                },
                AfterFailedBuy());
            return;
        case Route::Several:
            return OpenSeveral();
    }
}

std::string SlotContentShop::RefusalText(const std::string& key) const { return Locale::get(key); }

void SlotContentShop::AfterSelectPickItem(int pickId) {
    // Closing the choice without an entry buys nothing.
    if (pickId <= 0) return;
    auto handle = gameObject().handle();
    Buy(
        pickId, 1,
        [this, handle](const Lines& lines) {
            if (handle.tryGet()) AfterPick(lines);
        },
        AfterFailedBuy());
}

void SlotContentShop::AfterBuy(const Lines& lines) {
    Lines shown = ResultItemUtil::MergeResultItemList(lines);
    // Null lines are dropped before the popup sees them. A purchase that leaves no line shows no
    // popup, but the shop is still told.
    std::erase(shown, nullptr);
    if (!shown.empty())
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(shown, std::nullopt, nullptr, false, false, false));
    if (!LogicTellsShop()) MM::pub(BoughtKey());
}

void SlotContentShop::AfterPick(const Lines& lines) {
    Lines shown = ResultItemUtil::MergeResultItemList(lines);
    std::erase(shown, nullptr);
    // Differs from AfterBuy only in the popup that shows the lines.
    if (!shown.empty()) ResultItemPopup::ShowGetResultItemPopup(shown);
    if (!LogicTellsShop()) MM::pub(BoughtKey());
}

std::function<void()> SlotContentShop::AfterFailedBuy() const {
    // Captures the key and not the row, so the message goes out even if the row is gone.
    // LogicTellsShop is not asked here: a failure is always told.
    return [bought = BoughtKey()] { MM::pub(bought); };
}

std::function<void()> SlotContentShop::AfterFailedSeveral() const {
    return [shop = AfterFailedBuy()] {
        // The player may have left the popup before the failure arrives, so it is closed only
        // while active.
        if (UIManager::isActive(UI::Type::MultiPayItem))
            if (auto* popup = UIManager::get(UI::Type::MultiPayItem)) popup->onBack();
        shop();
    };
}

// ---- the list popup ----

void ContentShopList::setup(engine::RecyclingList& list, CustomSlotInterface& tempSlot, int copies) {
    // Handles, not references: the list or the template may be destroyed first, and later calls
    // test for that.
    _list = list.handle<engine::RecyclingList>();
    _template = tempSlot.handle<CustomSlotInterface>();
    tempSlot.gameObject().setActive(false);
    // Without a content object there is no backlog, and GetSlot does without it.
    if (auto* content = list.content())
        _first = std::make_unique<SlotBacklog>(content->gameObject(), tempSlot.gameObject(), copies);
    // The list receives this object's address, so the object must stay in place for as long as the
    // list asks it for rows.
    list.setSource(this);
}

void ContentShopList::build(std::vector<ParamRef> params, bool refresh) {
    // Stored before the list is told, because rowCount and fillSlot both read these entries. They
    // are kept even when the list is gone.
    _params = std::move(params);
    auto* list = _list.tryGet();
    if (!list) return;
    if (refresh)
        list->refresh(rowCount());
    else
        list->build(rowCount());
}

void ContentShopList::fillSlot(engine::GameObject& slot, int index) {
    auto* row = slot.getComponent<CustomSlotInterface>();
    // An index outside the entries leaves the row untouched: with 3 entries only 0 to 2 are
    // filled.
    if (!row || index < 0 || index >= rowCount()) return;
    if (!row->isInit) row->OnCreate();
    row->OnActivate(*_params[static_cast<size_t>(index)]);
}

engine::GameObject* ContentShopList::makeSlot() {
    auto* list = _list.tryGet();
    auto* temp = _template.tryGet();
    auto* content = list ? list->content() : nullptr;
    // Gives null when the list, its content or the template is gone; GetSlot then returns null
    // too.
    auto* copy = content && temp ? engine::Layouts::clone(temp->gameObject(), &content->gameObject()) : nullptr;
    if (!copy) return nullptr;
    if (auto* row = copy->getComponent<CustomSlotInterface>(); row && !row->isInit) row->OnCreate();
    return copy;
}

engine::GameObject* ContentShopList::GetSlot() {
    // Rows come from the prepared backlog first, then from returned rows, oldest first, and only
    // then from a new copy.
    engine::GameObject* slot = _first ? _first->take() : nullptr;
    if (slot)
        if (auto* row = slot->getComponent<CustomSlotInterface>(); row && !row->isInit) row->OnCreate();
    // A pooled row may have been destroyed while idle. Its handle gives null and is dropped, so a
    // pool of one dead and one live row hands out the live one on the second pass.
    while (!slot && !_pool.empty()) {
        slot = _pool.front().tryGet();
        _pool.pop_front();
    }
    if (!slot) slot = makeSlot();
    if (slot) {
        // A reused row still sits at its old place among its siblings; moving it last makes
        // sibling order follow the order of taking.
        slot->setAsLastSibling();
        slot->setActive(true);
    }
    return slot;
}

void ContentShopList::ReturnSlot(engine::GameObject& slot) {
    // Only shop rows are pooled.
    if (!slot.getComponent<CustomSlotInterface>()) return;
    slot.setActive(false);
    _pool.push_back(slot.handle());
}

// ---- the list popup ----

void PopupContentShop::onCreate() {
    UIBase::onCreate();
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _rows.setup(*_slotScroll, *_tempSlot, RowsMadeAhead());
}

void PopupContentShop::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The key is remembered so that onDeactivate leaves exactly the subscription made here,
    // whatever BoughtKey answers by then.
    _subscribed = BoughtKey();
    _isSubscribed = true;
    // Subscribed before loading, so a purchase message sent while the page loads is not missed.
    MM::sub(_subscribed, this, &PopupContentShop::AfterShopBuy);
    Load();
}

void PopupContentShop::onDeactivate() {
    UIBase::onDeactivate();
    if (StopsCountdownWhenHidden()) _seasonTimer.stop();
    // The flag keeps a deactivation without a prior activation from unsubscribing the key's
    // initial value.
    if (_isSubscribed) MM::unsub(_subscribed, this, &PopupContentShop::AfterShopBuy);
    _isSubscribed = false;
}

void PopupContentShop::BuildAll() {
    BuildToken();
    BuildScroll(false);
    BuildEventTime();
}

void PopupContentShop::BuildScroll(bool refresh) { _rows.build(MakeScrollParamList(), refresh); }

void PopupContentShop::BuildEventTime() {
    if (_seasonTimeText) _seasonTimer.start(*_seasonTimeText, SeasonEnd());
}

void PopupContentShop::AfterShopBuy() {
    // A purchase changes balances and stock but not the season, so the countdown is left running.
    BuildToken();
    BuildScroll(true);
}

// ---- the buy-several state ----

std::string ContentShopPayState::Title() const { return Locale::get("STORE.ITEM_PURCHASE"); }

bool ContentShopPayState::Read(const ParamRef& param) {
    _good = ContentShopGood{};
    // The good must be read before Owned() is called below, since that looks up the balance of the
    // good's currency. On false the offer stays as it was.
    if (!ReadGood(param, _good)) return false;
    _offer.title = Title();
    _offer.rewardTarget = _good.rewardType;
    _offer.rewardId = _good.rewardId;
    _offer.rewardAmount = _good.rewardAmount;
    _offer.costTarget = _good.costType;
    _offer.costIconId = _offer.priceId = _good.costId;
    _offer.unitCost = _good.cost;
    _offer.maxCount = MaxCountOf(_good, Owned());
    return true;
}

void ContentShopPayState::OnClickBuy() {
    // The balance may have changed since Read set the maximum, so it is compared again at the tap.
    if (Owned() < BBNumber(static_cast<double>(_cost))) {
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
        return;
    }
    // Copied now, so the purchase after a pick uses the count chosen at this tap.
    int count = outer._currentCount;
    if (AsksForPick() && ResultItem::isPickItem(_good.rewardType)) {
        ResultItemPopup::ShowPickItemPopup(_good.rewardType, _good.rewardId, [this, count](int chosen) {
            if (chosen > 0) SendPick(chosen, count);
        });
        return;
    }
    SendPick(0, count);
}

void ContentShopPayState::SendPick(int pickId, int count) {
    // Everything the reply needs is read before sending, so neither callback captures this state
    // and both still work once it is gone.
    MMKey bought = BoughtKey();
    bool merge = MergesLines();
    BoughtShown shown = ShownIn();
    // Holds no key when the content's logic tells the shop itself, which keeps a success from
    // being announced twice.
    std::optional<MMKey> told = LogicTellsShop() ? std::nullopt : std::optional<MMKey>(bought);
    Buy(
        pickId, count,
        [told, merge, shown](const Lines& lines) {
            CloseAndShow(merge ? ResultItemUtil::MergeResultItemList(lines) : lines, told, shown);
        },
        // A failure closes too, and always tells the shop: the holdings were asked again, and the shop shows what
        // the servers kept of a purchase whose reply was lost.
        [bought] { CloseAndShow({}, bought); });
}

}  // namespace features
