/*
 * Runs the shop tabs of the seasonal, dungeon and short events: the package tabs, the token shop
 * tabs with their goods, and the short event's trades. On activation a tab finds the event of its
 * kind, takes `contentId` from it, reads the event's table row and only then builds its list and
 * timer; messages redraw it until it is deactivated. A good's `ReadGood` turns its table row and
 * the player's purchase record into a `ContentShopGood`, from which its looks, texts and purchases
 * work. Buys and trades go out through `EventLogic`, and popup callbacks that use a slot check its
 * handle first.
 */
#include "features/events/contents/screens/EventShopPanels.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/rewards/logic/ResultItemPopup.h"
#include "features/rewards/screens/purchase/MultiPayShopStates.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/InAppDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;
using Lines = std::vector<ResultItemRef>;

namespace {

/// The time left in an event's view window into a shop tab's label, in days and clock. A window already over when
/// the tab builds reads as no time left; the dash is for the end seen while the tab shows.
void drawTimeLeft(engine::Label& label, const Ref<GameEvent>& event) {
    // Without an event the end time is 0, which draws like a window that is already over.
    label.setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, event ? event->view_end_at : int64_t{0}));
}

}  // namespace

// ---- package tabs ----

std::vector<ShopInAppList> PanelEventShopPackage::GroupEntries(const std::vector<Ref<ShopInAppModel>>& entries,
                                                               const std::function<bool(int)>& listedByEvent) {
    std::vector<ShopInAppList> groups;
    // The group list's index of each group id met so far.
    engine::Dict<int, size_t> groupAt;
    for (const auto& entry : entries) {
        // The cheap checks on the entry run before the event is asked whether it names the id. An
        // entry dropped here reserves no place, so a group stands where its first passing entry
        // stood.
        if (!entry || !entry->isAvailable() || !entry->isView() || entry->is_banner <= 0 ||
            entry->tabType != ShopInAppTabType::Event || !listedByEvent(entry->id))
            continue;
        // An entry without a group index gets a group of its own and is never entered in
        // `groupAt`, so later entries cannot join it.
        if (entry->getGroupIdx() < 1) {
            groups.push_back({entry});
            continue;
        }
        // `at` is an index and not a reference, because `groups` grows during the loop and may
        // move its elements.
        size_t at = 0;
        if (auto* known = groupAt.find(entry->group_id)) {
            at = *known;
        } else {
            // The place is reserved before the step check below, so a group whose first entry is a
            // step not yet open stays empty but keeps its position for later entries.
            at = groups.size();
            groups.emplace_back();
            groupAt.set(entry->group_id, at);
        }
        if (entry->step_up_id > 0) {
            // A later step shows once the step it names was bought as often as it asks, and then stands alone.
            auto bought = InAppDataSet::GetInappUser(entry->step_up_id);
            if (entry->buy_count < 1 || !bought || bought->buy_count < entry->buy_count) continue;
            // Example: A opens group 7, and B in the same group names A with `buy_count` 2. After
            // one purchase of A, B is skipped and the group stays {A}; after two, A is cleared and
            // the group is {B}. The result depends on catalogue order, since an entry that follows
            // B in the group is appended behind it.
            groups[at].clear();
        }
        groups[at].push_back(entry);
    }
    // Empty groups are dropped only after the loop, because removing one earlier would shift the
    // indexes held in `groupAt`.
    std::erase_if(groups, [](const ShopInAppList& group) { return group.empty(); });
    return groups;
}

void PanelEventShopPackage::OnCreate() {
    UIPanel::OnCreate();
    _refreshTimer.setTickCallback([this] { onTickTimer(); });
    _refreshTimer.setCompleteCallback([this] { onCompleteTimer(); });
    // The placed slot serves only as the template for the pool, so it is hidden and the list shows
    // pooled slots alone.
    _packageGroupSlot->gameObject().setActive(false);
    _eventSlotPool = std::make_unique<SlotPool<SlotNewPackageGroup>>(*_eventTr, _packageGroupSlot->gameObject(), 10);
    _eventList.clear();
}

