/*
 * Keeps the captain's table rows and the player's captain records in static dictionaries and
 * answers lookups from them. A load turns one JSON set into beans, indexes them by id, and by
 * grade, level, tier or gender where lookups need it, then empties the player state. Presets,
 * traits and awaken battle records therefore have to be stored after the load, not before. Two
 * sums over the tables are built on first use and kept: grade effects per captain grade, and
 * costume effects for the owned skins. Both are dropped whenever tables are loaded or reset, since
 * they would otherwise go on describing the old rows.
 */
#include "features/captain/data/CaptainDataSet.h"

#include <algorithm>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/SkillTables.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Json;
using foundation::Bean;

namespace {

// Turns one array of the set into beans. A missing key gives an empty list, so the load carries on
// with that table empty; `optional` changes only whether a warning is logged.
template <class T>
std::vector<Ref<T>> rowsOf(const Json& set, const char* key, bool optional = false) {
    if (!set.contains(key)) {
        if (!optional) foundation::Log::w("[CaptainDataSet] the captain tables lack ", key);
        return {};
    }
    return Bean::makeBeanList<T>(set[key]);
}

// A null bucket becomes nullopt, which lets a caller tell an unknown type or gender from a known
// one that has no rows, for which the list is empty.
template <class V>
std::optional<std::vector<V>> orderedList(const Dict<int, V>* bucket) {
    if (!bucket) return std::nullopt;
    std::vector<V> out;
    for (auto& [id, row] : *bucket) out.push_back(row);
    // By order, ties in table order (an index sort: the library's stable sort wants a deprecated buffer).
    std::vector<size_t> idx(out.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    // Comparing the original index when the orders are equal leaves no two elements equivalent, so
    // std::sort has just one possible result. Rows with orders 2, 1, 1 come out as indices 1, 2,
    // 0.
    std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        return out[a]->order != out[b]->order ? out[a]->order < out[b]->order : a < b;
    });
    std::vector<V> sorted;
    for (size_t i : idx) sorted.push_back(out[i]);
    return sorted;
}

// Uses find, so asking for an unknown key never adds an entry, unlike operator[], which the
// loading code relies on to create buckets. A missing key yields V{}, a null reference for the row
// tables.
template <class K, class V>
V lookup(const Dict<K, V>& dict, const K& key) {
    auto* v = dict.find(key);
    return v ? *v : V{};
}

}  // namespace

// Goes further than a reload: it also forgets the last awaken battle's result and the returned
// magicite. The style dictionaries are reset to "not loaded" rather than just emptied, because
// their getters and initTestCutscene tell those two states apart.
void CaptainDataSet::reset() {
    _awakenModelDic.clear();
    _awakenBattleGradeModelDic.clear();
    _awakenBattleStageModelDic.clear();
    _traitModelDic.clear();
    _traitModelByTierDic.clear();
    _traitLevelModelDic.clear();
    _traitMaxLevelDic.clear();
    _traitTierModelDic.clear();
    captainModelDict.clear();
    captainModelByRoleDict.clear();
    captainGradeEffectModelDict.clear();
    captainEquipModelDict.clear();
    captainEquipGradeDict.clear();
    captainEquipEffectDict.clear();
    captainSkinDict.clear();
    captainSkinEffectModelDict.clear();
    colorModelDict.reset();
    hairStyleModelDict.reset();
    eyeStyleModelDict.reset();
    weaponStyleModelDict.reset();
    _promoteBattleModelDic.clear();
    _promoteModelDic.clear();
    _constModel = nullptr;
    _returnBonusModelDic.clear();
    _maxAwaken = _traitMaxTier = _awakenBattleLastStage = 0;
    _captainCostumeEffectDict.reset();
    _skinCount = 0;
    gradeEffectStatDict.clear();
    // Lets initTestCutscene put its rows in again, now that the style dictionaries are gone.
    isTestInit = false;
    _traitTableLoaded = false;
    returnMagicite = BBNumber::Zero;
    _awakenBattleRewardList.reset();
    _awakenBattleNewGrade.clear();
    _awakenBattleStage = 0;
    resetPlayerState();
}

// Also the last step of a table load. The last battle's stage, rewards and new grade are not
// touched here; they stay until reset or the next AfterAwakenBattle.
void CaptainDataSet::resetPlayerState() {
    _playerAwakenBattle = nullptr;
    _playerAwakenBattleStageDic.clear();
    _playerPresetDic.clear();
    _playerTraitDic.clear();
}

