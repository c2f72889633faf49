#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "features/battle/data/BattleEnums.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Dict;
using engine::Ref;
using foundation::Attribute;
using foundation::Bean;
using foundation::EquipPart;
using foundation::Role;
using foundation::StatType;

struct CarryingEffectModel;
struct CombatUnitInfo;
using CaptainUnitList = std::vector<std::shared_ptr<CombatUnitInfo>>;

/// The captain's gender, which picks the male or the female figure of a skin.
ENUM(CaptainGender, int, NONE = 0, Male = 1, Female = 2)

/// The captain of one role: base stats, its skill, and the carried effects its grades and awakening earn.
struct CaptainModel : Bean {
    int id = 0;
    std::string name;
    Role role = Role::Tanker;
    Attribute attribute = Attribute::Normal;
    float base_atk = 0, base_def = 0, base_life = 0, base_penetration = 0, base_atkspd = 0, atk_cooltime = 0;
    float base_threat = 0, base_crit_prob = 0, base_crit_mag = 0, base_crit_res = 0, base_skill_prob = 0;
    int combat_skill_id = 0;
    int grade_effect_1 = 0, grade_effect_2 = 0, grade_effect_3 = 0;
    int awaken_effect_1 = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0, base_resist_wind = 0,
          base_resist_debuff = 0, base_resist_cc = 0;
    BEAN_FIELDS(id, name, base_atk, base_def, base_life, base_penetration, base_atkspd, atk_cooltime, base_threat,
                base_crit_prob, base_crit_mag, base_crit_res, base_skill_prob, combat_skill_id, grade_effect_1,
                grade_effect_2, grade_effect_3, awaken_effect_1, base_resist_all, base_resist_fire, base_resist_water,
                base_resist_earth, base_resist_wind, base_resist_debuff, base_resist_cc)
    void setdata(const engine::Json& json) override;
    /// One of the seven resistances; any other stat is a GameError.
    float getResistStat(StatType type) const;
    /// The carried effect of grades 3, 4 and 5; none for any other grade.
    Ref<CarryingEffectModel> GetCarryingEffectModel(int grade) const;
};

/// A stat that the captain's grade lends to the units its target covers.
struct CaptainGradeEffectModel : Bean {
    int id = 0;
    int grade = 0;
    StatType statType = StatType::None;
    float effect_num = 0;
    TargetBase targetBase = TargetBase::None;
    std::string desc;
    BEAN_FIELDS(id, grade, effect_num, desc)
    void setdata(const engine::Json& json) override;
};

/// A piece of captain equipment: the part it is worn in, its three stats and its two effects.
struct CaptainEquipmentModel : Bean {
    int id = 0;
    EquipPart equipPart = EquipPart::Weapon;
    Attribute attribute = Attribute::NONE;
    StatType statMain = StatType::None, statSub1 = StatType::None, statSub2 = StatType::None;
    int own_effect = 0;
    int wear_effect = 0;
    BEAN_FIELDS(id, own_effect, wear_effect)
    void setdata(const engine::Json& json) override;
};

/// The values of a piece's three stats at one captain grade.
struct CaptainEquipmentGradeModel : Bean {
    int equipment_id = 0;
    int grade = 0;
    float stat_main = 0, stat_sub_1 = 0, stat_sub_2 = 0;
    BEAN_FIELDS(equipment_id, grade, stat_main, stat_sub_1, stat_sub_2)
};

/// One refine level of an ownership or wear effect.
struct CaptainEquipmentEffectModel : Bean {
    int id = 0;
    int level = 0;
    StatType statType = StatType::None;
    float value = 0;
    TargetBase targetBase = TargetBase::None;
    BEAN_FIELDS(id, level, value)
    void setdata(const engine::Json& json) override;
};