// The order matters: `ReadRow` looks its row up by `contentId`, and `Build` filters the catalogue
// through `IsListed`, which relies on that row. Without a running event `contentId` falls back to
// 0.
void PanelEventShopPackage::OnActivate() {
    UIPanel::OnActivate();
    _event = EventDataSet::GetEventByType(Kind());
    contentId = _event ? _event->content_id : 0;
    ReadRow();
    Build(false);
    // The flag keeps a second activation without a deactivation between from subscribing twice.
    if (!_subscribed) MM::sub(MMKey::ShopInAppRefresh, this, &PanelEventShopPackage::AfterRefresh);
    _subscribed = true;
}

void PanelEventShopPackage::OnDeactivate() {
    // The timer stops and the subscription ends here, so a hidden tab is neither ticked nor
    // rebuilt.
    _refreshTimer.tickOff();
    if (_subscribed) MM::unsub(MMKey::ShopInAppRefresh, this, &PanelEventShopPackage::AfterRefresh);
    _subscribed = false;
    UIPanel::OnDeactivate();
}

// Hands the shown slots back to the pool before forgetting them. `Build` starts with this, so a
// refresh reuses the slots instead of adding to the old ones.
void PanelEventShopPackage::ClearList() {
    for (auto* slot : _eventList)
        if (slot && _eventSlotPool) _eventSlotPool->returnObj(*slot);
    _eventList.clear();
}

void PanelEventShopPackage::Build(bool isRefresh) {
    ClearList();
    if (!_eventSlotPool) return;
    // The list was already cleared above, so leaving here takes away the packages of an event that
    // is gone.
    if (!_event) {
        // Without an event of the kind the tab lists nothing and shows no time.
        _refreshTimer.tickOff();
        _refreshTimeText->setText("");
        return;
    }
    auto groups = GroupEntries(InAppDataSet::GetAllInAppModelList(), [this](int id) { return IsListed(id); });
    for (auto& group : groups)
        if (auto* slot = _eventSlotPool->getObj()) {
            slot->OnActivate(*SlotNewPackageGroup::MakeParam(group));
            _eventList.push_back(slot);
        }
    // The label is written once by hand, so it shows the right time at once instead of the
    // previous text until the first tick.
    _refreshTimer.setTime(_event->view_end_at);
    onTickTimer();
}

void PanelEventShopPackage::onTickTimer() { drawTimeLeft(*_refreshTimeText, _event); }

void PanelEventShopPackage::onCompleteTimer() { _refreshTimeText->setText("-"); }

void PanelEventShopPackage::AfterRefresh() { Build(true); }

// A missing row is stored as null, and `IsListed` then answers false for every package, so the tab
// comes up empty. The dungeon and short tabs work the same way.
bool PanelSeasonalEventShopPackage::ReadRow() {
    _eventSeasonalModel = EventDataSet::getSeasonalModel(contentId);
    return _eventSeasonalModel != nullptr;
}

bool PanelDungeonEventShopPackage::ReadRow() {
    _eventDungeonModel = EventDataSet::getDungeonModel(contentId);
    return _eventDungeonModel != nullptr;
}

bool PanelShortEventShopPackage::ReadRow() {
    _eventShortModel = EventDataSet::getShortModel(contentId);
    return _eventShortModel != nullptr;
}

// ---- token shop goods ----

template <class Row>
void SlotEventShopToken::ReadCommon(const Row& row, const Ref<PlayerEventShop>& bought, ContentShopGood& good) {
    // Copies the fields that the three row types share; reward type, reward amount and currency
    // differ by event and are filled in by each `ReadGood`. The event id is kept in the slot
    // because `Buy` and `OpenSeveral` need it later. The template's body lives in this source
    // file, so it can only be instantiated implicitly from here.
    _eventId = row.eventId();
    auto state = EventDataSet::GetShopItemState(row, bought);
    good.shopId = row.shop_id;
    good.rewardId = row.reward_id;
    good.cost = row.cost;
    good.maxBuyCount = row.max_buy_count;
    good.buyCount = state.bought;
    good.objectiveValue = row.objective_value;
    good.progress = EventDataSet::objectiveCount(row.objective);
    good.timedOut = state.timedOut;
}

