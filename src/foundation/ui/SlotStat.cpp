/*
 * Fills a two-text line, a name and a value, for many kinds of bonus. The builders differ in how
 * they find the name, how they scale the number and whether they change the line's visibility, and
 * they all end in set. Figures that this code does not compute come from callbacks in one shared
 * Sources object, read at the moment a line is built. A separate holder groups the ten stat lines
 * of a hero and pairs them with their stat types.
 */
#include "foundation/ui/SlotStat.h"

#include <fmt/format.h>

#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

using foundation::CommonEnumUtil;
using foundation::Locale;
using foundation::StatType;

namespace {

/// The attack sources whose texts fall back to the texts of their own contents.
struct AtkDefault {
    // Counts from zero while the locale keys count from one, so index 22 goes with
    // HERO.STAT_ATK_23.
    int idx;
    const char* key;
    const char* defaultKey;
    const char* defaultText;
};
constexpr AtkDefault kAtkDefaults[] = {
    {22, "HERO.STAT_ATK_23", "COLOR_SKIN.STAT_ATK_TOTAL", "炫彩皮肤加成"},
    {23, "HERO.STAT_ATK_24", "FARM.DRESSUP_HOLD_EFFECT", "天空秘境装扮持有效果"},
    {24, "HERO.STAT_ATK_25", "UNIVERSAL_COLLECTION.HOLD_EFFECT", "万象收藏馆持有效果"},
    {25, "HERO.STAT_ATK_26", "ABYSS_DUCK_HOLD_EFFECT", "深渊契灵台加成效果"},
    {26, "HERO.STAT_ATK_27", "ISLANDS.CONCENTRATE_COLLECT_HOLD_EFFECT", "碧屿印记收集加成效果"},
    {27, "HERO.STAT_ATK_28", "ISLANDS.PVE_STAGE_ATK_HOLD_EFFECT", "dado占岛加成"},
};

/// A flat amount in short form, or a multiplier as a percent text.
std::string sourceValue(bool flat, const BBNumber& value) {
    // Flat amounts are printed as they are. A multiplier is a fraction: 0.25 becomes 25 before it
    // goes into the percent text.
    if (flat) return value.toSimpleString(0, 2);
    return Locale::getValue("COMMON.PERCENT", (value * BBNumber(100)).toSimpleString(0, 2));
}

}  // namespace

// One instance serves every slot, created on first use, so a callback set here changes all lines
// built afterwards.
SlotStat::Sources& SlotStat::sources() {
    static Sources s;
    return s;
}

// Writes the texts only and leaves the object's active state alone; builders that must show the
// line do so themselves.
void SlotStat::set(const std::string& name, const std::string& value) {
    _nameText->setText(name);
    _valueText->setText(value);
}

// Clears and hides the line for a None stat. True tells the caller to stop, since going on would
// show the line again.
bool SlotStat::hideWhenNone(StatType statType) {
    if (statType != StatType::None) return false;
    set("", "");
    gameObject().setActive(false);
    return true;
}

void SlotStat::buildStat(StatType statType, const BBNumber& value) {
    if (hideWhenNone(statType)) return;
    // Shows the line again in case an earlier build with None hid it.
    gameObject().setActive(true);
    set(CommonEnumUtil::getStatTypeLocaleShort(statType), CommonEnumUtil::getStatStr(statType, value));
}

void SlotStat::BuildCrestStatStr(StatType statType, const BBNumber& value) {
    if (hideWhenNone(statType)) return;
    gameObject().setActive(true);
    set(CommonEnumUtil::getStatTypeLocaleShort(statType), CommonEnumUtil::GetCrestStatStr(statType, value));
}

void SlotStat::buildStatStr(StatType statType, const std::string& valueStr) {
    gameObject().setActive(true);
    // A line of no stat stays shown for texts of the caller's own.
    if (statType == StatType::None) {
        set("", "");
        return;
    }
    set(CommonEnumUtil::getStatTypeLocaleShort(statType), valueStr);
}

// The value is already in percent units, so it is not multiplied by 100; the plus sign is added
// whatever the value is.
void SlotStat::buildStatPercent(StatType statType, const BBNumber& value) {
    if (hideWhenNone(statType)) return;
    gameObject().setActive(true);
    set(CommonEnumUtil::getStatTypeLocaleShort(statType), "+" + value.toSimpleString(0, 2) + "%");
}

// Index 22 asks for HERO.STAT_ATK_23, then COLOR_SKIN.STAT_ATK_TOTAL, then the built-in text. An
// index outside the table, such as 4, asks for HERO.STAT_ATK_5 with no fallback.
std::string SlotStat::atkStatName(int idx) {
    for (const auto& d : kAtkDefaults)
        if (d.idx == idx) return Locale::get(d.key, Locale::get(d.defaultKey, std::string_view(d.defaultText)));
    return Locale::get(fmt::format("HERO.STAT_ATK_{}", idx + 1));
}

