/*
 * Runs one side of a battle: its units, the cells they stand on, the auras and periodic effects
 * that work on them, and a health pool shared by the side. UpdateCombatGroup sets up the units,
 * InitFirstHp fills the health and makes the side alive, and SetCombatBegin starts the reserved
 * periodic effects before Update drives the fight. groupState gates this: ticking and target
 * choice stop unless it is alive. A battle ends here in two ways, through ProcUnitDie when the
 * last unit falls or through TakeGroupDmg when the shared pool is empty, and both lead to
 * StageClearProc.
 */
#include "features/battle/battle/field/CombatGroup.h"
#include "features/contents/islands/battle/CombatIslandsStates.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatAura.h"
#include "features/battle/battle/field/StageCell.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/data/CombatValue.h"
#include "features/battle/data/SkillTables.h"
#include "features/battle/view/CombatCameraManager.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatField.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Log;

// curInterval starts at the full interval, so the first firing comes after one wait and not at
// once.
CombatGroupCycleEffect::CombatGroupCycleEffect(const CombatGroupEffectModel& row)
    : targetBase(row.targetBase), interval(row.interval), curInterval(row.interval) {
    // Copies of the descriptions: their firing counts belong to this battle, not to the table row. Counting on the
    // row's own descriptions, a periodic effect that reached its firing limit in one fight would never fire again
    // in any later fight of the session.
    for (auto& d : row.effectDataList) effectDataList.push_back(d->Reparse());
}

void CombatGroupCycleEffect::Update(CombatGroup& group, float dt) {
    // Written as a negation so that a NaN interval is refused along with zero and negative ones.
    if (!(interval > 0)) {
        Log::w("invalid cycle effect. check this out");
        return;
    }
    // A call either counts down or fires, never both. With an interval of 1 and a dt of 0.25, four
    // calls bring the rest to 0 and the fifth fires and starts over.
    if (curInterval > 0) {
        curInterval -= dt;
        return;
    }
    curInterval = interval;
    // The receivers are settled before any effect runs, so a unit that falls to the first effect
    // still gets the later ones of this firing. Effects of types other than the two below are
    // passed over.
    std::vector<UnitRef> receivers;
    for (auto& u : group.m_unitList)
        if (u->IsAlive() && CombatTargetModel::CheckTargetBaseSatisfy(u->info(), targetBase)) receivers.push_back(u);
    for (auto& d : effectDataList)
        for (auto& u : receivers) {
            if (d->dataType == CombatEffectType::BDC)
                u->ProcCombatEffectBdc(d);
            else if (d->dataType == CombatEffectType::SkillEffect)
                u->ProcCombatEffectSkillEffect(d);
        }
}

CombatGroup::CombatGroup(int id, GroupType type, GroupSide side) : group_id(id), groupType(type), groupSide(side) {}

CombatGroup::~CombatGroup() {
    for (auto& u : m_unitList) u->ReleaseLinks();
}

