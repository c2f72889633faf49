/*
 * Runs one fighter through a battle, from taking its record to leaving the field. Binding a record
 * comes first, then InitData() builds the skill and the stat block, and InitView() gets the
 * figure; each update then counts the cooldown down to StartAttack(), which chooses the target,
 * while DoNormalAttack() and DoSkill() deal the blow separately. Buffs pass CheckBuffExecutable()
 * on their way into the stat block, and damage and healing go to the block or, in some battles, to
 * the side's shared health. Effects work by registering reactions and hooks on the unit, which are
 * cleared when it is bound again or released. Status words are queued during the update and shown
 * at its end.
 */
#include "features/battle/battle/units/CombatUnit.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/effects/CombatSkillAction.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatAura.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/field/CombatManager.h"
#include "features/battle/battle/field/StageCell.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/view/CombatUI.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/devtools/battle/CombatTest.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::ZUtil;
using StatType = foundation::StatType;

namespace {
/// How deep reactions may set off further reactions before the chain is cut.
constexpr int MAX_TRIGGER_DEPTH = 16;
/// The height (battle units) between successive status words of a quick run over one unit; numbers climb by the
/// battle root's step.
constexpr float kStatusTextStep = 0.2f;
/// The template of the bar over a unit's head.
const std::string kUiViewKey = "Combat/etc/CombatUI.prefab";
}  // namespace

// Data of the SkillEffect and BDC kinds is taken from Reparse(), so the action does not work on
// the caller's object; other kinds share the caller's. Null data is accepted, for callbacks that
// need none.
CombatTriggerAction::CombatTriggerAction(CombatEffectCallback callback, std::shared_ptr<CombatEffectData> d)
    : combatEffectCallback(std::move(callback)) {
    if (d && (d->dataType == CombatEffectType::SkillEffect || d->dataType == CombatEffectType::BDC))
        data = d->Reparse();
    else
        data = std::move(d);
}

CombatUnit::CombatUnit() = default;
CombatUnit::~CombatUnit() = default;

// ---- life cycle ----

void CombatUnit::SetUnitInfo(CombatGroup* group, UnitInfoRef info) {
    // The order is fixed: InitData() reads both the group and the record that the binding sets.
    BindUnitInfo(group, std::move(info));
    InitData();
}

void CombatUnit::BindUnitInfo(CombatGroup* group, UnitInfoRef info) {
    unit_group = group;
    unit_info = std::move(info);
    // Effects register their reactions again for each record. Without this a reused unit would
    // answer one trigger several times.
    triggerActionDict.clear();
    // A unit reused for the next stage gets its grade effects again. The reset of InitData keeps a few switches and
    // the ratios that effects add to, which would then grow with every stage: binding a record starts them at zero.
    immuneDebuff = false, ignoreDefenceAttack = false;
    dmgReflectRatio = doubleAttackProb = dmgCurHpRatio = ignoreDefenceRatio = additionalCritRatio = 0;
}

// Starts the unit afresh on the record it is bound to, with a new skill action and a new stat
// block, so no cooldown, buff or shield is carried over.
void CombatUnit::InitData() {
    dmgTxtResetAt = statusTxtResetAt = 0;
    dmgFontCount = statusTxtCount = 0;
    // Clears the hooks and flags that effects have set, so it has to come before the effects of
    // the new record are applied.
    ResetSpecialEffect();
    // The left side looks right; the right side, and a unit without a group, looks left.
    unit_dir = unit_group && unit_group->groupSide == GroupSide::left ? Dir::right : Dir::left;
    m_skillAction = std::make_unique<CombatSkillAction>(*this, unit_info->m_combatSkillModel);
    // The block is stored before init() runs, because init() asks for full health and the group's
    // auras are then handed this unit, whose stat has to be the new one by that time.
    stat = std::make_unique<CombatStat>(this, unit_info);
    stat->init();
}

// Puts the hooks and most switches that effects use back to their start values. Registered
// reactions are not among them: BindUnitInfo() and ReleaseLinks() clear those.
void CombatUnit::ResetSpecialEffect() {
    _islandsSameTypeControlImmunity.Clear();
    checkExecutionAction = nullptr;
    additionalDefenceCalc = nullptr;
    additionalAttackAction.clear();
    additionalSkillAction.clear();
    additionalDefenceAction.clear();
    additionalAttackCalcList.clear();
    ClearDeferredDmgState();
    isDmgReflect = isDoubleAttack = addDmg_CurHpRatio = additionalCritMag = false;
    immunePetrification = immuneStun = usingSkillEveryThirdAttack = usingRangeAttack = false;
    immuneDaze = immuneSleep = immuneSilence = immuneWound = immuneFrostbite = ignorePetrificationAttack = false;
    additionalBuffCount = 0;
    isAwakeningAttack = true;
}

// Leaves an empty record and an empty stat block in place of the old ones, not null, so a unit
// that waits for reuse can still be asked for its info and stats.
void CombatUnit::Reset() {
    dmgTxtResetAt = statusTxtResetAt = 0;
    dmgFontCount = statusTxtCount = 0;
    unit_info = std::make_shared<CombatUnitInfo>();
    stat = std::make_unique<CombatStat>();
    isDisplayOnly = false;
    reservedList.clear();
    _islandsSameTypeControlImmunity.Clear();
    unit_state = UnitState::none;
}

// The figure is stopped and unbound before it goes back to the pool, so the next unit to get it
// finds no action or owner of this one.
void CombatUnit::uninit() {
    if (unitView) {
        unitView->StopAction();
        unitView->Unbind();
        unitView->ReturnToPool();
    }
    unitView.reset();
    // The bar may already be gone, so it is looked up through its handle and handed back only if
    // it still exists.
    if (auto* bar = m_uiView.tryGet()) CombatUI::ReturnToEntryQueue(*bar);
    m_uiView.reset();
    ReleaseLinks();
    Reset();
}

// Drops what ties this unit to others: its target, the damage it holds back for them, the
// reactions and hooks that may have captured them, and the skill's target lists.
void CombatUnit::ReleaseLinks() {
    target_unit.reset();
    deferredDmgPool.clear();
    triggerActionDict.clear();
    ResetSpecialEffect();
    if (m_skillAction) m_skillAction->targetListDict.clear();
}

// Keeps the figure from the last stage if it can, otherwise hands it back and asks the provider
// for a new one.
void CombatUnit::InitView() {
    unitIdentifier = CombatMain::stageIdentifier();
    const std::string resKey = unit_info->m_prefabKey;
    if (unitView) {
        // Both conditions are needed: a figure of another prefab cannot serve, and the figure of a
        // dead unit is replaced even when the prefab is the same.
        if (unitView->m_resKey == resKey && IsAlive()) {
            // The same figure serves the next stage: it drops what it was doing and takes the role again.
            if (info().isCaptain()) CaptainLogic::IsCaptainChanged = false;
            unitView->StopAction();
            unitView->ApplyUnitRole();
            if (info().isCaptain()) {
                std::string key = CaptainSkeletonKey();
                // The skeleton is loaded again only if the captain's key changed since the figure
                // last took one.
                if (key != unitView->m_captainSkeletonKey) ApplyCaptainSkeleton(unitView.get(), key);
            }
            return;
        }
        unitView->Unbind();
        unitView->ReturnToPool();
        unitView.reset();
    }
    // Without a presentation (a test of the rules alone) nobody makes figures, and no unit has one.
    if (!UnitFigure::provider) return;
    if (auto figure = UnitFigure::provider(*unit_info))
        InstantiateSuccessCallback(resKey, std::move(figure));
    else
        LoadFailCallback(resKey);
}

