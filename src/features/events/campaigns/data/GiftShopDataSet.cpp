/*
 * Keeps the gift shop's static tables beside the player's server replies and answers the screens'
 * lookups from both. InitModel fills the tables; ApplyEntry, ApplyPage and ApplyExchangePage store
 * replies, nearly all under a content id. Smaller replies then update the player record or a
 * single exchange row in place, and claim states are worked out from that record. The state is
 * shared by all callers, so the session part has to be cleared when the player changes, while the
 * tables can stay. Sorted lists are copies, but their rows are the stored ones.
 */
#include "features/events/campaigns/data/GiftShopDataSet.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Bean;
using foundation::TimeControl;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;

namespace {
template <class E>
E enumAt(const engine::Json& json, const char* key, E fallback) {
    // A missing key gives the fallback without parsing; a null or unknown text leaves the choice
    // to stringToEnum, which gets the same fallback.
    if (!json.contains(key)) return fallback;
    return ZUtil::stringToEnum<E>(json[key].asNullableText(), fallback);
}

/// The rows of a table array grouped by content and keyed within it; a row that is no object fails the load.
template <class M, class Group, class Key>
engine::Dict<int, engine::Dict<int, Ref<M>>> grouped(const engine::Json& array, Group group, Key key) {
    // Rows with id 7 and idx 1 and 2 end up as out[7] with the keys 1 and 2. A table that is
    // missing or no array gives an empty result.
    engine::Dict<int, engine::Dict<int, Ref<M>>> out;
    if (!array.isArray()) return out;
    for (auto& row : Bean::makeBeanList<M>(array)) out[group(*row)].set(key(*row), row);
    return out;
}

// Takes the list by value, so sorting leaves the stored order alone. The sort is stable: rows with
// equal keys keep their incoming order.
template <class M, class By>
std::vector<Ref<M>> sortedBy(std::vector<Ref<M>> rows, By by) {
    stableSort(rows, [&](const Ref<M>& a, const Ref<M>& b) { return by(*a) < by(*b); });
    return rows;
}

int intOr(const engine::Json& json, const char* key, int fallback) { return Bean::GetJsonInt(json, key, fallback); }
}  // namespace

// ---- rows ----

void GiftContentsModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // When the gift-specific key is absent, the general one supplies the value. The test is for
    // the key's presence, so an explicit zero or false is kept. The base setdata has to run first,
    // because it reads the values copied here.
    if (!json.contains("is_gift_cycle") && json.contains("is_cycle")) is_gift_cycle = is_cycle;
    if (!json.contains("gift_cycle_interval") && json.contains("cycle_interval")) gift_cycle_interval = cycle_interval;
}

bool GiftContentsModel::IsOpen() const { return TimeControl::nowIsWithIn(start_at, end_at); }

bool GiftContentsModel::IsUnlockLevelReached() const {
    // A value below 1 means no level gate. With a gate of 10, level 10 passes and level 9 does
    // not, and without a player the gate stays shut.
    if (unlock_level_value < 1) return true;
    auto player = PlayerDataSet::getPlayer();
    return player && player->level >= unlock_level_value;
}

void GiftShopProductModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Products without purchase counters keep inapp_user as it was.
    if (json["inapp_user"].isObject()) inapp_user = Bean::makeBean<InappUser>(json["inapp_user"]);
}

void GiftAchieveRewardModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = enumAt(json, "reward_type", T::None);
    // Rows without a state keep the one they have; SyncPageAchieveStates can work it out later
    // from the player's points.
    if (json.contains("state")) state = enumAt(json, "state", AchieveState::None);
}

void GiftExchangeModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = enumAt(json, "reward_type", T::None);
    costType = enumAt(json, "cost_type", T::None);
    refreshType = enumAt(json, "refresh_type", ShopTokenRefreshType::Always);
    // The objective text was read by the base setdata; an empty one means no objective and is not
    // parsed.
    objectiveType = objective.empty() ? MissionObjective::NONE
                                      : ZUtil::stringToEnum<MissionObjective>(objective, MissionObjective::NONE);
}

void GiftShopEntryModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    auto ints = [&](const char* key, std::vector<int>& list) {
        // Cleared before the type check, so filling the same row again does not add to old values,
        // and a missing list counts as empty.
        list.clear();
        if (!json[key].isArray()) return;
        for (engine::Json v : json[key].elements()) list.push_back(Bean::GetJsonInt(v, 0));
    };
    ints("can_clear_achieve_list", can_clear_achieve_list);
    ints("can_claim_free_package_list", can_claim_free_package_list);
}

// ---- tables and replies ----

void GiftShopDataSet::InitModel(const engine::Json& json) {
    // Replaces every table, and one missing from the set ends up empty. Page, exchange and entry
    // replies are not touched.
    engine::Json set = json["gift_shop_model_set"];
    _contentsModelDic.clear();
    if (set["gift_contents"].isArray())
        for (auto& row : Bean::makeBeanList<GiftContentsModel>(set["gift_contents"]))
            _contentsModelDic.set(row->id, row);
    _shopProductModelDic =
        grouped<GiftShopProductModel>(set["gift_shop"], [](auto& r) { return r.id; }, [](auto& r) { return r.idx; });
    _achieveRewardModelDic = grouped<GiftAchieveRewardModel>(
        set["gift_achieve_reward"], [](auto& r) { return r.id; }, [](auto& r) { return r.slot_id; });
    // Exchange rows are grouped by short_gift_id, unlike the other tables, so the content id given
    // to GetExchangeModel is matched against that field.
    _exchangeModelDic = grouped<GiftExchangeModel>(
        set["gift_exchange"], [](auto& r) { return r.short_gift_id; }, [](auto& r) { return r.shop_id; });
}

// Stores one page reply under its content id. The player record and the content row are replaced
// only when the reply brings an object for them, but both lists are always replaced: a reply
// without gift_shop_list leaves the page with no products.
void GiftShopDataSet::ApplyPage(int contentId, const engine::Json& reply) {
    if (reply.contains(PlayerGiftShop::KEY) && reply[PlayerGiftShop::KEY].isObject())
        _playerGiftShopDic.set(contentId, Bean::makeBean<PlayerGiftShop>(reply[PlayerGiftShop::KEY]));
    if (reply["gift_content"].isObject())
        _pageContentDic.set(contentId, Bean::makeBean<GiftContentsModel>(reply["gift_content"]));
    std::vector<Ref<GiftShopProductModel>> products;
    if (reply["gift_shop_list"].isArray())
        for (engine::Json item : reply["gift_shop_list"].elements()) {
            if (!item.isObject()) continue;
            auto product = Bean::makeBean<GiftShopProductModel>(item);
            // Overwritten so that a page row carries the content id in the same field by which the
            // table rows are grouped.
            product->id = contentId;
            // The store's counters follow what the page says of them: the store is handed those counters alone.
            if (item["inapp_user"].isObject())
                InAppDataSet::updateInappUser(
                    engine::JsonBuilder::object({{"inapp_user", item["inapp_user"]}}).build());
            products.push_back(product);
        }
    _pageShopListDic.set(contentId, std::move(products));
    std::vector<Ref<GiftAchieveRewardModel>> thresholds;
    if (reply["gift_achieve_reward_list"].isArray())
        for (engine::Json item : reply["gift_achieve_reward_list"].elements()) {
            if (!item.isObject()) continue;
            auto row = Bean::makeBean<GiftAchieveRewardModel>(item);
            // The content id is set here for the same reason as on the products.
            row->id = contentId;
            thresholds.push_back(row);
        }
    _pageAchieveListDic.set(contentId, std::move(thresholds));
}