// An event shop counts its ships, hero skins and captain skins as owned, not the captain's hair or eye styles.
bool SlotEventShopToken::IsAlreadyOwned() const {
    return ContentShop::OwnsReward(_good.rewardType, _good.rewardId, {.captainHairAndFace = false});
}

// The closed window is tested first, so a good that is both sold out and timed out looks locked.
// `ObjectiveText` tests in the same order, which keeps the text in step with the look.
ContentShop::Look SlotEventShopToken::StockLookOf() const {
    if (_good.timedOut) return ContentShop::Locked;
    return ContentShop::StockLook(_good, skinSoldOut);
}

std::string SlotEventShopToken::ObjectiveText() const {
    if (_good.timedOut) return Locale::get("EVENT.SHORT_SHOP_LIMIT_TIME");
    return Locale::getValue(ObjectiveKey(), ZUtil::commaNotation(_good.objectiveValue));
}

void SlotEventShopToken::OpenConfirm() {
    // The confirmation may be answered after the slot is destroyed, so the callback carries a
    // handle and touches `this` only while the handle still resolves.
    auto handle = gameObject().handle();
    UIManager::show(UI::Type::ShopPurchase, ConfirmParam([this, handle] {
                        if (handle.tryGet()) OnClickBuyItem();
                    }));
}

void SlotEventShopToken::OnClickBuyItem() {
    // The reply comes later still, so the purchase takes its own handle rather than relying on the
    // check made when the popup was answered.
    auto handle = gameObject().handle();
    Buy(
        1, 1,
        [this, handle](const Lines& lines) {
            if (handle.tryGet()) AfterBuy(lines);
        },
        AfterFailedBuy());
}

// seasonal

ParamRef SlotSeasonalEventShopToken::MakeParam(const Ref<EventSeasonalShopModel>& row) { return ShopModelParam(row); }

// Returns false without touching `good` when the parameter holds no row. The token record is taken
// here for `owned`, so this has to run before the balance is asked for.
bool SlotSeasonalEventShopToken::ReadGood(const UIParam& param, ContentShopGood& good) {
    _shopModel = param.getOr<Ref<EventSeasonalShopModel>>("shopModel", nullptr);
    if (!_shopModel) return false;
    _playerEventSeasonal = EventDataSet::_playerEventSeasonal;
    _playerEventSeasonalShop = EventDataSet::GetPlayerEventSeasonalShop(_shopModel->eventId(), _shopModel->shop_id);
    ReadCommon(*_shopModel, _playerEventSeasonalShop, good);
    good.rewardType = _shopModel->rewardType;
    good.rewardAmount = _shopModel->rewardAmount;
    // The currency is not read from the row: seasonal goods are paid in the seasonal token, and
    // the event id tells which event's token it is.
    good.costType = T::SeasonalEventToken;
    good.costId = _shopModel->eventId();
    return true;
}

// A player without a seasonal record counts as holding zero tokens.
BBNumber SlotSeasonalEventShopToken::owned() const {
    return BBNumber(_playerEventSeasonal ? _playerEventSeasonal->token : 0);
}

ParamRef SlotSeasonalEventShopToken::ConfirmParam(std::function<void()> buy) const {
    return PopupShopPurchase::MakeParam(_shopModel, std::move(buy));
}

void SlotSeasonalEventShopToken::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    EventLogic::seasonalBuy(
        _eventId, _good.shopId, pickId, count,
        [done](Lines lines) {
            // `done` may be empty, and calling an empty `std::function` throws, hence the test.
            if (done) done(lines);
        },
        std::move(failed));
}

void SlotSeasonalEventShopToken::OpenSeveral() {
    UIManager::show(UI::Type::MultiPayItem, EventSeasonalState::MakeParam(_eventId, _good.shopId));
}

// dungeon

ParamRef SlotDungeonEventShopToken::MakeParam(const Ref<EventDungeonShopModel>& row) { return ShopModelParam(row); }

