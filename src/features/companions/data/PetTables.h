#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Ref;
using foundation::Bean;
class MonsterResourceModel;

/// The pet settings: the dungeon's ticket cap and boss, the boss's growth per level, the package group.
struct PetConstModel : Bean {
    int max_ticket = 0;
    int boss_id = 0;
    int shop_id = 0;
    BEAN_FIELDS(max_ticket, boss_id, shop_id)
    BBNumber boss_level_up_factor = BBNumber::One;
    void setdata(const engine::Json& json) override;
};

struct PetDungeonModel : Bean {
    int id = 0;
    BEAN_FIELDS(id)
};

/// A pet and its effects in unlock order.
struct PetModel : Bean {
    int id = 0;
    BEAN_FIELDS(id)
    std::vector<int> effectList;
    void setdata(const engine::Json& json) override;
};

/// One pet level, shared by all pets: the crystals to the next level (-1 on the last) and the evolution stage.
struct PetLevelModel : Bean {
    int level = 0;
    int level_up_cost = 0;
    int evolution_level = 0;
    BEAN_FIELDS(level, level_up_cost, evolution_level)
};

/// The whole value of one pet effect at one level: a stat bonus, or a feature value that is only shown.
struct PetEffectModel : Bean {
    int id = 0;
    int level = 0;
    foundation::StatType stat_type = foundation::StatType::None;
    BBNumber stat_value;
    foundation::FeatureType feature_type = foundation::FeatureType::NONE;
    BBNumber feature_value;
    BEAN_FIELDS(id, level, stat_type, stat_value, feature_type, feature_value)
    void setdata(const engine::Json& json) override;
    bool isFeature() const { return stat_type == foundation::StatType::None; }
};

/// One level of the pet shop's stepped purchase.
struct PetShopModel : Bean {
    int level = 0;
    int dia_cost = 0;
    int awaken_stone_cost = 0;
    int reward_amount = 0;
    BEAN_FIELDS(level, dia_cost, awaken_stone_cost, reward_amount)
};

/// The look of a pet at one evolution stage.
struct PetSkinModel : Bean {
    int id = 0;
    int skin_id = 0;
    std::string prefab_key, skeleton_key;
    BEAN_FIELDS(id, skin_id, prefab_key, skeleton_key)
};

struct PetDungeonRewardModel : Bean {
    int level = 0;
    int reward = 0;
    BEAN_FIELDS(level, reward)
};

/// The levelling boss of the pet dungeon; its health and attack grow by the settings' factor per level.
struct PetDungeonBossModel : Bean {
    int id = 0;
    int monster_id = 0;
    float base_def = 0, base_penetration = 0, base_atkspd = 0, atk_cooltime = 0;
    float base_crit_prob = 0, base_crit_mag = 0, base_crit_res = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0, base_resist_wind = 0,
          base_resist_debuff = 0, base_resist_cc = 0;
    BEAN_FIELDS(id, monster_id, base_def, base_penetration, base_atkspd, atk_cooltime, base_crit_prob, base_crit_mag,
                base_crit_res, base_resist_all, base_resist_fire, base_resist_water, base_resist_earth,
                base_resist_wind, base_resist_debuff, base_resist_cc)
    foundation::Attribute attribute = foundation::Attribute::Fire;
    BBNumber base_atk, base_life;
    /// Never read from the table.
    float base_skill_prob = 0;

    void setdata(const engine::Json& json) override;
    Ref<MonsterResourceModel> GetResourceModel();
    std::string getName();

private:
    Ref<MonsterResourceModel> _resourceModel;
};

/// An owned pet.
struct PlayerPet : Bean {
    static constexpr const char* KEY = "player_pet";
    int pet_id = 0;
    int level = 0;
    bool is_equip = false;
    BEAN_FIELDS(pet_id, level, is_equip)
    std::string GetBasePrefabKey() const;
    std::string GetBaseSkeletonKey() const;
};

/// The player's pet dungeon: best level, tickets and their refresh, and the pet crystals held.
struct PlayerPetDungeon : Bean {
    static constexpr const char* KEY = "player_pet_dungeon";
    int battle_id = 0;
    int level = 0;
    int64_t refresh_at = 0;
    int ticket_count = 0;
    int pet_crystal = 0;
    BEAN_FIELDS(battle_id, level, refresh_at, ticket_count, pet_crystal)
};

struct PlayerPetShop : Bean {
    static constexpr const char* KEY = "player_pet_shop";
    int level = 0;
    BEAN_FIELDS(level)
};

}  // namespace features
