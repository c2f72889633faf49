/*
 * Turns facility JSON into typed rows and answers questions about a room from them. Bean::setdata
 * runs first, then each override reads the values that need converting: enum names, big numbers
 * and the two hero slots. A PlayerFacility keeps its type and level but no link to the tables, so
 * its getters ask FacilityDataSet for the matching row on every call and follow a level change at
 * once.
 */
#include "features/corvane/data/FacilityTables.h"

#include "features/corvane/data/FacilityDataSet.h"
#include "foundation/core/FeatureTypeManager.h"

namespace features {

using foundation::ZUtil;

namespace {
template <class E>
E enumAt(const engine::Json& json, std::string_view key, E fallback) {
    // An absent key gives the fallback without going through the name conversion.
    if (!json.contains(key)) return fallback;
    return ZUtil::stringToEnum(json[key].asNullableText(), fallback);
}

/// A slot a facility may leave empty: an empty text is no ability, while a name the game does not know still warns.
template <class E>
E slotAt(const engine::Json& json, std::string_view key, E none) {
    if (!json.contains(key)) return none;
    auto text = json[key].asNullableText();
    // A null value counts as empty too, so neither reaches the conversion.
    return text && !text->empty() ? ZUtil::stringToEnum(text, none) : none;
}

BBNumber bigAt(const engine::Json& json, std::string_view key) {
    return foundation::Bean::GetJsonBigNumber(json, key, BBNumber::Zero);
}
}  // namespace

void FacilityModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    facility_type = enumAt(json, "facility_type", FacilityType::NONE);
    statType1 = slotAt(json, "stat_type_1", StatType::None);
    statType2 = slotAt(json, "stat_type_2", StatType::None);
    featureType1 = slotAt(json, "feature_type_1", FeatureType::NONE);
    featureType2 = slotAt(json, "feature_type_2", FeatureType::NONE);
}

std::string FacilityModel::getAbilityName1() const {
    // The stat wins when a row fills both the stat and the feature of a slot; the feature text is
    // used only when the stat is None.
    return statType1 != StatType::None ? foundation::CommonEnumUtil::getStatTypeLocaleFull(statType1)
                                       : FacilityDataSet::GetFeatureTypeName(featureType1);
}

std::string FacilityModel::getAbilityName2() const {
    return statType2 != StatType::None ? foundation::CommonEnumUtil::getStatTypeLocaleFull(statType2)
                                       : FacilityDataSet::GetFeatureTypeName(featureType2);
}

void FacilityLevelModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    facility_type = enumAt(json, "facility_type", FacilityType::NONE);
    stat_value_1 = bigAt(json, "stat_value_1");
    stat_value_2 = bigAt(json, "stat_value_2");
    feature_value_1 = bigAt(json, "feature_value_1");
    feature_value_2 = bigAt(json, "feature_value_2");
}

void PlayerFacility::setdata(const engine::Json& json) {
    Bean::setdata(json);
    facility_type = enumAt(json, "facility_type", FacilityType::NONE);
    // A missing hero key becomes 0, the mark of an empty place. The order is kept: hero1 is index
    // 0, hero2 index 1.
    heroes = {Bean::GetJsonInt(json, "hero1", 0), Bean::GetJsonInt(json, "hero2", 0)};
}

int FacilityLevelModel::levelUpCost() const {
    // Worked out on each call and never written back, so level_up_cost keeps the table's raw
    // value.
    return foundation::FeatureTypeManager::getResultValue(FeatureType::DecFacilityCost, level_up_cost);
}

Ref<FacilityModel> PlayerFacility::getModel() const { return FacilityDataSet::GetFacilityModel(facility_type); }
Ref<FacilityLevelModel> PlayerFacility::getFacilityLevelModel() const {
    return FacilityDataSet::GetFacilityLevelModel(facility_type, level);
}
Ref<FacilityLevelModel> PlayerFacility::getFacilityNextLevelModel() const {
    // A null here is what isMaxLevel reads as the top level, so the last row of the level table
    // sets the cap. With rows up to 10, a room at level 10 asks for 11, finds none and counts as
    // full.
    return FacilityDataSet::GetFacilityLevelModel(facility_type, level + 1);
}

}  // namespace features
