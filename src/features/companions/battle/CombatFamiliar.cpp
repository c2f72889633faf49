#include "features/companions/battle/CombatFamiliar.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatAura.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/data/CombatEffectData.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/data/SkillTables.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/companions/battle/CompanionCells.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::StatType;

void CombatFamiliar::UpdateFamiliarInfo(const Familiar& f, CombatGroup& own, CombatGroup& oppo) {
    familiarId = f.familiar_id;
    curLevel = f.level;
    curGrade = f.grade;
    // The familiar's own record: the battle reads its kind and figure from it. It carries no name, so the battle
    // log names no one for its blows, as for a familiar without a record.
    auto info = std::make_shared<CombatUnitInfo>();
    info->m_unitName.clear();
    info->m_unitType = CombatUnitType::none;
    info->m_skeletonKey = f.GetBasePrefabKey();
    info->m_level = f.level;
    // Swings play at speed 1; the familiar's own cadence is the cooldown below.
    info->m_baseStat[StatType::AtkSpd] = BBNumber(200);
    info->m_baseStat[StatType::MaxHp] = BBNumber::One;
    SetUnitInfo(&own, info);
    auto row = f.getModel();
    if (!row) {
        foundation::Log::w("[CombatFamiliar] familiar", f.familiar_id, "has no row for grade", f.grade);
        familiarAtk = BBNumber::Zero;
        atkSpd = baseAtkCooltime = curAtkCooltime = 0;
        return;
    }
    const auto& units = own.GetAllUnitList();
    BBNumber leaderAtk = units.empty() || !units.front() ? BBNumber::Zero : units.front()->GetStat(StatType::Atk);
    familiarAtk = leaderAtk * (row->damage_rate + FacilityDataSet::GetFamiliarAtkBonus());
    baseAtkCooltime = curAtkCooltime = row->atk_cooltime;
    atkSpd = static_cast<float>(row->atk_spd) * 0.005f *
             static_cast<float>(FacilityDataSet::GetFamiliarAtkSpdBonus().toDouble());
    for (auto& data : f.GetAvailableCombatEffectData())
        if (data) ApplyCombatEffect(*this, *data);
    // The familiar's side is the player side of its effects.
    std::vector<engine::Ref<CombatGroupEffectModel>> effects;
    for (auto& model : f.GetAvailableGroupEffect()) effects.emplace_back(model);
    ApplyCombatGroupEffects(own, oppo, effects);
    for (auto& aura : f.GetAvailableAuraList()) ApplyCombatEffect_FamiliarAura(*aura, f.level);
}

void CombatFamiliar::ApplyCombatEffect_FamiliarAura(const FamiliarAuraModel& row, int level) {
    if (!unit_group) return;
    for (auto& aura : row.GetAuraList(*this, level)) unit_group->AddAura(aura);
}

void CombatFamiliar::CheckUpdate(const Familiar& f) {
    std::string key = f.GetBasePrefabKey();
    if (!hasFigure() || m_resKey != key) {
        if (auto row = f.getModel()) currentSkinId = row->base_skin;
        initView(key);
    }
    CompanionCells::FamiliarAlarm(false);
    ResetStat();
}

void CombatFamiliar::initView(const std::string& key) {
    if (hasFigure() && key == m_resKey) return;
    // The old figure goes back to its pool; the cell's alarm is the set-up's to call, not the swap's.
    ReturnFigure();
    m_resKey = key;
    auto figure = UnitFigure::forKey(key);
    // Without a figure the familiar stays idle until the next setup tries again.
    if (!figure) return;
    unitView = std::move(figure);
    unitView->Bind(this);
    // On the field's familiar cell; the battle root moves it with the cell afterwards.
    CompanionCells::StandOnCell(*this, "familiar_view", unit_group ? unit_group->m_familiarCell.tryGet() : nullptr,
                                cellPosition);
    // The familiar's template swings as a hero does: its attack trigger plays on the animator's hero layer, whose
    // attack reaches "atk_eff". A unit of no kind would weigh no layer and never swing.
    if (auto* view = FigureProvider::ViewOf(unitView.get()))
        if (auto* animator = view->animator()) {
            int index = animator->getLayerIndex("hero_unit");
            if (index < 0) return;
            for (int i = 0; i < animator->layerCount(); ++i) animator->setLayerWeight(i, i == index ? 1.f : 0.f);
            if (animator->hasParameter("unit_layer")) animator->setInteger("unit_layer", index);
            animator->play("idle", index);
        }
}