void CombatUnit::InstantiateSuccessCallback(const std::string& resKey, std::shared_ptr<UnitFigure> loaded) {
    InitUnitView(resKey, std::move(loaded));
}

void CombatUnit::LoadFailCallback(const std::string& resKey) { Log::e(resKey + " load asset is failed. check."); }

// The player's captain tells its own present skeleton; the key in the record serves captains
// without that data.
std::string CombatUnit::CaptainSkeletonKey() const {
    auto& i = info();
    if (i.m_captainCombatData && i.m_captainCombatData->playerCaptain)
        return i.m_captainCombatData->playerCaptain->GetSkeletonKey();
    return i.m_skeletonKey;
}

// Makes the given figure this unit's own and hands back the one before it. A null figure leaves
// the unit without one, and the unit is then not set to idle here.
void CombatUnit::InitUnitView(const std::string& resKey, std::shared_ptr<UnitFigure> view) {
    // The comparison keeps a figure that is being set a second time from going back to the pool
    // while it is in use.
    if (unitView && unitView != view) {
        unitView->Unbind();
        unitView->ReturnToPool();
    }
    unitView = std::move(view);
    if (!unitView) return;
    if (info().isCaptain()) ApplyCaptainSkeleton(unitView.get(), CaptainSkeletonKey());
    unitView->viewIdentifier = unitIdentifier;
    // InitView() compares this key at the next stage to decide whether the figure can stay.
    unitView->m_resKey = resKey;
    unitView->Bind(this);
    if (unit_group) unitView->PlaceUnder(unit_group->unitLayer.tryGet());
    unitView->SetDir(unit_dir);
    // These walk in on their figure's entrance, which makes the foes among them ready as it ends.
    switch (unit_info->m_unitType) {
        case UnitType::monster:
        case UnitType::boss:
        case UnitType::enemy_souldungeon:
        case UnitType::event_boss:
        case UnitType::farm_boss:
        case UnitType::tower_infinite_boss:
        case UnitType::pet_dungeon_boss:
        case UnitType::gvg_boss:
            unitView->PlayEntrance();
            break;
        default:
            break;
    }
    // Heroes of every side, captains and crystals are ready at once; the wasteland's golem and the guild bosses
    // wait for their fight to set them ready.
    auto& i = info();
    if (i.isHero() || i.isCaptain() || i.m_unitType == UnitType::magicite_crystal) ChangeState(UnitState::idle);
}

void CombatUnit::ApplyCaptainSkeleton(UnitFigure* view, const std::string& skeletonKey) {
    // Loaded even when the figure already wears this skeleton: the figure is only made in it, and the captain's
    // own looks (an opponent's hair, eyes and colours) come with this load. No key keeps what it wears.
    if (!view || skeletonKey.empty()) return;
    view->m_captainSkeletonKey = skeletonKey;
    view->LoadCaptainSkeleton(info(), skeletonKey);
}

// Takes a waiting bar from the queue if there is one; only otherwise is a new one made, which
// finishes later through the callbacks below.
void CombatUnit::AttachUiView() {
    if (auto* bar = CombatUI::GetEntryFromQueue()) {
        LoadUiViewSuccessCallback(*bar);
        return;
    }
    auto* host = CombatMain::instance() ? CombatMain::instance()->m_host.tryGet() : nullptr;
    if (!host) {
        LoadFailCallback(kUiViewKey);
        return;
    }
    // The bar may be ready only after the unit has left. A weak reference lets the unit go in the
    // meantime, and the callback then destroys the bar nobody wants.
    std::weak_ptr<CombatUnit> weak = weak_from_this();
    host->startRoutine(ResourceManager::procInstantiateAsync(
        kUiViewKey, {},
        [weak](ResourceManager::Param, engine::GameObject* made) {
            if (auto u = weak.lock())
                u->InstantiateUiViewSuccessCallback(made);
            else if (made)
                made->destroy();  // the unit left while its bar was being made
        },
        [weak](const std::string& key) {
            if (auto u = weak.lock()) u->LoadFailCallback(key);
        }));
}

// Accepts a failed load (null) and an object without the bar's component. The second is destroyed,
// as nothing else would own it.
void CombatUnit::InstantiateUiViewSuccessCallback(engine::GameObject* loaded) {
    auto* bar = loaded ? loaded->getComponent<CombatUI>() : nullptr;
    if (!bar) {
        if (loaded) loaded->destroy();
        LoadFailCallback(kUiViewKey);
        return;
    }
    LoadUiViewSuccessCallback(*bar);
}

void CombatUnit::LoadUiViewSuccessCallback(CombatUI& bar) {
    // A bar the unit already has goes back first, so that a unit never holds two.
    if (auto* old = m_uiView.tryGet(); old && old != &bar) CombatUI::ReturnToEntryQueue(*old);
    m_uiView = bar.handle<CombatUI>();
    bar.SetTargetUnit(shared_from_this());
}

// Puts a copy of the given figure on the unit. The copy is made before the old figure goes back to
// the pool, so this also works when the given figure is the one the unit wears.
void CombatUnit::TestCustomView(UnitFigure* view, StageCell* cell) {
    auto copy = view ? view->MakeCopy() : nullptr;
    if (unitView) {
        unitView->Unbind();
        unitView->ReturnToPool();
        unitView.reset();
    }
    if (copy) {
        // The key is copied out first, because the figure is moved away in the next call.
        std::string key = copy->m_resKey;
        InstantiateSuccessCallback(key, std::move(copy));
    } else {
        Log::w("custom view is invalid!!");
    }
    // The unit takes its cell even when no figure could be copied.
    if (cell) cell->DeployUnit(UnitRef(shared_from_this()));
}

// ---- per frame and attack ----

void CombatUnit::Update(float gameTick) {
    // Deferred damage falls before the attack, so a target it kills is dead by the time this unit
    // chooses one. The words come last, so those queued in this update show in the same update.
    UpdateDeferredDmg(gameTick);
    auto& i = *unit_info;
    // Ordinary monsters are left out: they take damage and show texts, but start no attack from
    // here.
    if (i.isCaptain() || i.isHero() || i.isBossMonster()) UpdateAttack(gameTick);
    PrintStatusFonts();
}

void CombatUnit::UpdateAttack(float gameTick) {
    if (stat->curAtkCooltime > 0) {
        stat->curAtkCooltime -= static_cast<float>(GetStat(StatType::AtkSpd)) * gameTick;
        return;
    }
    // If the figure is not ready the cooldown stays at or below zero, so the attack is tried again
    // at the next update. A unit without a figure does not attack this way, and in the test mode
    // attacks have to be started from elsewhere.
    if (!CombatMain::combatTestMode && unitView && unitView->IsAttackable()) StartAttack(false, false);
}