// Prepares the side for a battle, keeping its unit objects when the same names come in the same
// order and building new ones otherwise. The state stays init until InitFirstHp, so Update does
// nothing in between. Effects already reserved for the next start are kept; only the running ones
// are dropped.
void CombatGroup::UpdateCombatGroup(const std::vector<UnitInfoRef>& infos, bool isReset) {
    groupState = GroupState::init;
    // Auras of the last battle go before the units are set up, because they hold plain pointers to
    // their owners and would otherwise add to the new battle's stats.
    m_auraStatDict.clear();
    m_cycleEffectList.clear();
    partyEnhanceLevel = 0, salvationCount = 0, salvationHpRatio = 0;
    // The division is made per unit and drops the remainder: levels 45 and 39 give 2 + 1 = 3, not
    // 84 / 20 = 4.
    if (CombatMain::IsCorvaneBattle() && (groupType == GroupType::player || groupType == GroupType::enemy_player))
        for (auto& i : infos) partyEnhanceLevel += i->m_level / 20;
    bool reuse = !isReset && infos.size() == m_unitList.size();
    std::map<std::string, UnitRef> byName;
    if (reuse)
        for (size_t k = 0; k < infos.size(); ++k) {
            if (m_unitList[k]->info().m_unitName != infos[k]->m_unitName || byName.count(infos[k]->m_unitName)) {
                reuse = false;  // names differ, or repeat so that they cannot be told apart: rebuild
                break;
            }
            byName[infos[k]->m_unitName] = m_unitList[k];
        }
    // cellIdx is a position in groupCellList. A unit with an index outside it stays in m_unitList
    // but is put on no cell, so GetRandomTargetUnit, which walks the cells, cannot pick it.
    auto deploy = [&](const UnitRef& u, const CombatUnitInfo& i) {
        if (i.cellIdx >= 0 && i.cellIdx < static_cast<int>(groupCellList.size()))
            groupCellList[i.cellIdx]->DeployUnit(u);
        else
            Log::w(i.m_unitName + " has no cell " + std::to_string(i.cellIdx) + " on its side; it stands nowhere");
    };
    if (reuse) {
        for (auto& i : infos) {
            auto& u = byName.at(i->m_unitName);
            u->SetUnitInfo(this, i);
            u->InitView();
            deploy(u, *i);
        }
    } else {
        // The old units must leave their cells while they still link to them; once the list is
        // cleared, nothing here could find those cells again.
        for (auto& u : m_unitList) {
            if (u->unit_cell) u->unit_cell->ResetCell();
            u->uninit();
        }
        m_unitList.clear();
        for (auto& i : infos) {
            auto u = CombatUnit::MakeCombatUnit(*i);
            u->SetUnitInfo(this, i);
            u->InitView();
            m_unitList.push_back(u);
            deploy(u, *i);
        }
    }
    // PostInit waits until the last unit is listed and deployed, so that a unit looking at its
    // group sees it whole. The copy keeps the walk valid should the list change meanwhile.
    auto list = m_unitList;
    for (auto& u : list) u->PostInit();
    groupImmuneCount = 0;
}

// Units come first, the pool second, and the alive state last, since that state is what lets
// Update and target choice begin.
void CombatGroup::InitFirstHp() {
    for (auto& u : m_unitList) u->InitFirstHp();
    InitGroupHp();
    groupState = GroupState::alive;
}

// The pool is the sum of MaxHp at this moment and starts full. Later changes to a unit's MaxHp do
// not reach it unless this runs again.
void CombatGroup::InitGroupHp() {
    m_groupMaxHp = BBNumber::Zero;
    for (auto& u : m_unitList) m_groupMaxHp += u->GetStat(foundation::StatType::MaxHp);
    m_groupCurHp = m_groupMaxHp;
}

std::vector<UnitRef> CombatGroup::GetAliveUnitList() const {
    std::vector<UnitRef> out;
    for (auto& u : m_unitList)
        if (u->IsAlive()) out.push_back(u);
    return out;
}

// At partyEnhanceLevel 0 the power is 1, so a multiplication by it changes nothing.
BBNumber CombatGroup::GetPartyEnhanceEffect() const {
    return BBNumber::Pow(BBNumber(CombatValue::PARTY_ENHANCE_LEVEL_FACTOR()), partyEnhanceLevel);
}

// Works with the row's own descriptions, whereas a periodic effect makes copies. Effects are the
// outer loop, so the first one reaches all its receivers before the second begins. Fallen units
// are not left out.
void CombatGroup::ApplyCombatGroupEffect(const CombatGroupEffectModel& row) {
    auto units = m_unitList;
    for (auto& d : row.effectDataList)
        for (auto& u : units)
            if (CombatTargetModel::CheckTargetBaseSatisfy(u->info(), row.targetBase)) d->ApplyCombatEffect(*this, *u);
}

// The effects come from the captain's own trait, but who receives them comes from the table row. A
// null trait, or one without a row, is skipped and the rest still apply.
void CombatGroup::ApplyCaptainTraitEffect(const std::vector<engine::Ref<PlayerCaptainTrait>>& traits) {
    auto units = m_unitList;
    for (auto& trait : traits) {
        if (!trait) continue;
        auto row = CaptainDataSet::GetTraitModel(trait->trait_id);
        if (!row) continue;
        for (auto& d : trait->GetTraitData())
            for (auto& u : units)
                if (CombatTargetModel::CheckTargetBaseSatisfy(u->info(), row->targetBase))
                    d->ApplyCombatEffect(*this, *u);
    }
}

