/*
 * Turns rows of the shop tables into typed entries, products, prices and player states, and
 * answers whether an entry is listed, can be bought, may pop up or when it ends. Each `setdata`
 * lets Bean fill the plain columns and then reads the enumerations by name, because those are not
 * in BEAN_FIELDS. Entries hold ids and keys: products, provider rows, group members and the
 * player's counters come from InAppDataSet when a question is asked, so that set must be loaded
 * first. Provider, product and group position are kept in the row once found, while the counters
 * are asked for again on each call.
 */
#include "features/shop/data/InAppTables.h"

#include <cmath>

#include <fmt/format.h>

#include "features/events/daily/data/AdvContentsDataSet.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/data/MissionTables.h"
#include "features/shop/data/InAppDataSet.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::looseEnum;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;

std::string ShopObjectiveOf(const engine::Json& json, std::string_view key) {
    auto text = Bean::GetJsonText(json, key).value_or("");
    if (text.empty() || ZUtil::equalsIgnoreCase(text, "NONE")) return {};
    // A name the missions do not count is no objective, as any other unknown enumeration name is its default.
    auto parsed = ZUtil::parseEnum<MissionObjective>(text);
    if (!parsed || *parsed == MissionObjective::NONE) {
        foundation::Log::w("[StringToEnum] Parse failed!! String is " + text);
        return {};
    }
    // Kept under the objective's own name, whatever case the table wrote it in, for the rules that name one.
    return engine::enumName(*parsed);
}

void InAppProviderModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    provider = looseEnum(json, "provider", Provider::NONE);
}

void InAppProviderPriceModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    provider = looseEnum(json, "provider", InAppProvider::NONE);
}

int InAppProviderPriceModel::GetPrice() const {
    // Single precision on purpose: the shown price must match the stores' own rounding of the same numbers.
    float units = static_cast<float>(price) * 0.01f;
    // With the default rounding mode an exact half goes to the even unit: a price of 250 gives 2.5
    // and then 2, 350 gives 3.5 and then 4, and 1999 gives 20.
    return static_cast<int>(std::nearbyintf(units));
}

void ShopInAppModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    shopType = looseEnum(json, "shop_type", ShopInAppType::NONE);
    tabType = looseEnum(json, "tab_type", ShopInAppTabType::NONE);
    // An unknown name becomes Always, which `isLimited` does not count, so such an entry is
    // handled as one without a sale window.
    refreshType = looseEnum(json, "refresh_type", InappRefreshType::Always);
    objective = ShopObjectiveOf(json, "objective");
    view_objective = ShopObjectiveOf(json, "view_objective");
}

Ref<InAppProviderModel> ShopInAppModel::inappProviderModel() {
    if (!_providerLooked) {
        _provider = InAppDataSet::GetInAppProviderModel(key);
        // The flag follows the result, so a miss is not remembered: an entry asked before its
        // provider row exists looks again on the next call.
        _providerLooked = static_cast<bool>(_provider);
    }
    return _provider;
}

Ref<ShopInAppProductModel> ShopInAppModel::shopInAppProductModel() {
    if (!_productLooked) {
        _product = InAppDataSet::GetInAppProductModel(product_id);
        _productLooked = static_cast<bool>(_product);
    }
    return _product;
}

bool ShopInAppModel::isLimited() const {
    return refreshType == InappRefreshType::Limited || refreshType == InappRefreshType::LimitedDaily ||
           refreshType == InappRefreshType::LimitedWeekly || refreshType == InappRefreshType::LimitedMonthly;
}

bool ShopInAppModel::isAvailable() {
    auto product = shopInAppProductModel();
    // A free or advertisement-paid claim passes without a provider row. Any other type, and an
    // entry whose product is not found, depends on a provider row marked available.
    if (product && (product->productType == InAppProductType::Free || product->productType == InAppProductType::Ad))
        return true;
    auto provider = inappProviderModel();
    return provider && provider->available;
}

