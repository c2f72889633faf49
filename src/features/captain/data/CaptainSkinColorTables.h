#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Dict;
using foundation::Bean;
using foundation::StatType;

/// One colour variant of a captain skin: a recoloured outfit with its own figure per gender and its own bonuses.
/// `id` is the skin it belongs to; `captainskincolor_id` is the variant itself.
struct CaptainSkinColorModel : Bean {
    int id = 0;
    int captainskincolor_id = 0;
    int color_id = 0;
    std::string color_name;
    std::string effect_list;
    int order = 0;
    int64_t active_time = 0;
    bool is_active = false;
    bool is_hide = false;
    bool is_rare = false;
    std::string skin_name;
    std::string prefab_female_key, prefab_male_key, skeleton_female_key, skeleton_male_key;
    BEAN_FIELDS(id, captainskincolor_id, color_id, color_name, effect_list, order, active_time, is_active, is_hide,
                is_rare, skin_name, prefab_female_key, prefab_male_key, skeleton_female_key, skeleton_male_key)
    std::vector<int> effectList;
    Dict<StatType, BBNumber> skinStatDic;

    void setdata(const engine::Json& json) override;
    int captainskin_id() const { return id; }
    bool IsActiveAtServerTime() const;
    BBNumber GetCostumeStatBonus(StatType type) const { return skinStatDic.get(type, BBNumber::Zero); }
};

/// A skin that can be smelted into colour variants; pinned rows come first.
struct CaptainSkinColorChoiceModel : Bean {
    int id = 0;
    int captainskin_id = 0;
    int order = 0;
    bool is_pin_to_top = false;
    BEAN_FIELDS(id, captainskin_id, order, is_pin_to_top)
};

/// A named setting of the colour variants; the value is kept as text and read as a number where one is needed.
struct CaptainSkinColorConstModel : Bean {
    int id = 0;
    std::string field, name, value;
    void setdata(const engine::Json& json) override;
};

/// One of the seven colour stones. A smelt takes ten basic stones or one exclusive stone.
struct CaptainSkinColorItemModel : Bean {
    int item_id = 0;
    std::string item_type;
    std::string note;
    int weight = 0;
    bool is_exclusive = false;
    BEAN_FIELDS(item_id, item_type, note, weight, is_exclusive)
};

/// What a smelt of one kind yields; the server decides by them, the client only keeps them.
struct CaptainSkinColorSolidRuleModel : Bean {
    int id = 0;
    int color_id = 0;
    std::string color_name, condition;
    bool is_rare = false;
    int weight = 0;
    BEAN_FIELDS(id, color_id, color_name, condition, is_rare, weight)
};

struct CaptainSkinColorRatioRuleModel : Bean {
    int id = 0;
    int color_id = 0;
    std::string color_name;
    int colorstonered_amount = 0, colorstoneyellow_amount = 0, colorstoneblue_amount = 0;
    bool is_rare = false;
    int weight = 0;
    BEAN_FIELDS(id, color_id, color_name, colorstonered_amount, colorstoneyellow_amount, colorstoneblue_amount, is_rare,
                weight)
};

struct CaptainSkinColorExclusiveRuleModel : Bean {
    int id = 0;
    int color_id = 0;
    std::string color_name;
    int colorstone_id = 0, colorstone_amount = 0;
    bool is_rare = false;
    int weight = 0;
    BEAN_FIELDS(id, color_id, color_name, colorstone_id, colorstone_amount, is_rare, weight)
};

/// A colour variant the player owns.
struct PlayerCaptainSkinColor : Bean {
    static constexpr const char* KEY = "player_captain_skin_color";
    int player_id = 0;
    int captainskincolor_id = 0;
    int captainskin_id = 0;
    int color_id = 0;
    int64_t unlocked_at = 0;
    std::string unlock_source;
    int64_t updated_at = 0;
    BEAN_FIELDS(player_id, captainskincolor_id, captainskin_id, color_id, unlocked_at, unlock_source, updated_at)
};

/// The album entry of one skin and colour; an unlocked one lends its bonuses to the whole account.
struct PlayerCaptainSkinColorAlbum : Bean {
    static constexpr const char* KEY = "player_captain_skin_color_album";
    int player_id = 0;
    int captainskin_id = 0;
    int captainskincolor_id = 0;
    int color_id = 0;
    int album_unlocked = 0;
    std::string effect_list;
    int64_t attack_bonus = 0;
    int64_t updated_at = 0;
    BEAN_FIELDS(player_id, captainskin_id, captainskincolor_id, color_id, album_unlocked, effect_list, attack_bonus,
                updated_at)
    std::vector<int> effectList;
    Dict<StatType, BBNumber> skinStatDic;

    void setdata(const engine::Json& json) override;
    BBNumber GetCostumeStatBonus(StatType type) const { return skinStatDic.get(type, BBNumber::Zero); }
};

/// The variant worn with one skin; 0 or less is the plain skin.
struct PlayerCaptainSkinColorEquip : Bean {
    static constexpr const char* KEY = "player_captain_skin_color_equip";
    int player_id = 0;
    int captainskin_id = 0;
    int equipped_captainskincolor_id = 0;
    int64_t updated_at = 0;
    BEAN_FIELDS(player_id, captainskin_id, equipped_captainskincolor_id, updated_at)
};

struct PlayerCaptainSkinColorStone : Bean {
    static constexpr const char* KEY = "player_captain_skin_color_stone";
    int player_id = 0;
    int colorstone_item_id = 0;
    int count = 0;
    int64_t created_at = 0, updated_at = 0;
    BEAN_FIELDS(player_id, colorstone_item_id, count, created_at, updated_at)
};

/// Smelts counted towards the next free stone of choice.
struct PlayerCaptainSkinColorMileage : Bean {
    static constexpr const char* KEY = "player_captain_skin_color_mileage";
    int player_id = 0;
    int craft_mileage = 0;
    int total_craft_count = 0;
    int require_times = 0;
    int exchange_available = 0;
    BEAN_FIELDS(player_id, craft_mileage, total_craft_count, require_times, exchange_available)
};

/// When the smelting odds start again: a cycle's start and length in server seconds.
struct CaptainSkinColorResetData : Bean {
    static constexpr const char* KEY = "captain_skin_color_reset_data";
    int pity_reset_cycle = 0;
    int ratio_reset_start_time = 0;
    BEAN_FIELDS(pity_reset_cycle, ratio_reset_start_time)
};

}  // namespace features