// Adds to what is already reserved and starts nothing. Rows must not be null here;
// PlanCombatGroupEffects drops null ones before they arrive.
void CombatGroup::ReserveCycleEffect(const std::vector<engine::Ref<CombatGroupEffectModel>>& rows) {
    for (auto& r : rows) m_reservedCycleEffectList.emplace_back(*r);
}

// Sorts rows by side and timing without touching a group. Interval 0 means at once, a positive one
// means periodic, and a negative one is dropped, as are periodic rows when reserveCycles is false
// and rows aimed at neither side.
CombatGroupEffectPlan PlanCombatGroupEffects(const std::vector<engine::Ref<CombatGroupEffectModel>>& effects,
                                             bool reserveCycles) {
    CombatGroupEffectPlan plan;
    for (auto& row : effects) {
        if (!row) continue;
        bool onPlayers = row->baseGroup == BaseGroup::PlayerGroup;
        if (!onPlayers && row->baseGroup != BaseGroup::EnemyGroup) continue;
        if (row->interval == 0)
            plan.now.push_back({row, onPlayers});
        else if (row->interval > 0 && reserveCycles)
            (onPlayers ? plan.playerCycle : plan.enemyCycle).push_back(row);
    }
    return plan;
}

void ApplyCombatGroupEffects(CombatGroup& players, CombatGroup& enemies,
                             const std::vector<engine::Ref<CombatGroupEffectModel>>& effects, bool reserveCycles) {
    auto plan = PlanCombatGroupEffects(effects, reserveCycles);
    for (auto& now : plan.now) (now.onPlayers ? players : enemies).ApplyCombatGroupEffect(*now.row);
    if (!plan.playerCycle.empty()) players.ReserveCycleEffect(plan.playerCycle);
    if (!plan.enemyCycle.empty()) enemies.ReserveCycleEffect(plan.enemyCycle);
}

// Replaces the running effects with the reserved ones. A second call with nothing newly reserved
// therefore leaves the side with no periodic effects.
void CombatGroup::ApplyCycleEffect() {
    m_cycleEffectList = std::move(m_reservedCycleEffectList);
    // A moved-from vector has no promised content, so it is emptied explicitly before new
    // reservations are added.
    m_reservedCycleEffectList.clear();
}

// The aura is filed under the statType it has now; changing that field afterwards would leave it
// answering for the old stat.
void CombatGroup::AddAura(std::shared_ptr<CombatAura> aura) {
    m_auraStatDict[aura->statType].push_back(std::move(aura));
}

// Bonuses of one tier are added together, not multiplied: two auras of 0.5 give 1. Familiar auras
// are tier 2 and the others start as tier 1, so the caller has to ask per tier.
BBNumber CombatGroup::GetGroupAuraStat(CombatUnit& unit, foundation::StatType stat, int tier) {
    auto it = m_auraStatDict.find(stat);
    BBNumber sum = BBNumber::Zero;
    if (it == m_auraStatDict.end()) return sum;
    // The auras there when the sum began, each of the tier held while it answers: an answer may ask other stats,
    // never adds.
    const auto& list = it->second;
    for (size_t k = 0, n = list.size(); k < n && k < list.size(); ++k) {
        if (list[k]->auraTier != tier) continue;
        // This copy of the shared pointer keeps the aura alive while it answers, even if the list
        // lets go of it.
        auto a = list[k];
        sum += a->GetAuraStat(unit);
    }
    return sum;
}

// Periodic effects are put in place before the CombatBegin reactions, so both are ready when the
// first Update comes.
void CombatGroup::SetCombatBegin() {
    ApplyCycleEffect();
    auto units = m_unitList;
    for (auto& u : units) u->CheckTriggerAction(features::CheckTrigger::CombatBegin);
}

