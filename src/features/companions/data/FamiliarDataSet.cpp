/*
 * Holds the familiar tables and the player's familiars, skins and transcend effects in static
 * dictionaries, and derives names, icons, limits and stat bonuses from them. The tables must be
 * loaded first: initModel ends by emptying the player's state, and a Familiar works out its effect
 * ids from the model table while it is being read. Player records then arrive as lists or single
 * replies and replace the record of the same id. Two values are kept in derived form, the worn
 * familiar's id and the transcend bonus per stat, and both hold only what their last recomputation
 * saw. Battle code and screens read through the lookups.
 */
#include "features/companions/data/FamiliarDataSet.h"

#include <algorithm>

#include "features/companions/CompanionUtil.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::Log;
using foundation::SpriteKey;
using foundation::StatType;

namespace {

/// The rows of a required table; a missing array is a table error that leaves the table empty.
template <class T>
std::vector<Ref<T>> required(const Json& set, const char* key) {
    if (!set.isObject() || !set.contains(key) || !set[key].isArray()) {
        Log::e("[FamiliarDataSet] the familiar tables lack", key);
        return {};
    }
    // An empty array passes without a log line, so only a missing or wrongly typed table is
    // reported as an error.
    return Bean::makeBeanList<T>(set[key]);
}

/// Adds a row under its key; a second row of the same key is a table error and the first one stays.
template <class K, class V>
void unique(Dict<K, V>& dict, const K& key, V value, const char* table) {
    // The check comes before the set so that the first row wins; the error is logged and loading
    // goes on with the next row.
    if (dict.contains(key)) {
        Log::e("[FamiliarDataSet]", table, "lists", key, "twice");
        return;
    }
    dict.set(key, std::move(value));
}

// The icon names use tiers 1 to 4, so a tier outside that range takes the nearest end: 0 gives 1
// and 6 gives 4.
int iconTier(int tier) { return std::clamp(tier, 1, 4); }

}  // namespace

// An empty key, which the icon lookups by idx return for an unknown row, clears the image, so a
// reused cell does not keep its earlier picture. A key without an atlas is looked up by its sprite
// name alone.
void CompanionUtil::ShowIcon(engine::Image& image, const foundation::SpriteKey& key) {
    if (key.empty()) {
        image.setSprite(engine::SpriteRef());
        return;
    }
    image.setSprite(key.atlas.empty() ? engine::Sprites::tryFind(key.name)
                                      : ::ResourceManager::getSpriteFromAtlas(key.atlas, key.name));
}

// Each table is emptied just before its rows are read. Without that, a second load would find the
// old keys still present, and unique would report the new rows as duplicates and keep the old
// ones.
void FamiliarDataSet::initModel(const Json& json) {
    Json set = json.isObject() ? json["familiar_model_set"] : Json();
    if (!set.isObject()) {
        // A server without familiars sends an empty object: every table stays empty.
        Log::w("[FamiliarDataSet] the familiar tables have no familiar_model_set");
        // Clearing here also drops tables and player records left from an earlier load, so nothing
        // from it outlives the missing set.
        clear();
        return;
    }
    familiarEffectDic = {};
    for (auto& row : required<FamiliarEffectModel>(set, "familiar_effect_model"))
        unique(familiarEffectDic, row->id, row, "familiar_effect_model");
    _auraModelDic = {};
    // The table is nested, id first and grade second. Indexing by id creates the inner dictionary
    // at its first row, and a duplicate is then a repeated pair of id and grade, not a repeated
    // id.
    for (auto& row : required<FamiliarAuraModel>(set, "familiar_aura_model"))
        unique(_auraModelDic[row->id], row->grade, row, "familiar_aura_model");
    _groupEffectDic = {};
    for (auto& row : required<FamiliarGroupEffectModel>(set, "familiar_group_effect_model"))
        unique(_groupEffectDic[row->id], row->level, row, "familiar_group_effect_model");
    _combatEffectDic = {};
    for (auto& row : required<FamiliarCombatEffectModel>(set, "familiar_combat_effect_model"))
        unique(_combatEffectDic, row->id, row, "familiar_combat_effect_model");
    _modelDic = {};
    _modelIdxDic = {};
    for (auto& row : required<FamiliarModel>(set, "familiar_model")) {
        // The same row object is shared by two indexes, one by id and grade, one by idx. Each
        // index checks for duplicates by itself, so a row turned away by one can still be found
        // through the other.
        unique(_modelDic[row->id], row->grade, row, "familiar_model");
        unique(_modelIdxDic, row->idx, row, "familiar_model idx");
    }
    _gradeModelDic = {};
    for (auto& row : required<FamiliarGradeModel>(set, "familiar_grade_model"))
        unique(_gradeModelDic, row->grade, row, "familiar_grade_model");
    _levelModelDic = {};
    for (auto& row : required<FamiliarLevelModel>(set, "familiar_level_model"))
        unique(_levelModelDic, row->level, row, "familiar_level_model");
    _skinModelDic = {};
    for (auto& row : required<FamiliarSkinModel>(set, "familiar_skin_model"))
        unique(_skinModelDic, row->id, row, "familiar_skin_model");
    _transcendModelDic = {};
    for (auto& row : required<FamiliarTranscendModel>(set, "familiar_transcend_model"))
        unique(_transcendModelDic, row->familiar_id, row, "familiar_transcend_model");
    _transcendEffectModelDic = {};
    for (auto& row : required<FamiliarTranscendEffectModel>(set, "familiar_transcend_effect_model"))
        unique(_transcendEffectModelDic, row->id, row, "familiar_transcend_effect_model");
    _transcendEffectLevelModelDic = {};
    for (auto& row : required<FamiliarTranscendEffectLevelModel>(set, "familiar_transcend_effect_level_model"))
        unique(_transcendEffectLevelModelDic[row->id], row->level, row, "familiar_transcend_effect_level_model");
    // The exchange tables are optional: a missing one gives an empty list and no log line. They
    // stay lists, in the order of their rows, and repeated ids are kept.
    _exchangeStageList = SafeMakeBeanList<FamiliarSoulExchangeStageModel>(set, "_familiar_soul_exchange_stage");
    _exchangeCostList = SafeMakeBeanList<FamiliarSoulExchangeCostModel>(set, "_familiar_soul_exchange_cost");
    _exchangeRewardList = SafeMakeBeanList<FamiliarSoulExchangeRewardModel>(set, "_familiar_soul_exchange_reward");

    // Owned familiars carry effect ids taken from the previous model table, so they cannot be kept
    // across a reload; the player data has to be set again after this.
    ClearPlayerSessionData();
}

