// The captain's presentation lookups: text keys, sprites, and the "new" marks of the customisation.
#include <algorithm>

#include "features/captain/data/CaptainDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Locale;
using foundation::SpriteKey;

namespace {

// The prefix must bring its own trailing underscore, because the id is appended as plain digits:
// "TEMPLE.TRIAL_" with 3 looks up "TEMPLE.TRIAL_3". The id is not checked against a table first.
std::string keyed(const char* prefix, int id) { return Locale::get(std::string(prefix) + std::to_string(id)); }

bool contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// A flag that was never saved reads as false, so an item counts as new until it is marked. The key
// has to be built exactly as SetCaptainCustomizeRedDotView builds it, or marks would never clear.
bool browsed(const char* prefix, int id) { return foundation::CSave::GetBool(prefix + std::to_string(id), false); }

}  // namespace

std::string CaptainDataSet::GradeEffectTitle(int grade) { return keyed("CAPTAIN.GRADE_EFFECT_", grade); }
std::string CaptainDataSet::GradeEffectDesc(int grade) { return keyed("CAPTAIN.GRADE_EFFECT_DESC_", grade); }
std::string CaptainDataSet::PromoteBattleTitle(int grade) { return keyed("TEMPLE.TRIAL_", grade); }
std::string CaptainDataSet::GetCaptainAwakenBattleGradeDesc(int modelId) {
    return keyed("CAPTAIN.AWAKEN_BATTLE_GRADE_", modelId);
}
std::string CaptainDataSet::GetTraitTierStr(int tier) { return keyed("CAPTAIN.TRAIT_TIER_", tier); }
std::string CaptainDataSet::GetTraitName(int traitId) { return keyed("CAPTAIN.TRAIT_EFFECT_TITLE_", traitId); }

// The text key depends on the trait alone; the level only picks the row whose three values fill
// the text, in order.
std::string CaptainDataSet::GetTraitEffect(int traitId, int level) {
    auto row = GetTraitLevelModel(traitId, level);
    if (!row) return {};
    return Locale::getValue("CAPTAIN.TRAIT_EFFECT_DESC_" + std::to_string(traitId),
                            std::vector<std::string>{row->locale_value_1, row->locale_value_2, row->locale_value_3});
}

std::string CaptainDataSet::GetEquipName(int equipModelId) { return keyed("CAPTAIN.EQUIPMENT_", equipModelId); }

std::string CaptainDataSet::GetEquipEffectText(int effectId, int level) {
    auto row = GetEquipEffectModel(effectId, level);
    if (!row) return {};
    // The value is stored as a fraction, so 0.125 is formatted as 12.5.
    return Locale::getValue("CAPTAIN.EQUIPMENT_EFFECT_" + std::to_string(effectId),
                            foundation::ZUtil::commaNotation(row->value * 100.0f, 2));
}

std::string CaptainDataSet::GetCaptainSkinName(int skinId) { return keyed("CAPTAIN.SKIN_NAME_", skinId); }
std::string CaptainDataSet::GetCaptainSkinDesc(int skinId) { return keyed("CAPTAIN.SKIN_DESC_", skinId); }

std::string CaptainDataSet::GetCaptainSkinEffectStr(int skinEffectId) {
    auto row = GetSkinEffectModel(skinEffectId);
    if (!row) return {};
    // A feature value is a multiplier that includes the base 1, which is taken off to leave the
    // gain: 1.25 becomes 0.25 and shows as 25. Without a feature type, effect_value is already the
    // bare fraction.
    BBNumber amount =
        row->featureType != foundation::FeatureType::NONE ? row->featureValue - BBNumber(1) : row->effect_value;
    // Up to two decimals, below a thousand as with unit letters: an effect of 12.5% reads 12.5.
    return Locale::getValue(row->locale_key, (amount * BBNumber(100)).toSimpleString(0, 2));
}

std::string CaptainDataSet::GetCaptainSkinEffectListStr(const std::vector<int>* effectList) {
    if (!effectList || effectList->empty()) return "-";
    std::string out;
    for (size_t i = 0; i < effectList->size(); ++i) {
        // The break goes before every entry but the first, so the text has no trailing newline. An
        // id without a row adds an empty string and leaves a blank line.
        if (i) out += "\n";
        out += GetCaptainSkinEffectStr((*effectList)[i]);
    }
    return out;
}

