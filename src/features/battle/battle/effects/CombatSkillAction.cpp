/*
 * Turns a skill or a single triggered effect into a list of effect rows and runs them on units.
 * The constructors settle which rows apply to the caster's party; the Proc methods then walk the
 * rows, find targets by each row's target name and hand each pair to ProcEffectToTarget. That
 * checks the row's condition on the target, plays the visual and lets apply() choose the handler
 * by effect type. Target lists are kept in targetListDict between calls, so a run that does not
 * rebuild them depends on an earlier MakeTargetList.
 */
#include "features/battle/battle/effects/CombatSkillAction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/field/CombatManager.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/view/CombatEffectManager.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Log;
using StatType = foundation::StatType;
using ET = SkillEffectType;

// Party conditions are settled once, here, against the caster's group as it stands, so the group
// must be filled before this runs. A null skill leaves the list empty, and running the action then
// does nothing.
CombatSkillAction::CombatSkillAction(CombatUnit& c, const engine::Ref<CombatSkillModel>& skill) : caster(&c) {
    if (!skill) return;
    m_type = skill->type;
    for (auto& row : skill->effectModelList()) {
        if (row->check_cond != CondType::PartyWith || row->targetIdForPartyWith == 0) {
            m_effectModelList.push_back(row);
            continue;
        }
        // With the partner present, Alter puts the row named by conditionEffectId in place of this
        // one and Add keeps both, this one first. Without the partner the row stays as it is.
        bool found = false;
        if (c.unit_group)
            for (auto& u : c.unit_group->GetAllUnitList())
                if (u->unit_info && u->info().m_unitModelId == row->targetIdForPartyWith) found = true;
        if (!found) {
            m_effectModelList.push_back(row);
            continue;
        }
        auto alt = SkillDataSet::GetSkillEffectModel(row->conditionEffectId);
        if (row->cond_action == SkillEffectAction::Alter) {
            if (alt) m_effectModelList.push_back(alt);
        } else if (row->cond_action == SkillEffectAction::Add) {
            m_effectModelList.push_back(row);
            if (alt) m_effectModelList.push_back(alt);
        }
    }
}

CombatSkillAction::CombatSkillAction(CombatUnit& c, const CombatEffectSkillEffect& effect) : caster(&c) {
    auto row = engine::makeRef<CombatSkillEffectModel>();
    row->SetGradeEffectSkillEffect(effect);
    m_effectModelList.push_back(row);
}

const engine::Dict<std::string, CombatSkillAction::UnitList>& CombatSkillAction::MakeTargetList() {
    // Rows that share a target name share one lookup. The new lists are built aside and moved in
    // at the end, so the old ones stay readable during the lookups.
    engine::Dict<std::string, UnitList> next;
    for (auto& e : m_effectModelList)
        if (!next.contains(e->target)) next.set(e->target, CombatManager::getSkillTargetList(*caster, e->target));
    targetListDict = std::move(next);
    return targetListDict;
}

void CombatSkillAction::ProcSkillAction(bool makeTarget) {
    // The copy keeps the loop and its rows valid even if an effect leads to a change of
    // m_effectModelList.
    auto rows = m_effectModelList;
    for (auto& r : rows) {
        // Mana goes to the ship rather than to a unit, so it is added once per row and needs no
        // target list.
        if (r->effType == ET::ManaEarn) {
            if (addMana) addMana(r->effect_num());
            continue;
        }
        // Rebuilding before each row lets it see the field as earlier rows left it, for example
        // without a unit they killed. When makeTarget is false, the stored lists are used, and a
        // name missing from them is logged and its row skipped.
        if (makeTarget) MakeTargetList();
        auto* list = targetListDict.find(r->target);
        if (!list) {
            Log::w(std::to_string(r->id) + " is invalid target data - " + r->target);
            continue;
        }
        // Copied because an effect that calls MakeTargetList on this action would replace the
        // dictionary that `list` points into.
        auto targets = *list;
        for (auto& u : targets) ProcEffectToTarget(u.tryGet(), *r);
    }
}

// Sends every row except mana to the given units, ignoring the row's own target name.
void CombatSkillAction::ProcSkillActionToCustomTarget(const UnitList& targets) {
    auto rows = m_effectModelList;
    for (auto& r : rows) {
        if (r->effType == ET::ManaEarn) {
            if (addMana) addMana(r->effect_num());
            continue;
        }
        for (auto& u : targets) ProcEffectToTarget(u.tryGet(), *r);
    }
}

