#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "features/battle/data/BattleEnums.h"
#include "features/battle/data/SkillTables.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace features {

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
    BBNumber m_remainHp = BBNumber::Zero;
    float m_remainHpRatio = -1;
    float abyssBossArmorMaxCutRate = 0;
    int m_relicType = 0;
    bool useIslandsBattleStat = false;
    int islandsConcentrateLevel = 0;
    bool isIslandsNpc = false;
    bool isIslandsDying = false;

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
    /// The stat breakdown of the developer screen; nothing is recorded, so it is always empty.
    void AddTestData(foundation::StatType, const std::string&, const BBNumber&, const BBNumber&) {}
    std::string GetTestDataToString(foundation::StatType, bool) const { return {}; }
};

using UnitInfoRef = std::shared_ptr<CombatUnitInfo>;

}  // namespace features
