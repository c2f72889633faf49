#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Dict.h"
#include "features/battle/data/BattleEnums.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace features {

class CombatUnit;
class CombatAttackInfo;

/// One entry of an effect description, the short texts through which traits, familiars, grade effects and group
/// effects reach the battle: "Aura|StatType:Atk Value:0.1 TargetKey:CasterSelf,ToggleEffect|immuneStun:true". The
/// raw kinds (party effects and kit-specific entries) keep every field as text; the typed kinds are subclasses.
class CombatEffectData : public std::enable_shared_from_this<CombatEffectData> {
public:
    CombatEffectData(std::string orgData, CombatEffectType type);
    virtual ~CombatEffectData() = default;

    std::string orgData;
    CombatEffectType dataType = CombatEffectType::None;
    /// Raw or typed field values by key, in the order written.
    engine::Dict<std::string, std::string> dataDict;

    /// Every entry of a description, in order; unknown kinds are skipped. An empty text warns and gives nothing; a
    /// malformed entry is a GameError.
    static std::vector<std::shared_ptr<CombatEffectData>> MakeCombatEffectData(std::string_view data);
    /// A captain trait's description with the level's values put into "{v1}" to "{v3}".
    static std::vector<std::shared_ptr<CombatEffectData>> MakeCaptainTraitEffectData(int traitId, std::string_view data,
                                                                                     int level, const std::string& v1,
                                                                                     const std::string& v2,
                                                                                     const std::string& v3);
    static CombatEffectType GetDataType(std::string_view word);
    /// One entry of a kind from its field list.
    static std::shared_ptr<CombatEffectData> Make(CombatEffectType type, std::string_view fields);
    /// A fresh copy parsed from the same text, with its own counters.
    std::shared_ptr<CombatEffectData> Reparse() const { return Make(dataType, orgData); }

    bool HasKey(const std::string& key) const { return dataDict.find(key) != nullptr; }
    int GetIntValue(const std::string& key) const;
    float GetFloatValue(const std::string& key) const;
    CondType GetCondType() const;
    virtual CheckTrigger GetCheckTrigger() const;

    /// Applies this entry to one unit of a group, the unit being its own caster.
    void ApplyCombatEffect(class CombatGroup& group, CombatUnit& target);

protected:
    /// Splits the field list at blanks into key and value; a field without ":" is a GameError unless `lenient`.
    static std::vector<std::pair<std::string, std::string>> fieldsOf(std::string_view text, bool lenient);
    void store(const std::string& key, const std::string& value);
};

/// A flat stat bonus read by the stat assembly of traits and concentrate stars.
class CombatEffectPassiveStat : public CombatEffectData {
public:
    explicit CombatEffectPassiveStat(std::string_view fields);
    foundation::StatType statType = foundation::StatType::None;
    float statValue = 0;
    std::string targetKey = "CasterSelf";
};

/// An aura; its keys are kept converted in `dataDict` and the aura applies the defaults.
class CombatEffectAura : public CombatEffectData {
public:
    explicit CombatEffectAura(std::string_view fields);
};

/// Buffs by id, applied on a trigger of the owner.
class CombatEffectBdc : public CombatEffectData {
public:
    explicit CombatEffectBdc(std::string_view fields);
    std::vector<int> bdcEntry;
    int execCount = 1;
    float prob = 1;
    CheckTrigger trigger = CheckTrigger::None;
    CondType condType = CondType::NoCond;
    std::string targetKey;
    int maxCount = -1;
    int curCallCount = 0;
    CheckTrigger GetCheckTrigger() const override { return trigger; }
    /// One firing: chance, limit, a random pick of `execCount` ids, each on the receivers that pass the condition.
    void ProcCombatEffectBdc(CombatUnit& owner);
};

/// One skill effect, run on a trigger of the owner.
class CombatEffectSkillEffect : public CombatEffectData {
public:
    explicit CombatEffectSkillEffect(std::string_view fields);
    SkillEffectType effectType = SkillEffectType::None;
    CheckTrigger trigger = CheckTrigger::None;
    float value = 0;
    std::string targetKey = "NONE";
    CondType condType = CondType::NoCond;
    float prob = 1;
    int maxCount = -1;
    int curCallCount = 0;
    CheckTrigger GetCheckTrigger() const override { return trigger; }
    /// One firing: one run of the effect for every unit of the target list that passes the condition.
    void ProcCombatEffectSkillEffect(CombatUnit& owner);
};

/// Switches and values set on a unit at once.
class CombatEffectToggleEffect : public CombatEffectData {
public:
    explicit CombatEffectToggleEffect(std::string_view fields);
    engine::Dict<std::string, bool> toggleBooleanDict;
    engine::Dict<std::string, float> toggleFloatDict;
    void ApplyToggleEffect(CombatUnit& unit) const;
    /// The switch names, in the order they are applied.
    static const std::vector<std::string>& toggleKeys();
};

/// An attack multiplier consulted at every blow.
class CombatEffectAtkAmp : public CombatEffectData {
public:
    explicit CombatEffectAtkAmp(std::string_view fields);
    CheckTrigger checkTrigger = CheckTrigger::None;
    BBNumber atkAmplifier = BBNumber(1);
    std::string targetKey = "Target";
    CondType condType = CondType::NoCond;
    float prob = 1;
    BBNumber DoAtkAmplify(const CombatAttackInfo& info, CombatUnit& attacker, CombatUnit& target) const;
    static std::string FormatAtkAmpLogLabel(const BBNumber& amp);
};

/// Damage the unit holds back and releases at intervals.
class CombatEffectDeferredDmg : public CombatEffectData {
public:
    explicit CombatEffectDeferredDmg(std::string_view fields);
    float interval = -1;
    CondType condType = CondType::TargetIsMonster;
};

}  // namespace features
