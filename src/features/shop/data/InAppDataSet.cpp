/*
 * Keeps the in-app shop's catalogue and the player's purchase state in static tables and answers
 * the shop's questions from them. InitModel replaces the catalogue from a JSON reply and empties
 * the purchase counters, so the counters have to be set after it. Counter reads pass through
 * CounterNow, which makes an ended period count as zero without touching the stored row, and the
 * rules on limits, free offers and the limited-offer icon build on that reading. Prices are found
 * in two steps, from product key to provider row and from that row's code to the price.
 */
#include "features/shop/data/InAppDataSet.h"

#include <algorithm>
#include "features/shop/data/ShopRows.h"

#include "features/battle/data/BattleParse.h"

#include "features/missions/data/MissionDataSet.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Log;
using T = foundation::ResultItemTarget;

namespace {

// Takes the list by value, so sorting never disturbs the caller's rows or the tables. The sort is
// stable: entries A, B, C with orders 2, 1, 1 come out as B, C, A.
std::vector<Ref<ShopInAppModel>> sortedByOrder(std::vector<Ref<ShopInAppModel>> list) {
    stableSort(list, [](auto& a, auto& b) { return a->order < b->order; });
    return list;
}

/// Whether a purchase counter's period has ended since the servers sent it.
bool inAppCounterRenewed(const InappUser& user) {
    // A refresh_at of 0 or less means the counter has no renewal. A row whose counts are both zero
    // is not reported as renewed, since resetting it would change nothing. The bound is inclusive:
    // a refresh_at of 1000 has passed when the server time is 1000.
    return user.refresh_at > 0 && (user.buy_count > 0 || user.daily_count > 0) &&
           user.refresh_at <= foundation::TimeControl::getCurrentServerTime();
}

/// At the game day's change, when the counters of a period that has ended read from nothing, the open shops and
/// entries are rebuilt from them.
void refreshRenewedInAppCounters() { foundation::MM::pub(foundation::MMKey::ShopInAppRefresh); }
}  // namespace

void InAppDataSet::InitModel(const engine::Json& json) {
    if (!json.isObject() || !json["in_app_data_set"].isObject()) return;
    engine::Json set = json["in_app_data_set"];
    // Gets the outer object, not `set`, because "premium_status_list" sits beside
    // "in_app_data_set". Without that list the current statuses stay.
    SetPremiumStatusList(json);

    _providers = {};
    bool china = foundation::Setting::buildType == foundation::BuildType::china;
    for (auto& row : shopRowsOf<InAppProviderModel>(set, "in_app_provider_model")) {
        // The rows are kept and only marked unavailable, so lookups by key or code, and the prices
        // that hang on them, still work in this build.
        if (china) row->available = false;
        _providers[row->provider].set(row->key, row);
    }
    _entriesByType = {};
    _entries = {};
    for (auto& row : shopRowsOf<ShopInAppModel>(set, "shop_in_app_model")) {
        // Each entry is filed under its shop type and again by id. Both tables hold the same row,
        // so they have to be rebuilt together.
        _entriesByType[row->shopType].set(row->id, row);
        _entries.set(row->id, row);
    }
    _products = {};
    for (auto& row : shopRowsOf<ShopInAppProductModel>(set, "shop_in_app_product_model")) _products.set(row->id, row);
    // A product can hold several items, hence a list for each product id. The map must be emptied
    // first, because push_back would otherwise add the new rows behind those of the previous load.
    _items = {};
    for (auto& row : shopRowsOf<ShopInAppProductItemModel>(set, "shop_in_app_product_item_model"))
        _items[row->product_id].push_back(row);
    _premiumItems = {};
    for (auto& row : shopRowsOf<ShopInAppProductItemModel>(set, "shop_in_app_premium_item_model"))
        _premiumItems[row->product_id].push_back(row);
    // Keyed by the store code carried by the provider rows, not by product key; PriceOf and
    // GetPriceStr go through the provider row to reach it.
    _prices = {};
    for (auto& row : shopRowsOf<InAppProviderPriceModel>(set, "in_app_provider_price_model"))
        _prices.set(row->code, row);

    // Reset before the loop, which only ever raises it; otherwise a longer table from an earlier
    // load would leave its larger day behind. Rows for days 1, 1 and 3 give lists for days 1 and 3
    // and a maximum of 3.
    _firstPurchaseMaxDay = 0;
    _firstPurchaseDays = {};
    auto days = shopRowsOf<ShopFirstPurchaseModel>(set, "shop_first_purchase_model");
    // Sorting by day and then idx leaves each day's list in idx order, so
    // GetFirstPurchaseModelList can return it as it is.
    stableSort(days, [](auto& a, auto& b) { return a->day != b->day ? a->day < b->day : a->idx < b->idx; });
    for (auto& row : days) {
        _firstPurchaseDays[row->day].push_back(row);
        _firstPurchaseMaxDay = std::max(_firstPurchaseMaxDay, row->day);
    }
    _chains = {};
    for (auto& row : shopRowsOf<ShopInAppChainModel>(set, "shop_in_app_chain_model")) _chains.set(row->id, row);
    // From here until setInappUserList runs, every entry reads as not bought, so a reload has to
    // be followed by the counters.
    _users = {};
    _repeatSteps = {};
    auto steps = shopRowsOf<ShopRepeatPurchaseModel>(set, "shop_repeat_purchase");
    // The steps are stored by id and then idx, and GetShopRepeatPurchaseModelList does not sort
    // them again.
    stableSort(steps, [](auto& a, auto& b) { return a->id != b->id ? a->id < b->id : a->idx < b->idx; });
    for (auto& row : steps) _repeatSteps[row->id].set(row->idx, row);
}