void CombatGroup::Update(float dt) {
    if (groupState != GroupState::alive || !oppoGroup || oppoGroup->groupState != GroupState::alive) return;
    auto units = m_unitList;  // a death may rebuild nothing, but reactions must not disturb the walk
    // Life is tested at each unit's turn, so a unit felled earlier in this walk no longer acts.
    // The periodic effects follow after all units have had their turn.
    for (auto& u : units)
        if (u->IsAlive()) u->Update(dt);
    for (auto& c : m_cycleEffectList) c.Update(*this, dt);
}

UnitRef CombatGroup::GetRandomTargetUnit(bool useThreat, TargetEntryType entry) {
    if (groupState != GroupState::alive) return nullptr;
    std::vector<StageCell*> cells;
    for (auto* c : groupCellList)
        if (c->isValidCell() && !c->GetDeployedUnit()->isDisplayOnly) cells.push_back(c);
    std::vector<StageCell*> candidates;
    // Range asks for ranged units, and any other value except All asks for melee ones. When none
    // of the wanted kind stand, the choice falls back to all valid cells.
    if (entry != TargetEntryType::All)
        for (auto* c : cells) {
            auto& i = c->GetDeployedUnit()->info();
            if (entry == TargetEntryType::Range ? i.isRangeUnit() : i.isMeleeUnit()) candidates.push_back(c);
        }
    if (candidates.empty()) candidates = cells;
    std::vector<float> weights;
    float total = 0;
    for (auto* c : candidates) {
        float w = useThreat ? c->GetTargetingProb() : 100.0f;
        weights.push_back(w);
        total += w;
    }
    // Weighted choice: weights 100 and 300 with a random value of 0.5 give r = 200, which is not
    // below 100, so r becomes 100 and is below 300, picking the second. With no candidates, or
    // with weights that are all zero, no test succeeds and the result is null.
    float r = total * engine::Random::current().value();
    for (size_t k = 0; k < candidates.size(); ++k) {
        if (r < weights[k]) return candidates[k]->unit;
        r -= weights[k];
    }
    return nullptr;
}

UnitRef CombatGroup::GetOppoTargetUnit(bool useThreat) {
    if (!oppoGroup || oppoGroup->groupState != GroupState::alive) return nullptr;
    return oppoGroup->GetRandomTargetUnit(useThreat, TargetEntryType::All);
}

// Turns one unit's event into what its allies and its enemies perceive. Only the four triggers
// below are passed on; any other ends here without reaching anyone.
void CombatGroup::BroadcastTrigger(CombatUnit& sender, features::CheckTrigger trigger) {
    using T = features::CheckTrigger;
    T ally = T::None, enemy = T::None;
    switch (trigger) {
        case T::OnCriticalAttack:
            ally = T::OnAllyCriticalAttack, enemy = T::OnEnemyCriticalAttack;
            break;
        case T::OnUsingSkill:
            ally = T::OnAllyUsingSkill, enemy = T::OnEnemyUsingSkill;
            break;
        case T::OnDead:
            ally = T::OnAllyDead, enemy = T::OnEnemyDead;
            break;
        case T::TakeCC:
            ally = T::OnAllyTakeCC, enemy = T::OnEnemyTakeCC;
            break;
        default:
            return;
    }
    CheckGroupTrigger(sender, ally);
    CheckEnemyTrigger(sender, enemy);
}

// The sender does not hear its own event, nor do fallen allies. The walk uses a copy because
// reactions may disturb the unit list.
void CombatGroup::CheckGroupTrigger(CombatUnit& sender, features::CheckTrigger trigger) {
    auto units = m_unitList;
    for (auto& u : units)
        if (u.tryGet() != &sender && u->IsAlive()) u->CheckTriggerAction(&sender, trigger);
}

