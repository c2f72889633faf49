/*
 * Fills hero table rows from JSON and answers questions about them. Each setdata lets Bean read
 * the plain fields first and then adds what Bean does not cover, such as enums stored by name.
 * Links to other rows are kept as ids and looked up in the data sets on each call, so those tables
 * must be loaded before the lookups are used. Grade effects go further: their battle texts are
 * parsed while the row is read, and later lookups pick the plain or the islands dictionary by the
 * current battle mode.
 */
#include "features/heroes/data/HeroTables.h"

#include <algorithm>
#include <cctype>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/data/CombatEffectData.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::looseEnum;
using foundation::strictEnum;
using foundation::ZUtil;

void HeroModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Role and attribute are missing from BEAN_FIELDS, so Bean::setdata leaves them alone and they
    // have to be read here. A new enum column needs the same treatment.
    role = looseEnum(json, "role", Role::Tanker);
    attribute = looseEnum(json, "attribute", Attribute::Fire);
}

Ref<HeroGradeEffectModel> HeroModel::gradeEffectModel1() const {
    return HeroDataSet::GetGradeEffectModel(grade_effect_1);
}
Ref<HeroGradeEffectModel> HeroModel::gradeEffectModel2() const {
    return HeroDataSet::GetGradeEffectModel(grade_effect_2);
}
Ref<HeroGradeEffectModel> HeroModel::gradeEffectModel3() const {
    return HeroDataSet::GetGradeEffectModel(grade_effect_3);
}

Ref<HeroGradeEffectModel> HeroModel::GetGradeEffectModel(int grade) const {
    // The constants are grades 3, 4 and 5, while the columns count from 1: grade 4 reads
    // grade_effect_2.
    switch (grade) {
        case EFFECT_GRADE_1:
            return gradeEffectModel1();
        case EFFECT_GRADE_2:
            return gradeEffectModel2();
        case EFFECT_GRADE_3:
            return gradeEffectModel3();
        default:
            return nullptr;
    }
}

Ref<CarryingEffectModel> HeroModel::GetCarryingEffectModel(int grade) const {
    const int ids[] = {carry_effect_1, carry_effect_2, carry_effect_3, carry_effect_4, carry_effect_5};
    // Must come before the indexing: grade 5 reads ids[4], and 0 or 6 would read outside the
    // array.
    if (grade < 1 || grade > 5) return nullptr;
    return CarryingEffectDataSet::GetModel(ids[grade - 1]);
}

Ref<HeroFacilityModel> HeroModel::getFacilityModel1() const { return HeroDataSet::getFacilityModel(facility_id_1); }
Ref<HeroFacilityModel> HeroModel::getFacilityModel2() const { return HeroDataSet::getFacilityModel(facility_id_2); }

// The row's value is a whole factor, so 1 is taken off to get the bonus. The bonuses of both
// facilities add up: 1.2 and 1.1 on the same stat give 0.2 + 0.1 = 0.3. A missing row or one for
// another stat adds nothing.
BBNumber HeroModel::GetHeroFacilityStatBonus(StatType statType) const {
    BBNumber sum = BBNumber::Zero;
    for (const auto& row : {getFacilityModel1(), getFacilityModel2()})
        if (row && row->statType == statType) sum += BBNumber(row->value) - 1;
    return sum;
}

namespace {
/// The skin row of a look, or the hero's own look when the tables lack that skin (the soul dungeon's enemies wear
/// a look of their own that a table may not list); none without either.
Ref<HeroSkinModel> skinOrOwn(int heroId, int skinId) {
    // Skin 0 is the hero's own look. The result can still be null, which the two key getters turn
    // into an empty string.
    auto skin = HeroDataSet::getHeroSkin(heroId, skinId);
    return skin ? skin : HeroDataSet::getHeroSkin(heroId, 0);
}
}  // namespace

std::string HeroModel::GetSkinPrefabKey(int skinId) const {
    auto skin = skinOrOwn(id, skinId);
    return skin ? skin->prefab_key : std::string();
}
std::string HeroModel::GetSkinSkeletonKey(int skinId) const {
    auto skin = skinOrOwn(id, skinId);
    return skin ? skin->skeleton_key : std::string();
}

