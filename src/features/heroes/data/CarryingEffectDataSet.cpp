/*
 * Keeps the table of carrying effects and the rows the player holds, and sums what they add to a
 * stat. initModel fills the table, SetPlayerCarryingEffect merges the player's rows, and
 * GetCarryingEffectStat joins the two by effect id, letting each matching model work out its share
 * from the row's count. As initModel also empties the player's rows, it has to run before they are
 * set. Other functions turn a table row into a name, a description or an icon, with an empty
 * result for an unknown id.
 */
#include "features/heroes/data/CarryingEffectDataSet.h"

#include "features/battle/data/BattleEnums.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::ZUtil;

void CarryingEffectModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The last argument is the fallback, so a row without a usable carry_type counts as grade, not
    // as a row of no kind.
    carryType = foundation::looseEnum<CarryType>(json, "carry_type", CarryType::grade);
    featureType = foundation::looseEnum<foundation::FeatureType>(json, "feature_type", foundation::FeatureType::NONE);
    statType = foundation::looseEnum<foundation::StatType>(json, "effect_stat", foundation::StatType::None);
    // The target is named in any letter case, as the other kinds are; it is kept under its member's own name.
    targetBase = engine::enumName(foundation::looseEnum(json, "target", TargetBase::None));
}

float CarryingEffectModel::GetCarryingEffect(const TargetCheck& unit, int level) const {
    // A row adds nothing when its target is None, when no check was given or when the check
    // refuses the target; an empty check is caught here before it would be called. With an
    // effect_num of 0.05 and a level of 3 the share is 0.15.
    if (targetBase == "None" || !unit || !unit(targetBase)) return 0.0f;
    return effect_num * static_cast<float>(level);
}

void CarryingEffectDataSet::initModel(const Json& json) {
    Dict<int, Ref<CarryingEffectModel>> rows;
    for (auto& row :
         Bean::makeBeanList<CarryingEffectModel>(json["carrying_effect_model_set"]["carrying_effect_model_list"])) {
        if (rows.contains(row->id)) engine::fail("carrying effect " + std::to_string(row->id) + " listed twice");
        rows.set(row->id, row);
    }
    // The rows were gathered aside, so the table is replaced only after the whole list has passed
    // the duplicate check.
    _modelDic = std::move(rows);
    _playerCarryingEffectDic.clear();
}

void CarryingEffectDataSet::ClearPlayerSessionData() { _playerCarryingEffectDic = {}; }

Ref<CarryingEffectModel> CarryingEffectDataSet::GetModel(int id) { return _modelDic.get(id); }
Ref<PlayerCarryingEffect> CarryingEffectDataSet::GetPlayerCarryingEffect(int id) {
    return _playerCarryingEffectDic.get(id);
}

std::vector<Ref<PlayerCarryingEffect>> CarryingEffectDataSet::GetPlayerCarryingEffectList() {
    std::vector<Ref<PlayerCarryingEffect>> out;
    for (auto& [id, row] : _playerCarryingEffectDic) out.push_back(row);
    return out;
}

void CarryingEffectDataSet::SetPlayerCarryingEffect(const Json& json) {
    // An absent or null value leaves the held rows as they are; an empty array likewise changes
    // nothing.
    if (json.isAbsent() || json.isNull()) return;
    if (json.isArray()) {
        // Each row joins or replaces the one of its effect: a raid search's list names only some of them. An
        // earlier account's rows go with its sign-out.
        for (auto& row : Bean::makeBeanList<PlayerCarryingEffect>(json)) SetPlayerCarryingEffect(row);
        return;
    }
    SetPlayerCarryingEffect(Bean::makeBean<PlayerCarryingEffect>(json));
}

void CarryingEffectDataSet::SetPlayerCarryingEffect(const Ref<PlayerCarryingEffect>& row) {
    // There is one row per effect: a later row takes the place of the earlier one, and their
    // counts are not added.
    _playerCarryingEffectDic.set(row->carrying_effect_id, row);
}

