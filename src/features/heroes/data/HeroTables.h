#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "features/battle/data/BattleEnums.h"
#include "features/contents/starry_coast/data/RelicType.h"
#include "features/corvane/data/FacilityTables.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Dict;
using engine::Ref;
using foundation::Attribute;

using foundation::Bean;
using foundation::Role;
using foundation::StatType;

struct HeroGradeEffectModel;
class CombatEffectData;
struct HeroRevealModel;
struct HeroFacilityModel;
struct CarryingEffectModel;

/// One hero as the designers made it: base stats, the rows it names for grade effects, carried bonuses, facilities
/// and its hidden ability.
struct HeroModel : Bean {
    static constexpr int EFFECT_GRADE_1 = 3;
    static constexpr int EFFECT_GRADE_2 = 4;
    static constexpr int EFFECT_GRADE_3 = 5;

    int id = 0;
    std::string name;
    std::string name_kor;
    Role role = Role::Tanker;
    Attribute attribute = Attribute::Fire;
    int base_grade = 0;
    float base_atk = 0, base_def = 0, base_life = 0, base_penetration = 0, base_atkspd = 0, atk_cooltime = 0;
    float base_threat = 0, base_crit_prob = 0, base_crit_mag = 0, base_crit_res = 0, base_skill_prob = 0;
    int combat_skill_id = 0;
    int facility_id_1 = 0, facility_id_2 = 0;
    int grade_effect_1 = 0, grade_effect_2 = 0, grade_effect_3 = 0;
    int carry_effect_1 = 0, carry_effect_2 = 0, carry_effect_3 = 0, carry_effect_4 = 0, carry_effect_5 = 0;
    int awaken_effect_1 = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0, base_resist_wind = 0,
          base_resist_debuff = 0, base_resist_cc = 0;
    int reveal_id = 0;
    int concentrate_type_id = 0, concentrate_stage_id = 0;
    BEAN_FIELDS(id, name, name_kor, base_grade, base_atk, base_def, base_life, base_penetration, base_atkspd,
                atk_cooltime, base_threat, base_crit_prob, base_crit_mag, base_crit_res, base_skill_prob,
                combat_skill_id, facility_id_1, facility_id_2, grade_effect_1, grade_effect_2, grade_effect_3,
                carry_effect_1, carry_effect_2, carry_effect_3, carry_effect_4, carry_effect_5, awaken_effect_1,
                base_resist_all, base_resist_fire, base_resist_water, base_resist_earth, base_resist_wind,
                base_resist_debuff, base_resist_cc, reveal_id, concentrate_type_id, concentrate_stage_id)
    /// Role and attribute fall back to Tanker and Fire on an unknown or empty name.
    void setdata(const engine::Json& json) override;

    Ref<HeroGradeEffectModel> gradeEffectModel1() const;
    Ref<HeroGradeEffectModel> gradeEffectModel2() const;
    Ref<HeroGradeEffectModel> gradeEffectModel3() const;
    /// The grade effect that works at a grade (3, 4, 5); none at any other grade.
    Ref<HeroGradeEffectModel> GetGradeEffectModel(int grade) const;
    /// The carried bonus of a grade from 1 to 5; none at any other grade.
    Ref<CarryingEffectModel> GetCarryingEffectModel(int grade) const;
    Ref<HeroFacilityModel> getFacilityModel1() const;
    Ref<HeroFacilityModel> getFacilityModel2() const;
    BBNumber GetHeroFacilityStatBonus(StatType statType) const;
    std::string GetSkinPrefabKey(int skinId) const;
    std::string GetSkinSkeletonKey(int skinId) const;
    float getBaseStat(StatType statType) const;
    /// The hero's own share of its hidden ability at a reveal level.
    BBNumber GetHeroRevealStatBonus(StatType type, int level) const;
};

/// Souls that a hero of one grade needs for the next.
struct HeroGradeModel : Bean {
    int grade = 0;
    int soul_next = 0;
    BEAN_FIELDS(grade, soul_next)
};

struct HeroPromoteModel : Bean {
    int id = 0;
    std::string name;
    StatType statType = StatType::None;
    float stat_value = 0;
    int target = 0;
    BEAN_FIELDS(id, name, stat_value, target)
    void setdata(const engine::Json& json) override;
};

/// The fractions that a grade adds to the four main stats.
struct HeroPromoteBonusStatModel : Bean {
    int grade = 0;
    float grade_bonus_atk = 0, grade_bonus_maxhp = 0, grade_bonus_def = 0, grade_bonus_pen = 0;
    BEAN_FIELDS(grade, grade_bonus_atk, grade_bonus_maxhp, grade_bonus_def, grade_bonus_pen)
    BBNumber GetGradeStatBonus(StatType type) const;
};

/// What going from one awakening level to the next costs.
struct HeroAwakeModel : Bean {
    int awake = 0;
    int soul_self = 0, soul_other1 = 0, soul_other2 = 0, awaken_stone = 0;
    BEAN_FIELDS(awake, soul_self, soul_other1, soul_other2, awaken_stone)
};

