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

using foundation::ResultItemUtil;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;

namespace {
template <class E>
E enumOf(const engine::Json& json, std::string_view key, E fallback) {
    return foundation::looseEnum<E>(json, key, fallback);
}
std::string objectiveOf(const engine::Json& json, std::string_view key) {
    auto text = Bean::GetJsonText(json, key).value_or("");
    return ZUtil::equalsIgnoreCase(text, "NONE") ? std::string() : text;
}
}  // namespace

void ShopTokenModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    shopType = enumOf(json, "shop_type", ShopTokenType::NONE);
    rewardType = enumOf(json, "reward_type", T::None);
    costType = enumOf(json, "cost_type", T::None);
    refreshType = enumOf(json, "refresh_type", RefreshType::Always);
    objective = objectiveOf(json, "objective");
}

bool ShopTokenModel::IsPurchaseObjectiveMet() const {
    if (objective.empty() || objective_value < 1) return true;
    if (objective == "PlayerLevelTotal") {
        auto player = PlayerDataSet::getPlayer();
        return player && player->level >= objective_value;
    }
    return InAppDataSet::objectiveTotal(objective) >= objective_value;
}

void PlayerShopToken::setdata(const engine::Json& json) {
    Bean::setdata(json);
    shopType = enumOf(json, "shop_type", ShopTokenType::NONE);
    Model = ShopDataSet::GetTokenModel(shopType, id);
}

void ShopSkinItemModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = enumOf(json, "reward_type", T::None);
}

void ShopSkinModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    tabType = enumOf(json, "tab_type", ShopSkinTabType::NONE);
    costType = enumOf(json, "cost_type", T::None);
    refreshType = enumOf(json, "refresh_type", ShopSkinRefreshType::Limited);
    view_objective = objectiveOf(json, "view_objective");
}

std::string ShopSkinModel::banner_link_global() const {
    if (banner_key.empty()) return "";
    return ShopInAppProductModel::localisedName(banner_key, ".jpg");
}

bool ShopSkinModel::isAvailable() const {
    if (!is_active) return false;
    if (start_at < 1 || end_at < 1) return true;
    int64_t now = InAppDataSet::now();
    return start_at <= now && now < end_at;
}

const std::vector<Ref<ShopSkinItemModel>>& ShopSkinModel::itemModelList() {
    if (!_itemsLooked) {
        _items = ShopDataSet::GetShopSkinItemModelList(id);
        _itemsLooked = true;
    }
    return _items;
}

std::vector<foundation::ResultItemRef> ShopSkinModel::getRewardItemList() {
    std::vector<foundation::ResultItemRef> lines;
    for (auto& item : ShopDataSet::GetShopSkinItemModelList(id))
        lines.push_back(ResultItemUtil::MakeResultItem(item->rewardType, item->reward_id, item->reward_value));
    rewardList = lines;
    return lines;
}

Ref<ShopSkinItemModel> ShopSkinModel::getSkinItemModel() {
    for (auto& item : itemModelList())
        if (item->rewardType == T::CaptainSkin || item->rewardType == T::HeroSkin) return item;
    return nullptr;
}

void MileageRouletteModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    rewardType = enumOf(json, "reward_type", T::None);
}

}  // namespace features