// One attack turn: burns and heals over time, the turn count of the buffs, the check for controls,
// the choice of skill and target, then the reactions. It starts the animation but deals no blow.
// With forceAction set, forceUsingSkill decides on the skill and no chance is rolled.
void CombatUnit::StartAttack(bool forceAction, bool forceUsingSkill) {
    // Burn damage and reactions can make others let go of this unit; the reference keeps it alive
    // until the function returns.
    auto keep = shared_from_this();
    BBNumber burn = stat->GetBurningDmg();
    if (burn > BBNumber::Zero) CombatBurnDmgInfo(*this, burn).ExecAction();
    BBNumber heal = stat->GetDothealAmount();
    if (heal > BBNumber::Zero) CombatHealInfo(*this, heal).ExecAction();
    // The burn may have killed the unit, and a dead one neither counts its buffs down nor attacks.
    if (!IsAlive()) return;
    // Read before the buffs count this turn, so a daze, darkness or silence on its last turn still
    // governs this attack. Stun, petrification and sleep are read after the count, so one that
    // ends now no longer blocks it.
    bool dazed = IsDazeState(), dark = IsDarknessState(), silenced = IsSilenceState();
    CheckBuffTurn(CheckTurnType::StartAttack);
    bool stun = IsCcState(BuffType::Stun), petri = IsCcState(BuffType::Petrification),
         sleep = IsCcState(BuffType::Sleep);
    if (unitView) unitView->SetCcStates(petri, stun, sleep);
    if (stun || sleep || petri) {
        // A controlled unit loses this attack and waits a full cooldown for the next one.
        stat->curAtkCooltime = stat->AtkCooltime();
        return;
    }
    CombatGroup* side = nullptr;
    bool useSkill = false;
    // A dazed unit turns on its own side and uses its skill only when it is forced to.
    if (dazed) {
        PlayFx("fx_prefab/state/fx_state_daze.prefab", EffectPos::None);
        side = unit_group;
        useSkill = forceAction && forceUsingSkill;
    } else {
        side = unit_group ? unit_group->oppoGroup : nullptr;
        useSkill = (silenced || forceAction) ? (forceAction && forceUsingSkill) : CheckSkillUse();
    }
    UnitRef target;
    // Darkness limits the choice to melee entries. The target may come back null, which the lines
    // below allow for.
    if (side) target = side->GetRandomTargetUnit(true, dark ? TargetEntryType::Melee : TargetEntryType::All);
    SetAttackTarget(target);
    // Without an attackable target there is no animation or quote, yet the cooldown restarts and
    // the start reactions fire as in any other turn.
    if (target && target->IsAttackable()) {
        if (unitView) unitView->PlayAnim(useSkill ? "skillOn" : "attackOn");
        if (useSkill) {
            PlayAttackQuote();
            // The turn's own effects stand at the figure's place, not its middle.
            PlayFx("fx_prefab/fx_skill_active.prefab", EffectPos::None);
        }
    }
    stat->curAtkCooltime = stat->AtkCooltime();
    // Attacking gives away a hidden unit. This comes after the target is chosen and before the
    // reactions, so they already find the stealth ended.
    EndStealthState();
    if (!useSkill) {
        // A normal attack sets off this unit's own reactions; a skill is also announced through
        // the group and counted in the battle log.
        CheckTriggerAction(CheckTrigger::AttackStart);
    } else {
        CheckTriggerAction(CheckTrigger::SkillStart);
        if (unit_group) unit_group->BroadcastTrigger(*this, CheckTrigger::OnUsingSkill);
        if (unit_group) CombatLogManager::AddSkillCount(*unit_group);
    }
}

// Later rules override earlier ones: the rolled chance, then the rule of the third attack, then
// the battle test's switches. A unit without a skill answers false before any of them.
bool CombatUnit::CheckSkillUse() {
    if (!m_skillAction || m_skillAction->m_type == CombatSkillType::None) return false;
    bool use = ZUtil::isHit(static_cast<float>(GetStat(StatType::SkillProb)));
    if (usingSkillEveryThirdAttack) use = CheckThirdAttack();
    if (auto* test = CombatTest::instance()) {
        if (test->useOnlySkill) return true;
        if (test->useOnlyNormalAttack) return false;
    }
    return use;
}

// A null target is allowed: it clears the old one and turns the unit the way its side faces.
void CombatUnit::SetAttackTarget(UnitRef target) {
    target_unit = std::move(target);
    SetDir(target_unit.tryGet());
}

// Asked again when the blow is dealt, because play may have stopped or either unit may have died
// since the attack started.
bool CombatUnit::CheckAttackAvailable(CombatUnit* target) const {
    return CombatMain::isPlaying() && IsAlive() && target && target->IsAlive();
}

void CombatUnit::DoNormalAttack() {
    CombatUnit* t = target_unit.tryGet();
    if (!CheckAttackAvailable(t)) return;
    // The blow can set off reactions that release this unit or change its target, so both are held
    // until it is over.
    auto keep = shared_from_this();
    auto keepT = target_unit;
    SetDir(t);
    // Counted once a swing, however many units a range attack hits.
    AddAtkCount(1);
    if (usingRangeAttack) {
        for (auto& u : CombatManager::getSkillTargetList(*this, "TargetAndAroundAll"))
            MakeNormalAttackInfo(*u, SkillEffectType::Attack, 1.0f, false)->ExecAction();
    } else {
        MakeNormalAttackInfo(*t, SkillEffectType::Attack, 1.0f, false)->ExecAction();
    }
}

void CombatUnit::DoSkill() {
    auto keep = shared_from_this();
    // Only the turning depends on the target. The skill runs either way and finds its own targets.
    if (CheckAttackAvailable(target_unit.tryGet())) SetDir(target_unit.tryGet());
    if (m_skillAction) m_skillAction->ProcSkillAction(true);
}

void CombatUnit::DoSkillAttackEffect(CombatUnit& target, const CombatSkillEffectModel& e) {
    if (!CheckAttackAvailable(&target)) return;
    auto type = e.effType;
    // These types take a share of health as true damage. They skip the attack calculation, and
    // neither turn the unit nor count as an attack.
    if (type == SkillEffectType::Atk_MaxHpRatio || type == SkillEffectType::Atk_CurHpRatio ||
        type == SkillEffectType::Atk_IgnoreDefAndMaxHpRatio) {
        CombatTrueDmgInfo blow(target, type, e.effect_num());
        blow.ExecAction();
        // The blow hurts the target by its own health, but it is the caster's: the battle's record counts it as the
        // caster's damage, so a fight's reported damage matches the health its boss lost.
        CombatLogManager::AddTrueDamageLog(*this, target, blow.actionAmount);
        return;
    }
    SetDir(&target);
    AddAtkCount(1);
    // The second number of the effect means a chance or a ratio depending on the type, so it is
    // set only for the two types that use it, and before the blow is carried out.
    auto info = MakeSkillAttackInfo(target, type, e.effect_num(), true);
    if (type == SkillEffectType::Atk_Executable) info->SetExecutionProb(e.effect_num2());
    if (type == SkillEffectType::Atk_LifeSteal) info->SetLifeStealRatio(BBNumber(e.effect_num2()));
    info->ExecAction();
}

std::unique_ptr<CombatAttackInfo> CombatUnit::MakeNormalAttackInfo(CombatUnit& target, SkillEffectType type,
                                                                   float effNum, bool isSkill) {
    return std::make_unique<CombatAttackInfo>(*this, target, type, BBNumber(effNum), isSkill);
}

std::unique_ptr<CombatAttackInfo> CombatUnit::MakeSkillAttackInfo(CombatUnit& target, SkillEffectType type,
                                                                  float effNum, bool isSkill) {
    return std::make_unique<CombatAttackInfo>(*this, target, type, BBNumber(effNum), isSkill);
}

void CombatUnit::DoDie() {
    // The state changes before the news goes out, so a reaction to the death already finds this
    // unit dead.
    ChangeState(UnitState::die);
    if (unit_group) unit_group->BroadcastTrigger(*this, CheckTrigger::OnDead);
}

// Faces the target when both have figures to compare; otherwise the unit looks the way its side
// does.
void CombatUnit::SetDir(CombatUnit* target) {
    if (!target || !unitView || !target->unitView) {
        SetDir(unit_group && unit_group->groupSide == GroupSide::left ? Dir::right : Dir::left);
        return;
    }
    // Right only when the target stands further right; level with it, the figure faces left.
    SetDir(unitView->position.x < target->unitView->position.x ? Dir::right : Dir::left);
}

