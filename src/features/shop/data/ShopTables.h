#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;
using foundation::Bean;

/// The token shops of the game, one item list each.
ENUM(ShopTokenType, int, NONE = 0, Arena = 1, Friend = 2, Guild = 3, Diamond = 4, Cash = 5, Mileage = 6,
     StarryCoast = 7)
ENUM(ShopTokenRefreshType, int, Always = 0, Daily = 1, Weekly = 2, Monthly = 3, Limited = 4)
ENUM(ShopSkinTabType, int, NONE = 0, Limited = 1, HeroSkin = 2, Costume = 3)
ENUM(ShopSkinRefreshType, int, Always = 0, Daily = 1, Weekly = 2, Monthly = 3, Limited = 4)

/// The constants of the in-game shops: the roulette in use, the mileage of one spin and the spins of a period.
struct ShopConstModel : Bean {
    int mileage_roulette_id = 0;
    int mileage_roulette_cost = 0;
    int mileage_roulette_limit = 0;
    BEAN_FIELDS(mileage_roulette_id, mileage_roulette_cost, mileage_roulette_limit)
};

/// One item of a token shop: what it gives, what it costs, how many a period allows, and when it is shown.
struct ShopTokenModel : Bean {
    using ShopTokenType = features::ShopTokenType;
    using RefreshType = ShopTokenRefreshType;
    ShopTokenType shopType = ShopTokenType::NONE;
    int id = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0;
    int64_t reward_value = 0;
    foundation::ResultItemTarget costType = foundation::ResultItemTarget::None;
    int64_t cost = 0;
    int buy_count = 0;
    RefreshType refreshType = RefreshType::Always;
    int group_id = 0;
    std::string objective;
    int objective_value = 0;
    BEAN_FIELDS(id, reward_id, reward_value, cost, buy_count, group_id, objective_value)
    void setdata(const engine::Json& json) override;
    bool IsPurchaseObjectiveMet() const;
};

/// The player's allowance of one token item in the current period.
struct PlayerShopToken : Bean {
    ShopTokenType shopType = ShopTokenType::NONE;
    int id = 0;
    int remain_count = 0;
    int64_t refresh_at = 0;
    BEAN_FIELDS(id, remain_count, refresh_at)
    /// The table row, looked up when the state is read; none for an item the table lacks.
    Ref<ShopTokenModel> Model;
    void setdata(const engine::Json& json) override;
};

struct ShopSkinItemModel : Bean {
    int shop_id = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0;
    int64_t reward_value = 0;
    BEAN_FIELDS(shop_id, reward_id, reward_value)
    void setdata(const engine::Json& json) override;
};

/// One entry of the skin shop.
struct ShopSkinModel : Bean {
    using ShopSkinTabType = features::ShopSkinTabType;
    using SkinRefreshType = ShopSkinRefreshType;
    int id = 0;
    ShopSkinTabType tabType = ShopSkinTabType::NONE;
    foundation::ResultItemTarget costType = foundation::ResultItemTarget::None;
    int64_t cost = 0;
    int buy_count = 0;
    ShopSkinRefreshType refreshType = ShopSkinRefreshType::Limited;
    int64_t start_at = 0, end_at = 0;
    int group_id = 0;
    std::string banner_key;
    int hero_id = 0;
    std::string view_objective;
    int view_objective_value = 0;
    int view_skin_id = 0;
    bool is_active = false;
    int order = 0;
    BEAN_FIELDS(id, cost, buy_count, start_at, end_at, group_id, banner_key, hero_id, view_objective_value,
                view_skin_id, is_active, order)
    void setdata(const engine::Json& json) override;
    virtual std::string banner_link_global() const;

    bool isAvailable() const;
    std::vector<foundation::ResultItemRef> getRewardItemList();
    /// The first row that is a captain or hero skin.
    Ref<ShopSkinItemModel> getSkinItemModel();
    const std::vector<Ref<ShopSkinItemModel>>& itemModelList();
    std::vector<foundation::ResultItemRef> rewardList;

private:
    std::vector<Ref<ShopSkinItemModel>> _items;
    bool _itemsLooked = false;
};

struct PlayerShopSkin : Bean {
    int shop_id = 0;
    int remain_count = 0;
    int64_t refresh_at = 0;
    bool is_view = false;
    BEAN_FIELDS(shop_id, remain_count, refresh_at, is_view)
};

/// One slot of the mileage roulette and its weight.
struct MileageRouletteModel : Bean {
    int id = 0, idx = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int reward_id = 0, reward_value = 0, weight = 0;
    BEAN_FIELDS(id, idx, reward_id, reward_value, weight)
    void setdata(const engine::Json& json) override;
};

struct PlayerShopMileageRoulette : Bean {
    int count = 0;
    int64_t refresh_at = 0;
    BEAN_FIELDS(count, refresh_at)
};

}  // namespace features
