#pragma once
#include <map>
#include <memory>
#include <vector>

#include "features/captain/data/PlayerCaptain.h"

namespace features {

struct StatTerms;

/// The captain of one preset made ready for battle: the captain, the preset it fights with and the preset's traits,
/// the pieces the preset wears with their summed stats at the captain's grade, and the traits' passive stats. Every
/// input of the unit-stat formulas comes from here, stat by stat. It holds the beans it was given and is never
/// edited in place: a changed captain or preset gets a new object.
class CaptainCombatData {
public:
    CaptainCombatData(Ref<PlayerCaptain> captain, Ref<PlayerCaptainPreset> preset,
                      std::vector<Ref<PlayerCaptainTrait>> traits);
    /// The player's own captain in one of the player's presets (the first when that preset is missing).
    static std::shared_ptr<CaptainCombatData> ForPlayer(int presetId);

    Ref<PlayerCaptain> playerCaptain;
    Ref<PlayerCaptainPreset> playerPreset;

    void UpdateData();
    /// Rebuilds the worn list and its stats at the captain's current grade. Every captain unit made from this object
    /// runs it first, the one a stat asked without a unit makes too, so what it reports follows the captain's
    /// records as they are now.
    void UpdateEquipStat() const;
    void UpdateTrait();

    bool IsMountCaptainEquip(int equipmentId) const;
    std::vector<Ref<CaptainEquipment>> GetCaptainOwnEquipList() const;
    const std::vector<Ref<CaptainEquipment>>& GetCaptainWearEquipList() const { return _wearEquipList; }
    const std::vector<Ref<PlayerCaptainTrait>>& GetTraitList() const { return _captainTraitList; }
    BBNumber GetEquipStat(StatType type) const { return _equipStatDic.get(type, BBNumber::Zero); }
    BBNumber GetPassiveStat(StatType type) const { return _traitPassiveStatDic.get(type, BBNumber::Zero); }
    /// The piece the preset wears in a part, among the player's own captain's records; none for an empty slot.
    Ref<CaptainEquipment> GetMountCaptainEquip(EquipPart part) const;
    Ref<CaptainEquipment> GetCaptainEquip(int equipmentId) const;

    /// One stat of the captain; without a unit, a level-1 player-captain unit of this object asks.
    BBNumber CalcBaseAtk(int level, const CombatUnitInfo* unit) const;
    BBNumber CalcBaseMaxHp(int level, const CombatUnitInfo* unit) const;
    BBNumber CalcBaseDef(const CombatUnitInfo* unit) const;
    BBNumber CalcBasePen(const CombatUnitInfo* unit) const;
    BBNumber CalcBaseAtkSpd(const CombatUnitInfo* unit) const;
    BBNumber CalcBaseThreat(const CombatUnitInfo* unit) const;
    BBNumber CalcBaseCritProb(const CombatUnitInfo* unit) const;
    BBNumber CalcBaseCritMag(const CombatUnitInfo* unit) const;
    BBNumber CalcBaseCritRes(const CombatUnitInfo* unit) const;
    BBNumber CalcBaseSkillProb(const CombatUnitInfo* unit) const;
    BBNumber CalcBaseResist(StatType type, const CombatUnitInfo* unit) const;
    BBNumber CalcBaseBBCResist(StatType type, const CombatUnitInfo* unit) const;
    BBNumber GetStatValue(StatType type, const CombatUnitInfo* unit) const;
    /// The captain's own value of a stat, as the status popup lists it; zero for any stat it does not list.
    BBNumber GetPlayerCaptainStat(StatType type) const;
    /// The ten main stats of a level-1 captain with the ship's account-wide bonuses, as shown aboard.
    std::map<StatType, BBNumber> GetIndoorStatValue() const;

    /// The battle unit of this captain at a level (its grade and awakening being the captain's), or at a given grade
    /// and awakening (the promotion and awakening previews).
    std::shared_ptr<CombatUnitInfo> MakeUnitInfo(int level, CombatUnitType type);
    std::shared_ptr<CombatUnitInfo> MakeUnitInfo(int level, int grade, int awake, CombatUnitType type);

private:
    std::shared_ptr<CombatUnitInfo> defaultUnit() const;
    /// The unit a stat is for, or a level-1 player-captain unit of this object kept alive in `fallback`.
    const CombatUnitInfo& unitOrDefault(const CombatUnitInfo* unit, std::shared_ptr<CombatUnitInfo>& fallback) const;
    /// What owning every piece, or wearing the preset's pieces, lends the unit.
    BBNumber ownBonus(const CombatUnitInfo& unit, StatType stat) const;
    BBNumber wearBonus(const CombatUnitInfo& unit, StatType stat) const;
    /// The row's base with the unit's grade and awakening, the traits' passive share and the worn pieces' stat.
    StatTerms mainTerms(float base, StatType stat, const CombatUnitInfo& unit) const;
    /// The main terms and everything that a levelled stat (attack, health) adds: level, carried and account bonuses.
    StatTerms levelledTerms(float base, StatType stat, const CombatUnitInfo& unit, int level) const;

    mutable Dict<StatType, BBNumber> _equipStatDic;
    mutable std::vector<Ref<CaptainEquipment>> _wearEquipList;
    std::vector<Ref<PlayerCaptainTrait>> _captainTraitList;
    Dict<StatType, BBNumber> _traitPassiveStatDic;
};

}  // namespace features
