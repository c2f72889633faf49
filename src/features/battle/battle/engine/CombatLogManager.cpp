/*
 * Keeps a running tally for each side of the battle. StartLog builds one log per group, and the
 * static Add calls find the log by the unit's group and pass the amounts to dealt and taken, which
 * update the unit's row and the side's totals together. StartLog has to come first: with no log
 * for a group, the amounts meant for it are dropped. EndLog fixes the end time, which the
 * damage-per-second figures divide by, and the logs stay until the next StartLog.
 */
#include "features/battle/battle/engine/CombatLogManager.h"

#include <algorithm>
#include <cmath>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "foundation/core/Log.h"

namespace features {

// Gives each unit of a group a zero row in all three lists. Rows are made nowhere else, so a unit
// that joins a group later is not counted by dealt or taken.
void CombatLogManager::StartLog(const std::vector<CombatGroup*>& groups) {
    logDict.clear();
    for (auto* g : groups) {
        auto log = std::make_unique<CombatLogManager>();
        log->startTime = CombatMain::gameTime();
        log->groupType = static_cast<int>(g->groupType);
        for (auto& u : g->GetAllUnitList()) {
            log->unitDealingDict.emplace_back(u, BBNumber::Zero);
            log->unitTankingDict.emplace_back(u, BBNumber::Zero);
            log->unitMaxDealDict.emplace_back(u, BBNumber::Zero);
        }
        logDict.emplace_back(g, std::move(log));
    }
}

void CombatLogManager::EndLog() {
    for (auto& [g, log] : logDict) log->endTime = CombatMain::gameTime();
}

CombatLogManager* CombatLogManager::getCurLog(const CombatGroup* group) {
    for (auto& [g, log] : logDict)
        if (g == group) return log.get();
    return nullptr;
}

void CombatLogManager::AddSkillCount(CombatGroup& group) {
    if (auto* l = getCurLog(&group)) ++l->totalSkillCount;
}

// Books a blow on both sides: damage, extras and crits with the attacker's group, damage and the
// hit with the target's. A unit that strikes itself is booked as taking damage but not as dealing
// it.
void CombatLogManager::AddActionLog(CombatUnit& a, CombatUnit& t, const CombatAttackInfo& r, const BBNumber& s,
                                    const BBNumber& m) {
    // Here s is the held-back part and m the part dealt at once. For a blow of 100 with 40 held
    // back, m is 60 and 60 is booked. With all 100 held back, m is 0 and nothing is booked, since
    // AddDeferredReleaseLog counts it at its release; booking it here too would count it twice.
    // With both at 0, the blow's own actionAmount is used.
    BBNumber x = m > BBNumber::Zero ? m : (s > BBNumber::Zero ? BBNumber::Zero : r.actionAmount);
    if (&a != &t)
        if (auto* l = getCurLog(a.unit_group)) {
            if (x > BBNumber::Zero) l->dealt(a, x);
            if (r.WoundExtraDealt() > BBNumber::Zero) l->totalWoundExtraDeal += r.WoundExtraDealt();
            if (r.FrostbiteExtraDealt() > BBNumber::Zero) l->totalFrostbiteExtraDeal += r.FrostbiteExtraDealt();
            if (r.IsCritical()) ++l->totalCriticalCount;
        }
    if (auto* l = getCurLog(t.unit_group); l && x > BBNumber::Zero) {
        l->taken(t, x);
        ++l->totalHitCount;
    }
}

void CombatLogManager::AddDeferredReleaseLog(CombatUnit& a, CombatUnit& t, const BBNumber& d) {
    if (&a == &t || d <= BBNumber::Zero) return;
    if (auto* l = getCurLog(a.unit_group)) l->dealt(a, d);
    if (auto* l = getCurLog(t.unit_group)) {
        l->taken(t, d);
        ++l->totalHitCount;
    }
}

void CombatLogManager::AddTrueDamageLog(CombatUnit& a, CombatUnit& t, const BBNumber& d) {
    // Like held-back damage at its release, but true damage is no hit: the hit count stays.
    if (&a == &t || d <= BBNumber::Zero) return;
    if (auto* l = getCurLog(a.unit_group)) l->dealt(a, d);
    if (auto* l = getCurLog(t.unit_group)) l->taken(t, d);
}

// Raises the side's total without touching a unit's row, so totalDealAmount can exceed the sum of
// unitDealingDict.
void CombatLogManager::AddFamiliarDmg(CombatGroup& group, const BBNumber& d) {
    if (auto* l = getCurLog(&group)) {
        l->totalFamiliarDealAmount += d;
        l->totalDealAmount += d;
    }
}

BBNumber CombatLogManager::GetCurDps(CombatUnit& unit) {
    auto* l = getCurLog(unit.unit_group);
    if (!l) return BBNumber::Zero;
    for (auto& [u, v] : l->unitDealingDict)
        if (u.tryGet() == &unit) return v / BBNumber(l->GetStagePassedTime());
    return BBNumber::Zero;
}

// endTime stays at -1 while the battle runs, and the current clock stands in for it. The lower
// bound of one second keeps the divisions by this time from blowing up at the start: 500 damage
// after 0.4 seconds reads as 500 per second, not 1250.
double CombatLogManager::GetStagePassedTime() const {
    double end = endTime > 0 ? endTime : CombatMain::gameTime();
    return std::max(end - startTime, 1.0);
}

int CombatLogManager::GetBattleSeconds() const {
    return std::max(1, static_cast<int>(std::floor(GetStagePassedTime())));
}

// The side's total grows inside the row match, so damage of a unit without a row changes neither.
// unitMaxDealDict keeps the largest single amount: 50, 80 and 30 give a row of 160 and a maximum
// of 80.
void CombatLogManager::dealt(CombatUnit& u, const BBNumber& d) {
    for (auto& [k, v] : unitDealingDict)
        if (k.tryGet() == &u) {
            v += d;
            totalDealAmount += d;
        }
    for (auto& [k, v] : unitMaxDealDict)
        if (k.tryGet() == &u) v = BBNumber::Max(v, d);
}

void CombatLogManager::taken(CombatUnit& u, const BBNumber& d) {
    for (auto& [k, v] : unitTankingDict)
        if (k.tryGet() == &u) {
            v += d;
            totalTakningAmount += d;
        }
}

BBNumber CombatLogManager::GetDealt(const CombatUnit& u) const {
    for (auto& [k, v] : unitDealingDict)
        if (k.tryGet() == &u) return v;
    return BBNumber::Zero;
}

BBNumber CombatLogManager::GetTaken(const CombatUnit& u) const {
    for (auto& [k, v] : unitTankingDict)
        if (k.tryGet() == &u) return v;
    return BBNumber::Zero;
}

std::vector<UnitRef> CombatLogManager::GetUnitList() const {
    std::vector<UnitRef> out;
    for (auto& [k, v] : unitDealingDict) out.push_back(k);
    return out;
}

// Returns the first match, so of two units with the same model id the one logged earlier is found.
CombatUnit* CombatLogManager::GetUnit(int id) const {
    for (auto& [k, v] : unitDealingDict)
        if (k->unit_info && k->info().m_unitModelId == id) return k.tryGet();
    for (auto& [k, v] : unitTankingDict)
        if (k->unit_info && k->info().m_unitModelId == id) return k.tryGet();
    return nullptr;
}

CombatUnit* CombatLogManager::GetCaptainUnit() const {
    for (auto& [k, v] : unitDealingDict)
        if (k->unit_info && k->info().isCaptain()) return k.tryGet();
    return nullptr;
}

// The strict comparison leaves a tie with the earlier unit. If nobody dealt damage, the result is
// id 0 with zero.
std::pair<int, BBNumber> CombatLogManager::GetBestMaxDeal() const {
    std::pair<int, BBNumber> best{0, BBNumber::Zero};
    for (auto& [k, v] : unitMaxDealDict)
        if (v > best.second) best = {k->unit_info ? k->info().m_unitModelId : 0, v};
    return best;
}

// Adds up the unit rows instead of using the stored totals, so the familiar's damage is not in
// TOTAL_ATK.
void CombatLogManager::printLog() const {
    BBNumber atk = BBNumber::Zero, dmg = BBNumber::Zero;
    for (auto& [u, v] : unitDealingDict) atk += v;
    for (auto& [u, v] : unitTankingDict) dmg += v;
    std::string text = "----------[" + engine::enumName(static_cast<GroupType>(groupType)) + "] log----------\n";
    text += "TOTAL_ATK|" + atk.toSimpleString(0, 2) + "\tTOTAL_DMG|" + dmg.toSimpleString(0, 2) + "\n";
    for (auto& [u, v] : unitDealingDict)
        if (u) text += u->GetUnitLogData(v, GetTaken(*u));
    foundation::Log::i(text);
}

void CombatLogManager::printSubLog() const {
    foundation::Log::i("total skill count : " + std::to_string(totalSkillCount) +
                       "\ntotal critical count : " + std::to_string(totalCriticalCount) +
                       "\ntotal hit count : " + std::to_string(totalHitCount) + "\n");
}

}  // namespace features