// Merges into what is already held: a familiar absent from the array stays. The worn id is worked
// out once, after the whole list is in, and a value that is not an array changes nothing.
void FamiliarDataSet::setFamiliarList(const Json& array) {
    if (!array.isArray()) return;
    for (auto& familiar : Bean::makeBeanList<Familiar>(array)) setFamiliar(familiar);
    UpdateUseFamiliar();
}

// Replaces the whole record of that id, so a reference fetched earlier goes on pointing at the old
// one. The worn id is not touched here.
void FamiliarDataSet::setFamiliar(const Ref<Familiar>& familiar) {
    if (familiar) _familiarDic.set(familiar->familiar_id, familiar);
}

// A reply that changes is_equip takes effect for useFamiliar only after UpdateUseFamiliar is
// called, since this stores the record and nothing more.
void FamiliarDataSet::updateFamiliar(const Json& json) {
    if (!json.isObject()) return;
    setFamiliar(Bean::makeBean<Familiar>(json));
}

// Takes the first familiar marked as worn, in the dictionary's order. An id of 0 stands for none
// worn, which is why it is reset before the search.
void FamiliarDataSet::UpdateUseFamiliar() {
    _useFamiliarId = 0;
    for (auto& [id, familiar] : _familiarDic)
        if (familiar->is_equip) {
            _useFamiliarId = id;
            return;
        }
}

Ref<Familiar> FamiliarDataSet::useFamiliar() { return _useFamiliarId ? getFamiliar(_useFamiliarId) : nullptr; }

// Applies a reward line, whose idx names a model row and through it both an id and a grade. A
// familiar not yet owned is created with that grade and the souls as its exp. An owned one of a
// lower grade is raised to the row's grade and its exp stays as it was. Otherwise the souls are
// added: owned at grade 3 with 20 exp, a grade 3 line of 10 souls gives 30, while a grade 5 line
// gives grade 5 and still 20.
void FamiliarDataSet::updateFamiliarByFamiliarView(const Json& json) {
    if (!json.isObject()) return;
    auto view = Bean::makeBean<FamiliarView>(json);
    auto row = getModelByIdx(view->familiar_idx);
    if (!row) return;
    auto owned = getFamiliar(row->id);
    if (!owned) {
        setFamiliar(engine::makeRef<Familiar>(row->id, row->grade, view->familiar_soul));
    } else if (owned->grade < row->grade) {
        // Goes through setGrade, not a plain assignment, because the list of effect ids depends on
        // the grade.
        owned->setGrade(row->grade);
    } else {
        owned->exp += view->familiar_soul;
    }
}

