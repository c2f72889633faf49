/*
 * Maps the game's enums to each other, to localized texts, to sprite names and to formatted
 * values. Most of it works on the number behind an enum: ranges are shifted by a fixed offset, and
 * the number is written into a locale key or sprite name, so renumbering an enum changes which
 * texts and icons are found. Value formatting scales the stored number by a switch on the type,
 * and getLocaleData joins a name with its value. The spriteExists hook is the one piece of outside
 * state the sprite functions consult.
 */
#include "foundation/core/CommonEnum.h"

#include <fmt/format.h>

#include "engine/core/Error.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace foundation {

namespace {

int n(auto v) { return static_cast<int>(v); }

// Walks the ring of the four attributes from Fire to Wind, which must be numbered 0 to 3 for the
// remainder to close it. From 3, step 1 gives 0 and step 3 gives 2, so getSuperior and getInferior
// undo each other, and getEqual, at step 2, undoes itself. Values outside the ring, Normal among
// them, give NONE.
Attribute cycle(Attribute a, int step) {
    int v = n(a);
    if (v < n(Attribute::Fire) || v > n(Attribute::Wind)) return Attribute::NONE;
    return static_cast<Attribute>((v + step) % 4);
}

// Without a hook the name is taken unchecked, and the hook must be tested before it is called. The
// fallback is returned without a check of its own.
SpriteKey sprite(const char* atlas, std::string name, const char* warning, std::string fallback) {
    if (!CommonEnumUtil::spriteExists || CommonEnumUtil::spriteExists(atlas, name)) return {atlas, std::move(name)};
    Log::w(warning);
    return {atlas, std::move(fallback)};
}

// The two number formats: getStatStr and GetCrestStatStr use dmg, getStatStrPercent and
// getFeatureTypeValueStr use simple.
std::string dmg(const BBNumber& v) { return v.toDmgString(0, 2); }
std::string simple(const BBNumber& v) { return v.toSimpleString(0, 2); }
// The big number the number 100 makes, as every percentage of the game multiplies by it: its significand is a hair
// above 1, and a value on half a percent rounds up with it.
const BBNumber hundred = BBNumber(100);

}  // namespace

Attribute CommonEnumUtil::getSuperior(Attribute a) { return cycle(a, 1); }
Attribute CommonEnumUtil::getEqual(Attribute a) { return cycle(a, 2); }
Attribute CommonEnumUtil::getInferior(Attribute a) { return cycle(a, 3); }

// Attributes 0 to 4 land on stat types 16 to 20, so those five must stay in the order of the
// attributes.
StatType CommonEnumUtil::GetResistType(Attribute a) {
    int v = n(a);
    return v >= 0 && v <= 4 ? static_cast<StatType>(v + 16) : StatType::None;
}

// Attribute 2 gives 403; a value outside 0 to 4 gives -1.
int CommonEnumUtil::attributeToTarget(Attribute a) {
    int v = n(a);
    return v >= 0 && v <= 4 ? v + 401 : -1;
}

// Ban types 1 to 4 are attributes 0 to 3, and 5 to 8 are roles 0 to 3 in banTypeToRole.
// banTypeIcon tests the same two ranges, so all three change together.
Attribute CommonEnumUtil::banTypeToAttribute(BanType b) {
    int v = n(b);
    return v >= 1 && v <= 4 ? static_cast<Attribute>(v - 1) : Attribute::NONE;
}

Role CommonEnumUtil::banTypeToRole(BanType b) {
    int v = n(b);
    return v >= 5 && v <= 8 ? static_cast<Role>(v - 5) : Role::NONE;
}

// A type missing from the list silently counts as Add. getFeatureTypeValueStr has its own switch
// on the same enum, so a new multiplying feature needs an entry in both.
CalculateType CommonEnumUtil::getCalculateType(FeatureType f) {
    switch (f) {
        case FeatureType::IncMagiciteEarn:
        case FeatureType::IncMetalEarn:
        case FeatureType::IncEngineManaEarn:
        case FeatureType::DecEngineCost:
        case FeatureType::DecFacilityCost:
        case FeatureType::IncLaboratorySpeed:
        case FeatureType::IncTrainingSpeed:
        case FeatureType::DecLaboratoryCost:
        case FeatureType::DecTrainingCost:
        case FeatureType::IncStartStage:
        case FeatureType::DecEnchantCost:
        case FeatureType::DecTeamworkCreateTime:
            return CalculateType::Multiply;
        default:
            return CalculateType::Add;
    }
}