// Replaces the whole table when the list is present, so an empty array clears it, while a reply
// without the list changes nothing.
void InAppDataSet::SetPremiumStatusList(const engine::Json& json) {
    if (!json.isObject() || !json["premium_status_list"].isArray()) return;
    _premium = {};
    // Read once before the loop so that all statuses of one reply carry the same arrival time, in
    // server time.
    int64_t arrived = foundation::TimeControl::getCurrentServerTime();
    for (auto& row : Bean::makeBeanList<PremiumStatus>(json["premium_status_list"])) {
        row->received_at = arrived;
        _premium.set(row->shop_inapp_id, row);
    }
}

void InAppDataSet::setInappUserList(const engine::Json& json) {
    if (!json.isObject() || !json["inapp_user"].isArray()) return;
    _users = {};
    for (auto& row : Bean::makeBeanList<InappUser>(json["inapp_user"])) _users.set(row->shop_inapp_id, row);
    // Once, whatever the number of logins; the bus may have been emptied since the last one.
    foundation::MM::unsub(foundation::MMKey::DailyTimerComplete, &refreshRenewedInAppCounters);
    // The handler only publishes ShopInAppRefresh. It need not change the counters, because
    // CounterNow works out the renewal at each read.
    foundation::MM::sub(foundation::MMKey::DailyTimerComplete, &refreshRenewedInAppCounters);
}

void InAppDataSet::updateInappUserList(const engine::Json& json) {
    if (!json.isObject() || !json["inapp_user"].isArray()) return;
    for (auto& row : Bean::makeBeanList<InappUser>(json["inapp_user"])) _users.set(row->shop_inapp_id, row);
}

void InAppDataSet::updateInappUser(const engine::Json& json) {
    if (!json.isObject() || !json["inapp_user"].isObject()) return;
    updateInappUser(Bean::makeBean<InappUser>(json["inapp_user"]));
}

// A null row is ignored. The other counters stay as they are, so one purchase reply can be applied
// without the full list.
void InAppDataSet::updateInappUser(const Ref<InappUser>& row) {
    if (row) _users.set(row->shop_inapp_id, row);
}

void InAppDataSet::SetPlayerShopFirstPurchase(const engine::Json& json) {
    if (json.isObject()) _firstPurchase = Bean::makeBean<PlayerShopFirstPurchase>(json);
}

void InAppDataSet::SetPlayerShopRepeatPurchase(const engine::Json& json) {
    if (json.isObject()) _repeatPurchase = Bean::makeBean<PlayerShopRepeatPurchase>(json);
}

// Clears before looking at the type, unlike the setters above: a reply that holds no array leaves
// the player with no missions instead of the earlier ones.
void InAppDataSet::SetPlayerShopRepeatPurchaseMission(const engine::Json& array) {
    _repeatMissions = {};
    if (!array.isArray()) return;
    for (auto& row : Bean::makeBeanList<PlayerShopRepeatPurchaseMission>(array))
        SetPlayerShopRepeatPurchaseMission(row);
}

// Files one mission under its bonus id and then its step idx, leaving the other steps alone. The
// list overload above calls it for each row.
void InAppDataSet::SetPlayerShopRepeatPurchaseMission(const Ref<PlayerShopRepeatPurchaseMission>& row) {
    if (row) _repeatMissions[row->id].set(row->idx, row);
}