// Merges by skin id like the familiar list; skins absent from the array stay owned.
void FamiliarDataSet::setFamiliarSkinList(const Json& array) {
    if (!array.isArray()) return;
    for (auto& skin : Bean::makeBeanList<FamiliarSkin>(array)) setFamiliarSkin(skin);
}

void FamiliarDataSet::setFamiliarSkin(const Ref<FamiliarSkin>& skin) {
    if (skin) _familiarSkinDic.set(skin->skin_id, skin);
}

void FamiliarDataSet::setFamiliarSkin(const Json& json) {
    if (json.isObject()) setFamiliarSkin(Bean::makeBean<FamiliarSkin>(json));
}

// Files the record under its familiar and then its effect, replacing an older level of the same
// effect. It does not recompute the bonus: a caller of this overload has to call
// updateFamiliarTranscendStatBonus afterwards, as the JSON overload does.
void FamiliarDataSet::SetFamiliarTranscendEffect(const Ref<FamiliarTranscendEffect>& effect) {
    if (effect) _transcendEffectDic[effect->familiar_id].set(effect->effect_id, effect);
}

void FamiliarDataSet::SetFamiliarTranscendEffect(const Json& json) {
    if (json.isObject()) {
        SetFamiliarTranscendEffect(Bean::makeBean<FamiliarTranscendEffect>(json));
    } else if (json.isArray()) {
        for (auto& effect : Bean::makeBeanList<FamiliarTranscendEffect>(json)) SetFamiliarTranscendEffect(effect);
    }
    // Runs once after the whole array is stored, not once per record.
    updateFamiliarTranscendStatBonus();
}

// Rebuilds the bonus in two passes: the records are first grouped by the stat of their effect,
// then each group is folded into one value. Records of all owned familiars count, worn or not.
// With level values of 0.1 and 0.2, critical damage gets 0.1 + 0.2 = 0.3, while another stat gets
// 1.1 * 1.2 - 1 = 0.32.
void FamiliarDataSet::updateFamiliarTranscendStatBonus() {
    Dict<StatType, std::vector<Ref<FamiliarTranscendEffect>>> byStat;
    for (auto& [familiarId, effects] : _transcendEffectDic)
        for (auto& [effectId, record] : effects) {
            auto row = GetFamiliarTranscendEffectModel(record->effect_id);
            // An effect without a table row or without a stat has nothing to add to a stat bonus.
            if (!row || row->statType == StatType::None) continue;
            byStat[row->statType].push_back(record);
        }
    Dict<StatType, BBNumber> bonus;
    for (auto& [stat, records] : byStat) {
        // Critical damage adds up; every other stat multiplies its factors.
        BBNumber value = stat == StatType::CritMag ? BBNumber::Zero : BBNumber::One;
        for (auto& record : records) {
            auto level = GetFamiliarTranscendEffectLevelModel(record->effect_id, record->level);
            // A level missing from the table leaves the running value as it is, as if the record
            // were not there.
            if (!level) continue;
            value = stat == StatType::CritMag ? value + level->statValue : value * (BBNumber::One + level->statValue);
        }
        // The product starts from 1, so that 1 is taken off again and the stored value is the
        // increase alone: 1.32 becomes 0.32, and a group without usable levels becomes 0.
        if (stat != StatType::CritMag) value = value - BBNumber::One;
        bonus.set(stat, value);
        Log::w(Locale::format("familiar transcend bonus : {0} : {1}",
                              {std::string(engine::enumName(stat)), value.ToString()}));
    }
    // Replaces the whole dictionary, so a stat that no record feeds any longer drops back to zero.
    _transcendStatBonusDic = std::move(bonus);
}

Ref<FamiliarModel> FamiliarDataSet::getModel(int familiarId, int grade) {
    // Uses find on the outer dictionary, since indexing it as the loader does would add an empty
    // entry for an unknown id.
    auto* grades = _modelDic.find(familiarId);
    return grades ? grades->get(grade, nullptr) : nullptr;
}
Ref<FamiliarModel> FamiliarDataSet::getModelByIdx(int idx) { return _modelIdxDic.get(idx, nullptr); }
Ref<FamiliarGradeModel> FamiliarDataSet::getGradeModel(int grade) { return _gradeModelDic.get(grade, nullptr); }
Ref<FamiliarLevelModel> FamiliarDataSet::getLevelModel(int level) { return _levelModelDic.get(level, nullptr); }
Ref<FamiliarEffectModel> FamiliarDataSet::getEffectModel(int id) { return familiarEffectDic.get(id, nullptr); }
Ref<FamiliarCombatEffectModel> FamiliarDataSet::GetCombatEffectModel(int id) {
    return _combatEffectDic.get(id, nullptr);
}