// The root object is checked before any table is touched. Each table is then emptied before it is
// filled, so loading twice replaces rows instead of merging two sets.
void CaptainDataSet::initModel(const Json& json) {
    Json set = json["captain_model_set"];
    if (!set.isObject()) engine::fail("the captain tables lack captain_model_set");

    captainModelDict.clear();
    captainModelByRoleDict.clear();
    for (auto& row : rowsOf<CaptainModel>(set, "captain_model")) {
        captainModelDict.set(row->id, row);
        // One row is kept per role: when several captains share a role, the last one in the table
        // wins.
        captainModelByRoleDict.set(row->role, row);
    }
    captainGradeEffectModelDict.clear();
    for (auto& row : rowsOf<CaptainGradeEffectModel>(set, "captain_grade_effect_model"))
        captainGradeEffectModelDict.set(row->id, row);
    captainEquipModelDict.clear();
    for (auto& row : rowsOf<CaptainEquipmentModel>(set, "captain_equipment_model"))
        captainEquipModelDict.set(row->id, row);
    captainEquipGradeDict.clear();
    // Keyed by equipment id, then by grade. operator[] creates the inner dictionary the first time
    // an id turns up.
    for (auto& row : rowsOf<CaptainEquipmentGradeModel>(set, "captain_equipment_grade_model"))
        captainEquipGradeDict[row->equipment_id].set(row->grade, row);
    captainEquipEffectDict.clear();
    for (auto& row : rowsOf<CaptainEquipmentEffectModel>(set, "captain_equipment_effect_model"))
        captainEquipEffectDict[row->id].set(row->level, row);
    // Skin rows sum their effects as they load, so the effects come first.
    captainSkinEffectModelDict.clear();
    for (auto& row : rowsOf<CaptainSkinEffectModel>(set, "captain_skin_effect_model"))
        captainSkinEffectModelDict.set(row->id, row);
    captainSkinDict.clear();
    for (auto& row : rowsOf<CaptainSkinModel>(set, "captain_skin_model")) captainSkinDict.set(row->id, row);
    _returnBonusModelDic.clear();
    for (auto& row : rowsOf<ReturnBonusModel>(set, "return_bonus_model")) _returnBonusModelDic.set(row->id, row);

    // Engaged even when the set has no colours, as are the hair and eye dictionaries below. That
    // marks the tables as loaded, which keeps initTestCutscene from adding its own rows.
    colorModelDict.emplace();
    for (auto& row : rowsOf<CaptainColorModel>(set, "color_model", true))
        (*colorModelDict)[row->type].set(row->color_id, row);
    // Unlike the other style tables, this one is replaced only when the set carries it; without
    // the key the optional stays as it was.
    if (set.contains("style_weapon_model")) {
        weaponStyleModelDict.emplace();
        for (auto& row : rowsOf<CaptainStyleWeaponModel>(set, "style_weapon_model"))
            weaponStyleModelDict->set(row->id, row);
    }
    hairStyleModelDict.emplace();
    for (auto& row : rowsOf<CaptainStyleHairModel>(set, "style_hair_model", true))
        (*hairStyleModelDict)[row->gender].set(row->id, row);
    eyeStyleModelDict.emplace();
    for (auto& row : rowsOf<CaptainStyleEyeModel>(set, "style_eye_model", true))
        (*eyeStyleModelDict)[row->gender].set(row->id, row);

    _promoteBattleModelDic.clear();
    for (auto& row : rowsOf<CaptainPromoteBattleModel>(set, "promote_battle_model"))
        _promoteBattleModelDic.set(row->id, row);
    _promoteModelDic.clear();
    for (auto& row : rowsOf<CaptainPromoteModel>(set, "promote_model")) _promoteModelDic.set(row->grade, row);
    // A set without constants still gets a default-built row, so GetConst is null only before the
    // first load or after a reset.
    _constModel = set["const_model"].isObject() ? Bean::makeBean<CaptainConstModel>(set["const_model"])
                                                : engine::makeRef<CaptainConstModel>();

    _awakenModelDic.clear();
    // The maximum restarts at 0 so that a smaller table can lower it. The last stage and the
    // highest tier below are handled the same way.
    _maxAwaken = 0;
    for (auto& row : rowsOf<CaptainAwakenModel>(set, "awaken_model")) {
        _awakenModelDic.set(row->awaken, row);
        _maxAwaken = std::max(_maxAwaken, row->awaken);
    }
    _awakenBattleGradeModelDic.clear();
    for (auto& row : rowsOf<CaptainAwakenBattleGradeModel>(set, "awaken_battle_grade_model"))
        _awakenBattleGradeModelDic.set(row->id, row);
    _awakenBattleStageModelDic.clear();
    _awakenBattleLastStage = 0;
    for (auto& row : rowsOf<CaptainAwakenBattleStageModel>(set, "awaken_battle_stage_model")) {
        _awakenBattleStageModelDic.set(row->stage, row);
        _awakenBattleLastStage = std::max(_awakenBattleLastStage, row->stage);
    }
    _traitModelDic.clear();
    _traitModelByTierDic.clear();
    for (auto& row : rowsOf<CaptainTraitModel>(set, "trait_model")) {
        _traitModelDic.set(row->id, row);
        // The id dictionary keeps one row per id, while the tier list takes each row as it comes,
        // which preserves table order within a tier.
        _traitModelByTierDic[row->tier].push_back(row);
    }
    // Set even when the trait table is empty, so GetCaptainTraitModelList can answer an empty list
    // after a load and none before it.
    _traitTableLoaded = true;
    _traitLevelModelDic.clear();
    _traitMaxLevelDic.clear();
    for (auto& row : rowsOf<CaptainTraitLevelModel>(set, "trait_level_model")) {
        _traitLevelModelDic[row->trait_id].set(row->level, row);
        // Keeps a running maximum, so the rows need not be sorted: levels 1, 3, 2 leave 3. A trait
        // without level rows has no entry, and GetTraitMaxLevel answers 0 for it.
        _traitMaxLevelDic.set(row->trait_id, std::max(_traitMaxLevelDic.get(row->trait_id, 0), row->level));
    }
    _traitTierModelDic.clear();
    _traitMaxTier = 0;
    for (auto& row : rowsOf<CaptainTraitTierModel>(set, "trait_tier_model")) {
        _traitTierModelDic.set(row->tier, row);
        _traitMaxTier = std::max(_traitMaxTier, row->tier);
    }
    // Gets the whole json, not the captain_model_set object used above.
    CaptainSkinColorDataSet::initModel(json);

    // New tables, or another account, must not keep the sums of the last ones.
    gradeEffectStatDict.clear();
    _captainCostumeEffectDict.reset();
    _skinCount = 0;
    resetPlayerState();
}