/// The fractions that an awakening level adds to the four main stats.
struct HeroAwakeBonusStatModel : Bean {
    int awake = 0;
    float awake_atk_bonus = 0, awake_hp_bonus = 0, awake_def_bonus = 0, awake_pen_bonus = 0;
    BEAN_FIELDS(awake, awake_atk_bonus, awake_hp_bonus, awake_def_bonus, awake_pen_bonus)
    BBNumber GetAwakeStatBonus(StatType type) const;
};

struct HeroConstModel : Bean {
    int level_reset_cost = 0;
    BEAN_FIELDS(level_reset_cost)
};

/// The price of a soul conversion after a number of conversions today.
struct HeroConvertModel : Bean {
    int convert_count = 0;
    int need_count = 0;
    int reward_count = 0;
    BEAN_FIELDS(convert_count, need_count, reward_count)
};
struct HeroConvertAwakenStoneModel : HeroConvertModel {};

/// One look of a hero: its figure, whether it is out yet, and what owning it adds.
struct HeroSkinModel : Bean {
    int hero_id = 0;
    int skin_id = 0;
    std::string skin_name;
    std::string prefab_key;
    std::string skeleton_key;
    int is_for_sale = 0;
    int idx = 0;
    int grade = 0;
    bool is_active = false;
    int64_t active_time = 0;
    float atk_value = 0;
    float max_hp_value = 0;
    bool is_hide = false;
    BEAN_FIELDS(hero_id, skin_id, skin_name, prefab_key, skeleton_key, is_for_sale, idx, grade, is_active, active_time,
                atk_value, max_hp_value, is_hide)
    bool isActive() const;
    bool IsEqual(const HeroSkinModel& other) const { return hero_id == other.hero_id && skin_id == other.skin_id; }
};

/// Where a hero may appear: in the game at all, in gacha, as a guild, arena, soul dungeon or collaboration hero.
struct HeroManageModel : Bean {
    int hero_id = 0;
    bool is_active = false;
    int is_collaboration = 0;
    bool is_guild = false, is_gacha = false, is_arena = false, is_soul_dungeon = false;
    BEAN_FIELDS(hero_id, is_active, is_collaboration, is_guild, is_gacha, is_arena, is_soul_dungeon)
};

/// A hero's Corvane facility skill; the facility rooms read it. Its room, bonus and stat are read by name, ignoring
/// case; an empty or unknown name is none.
struct HeroFacilityModel : Bean {
    int id = 0;
    float value = 0;
    FacilityType facilityType = FacilityType::NONE;
    foundation::FeatureType featureType = foundation::FeatureType::NONE;
    StatType statType = StatType::None;
    BEAN_FIELDS(id, value)
    void setdata(const engine::Json& json) override;
};

/// A grade effect: its texts and icon, the buff icons it shows and the battle effect data, plain and for islands.
struct HeroGradeEffectModel : Bean {
    int id = 0;
    std::string name, icon, data, islands_data, desc;
    std::vector<int> buffViewList;
    BEAN_FIELDS(id, name, icon, data, islands_data, desc)
    void setdata(const engine::Json& json) override;
    /// Replaces the effect data, for the test scenes.
    void SetTestGradeEffectData(const std::string& text);
    /// The effect data grouped by combat effect type, each type's entries in text order. None for an empty text.
    using EffectDict = Dict<CombatEffectType, std::vector<std::shared_ptr<CombatEffectData>>>;
    /// The islands form in an islands battle when it has entries, else the plain one. Both texts are read into their
    /// dictionaries with the row; a text that cannot be read fails the tables.
    const EffectDict* GetCombatEffectDataDict() const;
    /// The idx-th entry (from 0) of a type in force, or none.
    std::shared_ptr<CombatEffectData> GetCombatEffectData(CombatEffectType type, int idx) const;

private:
    /// Reads `data` and `islands_data` into their dictionaries.
    void MakeDataParam();
    std::shared_ptr<const EffectDict> dataDict, islandsDataDict;
};

/// A hidden ability raised with power stars: the hero's own stat and the account-wide share it gives.
struct HeroRevealModel : Bean {
    int id = 0;
    std::string name;
    StatType statType = StatType::None;
    float stat_value = 0;
    StatType revealType = StatType::None;
    float reveal_value = 0;
    RelicType relicType = RelicType::NONE;
    std::string icon;
    BEAN_FIELDS(id, name, stat_value, reveal_value, icon)
    /// The three type names must name members: a wrong one is a table error.
    void setdata(const engine::Json& json) override;
    BBNumber GetBaseStatBonus(int level) const;
    Dict<StatType, float> GetRevealStatBonus(int level) const;
};

/// The soul-link rules: member slots every player has and may buy, and the wait after a removal.
struct SoulLinkConstModel : Bean {
    int default_count = 0;
    int add_member_cost = 0;
    int add_member_count = 0;
    int wait_member_tick = 0;
    int wait_member_reset_cost = 0;
    int default_origin_count = 0;
    BEAN_FIELDS(default_count, add_member_cost, add_member_count, wait_member_tick, wait_member_reset_cost,
                default_origin_count)
    int getMaxCount() const { return default_count + add_member_count; }
};

}  // namespace features
