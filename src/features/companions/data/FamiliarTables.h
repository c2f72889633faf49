#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Ref;
using foundation::Bean;

class CombatEffectData;
class CombatGroupEffectModel;
class CombatAura;
class CombatUnit;
struct FamiliarGroupEffectModel;
struct FamiliarAuraModel;
struct FamiliarCombatEffectModel;

/// One familiar at one grade: its tier, its hit, its cadence and the tier effects the grade opens.
struct FamiliarModel : Bean {
    int id = 0;
    int grade = 0;
    int tier = 0;
    int idx = 0;
    int base_skin = 0;
    int atk_spd = 0;
    float atk_cooltime = 0;
    int tier_effect_1 = 0, tier_effect_2 = 0, tier_effect_3 = 0, tier_effect_4 = 0;
    int carry_effect = 0;
    BEAN_FIELDS(id, grade, tier, idx, base_skin, atk_spd, atk_cooltime, tier_effect_1, tier_effect_2, tier_effect_3,
                tier_effect_4, carry_effect)
    BBNumber damage_rate;

    void setdata(const engine::Json& json) override;
    /// The tier effects this row applies: the first two always, the third from tier 3, the fourth from tier 4.
    std::vector<int> GetAvailableGradeEffectList() const;
    std::string getName() const;
};

/// The souls and the level cap of one grade.
struct FamiliarGradeModel : Bean {
    int grade = 0;
    int tier = 0;
    /// Souls to evolve to the next grade; -1 on the last grade.
    int familiar_soul_next = 0;
    int max_level = 0;
    BEAN_FIELDS(grade, tier, familiar_soul_next, max_level)
};

/// The familiar magicite one level costs; a cost of -1 ends the levels.
struct FamiliarLevelModel : Bean {
    int level = 0;
    BEAN_FIELDS(level)
    BBNumber level_up_cost;
    void setdata(const engine::Json& json) override;
    bool isEnd() const { return level_up_cost == BBNumber::MinusOne; }
};

/// One tier effect: its kind and the row of its kind that holds its values.
struct FamiliarEffectModel : Bean {
    ENUM_NESTED(FamiliarEffectType, int, None = 0, GroupEffect = 1, FeatureType = 2, Aura = 3, CombatEffect = 4)
    int id = 0;
    int effect_id = 0;
    BEAN_FIELDS(id, effect_id)
    FamiliarEffectType effectType = FamiliarEffectType::None;

    void setdata(const engine::Json& json) override;
    Ref<FamiliarGroupEffectModel> GetGroupEffectModel(int level) const;
    Ref<FamiliarCombatEffectModel> GetCombatEffectModel() const;
    Ref<FamiliarAuraModel> GetAuraModel(int grade) const;
};

/// A group effect at one familiar level, with the battle form made from it.
struct FamiliarGroupEffectModel : Bean {
    int id = 0;
    int level = 0;
    std::string base_group, target_base;
    float interval = 0;
    std::string data, locale_key;
    float locale_value1 = 0, locale_value2 = 0;
    BEAN_FIELDS(id, level, base_group, target_base, interval, data, locale_key, locale_value1, locale_value2)
    /// None when the row names no side or target the battle knows.
    std::shared_ptr<CombatGroupEffectModel> groupEffectModel;
    void setdata(const engine::Json& json) override;
};

/// An aura of one familiar grade: up to two stats, each raised by its value times the familiar's level.
struct FamiliarAuraModel : Bean {
    int id = 0;
    int grade = 0;
    std::string target;
    float value1 = 0, value2 = 0;
    BEAN_FIELDS(id, grade, target, value1, value2)
    foundation::StatType statType_1 = foundation::StatType::None, statType_2 = foundation::StatType::None;

    void setdata(const engine::Json& json) override;
    /// One aura per stat that is not None, the first stat first.
    std::vector<std::shared_ptr<CombatAura>> GetAuraList(CombatUnit& familiar, int level) const;
};

/// An effect the battle familiar puts on itself.
struct FamiliarCombatEffectModel : Bean {
    int id = 0;
    std::string data;
    BEAN_FIELDS(id, data)
    std::vector<std::shared_ptr<CombatEffectData>> combatEffectDataList;
    void setdata(const engine::Json& json) override;
    const std::vector<std::shared_ptr<CombatEffectData>>& GetCombatEffectDataList() const {
        return combatEffectDataList;
    }
};