void CombatSkillAction::ProcEffectToTarget(CombatUnit* target, const CombatSkillEffectModel& r) {
    if (!target || !target->IsAlive()) return;
    // Holds the target until the end of the method, since the effects below may drop other
    // references to it.
    auto keep = target->shared_from_this();
    std::vector<const CombatSkillEffectModel*> run;
    // `run` holds bare pointers, so this reference keeps a looked-up row alive until the loop
    // below has finished with it.
    engine::Ref<CombatSkillEffectModel> alt;
    std::vector<int> buffs;
    // When the condition does not hold, the row runs unchanged. When it does, cond_action decides:
    // Alter runs the other row instead, Add runs both in order, and BDC runs the row and then
    // gives the buffs listed in it.
    if (!CombatManager::CheckConditionSatisfy(r, *target)) {
        run.push_back(&r);
    } else {
        switch (r.cond_action) {
            case SkillEffectAction::Alter:
                alt = SkillDataSet::GetSkillEffectModel(r.conditionEffectId);
                if (alt) run.push_back(alt.get());
                break;
            case SkillEffectAction::Add:
                run.push_back(&r);
                alt = SkillDataSet::GetSkillEffectModel(r.conditionEffectId);
                if (alt) run.push_back(alt.get());
                break;
            case SkillEffectAction::BDC:
                run.push_back(&r);
                buffs = r.buffIdList;
                break;
            case SkillEffectAction::None:
                break;  // the condition holds and nothing is applied
        }
    }
    for (auto* e : run) {
        if (!e->fx_res.empty()) {
            // Monsters take a fixed size; heroes and captains one that follows their own figure's scale.
            auto& ti = target->info();
            CombatUnit::FxLook look{
                CombatEffectManager::SkillFxScale(ti.isNormalMonster() || ti.isBossMonster(), ti.m_scale),
                caster->unit_dir, caster->info().m_unitAttribute};
            target->PlayFx(e->fx_res, e->effPos, look);
        }
        apply(*target, *e);
    }
    // The extra buffs come after the row's own effect, and an unknown id is logged without
    // stopping the rest.
    for (int id : buffs) {
        if (auto row = SkillDataSet::GetCombatBuffModel(id))
            target->ProcBuff(caster, *row);
        else
            Log::w("ProcEffectToTarget() CombatSkillEffect Model [" + std::to_string(r.id) + "] :: buff id - " +
                   std::to_string(id) + " is invalid buff Id. CheckThisOut");
    }
}

// The attack types share one handler, which receives the whole row and so can tell them apart by
// effType. A type without a case is only logged.
void CombatSkillAction::apply(CombatUnit& t, const CombatSkillEffectModel& e) {
    switch (e.effType) {
        case ET::Attack:
        case ET::Atk_IgnoreDef:
        case ET::Atk_IgnoreDefHalf:
        case ET::Atk_MaxHpRatio:
        case ET::Atk_CurHpRatio:
        case ET::Atk_LifeSteal:
        case ET::Atk_Executable:
            caster->DoSkillAttackEffect(t, e);
            break;
        case ET::BDC:
            DoBuffSkill(t, e.entryList());
            break;
        case ET::RemoveDebuff:
            // The number is stored as a float and cut toward zero for the integer parameter, so
            // 2.9 passes 2; the two cases below do the same.
            t.DoRemoveBuff(BuffCategory::Debuff, static_cast<int>(std::trunc(e.effect_num())));
            break;
        case ET::RemoveBuff:
            t.DoRemoveBuff(BuffCategory::Buff, static_cast<int>(std::trunc(e.effect_num())));
            break;
        case ET::RemoveCC:
            t.DoRemoveBuff(BuffCategory::CC, static_cast<int>(std::trunc(e.effect_num())));
            break;
        case ET::RemoveShield:
            t.DoRemoveShield();
            break;
        case ET::Heal:
        case ET::Heal_MaxHpRatio:
        case ET::Heal_LostHpRatio:
        case ET::Heal_CasterMaxHpRatio:
            DoHealSkill(*caster, t, e.effType, e.effect_num());
            break;
        case ET::RandomBuff:
            DoRandomBuff(t, e);
            break;
        case ET::RandomEffect:
            DoRandomEffect(t, e);
            break;
        case ET::Custom_GuardianHeal:
            DoCustomGuardianHeal(e);
            break;
        case ET::Custom_BurnExplosion:
            DoBurnExplosion(t, e);
            break;
        default:
            Log::i(engine::enumName(e.effType) + " is UNDEFINED SKILL EFFECT TYPE");
    }
}