std::string CommonEnumUtil::getFeatureTypeName(FeatureType f) {
    return Locale::get(fmt::format("CORVANE.FACILITY_FEATURE_TYPE_{}", static_cast<int>(f)));
}

std::string CommonEnumUtil::getRoleName(Role r) { return Locale::get(fmt::format("COMMON.ROLE_{}", n(r))); }
std::string CommonEnumUtil::getRoleIcon(Role r) { return Locale::get(fmt::format("COMMON.ROLE_ICON_{}", n(r))); }
// The table is indexed by the role's number and must keep its order. Other roles give an empty
// text, where getRoleName would look up a key for any number.
std::string CommonEnumUtil::GetRoleStr(Role r) {
    static const char* keys[] = {"COMMON.TANKER", "COMMON.MELEEDEALER", "COMMON.RANGEDEALER", "COMMON.SUPPORTER"};
    int v = n(r);
    return v >= 0 && v <= 3 ? Locale::get(keys[v]) : "";
}
std::string CommonEnumUtil::GetRoleDesc(Role r) { return Locale::get(fmt::format("TARRANT.ROLE_POPUP_DESC_{}", n(r))); }
std::string CommonEnumUtil::getAttributeName(Attribute a) {
    return Locale::get(fmt::format("COMMON.ATTRIBUTE_{}", n(a)));
}
std::string CommonEnumUtil::getAttributeIcon(Attribute a) {
    return Locale::get(fmt::format("COMMON.ATTRIBUTE_ICON_{}", n(a)));
}
std::string CommonEnumUtil::GetAttributeStr(Attribute a) {
    static const char* keys[] = {"COMMON.FIRE", "COMMON.WATER", "COMMON.EARTH", "COMMON.WIND"};
    int v = n(a);
    if (v >= 0 && v <= 3) return Locale::get(keys[v]);
    // Normal lies outside the table of four and has its own key; anything else is empty text.
    return a == Attribute::Normal ? Locale::get("COMMON.NORMAL") : "";
}
std::string CommonEnumUtil::GetAttributeDesc(Attribute a) {
    static const char* keys[] = {"CAPTAIN.ATTRIBUTE_FIRE_DESC", "CAPTAIN.ATTRIBUTE_WATER_DESC",
                                 "CAPTAIN.ATTRIBUTE_EARTH_DESC", "CAPTAIN.ATTRIBUTE_WIND_DESC"};
    int v = n(a);
    if (v >= 0 && v <= 3) return Locale::get(keys[v]);
    if (a == Attribute::Normal) return Locale::get("CAPTAIN.ATTRIBUTE_DESC");
    // Unlike GetAttributeStr, an attribute without a text is an error here.
    engine::fail(fmt::format("no description for attribute {}", v));
}
std::string CommonEnumUtil::getStatTypeLocaleFull(StatType s) { return Locale::get(fmt::format("STAT.FULL_{}", n(s))); }
std::string CommonEnumUtil::getStatTypeLocaleShort(StatType s) {
    return Locale::get(fmt::format("STAT.SHORT_{}", n(s)));
}
std::string CommonEnumUtil::GetEquipPartName(EquipPart p) { return Locale::get(fmt::format("EQUIP.PART_{}", n(p))); }
std::string CommonEnumUtil::getFacilityStatTypeStr(StatType s) {
    return Locale::get(fmt::format("CORVANE.FACILITY_STAT_TYPE_{}", n(s)));
}

