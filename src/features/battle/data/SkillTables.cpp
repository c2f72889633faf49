/*
 * Turns raw table rows into typed skill, effect, buff, target and group effect models. Each
 * setdata lets the base class read the JSON first, then derives enums, number lists and resolved
 * references from the fields. Skills look their effects up in SkillDataSet while loading, so the
 * effect table has to be filled before them. Some bad texts quietly become a zero value while
 * others stop the load, depending on which helper reads them.
 */
#include "features/battle/data/SkillTables.h"

#include <algorithm>

#include "engine/core/Error.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/BattleParse.h"
#include "features/battle/data/SkillDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::ZUtil;
using namespace battle_parse;

namespace {

// For optional enum columns: an absent, null or unknown name gives the member with value 0, so
// that member has to mean "nothing set" in each enum read this way.
template <class E>
E tolerantEnum(const engine::Json& json, const char* key) {
    auto text = json.contains(key) ? json[key].asNullableText() : std::nullopt;
    return ZUtil::stringToEnum<E>(text ? std::optional<std::string_view>(*text) : std::nullopt, static_cast<E>(0));
}

// The strict reader: one bad word fails the whole list, so an id is never dropped unnoticed. "3 5"
// gives {3, 5}.
std::vector<int> integerList(const std::string& text, const char* what) {
    std::vector<int> out;
    for (auto& w : words(text)) {
        auto v = tryInt(w);
        if (!v) engine::fail(std::string(what) + ": \"" + w + "\" is not a whole number");
        out.push_back(*v);
    }
    return out;
}

std::string textOf(const engine::Json& json, const char* key) {
    if (!json.contains(key)) return {};
    return json[key].asNullableText().value_or("");
}

}  // namespace

// ---- skill effects ----

void CombatSkillEffectModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Must be set before the parseData calls, which choose the format of the text by effType.
    effType = tolerantEnum<EffectType>(json, "type");
    check_cond = tolerantEnum<CondType>(json, "check_cond");
    cond_action = tolerantEnum<ActionType>(json, "cond_action");
    buffViewList = integerList(textOf(json, "buff_view"), "buff_view");
    auto pos = textOf(json, "start_pos");
    effPos = pos.empty() ? EffectPos::None : ZUtil::stringToEnum<EffectPos>(pos, EffectPos::None);
    parseData(data, _effect_num, _effect_num2, _entryList);
    parseData(islands_data, _islands_effect_num, _islands_effect_num2, _islandsEntryList);
    targetIdForPartyWith = 0;
    // The hero id is required for this condition alone; other conditions leave the target id at 0
    // and cond_data unread here.
    if (check_cond == CondType::PartyWith) {
        auto v = tryInt(cond_data);
        if (!v) engine::fail("skill effect " + std::to_string(id) + ": cond_data is not a hero id");
        targetIdForPartyWith = *v;
    }
    // action_data is read in two ways: as one effect id here, with 0 for none, and as a list of
    // buff ids below when the action is BDC.
    conditionEffectId = tryInt(action_data).value_or(0);
    buffIdList.clear();
    if (cond_action == ActionType::BDC)
        for (auto& w : words(action_data))
            if (auto v = tryInt(w)) buffIdList.push_back(*v);
}

void CombatSkillEffectModel::parseData(const std::string& text, float& num, float& num2,
                                       std::vector<int>& entries) const {
    // Results are reset first, so an empty text or a branch that sets only some of them leaves no
    // values from an earlier row.
    num = 0, num2 = 0;
    entries.clear();
    if (text.empty()) return;
    switch (effType) {
        case EffectType::BDC:
        case EffectType::RandomBuff:
        case EffectType::RandomEffect:
            // These kinds carry ids instead of amounts, so both numbers stay 0.
            entries = integerList(text, "skill effect entries");
            break;
        case EffectType::Atk_LifeSteal:
        case EffectType::Atk_Executable: {
            auto w = words(text);
            // "0.3 1.5" gives 0.3 and 1.5; a single word leaves the second number at 0.
            if (!w.empty()) num = tryFloat(w[0]).value_or(0);
            if (w.size() > 1) num2 = tryFloat(w[1]).value_or(0);
            break;
        }
        default:
            // The whole text is one number, and a text that does not parse reads as 0 without an
            // error.
            num = tryFloat(text).value_or(0);
    }
}

// Asks for the game mode at each call, so the same shared row can answer differently from one
// battle to the next. A row without islands_data keeps its normal values in island modes too.
bool CombatSkillEffectModel::UseIslandsData() const {
    auto mode = CombatMain::gameMode();
    return (mode == GameMode::IslandsReady || mode == GameMode::Islands) && !islands_data.empty();
}