void CombatUnit::SetDir(Dir d) {
    unit_dir = d;
    if (unitView) unitView->SetDir(d);
}

// ---- hooks ----

void CombatUnit::DoAdditionalAttackAction(CombatAttackInfo& info, CombatUnit& target) {
    // Works on a copy, as the next two functions do: a hook may add hooks or clear them all, which
    // would break a loop over the list itself.
    auto list = additionalAttackAction;
    for (auto& a : list) a(info, target);
}
void CombatUnit::DoAdditionalSkillAction(CombatAttackInfo& info, CombatUnit& target) {
    auto list = additionalSkillAction;
    for (auto& a : list) a(info, target);
}
void CombatUnit::DoAdditionalDefenceAction(CombatAttackInfo& info, CombatUnit& attacker) {
    auto list = additionalDefenceAction;
    for (auto& a : list) a(info, attacker);
}
bool CombatUnit::CheckExecutionAttack(const CombatAttackInfo& info, CombatUnit& target) {
    return checkExecutionAction ? checkExecutionAction(info, target) : false;
}
// The factors multiply, starting from one: 1.2 and 1.5 make 1.8, and no hooks leave the attack
// unchanged.
BBNumber CombatUnit::CalcAdditionalAttackRatio(const CombatAttackInfo& info, CombatUnit& a, CombatUnit& t) {
    BBNumber r(1);
    for (auto& c : additionalAttackCalcList) r *= c(info, a, t);
    return r;
}
// There is one defence hook, not a list, so setting another replaces the first. Without one the
// factor is neutral.
BBNumber CombatUnit::CalcAdditionalDefRatio(const CombatAttackInfo& info, CombatUnit& a, CombatUnit& t) {
    return additionalDefenceCalc ? additionalDefenceCalc(info, a, t) : BBNumber(1);
}

// ---- triggers and effects ----

void CombatUnit::RegisterTriggerAction(CheckTrigger trigger, CombatTriggerAction action) {
    triggerActionDict[trigger].push_back(std::move(action));
}

// Runs the reactions registered for one trigger. They may set off further triggers, on this unit
// or another, so the nesting is counted and cut at MAX_TRIGGER_DEPTH: sixteen levels run and the
// seventeenth is logged and dropped.
void CombatUnit::CheckTriggerAction(CheckTrigger trigger) {
    if (trigger == CheckTrigger::None) return;
    auto it = triggerActionDict.find(trigger);
    if (it == triggerActionDict.end()) return;
    if (triggerDepth >= MAX_TRIGGER_DEPTH) {
        Log::w(unit_info->m_unitName + ": reactions to " + engine::enumName(trigger) +
               " set each other off too deep; the chain is cut here");
        return;
    }
    // A reaction may release the unit whose reactions are running; this keeps it alive until the
    // loop ends.
    auto keep = shared_from_this();
    auto list = it->second;  // a reaction may register more, or rebuild the map
    ++triggerDepth;
    // Brings the depth down again on every way out, an exception included. A local struct can
    // reach the counter only because it is static, so the depth is one count for all units and
    // covers chains that jump between them.
    struct Guard {
        ~Guard() { --triggerDepth; }
    } guard;
    for (auto& a : list) a.DoTriggerAction();
}

void CombatUnit::CheckBuffEndTrigger(BuffCategory category) {
    switch (category) {
        case BuffCategory::Buff:
            CheckTriggerAction(CheckTrigger::EndBuff);
            break;
        case BuffCategory::Debuff:
            CheckTriggerAction(CheckTrigger::EndDebuff);
            break;
        case BuffCategory::CC:
            CheckTriggerAction(CheckTrigger::EndCC);
            break;
        default:
            break;
    }
}

// Works on a fresh parse, so what one unit does to its effect does not reach the data it came
// from. The casts below rely on Reparse() giving the same kind of object as dataType names.
void CombatUnit::ApplyCombatEffect(CombatUnit& caster, const CombatEffectData& data) {
    auto fresh = data.Reparse();
    switch (data.dataType) {
        case CombatEffectType::Aura:
            ApplyCombatEffect_Aura(caster, static_cast<CombatEffectAura&>(*fresh));
            break;
        case CombatEffectType::BDC:
            ApplyCombatEffect_BDC(caster, fresh);
            break;
        case CombatEffectType::SkillEffect:
            ApplyCombatEffect_SkillEffect(caster, fresh);
            break;
        case CombatEffectType::ToggleEffect:
            ApplyCombatEffect_ToggleEffect(caster, static_cast<CombatEffectToggleEffect&>(*fresh));
            break;
        case CombatEffectType::AtkAmp:
            ApplyCombatEffect_AtkAmp(caster, std::static_pointer_cast<CombatEffectAtkAmp>(fresh));
            break;
        case CombatEffectType::DeferredDmg:
            ApplyCombatEffect_DeferredDmg(caster, static_cast<CombatEffectDeferredDmg&>(*fresh));
            break;
        case CombatEffectType::Custom:
            ApplyCombatEffect_Custom(caster, *fresh);
            break;
        default:
            break;
    }
}

// Auras belong to the group, so a unit without one gets nothing. An aura that stacks also
// registers a reaction that adds one stack each time its trigger fires.
void CombatUnit::ApplyCombatEffect_Aura(CombatUnit& owner, const CombatEffectAura& effect) {
    if (!unit_group) return;
    auto aura = std::make_shared<CombatAura>(owner, effect);
    unit_group->AddAura(aura);
    if (aura->stackTrigger != CheckTrigger::None) {
        // The reaction must not keep the aura alive: once its owners let it go, the weak reference
        // comes back empty and the trigger does nothing.
        std::weak_ptr<CombatAura> weak = aura;
        RegisterTriggerAction(aura->stackTrigger, CombatTriggerAction(
                                                      [weak](const std::shared_ptr<CombatEffectData>&) {
                                                          if (auto a = weak.lock()) a->AddAuraStack();
                                                      },
                                                      nullptr));
    }
}

// The callback holds a plain pointer to this unit. That works because it is stored in this unit's
// own reactions, and CheckTriggerAction() keeps the unit alive while it runs them.
void CombatUnit::ApplyCombatEffect_BDC(CombatUnit&, const std::shared_ptr<CombatEffectData>& effect) {
    RegisterTriggerAction(effect->GetCheckTrigger(),
                          CombatTriggerAction([this](auto& d) { ProcCombatEffectBdc(d); }, effect));
}

void CombatUnit::ApplyCombatEffect_SkillEffect(CombatUnit&, const std::shared_ptr<CombatEffectData>& effect) {
    RegisterTriggerAction(effect->GetCheckTrigger(),
                          CombatTriggerAction([this](auto& d) { ProcCombatEffectSkillEffect(d); }, effect));
}

void CombatUnit::ApplyCombatEffect_ToggleEffect(CombatUnit& owner, const CombatEffectToggleEffect& effect) {
    effect.ApplyToggleEffect(owner);
}

void CombatUnit::ApplyCombatEffect_AtkAmp(CombatUnit&, const std::shared_ptr<CombatEffectAtkAmp>& effect) {
    // The lambda shares ownership of the effect, which therefore lives as long as the hook does.
    // Its factor is multiplied in by CalcAdditionalAttackRatio().
    RegisterAdditionalAtkCalc([effect](const CombatAttackInfo& info, CombatUnit& a, CombatUnit& t) {
        return effect->DoAtkAmplify(info, a, t);
    });
}

