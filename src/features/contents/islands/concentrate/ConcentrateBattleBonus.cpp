// What the island marks add in an islands battle: each star's stat effects reach the mark's owner, the whole side
// or the side's units of one element; a guard's single mark level spreads over its type's stars. The same star
// values give the totals the mark page shows.
#include <algorithm>
#include <cmath>
#include <limits>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/data/CombatEffectData.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/heroes/data/HeroTables.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Attribute;
using foundation::StatType;
using Rules = IslandsConcentrateRules;

namespace {

/// About zero: below a millionth of itself or eight times the smallest float there is (a subnormal one).
bool nearlyZero(float v) {
    // A value is never smaller than its own millionth, so the absolute floor decides: 0.001 stays,
    // while zero and a few of the smallest subnormals count as nothing.
    float a = std::fabs(v);
    return a < std::max(a * 1e-6f, std::numeric_limits<float>::denorm_min() * 8);
}

// An index below 1 is filed under stage 1, so a star with no usable stage still has a group and
// its values are not lost.
int stageKeyOf(int belongStageId) { return std::max(1, IslandsDataSet::GetConcentrateStageIndex(belongStageId)); }

/// The star's effect of that index is described: the second by `data_2`, the first by `data_1`, else by `data`.
bool hasEffect(const HeroConcentrateStarModel& star, int effectIndex) {
    // Any index other than 2 is treated as the first effect.
    if (effectIndex == 2) return !star.data_2.empty();
    return !star.data_1.empty() || !star.data.empty();
}

}  // namespace

// The keys keep the order of the effects that first name them: the stage lists, and so the order of the products,
// follow it.
engine::Dict<std::string, float> HeroConcentrateStarModel::GetStatBonusByTarget(int level, StatType stat) const {
    engine::Dict<std::string, float> out;
    // Turning None away here lets it stand for unreadable text further down: an aura whose
    // StatType does not parse becomes None and can then never equal the wanted stat.
    if (level <= 0 || stat == StatType::None) return out;
    for (auto& effect : MakeCombatEffectData(level)) {
        std::string key;
        float value = 0;
        if (auto* passive = dynamic_cast<CombatEffectPassiveStat*>(effect.get())) {
            if (passive->statType != stat) continue;
            key = passive->targetKey;
            value = passive->statValue;
        } else if (dynamic_cast<CombatEffectAura*>(effect.get())) {
            auto* type = effect->dataDict.find("StatType");
            if (!type || foundation::ZUtil::stringToEnum<StatType>(*type, StatType::None) != stat) continue;
            value = effect->HasKey("Value") ? effect->GetFloatValue("Value") : 0.f;
            // An aura that names no target leaves the key empty and is filed under CasterSelf
            // below.
            if (auto* target = effect->dataDict.find("TargetKey")) key = *target;
        } else {
            continue;
        }
        // Dropped before the map is touched, because indexing it would create the key and a
        // worthless entry would reach the stage list.
        if (nearlyZero(value)) continue;
        // Effects of one star on the same target add up: 0.05 and 0.03 for AllyAll become a single
        // 0.08. An empty key and CasterSelf share one sum.
        out[key.empty() ? "CasterSelf" : key] += value;
    }
    return out;
}

// Tells whether a target key covers the unit. It does not look at sides: AllyAll accepts whatever
// unit it is given, so the caller must pick source heroes from the unit's own side. A key not
// listed here matches nobody, and its effect is then left out of battle.
bool IslandsDataSet::MatchConcentrateTarget(const std::string& targetKey, int ownerHeroId, const CombatUnitInfo* unit) {
    if (!unit) return false;
    if (targetKey.empty() || targetKey == "CasterSelf") return unit->m_unitModelId == ownerHeroId;
    if (targetKey == "AllyAll") return true;
    if (targetKey == "AllyFire_All") return unit->m_unitAttribute == Attribute::Fire;
    if (targetKey == "AllyWater_All") return unit->m_unitAttribute == Attribute::Water;
    if (targetKey == "AllyEarth_All") return unit->m_unitAttribute == Attribute::Earth;
    if (targetKey == "AllyWind_All") return unit->m_unitAttribute == Attribute::Wind;
    return false;
}

// Files one star's values under its stage. Each target that matches adds its own entry, so a star
// giving 0.1 to CasterSelf and 0.2 to AllyAll leaves two values in the list for its owner, not one
// of 0.3. A null star or a level of 0 adds nothing.
void IslandsDataSet::CollectStarBonusByStage(std::map<int, std::vector<float>>* byStage,
                                             const HeroConcentrateStarModel* star, int level, StatType stat,
                                             int ownerHeroId, const CombatUnitInfo* unit) {
    if (!byStage || !star || level <= 0) return;
    int stageKey = stageKeyOf(star->belong_stage_id);
    for (auto& [key, value] : star->GetStatBonusByTarget(level, stat)) {
        // Without a unit the target test is skipped and every target's value is taken.
        if (unit && !MatchConcentrateTarget(key, ownerHeroId, unit)) continue;
        (*byStage)[stageKey].push_back(value);
    }
}

