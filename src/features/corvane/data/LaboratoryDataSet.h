#pragma once
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/corvane/data/ResearchTables.h"

namespace features {

/// The laboratory research items with their levels, and the player's level of each. The bonuses they give reach
/// the game only through the server's bonus list of the source Laboratory.
class LaboratoryDataSet {
public:
    static void initModel(const engine::Json& json);
    /// Forgets the player's research; the tables stay.
    static void ClearPlayerSessionData();
    static std::vector<Ref<LaboratoryModel>> getModelList();
    static Ref<LaboratoryModel> getModel(int id);
    static Ref<LaboratoryLevelModel> getLevelModel(int id, int level);
    static Ref<PlayerLaboratory> getPlayerLaboratory(int id);
    /// The player's level of an item; 0 when never researched.
    static int levelOf(int id);
    static BBNumber getLevelUpCost(int id, int level);
    static int64_t getLevelUpTime(int id, int level);
    static void setPlayerLaboratory(Ref<PlayerLaboratory> entry);
    /// An object or an array of them; null changes nothing.
    static void setPlayerLaboratory(const engine::Json& json);
    static std::string GetName(int id);
    static std::string GetDesc(FeatureType type);
    /// The cash that finishes a research at once: one a whole minute left, nothing in its last minute.
    static int GetCashCost(int64_t secondsLeft) { return secondsLeft < 61 ? 0 : static_cast<int>(secondsLeft / 60); }
    static void clear();

private:
    static inline engine::Dict<int, Ref<LaboratoryModel>> _modelDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<LaboratoryLevelModel>>> _levelModelDic;
    static inline engine::Dict<int, Ref<PlayerLaboratory>> _playerLaboratoryDic;
};

/// The training items with their levels, and the player's level of each.
class TrainingDataSet {
public:
    static void initModel(const engine::Json& json);
    /// Forgets the player's research; the tables stay.
    static void ClearPlayerSessionData();
    static std::vector<Ref<TrainingModel>> getModelList();
    static Ref<TrainingModel> getModel(int id);
    static Ref<TrainingLevelModel> getLevelModel(int id, int level);
    static Ref<PlayerTraining> getPlayerTraining(int id);
    static int levelOf(int id);
    static std::vector<Ref<PlayerTraining>> getPlayerTrainingList();
    static BBNumber getLevelUpCost(int id, int level);
    static BBNumber getLevelUpCost(const TrainingLevelModel* row);
    static int64_t getLevelUpTime(int id, int level);
    static int64_t getLevelUpTime(const TrainingLevelModel* row);
    static void setPlayerTraining(Ref<PlayerTraining> entry);
    static void setPlayerTraining(const engine::Json& json);
    /// The plain sum of the unit's trainings of one stat.
    static float GetTrainingStat(const CombatUnitInfo& unit, StatType stat);
    /// The trainings of one stat combined for a unit: attack and health multiply the attribute group with the
    /// rest, every other stat adds.
    static float GetTrainingBonus(const CombatUnitInfo& unit, StatType stat,
                                  const std::vector<Ref<PlayerTraining>>& list);
    static std::string GetName(int id);
    static std::string GetDesc(int id);
    static void clear();

private:
    static inline engine::Dict<int, Ref<TrainingModel>> _modelDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<TrainingLevelModel>>> _levelModelDic;
    static inline engine::Dict<int, Ref<PlayerTraining>> _playerTrainingDic;
};

}  // namespace features