void CombatFamiliar::Update(float delta) { UpdateAttack(delta); }

void CombatFamiliar::UpdateAttack(float delta) {
    if (curAtkCooltime > 0) {
        curAtkCooltime -= atkSpd * delta;
        return;
    }
    if (CombatMain::combatTestMode) return;
    // What was left below zero is dropped.
    curAtkCooltime = baseAtkCooltime;
    PlayFamiliarAttack();
}

void CombatFamiliar::PlayFamiliarAttack() {
    if (unitView) unitView->PlayAnim("attackOn");
}

void CombatFamiliar::DoNormalAttack() { DoAttack(); }

void CombatFamiliar::DoAttack() {
    if (!unit_group) return;
    auto target = unit_group->GetOppoTargetUnit(false);
    target_unit = target;
    auto* t = target.tryGet();
    auto* root = CombatMain::instance();
    if (!t || !root) return;
    root->ProcFamiliarAttack(*this, *t);
}

bool CombatFamiliar::ReturnFigure() {
    if (!unitView) return false;
    // The figure goes back to the pool of its key for a later battle.
    if (auto* view = FigureProvider::ViewOf(unitView.get())) CombatUnitView::ReturnToEntryQueue(*view);
    unitView->Unbind();
    unitView = nullptr;
    m_resKey.clear();
    return true;
}

void CombatFamiliar::ResetView() {
    if (ReturnFigure()) CompanionCells::FamiliarAlarm(true);
}

void CombatFamiliar::UpdatePosition(float x, float y, float) {
    if (unitView) unitView->StandAt({x, y});
}

BBNumber CombatFamiliar::GetStat(StatType t) { return t == StatType::Atk ? familiarAtk : BBNumber::Zero; }

CombatFamiliarAttackInfo::CombatFamiliarAttackInfo(CombatFamiliar& f, CombatUnit& t, const BBNumber& amount)
    : familiar(&f) {
    target = &t;
    actionAmount = amount;
    actionAmount += GuildBossDataSet::TorchDamageOn(t);
    if (t.IsWoundState()) actionAmount += t.GetCurHp() * BBNumber(SkillDataSet::WOUND_DAMAGE_RATIO);
}

void CombatFamiliarAttackInfo::ExecAction() {
    auto& t = *target;
    auto keep = t.shared_from_this();
    BBNumber hpBefore = t.GetCurHp();
    bool died = t.TakeDmgAndCheckDie(nullptr, actionAmount, true);
    targetDeadResult = died;
    t.PrintDmgFont(DmgTxtType::Bomb, actionAmount.toDmgString(), false, false);
    // The loss is the blow's own, noted before any reaction can heal or hurt the unit again.
    BBNumber hpAfter = t.GetCurHp();
    familiar->CheckTriggerAction(CheckTrigger::AttackHit);
    familiar->CheckTriggerAction(CheckTrigger::NormalAttackHit);
    t.CheckBuffTurn(CheckTurnType::OnDamage);
    t.CheckTriggerAction(CheckTrigger::TakeDamage);
    if (hpAfter < hpBefore) t.CheckTriggerAction(CheckTrigger::OnHpLoss);
    t.AfterTakeDamage(died, actionAmount);
}

std::string CombatFamiliarAttackInfo::GetLogString() const {
    auto nameOf = [](const CombatUnit* unit) {
        return unit && unit->unit_info ? unit->info().m_unitName : std::string();
    };
    return "패밀리어 공격: " + nameOf(familiar) + " => " + nameOf(target) + "  Amount : " + actionAmount.ToString();
}

}  // namespace features