// Indexes 0 to 2 are flat amounts and later ones are multipliers. The line is not activated here.
void SlotStat::BuildAtkStat(int idx, const BBNumber& value) { set(atkStatName(idx), sourceValue(idx <= 2, value)); }

// Only index 0 is a flat amount here, unlike the three of BuildAtkStat.
void SlotStat::BuildCorvaneAtkStat(int idx, const BBNumber& value) {
    set(Locale::get(fmt::format("HERO.CORVANE_STAT_ATK_{}", idx + 1)), sourceValue(idx == 0, value));
}

void SlotStat::BuildPartyEnhance(int partyType) {
    auto& src = sources();
    // Either callback may be unset; the line then shows zero or an empty name instead of calling
    // an empty function.
    BBNumber value = src.partyEnhanceValue ? src.partyEnhanceValue(partyType) : BBNumber(0);
    set(src.partyEnhanceName ? src.partyEnhanceName(partyType) : std::string(), value.toSimpleStringPercent(0, 2));
}

void SlotStat::BuildMainStageBuff(bool isEnchant, foundation::Role role) {
    auto& src = sources();
    if (isEnchant) {
        // The buff is shown as a total including the base: an enchant of 0.2 gives (1 + 0.2) * 100
        // = 120, and no callback gives 100.
        BBNumber enchant = src.enchantStat ? src.enchantStat(role) : BBNumber(0);
        set(Locale::get("STAT.MAINSTAGE_ENCHANT_BUFF"),
            ((BBNumber(1) + enchant) * BBNumber(100)).toSimpleStringPercent(0, 2));
        return;
    }
    // Follows the same base-included rule in float, so 0.15 gives about 115.
    float atk = src.accountAtkBuff ? src.accountAtkBuff() : 0.f;
    set(Locale::get("STAT.MAINSTAGE_ACCOUNT_BUFF"), foundation::ZUtil::commaNotationPercent((atk + 1) * 100, 2));
}

void SlotStat::BuildFeatureType(foundation::FeatureType featureType, const BBNumber& value) {
    gameObject().setActive(true);
    set(CommonEnumUtil::getFeatureTypeName(featureType),
        CommonEnumUtil::getFeatureTypeValueStr(featureType, value, false));
}

void SlotStat::BuildRuneValue(const std::string& effectName, float percentValue) {
    gameObject().setActive(true);
    set(effectName, foundation::ZUtil::generalNumberPercent(percentValue));
}

void SlotStat::BuildRuneValueFixed(const std::string& effectName, float fixedValue) {
    gameObject().setActive(true);
    set(effectName, foundation::ZUtil::generalNumber(fixedValue));
}

// The whole sentence goes into the name text, and the value is blanked so that a reused line keeps
// no old number.
void SlotStat::BuildRuneValueFullLine(const std::string& line) {
    gameObject().setActive(true);
    set(line, "");
}

// Each reference is given the owner and its own field name as text, so renaming a field means
// changing its string as well.
HeroStatSlots::HeroStatSlots(const engine::Component* owner)
    : _atkSlot{owner, "_atkSlot"},
      _hpSlot{owner, "_hpSlot"},
      _defSlot{owner, "_defSlot"},
      _penetrationSlot{owner, "_penetrationSlot"},
      _atkSpeedSlot{owner, "_atkSpeedSlot"},
      _threatSlot{owner, "_threatSlot"},
      _critProbSlot{owner, "_critProbSlot"},
      _critMagSlot{owner, "_critMagSlot"},
      _critResSlot{owner, "_critResSlot"},
      _skillProbSlot{owner, "_skillProbSlot"} {}

// Builds a new list on each call, in display-independent fixed order. The pointers are not owned
// and stay usable only while the slots exist.
std::vector<std::pair<foundation::StatType, SlotStat*>> HeroStatSlots::byStat() const {
    using foundation::StatType;
    return {{StatType::Atk, &*_atkSlot},           {StatType::MaxHp, &*_hpSlot},
            {StatType::Def, &*_defSlot},           {StatType::Penetration, &*_penetrationSlot},
            {StatType::AtkSpd, &*_atkSpeedSlot},   {StatType::Threat, &*_threatSlot},
            {StatType::CritProb, &*_critProbSlot}, {StatType::CritMag, &*_critMagSlot},
            {StatType::CritRes, &*_critResSlot},   {StatType::SkillProb, &*_skillProbSlot}};
}