SpriteKey CommonEnumUtil::getAttributeSprite(Attribute a) {
    return sprite(AtlasName::BASE_POINT, fmt::format("icon_attribute_{}", n(a)),
                  "[CommonEnum] GetAttributeSprite sprite is null", "icon_attribute_1");
}
SpriteKey CommonEnumUtil::getCardFrameSprite(Attribute a) {
    return sprite(AtlasName::BASE_BILINEAR, fmt::format("card_frame_{}", n(a)),
                  "[CommonEnum] getCardFrameSprite sprite is null", "card_frame_1");
}
SpriteKey CommonEnumUtil::getRoleSprite(Role r) {
    return sprite(AtlasName::BASE_POINT, fmt::format("icon_role_{}", n(r)), "[CommonEnum] getRoleSprite sprite is null",
                  "icon_role_1");
}
// Some stats share an icon: the attack speed ratio shows number 5 and the three stage attack stats
// show number 1. Others use their own number.
SpriteKey CommonEnumUtil::getStatIcon(StatType s) {
    int number = n(s);
    if (s == StatType::AtkSpdRatio) number = 5;
    if (s == StatType::Atk_Stage || s == StatType::Atk_StageMonster || s == StatType::Atk_StageBoss) number = 1;
    return sprite(AtlasName::BASE_POINT, fmt::format("icon_status_{}", number),
                  "[CommonEnum] getStatIcon sprite is null. ", "icon_status_1");
}
SpriteKey CommonEnumUtil::getFeatureIcon(FeatureType f) {
    return sprite(AtlasName::BASE_POINT, fmt::format("icon_feature_type_{}", n(f)),
                  "[CommonEnum] getFeatureIcon sprite is null. ",
                  f == FeatureType::IncStageSkipProb ? "icon_status_10" : "icon_feature_type_100");
}
// Ban type 6 becomes role 1 and so "icon_role_1". A value outside 1 to 8 gives an empty key.
SpriteKey CommonEnumUtil::banTypeIcon(BanType b) {
    int v = n(b);
    if (v >= 1 && v <= 4) return getAttributeSprite(banTypeToAttribute(b));
    if (v >= 5 && v <= 8) return getRoleSprite(banTypeToRole(b));
    return {};
}

std::string CommonEnumUtil::getStatStr(StatType s, const BBNumber& value) {
    switch (s) {
        case StatType::CritProb:
        case StatType::CritMag:
        case StatType::CritRes:
        case StatType::SkillProb:
        case StatType::ResistDebuff:
        case StatType::ResistCC:
        case StatType::IncFamiliarAtkSpd:
        case StatType::IncFamiliarAtk:
            // These are stored as fractions: 0.25 is scaled to 25 and gets the percent sign.
            return dmg(value * hundred) + "%";
        case StatType::IncStageMaxHp:
        case StatType::IncStageAtk:
            // Stored as a multiplier, shown as the gain over one: 1.2 is scaled to 20.
            return dmg((value - BBNumber::One) * hundred) + "%";
        case StatType::ResistAll:
        case StatType::ResistFire:
        case StatType::ResistWater:
        case StatType::ResistEarth:
        case StatType::ResistWind:
            // Resistances are scaled like percentages but shown without the sign: 0.3 is scaled to
            // 30.
            return dmg(value * hundred);
        default:
            return dmg(value);
    }
}

// Differs from getStatStr in its number format and its list: resistances are not named here, so
// they fall to the default and are shown unscaled.
std::string CommonEnumUtil::getStatStrPercent(StatType s, const BBNumber& value) {
    switch (s) {
        case StatType::CritProb:
        case StatType::CritMag:
        case StatType::CritRes:
        case StatType::SkillProb:
        case StatType::IncFamiliarAtkSpd:
        case StatType::IncFamiliarAtk:
            return simple(value * hundred) + "%";
        case StatType::IncStageMaxHp:
        case StatType::IncStageAtk:
            return simple((value - BBNumber::One) * hundred) + "%";
        default:
            return simple(value);
    }
}

// For a crest, attack, health, defence and penetration are fractions too: Atk of 0.1 is scaled to
// 10 with a percent sign, where getStatStr would format the 0.1 itself.
std::string CommonEnumUtil::GetCrestStatStr(StatType s, const BBNumber& value) {
    switch (s) {
        case StatType::Atk:
        case StatType::MaxHp:
        case StatType::Def:
        case StatType::Penetration:
        case StatType::CritProb:
        case StatType::CritMag:
        case StatType::CritRes:
        case StatType::SkillProb:
            return dmg(value * hundred) + "%";
        case StatType::ResistFire:
        case StatType::ResistWater:
        case StatType::ResistEarth:
        case StatType::ResistWind:
            return dmg(value * hundred);
        default:
            return dmg(value);
    }
}

