#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/shop/data/ShopTables.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

// The universal collection's records: the six tables of "universal_collection_model_set" and the records of the
// "universal_collection/" replies. A module and a collection are the same thing, and the same number: both words
// appear in the keys. A reward type travels as the name of a reward target, read without regard to case.

using CollectionTarget = foundation::ResultItem::Target;

/// One collector level with the cumulative experience at which it is reached; its id is also its reward slot.
struct CollectionAchieveModel : foundation::Bean {
    int id = 0;
    std::string name;
    int achieve_count = 0;
    int mail_id = 0;
    BEAN_FIELDS(id, name, achieve_count, mail_id)
};

/// One reward line of a collector level.
struct CollectionAchieveRewardModel : foundation::Bean {
    int id = 0, slot_id = 0;
    CollectionTarget rewardType = CollectionTarget::None;
    int reward_id = 0, reward_value = 0;
    BEAN_FIELDS(id, slot_id, reward_id, reward_value)
    void setdata(const engine::Json& json) override;
};

/// One tab of one module; the module's name and page order ride on every one of its tabs.
struct CollectionComponentTabModel : foundation::Bean {
    int collection_id = 0;
    std::string collection_name;
    int tab_type_id = 0, tab_id = 0;
    std::string tab_name;
    int order_1 = 0, order_2 = 0;
    BEAN_FIELDS(collection_id, collection_name, tab_type_id, tab_id, tab_name, order_1, order_2)
};

/// One item of one module.
struct CollectionComponentDetailsModel : foundation::Bean {
    int collection_id = 0;
    CollectionTarget rewardType = CollectionTarget::None;
    int reward_id = 0;
    std::string name;
    int tab_type_id = 0;
    std::string tab_type_name;
    int star_level_id = 0, is_buy = 0, is_hide = 0, order = 0;
    /// The value the item gives; 0 or less means star 1's value stands in.
    int collectionvalue_1 = 0;
    int collectorexperience_2 = 0, collectorexperience_3 = 0, universepoints_2 = 0, universepoints_3 = 0;
    BEAN_FIELDS(collection_id, reward_id, name, tab_type_id, tab_type_name, star_level_id, is_buy, is_hide, order,
                collectionvalue_1, collectorexperience_2, collectorexperience_3, universepoints_2, universepoints_3)
    void setdata(const engine::Json& json) override;
};

/// One star of a star template: the item's value at that star, the experience it gives, the points it costs and
/// the attack fraction it adds.
struct CollectionStarLevelModel : foundation::Bean {
    int id = 0, star_level = 0;
    int consumption_collectionvalue = 0, consumption_collectorexperience = 0, production_universepoints = 0;
    float atk_value = 0;
    BEAN_FIELDS(id, star_level, consumption_collectionvalue, consumption_collectorexperience, production_universepoints,
                atk_value)
};

/// One box stage of a module: `item_amount` is the module value at which the stage starts.
struct CollectionComponentBoxModel : foundation::Bean {
    int collection_id = 0, box_id = 0;
    std::string box_name;
    CollectionTarget itemType = CollectionTarget::None;
    int item_id = 0, item_amount = 0, reward_id = 0;
    ShopTokenRefreshType refreshType = ShopTokenRefreshType::Always;
    BEAN_FIELDS(collection_id, box_id, box_name, item_id, item_amount, reward_id)
    void setdata(const engine::Json& json) override;
};

/// The collection as a whole: the viewed player's collector level, experience, value and points, and privacy.
struct UniversalCollectionMainModel : foundation::Bean {
    static constexpr const char* KEY = "universal_collection_main";
    int collector_level = 0, collector_exp = 0, next_level_exp = 0, total_collection_value = 0, universe_points = 0;
    bool is_self = false;
    /// 1 open, 2 all hidden, 3 partly hidden; 0 or less when none was given.
    int privacy_mode = 0;
    BEAN_FIELDS(collector_level, collector_exp, next_level_exp, total_collection_value, universe_points, is_self,
                privacy_mode)
};

