/*
 * Reads the research rows from JSON and derives the final cost, time and stat value from them.
 * Laboratory level rows store their item and top-level flag while being read, whereas training
 * level rows look their item up on each call. Costs and times pass through FeatureTypeManager
 * every time, leaving the raw fields as loaded.
 */
#include "features/corvane/data/ResearchTables.h"

#include "features/battle/data/SkillTables.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "foundation/core/FeatureTypeManager.h"

namespace features {

using foundation::FeatureTypeManager;
using foundation::ZUtil;

void LaboratoryModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (json.contains("feature_type"))
        featureType = ZUtil::stringToEnum(json["feature_type"].asNullableText(), FeatureType::NONE);
}

void LaboratoryLevelModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // An absent or null value leaves featureValue as it was.
    if (json.contains("feature_value") && !json["feature_value"].isNull())
        featureValue = foundation::Bean::GetJsonBigNumber(json["feature_value"]);
    // Linked once, so the item table must already hold this id; otherwise GetModel stays null and
    // IsMaxLevel false for the life of the row.
    GetModel = LaboratoryDataSet::getModel(id);
    IsMaxLevel = GetModel && level == GetModel->max_level;
}

int LaboratoryLevelModel::GetResultCost() const {
    return FeatureTypeManager::getResultValue(FeatureType::DecLaboratoryCost, cost);
}

int64_t LaboratoryLevelModel::GetResultTime() const {
    return FeatureTypeManager::getResultValue(FeatureType::IncLaboratorySpeed, time);
}

void TrainingModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (json.contains("effect_stat"))
        stat_type = ZUtil::stringToEnum(json["effect_stat"].asNullableText(), StatType::None);
    if (json.contains("target")) targetBase = ZUtil::stringToEnum(json["target"].asNullableText(), TargetBase::None);
}

Ref<TrainingModel> TrainingLevelModel::GetModel() const { return TrainingDataSet::getModel(id); }

bool TrainingLevelModel::IsMaxLevel() const {
    // A level row without an item is never the top level.
    auto model = GetModel();
    return model && level == model->max_level;
}

int TrainingLevelModel::GetResultCost() const {
    return FeatureTypeManager::getResultValue(FeatureType::DecTrainingCost, cost);
}

int64_t TrainingLevelModel::GetResultTime() const {
    return FeatureTypeManager::getResultValue(FeatureType::IncTrainingSpeed, time);
}

Ref<TrainingLevelModel> PlayerTraining::getLevelModel() const { return TrainingDataSet::getLevelModel(id, level); }

float PlayerTraining::GetTrainingStatValue(const CombatUnitInfo& unit) const {
    auto row = getLevelModel();
    auto model = TrainingDataSet::getModel(id);
    // Gives 0 when the level has no row, the item is unknown or the unit is not one the training
    // targets, so callers can add the result without checks.
    if (!row || !model || !CombatTargetModel::CheckTargetBaseSatisfy(unit, model->targetBase)) return 0;
    return row->stat_value;
}

}  // namespace features
