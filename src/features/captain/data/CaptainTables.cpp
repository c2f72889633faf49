/*
 * Turns rows of the captain tables from JSON into typed models and answers small questions about
 * them. Each setdata here runs Bean::setdata first, then reads by hand what the BEAN_FIELDS lists
 * leave out: enums, big numbers, and lists packed into one text. Skins also look up their effects
 * in CaptainDataSet and keep the sums, so a skin's totals are fixed at the moment it loads.
 */
#include "features/captain/data/CaptainTables.h"

#include <charconv>

#include "features/captain/data/CaptainDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::looseEnum;
using foundation::strictEnum;
using foundation::ZUtil;

namespace {

// The whole piece must be a number that fits an int: "12" gives 12, while "12a", "+5" and an empty
// piece give none.
std::optional<int> parseInt(std::string_view piece) {
    int v = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    if (ec != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
    return v;
}

// The views point into the given text, so it must outlive them. Empty pieces are dropped, which
// makes doubled separators harmless.
std::vector<std::string_view> pieces(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        // Stepping past the separator also ends the loop: for "7 8" start goes 0, 2, 4, and 4 is
        // beyond the size of 3.
        start = end + 1;
    }
    return out;
}

}  // namespace

// Order and duplicates are kept: "61 x 61" gives 61, 61.
std::vector<int> captainIntList(const std::string& text) {
    std::vector<int> out;
    for (auto piece : pieces(text, ' '))
        if (auto v = parseInt(piece)) out.push_back(*v);
    return out;
}

void CaptainModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    role = looseEnum(json, "role", Role::Tanker);
    attribute = looseEnum(json, "attribute", Attribute::Normal);
}

float CaptainModel::getResistStat(StatType type) const {
    switch (type) {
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
            engine::fail(std::string("a captain has no base resistance of ") + engine::enumName(type));
    }
}

// The effect columns count from 1 but the grades from 3, so grade 4 reads grade_effect_2.
Ref<CarryingEffectModel> CaptainModel::GetCarryingEffectModel(int grade) const {
    switch (grade) {
        case 3:
            return CarryingEffectDataSet::GetModel(grade_effect_1);
        case 4:
            return CarryingEffectDataSet::GetModel(grade_effect_2);
        case 5:
            return CarryingEffectDataSet::GetModel(grade_effect_3);
        default:
            return nullptr;
    }
}

void CaptainGradeEffectModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    statType = strictEnum<StatType>(json, "effect_stat");
    targetBase = looseEnum(json, "target", TargetBase::None);
}

void CaptainEquipmentModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    equipPart = looseEnum(json, "equip_part", EquipPart::Weapon);
    attribute = looseEnum(json, "attribute", Attribute::NONE);
    statMain = looseEnum(json, "stat_main", StatType::None);
    statSub1 = looseEnum(json, "stat_sub_1", StatType::None);
    statSub2 = looseEnum(json, "stat_sub_2", StatType::None);
}

void CaptainEquipmentEffectModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    statType = looseEnum(json, "stat_type", StatType::None);
    targetBase = looseEnum(json, "target", TargetBase::None);
}

void CaptainSkinEffectModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Reads the effect_type text that Bean::setdata has just filled, so it can't move above that
    // call.
    statType = ZUtil::stringToEnum<StatType>(effect_type, StatType::None);
    auto value = GetJsonText(json, "effect_value");
    // A missing or empty text becomes zero here, so BBNumber never has to parse an empty one.
    effect_value = value && !value->empty() ? BBNumber(*value) : BBNumber::Zero;
    featureType = looseEnum(json, "feature_type", foundation::FeatureType::NONE);
    auto feature = GetJsonText(json, "feature_value");
    featureValue = feature && !feature->empty() ? BBNumber(*feature) : BBNumber::Zero;
}

void CaptainSkinModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Accepts a bool or a number; a row without the key leaves the flag as it was.
    if (json.contains("is_colorful")) {
        auto v = json["is_colorful"];
        is_colorful = v.isBool() ? v.asBool() : v.asInt() != 0;
    }
    // setdata may run again on the same object; without the clearing, the sums below would add to
    // the old ones.
    skinStatDic.clear();
    effectList.clear();
    for (auto piece : pieces(effect_list, ' ')) {
        auto id = parseInt(piece);
        if (!id) continue;
        auto effect = CaptainDataSet::GetSkinEffectModel(*id);
        // An id without an effect row is left out of both the sums and effectList, so the two stay
        // in step.
        if (!effect) continue;
        // Effects on the same stat add up, and an id listed twice counts twice: two of value 3
        // give 6.
        skinStatDic[effect->statType] = skinStatDic.get(effect->statType, BBNumber::Zero) + effect->effect_value;
        effectList.push_back(*id);
    }
    costumeHairMap.clear();
    // Pairs of hair id and cut index: "3,1 7,2" maps 3 to 1 and 7 to 2. A blank after the comma
    // would split the pair and lose it; a repeated hair keeps its last index.
    for (auto pair : pieces(costume_hair_list, ' ')) {
        auto parts = pieces(pair, ',');
        if (parts.size() < 2) continue;
        auto hair = parseInt(parts[0]), idx = parseInt(parts[1]);
        if (hair && idx) costumeHairMap[*hair] = *idx;
    }
}

std::string CaptainSkinModel::name() const {
    auto key = "DB_CAPTAIN_SKIN_NAME_" + std::to_string(id);
    return foundation::Locale::get(key, key);
}

std::string CaptainSkinModel::desc() const {
    auto key = "DB_CAPTAIN_SKIN_DESC_" + std::to_string(id);
    return foundation::Locale::get(key, key);
}

// Needs both the switch and the start time; is_hide plays no part.
bool CaptainSkinModel::isActive() const { return is_active && foundation::TimeControl::nowIsAfter(active_time); }

// -1 means the outfit has no cut for this hair; 0 is a valid index.
int CaptainSkinModel::getCostumeHairIdx(int hairId) const {
    auto it = costumeHairMap.find(hairId);
    return it == costumeHairMap.end() ? -1 : it->second;
}

engine::Color CaptainColorModel::GetColor() const { return ZUtil::hexToColor(code); }

void CaptainStyleHairModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    gender = looseEnum(json, "gender", CaptainGender::Female);
}

std::string CaptainStyleHairModel::getAssetKey(const CaptainSkinModel* skin) const {
    if (!skin) {
        foundation::Log::i("스킨 없음");
        return asset_key;
    }
    int idx = skin->getCostumeHairIdx(id);
    // A style without a picture name has nothing to swap for the outfit's cut (replacing an empty text would never
    // end), so it keeps its own atlas.
    if (idx < 0 || img_key.empty()) return asset_key;
    // With asset_key "hair/h01", img_key "h01" and index 2 the result is
    // "hair/costume_hair/h01_2".
    std::string out = asset_key, with = "costume_hair/" + img_key + "_" + std::to_string(idx);
    // The inserted text contains img_key itself, so the search resumes behind it; otherwise it
    // would find its own insertion forever.
    for (size_t at = out.find(img_key); at != std::string::npos; at = out.find(img_key, at + with.size()))
        out.replace(at, img_key.size(), with);
    return out;
}

void CaptainStyleEyeModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    gender = looseEnum(json, "gender", CaptainGender::Female);
}

void CaptainPromoteBattleModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    monsterList = captainIntList(GetJsonText(json, "monster_list").value_or(""));
}

void CaptainAwakenBattleGradeModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    gradeType = looseEnum(json, "grade_type", GradeType::Clear);
}

void CaptainAwakenBattleStageModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    gradeIdMap.clear();
    // Grades 1 to 3 always get an entry, 0 when the row has no such column.
    for (int g = 1; g <= 3; ++g) gradeIdMap[g] = GetJsonInt(json, "grade_id_" + std::to_string(g), 0);
    auto monsters = GetJsonText(json, "monster_list").value_or("");
    monsterList = captainIntList(monsters);
    // Must follow Bean::setdata, since it overwrites the boss and monster columns read there. It
    // tests the raw text, not the parsed list.
    if (monsters.empty()) {
        foundation::Log::w("----------monsterData is null. dummy data set : 24 61 62 63 64");
        boss_level = 10000;
        boss_id = 24;
        boss_awaken = 5;
        monster_awaken = 5;
        monster_level = 10000;
        monsterList = {61, 62, 63, 64};
    }
}

// Gives 0 for a grade outside 1 to 3, and for any grade before setdata has run.
int CaptainAwakenBattleStageModel::GetGradeModelId(int grade) const {
    auto it = gradeIdMap.find(grade);
    return grade >= 1 && grade <= 3 && it != gradeIdMap.end() ? it->second : 0;
}

// Unlike the loose reads above, these two enums are given no fallback value.
void CaptainTraitModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    baseGroup = strictEnum<BaseGroup>(json, "base_group");
    targetBase = strictEnum<TargetBase>(json, "target_base");
}

}  // namespace features