// Every build type other than the two named here, the china build included, reads the googleplay
// rows.
InAppProvider InAppDataSet::GetProvider() {
    using foundation::BuildType;
    if (foundation::Setting::buildType == BuildType::ambrisk) return InAppProvider::ambrisk;
    if (foundation::Setting::buildType == BuildType::onestore) return InAppProvider::onestore;
    return InAppProvider::googleplay;
}

std::vector<Ref<InAppProviderModel>> InAppDataSet::GetInAppProviderModelList() {
    auto* rows = _providers.find(GetProvider());
    return rows ? rows->values() : std::vector<Ref<InAppProviderModel>>{};
}

// Uses find for the outer table, so asking for a provider without rows does not add an empty entry
// as indexing would.
Ref<InAppProviderModel> InAppDataSet::GetInAppProviderModel(const std::string& key) {
    auto* rows = _providers.find(GetProvider());
    return rows ? rows->get(key, nullptr) : nullptr;
}

// Searches the current build's provider only; a code that belongs to another provider gives null.
Ref<InAppProviderModel> InAppDataSet::GetInAppProviderModelByCode(const std::string& code) {
    for (auto& row : GetInAppProviderModelList())
        if (row->code == code) return row;
    return nullptr;
}

Ref<InAppProviderPriceModel> InAppDataSet::GetInAppProviderPriceModel(const std::string& code) {
    return _prices.get(code, nullptr);
}
Ref<ShopInAppModel> InAppDataSet::GetInAppModel(int id) { return _entries.get(id, nullptr); }
Ref<ShopInAppProductModel> InAppDataSet::GetInAppProductModel(int id) { return _products.get(id, nullptr); }
Ref<ShopInAppChainModel> InAppDataSet::GetChainModel(int groupId) { return _chains.get(groupId, nullptr); }
std::vector<Ref<ShopInAppChainModel>> InAppDataSet::GetChainModelList() { return _chains.values(); }
Ref<PremiumStatus> InAppDataSet::GetPremiumStatus(int shopInappId) { return _premium.get(shopInappId, nullptr); }
// Null passes straight through. A counter with buy_count 2 and refresh_at 1000 reads 2 at server
// time 999 and 0 from 1000 on. Since the result may be a copy, changes to it can be lost; store
// new counts through updateInappUser.
Ref<InappUser> InAppDataSet::CounterNow(const Ref<InappUser>& user) {
    // A renewed counter is read as a fresh copy; the row as the servers sent it is kept.
    if (!user || !inAppCounterRenewed(*user)) return user;
    // The copy keeps its past refresh_at, but with both counts at zero it no longer qualifies as
    // renewed, so passing it through here again returns it unchanged.
    auto renewed = engine::makeRef<InappUser>(*user);
    renewed->buy_count = 0;
    renewed->daily_count = 0;
    return renewed;
}

Ref<InappUser> InAppDataSet::GetInappUser(int shopInappId) { return CounterNow(_users.get(shopInappId, nullptr)); }
std::vector<Ref<InappUser>> InAppDataSet::GetInappUserList() {
    auto users = _users.values();
    // Replaces elements of the local list only; the rows in _users stay as the servers sent them.
    for (auto& user : users) user = CounterNow(user);
    return users;
}

std::vector<Ref<ShopInAppProductItemModel>> InAppDataSet::GetInAppProductItemModelList(int productId) {
    return _items.get(productId, {});
}
std::vector<Ref<ShopInAppProductItemModel>> InAppDataSet::GetInAppPremiumItemModelList(int productId) {
    return _premiumItems.get(productId, {});
}
std::vector<Ref<ShopFirstPurchaseModel>> InAppDataSet::GetFirstPurchaseModelList(int day) {
    return _firstPurchaseDays.get(day, {});
}

Ref<ShopRepeatPurchaseModel> InAppDataSet::GetShopRepeatPurchaseModel(int id, int idx) {
    auto* steps = _repeatSteps.find(id);
    return steps ? steps->get(idx, nullptr) : nullptr;
}

std::vector<Ref<ShopRepeatPurchaseModel>> InAppDataSet::GetShopRepeatPurchaseModelList(int id) {
    auto* steps = _repeatSteps.find(id);
    return steps ? steps->values() : std::vector<Ref<ShopRepeatPurchaseModel>>{};
}