Ref<FamiliarAuraModel> FamiliarDataSet::getAuraModel(int id, int grade) {
    auto* grades = _auraModelDic.find(id);
    if (!grades) return nullptr;
    if (auto row = grades->get(grade, nullptr)) return row;
    // An id that has no grade 1 row either still gives null, so callers have to check.
    return grades->get(1, nullptr);
}

Ref<FamiliarGroupEffectModel> FamiliarDataSet::GetGroupEffectModel(int id, int level) {
    auto* levels = _groupEffectDic.find(id);
    if (!levels) return nullptr;
    if (auto row = levels->get(level, nullptr)) return row;
    return levels->get(1, nullptr);
}

Ref<FamiliarSkinModel> FamiliarDataSet::getSkinModel(int id) { return _skinModelDic.get(id, nullptr); }
Ref<FamiliarTranscendModel> FamiliarDataSet::GetFamiliarTranscendModel(int familiarId) {
    return _transcendModelDic.get(familiarId, nullptr);
}
Ref<FamiliarTranscendEffectModel> FamiliarDataSet::GetFamiliarTranscendEffectModel(int effectId) {
    return _transcendEffectModelDic.get(effectId, nullptr);
}
// Unlike auras and group effects there is no fallback to level 1: a level without a row gives
// null.
Ref<FamiliarTranscendEffectLevelModel> FamiliarDataSet::GetFamiliarTranscendEffectLevelModel(int effectId, int level) {
    auto* levels = _transcendEffectLevelModelDic.find(effectId);
    return levels ? levels->get(level, nullptr) : nullptr;
}

// One entry per pair of id and grade, so a familiar with several grades appears several times.
std::vector<Ref<FamiliarModel>> FamiliarDataSet::getModelList() {
    std::vector<Ref<FamiliarModel>> out;
    for (auto& [id, grades] : _modelDic)
        for (auto& [grade, row] : grades) out.push_back(row);
    return out;
}

std::vector<Ref<FamiliarGradeModel>> FamiliarDataSet::getGradeList() {
    std::vector<Ref<FamiliarGradeModel>> out;
    for (auto& [grade, row] : _gradeModelDic) out.push_back(row);
    return out;
}

std::vector<Ref<FamiliarSkinModel>> FamiliarDataSet::getSkinModelList() {
    std::vector<Ref<FamiliarSkinModel>> out;
    for (auto& [id, row] : _skinModelDic) out.push_back(row);
    return out;
}

std::optional<std::vector<int>> FamiliarDataSet::GetExchangeCostIds() {
    if (_exchangeCostList.empty()) return std::nullopt;
    std::vector<int> out;
    for (auto& row : _exchangeCostList) out.push_back(row->familiar_soul_id);
    return out;
}

std::optional<std::vector<int>> FamiliarDataSet::GetExchangeRewardIds() {
    if (_exchangeRewardList.empty()) return std::nullopt;
    std::vector<int> out;
    for (auto& row : _exchangeRewardList) out.push_back(row->familiar_soul_id);
    return out;
}

Ref<Familiar> FamiliarDataSet::getFamiliar(int familiarId) { return _familiarDic.get(familiarId, nullptr); }

// The list shares its records with the store: changing one through the list changes the owned
// familiar.
std::vector<Ref<Familiar>> FamiliarDataSet::getFamiliarList() {
    std::vector<Ref<Familiar>> out;
    for (auto& [id, familiar] : _familiarDic) out.push_back(familiar);
    return out;
}

bool FamiliarDataSet::isHaveFamiliarSkin(int skinId) { return _familiarSkinDic.contains(skinId); }

Ref<FamiliarTranscendEffect> FamiliarDataSet::GetFamiliarTranscendEffect(int familiarId, int effectId) {
    auto* effects = _transcendEffectDic.find(familiarId);
    return effects ? effects->get(effectId, nullptr) : nullptr;
}

int FamiliarDataSet::GetFamiliarTranscendEffectLevel(int familiarId, int effectId) {
    auto record = GetFamiliarTranscendEffect(familiarId, effectId);
    return record ? record->level : 0;
}

// Searches at each call and keeps no id, so a changed skin record counts at once, without the
// extra update that the worn familiar needs.
Ref<FamiliarSkin> FamiliarDataSet::getCurrentSkin() {
    for (auto& [id, skin] : _familiarSkinDic)
        if (skin->is_equip) return skin;
    return nullptr;
}

