/*
 * Holds the ship table, the ship constants and the player's fleet record as static state, and
 * derives from them the owned ships' attack factor and the names and asset paths of the ships. The
 * table load drops the fleet record, so the player's data has to be set after it. Storing a record
 * also drives the two research countdowns owned by FacilityDataSet, which ties the two classes
 * together.
 */
#include "features/corvane/data/CorvaneDataSet.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Locale;

void CorvaneDataSet::initModel(const engine::Json& json) {
    if (!json.isObject() || !json["corvane_model_set"].isObject()) return;
    engine::Json set = json["corvane_model_set"];
    // Constants missing from the set keep their earlier value, while the ship rows are replaced
    // even when their array is missing.
    if (set["corvane_const"].isObject()) _corvaneConst = Bean::makeBean<CorvaneConstModel>(set["corvane_const"]);
    engine::Dict<int, Ref<CorvaneModel>> rows;
    if (set["corvane_model"].isArray())
        for (auto& row : Bean::makeBeanList<CorvaneModel>(set["corvane_model"])) rows.set(row->id, row);
    _corvaneModelDic = std::move(rows);
    ClearPlayerSessionData();
}

void CorvaneDataSet::ClearPlayerSessionData() { _playerCorvane = nullptr; }

Ref<CorvaneModel> CorvaneDataSet::getCorvaneModel(int id) { return _corvaneModelDic.get(id, nullptr); }

std::vector<Ref<CorvaneModel>> CorvaneDataSet::getCorvaneModelList() {
    std::vector<Ref<CorvaneModel>> out;
    for (auto& [id, row] : _corvaneModelDic) out.push_back(row);
    return out;
}

void CorvaneDataSet::SetPlayerCorvane(const engine::Json& json) {
    if (!json.isObject()) return;
    SetPlayerCorvane(Bean::makeBean<PlayerCorvane>(json));
}

// The record must not be null, since its end times are read right after it is stored.
// FacilityDataSet::makeTimers replaces both countdowns, so a record stored before a facility table
// load has to be set again to arm the new ones.
void CorvaneDataSet::SetPlayerCorvane(Ref<PlayerCorvane> record) {
    _playerCorvane = std::move(record);
    FacilityDataSet::LaboratoryRemainTimer().setTime(_playerCorvane->laboratory_level_up_at);
    FacilityDataSet::TrainingRoomRemainTimer().setTime(_playerCorvane->training_level_up_at);
}

// Without a fleet record the ship is not recorded. Otherwise the record is changed in place and
// stored again, which also sets both countdowns anew from its end times.
void CorvaneDataSet::AddCorvane(int id) {
    if (!_playerCorvane) return;
    _playerCorvane->addCorvane(id);
    SetPlayerCorvane(_playerCorvane);
}

// An id without a table row adds nothing, and an id listed twice counts twice.
float CorvaneDataSet::SumOwnedEffect(const std::vector<int>& owned) {
    float sum = 0;
    for (int id : owned)
        if (auto row = getCorvaneModel(id)) sum += row->stat_value;
    return sum;
}

float CorvaneDataSet::GetCorvaneAtkEffect() {
    // Outside a battle there is no CombatMain instance and the effect counts, so screens can show
    // it; during one it counts only in indoor mode.
    if (CombatMain::instance() && !CombatMain::IsIndoorMode()) return 0;
    if (!_playerCorvane) return 0;
    // Turns percent into a factor: ships of 5 and 7.5 sum to 12.5, which gives 0.125.
    return SumOwnedEffect(_playerCorvane->have_corvane_id) * 0.01f;
}

std::string CorvaneDataSet::GetCorvaneName(int id) { return Locale::get("CORVANE.NAME_" + std::to_string(id)); }
std::string CorvaneDataSet::GetCorvaneDesc(int id) { return Locale::get("CORVANE.DESC_" + std::to_string(id)); }

namespace {
// Ship assets are object templates and skeleton data, each under its file extension.
constexpr const char* kShipTemplateExtension = ".prefab";
constexpr const char* kShipDataExtension = ".asset";

// Before a fleet record is set, ship 1 stands in, so the path builders below always have an id to
// work with.
int flownShip(const Ref<PlayerCorvane>& record) { return record ? record->corvane_id : 1; }
}  // namespace

std::string CorvaneDataSet::GetCurrentCorvanePrefab() {
    return "corvane/corvane_" + std::to_string(flownShip(_playerCorvane)) + kShipTemplateExtension;
}

// Ship 3 gives "corvane/skeleton/corvane_3_SkeletonData.asset".
std::string CorvaneDataSet::GetCurrentCorvaneSkeleton() {
    return "corvane/skeleton/corvane_" + std::to_string(flownShip(_playerCorvane)) + "_SkeletonData" +
           kShipDataExtension;
}

std::string CorvaneDataSet::GetCorvaneSidePrefab(int id) {
    return "corvane/corvane_side_" + std::to_string(id) + kShipTemplateExtension;
}

foundation::SpriteKey CorvaneDataSet::GetCorvaneThumbnailKey(int id) {
    foundation::SpriteKey own{IMAGE_CORVANE, "Img_corvane_" + std::to_string(id)};
    auto exists = foundation::CommonEnumUtil::spriteExists;
    // With no existence check installed, the ship's own key is returned untested; the fallback to
    // the first ship needs the check to answer no.
    if (!exists || exists(own.atlas, own.name)) return own;
    return {IMAGE_CORVANE, "Img_corvane_1"};
}

ResourceManager::SpriteRef CorvaneDataSet::GetCorvaneThumbnail(int id) {
    auto key = GetCorvaneThumbnailKey(id);
    return ResourceManager::getSpriteFromAtlas(key.atlas, key.name);
}

void CorvaneDataSet::clear() {
    _corvaneConst = nullptr;
    _corvaneModelDic = {};
    ClearPlayerSessionData();
}

}  // namespace features