// Returns the steps by value, so a mission added later does not appear in a result already held.
// An unknown id gives an empty table.
engine::Dict<int, Ref<PlayerShopRepeatPurchaseMission>> InAppDataSet::GetPlayerShopRepeatPurchaseMission(int id) {
    return _repeatMissions.get(id, {});
}

Ref<PlayerShopRepeatPurchaseMission> InAppDataSet::GetPlayerShopRepeatPurchaseMission(int id, int idx) {
    auto* missions = _repeatMissions.find(id);
    return missions ? missions->get(idx, nullptr) : nullptr;
}

std::vector<Ref<ShopInAppModel>> InAppDataSet::GetAllInAppModelList() { return sortedByOrder(_entries.values()); }

std::vector<Ref<ShopInAppModel>> InAppDataSet::GetInAppModelList(ShopInAppType shopType) {
    auto* rows = _entriesByType.find(shopType);
    return rows ? sortedByOrder(rows->values()) : std::vector<Ref<ShopInAppModel>>{};
}

// Both the tab type and the group are tested, so an entry with the same group_id on another tab is
// not taken for a step.
std::vector<Ref<ShopInAppModel>> InAppDataSet::GetInAppModelChainList(int chainId) {
    std::vector<Ref<ShopInAppModel>> out;
    for (auto& e : _entries.values())
        if (e->tabType == ShopInAppTabType::Chain && e->group_id == chainId) out.push_back(e);
    return sortedByOrder(std::move(out));
}

Ref<ShopInAppModel> InAppDataSet::GetInappModelChain(int chainId) {
    // The chain's first step as its sorted list would give it, the lowest order and the first listed among equals,
    // found without copying and sorting: the stage asks it for every chain at every wave's end.
    const Ref<ShopInAppModel>* first = nullptr;
    // The loop binds by reference so that `first` points at the Ref inside the table, which stays
    // put while nothing is inserted. The strict comparison keeps the earlier of two entries with
    // equal order.
    for (auto& [id, e] : _entries)
        if (e->tabType == ShopInAppTabType::Chain && e->group_id == chainId && (!first || e->order < (*first)->order))
            first = &e;
    return first ? *first : nullptr;
}

Ref<ShopInAppChainModel> InAppDataSet::GetMainLoadChain() {
    for (auto& chain : GetChainModelList()) {
        if (!chain || !chain->is_main_load) continue;
        auto first = GetInappModelChain(chain->id);
        // A chain without entries has no first step and is passed over, as is one whose first step
        // cannot be shown; the search then goes on to the next chain.
        if (first && first->isView()) return chain;
    }
    return nullptr;
}

// Walks the entries shop type by shop type, so if two types share a key, the type reached first
// decides, not the order in _entries.
Ref<ShopInAppModel> InAppDataSet::GetShopInAppModelByKey(const std::string& key) {
    for (auto& [type, rows] : _entriesByType)
        for (auto& [id, e] : rows)
            if (e->key == key) return e;
    return nullptr;
}

// Goes through GetInappUser, so a daily, weekly or monthly count whose period has ended is already
// 0 here. Reading _users directly would miss that.
int InAppDataSet::boughtOf(int shopInappId) {
    auto user = GetInappUser(shopInappId);
    return user ? user->buy_count : 0;
}

bool InAppDataSet::IsBoughtOut(const ShopInAppModel& entry) {
    return entry.buy_count > 0 && boughtOf(entry.id) >= entry.buy_count;
}

// A name that is not a known MissionObjective, or one with no recorded count, also gives 0, so an
// entry that asks for a positive value stays locked.
int64_t InAppDataSet::objectiveTotal(const std::string& objective) {
    if (!ShopInAppModel::hasObjective(objective)) return 0;
    auto parsed = foundation::ZUtil::parseEnum<MissionObjective>(objective);
    if (parsed)
        if (auto count = MissionDataSet::GetMissionCount(*parsed)) return count->total_count;
    return 0;
}

// Sale windows are compared with this device time, whereas counter renewal uses the server time.
// The two can differ and should not be mixed in one comparison.
int64_t InAppDataSet::now() {
    return foundation::TimeControl::DateTimeToUnixTimestamp(foundation::TimeControl::deviceNow());
}