/// One effect of a skin: a stat it raises or an account bonus.
struct CaptainSkinEffectModel : Bean {
    int id = 0;
    std::string effect_type;
    std::string effect_target;
    StatType statType = StatType::None;
    BBNumber effect_value = BBNumber::Zero;
    foundation::FeatureType featureType = foundation::FeatureType::NONE;
    BBNumber featureValue = BBNumber::Zero;
    std::string locale_key;
    BEAN_FIELDS(id, effect_type, effect_target, locale_key)
    void setdata(const engine::Json& json) override;
    std::string getEffectStr() const { return {}; }
};

/// A captain outfit; skin 0 is the default one. Its effects are summed by stat as it loads, so the skin effect
/// rows must be loaded first.
struct CaptainSkinModel : Bean {
    int id = 0;
    std::string skin_name;
    std::string prefab_female_key, prefab_male_key, skeleton_female_key, skeleton_male_key;
    int is_for_sale = 0;
    int order = 0;
    std::string effect_list;
    std::vector<int> effectList;
    bool is_active = false;
    int64_t active_time = 0;
    bool is_hide = false;
    bool is_colorful = false;
    std::string costume_hair_list;
    std::map<int, int> costumeHairMap;
    Dict<StatType, BBNumber> skinStatDic;
    BEAN_FIELDS(id, skin_name, prefab_female_key, prefab_male_key, skeleton_female_key, skeleton_male_key, is_for_sale,
                order, effect_list, is_active, active_time, is_hide, costume_hair_list)
    void setdata(const engine::Json& json) override;
    std::string name() const;
    std::string desc() const;
    BBNumber GetCostumeStatBonus(StatType type) const { return skinStatDic.get(type, BBNumber::Zero); }
    bool isActive() const;
    bool isCostumeHair(int hairId) const { return costumeHairMap.count(hairId) != 0; }
    int getCostumeHairIdx(int hairId) const;
};

/// A hair colour or an eye colour.
struct CaptainColorModel : Bean {
    int color_id = 0;
    std::string key;
    std::string code;
    std::string type;
    int order = 0;
    BEAN_FIELDS(color_id, key, code, type, order)
    engine::Color GetColor() const;
    engine::Color GetHairColor(int, int) const { return GetColor(); }
};

struct CaptainStyleHairModel : Bean {
    int id = 0;
    CaptainGender gender = CaptainGender::Female;
    std::string name, asset_key, region_front_key, region_back_key, region_key, img_key;
    int is_for_sale = 0;
    int order = 0;
    /// Set by the customisation screens once the player has looked at it.
    bool is_browsed = false;
    bool is_hide = false;
    BEAN_FIELDS(id, name, asset_key, region_front_key, region_back_key, region_key, img_key, is_for_sale, order,
                is_hide)
    void setdata(const engine::Json& json) override;
    /// The atlas to load for this hair under a skin: an outfit may bring its own cut of the hair.
    std::string getAssetKey(const CaptainSkinModel* skin) const;
};

struct CaptainStyleEyeModel : Bean {
    int id = 0;
    CaptainGender gender = CaptainGender::Female;
    std::string name, asset_key, region_key, img_key;
    int is_for_sale = 0;
    int order = 0;
    bool is_hide = false;
    BEAN_FIELDS(id, name, asset_key, region_key, img_key, is_for_sale, order, is_hide)
    void setdata(const engine::Json& json) override;
};

struct CaptainStyleWeaponModel : Bean {
    int id = 0;
    std::string name, asset_key, region_weapon_key, region_effect_key, region_key;
    int is_for_sale = 0;
    BEAN_FIELDS(id, name, asset_key, region_weapon_key, region_effect_key, region_key, is_for_sale)
};

/// The pure souls that promoting from a grade costs.
struct CaptainPromoteModel : Bean {
    int grade = 0;
    int pure_soul = 0;
    BEAN_FIELDS(grade, pure_soul)
};

