#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;
using foundation::Bean;
class MonsterResourceModel;

/// One abyss floor and its boss's stats, as the table writes them (big numbers and decimals as texts).
struct LevelMonsterModel : Bean {
    int id = 0;
    std::string monster_id, attribute, base_atk, base_life, base_def, base_penetration;
    float atk_cooltime = 0, base_atkspd = 0, base_crit_prob = 0, base_crit_mag = 0, base_crit_res = 0,
          base_skill_prob = 0;
    int combat_skill_id = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0, base_resist_wind = 0,
          base_resist_debuff = 0, base_resist_cc = 0;
    int group_effect_id_1 = 0, group_effect_id_2 = 0, group_effect_id_3 = 0, group_effect_id_4 = 0;
    BEAN_FIELDS(id, monster_id, attribute, base_atk, base_life, base_def, base_penetration, atk_cooltime, base_atkspd,
                base_crit_prob, base_crit_mag, base_crit_res, base_skill_prob, combat_skill_id, base_resist_all,
                base_resist_fire, base_resist_water, base_resist_earth, base_resist_wind, base_resist_debuff,
                base_resist_cc, group_effect_id_1, group_effect_id_2, group_effect_id_3, group_effect_id_4)

    /// The floor's monster as a number; none when the text is not a whole number that fits.
    std::optional<int> MonsterId() const;
};

/// The boss of a floor, made from the floor's row.
struct AbyssBossModel : Bean {
    int id = 0;
    int monster_id = 0;
    foundation::Attribute attribute = foundation::Attribute::Fire;
    BBNumber atk;
    float def = 0;
    BBNumber base_hp;
    int max_level = 0;
    float penetration = 0, atk_spd = 0, atk_cooltime = 0, crit_prob = 0, crit_mag = 0, crit_res = 0, skill_prob = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0, base_resist_wind = 0,
          base_resist_debuff = 0, base_resist_cc = 0;
    BEAN_FIELDS(id, monster_id, def, max_level, penetration, atk_cooltime, atk_spd, crit_prob, crit_mag, crit_res,
                skill_prob, base_resist_all, base_resist_fire, base_resist_water, base_resist_earth, base_resist_wind,
                base_resist_debuff, base_resist_cc)
    /// Reads "attribute" by name (Fire when it names none) and the two big-number texts.
    /// An element read by its member name in any case; an empty text, a number or another word is Fire.
    static foundation::Attribute AttributeOf(std::string_view text);
    void setdata(const engine::Json& json) override;
    Ref<MonsterResourceModel> GetResourceModel();
    std::string GetName();

private:
    Ref<MonsterResourceModel> _resourceModel;
};

struct RuneModel : Bean {
    int id = 0;
    int resource_id = 0;
    std::string name, quality, effect;
    float rune_value = 0;
    BEAN_FIELDS(id, resource_id, name, quality, effect, rune_value)
};

struct RuneInlaidLayerModel : Bean {
    int id = 0;
    int unlock_layers = 0;
    std::string upper_level_quality;
    int upper_level_amount = 0;
    BEAN_FIELDS(id, unlock_layers, upper_level_quality, upper_level_amount)
};

struct RunePromotionModel : Bean {
    int promotion_id = 0;
    int need_count = 0;
    std::string promotion_quality;
    int reward_count = 0;
    BEAN_FIELDS(promotion_id, need_count, promotion_quality, reward_count)
    /// The quality one step below the produced one; anything unknown gives "Common".
    std::string GetSourceQuality() const;
};

struct LevelRewardRuneWeightModel : Bean {
    int id = 0, Common = 0, Rare = 0, Epic = 0, Legendary = 0, Peerless = 0;
    BEAN_FIELDS(id, Common, Rare, Epic, Legendary, Peerless)
};

struct LevelRewardRuneAmountModel : Bean {
    int id = 0, reward_rune_amount_int = 0, reward_blackcash_amount = 0, reward_abyssstone_amount = 0;
    BEAN_FIELDS(id, reward_rune_amount_int, reward_blackcash_amount, reward_abyssstone_amount)
};

struct LevelRewardAtkModel : Bean {
    int id = 0, level_id = 0;
    std::string effect;
    float value = 0;
    BEAN_FIELDS(id, level_id, effect, value)
};

struct AbyssShopModel : Bean {
    int shop_id = 0, order = 0;
    std::string reward_type;
    int reward_id = 0, reward_amount = 0, cost = 0;
    std::string cost_type;
    int max_buy_count = 0, is_show = 0;
    BEAN_FIELDS(shop_id, order, reward_type, reward_id, reward_amount, cost, cost_type, max_buy_count, is_show)
    /// The targets by name, ignoring case; None when the text names none.
    foundation::ResultItemTarget rewardTarget() const;
    foundation::ResultItemTarget costTarget() const;
};