void CombatUnit::ApplyCombatEffect_DeferredDmg(CombatUnit& owner, const CombatEffectDeferredDmg& effect) {
    // An interval above zero is also the switch that turns deferring on, so a missing or negative
    // one is refused here and leaves the earlier state untouched.
    if (effect.interval <= 0) {
        Log::w(
            fmt::format("{0} DeferredDmg 未配置有效 Interval（当前={1}），效果不生效。请在 data 中填写 Interval:秒数",
                        owner.info().m_unitName, effect.interval));
        return;
    }
    // The first release comes after one full interval. A later effect of this kind replaces the
    // earlier one and drops what had been gathered.
    deferredDmgInterval = deferredDmgTimer = effect.interval;
    deferredDmgCond = effect.condType;
    deferredDmgPool.clear();
}

void CombatUnit::ApplyCombatEffect_Custom(CombatUnit& owner, const CombatEffectData& data) {
    Log::w(owner.info().m_unitName + " has No Described Custom Effect - " + data.orgData);
}

void CombatUnit::ProcCombatEffectBdc(const std::shared_ptr<CombatEffectData>& data) {
    // Null data or data of another kind gives a null cast and is passed over.
    if (auto* bdc = dynamic_cast<CombatEffectBdc*>(data.get())) bdc->ProcCombatEffectBdc(*this);
}

void CombatUnit::ProcCombatEffectSkillEffect(const std::shared_ptr<CombatEffectData>& data) {
    if (auto* se = dynamic_cast<CombatEffectSkillEffect*>(data.get())) se->ProcCombatEffectSkillEffect(*this);
}

// True when the blow should go into the pool instead of landing now. Executions always land at
// once, and the effect's condition is checked on the target.
bool CombatUnit::ShouldDeferAttackDamage(const CombatAttackInfo& info, CombatUnit& target) {
    return deferredDmgInterval > 0 && !info.IsExecution() &&
           CombatManager::CheckConditionSatisfy(target, deferredDmgCond);
}

// Keeps one entry a target and adds to it: blows of 100 and 50 are released together as 150.
// Amounts of zero or less are dropped.
void CombatUnit::AddDeferredDamage(CombatUnit& target, const BBNumber& amount) {
    if (amount <= BBNumber::Zero) return;
    for (auto& [u, v] : deferredDmgPool)
        if (u.tryGet() == &target) {
            v += amount;
            return;
        }
    deferredDmgPool.emplace_back(UnitRef(target.shared_from_this()), amount);
}

// Time counts only while the battle plays. With an interval of 3 and ticks of 2 the timer goes 3,
// 1, -1 and releases at the second tick; it then starts again at 3, without carrying the
// overshoot.
void CombatUnit::UpdateDeferredDmg(float gameTick) {
    if (deferredDmgInterval <= 0 || !CombatMain::isPlaying()) return;
    deferredDmgTimer -= gameTick;
    if (deferredDmgTimer > 0) return;
    ReleaseDeferredDamage();
    deferredDmgTimer = deferredDmgInterval;
}

void CombatUnit::ReleaseDeferredDamage() {
    if (deferredDmgPool.empty()) return;
    // A released blow can set off reactions that change or clear the pool, so the loop walks a
    // copy and looks each entry up again in the real pool before using it.
    auto snapshot = deferredDmgPool;
    for (auto& [u, amount] : snapshot) {
        auto it = std::find_if(deferredDmgPool.begin(), deferredDmgPool.end(), [&](auto& e) { return e.first == u; });
        if (it == deferredDmgPool.end()) continue;
        if (!u || !u->IsAlive()) {
            deferredDmgPool.erase(it);
            continue;
        }
        // The amount comes from the pool and not from the copy, so damage added by an earlier
        // release in this loop is included.
        BBNumber v = it->second;
        // Emptied before the blow lands: what the blow itself causes to be deferred is kept for
        // the next release, and nothing is dealt twice. The entry stays at zero for later blows on
        // the same target.
        it->second = BBNumber::Zero;
        if (v > BBNumber::Zero) CombatDeferredDmgReleaseInfo(*this, *u, v).ExecAction();
    }
}

void CombatUnit::ClearDeferredDmgState() {
    // -1 turns deferring off, since both the pooling and the timer ask for an interval above zero.
    deferredDmgInterval = -1;
    deferredDmgCond = CondType::None;
    deferredDmgTimer = 0;
    deferredDmgPool.clear();
}

// ---- damage taken ----

bool CombatUnit::TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool addHitCount) {
    // A unit that is already dead answers false, so further blows do not report its death again.
    if (!CombatMain::isPlaying() || !IsAlive()) return false;
    // Counted before the shield is asked, so a blow that is absorbed whole is still a hit taken.
    if (addHitCount) AddHitCount(1);
    // The shake is judged by the full damage, before any shield takes its part.
    if (float power = stat->GetCameraShakePower(damage); power > 0) CombatMain::onCameraShake(0.25f, power);
    auto& i = *unit_info;
    // In this battle heroes and captains share their side's health. The unit's own shield still
    // goes first: 100 damage against a shield of 30 takes 70 from the group. The answer is false
    // because no single unit dies of the blow here.
    if (CombatMain::IsCorvaneBattle() && (i.isHero() || i.isCaptain())) {
        BBNumber rest = stat->DamageShield(damage);
        if (unit_group) unit_group->TakeGroupDmg(attacker, this, rest);
        return false;
    }
    bool died = stat->TakeDmgAndCheckDie(damage);
    if (i.isNormalMonster() || i.isBossMonster()) CombatMain::onMonsterHpChanged(*this);
    return died;
}

// Follows a blow that has been dealt: a dead unit goes through its death and plays no hit
// animation.
void CombatUnit::AfterTakeDamage(bool isDead, const BBNumber& damage) {
    if (isDead) {
        DoDie();
        return;
    }
    if (!unitView) return;
    auto& i = *unit_info;
    // With a MaxHp of 1000 a blow counts as heavy above 50, and exactly 50 does not. The flag is
    // passed on only for units that are no hero, captain or boss.
    bool heavy = damage > GetStat(StatType::MaxHp) * BBNumber(0.05f);
    unitView->PlayHitAnimation(!(i.isHero() || i.isCaptain() || i.isBossMonster()) && heavy);
}

bool CombatUnit::SimulateDmgAndCheckDie(const BBNumber& damage) {
    auto& i = *unit_info;
    // Matches TakeDmgAndCheckDie(), which never reports a death for these units in this battle.
    if (CombatMain::IsCorvaneBattle() && (i.isHero() || i.isCaptain())) return false;
    return stat->SimulateDmgAndCheckDie(damage);
}

// Saves a hero or captain if its group still offers a rescue; the ratio is the share of full
// health given back.
bool CombatUnit::CheckUnitSalvation() {
    if (!heroOrCaptainClass || !unit_group) return false;
    auto [ok, ratio] = unit_group->CheckSalvationAvailable();
    if (!ok) return false;
    // Has to come before the heal, because TakeHeal() turns away a unit that is not alive. With a
    // MaxHp of 1000 and a ratio of 0.3, health goes from 0 to 1 to 301 when the unit heals itself;
    // under a heal ban it stays at 1.
    ApplyUndying();
    TakeHeal(GetStat(StatType::MaxHp) * BBNumber(ratio));
    ReserveStatusFont(Locale::get("SKILL.STATUS_REVIVE"), StatusType::Buff, true);
    PlayFx("fx_prefab/fx_captain_trait_50002.prefab", EffectPos::None);
    foundation::SoundManager::playFxSound(foundation::SoundType::Effect, "sound/fx/sfx_revive.wav");
    return true;
}

