#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

/// One name-and-value line of a stat panel (hero, captain, gear, ship parts, runes): two labels and nothing else.
/// Each build writes both labels and decides whether the line shows; a line of no stat is empty.
class SlotStat : public engine::Component {
    COMPONENT(SlotStat)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _valueText);

    void buildStat(foundation::StatType statType, const BBNumber& value);
    void BuildCrestStatStr(foundation::StatType statType, const BBNumber& value);
    /// The value as the caller wrote it; shown even for no stat, with both labels empty.
    void buildStatStr(foundation::StatType statType, const std::string& valueStr);
    /// The value is a percentage already: 12.5 reads +12.5%.
    void buildStatPercent(foundation::StatType statType, const BBNumber& value);
    /// One source of a hero's attack: flat amounts for the first three, multipliers after.
    void BuildAtkStat(int idx, const BBNumber& value);
    void BuildCorvaneAtkStat(int idx, const BBNumber& value);
    /// The party-enhance line of a party type (the party's type number).
    void BuildPartyEnhance(int partyType);
    void BuildMainStageBuff(bool isEnchant, foundation::Role role);
    void BuildFeatureType(foundation::FeatureType featureType, const BBNumber& value);
    /// A rune's value as its plain number (seven significant digits), with "%" or without.
    void BuildRuneValue(const std::string& effectName, float percentValue);
    void BuildRuneValueFixed(const std::string& effectName, float fixedValue);
    void BuildRuneValueFullLine(const std::string& line);

    /// The name of an attack source's line (six of them fall back to texts of their contents).
    static std::string atkStatName(int idx);

    /// What the lines read from the features, set in their install(): a party type's enhance name and value (a
    /// percentage), the enchant stat of a role, and the attack of account buff 1 while it runs (0 when it does
    /// not). Unset, the name is empty and the values add nothing.
    struct Sources {
        std::function<std::string(int)> partyEnhanceName;
        std::function<BBNumber(int)> partyEnhanceValue;
        std::function<BBNumber(foundation::Role)> enchantStat;
        std::function<float()> accountAtkBuff;
    };
    static Sources& sources();

private:
    void set(const std::string& name, const std::string& value);
    /// Both labels empty and the line hidden; true when the stat is none.
    bool hideWhenNone(foundation::StatType statType);
};

/// The ten stat lines of a hero's stat panels, each bound to the slot of its name in the owner's layout
/// (`_atkSlot`, `_hpSlot` ... `_skillProbSlot`).
class HeroStatSlots {
public:
    explicit HeroStatSlots(const engine::Component* owner);
    /// Each line with the stat it shows, in the panel's order.
    std::vector<std::pair<foundation::StatType, SlotStat*>> byStat() const;

private:
    engine::View<SlotStat> _atkSlot, _hpSlot, _defSlot, _penetrationSlot, _atkSpeedSlot, _threatSlot, _critProbSlot,
        _critMagSlot, _critResSlot, _skillProbSlot;
};
