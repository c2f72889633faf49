/*
 * Reads the familiar table rows and the player's familiars from JSON and turns their effects into
 * the forms a battle uses. Each setdata lets Bean read the row first and then handles big numbers,
 * enum names and battle data itself. A Familiar caches the effect ids its model row grants; its
 * getters look these up in FamiliarDataSet, where the effect's type decides which table its
 * effect_id points into. The model table must therefore be loaded before a Familiar is built.
 */
#include "features/companions/data/FamiliarTables.h"

#include "features/battle/battle/field/CombatAura.h"
#include "features/battle/data/CombatEffectData.h"
#include "features/battle/data/SkillTables.h"
#include "features/companions/CompanionUtil.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Log;
using foundation::StatType;
using foundation::ZUtil;

namespace {
/// A big number of a table key, written as a number or as a text.
BBNumber bigOf(const Json& json, const char* key) {
    return foundation::Bean::GetJsonBigNumber(json, key, BBNumber::Zero);
}
}  // namespace

// The key is tested first so that a row without it keeps the value the field already has, instead
// of being set to zero.
void FamiliarModel::setdata(const Json& json) {
    Bean::setdata(json);
    if (json.contains("damage_rate")) damage_rate = bigOf(json, "damage_rate");
}

// The first two effects are granted at any tier, the third from tier 3 and the fourth from tier 4:
// tier 2 gives two ids and tier 4 gives four.
std::vector<int> FamiliarModel::GetAvailableGradeEffectList() const {
    std::vector<int> out{tier_effect_1, tier_effect_2};
    if (tier >= 3) out.push_back(tier_effect_3);
    if (tier >= 4) out.push_back(tier_effect_4);
    return out;
}

// A fixed text, not a translated one; the localised name comes from
// FamiliarDataSet::getFamiliarName.
std::string FamiliarModel::getName() const { return CompanionUtil::Filled("Familiar {0}", id); }

void FamiliarLevelModel::setdata(const Json& json) {
    Bean::setdata(json);
    if (json.contains("level_up_cost")) level_up_cost = bigOf(json, "level_up_cost");
}

void FamiliarEffectModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Read like every name of a row: one left out is told of in the log and reads as None.
    effectType = foundation::looseEnum<FamiliarEffectType>(json, "effect_type", FamiliarEffectType::None);
}

// The type has to be checked before the lookup, because effect_id alone does not tell which table
// it belongs to. Null means either another type or a missing row.
Ref<FamiliarGroupEffectModel> FamiliarEffectModel::GetGroupEffectModel(int level) const {
    return effectType == FamiliarEffectType::GroupEffect ? FamiliarDataSet::GetGroupEffectModel(effect_id, level)
                                                         : nullptr;
}

Ref<FamiliarCombatEffectModel> FamiliarEffectModel::GetCombatEffectModel() const {
    return effectType == FamiliarEffectType::CombatEffect ? FamiliarDataSet::GetCombatEffectModel(effect_id) : nullptr;
}

Ref<FamiliarAuraModel> FamiliarEffectModel::GetAuraModel(int grade) const {
    return effectType == FamiliarEffectType::Aura ? FamiliarDataSet::getAuraModel(effect_id, grade) : nullptr;
}

void FamiliarGroupEffectModel::setdata(const Json& json) {
    // Runs outside the try, so the row's own fields are set, and id and level can be logged, even
    // when the battle form fails.
    Bean::setdata(json);
    // The battle form converts the side and the target by their exact names; a row that names neither member can
    // reach no battle, so it keeps its texts for the screens and gives no battle effect.
    try {
        groupEffectModel = Bean::makeBean<CombatGroupEffectModel>(json).shared();
    } catch (const std::exception& e) {
        Log::w("[FamiliarGroupEffectModel]", id, level, "cannot reach a battle:", e.what());
        // GetGroupEffectList tests for this null and leaves the row out.
        groupEffectModel = nullptr;
    }
}

void FamiliarAuraModel::setdata(const Json& json) {
    Bean::setdata(json);
    // A stat left out or empty is told of in the log like any other name the lookup cannot read.
    auto stat = [&](const char* key) { return ZUtil::stringToEnum<StatType>(GetJsonText(json, key), StatType::None); };
    statType_1 = stat("stat_type1");
    statType_2 = stat("stat_type2");
}

// Builds new auras at each call, bound to the given unit, from up to two stat slots. A slot whose
// stat is None is skipped whatever its value says.
std::vector<std::shared_ptr<CombatAura>> FamiliarAuraModel::GetAuraList(CombatUnit& familiar, int level) const {
    std::vector<std::shared_ptr<CombatAura>> out;
    if (statType_1 != StatType::None)
        out.push_back(std::make_shared<CombatAura>(familiar, target, statType_1, value1, level));
    if (statType_2 != StatType::None)
        out.push_back(std::make_shared<CombatAura>(familiar, target, statType_2, value2, level));
    return out;
}

void FamiliarCombatEffectModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Emptied first, so a row without data ends with no effects even if the object held some
    // before.
    combatEffectDataList.clear();
    if (data.empty()) {
        // One line, the id first: the log would set its items apart with a tab.
        Log::w(std::to_string(id) + " is empty data. check this out");
        return;
    }
    combatEffectDataList = CombatEffectData::MakeCombatEffectData(data);
}

std::string FamiliarSkinModel::getName() const { return CompanionUtil::Filled("Familiar {0}", id); }
std::string FamiliarSkinModel::getDesc() const { return CompanionUtil::Filled("This is Familiar!! ID is {0}", id); }