// ---- the player's state ----

void CaptainDataSet::SetPlayerPreset(const Ref<PlayerCaptainPreset>& preset) {
    // A null preset is ignored; a preset whose id is already stored replaces the old one.
    if (preset) _playerPresetDic.set(preset->preset_id, preset);
}

void CaptainDataSet::SetPlayerPreset(const Json& json) {
    if (json.isObject())
        SetPlayerPreset(Bean::makeBean<PlayerCaptainPreset>(json));
    else if (json.isArray())
        for (auto& preset : Bean::makeBeanList<PlayerCaptainPreset>(json)) SetPlayerPreset(preset);
}

// Passing null drops the stored record, whereas the JSON overload below keeps it when given
// anything but an object.
void CaptainDataSet::SetPlayerAwakenBattle(const Ref<PlayerCaptainAwakenBattle>& state) { _playerAwakenBattle = state; }

void CaptainDataSet::SetPlayerAwakenBattle(const Json& json) {
    if (json.isObject()) _playerAwakenBattle = Bean::makeBean<PlayerCaptainAwakenBattle>(json);
}

void CaptainDataSet::SetPlayerAwakenBattleStage(const Ref<PlayerCaptainAwakenBattleStage>& stage) {
    if (stage) _playerAwakenBattleStageDic.set(stage->stage, stage);
}

void CaptainDataSet::SetPlayerAwakenBattleStage(const Json& array) {
    _playerAwakenBattleStageDic.clear();
    if (!array.isArray()) return;
    for (auto& stage : Bean::makeBeanList<PlayerCaptainAwakenBattleStage>(array)) SetPlayerAwakenBattleStage(stage);
}