/// One module of the viewed collection.
struct UniversalCollectionModuleModel : foundation::Bean {
    static constexpr const char* LIST_KEY = "universal_collection_module_list";
    int module_id = 0, module_level = 0, module_collection_value = 0;
    bool box_can_claim = false;
    int box_level = 0, is_hidden = 0;
    BEAN_FIELDS(module_id, module_level, module_collection_value, box_can_claim, box_level, is_hidden)
};

/// One item of a module view, with the viewed player's state of it.
struct UniversalCollectionItemSummaryModel : foundation::Bean {
    CollectionTarget rewardType = CollectionTarget::None;
    int reward_id = 0;
    std::string name;
    int star_level = 0;
    bool is_owned = false;
    int is_hidden = 0, is_buy = 0, tab_type_id = 0;
    BEAN_FIELDS(reward_id, name, star_level, is_owned, is_hidden, is_buy, tab_type_id)
    void setdata(const engine::Json& json) override;
};

/// A module as one player holds it: its tabs as sent for this view and all its items.
struct UniversalCollectionModuleDetailModel : foundation::Bean {
    static constexpr const char* KEY = "module_detail";
    int module_id = 0, module_level = 0, module_collection_value = 0;
    std::vector<engine::Ref<CollectionComponentTabModel>> tab_list;
    std::vector<engine::Ref<UniversalCollectionItemSummaryModel>> item_list;
    BEAN_FIELDS(module_id, module_level, module_collection_value)
    void setdata(const engine::Json& json) override;
    /// The tabs by `order_1`, `order_2`, then `tab_id`; equal keys keep the reply's order.
    std::vector<engine::Ref<CollectionComponentTabModel>> GetSortedTabList() const;
    std::vector<engine::Ref<UniversalCollectionItemSummaryModel>> GetItemListByTab(int tabTypeId) const;
};

/// The table data of one item as an item view sends it.
struct UniversalCollectionItemDetailsModel : foundation::Bean {
    int collection_id = 0;
    CollectionTarget rewardType = CollectionTarget::None;
    int reward_id = 0;
    std::string name;
    int star_level_id = 0, tab_type_id = 0;
    std::string tab_type_name;
    int is_buy = 0, is_hide = 0, order = 0;
    BEAN_FIELDS(collection_id, reward_id, name, star_level_id, tab_type_id, tab_type_name, is_buy, is_hide, order)
    void setdata(const engine::Json& json) override;
};

/// One item as the viewed player holds it.
struct UniversalCollectionItemDetailModel : foundation::Bean {
    static constexpr const char* KEY = "item_detail";
    engine::Ref<UniversalCollectionItemDetailsModel> details;
    int star_level = 0;
    bool is_owned = false, is_self = false;
    BEAN_FIELDS(star_level, is_owned, is_self)
    void setdata(const engine::Json& json) override;
};

/// One reward line of a box or a level reward.
struct UniversalCollectionRewardItemModel : foundation::Bean {
    CollectionTarget rewardType = CollectionTarget::None;
    int reward_id = 0, reward_value = 0;
    BEAN_FIELDS(reward_id, reward_value)
    void setdata(const engine::Json& json) override;
};

struct UniversalCollectionBoxClaimResultModel : foundation::Bean {
    static constexpr const char* KEY = "box_claim_result";
    int module_id = 0, box_id = 0, box_level = 0, gained_points = 0;
    std::vector<engine::Ref<UniversalCollectionRewardItemModel>> rewards;
    BEAN_FIELDS(module_id, box_id, box_level, gained_points)
    void setdata(const engine::Json& json) override;
};

struct UniversalCollectionStarUpResultModel : foundation::Bean {
    static constexpr const char* KEY = "star_up_result";
    int new_star = 0, consumed_points = 0, returned_points = 0, gained_exp = 0;
    bool is_inspiration = false;
    /// Collector levels whose rewards became claimable.
    std::vector<int> can_claim_achieve_slots;
    BEAN_FIELDS(new_star, consumed_points, returned_points, gained_exp, is_inspiration)
    void setdata(const engine::Json& json) override;
};

/// One collector level's reward slot as the viewed player holds it.
struct UniversalCollectionAchieveSlotModel : foundation::Bean {
    int slot_id = 0;
    std::string name;
    int achieve_count = 0;
    bool claimed = false, reachable = false;
    BEAN_FIELDS(slot_id, name, achieve_count, claimed, reachable)
};