// Rules that hide an entry because of its product run first and hold for grouped and limited
// entries too; after them the answer depends on whether the entry has a sale window.
bool ShopInAppModel::isView() {
    auto product = shopInAppProductModel();
    auto type = product ? product->productType : InAppProductType::NONE;
    if (foundation::Setting::GetInteger("is_inapp_new") <= 0 && type == InAppProductType::Pass) return false;
    auto adv = AdvContentsDataSet::GetPlayerAdv();
    if (adv && adv->adv_removed == 1 && type == InAppProductType::Package) {
        // `product` cannot be null here, since `type` is Package only when a product was found.
        // One ad-removal line among the rewards is enough to hide the whole package from a player
        // whose ads are already removed.
        for (auto& line : product->getRewardItemList(id))
            if (line->target == T::AdvRemovePeriod) return false;
    }
    int64_t now = InAppDataSet::now();
    if (!isLimited()) {
        // A step-up entry without a sale window is listed at once, before its objective or season
        // is looked at. Limited entries do not take this shortcut, even when they belong to a
        // group.
        if (group_id >= 1) return true;
        if (InAppDataSet::objectiveTotal(objective) < objective_value) return false;
        if (product && product->rewardType == T::PassSeason && !EventDataSet::IsSeasonPassActive(product->reward_id))
            return false;
        return true;
    }
    if (InAppDataSet::objectiveTotal(objective) < objective_value) return false;
    int64_t start = start_at, end = end_at;
    // With `limit_time` set, the window is the player's own and the entry's dates are ignored;
    // until the player has a counter row there is no window, and the entry stays hidden.
    if (limit_time >= 1) {
        auto user = InAppDataSet::GetInappUser(id);
        if (!user) return false;
        start = user->start_at;
        end = user->end_at;
    }
    // The start is inside the window and the end is outside: with 100 and 200, the entry shows at
    // 100 and at 199 but not at 200. A bound left at 0 hides it.
    return start > 0 && end > 0 && start <= now && now < end;
}

bool ShopInAppModel::isInducePopup() {
    if (is_banner <= 0) return false;
    // Unlike listing, a suggestion needs a real objective with a non-zero target; an entry without
    // one never pops up.
    if (!hasObjective(view_objective) || view_objective_value == 0) return false;
    if (InAppDataSet::objectiveTotal(view_objective) < view_objective_value) return false;
    auto user = InAppDataSet::GetInappUser(id);
    // Either mark ends the suggestion for good as long as the counter row keeps it: the popup was
    // already seen, or the entry was already bought.
    if (user && (user->is_view >= 1 || user->buy_count >= 1)) return false;
    if (!isLimited()) return true;
    int64_t now = InAppDataSet::now();
    if (limit_time < 1) {
        // For the shared window a missing bound means no time restriction, so the popup is
        // allowed, whereas `isView` hides a limited entry in that state.
        if (start_at < 1 || end_at < 1) return true;
        return start_at <= now && now < end_at;
    }
    return user && user->start_at > 0 && user->end_at > 0 && user->start_at <= now && now < user->end_at;
}

// The player's window counts only when both of its ends are set. It then replaces the entry's own
// end; without it, an entry with `limit_time` reports 0 because its countdown has not begun, and
// one without `limit_time` reports `end_at`.
int64_t ShopInAppModel::getEndTime() const {
    if (!isLimited()) return 0;
    auto user = InAppDataSet::GetInappUser(id);
    bool userWindow = user && user->start_at > 0 && user->end_at > 0;
    if (limit_time < 1) return userWindow ? user->end_at : end_at;
    return userWindow ? user->end_at : 0;
}