// The order of the tests matters for what is shown: IsHealBan() queues its word, so it is asked
// only for a living unit. The number printed is the full amount, even when the cap lets less
// through: at 950 of 1000, a heal of 100 shows 100 and adds 50.
void CombatUnit::TakeHeal(const BBNumber& amount) {
    if (!IsAlive() || IsHealBan() || amount <= BBNumber::Zero) return;
    auto& i = *unit_info;
    if (CombatMain::IsCorvaneBattle() && (i.isHero() || i.isCaptain()) && unit_group)
        unit_group->TakeGroupHeal(amount);
    else
        stat->TakeHeal(amount);
    PrintDmgFont(DmgTxtType::Heal, amount.toDmgString(), false, false);
}

// ---- buffs ----

void CombatUnit::ProcBuff(CombatUnit* caster, const CombatBuffModel& model) {
    // Helpful rows need only the permission check. Harmful ones go through repeated control
    // immunity, the resistance roll and the permission check in that order, and the first refusal
    // ends the matter with no buff added.
    auto category = model.buffCategory;
    if (category == BuffCategory::Buff || category == BuffCategory::Shield) {
        // The check also fires the reactions to taking the buff, so those run before the buff is
        // on the unit.
        if (!CheckBuffExecutable(category, model.buffType)) return;
        if (category == BuffCategory::Shield)
            stat->AddShieldInfo(caster, model);
        else
            stat->AddBuffInfo(CombatBuffInfo(caster, model));
        PlayFx("fx_prefab/fx_common_buff.prefab", EffectPos::None);
    } else if (category == BuffCategory::Debuff || category == BuffCategory::CC) {
        if (ShouldBlockIslandsSameTypeControl(category, model.buffType)) return;
        bool cc = category == BuffCategory::CC;
        float resist = static_cast<float>(GetStat(cc ? StatType::ResistCC : StatType::ResistDebuff));
        // Resistance is capped at 0.8: a unit with 1.2 is still open to one attempt in five. A
        // negative resistance counts as zero.
        if (ZUtil::isHit(std::clamp(resist, 0.0f, 0.8f))) {
            ReserveStatusFont(Locale::get(cc ? "SKILL.STATUS_CC_RESIST" : "SKILL.STATUS_DEBUFF_RESIST"),
                              StatusType::Buff, false);
            return;
        }
        if (!CheckBuffExecutable(category, model.buffType)) return;
        stat->AddBuffInfo(CombatBuffInfo(caster, model));
        // Recorded only once the control is on the unit, so one that was resisted or refused does
        // not start the immunity window.
        RecordSuccessfulIslandsControl(category, model.buffType);
        PlayFx("fx_prefab/fx_common_debuff.prefab");
    }
    // A row of any other category adds nothing, yet shows its state's effect and its text as every row does.
    PrintBdcFx(model.buffType);
    ReserveStatusFont(model.GetBuffStatusText(), model.GetStatusType(), false);
}

// Puts a ready-made instance on the unit. Unlike ProcBuff() it rolls no resistance, but immunities
// and bans still apply.
void CombatUnit::CheckAndAddBuff(const CombatBuffInfo& instance) {
    if (ShouldBlockIslandsSameTypeControl(instance.buffCategory, instance.buffType)) return;
    if (!CheckBuffExecutable(instance.buffCategory, instance.buffType)) return;
    stat->AddBuffInfo(instance);
    RecordSuccessfulIslandsControl(instance.buffCategory, instance.buffType);
    if (instance.buffCategory == BuffCategory::Debuff) PlayFx("fx_prefab/fx_common_debuff.prefab");
    if (instance.buffCategory == BuffCategory::Buff) PlayFx("fx_prefab/fx_common_buff.prefab", EffectPos::None);
    ReserveStatusFont(instance.GetBuffStatusText(), instance.GetStatusType(), false);
    PrintBdcFx(instance.buffType);
}

// Without the constants the window is zero.
float CombatUnit::IslandsSameTypeControlWindow() {
    auto c = IslandsDataSet::GetConstModel();
    return c ? static_cast<float>(c->immune_to_the_same_type_of_control) : 0.0f;
}

// Not a plain question: when it blocks, it also queues the immunity word, so it should be asked
// once for each attempt.
bool CombatUnit::ShouldBlockIslandsSameTypeControl(BuffCategory category, BuffType type) {
    if (!_islandsSameTypeControlImmunity.ShouldBlock(
            CombatMain::gameMode() == GameMode::Islands, category == BuffCategory::CC, static_cast<int>(type),
            static_cast<float>(CombatMain::gameTime()), IslandsSameTypeControlWindow()))
        return false;
    ReserveStatusFont(Locale::get("SKILL.STATUS_CC_IMMUNE"), StatusType::Buff, true);
    return true;
}

void CombatUnit::RecordSuccessfulIslandsControl(BuffCategory category, BuffType type) {
    _islandsSameTypeControlImmunity.RecordSuccessfulControl(
        CombatMain::gameMode() == GameMode::Islands, category == BuffCategory::CC, static_cast<int>(type),
        static_cast<float>(CombatMain::gameTime()), IslandsSameTypeControlWindow());
}

void CombatUnit::PrintBdcFx(BuffType type) {
    struct StateFx {
        BuffType type;
        const char* key;
        bool overhead;
    };
    // States that show an effect when they are taken. Those marked true appear over the head, the
    // others at the figure's centre; a type not listed shows nothing.
    static constexpr StateFx kStateFx[] = {
        {BuffType::Invincible, "fx_prefab/state/fx_buff_invincible.prefab", false},
        {BuffType::Targeting, "fx_prefab/state/fx_debuff_targeting.prefab", false},
        {BuffType::Shield_CasterBase, "fx_prefab/state/fx_buff_shield.prefab", false},
        {BuffType::Shield_TargetBase, "fx_prefab/state/fx_buff_shield.prefab", false},
        {BuffType::Darkness, "fx_prefab/state/fx_debuff_darkness.prefab", true},
        {BuffType::Silence, "fx_prefab/state/fx_debuff_silence.prefab", true},
        {BuffType::Wound, "fx_prefab/state/fx_debuff_wound.prefab", true},
    };
    for (auto& fx : kStateFx)
        if (fx.type == type) {
            onEffect(*this, fx.key, fx.overhead ? GetUiFxPos() : GetFxPos(EffectPos::center), FxLook{});
            return;
        }
}

// A unit without a figure answers the origin, even for the ground positions that its cell could
// give.
engine::Vec3 CombatUnit::GetFxPos(EffectPos posType) const {
    if (!unitView) return {};
    switch (posType) {
        case EffectPos::ground:
            return GetGroundPos(false);
        case EffectPos::ground_rand:
            return GetGroundPos(true);
        case EffectPos::center:
            return unitView->CenterPos();
        case EffectPos::center_rand:
            return unitView->RandomHitPos();
        default:
            return unitView->Pos();
    }
}

// The cell's ground is preferred, and the figure's place serves a unit that stands on no cell.
engine::Vec3 CombatUnit::GetGroundPos(bool isRandom) const {
    if (!unit_cell) return unitView ? unitView->Pos() : engine::Vec3{};
    auto p = unit_cell->GetGroundPos();
    if (isRandom) {
        // The spread is up to 0.25 each way on both axes. It draws from the current random stream,
        // so each ask for a random spot moves that stream on by two draws.
        auto& r = engine::Random::current();
        p.x += r.range(-0.25f, 0.25f);
        p.y += r.range(-0.25f, 0.25f);
    }
    return p;
}

engine::Vec3 CombatUnit::GetUiFxPos() const { return unitView ? unitView->UiPos() : engine::Vec3{}; }

