#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "features/battle/data/BattleEnums.h"
#include "features/battle/data/SkillTables.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace features {

class CaptainCombatData;
class Hero;
struct HeroModel;

/// The named terms a base stat is made of. Each formula reads the terms it lists and leaves the others alone, so a
/// caller fills what it has and the rest stay at their neutral value: fractions and flat values at zero, the level
/// factor at one. `revealBonusStat` is the account-wide reveal share (the level term of attack and health).
struct StatTerms {
    BBNumber baseStat = BBNumber::Zero, revealBaseStat = BBNumber::Zero, levelBonus = BBNumber::One;
    BBNumber gradeBonus = BBNumber::Zero, awakeBonus = BBNumber::Zero, passiveBonus = BBNumber::Zero;
    BBNumber equipStat = BBNumber::Zero, crestStat = BBNumber::Zero, equipOwnBonus = BBNumber::Zero;
    BBNumber gradeCarryBonus = BBNumber::Zero, awakeCarryBonus = BBNumber::Zero, familiarCarryBonus = BBNumber::Zero;
    BBNumber captainGradeBonus = BBNumber::Zero, captainEquipOwnBonus = BBNumber::Zero;
    BBNumber captainEquipWearBonus = BBNumber::Zero, captainCostumeCarryBonus = BBNumber::Zero;
    BBNumber captainSkinColorBonus = BBNumber::Zero, equipCollectionBonus = BBNumber::Zero;
    BBNumber revealBonusStat = BBNumber::Zero, relicBonus = BBNumber::Zero, relationBonus = BBNumber::Zero;
    BBNumber familiarTranscendBonus = BBNumber::Zero, heroSkinBonus = BBNumber::Zero;
    BBNumber tagEffectBonus = BBNumber::Zero, petEffectBonus = BBNumber::Zero;
    /// The resist form's captain equipment and hero equipment terms.
    BBNumber captainEquipmentsBonus = BBNumber::Zero, equipBonus = BBNumber::Zero;
};

/// Where a carried bonus comes from (the carrying effects' own kinds).
enum class CarrySource { grade = 0, awaken = 1, familiar = 2 };

/// The record in which a content hands one participant to the battle: who it is, how it looks, how strong it is
/// (its assembled base stats) and its skill. Several parts of the battle hold the same record.
struct CombatUnitInfo {
    int cellIdx = -1;
    std::string m_unitName = "NO_NAME";
    foundation::Role m_unitRole = foundation::Role::NONE;
    CombatUnitType m_unitType = CombatUnitType::none;
    foundation::Attribute m_unitAttribute = foundation::Attribute::NONE;
    int m_unitModelId = 0;
    int viewIdentifier = 0;
    int m_unitGrade = 1;
    int m_awake = 0;
    int m_captainGrade = 0;
    int m_level = 0;
    std::string m_prefabKey;
    std::string m_skeletonKey;
    std::string m_skinKey;
    int m_skinId = 0;
    float m_scale = 1;
    std::map<foundation::StatType, BBNumber> m_baseStat;
    float m_atkCooltime = 9999;
    engine::Ref<CombatSkillModel> m_combatSkillModel;
    /// The captain's assembled data, for captain units only: its figure wears the captain's skeleton and looks.
    std::shared_ptr<const CaptainCombatData> m_captainCombatData;
    BBNumber m_remainHp = BBNumber::Zero;
    float m_remainHpRatio = -1;
    float abyssBossArmorMaxCutRate = 0;
    int m_relicType = 0;
    bool useIslandsBattleStat = false;
    int islandsConcentrateLevel = 0;
    bool isIslandsNpc = false;
    bool isIslandsDying = false;
    /// The per-stat breakdown that the developer screen shows: each term's label and its text, in the order they
    /// were added.
    std::map<foundation::StatType, std::vector<std::pair<std::string, std::string>>> testStatDataDict;
    /// A developer switch: monsters and bosses strike with an attack of `Test_Atk_Value` while it is on.
    static inline bool TEST_ENEMY_ATK_TO_1 = false;
    static inline int Test_Atk_Value = 1;
    /// The last step of every monster's and boss's record: the developer switch's attack while it is on.
    void ApplyTestEnemyAtk() {
        if (TEST_ENEMY_ATK_TO_1) m_baseStat[foundation::StatType::Atk] = BBNumber(Test_Atk_Value);
    }