// Gives the raw table number with no grade, level or bonus applied. A stat without a column gives
// 0, so a new base stat needs a case here as well as a field.
float HeroModel::getBaseStat(StatType statType) const {
    switch (statType) {
        case StatType::Atk:
            return base_atk;
        case StatType::MaxHp:
            return base_life;
        case StatType::Def:
            return base_def;
        case StatType::Penetration:
            return base_penetration;
        case StatType::AtkSpd:
            return base_atkspd;
        case StatType::Threat:
            return base_threat;
        case StatType::CritProb:
            return base_crit_prob;
        case StatType::CritMag:
            return base_crit_mag;
        case StatType::CritRes:
            return base_crit_res;
        case StatType::SkillProb:
            return base_skill_prob;
        case StatType::ResistAll:
            return base_resist_all;
        case StatType::ResistFire:
            return base_resist_fire;
        case StatType::ResistWater:
            return base_resist_water;
        case StatType::ResistEarth:
            return base_resist_earth;
        case StatType::ResistWind:
            return base_resist_wind;
        case StatType::ResistDebuff:
            return base_resist_debuff;
        case StatType::ResistCC:
            return base_resist_cc;
        default:
            return 0;
    }
}

BBNumber HeroModel::GetHeroRevealStatBonus(StatType type, int level) const {
    BBNumber sum = BBNumber::Zero;
    auto row = HeroDataSet::getHeroRevealModel(reveal_id);
    // The hidden ability raises a single stat, so asking for another one, or for a hero whose
    // reveal_id finds no row, gives zero.
    if (row && row->statType == type) sum += row->GetBaseStatBonus(level);
    return sum;
}

void HeroPromoteModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    statType = looseEnum(json, "stat_type", StatType::None);
}

BBNumber HeroPromoteBonusStatModel::GetGradeStatBonus(StatType type) const {
    // The values are fractions, and a stat without a column gives zero, which leaves a factor of 1
    // + x at 1.
    switch (type) {
        case StatType::Atk:
            return BBNumber(grade_bonus_atk);
        case StatType::MaxHp:
            return BBNumber(grade_bonus_maxhp);
        case StatType::Def:
            return BBNumber(grade_bonus_def);
        case StatType::Penetration:
            return BBNumber(grade_bonus_pen);
        default:
            return BBNumber::Zero;
    }
}

BBNumber HeroAwakeBonusStatModel::GetAwakeStatBonus(StatType type) const {
    switch (type) {
        case StatType::Atk:
            return BBNumber(awake_atk_bonus);
        case StatType::MaxHp:
            return BBNumber(awake_hp_bonus);
        case StatType::Def:
            return BBNumber(awake_def_bonus);
        case StatType::Penetration:
            return BBNumber(awake_pen_bonus);
        default:
            return BBNumber::Zero;
    }
}

// Both conditions are needed: the flag alone does not show a skin before its time, and with the
// flag off the clock is not asked.
bool HeroSkinModel::isActive() const { return is_active && foundation::TimeControl::nowIsAfter(active_time); }

void HeroFacilityModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    facilityType = looseEnum(json, "facility_type", FacilityType::NONE);
    featureType = looseEnum(json, "feature_type", foundation::FeatureType::NONE);
    statType = looseEnum(json, "stat_type", StatType::None);
}

void HeroGradeEffectModel::setdata(const engine::Json& json) {
    // Has to run first: MakeDataParam below parses the data and islands_data read here, and the
    // error messages name the row by its id.
    Bean::setdata(json);
    // Only a missing key is an error. A buff_view that is present but null is read as an empty
    // text and gives an empty list.
    if (!json.contains("buff_view")) engine::fail("grade effect " + std::to_string(id) + " has no buff_view");
    // The loop below appends, so without this a row read a second time would keep its old icons.
    buffViewList.clear();
    // Numbers between blanks, each read as std::stoi reads it (a piece that starts with no number fails the row).
    std::string views = json["buff_view"].asNullableText().value_or("");
    // std::isspace is undefined for negative values, which a plain char can hold, hence the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    for (auto at = views.begin(); at != views.end();) {
        auto end = std::find_if(at, views.end(), blank);
        // Two blanks in a row give an empty piece, which is skipped: "12  7" yields 12 and 7.
        // Without the test std::stoi would throw on the empty text.
        if (end != at) buffViewList.push_back(std::stoi(std::string(at, end)));
        // Steps over the blank just found, but not past the end, where end + 1 would be an invalid
        // iterator.
        at = end == views.end() ? end : end + 1;
    }
    MakeDataParam();
}

