#include "features/battle/battle/heroes/HeroKits.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/Random.h"
#include "features/battle/battle/effects/CombatSkillAction.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/field/CombatAura.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/field/CombatManager.h"
#include "features/battle/battle/heroes/GradeEffects.h"
#include "features/battle/battle/stats/CombatActions.h"
#include "features/battle/battle/units/UnitFigure.h"
#include "features/battle/data/SkillDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

namespace {

template <class T, class... A>
std::function<UnitRef()> kit(A... a) {
    return [=] { return UnitRef(std::make_shared<T>(a...)); };
}

/// Heroes whose skill runs three times (five awakened), each time on targets chosen anew; the spotter keeps the
/// targets it chose first.
#define REPEAT_KIT(Name, keep)                  \
    class Name : public RepeatSkillUnit {       \
    public:                                     \
        Name() : RepeatSkillUnit(3, 5, keep) {} \
    };
REPEAT_KIT(PuppeteerUnit, false)
REPEAT_KIT(PretaUnit, false)
REPEAT_KIT(FlutistUnit, false)
REPEAT_KIT(YoungGeneralUnit, false)
REPEAT_KIT(FloodDragonUnit, false)
REPEAT_KIT(TethysUnit, false)
REPEAT_KIT(EgyptianMauUnit, false)
REPEAT_KIT(SpotterUnit, true)
#undef REPEAT_KIT

/// The warning of a grade row that lacks the description a kit needs; the kit sets up nothing more for that grade.
void warnInvalidRow(const HeroGradeEffectModel& row) {
    foundation::Log::w(std::to_string(row.id) + " is invalid custom data. check this out");
}

/// The row's first kit-specific description, or a warning naming the row.
std::shared_ptr<CombatEffectData> customOf(const HeroGradeEffectModel& row) {
    auto d = GradeEffects::Get(row, CombatEffectType::Custom, 0);
    if (!d) warnInvalidRow(row);
    return d;
}

/// The ratio of a blow that grows with its target's debuffs: 1 plus their number times `perDebuff`, at most
/// `maxRatio` more; 1 for no living target or a negative product.
float debuffRatio(CombatUnit* target, float perDebuff, float maxRatio) {
    if (!target || !target->IsAlive()) return 1;
    float x = perDebuff * static_cast<float>(target->stat->GetDebuffCount());
    return x >= 0 ? 1 + std::min(x, maxRatio) : 1.0f;
}

/// Where the kits that aim at their current target send a blow, whatever target it was built for: that target, or
/// the given one while the unit has none, as a blow must land on someone.
CombatUnit& heroKitAim(CombatUnit& self, CombatUnit& given) {
    CombatUnit* cur = self.GetTargetUnit();
    return cur ? *cur : given;
}

void applyBuff(CombatUnit& receiver, CombatUnit* caster, int id) {
    if (auto row = SkillDataSet::GetCombatBuffModel(id)) receiver.ProcBuff(caster, *row);
}

/// Runs `run` whenever the unit's trigger fires.
template <class F>
void onTrigger(CombatUnit& self, CheckTrigger trigger, F run) {
    self.RegisterTriggerAction(
        trigger, CombatTriggerAction([run](const std::shared_ptr<CombatEffectData>&) { run(); }, nullptr));
}

/// Gives the aura a stack whenever its own stack trigger fires. The aura is held weakly: the unit's aura list owns it.
void stackOnItsTrigger(CombatUnit& self, const std::shared_ptr<CombatAura>& aura) {
    if (!aura || aura->stackTrigger == CheckTrigger::None) return;
    std::weak_ptr<CombatAura> weak = aura;
    onTrigger(self, aura->stackTrigger, [weak] {
        if (auto a = weak.lock()) a->AddAuraStack();
    });
}

/// Blows on targets that meet the grade 4 condition are critical.
class ThiefUnit : public HeroUnit {
public:
    bool activeGradeEffect_01 = false;
    CondType targetCond = CondType::None;
    void InitGradeEffect_04(const HeroGradeEffectModel& row) override {
        if (auto d = customOf(row)) {
            targetCond = d->GetCondType();
            activeGradeEffect_01 = true;
        }
    }
    std::unique_ptr<CombatAttackInfo> MakeNormalAttackInfo(CombatUnit& t, SkillEffectType ty, float n,
                                                           bool s) override {
        return crit(HeroUnit::MakeNormalAttackInfo(t, ty, n, s), t);
    }
    std::unique_ptr<CombatAttackInfo> MakeSkillAttackInfo(CombatUnit& t, SkillEffectType ty, float n, bool s) override {
        return crit(HeroUnit::MakeSkillAttackInfo(t, ty, n, s), t);
    }

private:
    std::unique_ptr<CombatAttackInfo> crit(std::unique_ptr<CombatAttackInfo> b, CombatUnit& t) {
        if (activeGradeEffect_01 && CombatManager::CheckConditionSatisfy(t, targetCond)) b->SetCrit(true);
        return b;
    }
};

/// Awakened skill blows on stunned or sleeping targets are critical.
class ArcherUnit : public HeroUnit {
public:
    std::unique_ptr<CombatAttackInfo> MakeSkillAttackInfo(CombatUnit& t, SkillEffectType ty, float n, bool) override {
        auto b = HeroUnit::MakeSkillAttackInfo(t, ty, n, true);
        bool awakened = unit_info->m_combatSkillModel && unit_info->m_combatSkillModel->type == CombatSkillType::Awaken;
        if (awakened && (t.IsCcState(BuffType::Stun) || t.IsCcState(BuffType::Sleep))) b->SetCrit(true);
        return b;
    }
};

/// Executes heroes that meet its grade 5 condition.
class RogueUnit : public HeroUnit {
public:
    CondType targetCond = CondType::None;
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override {
        auto d = customOf(row);
        if (!d) return;
        targetCond = d->GetCondType();
        RegisterCheckExecutionAction(
            [this](const CombatAttackInfo& b, CombatUnit& t) { return CheckTargetExecution(b, t); });
    }
    bool CheckTargetExecution(const CombatAttackInfo&, CombatUnit& t) const {
        if (t.info().isNormalMonster() || t.info().isBossMonster()) return false;
        return CombatManager::CheckConditionSatisfy(t, targetCond);
    }
};

/// Executes heroes by chance from grade 3.
class AngelofthunderUnit : public HeroUnit {
public:
    float prob = 0;
    void InitGradeEffect_03(const HeroGradeEffectModel& row) override {
        auto d = customOf(row);
        if (!d) return;
        prob = d->GetFloatValue("Prob");
        RegisterCheckExecutionAction(
            [this](const CombatAttackInfo& b, CombatUnit& t) { return CheckTargetExecution(b, t); });
    }
    bool CheckTargetExecution(const CombatAttackInfo&, CombatUnit& t) const {
        if (t.info().isNormalMonster() || t.info().isBossMonster()) return false;
        return foundation::ZUtil::isHit(prob);
    }
};

/// Puts a debuff on whoever hits it: always (spearman and maid, grade 5), or by chance (cop, grade 3).
class DebuffAttackerKit {
public:
    int debuffId = 0;
    float prob = 1;
    bool byChance = false;
    void setUp(HeroUnit& self, const HeroGradeEffectModel& row, bool chance) {
        auto d = customOf(row);
        if (!d) return;
        debuffId = d->GetIntValue("Id");
        byChance = chance;
        if (chance) prob = d->GetFloatValue("Prob");
        self.RegisterAdditionalDefenceAction([this, &self](CombatAttackInfo&, CombatUnit& attacker) {
            if (byChance && !(SkillDataSet::GetCombatBuffModel(debuffId) && foundation::ZUtil::isHit(prob))) return;
            applyBuff(attacker, &self, debuffId);
        });
    }
};

class SpearManUnit : public HeroUnit, public DebuffAttackerKit {
public:
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override { setUp(*this, row, false); }
};
class CopUnit : public HeroUnit, public DebuffAttackerKit {
public:
    void InitGradeEffect_03(const HeroGradeEffectModel& row) override { setUp(*this, row, true); }
};
class MaidUnit : public RepeatSkillUnit, public DebuffAttackerKit {
public:
    MaidUnit() : RepeatSkillUnit(5, 5, false) {}
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override { setUp(*this, row, false); }
};

/// Skill damage (shielder) or damage while shielded (godfather) is reduced by the kit's value.
class ShielderUnit : public HeroUnit {
public:
    BBNumber dmgReductionValue = BBNumber::Zero;
    bool onlyWhileShielded = false;
    void ApplyCombatEffect_Custom(CombatUnit&, const CombatEffectData& d) override {
        dmgReductionValue = BBNumber(d.GetFloatValue("Value"));
        RegisterAddditionalDefCalc([this](const CombatAttackInfo& b, CombatUnit&, CombatUnit&) {
            return onlyWhileShielded ? GodFatherDamageReduction() : ShielderDamageReduction(b);
        });
    }
    BBNumber ShielderDamageReduction(const CombatAttackInfo& b) const {
        return b.IsSkill() ? BBNumber(1) - dmgReductionValue : BBNumber(1);
    }
    BBNumber GodFatherDamageReduction() const {
        return CheckInShield() ? BBNumber(1) - dmgReductionValue : BBNumber(1);
    }
};
class GodfatherUnit : public ShielderUnit {
public:
    GodfatherUnit() { onlyWhileShielded = true; }
};

/// Lengthens the crowd controls on its target after each normal blow.
class FairyQueenUnit : public HeroUnit {
public:
    int ccAddCount = 0;
    void ApplyCombatEffect_Custom(CombatUnit&, const CombatEffectData& d) override {
        ccAddCount = d.GetIntValue("Value");
        RegisterAdditionalAttackAction([this](CombatAttackInfo&, CombatUnit&) { FairyQueenGradeEffect(); });
    }
    void FairyQueenGradeEffect() {
        if (auto* t = GetTargetUnit())
            for (auto& b : t->stat->GetAvailableBDCInfoList(BuffCategory::CC)) b->AddBuffCount(ccAddCount);
    }
};

/// Changes the turns of the hit unit's buffs (manager, grade 3) or debuffs (snake trainer, grade 4) after blows.
class TurnChangerKit {
public:
    int count = 1;
    /// Reads the value and registers `onHit` where the description's trigger says: after normal blows, skill
    /// blows or both; any other trigger registers nothing.
    void setUp(HeroUnit& self, const HeroGradeEffectModel& row, std::function<void(CombatUnit&)> onHit) {
        auto d = customOf(row);
        if (!d) return;
        count = d->GetIntValue("Value");
        auto trigger = d->GetCheckTrigger();
        auto action = [onHit](CombatAttackInfo&, CombatUnit& hit) { onHit(hit); };
        if (trigger == CheckTrigger::NormalAttackHit || trigger == CheckTrigger::AttackHit)
            self.RegisterAdditionalAttackAction(action);
        if (trigger == CheckTrigger::SkillAttackHit || trigger == CheckTrigger::AttackHit)
            self.RegisterAdditionalSkillAction(action);
    }

protected:
    static void ChangeTurns(CombatUnit& hit, BuffCategory category, int turns) {
        if (!hit.IsAlive()) return;
        for (auto& b : hit.stat->GetAvailableBDCInfoList(category)) b->AddBuffCount(turns);
    }
};
class ManagerUnit : public HeroUnit, public TurnChangerKit {
public:
    bool activeGradeEffect_01 = false;
    int minusBuffCount = 1;
    void InitGradeEffect_03(const HeroGradeEffectModel& row) override {
        activeGradeEffect_01 = true;
        setUp(*this, row, [this](CombatUnit& hit) { DoBuffMinus(hit); });
        minusBuffCount = count;
    }
    /// Adds the kit's value (negative in the tables) to the turns of the hit unit's buffs.
    void DoBuffMinus(CombatUnit& hit) const { ChangeTurns(hit, BuffCategory::Buff, minusBuffCount); }
};

/// Skill blows remove one buff of the hit unit by chance; its skill runs twice (four times awakened).
class SorcererUnit : public RepeatSkillUnit {
public:
    SorcererUnit() : RepeatSkillUnit(2, 4, false) {}
    float prob = 0;
    int removeBuffCount = 1;
    void ApplyCombatEffect_Custom(CombatUnit&, const CombatEffectData& d) override {
        prob = d.GetFloatValue("Prob");
        RegisterAdditionalSkillAction([this](CombatAttackInfo&, CombatUnit& hit) { DoProcRemoveBuff(hit); });
    }
    void DoProcRemoveBuff(CombatUnit& hit) {
        if (hit.IsAlive() && foundation::ZUtil::isHit(prob)) hit.DoRemoveBuff(BuffCategory::Buff, removeBuffCount);
    }
};

/// Copies its target's buffs onto itself after each skill blow.
class ClimateMageUnit : public HeroUnit {
public:
    void ApplyCombatEffect_Custom(CombatUnit&, const CombatEffectData&) override {
        onTrigger(*this, CheckTrigger::SkillAttackHit, [this] { DoCopyTargetBuff(); });
    }
    void DoCopyTargetBuff() {
        auto* t = GetTargetUnit();
        if (!t) return;
        for (auto& b : t->stat->GetAvailableBDCInfoList(BuffCategory::Buff)) stat->AddBuffInfo(CombatBuffInfo(*b));
    }
};

/// Stores its value as additional buff turns, which no battle path reads: it changes nothing in battle.
class WarriorUnit : public HeroUnit {
public:
    void ApplyCombatEffect_Custom(CombatUnit&, const CombatEffectData& d) override {
        additionalBuffCount = d.GetIntValue("Value");
    }
};

/// A kit whose own effect comes at one grade, 4 or 5; the row of the other grade gets the common treatment.
class OneGradeKit : public HeroUnit {
public:
    explicit OneGradeKit(int grade) : _grade(grade) {}
    void InitGradeEffect_04(const HeroGradeEffectModel& row) override { pick(4, row); }
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override { pick(5, row); }

protected:
    /// Reads the kit's own effect from the row of its grade.
    virtual void take(const HeroGradeEffectModel& row) = 0;

private:
    void pick(int grade, const HeroGradeEffectModel& row) {
        if (_grade == grade)
            take(row);
        else
            InitGradeEffectBase(row);
    }
    int _grade;
};

/// Skill blows at the current target grow with its debuffs (diaochan from grade 4, nurse from grade 5).
class DebuffRatioKit : public OneGradeKit {
public:
    explicit DebuffRatioKit(int grade) : OneGradeKit(grade) {}
    bool active = false;
    float ratioPerDebuff = 0.3f, maxRatio = 1.5f;
    std::unique_ptr<CombatAttackInfo> MakeSkillAttackInfo(CombatUnit& given, SkillEffectType ty, float n,
                                                          bool) override {
        float r = active ? debuffRatio(GetTargetUnit(), ratioPerDebuff, maxRatio) : 1.0f;
        return HeroUnit::MakeSkillAttackInfo(heroKitAim(*this, given), ty, r * n, true);
    }

private:
    void take(const HeroGradeEffectModel& row) override {
        active = true;
        if (auto d = customOf(row)) {
            ratioPerDebuff = d->GetFloatValue("Value");
            maxRatio = d->GetFloatValue("MaxRatio");
        }
    }
};
class DiaochanUnit : public DebuffRatioKit {
public:
    DiaochanUnit() : DebuffRatioKit(4) {}
};
class NurseUnit : public DebuffRatioKit {
public:
    NurseUnit() : DebuffRatioKit(5) {}
};

/// Its skill runs three times (five awakened) on targets chosen once; from grade 5 every unit it hits and those
/// around it get its two buffs.
class HunterUnit : public RepeatSkillUnit {
public:
    // The hunter does not turn towards its target before its series.
    HunterUnit() : RepeatSkillUnit(3, 5, true, false) {}
    int buffId_01 = 0, buffId_02 = 0;
    bool activeGradeEffect_05 = false;
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override {
        activeGradeEffect_05 = true;
        if (auto d = customOf(row)) buffId_01 = d->GetIntValue("Id_01"), buffId_02 = d->GetIntValue("Id_02");
    }
    void DoNormalAttack() override {
        HeroUnit::DoNormalAttack();
        if (auto* t = GetTargetUnit()) DoAdditionalAttackAction(*t);
    }

protected:
    void AfterRepetition(const KeptTargets& kept) override {
        if (!kept) return;
        for (auto& [key, list] : *kept)
            for (auto& u : list) DoAdditionalAttackAction(*u);
    }

private:
    void DoAdditionalAttackAction(CombatUnit& u) {
        if (!activeGradeEffect_05) return;
        if (u.IsAlive()) applyBuff(u, this, buffId_01);
        if (!u.unit_group) return;
        for (auto& n :
             CombatTargetModel::FilterByTargetBase(u, &u, TargetBase::TargetAround, u.unit_group->GetAliveUnitList()))
            if (n->IsAlive()) applyBuff(*n, this, buffId_02);
    }
};

/// By chance a normal attack strikes several times from grade 5.
class VigilanteUnit : public HeroUnit {
public:
    bool multiAttackActivate = false;
    int multiAttackCount = 1;
    float multiAtkProb = 0;
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override {
        auto d = customOf(row);
        if (!d) return;
        multiAttackActivate = true;
        multiAttackCount = d->GetIntValue("Value");
        multiAtkProb = d->GetFloatValue("Prob");
    }
    /// A lucky roll strikes as many times as the row says, none at all for a count below one.
    void DoNormalAttack() override {
        int times = multiAttackActivate && foundation::ZUtil::isHit(multiAtkProb) ? multiAttackCount : 1;
        for (int k = 0; k < times; ++k) HeroUnit::DoNormalAttack();
    }
};

/// Puts a buff on itself when its trigger fires and its current target meets the condition.
class SnowLadyUnit : public HeroUnit {
public:
    int buffId = 0;
    CondType targetCondType = CondType::None;
    void ApplyCombatEffect_Custom(CombatUnit&, const CombatEffectData& d) override {
        if (!d.HasKey("Id") || !d.HasKey("CondType") || !d.HasKey("CheckTrigger")) {
            foundation::Log::w(unit_info->m_unitName + " - invalid custom data. check this out");
            return;
        }
        buffId = d.GetIntValue("Id");
        targetCondType = d.GetCondType();
        onTrigger(*this, d.GetCheckTrigger(), [this] { SnowLadyGradeEffect(); });
    }
    void SnowLadyGradeEffect() {
        auto* t = GetTargetUnit();
        if (t && CombatManager::CheckConditionSatisfy(*t, targetCondType)) applyBuff(*this, this, buffId);
    }
};

/// Spends a share of its own health as true damage when its trigger fires. A trigger that this very damage sets off
/// (taking damage, losing health) is ignored while it runs, or the kit would hurt itself without end.
class TechnomancerUnit : public HeroUnit {
public:
    float ratio = 0;
    void ApplyCombatEffect_Custom(CombatUnit&, const CombatEffectData& d) override {
        ratio = d.GetFloatValue("Value");
        onTrigger(*this, d.GetCheckTrigger(), [this] { DoTechnomancerGradeEffect(); });
    }
    void DoTechnomancerGradeEffect() {
        if (_selfDamage) return;
        _selfDamage = true;
        struct Done {
            bool& f;
            ~Done() { f = false; }
        } done{_selfDamage};
        CombatTrueDmgInfo(*this, SkillEffectType::Atk_CurHpRatio, ratio).ExecAction();
    }

private:
    bool _selfDamage = false;
};

/// Heals the units of a target key by a share of its own health when the grade 3 trigger fires.
class ChronomancerUnit : public HeroUnit {
public:
    float value = 0;
    std::string targetKey;
    void InitGradeEffect_03(const HeroGradeEffectModel& row) override {
        auto d = std::dynamic_pointer_cast<CombatEffectSkillEffect>(
            GradeEffects::Get(row, CombatEffectType::SkillEffect, 0));
        if (!d) return warnInvalidRow(row);
        value = d->value;
        targetKey = d->targetKey;
        onTrigger(*this, d->trigger, [this] { DoChronomancerPartyHeal(); });
    }
    void DoChronomancerPartyHeal() {
        BBNumber amount = GetStat(foundation::StatType::MaxHp) * BBNumber(value);
        for (auto& u : CombatManager::getSkillTargetList(*this, targetKey)) CombatHealInfo(*u, amount).ExecAction();
    }
};

/// A shield effect and a heal on their triggers from grade 5. The shield's description is this unit's own copy,
/// so its firing limit counts for this battle and this florist alone.
class FloristUnit : public HeroUnit {
public:
    std::shared_ptr<CombatEffectBdc> shieldEffect;
    std::shared_ptr<CombatEffectSkillEffect> healEffect;
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override {
        shieldEffect = std::dynamic_pointer_cast<CombatEffectBdc>(GradeEffects::Get(row, CombatEffectType::BDC, 0));
        healEffect = std::dynamic_pointer_cast<CombatEffectSkillEffect>(
            GradeEffects::Get(row, CombatEffectType::SkillEffect, 0));
        if (shieldEffect) onTrigger(*this, shieldEffect->trigger, [this] { ProcFloristShieldEffect(); });
        if (healEffect) onTrigger(*this, healEffect->trigger, [this] { ProcFloristHealEffect(); });
    }
    void ProcFloristShieldEffect() { shieldEffect->ProcCombatEffectBdc(*this); }
    /// One run of the heal for every living unit that meets its condition; its chance and limit are not read.
    void ProcFloristHealEffect() {
        CombatSkillAction::UnitList targets;
        for (auto& u : CombatManager::getSkillTargetList(*this, healEffect->targetKey))
            if (u->IsAlive() && CombatManager::CheckConditionSatisfy(*u, healEffect->condType)) targets.push_back(u);
        CombatSkillAction(*this, *healEffect).ProcSkillActionToCustomTarget(targets);
    }
};

/// Marks what the unit hit: when its trigger fires at the same current target as the last time, its auras grow;
/// the first firing only remembers the target. The unit is held weakly, so a new unit is never taken for a gone one.
class SameTargetCheck {
public:
    /// Registers `onRepeat` on the trigger, the remembered unit forgotten first; nothing for `None`.
    template <class F>
    void Register(HeroUnit& self, CheckTrigger trigger, F onRepeat) {
        m_lastTargetUnit.reset();
        if (trigger == CheckTrigger::None) return;
        self.RegisterTriggerAction(trigger, CombatTriggerAction(
                                                [this, &self, onRepeat](const std::shared_ptr<CombatEffectData>&) {
                                                    if (Repeated(self.GetTargetUnit())) onRepeat();
                                                },
                                                nullptr));
    }
    /// Whether `current` is the unit remembered from the last firing; `current` is remembered in its place.
    bool Repeated(CombatUnit* current) {
        auto last = m_lastTargetUnit.lock();
        bool same = last && last.get() == current;
        m_lastTargetUnit = current ? current->weak_from_this() : std::weak_ptr<CombatUnit>{};
        return same;
    }
    /// The unit current when the trigger fired last.
    std::weak_ptr<CombatUnit> m_lastTargetUnit;
};

/// Adds a grade row's aura to the unit's side without a stack action of its own.
std::shared_ptr<CombatAura> addAura(CombatUnit& self, const HeroGradeEffectModel& row, size_t index) {
    auto d = std::dynamic_pointer_cast<CombatEffectAura>(GradeEffects::Get(row, CombatEffectType::Aura, index));
    if (!d || !self.unit_group) return nullptr;
    auto aura = std::make_shared<CombatAura>(self, *d);
    self.unit_group->AddAura(aura);
    return aura;
}

/// Its auras gain a stack whenever it hits the same target again (lutist and gardener at grade 4, painter at
/// grade 4 and calligrapher at grade 5 with two auras). The kit names its auras; the base fills them in row order.
class SameTargetKit : public OneGradeKit {
public:
    SameTargetKit(int grade, std::vector<std::weak_ptr<CombatAura>*> auras)
        : OneGradeKit(grade), _auras(std::move(auras)) {}

protected:
    /// The check run on its first aura's stack trigger; each kit also offers it under its hero's own name.
    void StackOnRepeatedTarget() {
        if (_check.Repeated(GetTargetUnit())) StackAll();
    }

private:
    void take(const HeroGradeEffectModel& row) override {
        std::shared_ptr<CombatAura> first;
        for (size_t k = 0; k < _auras.size(); ++k) {
            auto a = addAura(*this, row, k);
            *_auras[k] = a;
            if (a && !first) first = a;
        }
        if (first) _check.Register(*this, first->stackTrigger, [this] { StackAll(); });
    }
    void StackAll() {
        for (auto* slot : _auras)
            if (auto a = slot->lock()) a->AddAuraStack();
    }
    // The unit's aura list owns the auras; an aura lists this unit among its targets, so the kit holds them weakly,
    // or both would stay alive for ever.
    std::vector<std::weak_ptr<CombatAura>*> _auras;
    SameTargetCheck _check;
};
class LutistUnit : public SameTargetKit {
public:
    LutistUnit() : SameTargetKit(4, {&m_lutistAura}) {}
    std::weak_ptr<CombatAura> m_lutistAura;
    void CheckLutistAuraStack() { StackOnRepeatedTarget(); }
};
class GardenerUnit : public SameTargetKit {
public:
    GardenerUnit() : SameTargetKit(4, {&m_combatAura}) {}
    std::weak_ptr<CombatAura> m_combatAura;
    void CheckAuraStack() { StackOnRepeatedTarget(); }
};
/// Painter (grade 4) and calligrapher (grade 5): attack speed and critical damage that grow together.
class TwoAuraSameTargetKit : public SameTargetKit {
public:
    explicit TwoAuraSameTargetKit(int grade) : SameTargetKit(grade, {&m_atkSpdAura, &m_critMagAura}) {}
    std::weak_ptr<CombatAura> m_atkSpdAura, m_critMagAura;
    void CheckAuraStack() { StackOnRepeatedTarget(); }
};
class PainterUnit : public TwoAuraSameTargetKit {
public:
    PainterUnit() : TwoAuraSameTargetKit(4) {}
};
class CalligrapherUnit : public TwoAuraSameTargetKit {
public:
    CalligrapherUnit() : TwoAuraSameTargetKit(5) {}
};

/// From grade 5, once its aura holds enough stacks, each firing of its trigger buffs the units of a target key
/// (chef, xiao qiao and helin from 8 stacks by default, scheherazade from the row's value).
class StackThresholdKit : public HeroUnit {
public:
    StackThresholdKit(int fallback, std::weak_ptr<CombatAura>* aura) : buffAvailableValue(fallback), _aura(aura) {}
    int buffId = 0, buffAvailableValue = 8;
    CheckTrigger checkTrigger = CheckTrigger::None;
    std::string targetKey;
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override {
        *_aura = addAura(*this, row, 0);
        auto d = customOf(row);
        if (!d) return;
        buffId = d->GetIntValue("Id");
        targetKey = d->HasKey("TargetKey") ? d->dataDict.at("TargetKey") : std::string();
        buffAvailableValue = d->GetIntValue("Value");  // missing, it reads 0: every firing buffs
        checkTrigger = d->GetCheckTrigger();
        onTrigger(*this, checkTrigger, [this] { BuffWhenStacked(); });
    }

protected:
    /// The check run on its trigger; each kit also offers it under its hero's own name.
    void BuffWhenStacked() {
        auto aura = _aura->lock();
        if (!aura || aura->curStack < buffAvailableValue) return;
        for (auto& u : CombatManager::getSkillTargetList(*this, targetKey)) applyBuff(*u, this, buffId);
    }

private:
    std::weak_ptr<CombatAura>* _aura;  // the kit's named aura, owned by the unit's aura list
};
class ChefUnit : public StackThresholdKit {
public:
    ChefUnit() : StackThresholdKit(8, &m_ChefAura) {}
    std::weak_ptr<CombatAura> m_ChefAura;
    void CheckChefAuraStack() { BuffWhenStacked(); }
};
class XiaoQiaoUnit : public StackThresholdKit {
public:
    XiaoQiaoUnit() : StackThresholdKit(8, &m_XiaoQiaoAura) {}
    std::weak_ptr<CombatAura> m_XiaoQiaoAura;
    void CheckXiaoQiaoAuraStack() { BuffWhenStacked(); }
};
class HelinUnit : public StackThresholdKit {
public:
    HelinUnit() : StackThresholdKit(8, &m_HelinAura) {}
    std::weak_ptr<CombatAura> m_HelinAura;
    void CheckHelinAuraStack() { BuffWhenStacked(); }
};
class ScheherazadeUnit : public StackThresholdKit {
public:
    ScheherazadeUnit() : StackThresholdKit(0, &m_scheherazadeAura) {}
    std::weak_ptr<CombatAura> m_scheherazadeAura;
    void CheckScheherazadeAuraStack() { BuffWhenStacked(); }
};

/// From grade 5 its trigger lengthens, by chance, the buffs of the units of a target key.
class BannerWomanUnit : public HeroUnit {
public:
    float prob = 0;
    int addBuffCount = 0;
    std::string targetKey;
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override {
        auto d = customOf(row);
        if (!d) return;
        prob = d->GetFloatValue("Prob");
        addBuffCount = d->GetIntValue("Value");
        targetKey = d->HasKey("TargetKey") ? d->dataDict.at("TargetKey") : std::string();
        onTrigger(*this, d->GetCheckTrigger(), [this] { DoBannerWomanGradeEffect(); });
    }
    void DoBannerWomanGradeEffect() {
        if (!foundation::ZUtil::isHit(prob)) return;
        for (auto& u : CombatManager::getSkillTargetList(*this, targetKey))
            for (auto& b : u->stat->GetAvailableBDCInfoList(BuffCategory::Buff)) b->AddBuffCount(addBuffCount);
    }
};

/// From grade 3 its aura stacks on its trigger and each stack raises its skill's ratio; it aims at the current
/// target.
class SlasherUnit : public HeroUnit {
public:
    bool activeGradeEffect_03 = false;
    float skillAmp = 0.3f;
    void InitGradeEffect_03(const HeroGradeEffectModel& row) override {
        auto d = GradeEffects::Get(row, CombatEffectType::Aura, 0);
        if (d && d->HasKey("Value")) skillAmp = d->GetFloatValue("Value");
        auto aura = addAura(*this, row, 0);
        m_slasherAura = aura;
        stackOnItsTrigger(*this, aura);
        activeGradeEffect_03 = true;
    }
    std::unique_ptr<CombatAttackInfo> MakeSkillAttackInfo(CombatUnit& given, SkillEffectType ty, float n,
                                                          bool) override {
        auto aura = m_slasherAura.lock();
        float add = activeGradeEffect_03 && aura ? skillAmp * static_cast<float>(aura->curStack) : 0.0f;
        return HeroUnit::MakeSkillAttackInfo(heroKitAim(*this, given), ty, n + add, true);
    }

private:
    std::weak_ptr<CombatAura> m_slasherAura;  // owned by the unit's aura list
};

/// The text parameter of a description, or nothing.
std::string textOf(const CombatEffectData& d, const char* key) {
    auto* v = d.dataDict.find(key);
    return v ? *v : std::string();
}

/// The aura's own parsed value, which kits read as their amount per stack; the kit's default stays when the row's
/// first aura gives no value.
float auraValue(const HeroGradeEffectModel& row, const std::shared_ptr<CombatAura>& aura, float fallback) {
    auto d = GradeEffects::Get(row, CombatEffectType::Aura, 0);
    return aura && d && d->HasKey("Value") ? static_cast<float>(aura->statAmount) : fallback;
}

int stacksOf(const std::weak_ptr<CombatAura>& w) {
    auto a = w.lock();
    return a ? a->curStack : 0;
}

/// From grade 4 an extra skill effect on its trigger; once its aura has any stack, its skill's ratio gains the
/// aura's value, once.
class BelieverUnit : public HeroUnit {
public:
    bool activeGradeEffect_04 = false;
    float _skillAmp = 0;
    void InitGradeEffect_04(const HeroGradeEffectModel& row) override {
        if (auto e = GradeEffects::Get(row, CombatEffectType::SkillEffect, 0)) ApplyCombatEffect(*this, *e);
        auto aura = addAura(*this, row, 0);
        _skillAmp = auraValue(row, aura, 0);
        if (aura) {
            aura->curStack = 0;
            m_believerAura = aura;
            stackOnItsTrigger(*this, aura);
        }
        activeGradeEffect_04 = true;
    }
    std::unique_ptr<CombatAttackInfo> MakeSkillAttackInfo(CombatUnit& t, SkillEffectType ty, float n, bool) override {
        float add = activeGradeEffect_04 && stacksOf(m_believerAura) >= 1 ? _skillAmp : 0.0f;
        return HeroUnit::MakeSkillAttackInfo(t, ty, n + add, true);
    }

private:
    std::weak_ptr<CombatAura> m_believerAura;  // owned by the unit's aura list
};

/// On its trigger each unit of a target key loses one random debuff, and the kit's aura gains a stack for each;
/// the lloyd kit also takes the debuff over (the unit's resistances aside, its immunities may still refuse it).
class DebuffTakerKit : public OneGradeKit {
public:
    DebuffTakerKit(int grade, bool takeOver, std::weak_ptr<CombatAura>* aura)
        : OneGradeKit(grade), _takeOver(takeOver), _aura(aura) {}
    std::string targetKey;
    /// One firing: the debuff-taking kit's mana absorb, the informant's removal.
    void DoRemoveDebuff() {
        for (auto& u : CombatManager::getSkillTargetList(*this, targetKey)) {
            auto debuffs = u->stat->GetAvailableBDCInfoList(BuffCategory::Debuff);
            if (debuffs.empty()) continue;
            auto& picked =
                debuffs[static_cast<size_t>(engine::Random::current().range(0, static_cast<int>(debuffs.size())))];
            if (_takeOver) CheckAndAddBuff(CombatBuffInfo(*picked));
            picked->CheckBuffCount(u.get(), true);
            if (auto a = _aura->lock()) a->AddAuraStack();
        }
    }

private:
    void take(const HeroGradeEffectModel& row) override {
        auto d = customOf(row);
        if (!d) return;
        targetKey = textOf(*d, "TargetKey");
        *_aura = addAura(*this, row, 0);
        onTrigger(*this, d->GetCheckTrigger(), [this] { DoRemoveDebuff(); });
    }
    bool _takeOver;
    std::weak_ptr<CombatAura>* _aura;  // the kit's named aura, owned by the unit's aura list
};
class LloydUnit : public DebuffTakerKit {
public:
    LloydUnit() : DebuffTakerKit(4, true, &m_lloydAura) {}
    std::weak_ptr<CombatAura> m_lloydAura;
    void DoManaAbsorb() { DoRemoveDebuff(); }
};
class InformantUnit : public DebuffTakerKit {
public:
    InformantUnit() : DebuffTakerKit(5, false, &m_informantAura) {}
    std::weak_ptr<CombatAura> m_informantAura;
};

/// By chance its skill blows put a buff on the unit hit; from grade 5 it switches a toggle on itself and the same
/// buff, with the grade 5 values, also goes on whoever hits it.
class MarquiseUnit : public HeroUnit {
public:
    int bdcId = 0;
    float prob = 0;
    void ApplyCombatEffect_Custom(CombatUnit&, const CombatEffectData& d) override {
        read(d);
        RegisterAdditionalSkillAction([this](CombatAttackInfo&, CombatUnit& hit) { DoDebuffToAttacker(hit); });
    }
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override {
        if (auto t = GradeEffects::Get(row, CombatEffectType::ToggleEffect, 0))
            static_cast<const CombatEffectToggleEffect&>(*t).ApplyToggleEffect(*this);
        auto d = customOf(row);
        if (!d) return;
        read(*d);
        RegisterAdditionalDefenceAction(
            [this](CombatAttackInfo&, CombatUnit& attacker) { DoDebuffToAttacker(attacker); });
    }
    void DoDebuffToAttacker(CombatUnit& receiver) {
        auto row = SkillDataSet::GetCombatBuffModel(bdcId);
        if (row && foundation::ZUtil::isHit(prob)) receiver.ProcBuff(this, *row);
    }

private:
    void read(const CombatEffectData& d) {
        bdcId = d.GetIntValue("Id");
        prob = d.GetFloatValue("Prob");
    }
};

/// Its skill at the current target grows with the stacks of its grade 4 aura, which grows when it hits the same
/// target again; from grade 5 a second aura grows with it.
class NezhaWaterUnit : public HeroUnit {
public:
    bool activeGradeEffect_04 = false, activeGradeEffect_05 = false;
    float skillAmp = 0;
    void InitGradeEffect_04(const HeroGradeEffectModel& row) override {
        auto aura = addAura(*this, row, 0);
        m_skillAura = aura;
        skillAmp = auraValue(row, aura, skillAmp);
        activeGradeEffect_04 = true;
        if (aura)
            _check.Register(*this, aura->stackTrigger, [this] {
                if (auto a = m_skillAura.lock(); a && activeGradeEffect_04) a->AddAuraStack();
                if (auto a = m_atkAura.lock(); a && activeGradeEffect_05) a->AddAuraStack();
            });
    }
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override {
        m_atkAura = addAura(*this, row, 0);
        activeGradeEffect_05 = true;
    }
    std::unique_ptr<CombatAttackInfo> MakeSkillAttackInfo(CombatUnit& given, SkillEffectType ty, float n,
                                                          bool) override {
        float add = activeGradeEffect_04 ? skillAmp * static_cast<float>(stacksOf(m_skillAura)) : 0.0f;
        return HeroUnit::MakeSkillAttackInfo(heroKitAim(*this, given), ty, n + add, true);
    }

private:
    std::weak_ptr<CombatAura> m_skillAura, m_atkAura;  // owned by the unit's aura list
    SameTargetCheck _check;
};

/// After blows it lengthens the hit unit's debuffs (grade 4); from grade 5 its normal blows at the current target
/// grow with that target's debuffs.
class SnakeTrainerUnit : public HeroUnit, public TurnChangerKit {
public:
    bool activeGradeEffect_01 = false, activeGradeEffect_02 = false;
    int addDebuffCount = 1;
    float ratioPerDebuff = 0.4f, maxRatio = 2.0f;
    void InitGradeEffect_04(const HeroGradeEffectModel& row) override {
        activeGradeEffect_01 = true;
        setUp(*this, row, [this](CombatUnit& hit) { DoAddDebuff(hit); });
        addDebuffCount = count;
    }
    void DoAddDebuff(CombatUnit& hit) const { ChangeTurns(hit, BuffCategory::Debuff, addDebuffCount); }
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override {
        activeGradeEffect_02 = true;
        if (auto d = customOf(row)) {
            ratioPerDebuff = d->GetFloatValue("Value");
            maxRatio = d->GetFloatValue("MaxRatio");
        }
    }
    std::unique_ptr<CombatAttackInfo> MakeNormalAttackInfo(CombatUnit& given, SkillEffectType ty, float,
                                                           bool) override {
        float r = activeGradeEffect_02 ? debuffRatio(GetTargetUnit(), ratioPerDebuff, maxRatio) : 1.0f;
        return HeroUnit::MakeNormalAttackInfo(heroKitAim(*this, given), ty, r, false);
    }
};

/// By chance a debuff on whoever hits it (grade 4); from grade 5 its aura loses a stack on its trigger.
class SpitfireUnit : public HeroUnit, public DebuffAttackerKit {
public:
    CheckTrigger checkTrigger = CheckTrigger::None;
    void InitGradeEffect_04(const HeroGradeEffectModel& row) override { setUp(*this, row, true); }
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override {
        m_SpitfireAura = addAura(*this, row, 0);
        auto d = customOf(row);
        if (!d) return;
        checkTrigger = d->GetCheckTrigger();
        onTrigger(*this, checkTrigger, [this] { CheckSpitfireAuraStack(); });
    }
    void CheckSpitfireAuraStack() {
        auto a = m_SpitfireAura.lock();
        if (a && a->curStack >= 1) a->RemoveAuraStack();
    }

private:
    std::weak_ptr<CombatAura> m_SpitfireAura;  // owned by the unit's aura list
};

/// Blows at the current target: its aura grows on targets under 30 % health (grade 4), and from grade 5 every
/// `maxStack`-th blow is multiplied.
class ViolinistUnit : public HeroUnit {
public:
    bool activeGradeEffect_04 = false, activeGradeEffect_05 = false;
    int maxStack = 4, currentStack = 1;
    float atkAmplifier = 1.5f;
    void InitGradeEffect_04(const HeroGradeEffectModel& row) override {
        m_violinistAura = addAura(*this, row, 0);
        activeGradeEffect_04 = true;
    }
    void InitGradeEffect_05(const HeroGradeEffectModel& row) override {
        auto d = customOf(row);
        if (!d) return;
        maxStack = d->GetIntValue("MaxStack");
        atkAmplifier = d->GetFloatValue("Value");
        activeGradeEffect_05 = true;
    }
    std::unique_ptr<CombatAttackInfo> MakeNormalAttackInfo(CombatUnit& given, SkillEffectType ty, float,
                                                           bool) override {
        float m = step(given);
        return HeroUnit::MakeNormalAttackInfo(heroKitAim(*this, given), ty, m, false);
    }
    std::unique_ptr<CombatAttackInfo> MakeSkillAttackInfo(CombatUnit& given, SkillEffectType ty, float n,
                                                          bool) override {
        float m = step(given);
        return HeroUnit::MakeSkillAttackInfo(heroKitAim(*this, given), ty, m * n, true);
    }

private:
    /// One blow's count: the aura's stack and the multiplier of this blow.
    float step(CombatUnit& given) {
        if (activeGradeEffect_04 && CombatManager::CheckConditionSatisfy(given, CondType::HpRatioUnder_30))
            if (auto a = m_violinistAura.lock()) a->AddAuraStack();
        if (!activeGradeEffect_05) return 1;
        if (currentStack < maxStack) {
            ++currentStack;
            return 1;
        }
        currentStack = 1;
        return atkAmplifier;
    }
    std::weak_ptr<CombatAura> m_violinistAura;  // owned by the unit's aura list
};

/// Skill blows at the current target grow with the stacks of its grade 3 aura and of its grade 4 aura, which grows
/// when it hits the same target again.
class WeaponsDealerUnit : public HeroUnit {
public:
    bool activeGradeEffect_03 = false, activeGradeEffect_04 = false;
    float skillAmp_03 = 0.8f, skillAmp_04 = 0.4f;
    void InitGradeEffect_03(const HeroGradeEffectModel& row) override {
        auto aura = addAura(*this, row, 0);
        m_weaponsDealerAura_03 = aura;
        skillAmp_03 = auraValue(row, aura, skillAmp_03);
        activeGradeEffect_03 = true;
    }
    void InitGradeEffect_04(const HeroGradeEffectModel& row) override {
        auto aura = addAura(*this, row, 0);
        m_weaponsDealerAura_04 = aura;
        skillAmp_04 = auraValue(row, aura, skillAmp_04);
        activeGradeEffect_04 = true;
        if (aura)
            _check.Register(*this, aura->stackTrigger, [this] {
                if (auto a = m_weaponsDealerAura_04.lock()) a->AddAuraStack();
            });
    }
    std::unique_ptr<CombatAttackInfo> MakeSkillAttackInfo(CombatUnit& given, SkillEffectType ty, float n,
                                                          bool) override {
        float add = 0;
        if (activeGradeEffect_03) add += skillAmp_03 * static_cast<float>(stacksOf(m_weaponsDealerAura_03));
        if (activeGradeEffect_04) add += skillAmp_04 * static_cast<float>(stacksOf(m_weaponsDealerAura_04));
        return HeroUnit::MakeSkillAttackInfo(heroKitAim(*this, given), ty, n + add, true);
    }

private:
    std::weak_ptr<CombatAura> m_weaponsDealerAura_03, m_weaponsDealerAura_04;  // owned by the unit's aura list
    SameTargetCheck _check;
};

/// Its skill runs five times (seven awakened); from grade 3 each finished series grows its two auras, and the first
/// aura's stacks raise the skill's ratio.
class AodingUnit : public RepeatSkillUnit {
public:
    AodingUnit() : RepeatSkillUnit(5, 7, false) {}
    bool activeGradeEffect_03 = false;
    float skillDmgAmp = 0;
    void InitGradeEffect_03(const HeroGradeEffectModel& row) override {
        auto first = std::dynamic_pointer_cast<CombatEffectAura>(GradeEffects::Get(row, CombatEffectType::Aura, 0));
        auto second = std::dynamic_pointer_cast<CombatEffectAura>(GradeEffects::Get(row, CombatEffectType::Aura, 1));
        if (!first || !second || !unit_group) return InitGradeEffectBase(row);
        activeGradeEffect_03 = true;
        auto dmg = std::make_shared<CombatAura>(*this, *first);
        auto crit = std::make_shared<CombatAura>(*this, *second);
        skillDmgAmp = static_cast<float>(dmg->statAmount);
        unit_group->AddAura(dmg);
        unit_group->AddAura(crit);
        m_skillDmgAura = dmg;
        m_critMagAura = crit;
    }
    std::unique_ptr<CombatAttackInfo> MakeSkillAttackInfo(CombatUnit& t, SkillEffectType ty, float n,
                                                          bool skill) override {
        if (!activeGradeEffect_03) return HeroUnit::MakeSkillAttackInfo(t, ty, n, skill);
        return HeroUnit::MakeSkillAttackInfo(t, ty, skillDmgAmp * static_cast<float>(stacksOf(m_skillDmgAura)) + n,
                                             skill);
    }
    void ApplySkillAuraStackAfterSkill() {
        if (!activeGradeEffect_03) return;
        if (auto a = m_skillDmgAura.lock()) a->AddAuraStack();
        if (auto a = m_critMagAura.lock()) a->AddAuraStack();
    }

protected:
    void AfterSeries() override { ApplySkillAuraStackAfterSkill(); }

private:
    std::weak_ptr<CombatAura> m_skillDmgAura, m_critMagAura;  // owned by the unit's aura list
};

const std::map<std::string, std::function<UnitRef()>>& table() {
    static const std::map<std::string, std::function<UnitRef()>> t{
        {"alicia", kit<AliciaUnit>()},
        {"china1", kit<AliciaUnit>()},
        {"javier", kit<JavierUnit>()},
        {"china2", kit<JavierUnit>()},
        {"nezha_fire", kit<NezhaFireUnit>()},
        {"puppeteer", kit<PuppeteerUnit>()},
        {"preta", kit<PretaUnit>()},
        {"flutist", kit<FlutistUnit>()},
        {"younggeneral", kit<YoungGeneralUnit>()},
        {"flooddragon", kit<FloodDragonUnit>()},
        {"tethys", kit<TethysUnit>()},
        {"egyptianmau", kit<EgyptianMauUnit>()},
        {"spotter", kit<SpotterUnit>()},
        {"spearman", kit<SpearManUnit>()},
        {"maid", kit<MaidUnit>()},
        {"cop", kit<CopUnit>()},
        {"thief", kit<ThiefUnit>()},
        {"archer", kit<ArcherUnit>()},
        {"rogue", kit<RogueUnit>()},
        {"angelofthunder", kit<AngelofthunderUnit>()},
        {"shielder", kit<ShielderUnit>()},
        {"godfather", kit<GodfatherUnit>()},
        {"fairyqueen", kit<FairyQueenUnit>()},
        {"manager", kit<ManagerUnit>()},
        {"sorcerer", kit<SorcererUnit>()},
        {"climatemage", kit<ClimateMageUnit>()},
        {"warrior", kit<WarriorUnit>()},
        {"diaochan", kit<DiaochanUnit>()},
        {"nurse", kit<NurseUnit>()},
        {"hunter", kit<HunterUnit>()},
        {"vigilante", kit<VigilanteUnit>()},
        {"snowlady", kit<SnowLadyUnit>()},
        {"technomancer", kit<TechnomancerUnit>()},
        {"chronomancer", kit<ChronomancerUnit>()},
        {"florist", kit<FloristUnit>()},
        {"lutist", kit<LutistUnit>()},
        {"gardener", kit<GardenerUnit>()},
        {"painter", kit<PainterUnit>()},
        {"calligrapher", kit<CalligrapherUnit>()},
        {"chef", kit<ChefUnit>()},
        {"xiaoqiao", kit<XiaoQiaoUnit>()},
        {"helin", kit<HelinUnit>()},
        {"scheherazade", kit<ScheherazadeUnit>()},
        {"lilu", kit<ScheherazadeUnit>()},
        {"bannerwoman", kit<BannerWomanUnit>()},
        {"slasher", kit<SlasherUnit>()},
        {"aoding", kit<AodingUnit>()},
        {"believer", kit<BelieverUnit>()},
        {"informant", kit<InformantUnit>()},
        {"lloyd", kit<LloydUnit>()},
        {"china3", kit<LloydUnit>()},
        {"marquise", kit<MarquiseUnit>()},
        {"nezha_water", kit<NezhaWaterUnit>()},
        {"snaketrainer", kit<SnakeTrainerUnit>()},
        {"spitfire", kit<SpitfireUnit>()},
        {"violinist", kit<ViolinistUnit>()},
        {"weaponsdealer", kit<WeaponsDealerUnit>()},
    };
    return t;
}

}  // namespace