// The two event tokens are read from the player's dungeon event record, with a missing record
// counting as 0; every other cost goes to the shared holdings lookup. The record is fetched on
// each call, so the answer does not depend on when the slot was filled.
BBNumber SlotDungeonEventShopToken::GetCostResource(T cost) {
    auto state = EventDataSet::_playerEventDungeon;
    if (cost == T::DungeonEventTokenA) return BBNumber(state ? state->token1 : 0);
    if (cost == T::DungeonEventTokenB) return BBNumber(state ? state->token2 : 0);
    return ContentShop::Holding(cost);
}

bool SlotDungeonEventShopToken::ReadGood(const UIParam& param, ContentShopGood& good) {
    _shopModel = param.getOr<Ref<EventDungeonShopModel>>("shopModel", nullptr);
    if (!_shopModel) return false;
    _playerEventDungeonShop = EventDataSet::GetPlayerEventDungeonShop(_shopModel->eventId(), _shopModel->shop_id);
    ReadCommon(*_shopModel, _playerEventDungeonShop, good);
    good.rewardType = _shopModel->rewardType;
    good.rewardAmount = _shopModel->rewardAmount;
    // Unlike the seasonal shop, the currency comes from the row, so token A, token B and ordinary
    // resources can stand side by side in one list.
    good.costType = _shopModel->costType;
    good.costId = _shopModel->cost_id;
    return true;
}

ParamRef SlotDungeonEventShopToken::ConfirmParam(std::function<void()> buy) const {
    return PopupShopPurchase::MakeParam(_shopModel, std::move(buy));
}

void SlotDungeonEventShopToken::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    EventLogic::dungeonBuy(
        _eventId, _good.shopId, pickId, count,
        [done](Lines lines) {
            if (done) done(lines);
        },
        std::move(failed));
}

void SlotDungeonEventShopToken::OpenSeveral() {
    UIManager::show(UI::Type::MultiPayItem, EventDungeonState::MakeParam(_eventId, _good.shopId));
}

// short

ParamRef SlotShortEventShopToken::MakeParam(const Ref<EventShortShopModel>& row) { return ShopModelParam(row); }

bool SlotShortEventShopToken::ReadGood(const UIParam& param, ContentShopGood& good) {
    _shopModel = param.getOr<Ref<EventShortShopModel>>("shopModel", nullptr);
    if (!_shopModel) return false;
    _playerEventShortShop = EventDataSet::GetPlayerEventShortShop(_shopModel->eventId(), _shopModel->shop_id);
    ReadCommon(*_shopModel, _playerEventShortShop, good);
    good.rewardType = _shopModel->reward_type;
    good.rewardAmount = BBNumber(_shopModel->reward_amount);
    // Any cost other than the short token is treated as cash, with cost id 0. The tab lists only
    // rows priced in cash or short tokens, so no third currency reaches this through it.
    bool token = _shopModel->cost_type == T::ShortEventToken;
    good.costType = token ? T::ShortEventToken : T::Cash;
    good.costId = token ? _shopModel->eventId() : 0;
    return true;
}

// Works from the currency settled in `ReadGood`: short tokens come from the player's short event
// record, zero without one, and everything else is cash.
BBNumber SlotShortEventShopToken::owned() const {
    if (_good.costType == T::ShortEventToken) {
        auto state = EventDataSet::_playerEventShort;
        return BBNumber(state ? state->token : 0);
    }
    return ContentShop::Holding(T::Cash);
}

// The good's reward type picks the way to buy: a pick item asks for a choice, a random item for a
// confirmation, and anything else opens the popup for buying several. Picks are tested first, so
// they win if a type should count as both.
SlotContentShop::Route SlotShortEventShopToken::RouteOf() const {
    if (ResultItem::isPickItem(_good.rewardType)) return Route::Pick;
    if (ResultItem::IsRandomItem(_good.rewardType)) return Route::Confirm;
    return Route::Several;
}

ParamRef SlotShortEventShopToken::ConfirmParam(std::function<void()> buy) const {
    return PopupShopPurchase::MakeParam(_shopModel, std::move(buy));
}