BBNumber CombatUnit::GetAuraBuffStat(StatType t, int tier) {
    return unit_group ? unit_group->GetGroupAuraStat(*this, t, tier) : BBNumber::Zero;
}

// A text for inspection. Only values above zero are listed, so a stat that is lowered shows no
// line for it.
std::string CombatUnit::GetBuffStatData(StatType t) {
    std::string out;
    BBNumber bdc = stat->GetCombatBuffStat(t), tier1 = GetAuraBuffStat(t, 1), tier2 = GetAuraBuffStat(t, 2);
    if (bdc > BBNumber::Zero) out += "bdc : " + bdc.ToString() + "\n";
    if (tier1 > BBNumber::Zero) out += "aura tier1 : " + tier1.ToString() + "\n";
    if (tier2 > BBNumber::Zero) out += "aura tier2 : " + tier2.ToString() + "\n";
    return out;
}

void CombatUnit::PrintAllAuraStat() {
    for (auto t : engine::enumValues<StatType>()) {
        BBNumber tier1 = GetAuraBuffStat(t, 1), tier2 = GetAuraBuffStat(t, 2);
        if (tier1 > BBNumber::Zero) Log::i("{} aura tier1 value\t:\t{}", engine::enumName(t), tier1.ToString());
        if (tier2 > BBNumber::Zero) Log::i("{} aura tier2 value\t:\t{}", engine::enumName(t), tier2.ToString());
    }
}

// Decides whether a buff may be taken, and acts on the answer: it can queue words, stop the
// running action, end stealth, restart the cooldown and fire reactions. Call it once and directly
// before adding the buff.
bool CombatUnit::CheckBuffExecutable(BuffCategory category, BuffType type) {
    CheckTrigger trigger = CheckTrigger::None;
    auto immuneText = [&](const char* key) { ReserveStatusFont(Locale::get(key), StatusType::Buff, true); };
    if (category == BuffCategory::None) {
        Log::w(" category is NONE.");
        return false;
    }
    // The islands season bans some kinds of buff from its duels.
    if (CombatMain::gameMode() == GameMode::Islands && IslandsDataSet::IsBuffBanned(type)) return false;
    switch (category) {
        case BuffCategory::CC: {
            auto& i = *unit_info;
            // Monsters and bosses cannot be controlled, and they are turned away without a word.
            if (i.isNormalMonster() || i.isBossMonster()) return false;
            // IsImmuneCC() queues a word of its own when it answers true, so the unit shows both.
            if (IsImmuneCC()) {
                immuneText("SKILL.STATUS_CC_IMMUNE");
                return false;
            }
            if (type == BuffType::Petrification && immunePetrification)
                return immuneText("SKILL.STATUS_PETRIFY_IMMUNE"), false;
            if (type == BuffType::Sleep && immuneSleep) return immuneText("SKILL.STATUS_SLEEP_IMMUNE"), false;
            if (type == BuffType::Daze && immuneDaze) return immuneText("SKILL.STATUS_DAZE_IMMUNE"), false;
            if (type == BuffType::Stun && immuneStun) return immuneText("SKILL.STATUS_STUN_IMMUNE"), false;
            // Crowd control cuts the running swing short: its blow never lands.
            if (unitView) unitView->StopAction();
            if (type == BuffType::Petrification || type == BuffType::Stun || type == BuffType::Sleep) {
                // The new control's state goes on beside the ones still running; the next attack cycle sets them
                // all from the buffs.
                if (unitView)
                    unitView->SetCcStates(type == BuffType::Petrification || IsPetrification(),
                                          type == BuffType::Stun || IsCcState(BuffType::Stun),
                                          type == BuffType::Sleep || IsCcState(BuffType::Sleep));
                // These three controls keep a unit from attacking, so the wait starts over. A
                // dazed unit still attacks, and its cooldown runs on.
                stat->curAtkCooltime = stat->AtkCooltime();
            }
            trigger = CheckTrigger::TakeCC;
            break;
        }
        case BuffCategory::Debuff:
            // Both questions queue their own word when they answer true, so nothing more is shown
            // here.
            if (IsImmuneDebuff() || IsInvincible()) return false;
            // A unit that is marked as a target cannot stay hidden; Provoke does the same in the
            // Buff case below.
            if (type == BuffType::Targeting) EndStealthState();
            if (type == BuffType::Silence && immuneSilence) return immuneText("SKILL.STATUS_SILENCE_IMMUNE"), false;
            if (type == BuffType::Frostbite && immuneFrostbite)
                return immuneText("SKILL.STATUS_FROSTBITE_IMMUNE"), false;
            if (type == BuffType::Wound && immuneWound) return immuneText("SKILL.STATUS_WOUND_IMMUNE"), false;
            trigger = CheckTrigger::TakeDebuff;
            break;
        case BuffCategory::Buff:
            if (IsBuffBan()) return false;
            if (type == BuffType::Provoke) EndStealthState();
            trigger = CheckTrigger::TakeBuff;
            break;
        default:
            // Shields have no immunity to pass. For a type that is neither of the two the trigger
            // stays None, and the unit's own reactions are skipped.
            if (type == BuffType::Shield_CasterBase || type == BuffType::Shield_TargetBase)
                trigger = CheckTrigger::TakeShield;
    }
    // The unit's own reactions go first, then the group is told. Both run before the caller has
    // added the buff.
    CheckTriggerAction(trigger);
    if (unit_group) unit_group->BroadcastTrigger(*this, trigger);
    return true;
}

void CombatUnit::DoRemoveBuff(BuffCategory category, int count) {
    // The word announces the removal itself, so it shows also when there was nothing to remove; units standing in
    // one place show one word at once (the status text's own rule).
    stat->DoRemoveBuff(category, count);
    if (category == BuffCategory::Buff)
        ReserveStatusFont(Locale::get("SKILL.STATUS_BUFF_REMOVED", "Dispel Buff!"), StatusType::Debuff, false);
    else if (category == BuffCategory::Debuff)
        ReserveStatusFont(Locale::get("SKILL.STATUS_DEBUFF_REMOVED", "Cleanse Debuff!"), StatusType::Buff, false);
    else if (category == BuffCategory::CC)
        ReserveStatusFont(Locale::get("SKILL.STATUS_CC_REMOVED", "Cleanse CC!"), StatusType::Buff, false);
}

// Takes off every removable buff, debuff and control without showing a word. Shields and buffs
// marked as not removable stay.
void CombatUnit::DoClearBDC() {
    stat->DoRemoveBuff(BuffCategory::Buff, -1);
    stat->DoRemoveBuff(BuffCategory::Debuff, -1);
    stat->DoRemoveBuff(BuffCategory::CC, -1);
}

// Moves the buffs counted at this moment on by one, then the shields. The buffs come as a copied
// list, so a reaction to one that ends may add others.
void CombatUnit::CheckBuffTurn(CheckTurnType turn) {
    for (auto& b : stat->CheckBuffTrigger(turn)) b->CheckBuffCount(this, false);
    stat->CheckShieldTurn(turn);
}

// A hit wakes the unit. Petrification and stun are read again for the figure, so waking does not
// hide a control that is still running.
void CombatUnit::EndSleepByHit() {
    if (!IsCcState(BuffType::Sleep)) return;
    stat->EndSleepState();
    if (unitView) unitView->SetCcStates(IsPetrification(), IsCcState(BuffType::Stun), false);
    CheckTriggerAction(CheckTrigger::EndCC);
}

// Uses up one instance for one blow: the loop stops at the first live one, and further ones are
// kept for later blows. Only instances counted on damage are found here.
void CombatUnit::ConsumeImmuneDamageStack() {
    for (auto& b : stat->CheckBuffTrigger(CheckTurnType::OnDamage))
        if (b->buffType == BuffType::Immune_Damage) {
            b->CheckBuffCount(this, false);
            return;
        }
}