namespace {
/// The effects of one kind on one stat that the rows carry, summed in the rows' order.
template <class Rows, class RowOf>
float sumCarried(const Rows& rows, RowOf rowOf, const CarryingEffectModel::TargetCheck& unit,
                 CarryingEffectModel::CarryType carryType, foundation::StatType statType) {
    float sum = 0.0f;
    for (auto& entry : rows) {
        const Ref<PlayerCarryingEffect>& row = rowOf(entry);
        auto model = CarryingEffectDataSet::GetModel(row->carrying_effect_id);
        // A held row whose effect is not in the table is passed over, like one of another kind or
        // stat. A count of 3 at 0.02 and a count of 1 at 0.05 give 0.06 + 0.05 = 0.11.
        if (!model || model->carryType != carryType || model->statType != statType) continue;
        sum += model->GetCarryingEffect(unit, row->count);
    }
    return sum;
}
}  // namespace

float CarryingEffectDataSet::GetCarryingEffectStat(const CarryingEffectModel::TargetCheck& unit,
                                                   CarryingEffectModel::CarryType carryType,
                                                   foundation::StatType statType) {
    // The held rows where they lie: a wave's heroes ask this for each of their stats.
    auto rowOf = [](const auto& entry) -> const Ref<PlayerCarryingEffect>& { return entry.second; };
    return sumCarried(_playerCarryingEffectDic, rowOf, unit, carryType, statType);
}

float CarryingEffectDataSet::GetCarryingEffectStat(const std::vector<Ref<PlayerCarryingEffect>>& rows,
                                                   const CarryingEffectModel::TargetCheck& unit,
                                                   CarryingEffectModel::CarryType carryType,
                                                   foundation::StatType statType) {
    // The return type is spelled out to hand the reference through; left to deduction, the lambda
    // would copy the Ref for each row.
    auto rowOf = [](const Ref<PlayerCarryingEffect>& row) -> const Ref<PlayerCarryingEffect>& { return row; };
    return sumCarried(rows, rowOf, unit, carryType, statType);
}

std::string CarryingEffectDataSet::GetCarryingEffectName(int id) { return GetCarryingEffectName(GetModel(id)); }
std::string CarryingEffectDataSet::GetCarryingEffectName(const Ref<CarryingEffectModel>& row) {
    if (!row || row->locale_key_title.empty()) return "";
    return Locale::get(row->locale_key_title);
}

std::string CarryingEffectDataSet::GetCarryingEffectDesc(int id) { return GetCarryingEffectDesc(GetModel(id)); }
std::string CarryingEffectDataSet::GetCarryingEffectDesc(const Ref<CarryingEffectModel>& row) {
    if (!row || row->locale_key_desc.empty()) return "";
    // effect_num is a fraction and the text takes a percentage: 0.125 is passed on as 12.5.
    return Locale::getValue(row->locale_key_desc, ZUtil::commaNotation(row->effect_num * 100.0f, 2));
}

std::string CarryingEffectDataSet::GetCarryingEffectDescByAwake(int id, int awake) {
    return GetCarryingEffectDescByAwake(GetModel(id), awake);
}
std::string CarryingEffectDataSet::GetCarryingEffectDescByAwake(const Ref<CarryingEffectModel>& row, int awake) {
    if (!row) return "";
    // The percentage is multiplied by awake: an effect_num of 0.05 with an awake of 3 is passed on
    // as 15.
    return Locale::getValue(row->locale_key_desc,
                            ZUtil::commaNotation(row->effect_num * 100.0f * static_cast<float>(awake), 2));
}

foundation::SpriteKey CarryingEffectDataSet::GetIcon(int id) {
    auto row = GetModel(id);
    if (!row) return {};
    return {"UIAtlas_Dynamic_Skill", row->icon};
}

}  // namespace features