// Overwrites type, target and first number; the second number, the entry lists and the island
// values stay as they were.
void CombatSkillEffectModel::SetGradeEffectSkillEffect(const CombatEffectSkillEffect& effect) {
    effType = effect.effectType;
    target = effect.targetKey;
    _effect_num = effect.value;
}

// ---- skills ----

void CombatSkillModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    type = tolerantEnum<Type>(json, "type");
    effectList = integerList(effect_list, "effect_list");
    m_effectModelList.clear();
    for (int effectId : effectList) {
        // Unknown ids and effects of type None are left out, so m_effectModelList can be shorter
        // than effectList and their indexes need not match. The references are kept, so a later
        // reload of the effect table does not change this skill.
        auto row = SkillDataSet::GetSkillEffectModel(effectId);
        if (row && row->effType != SkillEffectType::None) m_effectModelList.push_back(row);
    }
}

std::vector<int> CombatSkillModel::GetBuffIDList() const {
    std::vector<int> ids;
    auto add = [&](const std::vector<int>& list) {
        // Keeps the first occurrence and its order: lists {3, 5} and {5, 2} give 3, 5, 2.
        for (int id : list)
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (auto& row : m_effectModelList) {
        if (row->effType == SkillEffectType::RandomBuff) {
            // The entries of a RandomBuff are effect ids, so the buffs come from those effects and
            // not from the row's own buffViewList. Entries without a row are skipped, and the
            // lookup goes one level deep.
            for (int entry : row->entryList())
                if (auto e = SkillDataSet::GetSkillEffectModel(entry)) add(e->buffViewList);
        } else {
            add(row->buffViewList);
        }
    }
    return ids;
}

// ---- buffs ----

void CombatBuffModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    buffCategory = tolerantEnum<BuffCategory>(json, "buff_category");
    buffType = tolerantEnum<BuffType>(json, "buff_type");
    check_turn = tolerantEnum<CheckTurnType>(json, "check_turn");
    effStat = tolerantEnum<foundation::StatType>(json, "effect_stat");
}

StatusType CombatBuffModel::GetStatusType() const {
    if (buffCategory == BuffCategory::Debuff) return StatusType::Debuff;
    if (buffCategory == BuffCategory::CC) return StatusType::CC;
    // Any category other than Debuff and CC counts as a buff, including the zero value of an
    // unreadable one.
    return StatusType::Buff;
}

std::string CombatBuffModel::GetBuffStatusText() const {
    // Uses type_id and not id, so buffs of one type share a text.
    return foundation::Locale::get("SKILL.BDC_" + std::to_string(type_id));
}

// Fills a buff without a table row; fields not set here keep their current values.
void CombatBuffModel::SetCustomBuffData(int id_, int type, std::string name_, BuffCategory category, BuffType bt,
                                        CheckTurnType turn, foundation::StatType stat, float value, int duration_,
                                        int /*maxStack*/, bool removable_) {
    id = id_, type_id = type, name = std::move(name_), buffCategory = category, buffType = bt, check_turn = turn;
    effStat = stat, effect_value = value, duration = duration_, removable = removable_ ? 1 : 0;
}

// ---- target rules (the list building lives with the battle's units) ----

void CombatTargetModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    target_group = tolerantEnum<TargetGroup>(json, "target_group");
    target_base = tolerantEnum<TargetBase>(json, "target_base");
    condition = tolerantEnum<TargetCondition>(json, "condition");
}

// ---- group effects ----

void CombatGroupEffectModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // The strict counterpart of tolerantEnum: an unknown name stops the load. The fallback
    // argument serves only to tell the lambda which enum to parse.
    auto exact = [&](const char* key, auto fallback) {
        using E = decltype(fallback);
        auto name = textOf(json, key);
        auto e = engine::enumTryParse<E>(name);
        if (!e) engine::fail("group effect " + std::to_string(id) + ": " + key + " \"" + name + "\" names no member");
        return *e;
    };
    baseGroup = exact("base_group", BaseGroup::None);
    targetBase = exact("target_base", TargetBase::None);
    effectDataList = CombatEffectData::MakeCombatEffectData(data);
}

void CombatGroupEffectModel::SetTestData(BaseGroup group, TargetBase base, float interval_, std::string data_) {
    baseGroup = group, targetBase = base, interval = interval_, data = std::move(data_);
    // Parses the member, because data_ has already been moved from.
    effectDataList = CombatEffectData::MakeCombatEffectData(data);
}

}  // namespace features