// Both texts are parsed again, though only the plain one is replaced. The islands text stays that
// of the row and still wins in an islands battle if it has entries.
void HeroGradeEffectModel::SetTestGradeEffectData(const std::string& text) {
    data = text;
    MakeDataParam();
}

void HeroGradeEffectModel::MakeDataParam() {
    // Both texts are read with the row: one that cannot be read is an error of the tables.
    auto parse = [this](const std::string& effect, bool warnEmpty) -> std::shared_ptr<const EffectDict> {
        if (effect.empty()) {
            // Only the plain text is expected to be filled. An empty islands text is normal and
            // just means that the plain data is used.
            if (warnEmpty) foundation::Log::w(std::to_string(id) + " is empty data. check this out");
            return nullptr;
        }
        auto dict = std::make_shared<EffectDict>();
        try {
            for (auto& entry : CombatEffectData::MakeCombatEffectData(effect))
                (*dict)[entry->dataType].push_back(entry);
        } catch (const std::exception& e) {
            // The parser's error does not know which row it came from, so it is raised again with
            // the id.
            engine::fail(fmt::format("grade effect {} has effect data that cannot be read: {}", id, e.what()));
        }
        return dict;
    };
    dataDict = parse(data, true);
    islandsDataDict = parse(islands_data, false);
}

// The pointer is borrowed from this row and can be null when the text was empty. Parsing again
// replaces the dictionaries, so don't hold it across setdata or SetTestGradeEffectData.
const HeroGradeEffectModel::EffectDict* HeroGradeEffectModel::GetCombatEffectDataDict() const {
    if (CombatMain::IsIslandsMode() && islandsDataDict && islandsDataDict->size() > 0) return islandsDataDict.get();
    return dataDict.get();
}

std::shared_ptr<CombatEffectData> HeroGradeEffectModel::GetCombatEffectData(CombatEffectType type, int idx) const {
    auto* dict = GetCombatEffectDataDict();
    auto* list = dict ? dict->find(type) : nullptr;
    // A type the effect lacks is an ordinary answer and gives null. An index beyond the entries of
    // a type it has is treated as an error: with two entries, 0 and 1 work and 2 fails.
    if (!list) return nullptr;
    if (idx < 0 || static_cast<size_t>(idx) >= list->size())
        engine::fail("grade effect " + std::to_string(id) + " has no entry " + std::to_string(idx) + " of " +
                     engine::enumName(type));
    return (*list)[static_cast<size_t>(idx)];
}

void HeroRevealModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    statType = strictEnum<StatType>(json, "stat_type");
    revealType = strictEnum<StatType>(json, "reveal_type");
    relicType = strictEnum<RelicType>(json, "relic_type");
}

BBNumber HeroRevealModel::GetBaseStatBonus(int level) const {
    // Grows with the square of the level: a stat_value of 50 gives 50 at level 0, 51 at level 10
    // (100 * 0.0002 = 0.02) and 150 at level 100. The level is made a float before squaring, so a
    // large one cannot overflow an int.
    float v = (static_cast<float>(level) * static_cast<float>(level) * 0.0002f + 1.0f) * stat_value;
    return BBNumber::fromFloat(v);
}

Dict<StatType, float> HeroRevealModel::GetRevealStatBonus(int level) const {
    Dict<StatType, float> out;
    // Also quadratic but with no base part, so level 0 gives 0. A reveal_value of 0.5 at level 10
    // gives 100 * 0.00005 = 0.005. The result holds one entry, under revealType.
    out.set(revealType, static_cast<float>(level) * static_cast<float>(level) * (reveal_value * 0.0001f));
    return out;
}

}  // namespace features
