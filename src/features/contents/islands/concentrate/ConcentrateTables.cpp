// The island mark tables: the star rows' derived values, the numbering of types, stages and stars, and the
// lookups every part of the mark uses.
#include "features/contents/islands/data/ConcentrateTables.h"

#include <algorithm>
#include <climits>

#include "features/battle/data/BattleParse.h"
#include "features/battle/data/CombatEffectData.h"
#include "features/contents/islands/concentrate/IslandsConcentrateRules.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "foundation/core/ZUtil.h"

namespace features {

namespace {

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty one matches everywhere and the loop
// would never end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

}  // namespace

// Level 1 already includes one step: with an initial value of 0.1 and a step of 0.02, level 3
// gives 0.1 + 0.02 * 3 = 0.16. Index 2 takes the second step in either form of the row; any other
// index takes the first indexed step or the plain one, depending on the form.
float HeroConcentrateStarModel::GetEffectValue(int level, int effectIndex) const {
    if (level < 1) return initial_value;
    auto lv = static_cast<float>(level);
    if (effectIndex == 2) return initial_value + per_level_add_value_2 * lv;
    return initial_value + (HasIndexedEffectConfig() ? per_level_add_value_1 : per_level_add_value) * lv;
}

// Each pattern is formatted on its own before joining, because both number their placeholder from
// {0}.
std::string HeroConcentrateStarModel::GetDesc(int level) const {
    std::vector<std::string> pieces;
    auto add = [&](const std::string& pattern, int effect) {
        if (!pattern.empty())
            pieces.push_back(IslandsConcentrateRules::FormatBonusTemplate(pattern, GetEffectValue(level, effect)));
    };
    if (HasIndexedEffectConfig()) {
        add(desc_1, 1);
        add(desc_2, 2);
    } else {
        add(desc, 1);
    }
    std::string text, separator = IslandsConcentrateRules::ListSeparator;
    for (auto& p : pieces) text += (text.empty() ? "" : separator) + p;
    // "\r\n" has to go first: replaced as a pair it leaves one separator, while handling "\n" and
    // "\r" separately would leave two.
    for (const char* breakText : {"\r\n", "\n", "\r"}) text = replaceAll(text, breakText, separator);
    return text;
}

// The level's value is written into the effect text in place of {v1}, and the text is then parsed
// into effects. It is the raw number, not the percent that GetDesc shows. The second effect's text
// also uses {v1}, filled with the second value.
std::vector<std::shared_ptr<CombatEffectData>> HeroConcentrateStarModel::MakeCombatEffectData(int level) const {
    std::vector<std::shared_ptr<CombatEffectData>> out;
    if (level <= 0) return out;
    auto add = [&](const std::string& text, int effect) {
        if (text.empty()) return;
        for (auto& e : CombatEffectData::MakeCombatEffectData(
                 replaceAll(text, "{v1}", foundation::ZUtil::generalNumber(GetEffectValue(level, effect)))))
            out.push_back(e);
    };
    if (HasIndexedEffectConfig()) {
        add(data_1, 1);
        add(data_2, 2);
    } else {
        add(data, 1);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------

Ref<HeroConcentrateTypeModel> IslandsDataSet::GetConcentrateTypeModel(int typeId) {
    return _concentrateTypeDic.get(typeId);
}

std::vector<Ref<HeroConcentrateTypeModel>> IslandsDataSet::GetConcentrateTypeList() {
    auto list = _concentrateTypeDic.values();
    stableSort(list, [](const auto& a, const auto& b) { return a->type_id < b->type_id; });
    return list;
}

// A stage id is type * 100 + index, so 203 gives 3, and a bare 3 stays 3. Anything below 1 gives
// 0, meaning no stage.
int IslandsDataSet::GetConcentrateStageIndex(int stageId) {
    return stageId < 1 ? 0 : stageId < 100 ? stageId : stageId % 100;
}

// 203 gives type 2. A bare index gives 0, which the lookups treat as fitting every type.
int IslandsDataSet::GetConcentrateTypeFromStageId(int stageId) { return stageId < 100 ? 0 : stageId / 100; }

// Type 2 and index 3 give 203; without a type the bare index is returned. The index must stay
// below 100: type 2 with index 100 would give 300, which reads back as type 3, index 0.
int IslandsDataSet::MakeConcentrateStageId(int typeId, int stageIndex) {
    if (stageIndex < 1) return 0;
    return typeId < 1 ? stageIndex : typeId * 100 + stageIndex;
}

// Only the index of the opened id counts, the type comes from `typeId`: type 2 gives 201 after 0
// and 204 after 203. Whether a row exists for the result is not checked.
int IslandsDataSet::GetNextConcentrateStageId(int typeId, int openedStageId) {
    return MakeConcentrateStageId(typeId, GetConcentrateStageIndex(openedStageId) + 1);
}

Ref<HeroConcentrateStageModel> IslandsDataSet::GetConcentrateStageModel(int typeId, int stageIndex) {
    return GetConcentrateStageModel(MakeConcentrateStageId(typeId, stageIndex));
}

// The most specific match wins: for 203 the row 203 is tried first, then the shared row 3, and
// only then a scan over all rows. The result is null when none of them fits.
Ref<HeroConcentrateStageModel> IslandsDataSet::GetConcentrateStageModel(int stageId) {
    if (stageId < 1) return nullptr;
    if (auto* row = _concentrateStageDic.find(stageId)) return *row;
    int index = GetConcentrateStageIndex(stageId);
    if (auto* row = _concentrateStageDic.find(index)) return *row;
    int type = GetConcentrateTypeFromStageId(stageId);
    for (auto& [id, row] : _concentrateStageDic) {
        if (row->StageIndex() != index) continue;
        int rowType = GetConcentrateTypeFromStageId(row->stage_id);
        // A bare index accepts a row of any type here, so with rows 103 and 203 a request for 3
        // returns whichever the dictionary yields first.
        if (type == 0 || rowType == type || rowType == 0) return row;
    }
    return nullptr;
}

std::vector<Ref<HeroConcentrateStageModel>> IslandsDataSet::GetConcentrateStageList() {
    auto list = _concentrateStageDic.values();
    stableSort(list, [](const auto& a, const auto& b) { return a->stage_id < b->stage_id; });
    return list;
}

Ref<HeroConcentrateStarModel> IslandsDataSet::GetConcentrateStarModel(int starId) {
    return _concentrateStarDic.get(starId);
}

// `stage` may be a bare index or a full id, as both sides are reduced to the index. A type inside
// `stage` is ignored; `typeId` alone selects the type.
std::vector<Ref<HeroConcentrateStarModel>> IslandsDataSet::GetConcentrateStars(int typeId, int stage) {
    int index = GetConcentrateStageIndex(stage);
    std::vector<Ref<HeroConcentrateStarModel>> list;
    for (auto& [id, row] : _concentrateStarDic)
        if (row->concentrateTypeId == typeId && GetConcentrateStageIndex(row->belong_stage_id) == index)
            list.push_back(row);
    stableSort(list, [](const auto& a, const auto& b) { return a->star_index < b->star_index; });
    return list;
}

std::vector<Ref<HeroConcentrateStarModel>> IslandsDataSet::GetConcentrateStarsOrdered(int typeId) {
    std::vector<Ref<HeroConcentrateStarModel>> list;
    for (auto& [id, row] : _concentrateStarDic)
        if (row->concentrateTypeId == typeId) list.push_back(row);
    // The stage index is compared before the star index, so the list runs through the whole
    // ladder: all stars of stage 1, then those of stage 2.
    stableSort(list, [](const auto& a, const auto& b) {
        int sa = GetConcentrateStageIndex(a->belong_stage_id), sb = GetConcentrateStageIndex(b->belong_stage_id);
        return sa != sb ? sa < sb : a->star_index < b->star_index;
    });
    return list;
}

const std::vector<Ref<HeroConcentrateStarItemModel>>& IslandsDataSet::GetConcentrateStarCost(int levelUpId) {
    // The function returns a reference, so the empty result has to be an object that outlives the
    // call.
    static const std::vector<Ref<HeroConcentrateStarItemModel>> none;
    auto* lines = _concentrateStarItemDic.find(levelUpId);
    return lines ? *lines : none;
}

// The lower of the hero's own stage and the highest stage in the table that fits the type. A hero
// at 205 with a table ending at stage 4 gets 4. Without a fitting row the hero's stage stands
// alone, and the result is never below 1.
int IslandsDataSet::GetMaxConcentrateStageIndex(int typeId, int heroStageId) {
    int heroCeiling = heroStageId < 1 ? 1 : GetConcentrateStageIndex(heroStageId);
    int tableCeiling = 0;
    for (auto& [id, row] : _concentrateStageDic) {
        int rowType = GetConcentrateTypeFromStageId(row->stage_id);
        if (typeId < 1 || rowType == typeId || rowType == 0) tableCeiling = std::max(tableCeiling, row->StageIndex());
    }
    int result = tableCeiling == 0 ? heroCeiling : std::min(heroCeiling, tableCeiling);
    return std::max(1, result);
}

}  // namespace features