void CombatSkillAction::DoBuffSkill(CombatUnit& target, const std::vector<int>& ids) {
    for (int id : ids) {
        if (auto row = SkillDataSet::GetCombatBuffModel(id))
            target.ProcBuff(caster, *row);
        else
            Log::w(std::to_string(id) + " is invalid buff model id. CHECK THIS OUT");
    }
}

void CombatSkillAction::DoRandomBuff(CombatUnit& target, const CombatSkillEffectModel& e) {
    auto& list = e.entryList();
    // Leaves before the draw, as an empty list has no entry to index. Unlike DoBuffSkill, an
    // unknown id is passed over without a log.
    if (list.empty()) return;
    int pick = engine::Random::current().range(0, static_cast<int>(list.size()));
    if (auto row = SkillDataSet::GetCombatBuffModel(list[pick])) target.ProcBuff(caster, *row);
}

void CombatSkillAction::DoRandomEffect(CombatUnit& target, const CombatSkillEffectModel& e) {
    auto& list = e.entryList();
    if (list.empty()) return;
    int pick = engine::Random::current().range(0, static_cast<int>(list.size()));
    auto f = SkillDataSet::GetSkillEffectModel(list[pick]);
    if (!f) return;
    // A drawn row of this same type would come back here through ProcEffectToTarget and apply(),
    // and a row that lists itself might never end, so it is refused.
    if (f->effType == ET::RandomEffect) {
        Log::w("!!!This effect has risk of being called Recursively!!!");
        return;
    }
    // Goes through the full path rather than straight to apply(), so the drawn row's own condition
    // and visual count too.
    ProcEffectToTarget(&target, *f);
}

// The factor scales a different base for each type: the caster's attack, the target's maximum
// health, the target's missing health or the caster's maximum health. For a target at 400 of 1000
// and a factor of 0.5, Heal_MaxHpRatio gives 500 and Heal_LostHpRatio gives 300.
void CombatSkillAction::DoHealSkill(CombatUnit& c, CombatUnit& t, SkillEffectType type, float n) {
    BBNumber amount = BBNumber::Zero;
    BBNumber k(n);
    switch (type) {
        case ET::Heal:
            amount = c.GetStat(StatType::Atk) * k;
            break;
        case ET::Heal_MaxHpRatio:
            amount = t.GetStat(StatType::MaxHp) * k;
            break;
        case ET::Heal_LostHpRatio:
            amount = (t.GetStat(StatType::MaxHp) - t.stat->curHp()) * k;
            break;
        case ET::Heal_CasterMaxHpRatio:
            amount = c.GetStat(StatType::MaxHp) * k;
            break;
        default:
            break;
    }
    DoHeal(t, amount);
}

void CombatSkillAction::DoCustomGuardianHeal(const CombatSkillEffectModel& e) {
    // Heals the caster, not the row's target, by a share that grows with the number of units
    // found. With 1000 maximum health, a factor of 0.05 and three units it heals 150; with none it
    // heals 0.
    auto k = CombatManager::getSkillTargetList(*caster, "CasterAroundAll").size();
    DoHeal(*caster, caster->GetStat(StatType::MaxHp) * BBNumber(e.effect_num()) * BBNumber(static_cast<int>(k)));
}

void CombatSkillAction::DoBurnExplosion(CombatUnit& t, const CombatSkillEffectModel& e) {
    if (!t.IsAlive() || t.stat->GetBurnStackCount() < 2) return;
    // A factor of 0 or less falls back to 0.06, so a target at 1000 current health gives 60.
    float ratio = e.effect_num() > 0 ? e.effect_num() : 0.06f;
    // Taken before any burn is used up, so nothing that happens while consuming can change the
    // damage.
    BBNumber amount = t.stat->curHp() * BBNumber(ratio);
    int toConsume = 2;
    for (auto& b : t.stat->GetBurnList()) {
        if (toConsume <= 0) break;
        // Two counts are used up in total, spread over the burns in list order: with 1 left on the
        // first and 3 on the second, each gives one.
        int n = std::min(toConsume, b->leftDuration);
        for (int i = 0; i < n; ++i) b->CheckBuffCount(&t, false);
        toConsume -= n;
    }
    if (amount > BBNumber::Zero) CombatBurnExplosionDmgInfo(*caster, t, amount).ExecAction();
}

void CombatSkillAction::DoHeal(CombatUnit& target, const BBNumber& amount) {
    // Life is checked again here because ProcEffectToTarget checks the target only on entry, and a
    // row run before this one may have killed either unit.
    if (target.IsAlive() && caster->IsAlive()) CombatHealInfo(target, amount).ExecAction();
}

}  // namespace features
