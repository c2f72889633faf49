#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

using engine::Dict;
using engine::Ref;
using foundation::Bean;

/// A bonus that a hero, the captain or a familiar carries to every unit it targets once earned.
struct CarryingEffectModel : Bean {
    ENUM_NESTED(CarryType, int, grade = 0, awaken = 1, familiar = 2)
    int id = 0;
    CarryType carryType = CarryType::grade;
    foundation::FeatureType featureType = foundation::FeatureType::NONE;
    foundation::StatType statType = foundation::StatType::None;
    float effect_num = 0;
    /// The name of the units that get the bonus; "None" (or nothing) gives it to none.
    std::string targetBase = "None";
    std::string desc, icon, locale_key_title, locale_key_desc;
    BEAN_FIELDS(id, effect_num, desc, icon, locale_key_title, locale_key_desc)
    void setdata(const engine::Json& json) override;
    /// Tells whether a unit is among the units a target name covers.
    using TargetCheck = std::function<bool(std::string_view targetBase)>;
    float GetCarryingEffect(const TargetCheck& unit, int level) const;
};

/// How often the player has earned one carrying effect.
struct PlayerCarryingEffect : Bean {
    int player_id = 0;
    int carrying_effect_id = 0;
    int count = 0;
    BEAN_FIELDS(player_id, carrying_effect_id, count)
};

/// The carrying-effect table and the player's earned counts: the stat sums that units take into battle, and the
/// texts and icons of each effect.
class CarryingEffectDataSet {
public:
    static void initModel(const engine::Json& json);
    /// Forgets the player's earned counts; the table stays.
    static void ClearPlayerSessionData();
    static Ref<CarryingEffectModel> GetModel(int id);
    static Ref<PlayerCarryingEffect> GetPlayerCarryingEffect(int id);
    static std::vector<Ref<PlayerCarryingEffect>> GetPlayerCarryingEffectList();
    /// One row (an object) or several (an array), each stored by its effect; null is ignored.
    static void SetPlayerCarryingEffect(const engine::Json& json);
    static void SetPlayerCarryingEffect(const Ref<PlayerCarryingEffect>& row);
    static float GetCarryingEffectStat(const CarryingEffectModel::TargetCheck& unit,
                                       CarryingEffectModel::CarryType carryType, foundation::StatType statType);
    static float GetCarryingEffectStat(const std::vector<Ref<PlayerCarryingEffect>>& rows,
                                       const CarryingEffectModel::TargetCheck& unit,
                                       CarryingEffectModel::CarryType carryType, foundation::StatType statType);
    static std::string GetCarryingEffectName(int id);
    static std::string GetCarryingEffectName(const Ref<CarryingEffectModel>& row);
    static std::string GetCarryingEffectDesc(int id);
    static std::string GetCarryingEffectDesc(const Ref<CarryingEffectModel>& row);
    static std::string GetCarryingEffectDescByAwake(int id, int awake);
    static std::string GetCarryingEffectDescByAwake(const Ref<CarryingEffectModel>& row, int awake);
    static foundation::SpriteKey GetIcon(int id);

private:
    static inline Dict<int, Ref<CarryingEffectModel>> _modelDic;
    static inline Dict<int, Ref<PlayerCarryingEffect>> _playerCarryingEffectDic;
};

}  // namespace features
