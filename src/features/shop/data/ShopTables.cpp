/*
 * Fills the shop rows from JSON and answers their questions on objectives, sale periods and
 * rewards. Each `setdata` lets `Bean` read the plain fields first and then adds the enums and
 * objectives that `BEAN_FIELDS` leaves out. Several methods read `ShopDataSet`, so their answers
 * depend on its tables being loaded.
 */
#include "features/shop/data/ShopTables.h"

#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/data/InAppTables.h"
#include "features/shop/data/ShopDataSet.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::looseEnum;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;

void ShopTokenModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    shopType = looseEnum(json, "shop_type", ShopTokenType::NONE);
    rewardType = looseEnum(json, "reward_type", T::None);
    costType = looseEnum(json, "cost_type", T::None);
    refreshType = looseEnum(json, "refresh_type", RefreshType::Always);
    objective = ShopObjectiveOf(json, "objective");
}

bool ShopTokenModel::IsPurchaseObjectiveMet() const {
    // A row without an objective, or with a target below 1, is open to everyone.
    if (objective.empty() || objective_value < 1) return true;
    if (objective == "PlayerLevelTotal") {
        auto player = PlayerDataSet::getPlayer();
        // With a target of 30, level 29 fails and level 30 passes; without a player the condition
        // is not met.
        return player && player->level >= objective_value;
    }
    return InAppDataSet::objectiveTotal(objective) >= objective_value;
}

void PlayerShopToken::setdata(const engine::Json& json) {
    Bean::setdata(json);
    shopType = looseEnum(json, "shop_type", ShopTokenType::NONE);
    // Needs both `id` and `shopType`, so it comes last.
    Model = ShopDataSet::GetTokenModel(shopType, id);
}

void ShopSkinItemModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = looseEnum(json, "reward_type", T::None);
}

void ShopSkinModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    tabType = looseEnum(json, "tab_type", ShopSkinTabType::NONE);
    costType = looseEnum(json, "cost_type", T::None);
    refreshType = looseEnum(json, "refresh_type", ShopSkinRefreshType::Limited);
    view_objective = ShopObjectiveOf(json, "view_objective");
}

std::string ShopSkinModel::banner_link_global() const {
    if (banner_key.empty()) return "";
    return ShopInAppProductModel::localisedName(banner_key, ".jpg");
}

bool ShopSkinModel::isAvailable() const {
    if (!is_active) return false;
    // One missing bound is enough to lift the time limit, even when the other is set. With 100 and
    // 200, the entry is on sale from 100 up to 199.
    if (start_at < 1 || end_at < 1) return true;
    int64_t now = InAppDataSet::now();
    return start_at <= now && now < end_at;
}

const std::vector<Ref<ShopSkinItemModel>>& ShopSkinModel::itemModelList() {
    // The flag, rather than an empty list, marks the lookup as done, so an entry without items is
    // not looked up again. A call before the item table is loaded would fix an empty list for this
    // row's lifetime.
    if (!_itemsLooked) {
        _items = ShopDataSet::GetShopSkinItemModelList(id);
        _itemsLooked = true;
    }
    return _items;
}

std::vector<foundation::ResultItemRef> ShopSkinModel::getRewardItemList() {
    std::vector<foundation::ResultItemRef> lines;
    // Reads the table directly, not the cached `_items`, and leaves a copy of the result in
    // `rewardList`.
    for (auto& item : ShopDataSet::GetShopSkinItemModelList(id))
        lines.push_back(ResultItemUtil::MakeResultItem(item->rewardType, item->reward_id, item->reward_value));
    rewardList = lines;
    return lines;
}

Ref<ShopSkinItemModel> ShopSkinModel::getSkinItemModel() {
    // Other rewards of the entry are passed over; null means it has no skin at all.
    for (auto& item : itemModelList())
        if (item->rewardType == T::CaptainSkin || item->rewardType == T::HeroSkin) return item;
    return nullptr;
}

void MileageRouletteModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = looseEnum(json, "reward_type", T::None);
}

}  // namespace features