// Takes damage from the shared pool. The hit effects and the immunity apply only to a known
// attacker from another group; damage without an attacker, or from the own side, goes past both.
void CombatGroup::TakeGroupDmg(CombatUnit* attacker, CombatUnit*, const BBNumber& dmg) {
    if (attacker && attacker->unit_group != this) {
        PlayShipHitEffect();
        for (auto& u : GetAliveUnitList())
            if (u->unitView) u->unitView->PlayHitAnimation(false);
        // One count absorbs one whole hit, whatever its size. It is spent before the stage check
        // below, so counts also run down on stages where the pool does not.
        if (groupImmuneCount > 0) {
            --groupImmuneCount;
            PlayImmuneEffect();
            return;
        }
    }
    // On the main stage's normal and elite stages the ship's health is never spent.
    if (CombatMain::gameMode() == GameMode::Stage &&
        (CombatMain::curStageType() == StageType::NormalStage || CombatMain::curStageType() == StageType::EliteStage))
        return;
    m_groupCurHp -= dmg;
    if (m_groupCurHp <= BBNumber::Zero) {
        m_groupCurHp = BBNumber::Zero;
        // Play stops before the end is handled. With onShipDestroyed set, this method neither
        // resumes play nor calls StageClearProc, so both are left to that handler.
        CombatMain::ChangePlayState(false);
        if (onShipDestroyed) {
            onShipDestroyed(*this);
        } else {
            // Nobody plays the ship's death: end the battle now, as its last clip event would.
            CombatMain::ChangePlayState(true);
            CombatMain::StageClearProc(false);
        }
    }
}

// Reads the shared pool, while GetUnitTotalHpRatio adds up the units' own health, so the two can
// differ during a fight. Both give 0 instead of dividing by an empty maximum.
float CombatGroup::GetGroupHpRatio() const {
    if (m_groupCurHp <= BBNumber::Zero || m_groupMaxHp <= BBNumber::Zero) return 0;
    return static_cast<float>(m_groupCurHp / m_groupMaxHp);
}

float CombatGroup::GetUnitTotalHpRatio() const {
    BBNumber cur = BBNumber::Zero, max = BBNumber::Zero;
    for (auto& u : m_unitList) {
        cur += u->GetCurHp(true);
        max += u->GetStat(foundation::StatType::MaxHp);
    }
    return max <= BBNumber::Zero ? 0 : static_cast<float>(cur / max);
}

// Must run after the unit counts as dead, as CheckGroupAllDie asks the units themselves. That call
// can already have ended the battle when the camera moves.
void CombatGroup::ProcUnitDie(CombatUnit& unit) {
    bool wiped = CheckGroupAllDie();
    if (!wiped || CombatMain::gameMode() != GameMode::Arena) return;
    // The arena's last fall: the stage camera closes in on the falling unit.
    auto* root = CombatMain::instance();
    if (auto* cameras = root ? root->stageCameraManager.tryGet() : nullptr) {
        auto at = unit.GetFxPos(EffectPos::center);
        cameras->SetStageZoomInCamera(true, at.x, at.y, 1);
    }
}

// More than a question: when nobody is alive it marks the side as dead and reports the result, a
// loss if the players fell and a win if the enemies did. A side without units counts as fallen.
bool CombatGroup::CheckGroupAllDie() {
    for (auto& u : m_unitList)
        if (u->IsAlive()) return false;
    // In the islands duels the side's next fighter may come in instead.
    if (CombatMain::gameMode() == GameMode::Islands && CombatIslandsState::TryHandleFighterDown(groupType)) return true;
    groupState = GroupState::die;
    if (groupType == GroupType::player)
        CombatMain::StageClearProc(false);
    else if (groupType == GroupType::enemy_monster || groupType == GroupType::enemy_player)
        CombatMain::StageClearProc(true);
    return true;
}

void CombatGroup::ApplyPartyEffect_forSalvation(const CombatEffectData& data) {
    if (data.HasKey("UseSalvation")) SetPartySalvation(data.GetIntValue("MaxCount"), data.GetFloatValue("Value"));
}

// A successful check uses up one salvation, so ask only when it will be used. With a count of 2,
// two calls succeed and the third returns false with a ratio of 0.
std::pair<bool, float> CombatGroup::CheckSalvationAvailable() {
    if (salvationCount >= 1) {
        --salvationCount;
        return {true, salvationHpRatio};
    }
    return {false, 0};
}

// The units are shut down but stay in m_unitList, which lets the next UpdateCombatGroup reuse them
// if the names match.
void CombatGroup::ResetCombatGroup() {
    groupState = GroupState::none;
    for (auto& u : m_unitList) u->uninit();
    for (auto* c : groupCellList) c->DeployUnit(nullptr);
}