// Filed under the trait's own preset_id first and its trait_id second. The preset's bucket is
// created if needed, and a trait already stored there is replaced.
void CaptainDataSet::SetPlayerTrait(const Ref<PlayerCaptainTrait>& trait) {
    if (trait) _playerTraitDic[trait->preset_id].set(trait->trait_id, trait);
}

void CaptainDataSet::SetPlayerTrait(const Json& array) {
    _playerTraitDic.clear();
    if (!array.isArray()) return;
    for (auto& trait : Bean::makeBeanList<PlayerCaptainTrait>(array)) SetPlayerTrait(trait);
}

void CaptainDataSet::SetPlayerTrait(int presetId, const Json& array) {
    if (!array.isArray()) return;
    // Empties the bucket through find, so a preset with no traits yet does not gain an empty entry
    // here.
    if (auto* bucket = _playerTraitDic.find(presetId)) bucket->clear();
    for (auto& trait : Bean::makeBeanList<PlayerCaptainTrait>(array)) SetPlayerTrait(trait);
}

// Replaces all three parts of the last result together, so stage, rewards and grade belong to the
// same battle. An absent reward list stays distinct from an empty one, and the grade text is split
// into integers here, once.
void CaptainDataSet::AfterAwakenBattle(int battleStage,
                                       std::optional<std::vector<Ref<foundation::ResultItem>>> rewardList,
                                       const std::string& newGrade) {
    _awakenBattleStage = battleStage;
    _awakenBattleRewardList = std::move(rewardList);
    _awakenBattleNewGrade = captainIntList(newGrade);
}

// Each call overwrites the previous value; a null reward or one for another target sets zero. With
// big_amount 200 the result is 200 whatever amount says; with big_amount 0 and amount 50 it is 50.
void CaptainDataSet::setReturnMagicite(const Ref<foundation::ResultItem>& reward) {
    // A line that carries its amount only as "amount" (no "big_amount") still shows what it granted, not zero.
    if (!reward || reward->target != foundation::ResultItemTarget::Magicite)
        returnMagicite = BBNumber::Zero;
    else
        returnMagicite = reward->big_amount > BBNumber::Zero ? reward->big_amount : BBNumber(reward->amount);
}

Ref<PlayerCaptainPreset> CaptainDataSet::GetPlayerPreset(int presetId) { return lookup(_playerPresetDic, presetId); }

// A lookup that can write: a missing trait is put into the preset's bucket, so later calls return
// that same object and GetPlayerTraitList includes it. Do not call it for an unstored trait while
// walking that preset's list, because the insertion changes the dictionary being walked.
Ref<PlayerCaptainTrait> CaptainDataSet::GetPlayerTrait(int presetId, int traitId) {
    auto& bucket = _playerTraitDic[presetId];
    if (auto* t = bucket.find(traitId)) return *t;
    return bucket.set(traitId, engine::makeRef<PlayerCaptainTrait>(presetId, traitId));
}

// The static empty dictionary gives an unknown preset something lasting to refer to, without
// adding a bucket. For a known preset the reference points into the live state, so fetch it again
// after traits are replaced or the player state is reset.
const Dict<int, Ref<PlayerCaptainTrait>>& CaptainDataSet::GetPlayerTraitList(int presetId) {
    static const Dict<int, Ref<PlayerCaptainTrait>> none;
    auto* bucket = _playerTraitDic.find(presetId);
    return bucket ? *bucket : none;
}

Ref<PlayerCaptainAwakenBattleStage> CaptainDataSet::GetPlayerAwakenBattleStage(int stageId) {
    return lookup(_playerAwakenBattleStageDic, stageId);
}

// ---- the tables ----

Ref<CaptainModel> CaptainDataSet::GetCaptainModel(int id) { return lookup(captainModelDict, id); }

// The fallback is an ordinary lookup, so the result is still null when the table has no row with
// id 1 either.
Ref<CaptainModel> CaptainDataSet::GetCaptainModelByRole(Role role) {
    if (auto* row = captainModelByRoleDict.find(role)) return *row;
    return GetCaptainModel(1);
}

Ref<CaptainAwakenModel> CaptainDataSet::GetAwakenModel(int awaken) { return lookup(_awakenModelDic, awaken); }