void GiftShopDataSet::ApplyEntry(const engine::Json& reply) {
    // Set even when the entry list is missing, so a reply that has arrived can be told from none
    // at all.
    _entryApplied = true;
    // Only a JSON true counts; a missing key or a number such as 1 reads as false.
    _giftShopIconVisible = reply["gift_shop_icon_visible"].isBool() && reply["gift_shop_icon_visible"].asBool();
    _hasGiftShopClear = reply["has_gift_shop_clear"].isBool() && reply["has_gift_shop_clear"].asBool();
    // Emptied before the list is checked, so a reply without a list leaves no tabs of an earlier
    // one.
    _entryModelDic.clear();
    if (!reply["gift_shop_entry_list"].isArray()) return;
    for (engine::Json item : reply["gift_shop_entry_list"].elements()) {
        if (!item.isObject()) continue;
        auto row = Bean::makeBean<GiftShopEntryModel>(item);
        _entryModelDic.set(row->content_id, row);
    }
}

void GiftShopDataSet::ClearEntry() {
    // Back to the state before any entry reply, including _entryApplied.
    _entryApplied = _giftShopIconVisible = _hasGiftShopClear = false;
    _entryModelDic.clear();
}

void GiftShopDataSet::clear() {
    _contentsModelDic.clear();
    _shopProductModelDic.clear();
    _achieveRewardModelDic.clear();
    _exchangeModelDic.clear();
    ClearPlayerSessionData();
}

// Drops what belongs to the signed-in player and keeps the tables, so the next player needs new
// replies but no new table load.
void GiftShopDataSet::ClearPlayerSessionData() {
    _pageContentDic.clear();
    _playerGiftShopDic.clear();
    _pageShopListDic.clear();
    _exchangePageListDic.clear();
    _pageAchieveListDic.clear();
    ClearEntry();
}

void GiftShopDataSet::SetPlayerGiftShop(int contentId, const engine::Json& json) {
    // Anything but an object is ignored and the previous record stays, so a reply without the
    // record does not wipe the points or tokens.
    if (json.isObject()) _playerGiftShopDic.set(contentId, Bean::makeBean<PlayerGiftShop>(json));
}

// Recomputes the state of each page row from the stored player record, so it has to run after
// SetPlayerGiftShop to reflect new points. The rows are changed in place, and holders of the same
// rows see the new state.
void GiftShopDataSet::SyncPageAchieveStates(int contentId) {
    if (auto* rows = _pageAchieveListDic.find(contentId))
        for (auto& row : *rows) row->state = GetAchieveRewardState(contentId, row->slot_id, row->achieve_count);
}

void GiftShopDataSet::ApplyExchangePage(int contentId, const engine::Json& reply) {
    if (reply.contains(PlayerGiftShop::KEY)) SetPlayerGiftShop(contentId, reply[PlayerGiftShop::KEY]);
    // The same key comes in two shapes: an array is the full list and replaces the stored one,
    // while a single object updates just the row it names. Any other shape leaves the list as it
    // was.
    engine::Json exchange = reply["player_gift_exchange"];
    if (exchange.isArray()) {
        std::vector<Ref<GiftExchangeModel>> rows;
        for (engine::Json item : exchange.elements())
            if (item.isObject()) rows.push_back(Bean::makeBean<GiftExchangeModel>(item));
        _exchangePageListDic.set(contentId, std::move(rows));
    } else if (exchange.isObject()) {
        ApplyExchangeBuyUpdate(contentId, exchange);
    }
}

// Updates one row of an exchange page that is already stored; with no stored page or no row of
// that shop_id, nothing changes. A count or refresh time missing from the reply becomes 0 and does
// not keep its old value.
void GiftShopDataSet::ApplyExchangeBuyUpdate(int contentId, const engine::Json& json) {
    auto* rows = _exchangePageListDic.find(contentId);
    if (!rows || !json.isObject()) return;
    int shopId = intOr(json, "shop_id", 0);
    for (auto& row : *rows)
        if (row->shop_id == shopId) {
            row->buy_count = intOr(json, "buy_count", 0);
            row->refresh_at = Bean::GetJsonLong(json, "refresh_at", 0);
            return;
        }
}