// Decides in a fixed order: a chain by its steps, a pass by its gold state, and everything else by
// the purchase counter.
bool InAppDataSet::IsRemainBuyCount(const ShopInAppModel& entry) {
    if (entry.tabType == ShopInAppTabType::Chain) {
        // The chain counts as a whole: whichever step is passed in, one step with purchases left
        // is enough.
        for (auto& step : GetInAppModelChainList(entry.group_id))
            if (boughtOf(step->id) < step->buy_count) return true;
        return false;
    }
    auto product = GetInAppProductModel(entry.product_id);
    if (!product) return false;
    if (product->productType == InAppProductType::Pass) {
        // Relationship passes are recognised by their shop id and keep their gold state in
        // CollectionDataSet, so they are handled before the reward types below. A missing record
        // means not yet bought.
        if (IsRelationshipPassShopId(entry.id)) {
            auto record = CollectionDataSet::GetPlayerRelationshipPass(GetRelationshipPassContentIdByShopId(entry.id));
            return !(record && record->is_gold);
        }
        // A gold track is bought once; without a pass state the pass stays buyable.
        if (product->rewardType == T::PassContents) {
            auto state = PassDataSet::GetPlayerPassContents(product->reward_id);
            return !(state && state->is_gold);
        }
        if (product->rewardType == T::PassSeason) {
            auto state = PassDataSet::GetPlayerPassSeason(product->reward_id);
            return !(state && state->is_gold);
        }
    }
    // Passes with another reward type, such as PassGVG, also end up here. A limit below 1 means
    // unlimited; with a limit of 3, two purchases leave the entry open and the third closes it.
    if (entry.buy_count < 1) return true;
    return boughtOf(entry.id) < entry.buy_count;
}

// An unknown entry fails, while an entry without an objective passes. Reaching the value exactly
// is enough: a total of 10 meets an objective of 10.
bool InAppDataSet::IsObjectiveConditionCheck(int id) {
    auto entry = GetInAppModel(id);
    if (!entry) return false;
    if (!ShopInAppModel::hasObjective(entry->objective)) return true;
    return objectiveTotal(entry->objective) >= entry->objective_value;
}

namespace {
// True as soon as one free entry of the shop has not been taken in its current period. Entries
// whose product is missing are skipped, and with `withAd` the products of type Ad count as free
// too.
bool freeOf(ShopInAppType shopType, bool withAd) {
    for (auto& e : InAppDataSet::GetInAppModelList(shopType)) {
        auto p = InAppDataSet::GetInAppProductModel(e->product_id);
        if (!p) continue;
        bool kind = p->productType == InAppProductType::Free || (withAd && p->productType == InAppProductType::Ad);
        if (kind && InAppDataSet::boughtOf(e->id) == 0) return true;
    }
    return false;
}
}  // namespace

bool InAppDataSet::isSpecialFreeAvailable() { return freeOf(ShopInAppType::Special, false); }
bool InAppDataSet::isPackageFreeAvailable() { return freeOf(ShopInAppType::Package, true); }

// Picks the limited entry that ends soonest among those that can be shown and are not bought out.
// With the time at 200 and ends of 150, 500 and 300, the entry ending at 300 is returned.
Ref<ShopInAppModel> InAppDataSet::getShowIconInappModel() {
    Ref<ShopInAppModel> best;
    int64_t bestEnd = 0, current = now();
    for (auto& e : _entries.values()) {
        if (!e->isLimited() || !e->isAvailable() || !e->isView()) continue;
        if (IsBoughtOut(*e)) continue;
        int64_t end = e->getEndTime();
        // An entry ending exactly now is already over.
        if (end <= current) continue;
        // The strict comparison leaves the entry found first in place when two end together.
        if (!best || end < bestEnd) {
            best = e;
            bestEnd = end;
        }
    }
    return best;
}

// The reward type is compared along with the id, so season pass 5 and content pass 5 are not
// confused.
Ref<ShopInAppModel> InAppDataSet::GetPassInAppModel(int passId, bool isSeason) {
    for (auto& e : _entries.values()) {
        auto p = GetInAppProductModel(e->product_id);
        if (!p || p->productType != InAppProductType::Pass) continue;
        if (p->rewardType == (isSeason ? T::PassSeason : T::PassContents) && p->reward_id == passId) return e;
    }
    return nullptr;
}

// Takes no pass id: the first entry that sells a PassGVG product is the answer.
Ref<ShopInAppModel> InAppDataSet::GetGVGPassInAppModel() {
    for (auto& e : _entries.values()) {
        auto p = GetInAppProductModel(e->product_id);
        if (p && p->productType == InAppProductType::Pass && p->rewardType == T::PassGVG) return e;
    }
    return nullptr;
}