void SlotShortEventShopToken::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    // `OneLineAsList` fits `done` to the callback `ShortBuy` takes, so the caller is still handed
    // a list of lines, as with the other two events.
    EventLogic::ShortBuy(_eventId, _good.shopId, pickId, count, OneLineAsList(std::move(done)), std::move(failed));
}

void SlotShortEventShopToken::OpenSeveral() {
    UIManager::show(UI::Type::MultiPayItem, EventShortState::MakeParam(_eventId, _good.shopId));
}

// ---- token shop tabs ----

void PanelEventShopToken::OnCreate() {
    UIPanel::OnCreate();
    _scrollInterface.setup(*_scroll, *_tempSlot, 5);
    _refreshTimer.setTickCallback([this] { onTickTimer(); });
    _refreshTimer.setCompleteCallback([this] { onCompleteTimer(); });
}

// Same order as the package tab: event, `contentId`, row, then list and time. `MakeParams` reads
// the shop rows by `contentId`, so the list cannot be built earlier.
void PanelEventShopToken::OnActivate() {
    UIPanel::OnActivate();
    _event = EventDataSet::GetEventByType(Kind());
    contentId = _event ? _event->content_id : 0;
    ReadRow();
    BuildScroll(false);
    BuildEventTime();
    if (!_subscribed) {
        // The keys come from virtual methods and are stored, so that deactivation unsubscribes
        // exactly the keys that were subscribed.
        _boughtKey = BoughtKey();
        _balanceKey = BalanceKey();
        MM::sub(_boughtKey, this, &PanelEventShopToken::AfterShopBuy);
        MM::sub(_balanceKey, this, &PanelEventShopToken::AfterTokenChange);
        _subscribed = true;
    }
}

void PanelEventShopToken::OnDeactivate() {
    _refreshTimer.tickOff();
    if (_subscribed) {
        MM::unsub(_boughtKey, this, &PanelEventShopToken::AfterShopBuy);
        MM::unsub(_balanceKey, this, &PanelEventShopToken::AfterTokenChange);
    }
    _subscribed = false;
    UIPanel::OnDeactivate();
}

void PanelEventShopToken::BuildScroll(bool refresh) {
    // Without an event the list is built from no rows, which clears what was shown before. The
    // scroll position survives only when the call is a refresh and the tab allows it: a seasonal
    // purchase keeps the position, while the short tab always goes back to the top.
    _scrollInterface.build(_event ? MakeParams() : std::vector<ParamRef>{}, refresh && KeepsPosition());
}

void PanelEventShopToken::BuildEventTime() {
    if (!_event) {
        _refreshTimer.tickOff();
        _refreshTimeText->setText("");
        return;
    }
    _refreshTimer.setTime(_event->view_end_at);
    // Writes the time at once instead of leaving the old text until the timer's first tick.
    onTickTimer();
}

void PanelEventShopToken::onTickTimer() { drawTimeLeft(*_refreshTimeText, _event); }

void PanelEventShopToken::onCompleteTimer() { _refreshTimeText->setText("-"); }

void PanelEventShopToken::AfterShopBuy() { BuildScroll(true); }

// Goods are drawn against the player's balance, so a change of tokens has to rebuild the rows even
// when nothing was bought here.
void PanelEventShopToken::AfterTokenChange() { BuildScroll(true); }

void PanelSeasonalEventShopToken::ReadRow() { _eventSeasonalModel = EventDataSet::getSeasonalModel(contentId); }

std::vector<ParamRef> PanelSeasonalEventShopToken::MakeParams() const {
    std::vector<ParamRef> out;
    // A shop without a row list for this event yields no parameters, and so an empty tab. The
    // dungeon and short tabs do the same.
    for (auto& row :
         EventDataSet::GetSeasonalShopModelList(contentId).value_or(std::vector<Ref<EventSeasonalShopModel>>{}))
        out.push_back(SlotSeasonalEventShopToken::MakeParam(row));
    return out;
}

void PanelDungeonEventShopToken::ReadRow() { _eventDungeonModel = EventDataSet::getDungeonModel(contentId); }