// ---- lookups ----

std::vector<Ref<GiftContentsModel>> GiftShopDataSet::GetContentsModelList() {
    return sortedBy(_contentsModelDic.values(), [](const GiftContentsModel& m) { return m.order; });
}

// Contents outside their time window or above the player's level are dropped, and the ascending
// order is kept. The result can be empty, so callers check before taking a row.
std::vector<Ref<GiftContentsModel>> GiftShopDataSet::GetOpenContentsModelList() {
    auto rows = GetContentsModelList();
    std::erase_if(rows, [](const Ref<GiftContentsModel>& m) { return !m->IsOpen() || !m->IsUnlockLevelReached(); });
    return rows;
}

// Reads the static table; null for an unknown content or idx.
Ref<GiftShopProductModel> GiftShopDataSet::GetShopProductModel(int contentId, int idx) {
    auto* group = _shopProductModelDic.find(contentId);
    return group ? group->get(idx, nullptr) : nullptr;
}

GiftShopDataSet::ById<Ref<GiftShopProductModel>> GiftShopDataSet::GetShopProductModelDic(int contentId) {
    return _shopProductModelDic.get(contentId);
}

std::vector<Ref<GiftShopProductModel>> GiftShopDataSet::GetShopProductModelList(int contentId) {
    return sortedBy(GetShopProductModelDic(contentId).values(), [](const GiftShopProductModel& m) { return m.idx; });
}

// Reads the products of the last page reply, whereas GetShopProductModelList reads the table.
std::vector<Ref<GiftShopProductModel>> GiftShopDataSet::GetPageShopProductList(int contentId) {
    return sortedBy(_pageShopListDic.get(contentId), [](const GiftShopProductModel& m) { return m.idx; });
}

Ref<GiftAchieveRewardModel> GiftShopDataSet::GetAchieveRewardModel(int contentId, int slotId) {
    auto* group = _achieveRewardModelDic.find(contentId);
    return group ? group->get(slotId, nullptr) : nullptr;
}

GiftShopDataSet::ById<Ref<GiftAchieveRewardModel>> GiftShopDataSet::GetAchieveRewardModelDic(int contentId) {
    return _achieveRewardModelDic.get(contentId);
}

std::vector<Ref<GiftAchieveRewardModel>> GiftShopDataSet::GetAchieveRewardModelList(int contentId) {
    return sortedBy(GetAchieveRewardModelDic(contentId).values(),
                    [](const GiftAchieveRewardModel& m) { return m.slot_id; });
}

// Searches only the page reply's rows and does not fall back to the table; null when the page or
// the slot is missing.
Ref<GiftAchieveRewardModel> GiftShopDataSet::GetPageAchieveRewardModel(int contentId, int slotId) {
    if (auto* rows = _pageAchieveListDic.find(contentId))
        for (auto& row : *rows)
            if (row->slot_id == slotId) return row;
    return nullptr;
}

std::vector<Ref<GiftAchieveRewardModel>> GiftShopDataSet::GetPageAchieveRewardModelList(int contentId) {
    return sortedBy(_pageAchieveListDic.get(contentId), [](const GiftAchieveRewardModel& m) { return m.slot_id; });
}

// The page reply's rows win, since they can carry states. The table steps in while no page has
// come or when its reply brought no thresholds.
std::vector<Ref<GiftAchieveRewardModel>> GiftShopDataSet::GetAchieveRewardListForUI(int contentId) {
    auto page = GetPageAchieveRewardModelList(contentId);
    return page.empty() ? GetAchieveRewardModelList(contentId) : page;
}