    bool isHero() const;
    bool isCaptain() const;
    bool isNormalMonster() const { return m_unitType == CombatUnitType::monster; }
    bool isBossMonster() const;
    bool isPlayerParty() const {
        return m_unitType == CombatUnitType::player_captain || m_unitType == CombatUnitType::hero;
    }
    bool isArenaEnemyParty() const {
        return m_unitType == CombatUnitType::enemy_captain || m_unitType == CombatUnitType::enemy_hero;
    }
    bool isMeleeUnit() const {
        return m_unitRole == foundation::Role::Tanker || m_unitRole == foundation::Role::MeleeDealer;
    }
    bool isRangeUnit() const {
        return m_unitRole == foundation::Role::RangeDealer || m_unitRole == foundation::Role::Supporter;
    }
    bool ShouldUsePlayerCombatData() const { return isPlayerParty() || useIslandsBattleStat; }
    /// Records are the same participant when their table id and figure identity agree; nothing else counts.
    bool Equals(const CombatUnitInfo* other) const {
        return other && other->m_unitModelId == m_unitModelId && other->viewIdentifier == viewIdentifier;
    }
    BBNumber GetBaseStat(foundation::StatType type) const;
    /// The hero row this record was made from: the islands form for islands units (which falls back to the plain
    /// row), else the plain row; none for an unknown id.
    engine::Ref<HeroModel> GetCombatHeroModel() const;

    // ---- base stat formulas ----
    // The record's islands flag and the game mode at the moment of the call choose the rule: the islands rule, the
    // arena (some account terms count for nothing and health is multiplied), the abyss (no level factor) or the
    // general one. Hero and captain screens call them too, so they show what the battle will use.
    static BBNumber CalcHeroLevelBonus(int level);
    BBNumber CalcBaseAtk(StatTerms t) const;
    BBNumber CalcBaseMaxHp(StatTerms t) const;
    BBNumber CalcBaseDef(StatTerms t) const;
    BBNumber CalcBasePen(StatTerms t) const;
    BBNumber CalcBaseAtkSpd(StatTerms t) const;
    BBNumber CalcBaseCritProb(StatTerms t) const;
    BBNumber CalcBaseCritMag(StatTerms t) const;
    BBNumber CalcBaseCritRes(StatTerms t) const;
    BBNumber CalcBaseSkillProb(StatTerms t) const;
    BBNumber CalcBaseThreat(StatTerms t) const;
    /// One resist: base, reveal, captain equipment (not for islands units), hero equipment and crests.
    BBNumber CalcBaseResist(const StatTerms& t) const;
    BBNumber CalcBaseBBCResist(const BBNumber& baseStat) const { return baseStat; }
    BBNumber CalcBaseBBCResist(const BBNumber& baseStat, const BBNumber& captainEquipmentsBonus) const {
        return baseStat + captainEquipmentsBonus;
    }
    /// Adds the five resists of a player's hero to the base stats, then its debuff and crowd-control resists.
    void CalcBaseResist(const Hero& hero);
    void CalcBaseBBCResist(const Hero& hero);

    // ---- bonus sources: the player's account, or the arena opponent's snapshot for its units ----
    static BBNumber GetCaptainEquipWearBonus(const CombatUnitInfo& info, foundation::StatType type);
    static BBNumber GetCaptainEquipOwnBonus(const CombatUnitInfo& info, foundation::StatType type);
    static float GetCarryBonus(const CombatUnitInfo* info, CarrySource carryType, foundation::StatType type);
    static BBNumber GetEquipCollectionBonusStat(const CombatUnitInfo& info, foundation::StatType type);
    static BBNumber GetHeroRevealLevelBonus(const CombatUnitInfo& info, foundation::StatType type);
    static BBNumber GetRelicStatBonus(const CombatUnitInfo& info, foundation::StatType type);
    /// The account-wide reveal share of a list of heroes; a hero whose reveal row is missing is skipped with a
    /// warning.
    static std::map<foundation::StatType, float> CalcHeroRevealStatBonus(const std::vector<engine::Ref<Hero>>& heroes);
    /// The stat breakdown of the developer screen. The formulas name their terms here, but nothing is recorded, so
    /// the breakdown stays empty unless a test screen fills `testStatDataDict` itself.
    void AddTestData(foundation::StatType, const std::string&, const BBNumber&, const BBNumber&) {}
    /// One stat's breakdown: with `showDetail` a "label : text" line a term and a blank line after, otherwise the
    /// labels joined by " / "; "" for a stat without terms.
    std::string GetTestDataToString(foundation::StatType type, bool showDetail) const;
};

using UnitInfoRef = std::shared_ptr<CombatUnitInfo>;

}  // namespace features
