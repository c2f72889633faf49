#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/gear/data/EquipmentTables.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;
using foundation::Bean;
using foundation::EquipPart;
using foundation::StatType;

/// The book reward of one hero grade: premium currency for claiming a hero's entry at that grade.
struct CollectionHeroModel : Bean {
    int hero_grade = 0;
    int reward_value = 0;
    BEAN_FIELDS(hero_grade, reward_value)
};

/// Declared beside the book's rows; no table fills it.
struct CollectionHeroCountModel : Bean {
    int id = 0;
    int hero_grade = 0;
    int count = 0;
    BEAN_FIELDS(id, hero_grade, count)
};

/// One equipment collection: the pieces of one part, tier and rarity, and the stat each level of it raises.
struct CollectionEquipmentDataModel : Bean {
    int id = 0;
    int tier = 0;
    float value = 0;
    int count_per_level = 0;
    BEAN_FIELDS(id, tier, value, count_per_level)
    EquipPart equipPart = EquipPart::NONE;
    EquipRarity rarity = EquipRarity::NONE;
    StatType statType = StatType::None;
    void setdata(const engine::Json& json) override;
    float GetStatValue(int level) const { return value * static_cast<float>(level); }
};

/// A relationship: a group of heroes whose claimed levels raise one stat of every hero and of the captain.
struct RelationshipModel : Bean {
    int id = 0;
    float value_per_level = 0;
    BEAN_FIELDS(id, value_per_level)
    std::vector<int> targetIdList;
    StatType statType = StatType::None;
    void setdata(const engine::Json& json) override;
};

/// What the claim that reaches one relationship level grants.
struct RelationshipLevelModel : Bean {
    int level = 0;
    int reward_value = 0;
    int exp_reward_2 = 0, exp_reward_3 = 0, exp_reward_4 = 0;
    BEAN_FIELDS(level, reward_value, exp_reward_2, exp_reward_3, exp_reward_4)
    /// The account experience of the claim for a relationship of that many heroes; 0 for any other count.
    int GetExpReward(int memberCount) const;
};

/// One account relationship level: the experience that reaches it and the abyss floors it opens.
struct RelationshipExpModel : Bean {
    int relationship_level = 0;
    int layers_unlocked = 0;
    int exp_restricted = 0;
    int if_restricted = 0;
    BEAN_FIELDS(relationship_level, layers_unlocked, exp_restricted, if_restricted)
};

/// One level of a relationship pass content: three free rewards, two bought ones, and the account relationship
/// level ("relationship_exp", a level despite its name) that opens it.
struct RelationshipPassModel : Bean {
    static constexpr int BaseRewardSlotCount = 3;
    static constexpr int GoldRewardSlotCount = 2;
    using Target = foundation::ResultItem::Target;

    int content_id = 0;
    int mail_id = 0;
    int relationship_exp = 0;
    int level = 0;
    int base_reward_id_1 = 0, base_reward_id_2 = 0, base_reward_id_3 = 0;
    int base_reward_value_1 = 0, base_reward_value_2 = 0, base_reward_value_3 = 0;
    int gold_reward_id_1 = 0, gold_reward_id_2 = 0;
    int gold_reward_value_1 = 0, gold_reward_value_2 = 0;
    BEAN_FIELDS(content_id, mail_id, relationship_exp, level, base_reward_id_1, base_reward_id_2, base_reward_id_3,
                base_reward_value_1, base_reward_value_2, base_reward_value_3, gold_reward_id_1, gold_reward_id_2,
                gold_reward_value_1, gold_reward_value_2)
    Target base_reward_type_1 = Target::None, base_reward_type_2 = Target::None, base_reward_type_3 = Target::None;
    Target gold_reward_type_1 = Target::None, gold_reward_type_2 = Target::None;
    void setdata(const engine::Json& json) override;

    struct Slot {
        Target target = Target::None;
        int id = 0;
        int amount = 0;
    };
    std::vector<foundation::ResultItemRef> GetBaseRewardList() const;
    std::vector<foundation::ResultItemRef> GetGoldRewardList() const;
    /// Acquire lines of the slots with a target and an amount above 0, in order.
    static std::vector<foundation::ResultItemRef> BuildRewardList(const std::vector<Slot>& slots);
};

/// One relationship of the player: the level claimed so far and the level reached.
struct PlayerRelationship : Bean {
    static constexpr const char* KEY = "player_relationship";
    int relationship_id = 0;
    int level = 0;
    int available_level = 0;
    BEAN_FIELDS(relationship_id, level, available_level)
    bool isCanReward() const { return level < available_level; }
    /// The relationship's own bonus fraction at its claimed level.
    float getValue() const;
};

/// The account relationship state: its level, the way to the next one and the abyss floor it caps.
struct PlayerRelationshipExp : Bean {
    static constexpr const char* KEY = "player_relationship_exp";
    int relationship_exp = 0;
    int relationship_level = 0;
    float progress = 0;
    int layers_unlocked = 0;
    int max_challenge_floor = 0;
    int if_restricted = 0;
    int next_exp_restricted = 0;
    BEAN_FIELDS(relationship_exp, relationship_level, progress, layers_unlocked, max_challenge_floor, if_restricted,
                next_exp_restricted)
};

/// The player's progress on one pass content: the highest claimed level of each track, and whether gold is bought.
struct PlayerRelationshipPass : Bean {
    static constexpr const char* KEY = "player_relationship_pass";
    int content_id = 0;
    int base_level = 0;
    int gold_level = 0;
    bool is_gold = false;
    std::string all_cleared_at, icon_hide_at;
    BEAN_FIELDS(content_id, base_level, gold_level, is_gold, all_cleared_at, icon_hide_at)
    /// Whether an opened level of this content still holds an unclaimed reward at that account level.
    bool CanGetReward(int relationshipLevel) const;
};

/// The gold-track offer of one pass content.
struct RelationshipPassPurchaseStageModel : Bean {
    int content_id = 0;
    bool is_gold = false;
    bool can_buy_single = false;
    std::string product_id;
    int shop_id = 0;
    int price = 0;
    BEAN_FIELDS(content_id, is_gold, can_buy_single, product_id, shop_id, price)
};

/// The offer of every content's gold track at once.
struct RelationshipPassPurchaseBundleModel : Bean {
    bool can_buy = false;
    std::string product_id;
    int shop_id = 0;
    int price = 0;
    BEAN_FIELDS(can_buy, product_id, shop_id, price)
};

/// What the relationship pass offers to buy.
struct RelationshipPassPurchaseState {
    std::vector<Ref<RelationshipPassPurchaseStageModel>> stages;
    Ref<RelationshipPassPurchaseBundleModel> bundle;

    /// None for anything but an object.
    static Ref<RelationshipPassPurchaseState> FromJson(const engine::Json& json);
    Ref<RelationshipPassPurchaseStageModel> GetStage(int contentId) const;
};

}  // namespace features