// The increase as of the last recomputation, to be used as a share and not as a factor: 0.32 means
// 32 percent more.
BBNumber FamiliarDataSet::getTranscendStatBonus(StatType statType) {
    return _transcendStatBonusDic.get(statType, BBNumber::Zero);
}

// Each transcend step adds 5 levels to the limit of the grade: a max_level of 50 with transcend 2
// gives 60. A familiar not owned, or one whose grade has no row, gives 0.
int FamiliarDataSet::getMaxLevel(int familiarId) {
    auto familiar = getFamiliar(familiarId);
    auto grade = familiar ? getGradeModel(familiar->grade) : nullptr;
    return grade ? grade->max_level + 5 * familiar->transcend : 0;
}

// True as soon as one owned familiar has the souls its next grade asks for; an exact match is
// enough.
bool FamiliarDataSet::CanEvolution() {
    for (auto& [id, familiar] : _familiarDic) {
        auto grade = getGradeModel(familiar->grade);
        // A cost of -1 marks a grade that cannot be raised. It has to be skipped before the
        // comparison, which an exp of 0 or more would otherwise pass.
        if (!grade || grade->familiar_soul_next == -1) continue;
        if (familiar->exp >= grade->familiar_soul_next) return true;
    }
    return false;
}

std::string FamiliarDataSet::getFamiliarName(int familiarId) {
    return Locale::get(CompanionUtil::Filled("FAMILIAR.NAME_{0}", familiarId));
}
std::string FamiliarDataSet::getFamiliarGrade(int grade) {
    return Locale::get(CompanionUtil::Filled("FAMILIAR.GRADE_{0}", grade));
}
std::string FamiliarDataSet::getEquipEffectTitle(int effectId) {
    return Locale::get(CompanionUtil::Filled("FAMILIAR.EQUIP_EFFECT_TITLE_{0}", effectId));
}

SpriteKey FamiliarDataSet::getFamiliarIcon(int familiarId, int tier) {
    return {THUMB_ATLAS, CompanionUtil::Filled("Familiar_Thum_{0}_{1}", familiarId, iconTier(tier))};
}

// Takes a model row's idx, not a familiar id; the overload with two arguments takes the id. The
// row supplies both id and tier.
SpriteKey FamiliarDataSet::getFamiliarIcon(int idx) {
    auto row = getModelByIdx(idx);
    return row ? getFamiliarIcon(row->id, row->tier) : SpriteKey{};
}

SpriteKey FamiliarDataSet::getFamiliarCutIcon(int familiarId, int tier) {
    return {THUMB_ATLAS, CompanionUtil::Filled("Familiar_Thum_cut_{0}_{1}", familiarId, iconTier(tier))};
}

SpriteKey FamiliarDataSet::getFamiliarCutIcon(int idx) {
    auto row = getModelByIdx(idx);
    return row ? getFamiliarCutIcon(row->id, row->tier) : SpriteKey{};
}

// Ids 4 to 7 share the attribute icons, counted from 0, so id 6 gives icon_attribute_2. Other ids
// have an icon of their own, so id 8 gives icon_familiar_8.
SpriteKey FamiliarDataSet::getAttributeIcon(int familiarId) {
    if (familiarId >= 4 && familiarId <= 7)
        return {foundation::AtlasName::BASE_POINT, CompanionUtil::Filled("icon_attribute_{0}", familiarId - 4)};
    return {foundation::AtlasName::BASE_POINT, CompanionUtil::Filled("icon_familiar_{0}", familiarId)};
}

SpriteKey FamiliarDataSet::getSoulIcon(int familiarId) {
    return {"UIAtlas_Dynamic_ResultReward", CompanionUtil::Filled("icon_resultitem_30102_{0}", familiarId)};
}

// The worn id is reset together with the records; left behind, it would point at a familiar that a
// later login may own without wearing.
void FamiliarDataSet::ClearPlayerSessionData() {
    _familiarDic = {};
    _familiarSkinDic = {};
    _transcendEffectDic = {};
    _transcendStatBonusDic = {};
    _useFamiliarId = 0;
}

void FamiliarDataSet::clear() {
    _modelDic = {};
    _modelIdxDic = {};
    _gradeModelDic = {};
    _levelModelDic = {};
    familiarEffectDic = {};
    _groupEffectDic = {};
    _auraModelDic = {};
    _combatEffectDic = {};
    _skinModelDic = {};
    _transcendModelDic = {};
    _transcendEffectModelDic = {};
    _transcendEffectLevelModelDic = {};
    _exchangeStageList.clear();
    _exchangeCostList.clear();
    _exchangeRewardList.clear();
    ClearPlayerSessionData();
}

}  // namespace features
