/*
 * Answers questions about a battle record from its own fields: which family its unit type belongs
 * to, what a base stat is worth, which hero row stands behind it and how a stat's breakdown reads
 * as text. None of these methods changes the record, so the stored stats stay as they were filled
 * in.
 */
#include "features/battle/battle/records/CombatUnitInfo.h"

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/heroes/data/HeroDataSet.h"

namespace features {

// Enemy heroes count too, so this does not tell the sides apart; isPlayerParty does.
bool CombatUnitInfo::isHero() const {
    switch (m_unitType) {
        case CombatUnitType::hero:
        case CombatUnitType::enemy_souldungeon:
        case CombatUnitType::enemy_hero:
        case CombatUnitType::enemy_promote:
            return true;
        default:
            return false;
    }
}

bool CombatUnitInfo::isCaptain() const {
    return m_unitType == CombatUnitType::player_captain || m_unitType == CombatUnitType::enemy_captain;
}

bool CombatUnitInfo::isBossMonster() const {
    switch (m_unitType) {
        case CombatUnitType::boss:
        case CombatUnitType::wasteland_boss:
        case CombatUnitType::event_boss:
        case CombatUnitType::guildraid_boss:
        case CombatUnitType::guildraid_cash_boss:
        case CombatUnitType::farm_boss:
        case CombatUnitType::tower_infinite_boss:
        case CombatUnitType::pet_dungeon_boss:
        case CombatUnitType::gvg_boss:
            return true;
        default:
            return false;
    }
}

BBNumber CombatUnitInfo::GetBaseStat(foundation::StatType type) const {
    auto it = m_baseStat.find(type);
    if (it == m_baseStat.end()) return BBNumber::Zero;
    // The cut is a fraction taken off on reading, for defence alone: at 0.25 a stored 1000 reads
    // as 750, while the map keeps 1000.
    if (type == foundation::StatType::Def && abyssBossArmorMaxCutRate > 0)
        return it->second * BBNumber(1.0f - abyssBossArmorMaxCutRate);
    return it->second;
}

engine::Ref<HeroModel> CombatUnitInfo::GetCombatHeroModel() const {
    return useIslandsBattleStat ? IslandsDataSet::GetHeroModel(m_unitModelId)
                                : HeroDataSet::getHeroModel(m_unitModelId);
}

// A stat whose list exists but is empty gives a lone line break in both forms, unlike an absent
// stat.
std::string CombatUnitInfo::GetTestDataToString(foundation::StatType type, bool showDetail) const {
    std::string out;
    auto it = testStatDataDict.find(type);
    if (it == testStatDataDict.end()) return out;
    if (showDetail) {
        for (auto& [label, text] : it->second) out += label + " : " + text + "\n";
        return out + "\n";
    }
    for (size_t i = 0; i < it->second.size(); ++i) out += (i ? " / " : "") + it->second[i].first;
    return out + "\n";
}

}  // namespace features