// Members share both `group_id` and shop page, in the order InAppDataSet lists them. Previous,
// next, first, last and the position all rest on that order. The list is empty for an entry
// without a group.
std::vector<Ref<ShopInAppModel>> ShopInAppModel::groupList() const {
    std::vector<Ref<ShopInAppModel>> out;
    if (group_id < 1) return out;
    for (auto& e : InAppDataSet::GetInAppModelList(shopType))
        if (e->group_id == group_id) out.push_back(e);
    return out;
}

namespace {
// Matches by id and not by pointer, so a row finds itself even if the list holds another object
// for the same entry; -1 when absent.
int indexIn(const std::vector<Ref<ShopInAppModel>>& list, int id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->id == id) return static_cast<int>(i);
    return -1;
}
}  // namespace

Ref<ShopInAppModel> ShopInAppModel::getGroupPrevShopModel() {
    auto list = groupList();
    int i = indexIn(list, id);
    // The first step and an entry outside its list (-1) both give null.
    return i > 0 ? list[i - 1] : nullptr;
}

Ref<ShopInAppModel> ShopInAppModel::getGroupNextShopModel() {
    auto list = groupList();
    int i = indexIn(list, id);
    return i >= 0 && i + 1 < static_cast<int>(list.size()) ? list[i + 1] : nullptr;
}

Ref<ShopInAppModel> ShopInAppModel::getGroupFirstShopModel() {
    auto list = groupList();
    // Finding its own index also proves the list is not empty, which `front` requires. An
    // ungrouped entry answers with the catalogue row of its own id.
    if (indexIn(list, id) >= 0) return list.front();
    return InAppDataSet::GetInAppModel(id);
}

Ref<ShopInAppModel> ShopInAppModel::getGroupLastShopModel() {
    auto list = groupList();
    if (indexIn(list, id) >= 0) return list.back();
    return InAppDataSet::GetInAppModel(id);
}

// Counts from 1, with 0 kept for no group: the third of four steps has index 2 and returns 3. If
// the entry is not in its own list, the list's size is returned, and that value is kept as well.
int ShopInAppModel::getGroupIdx() {
    if (group_id < 1) return 0;
    if (_groupIdx >= 0) return _groupIdx;
    auto list = groupList();
    int i = indexIn(list, id);
    _groupIdx = i >= 0 ? i + 1 : static_cast<int>(list.size());
    return _groupIdx;
}

void ShopInAppProductItemModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = looseEnum(json, "reward_type", T::None);
}

Ref<ShopInAppProductItemModel> ShopInAppProductItemModel::makePassModel(int productId, T rewardType, int rewardId,
                                                                        int64_t rewardValue) {
    auto row = engine::makeRef<ShopInAppProductItemModel>();
    row->product_id = productId;
    row->rewardType = rewardType;
    row->reward_id = rewardId;
    row->reward_value = rewardValue;
    return row;
}

void ShopInAppProductModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    productType = looseEnum(json, "product_type", InAppProductType::NONE);
    rewardType = looseEnum(json, "reward_type", T::None);
}

std::string ShopInAppProductModel::localisedName(const std::string& key, const char* extension) {
    return localisedName(key, extension, foundation::Locale::getCurLocaleLang());
}

std::string ShopInAppProductModel::localisedName(const std::string& key, const char* extension,
                                                 foundation::Language lang) {
    using L = foundation::Language;
    // The last four characters are taken to be the extension, so a shorter key has no stem to cut
    // and is returned as it is.
    if (key.size() < 4) return key.empty() ? std::string() : key;
    std::string stem = key.substr(0, key.size() - 4);
    switch (lang) {
        case L::Korean:
            // Korean uses the key unchanged, with its own extension; the `extension` argument
            // plays no part.
            return key;
        case L::French:
        case L::German:
        case L::Indonesian:
        case L::Italian:
        case L::Japanese:
        case L::Portuguese:
        case L::Russian:
        case L::Spanish:
        case L::Thai:
        case L::Vietnamese:
        case L::ChineseSimplified:
        case L::ChineseTraditional:
            // For French, "sale.png" with ".jpg" becomes "sale_French.jpg": the extension passed
            // in replaces whatever the key ended with.
            return stem + "_" + engine::enumName(lang) + extension;
        default:
            return stem + "_English" + extension;
    }
}