// Lists the heroes whose marks may reach the unit, without repeats and in queue order. A hero
// reads the attackers' queue and any other unit the defenders' queue.
std::vector<int> IslandsDataSet::CollectConcentrateSourceHeroIds(const CombatUnitInfo* unit) {
    std::vector<int> ids;
    if (!unit) return ids;
    auto add = [&](int id) {
        if (id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    bool isHero = unit->m_unitType == CombatUnitType::hero;
    for (auto& entry : isHero ? _battleAttackerQueue : _battleDefenderQueue)
        if (entry) add(entry->m_unitModelId);
    // With no usable attacker queued, the party of the current attack slot stands in for it.
    if (ids.empty() && isHero)
        for (int id : GetPartySlotHeroIds(CurrentBattleAttackSlot())) add(id);
    // The last resort is the unit alone, so that it still gets its own mark.
    if (ids.empty()) add(unit->m_unitModelId);
    return ids;
}

// Combines in two steps: each source hero's star values by stage into one number, then those
// numbers across the heroes. Only hero and enemy_promote units flagged for the islands battle
// stats get anything.
BBNumber IslandsDataSet::GetIslandsConcentrateBonus(const CombatUnitInfo* unit, StatType stat) {
    if (!unit || stat == StatType::None || !unit->useIslandsBattleStat) return BBNumber::Zero;
    if (unit->m_unitType != CombatUnitType::hero && unit->m_unitType != CombatUnitType::enemy_promote)
        return BBNumber::Zero;
    // An islands NPC takes its levels from the unit itself, so it must leave before the player
    // records are consulted.
    if (unit->isIslandsNpc) return GetNpcConcentrateBonus(unit, stat);
    std::vector<float> heroValues;
    for (int heroId : CollectConcentrateSourceHeroIds(unit)) {
        auto record = GetConcentrateHero(heroId);
        // A hero without a record or with no opened stage adds no entry at all.
        if (!record || record->opened_stage <= 0) continue;
        std::map<int, std::vector<float>> byStage;
        for (auto& progress : record->star_progress) {
            if (!progress) continue;
            auto star = GetConcentrateStarModel(progress->star_id);
            // A star id with no table row arrives as null and is skipped inside the call.
            CollectStarBonusByStage(&byStage, star.tryGet(), progress->level, stat, heroId, unit);
        }
        // Pushed even when no star matched the stat or the unit, so the list stays empty only if
        // no source hero has an opened mark.
        heroValues.push_back(Rules::CombineConcentrateBonusesByStage(&byStage));
    }
    if (heroValues.empty()) return BBNumber::Zero;
    return BBNumber::fromFloat(Rules::CombineBonuses(&heroValues));
}

// Works from the unit's single level and the star table of its hero row; a missing level, row,
// type or star list gives zero.
BBNumber IslandsDataSet::GetNpcConcentrateBonus(const CombatUnitInfo* unit, StatType stat) {
    if (!unit || unit->islandsConcentrateLevel <= 0) return BBNumber::Zero;
    auto row = GetHeroModel(unit->m_unitModelId);
    if (!row || row->concentrate_type_id <= 0) return BBNumber::Zero;
    auto stars = GetConcentrateStarsOrdered(row->concentrate_type_id);
    if (stars.empty()) return BBNumber::Zero;
    std::vector<int> maxLevels;
    // The maximums must stand in the same order as the stars, because the unpacked levels are
    // matched back to them by position.
    for (auto& s : stars) maxLevels.push_back(s->max_level);
    auto levels = Rules::UnpackMonsterConcentrateLevels(unit->islandsConcentrateLevel, &maxLevels);
    std::map<int, std::vector<float>> byStage;
    // The unit is passed as owner as well as receiver, so CasterSelf effects apply to it; marks of
    // other units on its side are not gathered here.
    for (size_t i = 0; i < stars.size() && i < levels.size(); ++i)
        CollectStarBonusByStage(&byStage, stars[i].get(), levels[i], stat, unit->m_unitModelId, unit);
    return BBNumber::fromFloat(Rules::CombineConcentrateBonusesByStage(&byStage));
}

// Takes the values by effect index, without a stat or target filter, so it is a figure for display
// and not what a given unit receives in battle. Stars at level 0 or without that effect are left
// out.
float IslandsDataSet::GetConcentrateStageEffectBonus(int heroId, int typeId, int stageIndex, int effectIndex) {
    auto record = GetConcentrateHero(heroId);
    if (!record) return 0;
    std::vector<float> values;
    for (auto& star : GetConcentrateStars(typeId, stageIndex)) {
        int level = record->GetStarLevel(star->star_id);
        if (level > 0 && hasEffect(*star, effectIndex)) values.push_back(star->GetEffectValue(level, effectIndex));
    }
    return Rules::CombineBonuses(&values);
}

// Groups by the same stage key as the battle bonus before combining, so a star lands in the same
// stage group in both.
float IslandsDataSet::GetConcentrateTotalEffectBonus(int heroId, int typeId, int effectIndex) {
    auto record = GetConcentrateHero(heroId);
    if (!record) return 0;
    std::map<int, std::vector<float>> byStage;
    for (auto& star : GetConcentrateStarsOrdered(typeId)) {
        int level = record->GetStarLevel(star->star_id);
        if (level > 0 && hasEffect(*star, effectIndex))
            byStage[stageKeyOf(star->belong_stage_id)].push_back(star->GetEffectValue(level, effectIndex));
    }
    return Rules::CombineConcentrateBonusesByStage(&byStage);
}

}  // namespace features