bool GiftShopDataSet::IsAchieveCycle(int contentId) {
    // Once a page has brought its content row, that row decides even when it says there is no
    // cycle; the table is asked only in its absence.
    if (auto page = GetPageContentModel(contentId)) return page->IsAchieveCycle();
    auto row = GetContentsModel(contentId);
    return row && row->IsAchieveCycle();
}

// Points beyond the end are cut off unless the rewards repeat: 120 points of at most 100 give 100,
// or stay 120 in a cycle. Lower values pass unchanged.
int GiftShopDataSet::GetAchieveSliderPoints(int contentId, int points, int maxPoints) {
    return points > maxPoints && !IsAchieveCycle(contentId) ? maxPoints : points;
}

// achieve_slot is the highest slot already claimed, so every slot up to it is cleared, and that
// test comes before the points. With achieve_slot 2 and 300 points, slot 2 is Cleared, slot 3 at
// 250 is CanClear and slot 4 at 400 is Locked. Without a player record, both values count as 0.
GiftAchieveState GiftShopDataSet::GetAchieveRewardState(int contentId, int slotId, int achieveCount) {
    auto player = GetPlayerGiftShop(contentId);
    int slot = player ? player->achieve_slot : 0;
    int points = player ? player->points : 0;
    if (slot >= slotId) return AchieveState::Cleared;
    return points >= achieveCount ? AchieveState::CanClear : AchieveState::Locked;
}

int GiftShopDataSet::GetGiftToken(int contentId) {
    auto player = GetPlayerGiftShop(contentId);
    // No record yet reads as a balance of 0, the same as an empty one.
    return player ? player->gift_token : 0;
}

Ref<GiftExchangeModel> GiftShopDataSet::GetExchangeModel(int contentId, int shopId) {
    auto* group = _exchangeModelDic.find(contentId);
    return group ? group->get(shopId, nullptr) : nullptr;
}

GiftShopDataSet::ById<Ref<GiftExchangeModel>> GiftShopDataSet::GetExchangeModelDic(int contentId) {
    return _exchangeModelDic.get(contentId);
}

std::vector<Ref<GiftExchangeModel>> GiftShopDataSet::GetExchangePageList(int contentId) {
    return sortedBy(_exchangePageListDic.get(contentId), [](const GiftExchangeModel& m) { return m.shop_id; });
}

std::vector<Ref<GiftShopEntryModel>> GiftShopDataSet::GetEntryModelList() {
    // Negating the key sorts in descending order: 1, 3, 2 comes out as 3, 2, 1. The widening to 64
    // bits comes first, because the smallest int has no positive counterpart.
    return sortedBy(_entryModelDic.values(),
                    [](const GiftShopEntryModel& m) { return -static_cast<int64_t>(m.order); });
}

bool GiftShopDataSet::HasTabAchieveClear(int contentId) {
    // Answers from the last entry reply, not from the page's points, so a claim shows here only
    // after a new entry reply. No entry means nothing to claim.
    auto entry = _entryModelDic.get(contentId, nullptr);
    return entry && !entry->can_clear_achieve_list.empty();
}

bool GiftShopDataSet::HasTabFreePackageClear(int contentId) {
    auto entry = _entryModelDic.get(contentId, nullptr);
    return entry && !entry->can_claim_free_package_list.empty();
}

bool GiftShopDataSet::HasVisibleExchangeConfig(int contentId) {
    // One row that is not hidden is enough; a content without exchange rows gives false.
    for (auto& [shopId, row] : GetExchangeModelDic(contentId))
        if (row->is_hide == 0) return true;
    return false;
}

bool GiftShopDataSet::HasGiftExchange(int contentId) {
    // The table has the first say: without a visible row there is no exchange, whatever the entry
    // says. After that the entry's flag decides, and with no entry for the content the table alone
    // is enough.
    if (!HasVisibleExchangeConfig(contentId)) return false;
    auto entry = _entryModelDic.get(contentId, nullptr);
    return !entry || entry->has_gift_exchange;
}

}  // namespace features
