/*
 * Parses each source's bonus list from JSON and folds all lists into one total per bonus kind. The
 * lists sit in one static map keyed by source, so storing a source again replaces its list instead
 * of adding to it. Each fold starts at the kind's neutral value, so a source without that kind
 * leaves the result unchanged.
 */
#include "foundation/core/FeatureTypeManager.h"

#include "foundation/core/JsonEnum.h"
#include "foundation/core/ZUtil.h"

namespace foundation {

BBNumber FeatureData::neutral(FeatureType t) {
    return CommonEnumUtil::getCalculateType(t) == CalculateType::Multiply ? BBNumber::One : BBNumber::Zero;
}

void FeatureData::setdata(const engine::Json& json) {
    Bean::setdata(json);
    type = foundation::looseEnum(json, "type", FeatureListType::None);
    // Without this, a second parse into the same object would keep kinds that the new JSON no
    // longer names.
    featureMap.clear();
    for (FeatureType t : engine::enumValues<FeatureType>()) {
        std::string name = engine::enumName(t);
        if (json.contains(name)) featureMap[t] = BBNumber(json[name].asText());
    }
}

void FeatureData::addFeatureValue(FeatureType t, const BBNumber& v) {
    // A new entry starts at neutral, so a first factor of 1.2 gives 1 * 1.2 and not 0 * 1.2.
    auto it = featureMap.try_emplace(t, neutral(t)).first;
    it->second = CommonEnumUtil::getCalculateType(t) == CalculateType::Multiply ? it->second * v : it->second + v;
}

BBNumber FeatureData::getValue(FeatureType t) const {
    auto it = featureMap.find(t);
    return it == featureMap.end() ? neutral(t) : it->second;
}

void FeatureTypeManager::addFeatureData(FeatureListType type, const engine::Json& json) {
    // An absent or null node keeps the source's previous list.
    if (json.isAbsent() || json.isNull()) return;
    _featureDataDic[type] = Bean::makeBean<FeatureData>(json);
}

void FeatureTypeManager::setFeatureData(FeatureListType type, engine::Ref<FeatureData> data) {
    _featureDataDic[type] = std::move(data);
}

engine::Ref<FeatureData> FeatureTypeManager::getFeatureData(FeatureListType type) {
    auto it = _featureDataDic.find(type);
    return it == _featureDataDic.end() ? nullptr : it->second;
}

BBNumber FeatureTypeManager::getValue(FeatureType t) {
    bool multiply = CommonEnumUtil::getCalculateType(t) == CalculateType::Multiply;
    BBNumber total = FeatureData::neutral(t);
    for (auto& [source, data] : _featureDataDic) {
        // setFeatureData stores whatever reference it gets, null included.
        if (!data) continue;
        total = multiply ? total * data->getValue(t) : total + data->getValue(t);
    }
    return total;
}

BBNumber FeatureTypeManager::getResultValue(FeatureType t, const BBNumber& base) {
    BBNumber total = getValue(t);
    // On a base of 100, an additive total of 5 gives 105 and a multiplicative total of 1.2 gives
    // 120.
    return CommonEnumUtil::getCalculateType(t) == CalculateType::Multiply ? base * total : base + total;
}

int FeatureTypeManager::getResultValue(FeatureType t, int base) {
    BBNumber v = getResultValue(t, BBNumber::fromFloat(static_cast<float>(base)));
    return static_cast<int>(BBNumber::Floor(v));
}

int64_t FeatureTypeManager::getResultValue(FeatureType t, int64_t base) {
    BBNumber v = getResultValue(t, BBNumber::fromFloat(static_cast<float>(base)));
    return static_cast<int64_t>(BBNumber::Floor(v));
}

void FeatureTypeManager::clear() { _featureDataDic.clear(); }

}  // namespace foundation