void CombatGroup::RefreshGroup() {
    for (auto& u : m_unitList) u->InitData();
}

void CombatGroup::RestoreHeroGradeEffectCalcs() {
    for (auto& u : m_unitList) u->RestoreGradeEffectCalcsOnly();
}

bool CombatGroup::UsePartyAlarm() { return CombatMain::IsStageMode() || CombatMain::IsReadyState(); }

void CombatGroup::UpdatePartyAlarm() {
    // The empty places glow on the main stage (or while a content waits to start) when the party leaves open
    // slots unfilled.
    if (!UsePartyAlarm()) {
        StopEmptyCellAlarm();
        return;
    }
    int used = 0;
    // Adds 1 for each cell in use; a null cell counts as 0.
    for (auto* c : groupCellList) used += c && c->isValidCell();
    int unlocked = PartyDataSet::GetUnlockSlotCount();
    if (unlocked > 2)
        PlayEmptyCellAlarm(used, unlocked);
    else
        StopEmptyCellAlarm();
}

void CombatGroup::PlayEmptyCellAlarm(int usedCount, int unlockCount) {
    // Cell 0 is the captain's: it glows while any open slot is empty; the others glow when open and empty.
    for (size_t i = 0; i < groupCellList.size(); ++i) {
        auto* c = groupCellList[i];
        if (!c) continue;
        // With 4 slots open and 3 used, cell 2 being empty, cell 0 glows because 3 < 4 and cell 2
        // glows itself, while cell 5 stays dark because it is not open. Cells that should not glow
        // are switched off in the same pass.
        bool on = i == 0 ? usedCount < unlockCount : static_cast<int>(i) < unlockCount && !c->isValidCell();
        c->PlayEmptyCellEffect(on);
    }
}

void CombatGroup::StopEmptyCellAlarm() {
    for (auto* c : groupCellList)
        if (c) c->PlayEmptyCellEffect(false);
    if (auto* cell = m_familiarCell.tryGet()) cell->sendMessage("PlayEmptyCellEffect", "0");
}

void CombatGroup::PlayWinningPose() {
    for (auto& u : GetAliveUnitList())
        if (u->unitView) u->unitView->PlayWinningPose();
}

engine::Vec3 CombatGroup::GetGroupCenterPos() const {
    auto* first = groupCellList.empty() ? nullptr : groupCellList.front();
    return first ? first->position() : engine::Vec3{};
}

// Does nothing without a battle root or a field, or when the field is no ship: dynamic_cast turns
// each of these into null.
void CombatGroup::PlayShipHitEffect() {
    auto* root = CombatMain::instance();
    auto* manager = root ? root->m_combatField.tryGet() : nullptr;
    if (auto* ship = dynamic_cast<CombatShipObject*>(manager ? manager->combatFieldObj.tryGet() : nullptr))
        ship->PlayHitEffect();
}

void CombatGroup::PlayImmuneEffect() {
    // Over the captain's cell as the cell places things: at its stage position, whose depth is its height.
    auto* first = groupCellList.empty() ? nullptr : groupCellList.front();
    auto p = first ? first->stage_pos : engine::Vec3{};
    CombatEffectManager::PlayFx("fx_prefab/fx_kitchen_buff_global.prefab", p.x, p.y + 0.5f, p.z, 1);
}

void CombatGroup::TestEffectPlay() {
    PlayShipHitEffect();
    PlayImmuneEffect();
}

void CombatGroup::SetGroupUnitLayer(engine::Handle<engine::GameObject> layer, std::vector<StageCell*> cells) {
    unitLayer = std::move(layer);
    // The old field's cells go with the old field: a unit still linked to one would empty a cell that no longer
    // exists at the next rebuild.
    for (auto& u : m_unitList)
        if (u) u->unit_cell = nullptr;
    // The order matters: a unit's cellIdx is its position in this list, and the first cell is the
    // captain's. Until UpdateCombatGroup deploys them again, the units stand on no cell.
    groupCellList = std::move(cells);
}

}  // namespace features