void FamiliarTranscendEffectModel::setdata(const Json& json) {
    Bean::setdata(json);
    statType = foundation::looseEnum<StatType>(json, "stat_type", StatType::None);
    featureType = foundation::looseEnum<foundation::FeatureType>(json, "feature_type", foundation::FeatureType::NONE);
}

// The value is a share: 0.1 enters the stat bonus as a factor of 1.1, or as plain 0.1 for critical
// damage.
void FamiliarTranscendEffectLevelModel::setdata(const Json& json) {
    Bean::setdata(json);
    if (json.contains("stat_value")) statValue = bigOf(json, "stat_value");
}

// Builds a familiar gained through a reward line, where no full record exists; the souls become
// its exp. The effect ids are worked out here because setdata does not run.
Familiar::Familiar(int familiarId, int grade_, int souls) : familiar_id(familiarId), grade(grade_), exp(souls) {
    updateAvailableEffects();
}

void Familiar::setdata(const Json& json) {
    Bean::setdata(json);
    // Has to follow Bean::setdata, since the model row is found by the id and grade just read.
    updateAvailableEffects();
}

// Assigning grade directly would leave the effect ids of the old grade in use.
void Familiar::setGrade(int newGrade) {
    grade = newGrade;
    updateAvailableEffects();
}

// An unknown pair of id and grade empties the list, so the familiar then grants no effects.
void Familiar::updateAvailableEffects() {
    auto row = getModel();
    availableEffectList = row ? row->GetAvailableGradeEffectList() : std::vector<int>{};
}

Ref<FamiliarModel> Familiar::getModel() const { return FamiliarDataSet::getModel(familiar_id, grade); }

// Follows the base skin of the model row, not the skin the player wears. A missing model or skin
// row gives an empty key.
std::string Familiar::GetBasePrefabKey() const {
    auto row = getModel();
    auto skin = row ? FamiliarDataSet::getSkinModel(row->base_skin) : nullptr;
    return skin ? skin->prefab_key : std::string();
}

std::string Familiar::GetBaseSkeletonKey() const {
    auto row = getModel();
    auto skin = row ? FamiliarDataSet::getSkinModel(row->base_skin) : nullptr;
    return skin ? skin->skeleton_key : std::string();
}

namespace {
constexpr const char* kInvalidEffect = " is invalid FamiliarEffect id. check this out";
}

// Collects the battle effects of all granted ids into one list; a single row can add several. Ids
// of another effect type are passed over without a log line, because the group effect and aura
// getters deal with them.
std::vector<std::shared_ptr<CombatEffectData>> Familiar::GetAvailableCombatEffectData() const {
    std::vector<std::shared_ptr<CombatEffectData>> out;
    for (int id : availableEffectList) {
        auto effect = FamiliarDataSet::getEffectModel(id);
        if (!effect) {
            Log::w(std::to_string(id) + kInvalidEffect);
            continue;
        }
        if (effect->effectType != FamiliarEffectModel::FamiliarEffectType::CombatEffect) continue;
        auto row = effect->GetCombatEffectModel();
        // Here the effect exists but the row it points to does not; the log names the effect's id,
        // not the missing row's.
        if (!row) {
            Log::w(std::to_string(id) + kInvalidEffect);
            continue;
        }
        out.insert(out.end(), row->combatEffectDataList.begin(), row->combatEffectDataList.end());
    }
    return out;
}

std::vector<std::shared_ptr<CombatGroupEffectModel>> Familiar::GetAvailableGroupEffect() const {
    return GetGroupEffectList(availableEffectList, level);
}

// Static and free of any owned record, so it also serves a list of ids and a level chosen by the
// caller. The level picks the row, with level 1 as the fallback.
std::vector<std::shared_ptr<CombatGroupEffectModel>> Familiar::GetGroupEffectList(const std::vector<int>& effectIds,
                                                                                  int level) {
    std::vector<std::shared_ptr<CombatGroupEffectModel>> out;
    for (int id : effectIds) {
        auto effect = FamiliarDataSet::getEffectModel(id);
        if (!effect) {
            Log::w(std::to_string(id) + kInvalidEffect);
            continue;
        }
        auto row = effect->GetGroupEffectModel(level);
        // Another effect type, a missing row and a row without a battle form are all left out here
        // without a log line.
        if (row && row->groupEffectModel) out.push_back(row->groupEffectModel);
    }
    return out;
}

// Auras are chosen by grade, whereas group effects are chosen by level.
std::vector<Ref<FamiliarAuraModel>> Familiar::GetAvailableAuraList() const {
    return GetFamiliarAuraList(availableEffectList, grade);
}

// Returns the shared table rows, not auras ready for battle; GetAuraList makes those once a unit
// and a level are known.
std::vector<Ref<FamiliarAuraModel>> Familiar::GetFamiliarAuraList(const std::vector<int>& effectIds, int grade) {
    std::vector<Ref<FamiliarAuraModel>> out;
    for (int id : effectIds) {
        auto effect = FamiliarDataSet::getEffectModel(id);
        if (!effect) {
            Log::w(std::to_string(id) + kInvalidEffect);
            continue;
        }
        if (auto row = effect->GetAuraModel(grade)) out.push_back(row);
    }
    return out;
}

Ref<FamiliarSkinModel> FamiliarSkin::getModel() const { return FamiliarDataSet::getSkinModel(skin_id); }

}  // namespace features
