/*
 * Keeps two parallel stores, laboratory and training, each with item rows by id, level rows by id
 * and level, and the player's entries by id. Both initModel methods fill the tables through one
 * shared loader and then drop the player's entries, so player data has to be set after the tables.
 * Costs, times and bonuses are worked out from those rows when asked for. All of it is static
 * state shared by every caller, and lookups of an unknown id or level give null, zero or level 0
 * instead of failing.
 */
#include "features/corvane/data/LaboratoryDataSet.h"

#include "features/corvane/data/FacilityDataSet.h"
#include "foundation/core/Locale.h"

namespace features {

using foundation::Locale;

namespace {
/// Replaces a keyed table; each level row is added under its id and level. The item rows are in place before the
/// level rows are read, since a laboratory level row links to its item as it is read.
template <class Model, class Level>
void loadResearch(const engine::Json& set, const char* models, const char* levels,
                  engine::Dict<int, Ref<Model>>& modelDic, engine::Dict<int, engine::Dict<int, Ref<Level>>>& levelDic) {
    // Built aside and moved in whole, so ids missing from the new data do not linger. If the
    // models entry is not an array, the table ends up empty.
    engine::Dict<int, Ref<Model>> rows;
    if (set[models].isArray())
        for (auto& row : Bean::makeBeanList<Model>(set[models])) rows.set(row->id, row);
    modelDic = std::move(rows);
    // Emptied before filling, because the loop below adds into the inner tables by id; without
    // this, levels dropped from the new data would survive a reload.
    levelDic = {};
    if (set[levels].isArray())
        for (auto& row : Bean::makeBeanList<Level>(set[levels])) levelDic[row->id].set(row->level, row);
}

template <class Level>
Ref<Level> levelRow(const engine::Dict<int, engine::Dict<int, Ref<Level>>>& dic, int id, int level) {
    // The outer id is checked before at() is used; a known id with an unknown level falls to the
    // null default of get.
    if (!dic.contains(id)) return nullptr;
    return dic.at(id).get(level, nullptr);
}

template <class Entry, class Store>
void storeEntries(const engine::Json& json, Store&& store) {
    // Takes one object or an array of them. Array elements that are not objects are skipped, and
    // any other kind of value, null included, stores nothing.
    if (json.isObject()) store(Bean::makeBean<Entry>(json));
    if (json.isArray())
        for (engine::Json item : json.elements())
            if (item.isObject()) store(Bean::makeBean<Entry>(item));
}
}  // namespace

void LaboratoryDataSet::initModel(const engine::Json& json) {
    // Leaves before touching anything, so JSON without this set keeps both the current tables and
    // the player's entries.
    if (!json.isObject() || !json["laboratory_model_set"].isObject()) return;
    loadResearch(json["laboratory_model_set"], "laboratory_model", "laboratory_level_model", _modelDic, _levelModelDic);
    ClearPlayerSessionData();
}

void LaboratoryDataSet::ClearPlayerSessionData() { _playerLaboratoryDic = {}; }

std::vector<Ref<LaboratoryModel>> LaboratoryDataSet::getModelList() {
    std::vector<Ref<LaboratoryModel>> out;
    for (auto& [id, row] : _modelDic) out.push_back(row);
    return out;
}

Ref<LaboratoryModel> LaboratoryDataSet::getModel(int id) { return _modelDic.get(id, nullptr); }
Ref<LaboratoryLevelModel> LaboratoryDataSet::getLevelModel(int id, int level) {
    return levelRow(_levelModelDic, id, level);
}
Ref<PlayerLaboratory> LaboratoryDataSet::getPlayerLaboratory(int id) { return _playerLaboratoryDic.get(id, nullptr); }

int LaboratoryDataSet::levelOf(int id) {
    auto entry = getPlayerLaboratory(id);
    return entry ? entry->level : 0;
}

BBNumber LaboratoryDataSet::getLevelUpCost(int id, int level) {
    auto row = getLevelModel(id, level);
    // Zero comes back both for a missing row and for one whose time is -1, so zero alone does not
    // tell a caller which it was. The test uses the raw time, before any bonus changes it.
    return row && row->time != -1 ? BBNumber(row->GetResultCost()) : BBNumber::Zero;
}

int64_t LaboratoryDataSet::getLevelUpTime(int id, int level) {
    auto row = getLevelModel(id, level);
    return row && row->time != -1 ? row->GetResultTime() : 0;
}

void LaboratoryDataSet::setPlayerLaboratory(Ref<PlayerLaboratory> entry) {
    if (entry) {
        auto key = entry->id;  // read before the entry moves into the set
        _playerLaboratoryDic.set(key, std::move(entry));
    }
}

void LaboratoryDataSet::setPlayerLaboratory(const engine::Json& json) {
    storeEntries<PlayerLaboratory>(json, [](Ref<PlayerLaboratory> e) { setPlayerLaboratory(std::move(e)); });
}

std::string LaboratoryDataSet::GetName(int id) { return Locale::get("CORVANE.LABORATORY_" + std::to_string(id)); }
// The text depends on the feature type, so items sharing a feature share a description; trainings
// look theirs up by id.
std::string LaboratoryDataSet::GetDesc(FeatureType type) { return FacilityDataSet::GetFeatureTypeName(type); }

void LaboratoryDataSet::clear() {
    _modelDic = {};
    _levelModelDic = {};
    ClearPlayerSessionData();
}

void TrainingDataSet::initModel(const engine::Json& json) {
    // Same guard and same reset as the laboratory. Training level rows find their item on demand,
    // so they do not depend on the loading order as laboratory rows do.
    if (!json.isObject() || !json["training_model_set"].isObject()) return;
    loadResearch(json["training_model_set"], "training_model", "training_level_model", _modelDic, _levelModelDic);
    ClearPlayerSessionData();
}

void TrainingDataSet::ClearPlayerSessionData() { _playerTrainingDic = {}; }

std::vector<Ref<TrainingModel>> TrainingDataSet::getModelList() {
    std::vector<Ref<TrainingModel>> out;
    for (auto& [id, row] : _modelDic) out.push_back(row);
    return out;
}

Ref<TrainingModel> TrainingDataSet::getModel(int id) { return _modelDic.get(id, nullptr); }
Ref<TrainingLevelModel> TrainingDataSet::getLevelModel(int id, int level) {
    return levelRow(_levelModelDic, id, level);
}
Ref<PlayerTraining> TrainingDataSet::getPlayerTraining(int id) { return _playerTrainingDic.get(id, nullptr); }

// A training without an entry reads as level 0.
int TrainingDataSet::levelOf(int id) {
    auto entry = getPlayerTraining(id);
    return entry ? entry->level : 0;
}

std::vector<Ref<PlayerTraining>> TrainingDataSet::getPlayerTrainingList() {
    std::vector<Ref<PlayerTraining>> out;
    for (auto& [id, e] : _playerTrainingDic) out.push_back(e);
    return out;
}

// Accepts null, which lets the id overload pass on the result of a failed lookup unchecked.
BBNumber TrainingDataSet::getLevelUpCost(const TrainingLevelModel* row) {
    return row && row->time != -1 ? BBNumber(row->GetResultCost()) : BBNumber::Zero;
}
// The temporary Ref lives until the call returns, so the raw pointer stays valid throughout.
BBNumber TrainingDataSet::getLevelUpCost(int id, int level) { return getLevelUpCost(getLevelModel(id, level).get()); }

int64_t TrainingDataSet::getLevelUpTime(const TrainingLevelModel* row) {
    return row && row->time != -1 ? row->GetResultTime() : 0;
}
int64_t TrainingDataSet::getLevelUpTime(int id, int level) { return getLevelUpTime(getLevelModel(id, level).get()); }

void TrainingDataSet::setPlayerTraining(Ref<PlayerTraining> entry) {
    if (entry) {
        auto key = entry->id;  // read before the entry moves into the set
        _playerTrainingDic.set(key, std::move(entry));
    }
}

void TrainingDataSet::setPlayerTraining(const engine::Json& json) {
    storeEntries<PlayerTraining>(json, [](Ref<PlayerTraining> e) { setPlayerTraining(std::move(e)); });
}

// Finds the stat through the item row of each stored entry. Trainings whose target does not fit
// the unit add 0, and nothing is multiplied here, unlike in GetTrainingBonus.
float TrainingDataSet::GetTrainingStat(const CombatUnitInfo& unit, StatType stat) {
    float sum = 0;
    for (auto& [id, e] : _playerTrainingDic)
        if (auto model = getModel(id); model && model->stat_type == stat) sum += e->GetTrainingStatValue(unit);
    return sum;
}

// Works on the list it is given, not on the stored entries, though levels and items still come
// from the tables. Values are gathered into two sums, one for the four attribute targets and one
// for every other target, and the stat decides how the sums are joined.
float TrainingDataSet::GetTrainingBonus(const CombatUnitInfo& unit, StatType stat,
                                        const std::vector<Ref<PlayerTraining>>& list) {
    float attribute = 0, other = 0;
    for (auto& e : list) {
        // A training counts for the stat its current level's row names.
        auto level = e->getLevelModel();
        // An entry whose level has no row gives a null model and is skipped.
        auto model = level ? level->GetModel() : nullptr;
        if (!model || model->stat_type != stat) continue;
        float v = e->GetTrainingStatValue(unit);
        bool byAttribute =
            model->targetBase == TargetBase::FireAttribute || model->targetBase == TargetBase::WindAttribute ||
            model->targetBase == TargetBase::WaterAttribute || model->targetBase == TargetBase::EarthAttribute;
        (byAttribute ? attribute : other) += v;
    }
    // The values are fractions, so 1 is added to each sum before multiplying and taken off at the
    // end. With attribute 0.2 and other 0.1 the result is 1.2 * 1.1 - 1 = 0.32, where adding gives
    // 0.3. An empty list gives 0.
    if (stat == StatType::Atk || stat == StatType::MaxHp) return (1 + attribute) * (1 + other) - 1;
    return attribute + other;
}

std::string TrainingDataSet::GetName(int id) { return Locale::get("CORVANE.TRAINING_" + std::to_string(id)); }
std::string TrainingDataSet::GetDesc(int id) { return Locale::get("CORVANE.TRAINING_DESC_" + std::to_string(id)); }

void TrainingDataSet::clear() {
    _modelDic = {};
    _levelModelDic = {};
    ClearPlayerSessionData();
}

}  // namespace features