// The relationship passes of contents 1 to 3 are sold by consecutive entries, the first content's first.
bool InAppDataSet::IsRelationshipPassShopId(int shopId) {
    // Testing the two ends is enough only while the three ids stay consecutive; another id placed
    // between them would be taken for a relationship pass.
    return shopId >= CollectionDataSet::GetRelationshipPassShopId(1) &&
           shopId <= CollectionDataSet::GetRelationshipPassShopId(3);
}
// Valid only for ids that IsRelationshipPassShopId accepts, since the range is not checked here.
// If the first entry were 1001, then 1001 would give content 1 and 1003 content 3.
int InAppDataSet::GetRelationshipPassContentIdByShopId(int shopId) {
    return shopId - CollectionDataSet::GetRelationshipPassShopId(1) + 1;
}

// An entry named by the offer is final: if the catalogue lacks it, the result is null and the
// default entry is not tried.
Ref<ShopInAppModel> InAppDataSet::GetRelationshipPassInAppModel(int contentId) {
    // The offer may name its own shop entry for the content; otherwise the content's default entry sells it (none
    // past the first three contents).
    if (auto state = CollectionDataSet::GetRelationshipPassPurchaseState())
        if (auto stage = state->GetStage(contentId); stage && stage->shop_id > 0) return GetInAppModel(stage->shop_id);
    return GetInAppModel(CollectionDataSet::GetRelationshipPassShopId(contentId));
}

// The text key is built from the id, so entry 202 needs a text under INAPP.PACKAGE_TITLE_202.
std::string InAppDataSet::GetShopInAppModelTitle(int id) {
    return foundation::Locale::get("INAPP.PACKAGE_TITLE_" + std::to_string(id));
}
std::string InAppDataSet::GetShopInAppModelDesc(int id) {
    return foundation::Locale::get("INAPP.PACKAGE_DESC_" + std::to_string(id));
}

// Looks through the steps of every bonus id, not just the current one, and stops at the first that
// can be claimed.
bool InAppDataSet::CanGetRepeatPurchaseReward() {
    for (auto& [id, missions] : _repeatMissions)
        for (auto& [idx, m] : missions)
            if (m->state == ShopMissionState::CanClear) return true;
    return false;
}

// Drops the catalogue and, through the last call, the player's data. Tables added to the class
// need a reset here or in ClearPlayerSessionData, or they outlive the session. The daily
// subscription stays in place.
void InAppDataSet::clear() {
    _providers = {};
    _entriesByType = {};
    _entries = {};
    _products = {};
    _items = {};
    _premiumItems = {};
    _prices = {};
    _firstPurchaseDays = {};
    _chains = {};
    _repeatSteps = {};
    _firstPurchaseMaxDay = 0;
    ClearPlayerSessionData();
}

// Also forgets the provider row kept for a purchase, so it does not carry over to the next player.
void InAppDataSet::ClearPlayerSessionData() {
    _buyProvider = nullptr;
    _firstPurchase = nullptr;
    _repeatPurchase = nullptr;
    _repeatMissions = {};
    _users = {};
    _premium = {};
}

// An empty result means that a row is missing, which callers can tell apart from a price of 0.
std::optional<int> InappManager::PriceOf(const std::string& key) {
    auto provider = InAppDataSet::GetInAppProviderModel(key);
    if (!provider) return std::nullopt;
    auto price = InAppDataSet::GetInAppProviderPriceModel(provider->code);
    if (!price) return std::nullopt;
    return price->GetPrice();
}

// A missing key is logged, while a key unknown to the current provider quietly gives an empty
// text.
std::string InappManager::GetPriceStr(const std::optional<std::string>& key) {
    if (!key) {
        Log::e("[InappManager] key is Null.");
        return "";
    }
    auto provider = InAppDataSet::GetInAppProviderModel(*key);
    if (!provider) return "";
    auto price = InAppDataSet::GetInAppProviderPriceModel(provider->code);
    int amount = price ? price->GetPrice() : 0;
    auto resource = PlayerDataSet::playerResource();
    // Without player resources the balance counts as 0, so a positive price shows in yuan. With a
    // price of 1200, a balance of 1199 shows yuan and one of 1200 shows the token amount.
    int tokens = resource ? resource->purchase_token : 0;
    // The currency word is the game's own, written in code: no text table the servers lay over changes it, as for
    // every text the game fixes in code.
    if (tokens < amount) return foundation::ZUtil::commaNotation(amount) + "元";
    return foundation::ResultItemUtil::getAmountStr(T::PurchaseToken, static_cast<int64_t>(amount), true);
}

}  // namespace features