// Picks a form for the feature, turns its number into text, then adds sign and unit. With
// `isOnlyValue` both are left off, so a reduction then reads as a plain positive number.
std::string CommonEnumUtil::getFeatureTypeValueStr(FeatureType f, const BBNumber& value, bool isOnlyValue) {
    using F = FeatureType;
    // Each kind: how the stored value becomes the shown one, and the text that carries it.
    struct Form {
        BBNumber shown;
        const char* prefix;
        const char* key;  // null: the number alone after the prefix
    };
    auto form = [&]() -> Form {
        switch (f) {
            case F::FacilityMaxLevel:
                return {value, "", "COMMON.LEVEL"};
            case F::DecEngineCost:
            case F::DecFacilityCost:
            case F::DecLaboratoryCost:
            case F::DecTrainingCost:
            case F::DecEnchantCost:
            case F::DecTeamworkCreateTime:
                // A cost or time multiplier shown as the part saved: 0.8 is scaled to 20 behind a
                // "-".
                return {(BBNumber::One - value) * hundred, "-", "LABORATORY.PERCENT"};
            case F::IncLaboratorySpeed:
            case F::IncTrainingSpeed:
                // The stored value multiplies the time, so speed is its inverse: 0.8 gives 1 / 0.8
                // - 1 = 0.25, shown as a gain of 25.
                return {(BBNumber::One / value - BBNumber::One) * hundred, "+", "LABORATORY.PERCENT"};
            case F::IncMagiciteEarn:
            case F::IncMetalEarn:
            case F::IncEngineManaEarn:
                // An earning multiplier shown as the gain over one: 1.5 is scaled to 50.
                return {(value - BBNumber::One) * hundred, "+", "LABORATORY.PERCENT"};
            case F::IncStartStage:
            case F::IncStageSkipProb:
            case F::IncMainPenetration:
            case F::IncMainAtkSpdRatio:
            case F::IncMainSkillProb:
            case F::IncPioneerMax:
            case F::IncPioneerSpeed:
            case F::IncMainCritMag:
            case F::IncTorchEffect:
                // Already a fraction to be added, so nothing is subtracted: 0.05 is scaled to 5.
                return {value * hundred, "+", "LABORATORY.PERCENT"};
            case F::IncMaterialEarn:
            case F::IncHonorCoinEarn:
            case F::IncSoulEarn:
            case F::IncTeamworkJoinGuildCoin:
            case F::IncAttendanceDia:
            case F::IncAttendanceCoin:
                return {value, "+", "LABORATORY.EA"};
            case F::KeepEngine:
                return {value, "", "ENGINE.GRADE"};
            case F::IncAlchemyRarity:
                return {value, "+", "LABORATORY.GRADE"};
            case F::IncAlchemyFreeRefreshCount:
                return {value, "+", "LABORATORY.TIMES"};
            case F::IncCorvaneDashTime:
                // Filled as the seconds' text like every other unit: the bare key would show the player its name.
                return {value, "+", "LABORATORY.SEC"};
            case F::IncIdleRewardBaseMaxTime:
                // Stored in seconds and shown in hours: 7200 gives 2.
                return {value / BBNumber(3600), "+", "LABORATORY.HOUR"};
            case F::DecOriginTarrant:
                return {value, "", "LABORATORY.PERSON"};
            default:
                return {value, "+", nullptr};
        }
    }();
    // The dash time alone goes through int and commaNotation; the rest use the simple format.
    std::string s =
        f == F::IncCorvaneDashTime ? ZUtil::commaNotation(static_cast<int>(form.shown)) : simple(form.shown);
    if (isOnlyValue) return s;
    // Must come before the lookup below, which needs a key.
    if (!form.key) return form.prefix + s;
    return form.prefix + Locale::getValue(form.key, {s});
}

// The stat wins when both types are given, and the feature is then ignored. With neither, both
// texts are empty.
std::pair<std::string, std::string> CommonEnumUtil::getLocaleData(StatType s, FeatureType f, const BBNumber& value) {
    if (s != StatType::None) return {getStatTypeLocaleFull(s), getStatStr(s, value)};
    if (f != FeatureType::NONE) return {getFeatureTypeName(f), getFeatureTypeValueStr(f, value, false)};
    return {"", ""};
}

// Goes through getLocaleData so that the choice between stat and feature is made in one place; the
// name is looked up and dropped.
std::string CommonEnumUtil::getLocaleDataValueOnly(StatType s, FeatureType f, const BBNumber& value) {
    return getLocaleData(s, f, value).second;
}

}  // namespace foundation
