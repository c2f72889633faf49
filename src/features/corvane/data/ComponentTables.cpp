#include "features/corvane/data/ComponentTables.h"

#include <cmath>

#include "foundation/core/FeatureTypeManager.h"

namespace features {

using foundation::ZUtil;

namespace {
/// Sorts ability i into the stat or the bonus dictionary by its name; a name of neither kind is skipped.
template <class V, class Parse>
void readAbilities(const engine::Json& json, engine::Dict<StatType, V>& stats, engine::Dict<FeatureType, V>& features,
                   Parse parse) {
    stats = {};
    features = {};
    for (int i = 1; i <= 3; ++i) {
        std::string n = std::to_string(i);
        if (!json.contains("ability_value_" + n)) continue;
        V value = parse(json["ability_value_" + n]);
        auto name = json.contains("ability_type_" + n) ? json["ability_type_" + n].asNullableText() : std::nullopt;
        if (!name || name->empty()) continue;
        // A name is a stat or a bonus; only one that is neither is worth a warning.
        if (auto stat = ZUtil::parseEnum<StatType>(*name); stat && *stat != StatType::None) {
            stats.set(*stat, value);
            continue;
        }
        auto feature = ZUtil::stringToEnum(std::optional<std::string_view>(*name), FeatureType::NONE);
        if (feature != FeatureType::NONE) features.set(feature, value);
    }
}
}  // namespace

void CorvaneComponent::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (json.contains("type")) type = ZUtil::stringToEnum(json["type"].asNullableText(), CorvaneComponentType::NONE);
    readAbilities(json, statDic, featureTypeDic,
                  [](const engine::Json& v) { return foundation::Bean::GetJsonBigNumber(v); });
    // A component below the second grade has no sub stat: its empty name is none, not a fault.
    if (auto sub = json.contains("sub_stat_type") ? json["sub_stat_type"].asNullableText() : std::nullopt;
        sub && !sub->empty())
        subStatType = ZUtil::stringToEnum(sub, StatType::None);
    if (json.contains("sub_stat_value") && !json["sub_stat_value"].isNull())
        subStatValue = foundation::Bean::GetJsonBigNumber(json["sub_stat_value"]);
}

int CorvaneComponent::SellMetal() const {
    if (IsEmpty()) return 0;
    float base = std::pow(static_cast<float>(grade), 2.2f) * static_cast<float>(level) + 100.0f;
    // The single-precision base becomes a big number as any plain number does, through its double value; the float
    // form, which rounds the significand to 7 decimals, would make a whole base such as 113 truncate to 112.
    BBNumber value = foundation::FeatureTypeManager::getResultValue(FeatureType::IncMetalEarn, BBNumber(base));
    return value.toInt();
}

void CorvaneComponentModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (json.contains("type")) type = ZUtil::stringToEnum(json["type"].asNullableText(), CorvaneComponentType::NONE);
    readAbilities(json, statDic, featureTypeDic, [](const engine::Json& v) { return v.asFloat(); });
    // A component below the second grade has no sub stat: its empty name is none, not a fault.
    if (auto sub = json.contains("sub_stat_type") ? json["sub_stat_type"].asNullableText() : std::nullopt;
        sub && !sub->empty())
        subStatType = ZUtil::stringToEnum(sub, StatType::None);
    if (json.contains("sub_stat_value") && !json["sub_stat_value"].isNull())
        subStatValue = json["sub_stat_value"].asFloat();
}

}  // namespace features