Ref<CaptainAwakenBattleStageModel> CaptainDataSet::GetAwakenBattleStageModel(int stage) {
    return lookup(_awakenBattleStageModelDic, stage);
}

std::vector<Ref<CaptainAwakenBattleStageModel>> CaptainDataSet::GetAwakenBattleStageModelList() {
    std::vector<Ref<CaptainAwakenBattleStageModel>> out;
    for (auto& [id, row] : _awakenBattleStageModelDic) out.push_back(row);
    return out;
}

Ref<CaptainAwakenBattleGradeModel> CaptainDataSet::GetAwakenBattleGradeModel(int id) {
    return lookup(_awakenBattleGradeModelDic, id);
}

// The most stars that can be earned, not what the player has: 40 stage rows give 40 * 3 = 120.
int CaptainDataSet::GetTotalPureStar() {
    return static_cast<int>(_awakenBattleStageModelDic.size()) * AWAKEN_BATTLE_STAGE_TOTAL_GRADE;
}

Ref<CaptainTraitModel> CaptainDataSet::GetTraitModel(int traitId) { return lookup(_traitModelDic, traitId); }

std::optional<std::vector<Ref<CaptainTraitModel>>> CaptainDataSet::GetTraitModelListByTier(int tier) {
    auto* list = _traitModelByTierDic.find(tier);
    if (!list) return std::nullopt;
    return *list;
}

// Looks up in two steps, trait then level, and answers null when either is missing. The outer find
// keeps an unknown trait from gaining an empty bucket; the equipment grade and effect lookups work
// the same way.
Ref<CaptainTraitLevelModel> CaptainDataSet::GetTraitLevelModel(int traitId, int level) {
    auto* bucket = _traitLevelModelDic.find(traitId);
    return bucket ? lookup(*bucket, level) : nullptr;
}

Ref<CaptainTraitTierModel> CaptainDataSet::GetTraitTierModel(int tier) { return lookup(_traitTierModelDic, tier); }

int CaptainDataSet::GetTraitMaxLevel(int traitId) { return _traitMaxLevelDic.get(traitId, 0); }

// Tests the load flag rather than the dictionary's size, since a loaded table may be empty.
std::optional<std::vector<Ref<CaptainTraitModel>>> CaptainDataSet::GetCaptainTraitModelList() {
    if (!_traitTableLoaded) return std::nullopt;
    std::vector<Ref<CaptainTraitModel>> out;
    for (auto& [id, row] : _traitModelDic) out.push_back(row);
    return out;
}

Ref<CaptainPromoteModel> CaptainDataSet::GetPromoteModel(int grade) { return lookup(_promoteModelDic, grade); }

Ref<CaptainPromoteBattleModel> CaptainDataSet::GetPromoteBattleModel(int id) {
    return lookup(_promoteBattleModelDic, id);
}

std::vector<Ref<CaptainPromoteBattleModel>> CaptainDataSet::GetPromoteBattleModelList() {
    std::vector<Ref<CaptainPromoteBattleModel>> out;
    for (auto& [id, row] : _promoteBattleModelDic) out.push_back(row);
    return out;
}

Ref<CaptainEquipmentModel> CaptainDataSet::GetEquipmentModel(int equipId) {
    return lookup(captainEquipModelDict, equipId);
}

// There is no index by part, so each call walks the whole equipment table and builds a new list in
// table order.
std::vector<Ref<CaptainEquipmentModel>> CaptainDataSet::GetEquipmentModelList(EquipPart part) {
    std::vector<Ref<CaptainEquipmentModel>> out;
    for (auto& [id, row] : captainEquipModelDict)
        if (row->equipPart == part) out.push_back(row);
    return out;
}

Ref<CaptainEquipmentGradeModel> CaptainDataSet::GetEquipGradeModel(int equipId, int grade) {
    auto* bucket = captainEquipGradeDict.find(equipId);
    return bucket ? lookup(*bucket, grade) : nullptr;
}

Ref<CaptainEquipmentEffectModel> CaptainDataSet::GetEquipEffectModel(int id, int level) {
    auto* bucket = captainEquipEffectDict.find(id);
    return bucket ? lookup(*bucket, level) : nullptr;
}

Ref<CaptainSkinModel> CaptainDataSet::GetCaptainSkinModel(int id) { return lookup(captainSkinDict, id); }