struct UniversalCollectionAchieveInfoModel : foundation::Bean {
    static constexpr const char* KEY = "achieve_info";
    int collector_level = 0, collector_exp = 0;
    bool is_self = false;
    std::vector<engine::Ref<UniversalCollectionAchieveSlotModel>> slot_list;
    BEAN_FIELDS(collector_level, collector_exp, is_self)
    void setdata(const engine::Json& json) override;
    engine::Ref<UniversalCollectionAchieveSlotModel> GetSlot(int slotId) const;
};

struct UniversalCollectionAchieveRewardResultModel : foundation::Bean {
    static constexpr const char* KEY = "achieve_reward_result";
    int slot_id = 0, collector_level = 0, mail_sent = 0;
    std::vector<engine::Ref<UniversalCollectionRewardItemModel>> rewards;
    BEAN_FIELDS(slot_id, collector_level, mail_sent)
    void setdata(const engine::Json& json) override;
};

/// One item that gives the holder an attack bonus.
struct UniversalCollectionBonusItemModel : foundation::Bean {
    int module_id = 0;
    CollectionTarget rewardType = CollectionTarget::None;
    int reward_id = 0;
    std::string name;
    int tier_id = 0;
    float atk_value = 0;
    BEAN_FIELDS(module_id, reward_id, name, tier_id, atk_value)
    void setdata(const engine::Json& json) override;
};

struct UniversalCollectionBonusModel : foundation::Bean {
    static constexpr const char* KEY = "universal_collection_bonus";
    std::string calc_mode;
    bool applies_in_abyss = false;
    std::vector<engine::Ref<UniversalCollectionBonusItemModel>> item_list;
    BEAN_FIELDS(calc_mode, applies_in_abyss)
    void setdata(const engine::Json& json) override;
};

/// What the owner hides from visitors: 1 nothing, 2 everything, 3 the listed modules and tab kinds.
struct UniversalCollectionPrivacyDetailModel : foundation::Bean {
    static constexpr const char* KEY = "privacy_detail";
    int privacy_mode = 0;
    std::vector<int> hidden_collection_id;
    std::vector<int> hidden_tab_type_ids;
    BEAN_FIELDS(privacy_mode)
    void setdata(const engine::Json& json) override;
    bool IsCollectionHidden(int moduleId) const;
    bool IsTabTypeHidden(int tabTypeId) const;
    /// A JSON array of numbers, or a text of numbers separated by commas (blanks trimmed, other pieces skipped).
    static std::vector<int> ParseIntList(const engine::Json& value);
};

struct UniversalCollectionDirectPurchaseModel : foundation::Bean {
    static constexpr const char* KEY = "direct_purchase";
    int module_id = 0;
    CollectionTarget rewardType = CollectionTarget::None;
    int reward_id = 0;
    std::string name, route;
    BEAN_FIELDS(module_id, reward_id, name, route)
    void setdata(const engine::Json& json) override;
};

/// Declared with their keys for replies that may carry them; no operation builds them yet.
struct UniversalCollectionModuleDetailTabModel : foundation::Bean {
    int tab_type_id = 0;
    std::string tab_name;
    int tab_id = 0, order = 0;
    BEAN_FIELDS(tab_type_id, tab_name, tab_id, order)
};

struct UniversalCollectionPrivacyHiddenItemModel : foundation::Bean {
    int module_id = 0;
    CollectionTarget rewardType = CollectionTarget::None;
    int reward_id = 0;
    BEAN_FIELDS(module_id, reward_id)
    void setdata(const engine::Json& json) override;
};

/// The records of a list key: each object of an array in order; anything else gives an empty list.
template <class T>
std::vector<engine::Ref<T>> collectionRecordList(const engine::Json& value) {
    std::vector<engine::Ref<T>> out;
    if (!value.isArray()) return out;
    for (engine::Json item : value.elements())
        if (item.isObject()) out.push_back(foundation::Bean::makeBean<T>(item));
    return out;
}

/// A reward type read from its key: a target's name in any case; absent, empty or unknown gives none.
CollectionTarget collectionTargetAt(const engine::Json& json, const char* key);

}  // namespace features
