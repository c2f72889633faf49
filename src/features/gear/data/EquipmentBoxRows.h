#pragma once
#include <optional>
#include <vector>

#include "features/gear/data/EquipmentTables.h"

namespace features {

// The equipment rows of the item box tables: the choose-one box table "pick_item" and the random box table
// "random_item" each hold them under "equip" and "equip_condition". `id` is the box id in all four.

/// A piece a choose-one equipment box offers.
struct PickEquipModel : Bean {
    int id = 0;
    int pick_id = 0;
    int equipment_id = 0;
    int tier = 0;
    EquipRarity rarity = EquipRarity::NONE;
    BEAN_FIELDS(id, pick_id, equipment_id, tier, rarity)
    void setdata(const engine::Json& json) override;
    /// The offered piece, made on first use after the row was read.
    const EquipmentData& GetEquipmentData() const;

private:
    mutable std::optional<EquipmentData> _equipmentData;
};

/// A choose-one equipment box by condition: one tier and rarity for every piece of the parts it allows.
struct PickEquipConditionModel : Bean {
    int id = 0;
    int tier = 0;
    EquipRarity rarity = EquipRarity::NONE;
    bool is_weapon_active = false, is_armor_active = false, is_accessory_active = false;
    BEAN_FIELDS(id, tier, rarity, is_weapon_active, is_armor_active, is_accessory_active)
    /// One piece per hero and allowed part, in equipment table order; made on first use and kept for the row's life.
    const std::vector<EquipmentData>& GetEquipmentDataList() const;

private:
    mutable std::optional<std::vector<EquipmentData>> _equipmentDataList;
};

/// A piece a random equipment box may give, by weight; only the server draws.
struct RandomEquipModel : Bean {
    int id = 0;
    int equipment_id = 0;
    int tier = 0;
    EquipRarity rarity = EquipRarity::NONE;
    int weight = 0;
    BEAN_FIELDS(id, equipment_id, tier, rarity, weight)
};

/// A random equipment box by condition: weights per tier, rarity and part. The client reads only the part weights
/// and whether tier 3 is certain.
struct RandomEquipConditionModel : Bean {
    int id = 0;
    int tier1_weight = 0, tier2_weight = 0, tier3_weight = 0, tier4_weight = 0;
    int advanced_weight = 0, rare_weight = 0, epic_weight = 0, legendary_weight = 0;
    int weapon_weight = 0, armor_weight = 0, accessory_weight = 0;
    BEAN_FIELDS(id, tier1_weight, tier2_weight, tier3_weight, tier4_weight, advanced_weight, rare_weight, epic_weight,
                legendary_weight, weapon_weight, armor_weight, accessory_weight)
};

}  // namespace features