std::vector<Ref<CaptainSkinModel>> CaptainDataSet::getCaptainSkinModelList() {
    std::vector<Ref<CaptainSkinModel>> out;
    for (auto& [id, row] : captainSkinDict) out.push_back(row);
    return out;
}

Ref<CaptainSkinEffectModel> CaptainDataSet::GetSkinEffectModel(int id) {
    return lookup(captainSkinEffectModelDict, id);
}

Ref<CaptainColorModel> CaptainDataSet::getColorModel(const std::string& type, int id) {
    if (!colorModelDict) return nullptr;
    auto* bucket = colorModelDict->find(type);
    return bucket ? lookup(*bucket, id) : nullptr;
}

// Answers none both before the colours are loaded and for a type without rows; otherwise the rows
// come sorted by their order field.
std::optional<std::vector<Ref<CaptainColorModel>>> CaptainDataSet::getColorModelList(const std::string& type) {
    return colorModelDict ? orderedList(colorModelDict->find(type)) : std::nullopt;
}

Ref<CaptainStyleHairModel> CaptainDataSet::getHairStyleModel(CaptainGender gender, int id) {
    if (!hairStyleModelDict) return nullptr;
    auto* bucket = hairStyleModelDict->find(gender);
    return bucket ? lookup(*bucket, id) : nullptr;
}

// The male rows are tried first, so an id present for both genders gives the male one. Pass the
// gender when that matters.
Ref<CaptainStyleHairModel> CaptainDataSet::getHairStyleModel(int id) {
    if (auto male = getHairStyleModel(CaptainGender::Male, id)) return male;
    return getHairStyleModel(CaptainGender::Female, id);
}

std::optional<std::vector<Ref<CaptainStyleHairModel>>> CaptainDataSet::getHairStyleModelList(CaptainGender gender) {
    return hairStyleModelDict ? orderedList(hairStyleModelDict->find(gender)) : std::nullopt;
}

Ref<CaptainStyleEyeModel> CaptainDataSet::getEyeStyleModel(CaptainGender gender, int id) {
    if (!eyeStyleModelDict) return nullptr;
    auto* bucket = eyeStyleModelDict->find(gender);
    return bucket ? lookup(*bucket, id) : nullptr;
}

// Male before female here too, matching the hair lookup.
Ref<CaptainStyleEyeModel> CaptainDataSet::getEyeStyleModel(int id) {
    if (auto male = getEyeStyleModel(CaptainGender::Male, id)) return male;
    return getEyeStyleModel(CaptainGender::Female, id);
}

std::optional<std::vector<Ref<CaptainStyleEyeModel>>> CaptainDataSet::getEyeStyleModelList(CaptainGender gender) {
    return eyeStyleModelDict ? orderedList(eyeStyleModelDict->find(gender)) : std::nullopt;
}

// Null covers both an unknown id and a weapon table that was never loaded.
Ref<CaptainStyleWeaponModel> CaptainDataSet::getWeaponStyleModel(int id) {
    return weaponStyleModelDict ? lookup(*weaponStyleModelDict, id) : nullptr;
}

Ref<ReturnBonusModel> CaptainDataSet::GetReturnBonusModel(int id) { return lookup(_returnBonusModelDic, id); }

// ---- what the captain adds to unit stats ----

float CaptainDataSet::GetCaptainGradeEffect(const CombatUnitInfo& info, int grade, StatType type) {
    // Returns before the cache is touched, so these grades never get an entry.
    if (grade < 2) return 0;
    // The cached totals depend only on the captain's grade. Whether a unit qualifies is left to
    // the loop at the end, so one entry serves all units.
    auto it = gradeEffectStatDict.find(grade);
    if (it == gradeEffectStatDict.end()) {
        std::vector<std::pair<TargetBase, Dict<StatType, float>>> totals;
        for (auto& [id, row] : captainGradeEffectModelDict) {
            // Effects add up over grades: a captain has the rows of its own grade and of those
            // below. With 5 at grade 2 and 10 at grade 3 for the same base and stat, grade 2
            // totals 5 and grade 3 totals 15.
            if (row->grade > grade) continue;
            // A linear search over a vector keeps the bases in the order they first appear. Float
            // sums can differ slightly with the order of addition, so a container that reorders
            // the bases could change results.
            auto base = std::find_if(totals.begin(), totals.end(), [&](auto& t) { return t.first == row->targetBase; });
            // Takes the iterator that insert returns, because growing the vector can invalidate
            // the old one.
            if (base == totals.end()) base = totals.insert(totals.end(), {row->targetBase, {}});
            base->second.set(row->statType, base->second.get(row->statType, 0.0f) + row->effect_num);
        }
        it = gradeEffectStatDict.emplace(grade, std::move(totals)).first;
    }
    // Each base the unit satisfies contributes, so totals of 5 and 3 under two matching bases give
    // 8. The stat is checked first, which skips the target test for bases that have nothing to
    // add.
    float sum = 0;
    for (auto& [base, stats] : it->second)
        if (stats.contains(type) && CombatTargetModel::CheckTargetBaseSatisfy(info, base)) sum += stats.get(type, 0.0f);
    return sum;
}