std::vector<ParamRef> PanelDungeonEventShopToken::MakeParams() const {
    std::vector<ParamRef> out;
    for (auto& row :
         EventDataSet::GetDungeonShopModelList(contentId).value_or(std::vector<Ref<EventDungeonShopModel>>{}))
        out.push_back(SlotDungeonEventShopToken::MakeParam(row));
    return out;
}

void PanelShortEventShopToken::OnCreate() {
    // The base runs first, so the list is set up before a toggle handler can ask for a rebuild.
    PanelEventShopToken::OnCreate();
    _cashToggle->onValueChanged.add(*this, [this](bool on) { onChangeCashToggle(on); });
    _tokenToggle->onValueChanged.add(*this, [this](bool on) { onChangeTokenToggle(on); });
}

// Each activation starts on the cash tab. `_is_cash` is set before the base activation because
// that builds the list, and `MakeParams` filters by it. The toggles are set silently so that their
// handlers do not draw the list before the event has been looked up.
void PanelShortEventShopToken::OnActivate() {
    _is_cash = true;
    _cashToggle->setOnSilently(true);
    _tokenToggle->setOnSilently(false);
    BuildToggle();
    PanelEventShopToken::OnActivate();
}

void PanelShortEventShopToken::BuildToggle() {
    auto row = EventDataSet::getNowShortModel();
    // Only a running short event with the mining game offers the choice of currency; otherwise the
    // toggles are hidden and the tab stays on cash.
    _toggleGroup->setActive(row && row->shortMiniGameType == ShortMiniGameType::Mining);
}

void PanelShortEventShopToken::onChangeCashToggle(bool isOn) {
    // Only the toggle being turned on acts; the one going off is ignored, so it neither changes
    // the currency nor draws the list again.
    if (!isOn) return;
    _is_cash = true;
    BuildScroll(false);
}

void PanelShortEventShopToken::onChangeTokenToggle(bool isOn) {
    if (!isOn) return;
    _is_cash = false;
    BuildScroll(false);
}

void PanelShortEventShopToken::ReadRow() { _eventShortModel = EventDataSet::getShortModel(contentId); }

std::vector<ParamRef> PanelShortEventShopToken::MakeParams() const {
    std::vector<ParamRef> out;
    T wanted = _is_cash ? T::Cash : T::ShortEventToken;
    // Rows are kept in table order. A row priced in something other than cash or the short token
    // appears under neither toggle.
    for (auto& row : EventDataSet::GetShortShopModelList(contentId).value_or(std::vector<Ref<EventShortShopModel>>{}))
        if (row->cost_type == wanted) out.push_back(SlotShortEventShopToken::MakeParam(row));
    return out;
}

// ---- the short event's trades ----

ParamRef SlotShortEventShopTokenTrading::MakeParam(int id, int floor, int idx, bool isLocked) {
    auto p = makeParam();
    p->set("id", id);
    p->set("floor", floor);
    p->set("idx", idx);
    p->set("isLocked", isLocked);
    return p;
}

void SlotShortEventShopTokenTrading::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The reward view may already have been created, and a second `OnCreate` would repeat its
    // setup.
    if (!_slotReward->isInit) _slotReward->OnCreate();
    _tradeBtn->onClick.add(*this, [this] { OnClickTradeBtn(); });
}

void SlotShortEventShopTokenTrading::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _id = param.getOr<int>("id", 0);
    _floor = param.getOr<int>("floor", 0);
    _idx = param.getOr<int>("idx", 0);
    _isLocked = param.getOr<bool>("isLocked", false);
    _playerEventShort = EventDataSet::_playerEventShort;
    auto now = EventDataSet::getNowShortModel();
    // The player's record is looked up by the running event's id and the floor, while the trade's
    // row is looked up by the `id` parameter, floor and index. Without a running event the lookup
    // uses id 0.
    _playerEventShortTrading = EventDataSet::GetPlayerEventShortTrading(now ? now->id : 0, _floor);
    _tradingModel = EventDataSet::GetEventShortMiniGameTradingModel(_id, _floor, _idx);
    // Set both ways, because a slot hidden earlier for lack of a row must show again when it is
    // given a trade that exists.
    gameObject().setActive(_tradingModel != nullptr);
    if (_tradingModel) BuildInfo();
}

