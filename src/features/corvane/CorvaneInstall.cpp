#include "features/corvane/CorvaneInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/battle/battle/effects/CombatSkillAction.h"
#include "features/battle/battle/records/StatLayers.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/corvane/logic/EngineLogic.h"

namespace features {

void installCorvane() {
    auto& terms = StatLayers::terms();
    terms.trainingBonus = [](const CombatUnitInfo& info, foundation::StatType stat) {
        // TODO(arena): an opponent's snapshot carries its own training list.
        if (!info.isPlayerParty()) return 0.0f;
        return TrainingDataSet::GetTrainingBonus(info, stat, TrainingDataSet::getPlayerTrainingList());
    };
    terms.strategyAtkFactor = [] { return FacilityDataSet::GetStrategyAtkBonus(); };
    terms.kitchenMaxHpFactor = [] { return FacilityDataSet::GetKitchenMaxHpBonus(); };
    terms.componentStat = [](foundation::StatType stat) {
        return static_cast<float>(CorvaneComponentDataSet::GetStatValue(stat).toDouble());
    };
    terms.corvaneAtkEffect = [] { return CorvaneDataSet::GetCorvaneAtkEffect(); };
    CombatSkillAction::addMana = [](float factor) { EngineLogic::AddMana(factor); };
}

}  // namespace features