struct AbyssBlockModel : Bean {
    int block_hero = 0;
    std::string block_debuff;
    BEAN_FIELDS(block_hero, block_debuff)
};

/// A ranking reward row: four rewards, the targets read by name.
struct AbyssRankingRewardBase : Bean {
    int id = 0, min_rank = 0, max_rank = 0, mail_id = 0;
    int reward_id1 = 0, reward_id2 = 0, reward_id3 = 0, reward_id4 = 0;
    int reward_amount1 = 0, reward_amount2 = 0, reward_amount3 = 0, reward_amount4 = 0;
    foundation::ResultItemTarget reward_target1 = foundation::ResultItemTarget::None,
                                 reward_target2 = foundation::ResultItemTarget::None,
                                 reward_target3 = foundation::ResultItemTarget::None,
                                 reward_target4 = foundation::ResultItemTarget::None;
    void setdata(const engine::Json& json) override;
};

struct AbyssRankingRewardModel : AbyssRankingRewardBase {
    int season_id = 0;
    BEAN_FIELDS(id, season_id, min_rank, max_rank, mail_id, reward_id1, reward_id2, reward_id3, reward_id4,
                reward_amount1, reward_amount2, reward_amount3, reward_amount4)
};

struct AbyssRankingDailyRewardModel : AbyssRankingRewardBase {
    BEAN_FIELDS(id, min_rank, max_rank, reward_id1, reward_id2, reward_id3, reward_id4, reward_amount1, reward_amount2,
                reward_amount3, reward_amount4, mail_id)
};

/// The abyss constants: {field, value} pairs, every field 0 until an entry sets it.
struct AbyssConstModel {
    int max_ticket = 0, max_buy_ticket_count = 0, ticket_cost = 0, max_battle = 0, passeasonexp_cash = 0;
    int64_t passeasonexp_buy_time = 0;
    int convert_need_count = 0, convert_reward_count = 0, conver_max_daily = 0;
    float max_hp_reduction = 0, max_defense_reduction = 0;
    int max_reforge = 0, relationship_pass_max_level = 0;
    std::optional<std::string> unlocked_before_create_at;
    int legacy_layers_unlocked = 0, floor300_reward_floor = 0, floor300_reward_mail_id = 0, floor300_reward_pick_id = 0;
    int duck_unlock_level = 0, duck_unlock_floor = 0, duck_initial_slot_count = 0, duck_unlock_slot_cash = 0,
        duck_extract_cash = 0, duck_max_slot = 0, duck_lock_max_count = 0, duck_atk_bonus_floor = 0,
        duck_penetration_bonus_floor = 0;
    float duck_atk_bonus_rate = 0, duck_penetration_bonus_rate = 0;
    int duck_enable_function1 = 0, duck_enable_function2 = 0, duck_profile_max_height = 0, duck_profile_max_weight = 0,
        duck_unlock_random_color = 0, duck_random_color_need_cash = 0;
    int unlock_rune_peerless_min = 0;

    /// A new row from the "const" array; anything but an array leaves every field 0.
    static Ref<AbyssConstModel> Parse(const engine::Json& token);
    /// Sets the field named exactly `field` from its text; an unknown name or a text that does not read as the
    /// field's type changes nothing.
    void ApplyEntry(std::string_view field, std::string_view value);
};

/// One slot of the spirit altar's buff table: the ATK percent of the slots whose number lies in the range.
struct AbyssDuckSlotBuffModel : Bean {
    int id = 0, min_slot = 0, max_slot = 0, atk = 0;
    BEAN_FIELDS(id, min_slot, max_slot, atk)
};

/// The altar's essence by slot range; a table of the game server, not loaded by the client.
struct AbyssDuckExtractModel : Bean {
    int id = 0, min_slot = 0, max_slot = 0, abyss_extract = 0;
    BEAN_FIELDS(id, min_slot, max_slot, abyss_extract)
};

/// The altar's states by essence gathered; a table of the game server, not loaded by the client.
struct AbyssDuckOverlordStateModel : Bean {
    int need_extract = 0, state_id = 0;
    std::string name;
    BEAN_FIELDS(need_extract, state_id, name)
};

/// The look's size steps; a table of the game server, not loaded by the client.
struct AbyssDuckRandomSizeVariationModel : Bean {
    int cm_value = 0;
    float scale_ratio = 0;
    BEAN_FIELDS(cm_value, scale_ratio)
};

}  // namespace features