bool SlotShortEventShopTokenTrading::isTraded() const {
    // No record for the floor means that nothing there was traded yet.
    return _playerEventShortTrading && _playerEventShortTrading->traded(_idx);
}

void SlotShortEventShopTokenTrading::BuildInfo() {
    auto& row = *_tradingModel;
    _nameText->setText(ResultItemUtil::GetName(row.reward_type, row.reward_id));
    _slotReward->BuildInfo(row.reward_type, row.reward_id, BBNumber(row.reward_value));
    // The status packs two facts into one number: 0 plain, 1 special, 2 traded, 3 traded and
    // special. A special trade already made gives 2 + 1 = 3.
    _status = (isTraded() ? 2 : 0) + (row.is_special ? 1 : 0);
    _statusType->active(_status);
    auto now = EventDataSet::getNowShortModel();
    std::string price = ResultItemUtil::getAmountStr(T::ShortEventToken, now ? now->id : 0, row.cost, true);
    _costText->setText(price);
    _tradeBtn->setCost(price);
    // This only marks the button; the click tests the balance again before trading.
    _tradeBtn->setLack((_playerEventShort ? _playerEventShort->token : 0) < row.cost);
}

// Refusals go in order: a floor not reached, then too few tokens, each with a toast, and last a
// trade already made, which ends without a message. A player without a record counts as floor 0
// with 0 tokens.
void SlotShortEventShopTokenTrading::OnClickTradeBtn() {
    if (!_tradingModel) return;
    auto& row = *_tradingModel;
    int floor = _playerEventShort ? _playerEventShort->floor : 0;
    if (floor < row.floor) return UIManager::playToast(Locale::get("SERVER_invalid_state"));
    if ((_playerEventShort ? _playerEventShort->token : 0) < row.cost)
        return UIManager::playToast(Locale::get("SERVER_lack_resource"));
    if (isTraded()) return;
    auto now = EventDataSet::getNowShortModel();
    int eventId = now ? now->id : 0;
    // Floor and index are copied because the slot may be activated for another trade while a popup
    // is open, and the request must still name the trade that was clicked.
    int tradeFloor = _floor, tradeIdx = _idx;
    auto handle = gameObject().handle();
    auto trade = [this, handle, eventId, tradeFloor, tradeIdx](int pickId) {
        EventLogic::ShortTrade(
            eventId, tradeFloor, tradeIdx, pickId,
            [this, handle](Lines lines) {
                if (handle.tryGet()) AfterTrade(lines);
            },
            // The floors redraw their trades, and the popup its tokens, from the servers' record.
            [] { MM::pub(MMKey::EventShortMiniGame, {std::any(true)}); });
    };
    if (ResultItem::isPickItem(row.reward_type)) {
        ResultItemPopup::ShowPickItemPopup(row.reward_type, row.reward_id, [handle, trade](int pickId) {
            // Only a positive id counts as a choice; with zero or less nothing is sent.
            if (pickId > 0 && handle.tryGet()) trade(pickId);
        });
        return;
    }
    UIManager::show(UI::Type::ShopPurchase, PopupShopPurchase::MakeParam(_tradingModel, [handle, trade] {
                        // A reward without a choice is requested with pick id 1, as in the token
                        // shop's single buy.
                        if (handle.tryGet()) trade(1);
                    }));
}

void SlotShortEventShopTokenTrading::AfterTrade(const Lines& lines) {
    // The gained lines as the trade's reply gave them; a trade ends in the list even when it gave none.
    Lines shown = lines;
    // Null lines are removed from a copy, since the caller's list is const.
    std::erase(shown, nullptr);
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(shown, std::nullopt, nullptr, false, false, false));
    // Marks the trade as made while keeping the special bit: 0 becomes 2 and 1 becomes 3. The test
    // keeps a status that already says traded from rising to 4 or 5.
    if (_status < 2) _status += 2;
    _statusType->active(_status);
    // Published last, after the slot has its new look, so that the listeners redraw their trades
    // and tokens.
    MM::pub(MMKey::EventShortMiniGame, {std::any(true)});
}

}  // namespace features
