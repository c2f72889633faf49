/*
 * Keeps the component tables and the player's components in static dictionaries, so every caller
 * shares one state that lasts until it is cleared. The table load fills the models, the box levels
 * and the grade weights, from which the percentages are worked out. Server records are parsed into
 * beans and filed either by slot, for equipped components, or by id, for drawn ones still to
 * decide. Lookups answer null or 0 for a missing key, so callers test the result instead of
 * catching an error.
 */
#include "features/corvane/data/CorvaneComponentDataSet.h"

#include "foundation/core/Locale.h"

namespace features {

using foundation::Locale;

// JSON without the set leaves the old tables standing. Past this check each dictionary is emptied
// before its array is read, so a set that lacks one array leaves that table empty. The player's
// components are not touched here.
void CorvaneComponentDataSet::InitModel(const engine::Json& json) {
    if (!json.isObject() || !json["corvane_component_model_set"].isObject()) return;
    engine::Json set = json["corvane_component_model_set"];
    _modelDic = {};
    if (set["model"].isArray())
        for (auto& row : Bean::makeBeanList<CorvaneComponentModel>(set["model"])) _modelDic.set(row->id, row);
    // A table loaded again names its own top level: one from a bigger table before it no longer counts.
    _levelModelDic = {};
    _maxLevel = 0;
    if (set["level_model"].isArray())
        for (auto& row : Bean::makeBeanList<CorvaneComponentLevelModel>(set["level_model"])) {
            _levelModelDic.set(row->level, row);
            _maxLevel = std::max(_maxLevel, row->level);
        }
    _gradeModelDic = {};
    _gradeTotalProbDic = {};
    if (set["grade_model"].isArray())
        for (auto& row : Bean::makeBeanList<CorvaneComponentGradeProbModel>(set["grade_model"])) {
            _gradeModelDic[row->level].set(row->grade, row);
            // The sum is the divisor of GetGradePercent and relies on a level's entry starting at
            // 0. Rows of weight 70, 25 and 5 at one level give 100.
            _gradeTotalProbDic[row->level] += row->prob;
        }
}

Ref<CorvaneComponentModel> CorvaneComponentDataSet::GetModel(int id) { return _modelDic.get(id, nullptr); }
Ref<CorvaneComponentLevelModel> CorvaneComponentDataSet::GetLevelModel(int level) {
    return _levelModelDic.get(level, nullptr);
}

// The pointer leads into the static table itself: it is null for a level without rows, and it must
// not be kept across InitModel or clear, which replace that table.
const engine::Dict<int, Ref<CorvaneComponentGradeProbModel>>* CorvaneComponentDataSet::GetGradeModelList(int level) {
    return _gradeModelDic.contains(level) ? &_gradeModelDic.at(level) : nullptr;
}

Ref<CorvaneComponentGradeProbModel> CorvaneComponentDataSet::GetGradeModel(int level, int grade) {
    auto* rows = GetGradeModelList(level);
    return rows ? rows->get(grade, nullptr) : nullptr;
}

int CorvaneComponentDataSet::GetGradeTotalProb(int level) { return _gradeTotalProbDic.get(level, 0); }

float CorvaneComponentDataSet::GetGradePercent(int level, int grade) {
    auto row = GetGradeModel(level, grade);
    int total = GetGradeTotalProb(level);
    // Weights need not add up to 100: a weight of 30 in a total of 200 gives 15 percent. The zero
    // test keeps the division below valid.
    if (!row || total == 0) return 0;
    return static_cast<float>(row->prob) / static_cast<float>(total) * 100.0f;
}

void CorvaneComponentDataSet::SetPlayerComponent(const engine::Json& json) {
    if (json.isObject()) _playerComponent = Bean::makeBean<PlayerCorvaneComponent>(json);
}

Ref<CorvaneComponent> CorvaneComponentDataSet::GetComponent(CorvaneComponentType type) {
    return _componentDic.get(type, nullptr);
}

std::vector<Ref<CorvaneComponent>> CorvaneComponentDataSet::GetComponentList() {
    std::vector<Ref<CorvaneComponent>> out;
    for (auto& [t, c] : _componentDic) out.push_back(c);
    return out;
}

void CorvaneComponentDataSet::SetComponent(const engine::Json& json) {
    if (json.isObject()) {
        auto c = Bean::makeBean<CorvaneComponent>(json);
        // The slot is the key, so a new component replaces the one equipped there before. A type
        // the parser does not know is filed under NONE.
        _componentDic.set(c->type, c);
    } else if (json.isArray()) {
        for (engine::Json item : json.elements()) SetComponent(item);
    }
}

Ref<CorvaneComponent> CorvaneComponentDataSet::GetComponentTemp(int64_t id) {
    return _componentTempDic.get(id, nullptr);
}

std::vector<Ref<CorvaneComponent>> CorvaneComponentDataSet::GetComponentTempList() {
    std::vector<Ref<CorvaneComponent>> out;
    for (auto& [id, c] : _componentTempDic) out.push_back(c);
    return out;
}

// The id is the key, so a repeated id replaces its component. An array is stored element by
// element but still returns null; its components are read back through GetComponentTempList.
Ref<CorvaneComponent> CorvaneComponentDataSet::SetComponentTemp(const engine::Json& json) {
    if (json.isObject()) {
        auto c = Bean::makeBean<CorvaneComponent>(json);
        _componentTempDic.set(c->id, c);
        return c;
    }
    if (json.isArray())
        for (engine::Json item : json.elements()) SetComponentTemp(item);
    return nullptr;
}

void CorvaneComponentDataSet::RemoveComponentTemp(int64_t id) { _componentTempDic.erase(id); }
void CorvaneComponentDataSet::ClearComponentTempDic() { _componentTempDic = {}; }

void CorvaneComponentDataSet::ClearPlayerSessionData() {
    _playerComponent = nullptr;
    _componentDic = {};
    _componentTempDic = {};
    // The automatic draw stops with the session, but StopAutoGrade and IsStopWhenBattlePower keep
    // their values until clear resets them.
    IsAutoPick = false;
}

BBNumber CorvaneComponentDataSet::GetStatValue(StatType) { return BBNumber::Zero; }

ContentsType CorvaneComponentDataSet::GetContentsType(CorvaneComponentType type) {
    int v = static_cast<int>(type);
    // The sum below relies on ContentsType listing the eight component entries in a row and in
    // slot order: Engine, 1, adds 0 and Dessert, 8, adds 7. Values outside 1 to 8 have no entry
    // and give NONE.
    if (v < 1 || v > 8) return ContentsType::NONE;
    return static_cast<ContentsType>(static_cast<int>(ContentsType::CorvaneComponentEngine) + v - 1);
}

bool CorvaneComponentDataSet::IsExist(CorvaneComponentType type) {
    auto c = GetComponent(type);
    // A slot can hold a record that is itself empty, with type NONE or component id 0, so finding
    // one is not enough.
    return c && !c->IsEmpty();
}

// Counts equipped components only; drawn ones still to decide add nothing until SetComponent files
// them.
int64_t CorvaneComponentDataSet::TotalBattlePower() {
    int64_t sum = 0;
    for (auto& [t, c] : _componentDic) sum += c->battle_power;
    return sum;
}

ResourceManager::SpriteRef CorvaneComponentDataSet::GetIcon(int componentId) {
    return ResourceManager::getSpriteFromAtlas(ATLAS, "icon_corvane_component_" + std::to_string(componentId));
}

std::string CorvaneComponentDataSet::GetGradeStr(int grade) {
    return Locale::get("CORVANE_COMPONENT.GRADE_" + std::to_string(grade));
}

std::string CorvaneComponentDataSet::GetName(int componentId) {
    return Locale::get("CORVANE_COMPONENT.NAME_" + std::to_string(componentId));
}

void CorvaneComponentDataSet::clear() {
    _modelDic = {};
    _levelModelDic = {};
    _gradeModelDic = {};
    _gradeTotalProbDic = {};
    _playerComponent = nullptr;
    _componentDic = {};
    _componentTempDic = {};
    _maxLevel = 0;
    IsAutoPick = false;
    StopAutoGrade = 2;
    IsStopWhenBattlePower = false;
}

}  // namespace features