/// A familiar look: the battle figure and the skeleton of the screens.
struct FamiliarSkinModel : Bean {
    int id = 0;
    std::string skin_name;
    int cost = 0;
    std::string prefab_key, skeleton_key;
    bool is_sale = false;
    BEAN_FIELDS(id, skin_name, cost, prefab_key, skeleton_key, is_sale)
    std::string getName() const;
    std::string getDesc() const;
};

/// The three transcend effects a familiar can raise from its last grade.
struct FamiliarTranscendModel : Bean {
    int familiar_id = 0;
    int effect_id_1 = 0, effect_id_2 = 0, effect_id_3 = 0;
    BEAN_FIELDS(familiar_id, effect_id_1, effect_id_2, effect_id_3)
};

/// A transcend effect: the account-wide stat it raises, or the feature whose format shows its value.
struct FamiliarTranscendEffectModel : Bean {
    int id = 0;
    BEAN_FIELDS(id)
    foundation::StatType statType = foundation::StatType::None;
    foundation::FeatureType featureType = foundation::FeatureType::NONE;
    void setdata(const engine::Json& json) override;
};

/// The value of a transcend effect at one level, and the souls to the next.
struct FamiliarTranscendEffectLevelModel : Bean {
    int id = 0;
    int level = 0;
    int cost_soul = 0;
    BEAN_FIELDS(id, level, cost_soul)
    BBNumber statValue;
    void setdata(const engine::Json& json) override;
};

/// One stage of the daily soul exchange; only its upper bound is read.
struct FamiliarSoulExchangeStageModel : Bean {
    int id = 0;
    int cost_num = 0;
    float reward_num = 0;
    int min_num = 0, max_num = 0;
    BEAN_FIELDS(id, cost_num, reward_num, min_num, max_num)
};

/// A familiar whose souls may be given (cost list) or received (reward list) in the soul exchange.
struct FamiliarSoulExchangeCostModel : Bean {
    int id = 0;
    int familiar_soul_id = 0;
    BEAN_FIELDS(id, familiar_soul_id)
};
struct FamiliarSoulExchangeRewardModel : FamiliarSoulExchangeCostModel {};

/// An owned familiar. A record of grade 0 only holds souls: the familiar is not yet live.
class Familiar : public Bean {
public:
    static constexpr const char* KEY = "familiar";
    int familiar_id = 0;
    int grade = 0;
    int level = 1;
    /// The familiar's own souls.
    int exp = 0;
    bool is_equip = false;
    int transcend = 0;
    BEAN_FIELDS(familiar_id, grade, level, exp, is_equip, transcend)
    std::vector<int> availableEffectList;

    Familiar() = default;
    /// A familiar gained from a reward: level 1, not worn, not transcended.
    Familiar(int familiarId, int grade_, int souls);
    void setdata(const engine::Json& json) override;
    void setGrade(int newGrade);
    bool isLive() const { return grade != 0; }

    Ref<FamiliarModel> getModel() const;
    std::string GetBasePrefabKey() const;
    std::string GetBaseSkeletonKey() const;
    std::vector<std::shared_ptr<CombatEffectData>> GetAvailableCombatEffectData() const;
    std::vector<std::shared_ptr<CombatGroupEffectModel>> GetAvailableGroupEffect() const;
    std::vector<Ref<FamiliarAuraModel>> GetAvailableAuraList() const;
    /// The group effects of the listed tier effects at a familiar level, and their auras at a grade; ids without an
    /// effect row are skipped with a warning, effects of other kinds silently.
    static std::vector<std::shared_ptr<CombatGroupEffectModel>> GetGroupEffectList(const std::vector<int>& effectIds,
                                                                                   int level);
    static std::vector<Ref<FamiliarAuraModel>> GetFamiliarAuraList(const std::vector<int>& effectIds, int grade);

private:
    void updateAvailableEffects();
};

/// An owned familiar look; the worn one has is_equip.
struct FamiliarSkin : Bean {
    int skin_id = 0;
    bool is_equip = false;
    BEAN_FIELDS(skin_id, is_equip)
    Ref<FamiliarSkinModel> getModel() const;
};

/// The level of one transcend effect of one familiar; an effect never raised has no record.
struct FamiliarTranscendEffect : Bean {
    static constexpr const char* KEY = "familiar_transcend_effect";
    int familiar_id = 0, effect_id = 0, level = 0;
    BEAN_FIELDS(familiar_id, effect_id, level)
};

/// The payload of a gained-familiar line: a familiar at a grade (by row index), and the souls with it.
struct FamiliarView : Bean {
    int familiar_idx = 0;
    bool is_new = false;
    int familiar_soul = 0;
    BEAN_FIELDS(familiar_idx, is_new, familiar_soul)
};

}  // namespace features