bool CombatUnit::IsHealBan() {
    // This question and the similar ones below also queue a word when the answer is yes, so each
    // ask can show on screen.
    bool on = stat->CheckNonStatBDCState(BuffType::Ban_Heal);
    if (on) ReserveStatusFont(Locale::get("SKILL.BDC_404"), StatusType::Buff, false);
    return on;
}
bool CombatUnit::IsInvincible() {
    bool on = stat->CheckNonStatBDCState(BuffType::Invincible);
    if (on) ReserveStatusFont(Locale::get("SKILL.BDC_302"), StatusType::Buff, false);
    return on;
}
bool CombatUnit::IsUndying() {
    bool on = stat->CheckNonStatBDCState(BuffType::Undying);
    if (on) ReserveStatusFont(Locale::get("SKILL.BDC_303"), StatusType::Buff, false);
    return on;
}
bool CombatUnit::IsBuffBan() {
    bool on = stat->CheckNonStatBDCState(BuffType::Ban_Buff);
    if (on) ReserveStatusFont(Locale::get("SKILL.BDC_405"), StatusType::Debuff, false);
    return on;
}
bool CombatUnit::IsImmuneDebuff() {
    // Either a live buff or the unit's own lasting switch is enough.
    bool on = stat->CheckNonStatBDCState(BuffType::Immune_Debuff) || immuneDebuff;
    if (on) ReserveStatusFont(Locale::get("SKILL.BDC_304"), StatusType::Buff, false);
    return on;
}
bool CombatUnit::IsImmuneCC() {
    bool on = stat->CheckNonStatBDCState(BuffType::Immune_CC);
    if (on) ReserveStatusFont(Locale::get("SKILL.BDC_305"), StatusType::Buff, false);
    return on;
}
bool CombatUnit::IsImmuneDamage() {
    // The answer is taken before the stack is used up, so the blow that spends the last one is
    // still blocked. Each ask spends a stack, so ask once a blow.
    bool on = stat->CheckNonStatBDCState(BuffType::Immune_Damage);
    if (on) {
        ConsumeImmuneDamageStack();
        ReserveStatusFont(Locale::get("SKILL.STATUS_DAMAGE_IMMUNE"), StatusType::Buff, false);
    }
    return on;
}

// ---- texts ----

void CombatUnit::ReserveStatusFont(const std::string& text, StatusType type, bool ignoreOrder) {
    // The same word of the same type is shown once an update, however many causes there are; the
    // first one's order flag stands.
    for (auto& e : reservedList)
        if (e.type == type && e.text == text) return;
    reservedList.push_back({text, type, ignoreOrder});
}

void CombatUnit::PrintStatusFonts() {
    double now = CombatMain::gameTime();
    // The queue is emptied before anything is shown, so a word queued by a listener waits for the
    // next update and does not disturb this loop.
    auto list = std::move(reservedList);
    reservedList.clear();
    for (auto& e : list) {
        // A pause longer than txtResetTime starts the run at the bottom again. Within a run the
        // words stand at 0, 0.2, 0.4 and so on.
        if (statusTxtResetAt < now) statusTxtCount = 0;
        // A word that ignores the order carries no lift and does not move the run on, so the value
        // of the word before it must not remain.
        textLift.reset();
        if (!e.ignoreOrder) {
            textLift = statusTxtCount * kStatusTextStep;
            statusTxtResetAt = now + txtResetTime;
            // Wraps around, so a long run starts again at the bottom instead of climbing without
            // end.
            statusTxtCount = (statusTxtCount + 1) % MAX_STATUS_COUNT;
        }
        onStatusText(*this, e.text, e.type, e.ignoreOrder);
    }
}

void CombatUnit::PrintDmgFont(DmgTxtType type, const std::string& text, bool isCrit, bool ignoreOrder) {
    double now = CombatMain::gameTime();
    // The same climb as for status words, with a count of its own, so numbers and words do not
    // push each other up.
    if (dmgTxtResetAt < now) dmgFontCount = 0;
    textLift.reset();
    if (!ignoreOrder) {
        textLift = dmgFontCount * CombatMain::DMG_FONT_Y_FACTOR;
        dmgTxtResetAt = now + txtResetTime;
        dmgFontCount = (dmgFontCount + 1) % CombatMain::MAX_DMG_FONT_COUNT;
    }
    onDamageText(*this, text, type, isCrit);
}

// ---- queries ----

BBNumber CombatUnit::GetCurHp(bool ignoreAlive) const {
    // A dead unit reads as zero unless the caller asks for the raw value.
    if (!ignoreAlive && !IsAlive()) return BBNumber::Zero;
    return stat->curHp();
}

// A full health of zero or less answers 0, which avoids a division by zero.
float CombatUnit::GetCurHpRatio() {
    BBNumber max = GetStat(StatType::MaxHp);
    if (max <= BBNumber::Zero) return 0;
    return static_cast<float>(stat->curHp() / max);
}

// When health and shield together exceed full health, the bar is scaled to their sum. With a MaxHp
// of 1000, 900 health and a shield of 300, health fills 900 / 1200 = 0.75.
float CombatUnit::GetCurHpBarRatio() {
    BBNumber denom = BBNumber::Max(GetStat(StatType::MaxHp), stat->curHp() + stat->curShield());
    return denom <= BBNumber::Zero ? 0 : static_cast<float>(stat->curHp() / denom);
}

float CombatUnit::GetCurShieldRatio() {
    if (stat->curShield().IsZero()) return 0;
    // The share covers health and shield together, so it marks where the shield's part ends. In
    // the same example it is 1200 / 1200 = 1, and the shield itself takes the 0.25 between the
    // two.
    BBNumber total = stat->curHp() + stat->curShield();
    BBNumber denom = BBNumber::Max(GetStat(StatType::MaxHp), total);
    return static_cast<float>(total / denom);
}

std::string CombatUnit::GetUnitLogData(const BBNumber& totalDeal, const BBNumber& totalDmg) const {
    // The short form with unit letters, as the side's totals over these lines are written.
    auto& i = *unit_info;
    return std::to_string(i.m_unitModelId) + "|" + std::to_string(i.m_unitGrade) + "+" + std::to_string(i.m_awake) +
           "\nATK|" + totalDeal.toSimpleString(0, 2) + "/" + std::to_string(stat->GetAtkCount()) + "\nDEF|" +
           totalDmg.toSimpleString(0, 2) + "/" + std::to_string(stat->GetHitCount()) + "\n";
}

void CombatUnit::PlayAttackQuote() {
    // A hero of base grade 3 or more may call out its skill, as often as the player's voice option allows. The
    // roll has a stream of its own, so that voices never shift the battle's numbers.
    // Every hero kind speaks: the party's, the arena's, the soul dungeon's and the captain's trial opponents.
    if (!unit_info || !unit_info->isHero()) return;
    auto model = HeroDataSet::getHeroModel(unit_info->m_unitModelId);
    if (!model || model->base_grade < 3 || !startup::GameOptionManager::CombatVoiceEnable()) return;
    // Tested last, so a draw is made only for a hero that may speak. A chance of 0 keeps every
    // hero silent, since no draw lies below it.
    if (engine::Random::stream("combat_voice").value() >= startup::GameOptionManager::CombatVoicePlayProb()) return;
    foundation::SoundManager::PlayHeroLocaleQuoteSound(foundation::SoundManager::Type::Quote,
                                                       foundation::QuoteType::QUOTE_ATTACK, unit_info->m_unitName);
}

}  // namespace features