SpriteKey CaptainDataSet::GradeEffectIcon(int grade) {
    static const char* names[] = {"icon_status_1_1", "icon_status_7_1", "icon_status_5_1", "icon_status_10_1"};
    // Grades 2 to 5 map to indexes 0 to 3, so grade 5 takes "icon_status_10_1". The check keeps
    // the index inside the array; any other grade gets an empty key.
    if (grade < 2 || grade > 5) return {};
    return {AtlasName::SKILL_ICON, names[grade - 2]};
}

SpriteKey CaptainDataSet::GetTraitIcon(int traitId) {
    return {AtlasName::CAPTAIN_TRAIT, "Img_trait_" + std::to_string(traitId)};
}

SpriteKey CaptainDataSet::GetEquipIcon(int equipModelId) {
    auto row = GetEquipmentModel(equipModelId);
    if (!row) return {};
    // The sprite is named by part and attribute numbers, not by the piece's id, so pieces that
    // share both share an icon. Renumbering either enum changes which sprite is asked for.
    return {AtlasName::EQUIP_ICON, "captainequip_" + std::to_string(static_cast<int>(row->equipPart)) + "_" +
                                       std::to_string(static_cast<int>(row->attribute))};
}

SpriteKey CaptainDataSet::GetCaptainSkinIcon(int skinId) {
    return {AtlasName::CAPTAIN_SKIN, "captain_thum_" + std::to_string(skinId)};
}

int CaptainDataSet::GetTraitTierUIType(int tier) {
    if (tier >= 1 && tier <= 3) return 1;
    if (tier == 4 || tier == 5) return 2;
    return 0;
}

bool CaptainDataSet::GetCaptainCustomizeRedDotView(const CaptainColorModel* color, const CaptainStyleHairModel* hair,
                                                   const CaptainStyleEyeModel* eye) {
    // Only the first non-null argument, in the order colour, hair, eye, decides the answer. Base
    // items never count as new, whether browsed or not.
    if (color)
        return !contains(CAPTAIN_BASE_COLOR_LIST, color->color_id) &&
               !browsed(CAPTAIN_COLOR_BROWSE_KEY, color->color_id);
    if (hair) return !contains(CAPTAIN_BASE_HAIR_STYLE_LIST, hair->id) && !browsed(CAPTAIN_HAIR_BROWSE_KEY, hair->id);
    if (eye) return !contains(CAPTAIN_BASE_EYE_STYLE_LIST, eye->id) && !browsed(CAPTAIN_EYE_BROWSE_KEY, eye->id);
    return false;
}

void CaptainDataSet::SetCaptainCustomizeRedDotView(const CaptainColorModel* color, const CaptainStyleHairModel* hair,
                                                   const CaptainStyleEyeModel* eye) {
    // Uses the same order of precedence as GetCaptainCustomizeRedDotView, so passing the same
    // arguments to both clears the mark that was shown. One call marks one item at most.
    if (color)
        foundation::CSave::SetBool(CAPTAIN_COLOR_BROWSE_KEY + std::to_string(color->color_id), true);
    else if (hair)
        foundation::CSave::SetBool(CAPTAIN_HAIR_BROWSE_KEY + std::to_string(hair->id), true);
    else if (eye)
        foundation::CSave::SetBool(CAPTAIN_EYE_BROWSE_KEY + std::to_string(eye->id), true);
}

bool CaptainDataSet::isExistCustomizeRedDot(CaptainGender gender) {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (!captain) return false;
    // Colours are not tested for gender, so one unseen colour raises the mark whichever gender is
    // asked about.
    for (int id : captain->colorList)
        if (!contains(CAPTAIN_BASE_COLOR_LIST, id) && !browsed(CAPTAIN_COLOR_BROWSE_KEY, id)) return true;
    for (int id : captain->hairList) {
        if (contains(CAPTAIN_BASE_HAIR_STYLE_LIST, id) || browsed(CAPTAIN_HAIR_BROWSE_KEY, id)) continue;
        auto row = getHairStyleModel(id);
        // NONE accepts any unseen style, even one without a row. For a given gender the row must
        // exist and match, so an unknown id cannot raise the mark.
        if (gender == CaptainGender::NONE || (row && row->gender == gender)) return true;
    }
    for (int id : captain->eyeList) {
        if (contains(CAPTAIN_BASE_EYE_STYLE_LIST, id) || browsed(CAPTAIN_EYE_BROWSE_KEY, id)) continue;
        auto row = getEyeStyleModel(id);
        if (gender == CaptainGender::NONE || (row && row->gender == gender)) return true;
    }
    return false;
}

}  // namespace features
