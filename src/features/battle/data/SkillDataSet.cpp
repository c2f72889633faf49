/*
 * Loads the skill tables from one JSON set and serves rows, localized texts and icon keys by id.
 * initModel converts each list into a keyed table through two helpers that stop the load on a
 * missing list or a repeated key. The lookups return shared references, with null for an unknown
 * id, so callers must check before use. All state is static, so a load changes what later lookups
 * see everywhere.
 */
#include "features/battle/data/SkillDataSet.h"

#include "engine/core/Error.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Locale;
using foundation::Log;

namespace {

// Fails on an absent list but accepts an empty one, which gives an empty table.
engine::Json arrayOf(const engine::Json& set, const char* key) {
    if (!set.contains(key) || !set[key].isArray())
        engine::fail(std::string("skill tables: the list ") + key + " is missing");
    return set[key];
}

// Builds the table in a local and returns it complete, so a failure part way leaves the caller's
// old table as it was. Row and Key are named by the caller; KeyOf is deduced from the lambda that
// picks the key field.
template <class Row, class Key, class KeyOf>
engine::Dict<Key, engine::Ref<Row>> tableOf(const engine::Json& list, const char* what, KeyOf keyOf) {
    engine::Dict<Key, engine::Ref<Row>> out;
    for (auto& row : foundation::Bean::makeBeanList<Row>(list)) {
        auto key = keyOf(*row);
        // Checked before storing, since a repeated key would otherwise hide one of the two rows.
        if (out.contains(key))
            engine::fail(std::string("skill tables: ") + what + " repeats the key " + engine::describeKey(key));
        out.set(key, row);
    }
    return out;
}

}  // namespace

void SkillDataSet::initModel(const engine::Json& json) {
    // An absent set becomes a default Json, so both an absent and a malformed set end in the same
    // error below.
    engine::Json set = json.contains("skill_data_set") ? json["skill_data_set"] : engine::Json();
    if (!set.isObject()) engine::fail("skill tables: skill_data_set is missing");
    combatSkillEffDict = tableOf<CombatSkillEffectModel, int>(
        arrayOf(set, "combat_skill_effect_model"), "combat_skill_effect_model", [](auto& r) { return r.id; });
    combatBuffDict = tableOf<CombatBuffModel, int>(arrayOf(set, "combat_buff_model"), "combat_buff_model",
                                                   [](auto& r) { return r.id; });
    combatTargetDict = tableOf<CombatTargetModel, std::string>(arrayOf(set, "combat_target_model"),
                                                               "combat_target_model", [](auto& r) { return r.key; });
    groupEffectDict = tableOf<CombatGroupEffectModel, int>(arrayOf(set, "combat_group_effect_model"),
                                                           "combat_group_effect_model", [](auto& r) { return r.id; });
    // Parsing a skill calls GetSkillEffectModel, so combatSkillEffDict must already hold the new
    // rows here. The old skills stay in place until all the new ones have parsed.
    auto skills = foundation::Bean::makeBeanList<CombatSkillModel>(arrayOf(set, "combat_skill_model"));
    combatSkillDict.clear();
    for (auto& s : skills) {
        // Creates the inner map at a skill's first row; later rows with the same id but another
        // type join it.
        auto& forms = combatSkillDict[s->id];
        if (forms.count(s->type))
            engine::fail("skill tables: skill " + std::to_string(s->id) + " has two rows of one form");
        forms.emplace(s->type, s);
    }
}

engine::Ref<CombatSkillModel> SkillDataSet::GetSkillModel(int id, CombatSkillType type) {
    // Uses find at both levels because operator[] would add empty entries for unknown ids.
    auto it = combatSkillDict.find(id);
    if (it == combatSkillDict.end()) return nullptr;
    auto f = it->second.find(type);
    return f == it->second.end() ? nullptr : f->second;
}

engine::Ref<CombatSkillEffectModel> SkillDataSet::GetSkillEffectModel(int id) {
    auto* r = combatSkillEffDict.find(id);
    return r ? *r : nullptr;
}

engine::Ref<CombatTargetModel> SkillDataSet::GetSkillTargetModel(const std::string& key) {
    // An empty key gets its own warning, which tells a blank target field from a misspelled one.
    if (key.empty()) {
        Log::w("SkillDataSet::GetSkillTargetModel() - Null or Empty key");
        return nullptr;
    }
    auto* r = combatTargetDict.find(key);
    if (!r) {
        Log::w("SkillDataSet::GetSkillTargetModel() - " + key + " is invalid key");
        return nullptr;
    }
    return *r;
}

engine::Ref<CombatBuffModel> SkillDataSet::GetCombatBuffModel(int id) {
    auto* r = combatBuffDict.find(id);
    if (!r) {
        Log::i("SkillDataSet::GetCombatBuffModel() - id " + std::to_string(id) + " is null. Check this out");
        return nullptr;
    }
    return *r;
}

// The vector is new on each call, but its rows are the shared ones, so changing a row changes it
// for all holders.
std::vector<engine::Ref<CombatBuffModel>> SkillDataSet::GetCombatBuffModelList() {
    std::vector<engine::Ref<CombatBuffModel>> out;
    for (auto& [id, row] : combatBuffDict) out.push_back(row);
    return out;
}

engine::Ref<CombatGroupEffectModel> SkillDataSet::GetCombatGroupEffectModel(int id) {
    auto* r = groupEffectDict.find(id);
    return r ? *r : nullptr;
}

std::string SkillDataSet::GetCombatSkillName(int id) { return Locale::get("SKILL.COMBAT_TITLE_" + std::to_string(id)); }
std::string SkillDataSet::GetCombatSkillDesc(int id, bool awake) {
    // For id 7 the key is "SKILL.COMBAT_DESC_7", or "SKILL.COMBAT_DESC_7_1" when awake.
    return Locale::get("SKILL.COMBAT_DESC_" + std::to_string(id) + (awake ? "_1" : ""));
}
std::string SkillDataSet::GetBuffName(int id) { return Locale::get("SKILL.BDC_" + std::to_string(id)); }
std::string SkillDataSet::GetBuffDesc(int id) { return Locale::get("SKILL.BDC_DESC_" + std::to_string(id)); }
std::string SkillDataSet::GetCombatGroupEffectModelName(int id) {
    return Locale::get("SKILL.COMBAT_GROUP_EFFECT_NAME_" + std::to_string(id));
}

foundation::SpriteKey SkillDataSet::GetCombatSkillIcon(int id) {
    foundation::SpriteKey key{"UIAtlas_Dynamic_Skill", "icon_combatskill_" + std::to_string(id)};
    auto exists = foundation::CommonEnumUtil::spriteExists;
    // The existence check is a hook that may be unset; the name is then returned unchecked. With
    // the hook, a missing icon becomes icon 1 without a warning.
    if (exists && !exists(key.atlas, key.name)) key.name = "icon_combatskill_1";
    return key;
}

foundation::SpriteKey SkillDataSet::GetBuffSprite(int id) {
    foundation::SpriteKey key{foundation::AtlasName::BASE_POINT, "icon_BDC_" + std::to_string(id)};
    auto exists = foundation::CommonEnumUtil::spriteExists;
    if (exists && !exists(key.atlas, key.name)) {
        Log::w("SkillDataSet::GetBuffSprite() - buffId " + std::to_string(id) + " is null. Check this out");
        key.name = "icon_cc_14_burn";
    }
    return key;
}

}  // namespace features
