#pragma once
#include <memory>
#include <utility>

#include "features/battle/battle/records/CombatUnitInfo.h"

namespace features {

/// A content boss's fight record from its table row: the first enemy cell, level 1, the row's figure and the base
/// columns that every such boss's row carries under the same names. The caller adds the name, the model, the
/// element and the columns its table names in its own way (attack, defence, health, penetration, skill chance).
template <class Row>
std::shared_ptr<CombatUnitInfo> LevelBossRecord(Row& row, CombatUnitType type) {
    using foundation::StatType;
    auto info = std::make_shared<CombatUnitInfo>();
    info->cellIdx = 0;
    info->m_level = 1;
    info->m_unitGrade = 1;
    info->m_unitRole = foundation::Role::MeleeDealer;
    info->m_unitType = type;
    info->viewIdentifier = row.monster_id;
    if (auto resource = row.GetResourceModel()) {
        info->m_prefabKey = resource->prefab_key;
        info->m_skeletonKey = resource->skeleton_key;
    }
    info->m_scale = 1;
    info->m_atkCooltime = row.atk_cooltime;
    auto& s = info->m_baseStat;
    s[StatType::Threat] = BBNumber::One;
    const std::pair<StatType, double> shared[] = {
        {StatType::AtkSpd, row.base_atkspd},
        {StatType::CritProb, row.base_crit_prob},
        {StatType::CritMag, row.base_crit_mag},
        {StatType::CritRes, row.base_crit_res},
    };
    for (auto& [stat, value] : shared) s[stat] = BBNumber(value);
    // A row without the resistance columns fights without resistances.
    if constexpr (requires { row.base_resist_all; }) {
        const std::pair<StatType, double> resists[] = {
            {StatType::ResistAll, row.base_resist_all},     {StatType::ResistFire, row.base_resist_fire},
            {StatType::ResistWater, row.base_resist_water}, {StatType::ResistEarth, row.base_resist_earth},
            {StatType::ResistWind, row.base_resist_wind},   {StatType::ResistDebuff, row.base_resist_debuff},
            {StatType::ResistCC, row.base_resist_cc},
        };
        for (auto& [stat, value] : resists) s[stat] = BBNumber(value);
    }
    return info;
}

}  // namespace features