UnitRef HeroKits::Make(const std::string& name) {
    auto it = table().find(name);
    return it != table().end() ? it->second() : UnitRef(std::make_shared<HeroUnit>());
}

bool HeroKits::HasKit(const std::string& name) { return table().count(name) != 0; }

std::unique_ptr<CombatAttackInfo> AliciaUnit::MakeNormalAttackInfo(CombatUnit& t, SkillEffectType type, float n,
                                                                   bool skill) {
    auto info = HeroUnit::MakeNormalAttackInfo(t, type, n, skill);
    if (activeGradeEffect_04) info->SetCrit(true);
    return info;
}

std::unique_ptr<CombatAttackInfo> AliciaUnit::MakeSkillAttackInfo(CombatUnit& t, SkillEffectType type, float n,
                                                                  bool skill) {
    auto info = HeroUnit::MakeSkillAttackInfo(t, type, n, skill);
    if (activeGradeEffect_04) info->SetCrit(true);
    return info;
}

void RepeatSkillUnit::DoSkill() {
    if (_faces && CheckAttackAvailable(target_unit.tryGet())) SetDir(target_unit.tryGet());
    if (!m_skillAction) return;
    KeptTargets kept;
    if (_keep)
        kept = std::make_shared<const engine::Dict<std::string, CombatSkillAction::UnitList>>(
            m_skillAction->MakeTargetList());
    bool awakened = unit_info->m_combatSkillModel && unit_info->m_combatSkillModel->type == CombatSkillType::Awaken;
    step(0, awakened ? _awakened : _normal, std::move(kept));
}

void RepeatSkillUnit::step(int index, int count, KeptTargets kept) {
    if (index >= count) {
        if (CombatMain::isPlaying()) AfterSeries();
        return;
    }
    if (!CombatMain::isPlaying()) return step(index + 1, count, std::move(kept));
    m_skillAction->ProcSkillAction(!_keep);
    AfterRepetition(kept);
    // The next run waits on the figure, so that stopping the figure's actions ends the series.
    if (!unitView) return;
    std::weak_ptr<CombatUnit> weak = shared_from_this();
    unitView->Schedule(0.1f, [weak, index, count, kept = std::move(kept)] {
        if (auto self = std::static_pointer_cast<RepeatSkillUnit>(weak.lock())) self->step(index + 1, count, kept);
    });
}

}  // namespace features