std::string ShopInAppProductModel::banner_locale_link_global() const {
    return localisedName(banner_locale_key, ".png");
}

std::string ShopInAppProductModel::new_banner_link_global() const { return localisedName(new_banner_key, ".jpg"); }

const std::vector<Ref<ShopInAppProductItemModel>>& ShopInAppProductModel::itemModelList() {
    if (!_itemsLooked) {
        _items = InAppDataSet::GetInAppProductItemModelList(id);
        // Set even when the list comes back empty, so a product without items is not looked up
        // again, unlike the entry's provider and product.
        _itemsLooked = true;
    }
    return _items;
}

// A cash pack pays from the product row itself, the other known types from their item rows, and
// NONE gives nothing. The entry id matters only for cash packs, whose purchase counter belongs to
// the entry.
std::vector<ResultItemRef> ShopInAppProductModel::getRewardItemList(int shopInappId) {
    std::vector<ResultItemRef> lines;
    switch (productType) {
        case InAppProductType::NONE:
            break;
        case InAppProductType::Cash: {
            lines.push_back(ResultItemUtil::MakeResultItem(rewardType, reward_id, reward_value));
            // The first purchase of a pack pays its currency twice; the counter already counts it when this runs.
            auto user = InAppDataSet::GetInappUser(shopInappId);
            // With a reward of 500, a count of 1 gives two lines of 500, while 0, 2 or more gives
            // one.
            if (user && user->buy_count == 1)
                lines.push_back(ResultItemUtil::MakeResultItem(rewardType, reward_id, reward_value));
            break;
        }
        default:
            for (auto& item : InAppDataSet::GetInAppProductItemModelList(id))
                lines.push_back(ResultItemUtil::MakeResultItem(item->rewardType, item->reward_id, item->reward_value));
            break;
    }
    _rewardList = lines;
    return lines;
}

std::string PremiumStatus::toString() const {
    return fmt::format("shop_inapp_id: {}, product_id: {}, key: {}, name: {}, ", shop_inapp_id, product_id, key, name) +
           fmt::format("period: {}, start_at: {}, end_at: {}, remaining_seconds: {}, ", period, start_at, end_at,
                       remaining_seconds) +
           fmt::format("is_active: {}, buy_count: {}, acc_count: {}, daily_count: {}", is_active, buy_count, acc_count,
                       daily_count);
}

void ShopFirstPurchaseModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = looseEnum(json, "reward_type", T::None);
}

// Does not look at `is_purchase`; `CanGetReward` tests that before calling. With no bonus table
// the result is 0, below any day that could be claimed.
int PlayerShopFirstPurchase::CanGetDay() const {
    int maxDay = InAppDataSet::FirstPurchaseMaxDay();
    if (maxDay <= 0) return 0;
    using foundation::TimeControl;
    int64_t purchaseDay = TimeControl::GetDayStartByGame(first_purchase_at);
    int64_t today = TimeControl::GetServerDayStartByGame();
    // Both times are starts of game days, so the hour of purchase does not matter. On the same day
    // this is 1 / 86400 = 0, giving day 1; one day later it is 86401 / 86400 = 1, giving day 2.
    // With a last day of 7, day 11 is cut to 7.
    int64_t days = (today - purchaseDay + 1) / 86400;
    return static_cast<int>(std::min<int64_t>(days + 1, maxDay));
}

void ShopRepeatPurchaseModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = looseEnum(json, "reward_type", T::None);
}

void PlayerShopRepeatPurchaseMission::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // The fallback is Ready and not the enumeration's zero value, which is CanClear, so an unknown
    // state does not make a step look claimable.
    state = looseEnum(json, "state", ShopMissionState::Ready);
}

}  // namespace features