/// The trial that decides one promotion: a boss and its monsters, all heroes of fixed grade and level.
struct CaptainPromoteBattleModel : Bean {
    int id = 0;
    int battle_power = 0;
    int boss_id = 0;
    int boss_grade = 0, boss_level = 0;
    std::vector<int> monsterList;
    int monster_grade = 0, monster_level = 0;
    BEAN_FIELDS(id, battle_power, boss_id, boss_grade, boss_level, monster_grade, monster_level)
    void setdata(const engine::Json& json) override;
    /// The enemy side: the boss in cell 0, then the monsters in cells 1, 2 ... in list order.
    CaptainUnitList MakePromoteBattleEnemyInfo() const;
};

/// What awakening from one awakening level costs.
struct CaptainAwakenModel : Bean {
    int awaken = 0;
    int pure_soul = 0;
    int hero_soul = 0;
    int awaken_stone = 0;
    BEAN_FIELDS(awaken, pure_soul, hero_soul, awaken_stone)
};

/// One clear condition of an awaken-battle stage.
struct CaptainAwakenBattleGradeModel : Bean {
    ENUM_NESTED(GradeType, int, Clear = 0, Survive = 1, FireSurvive = 2, WaterSurvive = 3, EarthSurvive = 4,
                WindSurvive = 5)
    int id = 0;
    GradeType gradeType = GradeType::Clear;
    int value = 0;
    BEAN_FIELDS(id, value)
    void setdata(const engine::Json& json) override;
};

/// One stage of the awaken battles: its first-clear rewards, its three conditions and its enemies.
struct CaptainAwakenBattleStageModel : Bean {
    int stage = 0;
    int clear_pure_soul = 0;
    int clear_awaken_stone = 0;
    std::map<int, int> gradeIdMap;
    int boss_id = 0;
    int boss_awaken = 0, boss_level = 0;
    std::vector<int> monsterList;
    int monster_awaken = 0, monster_level = 0;
    BEAN_FIELDS(stage, clear_pure_soul, clear_awaken_stone, boss_id, boss_awaken, boss_level, monster_awaken,
                monster_level)
    /// A stage without monsters gets a stand-by enemy set, with a warning.
    void setdata(const engine::Json& json) override;
    int GetGradeModelId(int grade) const;
    CaptainUnitList MakeAwakenBattleEnemyInfo() const;
};

/// A trait: the tier it belongs to and its battle effects, with "{v1}" to "{v3}" for the values of a level.
struct CaptainTraitModel : Bean {
    int id = 0;
    int tier = 0;
    std::string data;
    BaseGroup baseGroup = BaseGroup::None;
    TargetBase targetBase = TargetBase::None;
    BEAN_FIELDS(id, tier, data)
    void setdata(const engine::Json& json) override;
};

struct CaptainTraitLevelModel : Bean {
    int trait_id = 0;
    int level = 0;
    int level_up_pure_star = 0;
    std::string value1, value2, value3;
    std::string locale_value_1, locale_value_2, locale_value_3;
    BEAN_FIELDS(trait_id, level, level_up_pure_star, value1, value2, value3, locale_value_1, locale_value_2,
                locale_value_3)
};

/// The pure stars a tier must hold before the next tier takes any.
struct CaptainTraitTierModel : Bean {
    int tier = 0;
    int next_tier_pure_star = 0;
    BEAN_FIELDS(tier, next_tier_pure_star)
};

struct CaptainConstModel : Bean {
    int base_preset_count = 0;
    int max_preset_count = 0;
    int buy_preset_cost = 0;
    int battle_time = 0;
    BEAN_FIELDS(base_preset_count, max_preset_count, buy_preset_cost, battle_time)
};

/// One grade of the return to base: its price in premium cash and its magicite multiplier.
class ReturnBonusModel : public Bean {
public:
    int id = 0;
    int cash = 0;
    int bonus = 1;
    BEAN_FIELDS(id, cash, bonus)
};

/// The whole numbers of a blank-separated text; pieces that are not numbers are left out.
std::vector<int> captainIntList(const std::string& text);

}  // namespace features