// Sums over the skins the player owns, not just a worn one, and takes no unit, so the bonus is the
// same whoever asks. Without a player captain it is zero and the cached totals are left alone.
BBNumber CaptainDataSet::GetCaptainCostumeStatBonus(StatType type) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captain) return BBNumber::Zero;
    // The number of skins is the only sign of change: going from 3 to 4 drops the totals. Code
    // that alters the list without changing its length must reset the totals itself.
    int count = static_cast<int>(captain->skinList.size());
    if (count != _skinCount) {
        _captainCostumeEffectDict.reset();
        _skinCount = count;
    }
    // The optional separates "not built yet" from "built but empty", so a player whose skins add
    // nothing does not cause a rebuild on each call.
    if (!_captainCostumeEffectDict) {
        _captainCostumeEffectDict.emplace();
        for (int skinId : captain->skinList) {
            auto skin = GetCaptainSkinModel(skinId);
            // Owned skins without a table row are passed over, and so are effect ids without one.
            if (!skin) continue;
            // Effects are added once per skin that lists them: an effect worth 10 listed by two
            // owned skins gives 20.
            for (int effectId : skin->effectList)
                if (auto effect = GetSkinEffectModel(effectId))
                    (*_captainCostumeEffectDict)[effect->statType] =
                        _captainCostumeEffectDict->get(effect->statType, BBNumber::Zero) + effect->effect_value;
        }
    }
    return _captainCostumeEffectDict->get(type, BBNumber::Zero);
}

// Does its work at most once between resets, and leaves everything alone if even one of the three
// style dictionaries exists, so loaded tables are never mixed with these rows.
void CaptainDataSet::initTestCutscene() {
    if (isTestInit) return;
    isTestInit = true;
    if (colorModelDict || hairStyleModelDict || eyeStyleModelDict) return;
    // The package names its atlases without a file ending, so the stand-in styles' atlas keys have none.
    auto brown = engine::makeRef<CaptainColorModel>();
    // The same row is stored under 301 for hair and 401 for eyes, so lookups find it by those
    // dictionary keys and not by this color_id.
    brown->color_id = 1;
    brown->key = "brown";
    brown->code = "E0B16F";
    colorModelDict.emplace();
    (*colorModelDict)["hair"].set(301, brown);
    (*colorModelDict)["eye"].set(401, brown);
    // Only a male row is added. The lookup without a gender finds 101, while asking for the female
    // one gives null.
    auto eye = engine::makeRef<CaptainStyleEyeModel>();
    eye->id = 101;
    eye->gender = CaptainGender::Male;
    eye->name = "eye_01_brightness";
    eye->asset_key = "captain/skeleton/eye_female_02_Atlas";
    eye->region_key = "eye";
    eyeStyleModelDict.emplace();
    (*eyeStyleModelDict)[CaptainGender::Male].set(101, eye);
    // Shares id 101 with the eye style without a clash, since each has its own dictionary. Hair
    // names two atlas regions, back and front, where the eye names one.
    auto hair = engine::makeRef<CaptainStyleHairModel>();
    hair->id = 101;
    hair->gender = CaptainGender::Male;
    hair->name = "hair_01";
    hair->asset_key = "captain/skeleton/hair_female_02_Atlas";
    hair->region_back_key = "back";
    hair->region_front_key = "front";
    hairStyleModelDict.emplace();
    (*hairStyleModelDict)[CaptainGender::Male].set(101, hair);
}

}  // namespace features
