#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Handle.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/stats/CombatStat.h"
#include "features/battle/data/BattleEnums.h"
#include "features/battle/data/CombatEffectData.h"

namespace engine {
class GameObject;
}

namespace features {

class CombatGroup;
class CombatUI;
class StageCell;
class CombatSkillAction;
class CombatAttackInfo;
class CombatSkillEffectModel;
class CombatBuffModel;
class UnitFigure;
class CombatUnit;
using UnitRef = engine::Ref<CombatUnit>;

/// What an islands duel remembers of the crowd control a unit took: for each kind, until when (battle time) the
/// same kind bounces off.
struct IslandsSameTypeControlImmunity {
    /// Per kind of control (the buff type's number), the battle time until which that kind bounces off.
    std::map<int, float> _expireAtByControlType;
    /// The rule holds for crowd control in the islands fight while its window is set.
    static bool IsEnabled(bool isIslandsFight, bool isCrowdControl, float windowSeconds) {
        return isIslandsFight && isCrowdControl && windowSeconds > 0;
    }
    bool IsImmune(int controlType, float battleTime) const {
        if (controlType <= 0) return false;
        auto it = _expireAtByControlType.find(controlType);
        return it != _expireAtByControlType.end() && battleTime < it->second;
    }
    bool ShouldBlock(bool isIslandsFight, bool isCrowdControl, int controlType, float battleTime,
                     float windowSeconds) const {
        return IsEnabled(isIslandsFight, isCrowdControl, windowSeconds) && IsImmune(controlType, battleTime);
    }
    void Record(int controlType, float battleTime, float windowSeconds) {
        if (controlType > 0 && windowSeconds > 0) _expireAtByControlType[controlType] = battleTime + windowSeconds;
    }
    void RecordSuccessfulControl(bool isIslandsFight, bool isCrowdControl, int controlType, float battleTime,
                                 float windowSeconds) {
        if (IsEnabled(isIslandsFight, isCrowdControl, windowSeconds)) Record(controlType, battleTime, windowSeconds);
    }
    void Clear() { _expireAtByControlType.clear(); }
};

/// A stored reaction: a callable and the description it runs with. BDC and skill effect descriptions are copied,
/// so that each registration counts its own firings.
class CombatTriggerAction {
public:
    using CombatEffectCallback = std::function<void(const std::shared_ptr<CombatEffectData>&)>;
    CombatTriggerAction(CombatEffectCallback callback, std::shared_ptr<CombatEffectData> data);
    void DoTriggerAction() const {
        if (combatEffectCallback) combatEffectCallback(data);
    }
    CombatEffectCallback combatEffectCallback;
    std::shared_ptr<CombatEffectData> data;
};

/// How a pooled effect at a unit is drawn: its size, the way it faces and the element whose colours it takes.
struct UnitFxLook {
    float scale = 1;
    CombatUnitDir dir = CombatUnitDir::right;
    foundation::Attribute attribute = foundation::Attribute::NONE;
};

/// One fighter: a hero, the captain, a monster, a boss or a crystal. Each frame its group updates it; when its
/// cooldown has run out and its figure is free it starts an attack turn, and the blow lands later, when the figure's
/// animation reaches its "atk_eff" or "skill_eff" event. Kits and effects change it through its hooks and toggles.
class CombatUnit : public std::enable_shared_from_this<CombatUnit> {
public:
    using UnitType = CombatUnitType;
    using UnitState = CombatUnitState;
    using Dir = CombatUnitDir;
    using AdditionalAction = std::function<void(CombatAttackInfo&, CombatUnit&)>;
    using AdditionalCalcAction = std::function<BBNumber(const CombatAttackInfo&, CombatUnit&, CombatUnit&)>;
    using AdditionalCheckAction = std::function<bool(const CombatAttackInfo&, CombatUnit&)>;
    struct StatusFontData {
        std::string text;
        StatusType type = StatusType::Buff;
        bool ignoreOrder = false;
    };

    CombatUnit();
    virtual ~CombatUnit();

    // ---- what presentation listens to ----
    /// A number to show over the unit: its text, its style, whether critical.
    engine::Event<CombatUnit&, const std::string&, DmgTxtType, bool> onDamageText;
    /// A status text, shown at the end of the unit's update.
    engine::Event<CombatUnit&, const std::string&, StatusType, bool> onStatusText;
    /// How far (battle units) the text being announced sits above its anchor: each text of a quick run stands one
    /// step higher than the one before, so that they read as a stack. Empty for a text that keeps no order, which
    /// stands on its anchor as it is.
    std::optional<float> textLift;
    using FxLook = UnitFxLook;
    /// A pooled effect to play at a point of the unit (key, point, look).
    engine::Event<CombatUnit&, const std::string&, engine::Vec3, const FxLook&> onEffect;

    // ---- fields ----
    IslandsSameTypeControlImmunity _islandsSameTypeControlImmunity;
    /// Seconds for which an islands duel turns away a second crowd control of the same kind (the islands constant,
    /// read when it is used); 0 switches it off.
    static float IslandsSameTypeControlWindow();
    std::shared_ptr<UnitFigure> unitView;
    CombatGroup* unit_group = nullptr;
    UnitInfoRef unit_info;
    bool isDisplayOnly = false;
    Dir unit_dir = Dir::right;
    UnitState unit_state = UnitState::none;
    std::unique_ptr<CombatStat> stat;
    UnitRef target_unit;
    std::unique_ptr<CombatSkillAction> m_skillAction;
    StageCell* unit_cell = nullptr;
    std::map<CheckTrigger, std::vector<CombatTriggerAction>> triggerActionDict;
    AdditionalCheckAction checkExecutionAction;
    std::vector<AdditionalAction> additionalAttackAction, additionalSkillAction, additionalDefenceAction;
    std::vector<AdditionalCalcAction> additionalAttackCalcList;
    AdditionalCalcAction additionalDefenceCalc;
    float deferredDmgInterval = -1;
    CondType deferredDmgCond = CondType::None;
    float deferredDmgTimer = 0;
    std::vector<std::pair<UnitRef, BBNumber>> deferredDmgPool;

    bool ignorePetrificationAttack = false, isAwakeningAttack = true, immunePetrification = false, immuneStun = false;
    bool usingSkillEveryThirdAttack = false, usingRangeAttack = false;
    int additionalBuffCount = 0;
    bool immuneDaze = false, immuneSleep = false, immuneSilence = false, immuneWound = false, immuneFrostbite = false,
         immuneDebuff = false;
    bool isDmgReflect = false;
    float dmgReflectRatio = 0;
    bool isDoubleAttack = false;
    float doubleAttackProb = 0;
    bool addDmg_CurHpRatio = false;
    float dmgCurHpRatio = 0;
    bool ignoreDefenceAttack = false;
    float ignoreDefenceRatio = 0;
    bool additionalCritMag = false;
    float additionalCritRatio = 0;
    int unitIdentifier = 0;
    /// The bar over the unit's head, when one was attached.
    engine::Handle<CombatUI> m_uiView;
    float txtResetTime = 0.5f;
    double dmgTxtResetAt = 0;
    int dmgFontCount = 0;
    static constexpr int MAX_STATUS_COUNT = 10;
    int statusTxtCount = 0;
    double statusTxtResetAt = 0;
    std::vector<StatusFontData> reservedList;

    // ---- life cycle ----
    /// The class chosen for a record: kits by exact name, content bosses by unit type.
    static UnitRef MakeCombatUnit(const CombatUnitInfo& info);
    /// Binds the record and initialises the unit's data once.
    virtual void SetUnitInfo(CombatGroup* group, UnitInfoRef info);
    /// Binds group and record with a fresh trigger table, without initialising the data (heroes and the captain do
    /// that through their own set-up).
    void BindUnitInfo(CombatGroup* group, UnitInfoRef info);
    void InitData();
    /// Drops the hooks and most toggles; the debuff immunity, the defence-ignoring switch and the ratios stay.
    void ResetSpecialEffect();
    /// Heroes restore the attack multipliers and held-back damage of their grade effects after a group refresh.
    virtual void RestoreGradeEffectCalcsOnly() {}
    virtual void PreInit() {}
    virtual void PostInit() {}
    void InitFirstHp() { stat->InitFirstHp(); }
    void Reset();
    void uninit();
    /// Lets go of every other unit this one holds (its target, pending damage, kit hooks and skill targets), which
    /// would otherwise keep the two alive after their battle ends.
    void ReleaseLinks();
    void ChangeState(UnitState s) {
        if (unit_state != s) unit_state = s;
    }
    /// Gives the unit the figure of its record: it keeps the one it has while the resource key stays and it lives,
    /// otherwise the old one goes back to its pool and one is taken from the pool or made.
    void InitView();
    /// A figure was taken or made for the key.
    void InstantiateSuccessCallback(const std::string& resKey, std::shared_ptr<UnitFigure> loaded);
    /// No figure could be made for the key: the unit stays without one, so it is never set idle and never attacks.
    void LoadFailCallback(const std::string& resKey);
    /// Binds a figure; heroes, captains and crystals are ready at once, the others when their entrance ends.
    void InitUnitView(const std::string& resKey, std::shared_ptr<UnitFigure> view);
    /// Dresses a captain's figure in the skeleton of that key and the captain's looks; nothing without a figure.
    void ApplyCaptainSkeleton(UnitFigure* view, const std::string& skeletonKey);
    /// Gives the unit a bar over its head: an idle one from the pool, or a new one from its template, which
    /// arrives in a later frame. The battle itself shows no such bars; the developer's views attach them.
    void AttachUiView();
    /// A new bar was made from the template.
    void InstantiateUiViewSuccessCallback(engine::GameObject* loaded);
    /// Binds a bar to this unit; the bar moves itself under the battle's overlay canvas on its first frame.
    void LoadUiViewSuccessCallback(CombatUI& bar);
    /// The developer's test stage: the unit takes a copy of another figure and stands on that cell.
    void TestCustomView(UnitFigure* view, StageCell* cell);
    /// The skeleton a captain wears: its captain's, or the record's own.
    std::string CaptainSkeletonKey() const;

    // ---- per frame and attack ----
    void Update(float gameTick);
    void UpdateAttack(float gameTick);
    void StartAttack(bool forceAction, bool forceUsingSkill);
    virtual bool CheckSkillUse();
    bool CheckThirdAttack() const { return stat->atkCount >= 1 && stat->atkCount % 3 == 2; }
    void SetAttackTarget(UnitRef target);
    /// A hero's call when it starts its skill.
    void PlayAttackQuote();
    bool CheckAttackAvailable(CombatUnit* target) const;
    virtual bool IsAlive() const { return unit_state != UnitState::none && unit_state != UnitState::die; }
    bool IsAttackable() const {
        return !isDisplayOnly && (unit_state == UnitState::idle || unit_state == UnitState::attack);
    }
    virtual void DoNormalAttack();
    virtual void DoSkill();
    virtual void DoSkillAttackEffect(CombatUnit& target, const CombatSkillEffectModel& effect);
    virtual std::unique_ptr<CombatAttackInfo> MakeNormalAttackInfo(CombatUnit& target, SkillEffectType type,
                                                                   float effNum, bool isSkill);
    virtual std::unique_ptr<CombatAttackInfo> MakeSkillAttackInfo(CombatUnit& target, SkillEffectType type,
                                                                  float effNum, bool isSkill);
    virtual void DoDie();
    virtual void SetDir(CombatUnit* target);
    void SetDir(Dir d);

    // ---- hooks ----
    void RegisterCheckExecutionAction(AdditionalCheckAction a) { checkExecutionAction = std::move(a); }
    void RegisterAdditionalAttackAction(AdditionalAction a) { additionalAttackAction.push_back(std::move(a)); }
    void RegisterAdditionalSkillAction(AdditionalAction a) { additionalSkillAction.push_back(std::move(a)); }
    void RegisterAdditionalDefenceAction(AdditionalAction a) { additionalDefenceAction.push_back(std::move(a)); }
    void RegisterAdditionalAtkCalc(AdditionalCalcAction a) { additionalAttackCalcList.push_back(std::move(a)); }
    void RegisterAddditionalDefCalc(AdditionalCalcAction a) { additionalDefenceCalc = std::move(a); }
    void DoAdditionalAttackAction(CombatAttackInfo& info, CombatUnit& target);
    void DoAdditionalSkillAction(CombatAttackInfo& info, CombatUnit& target);
    void DoAdditionalDefenceAction(CombatAttackInfo& info, CombatUnit& attacker);
    bool CheckExecutionAttack(const CombatAttackInfo& info, CombatUnit& target);
    BBNumber CalcAdditionalAttackRatio(const CombatAttackInfo& info, CombatUnit& attacker, CombatUnit& target);
    BBNumber CalcAdditionalDefRatio(const CombatAttackInfo& info, CombatUnit& attacker, CombatUnit& target);
    void SetDamageReflect(bool on, float v) { isDmgReflect = on, dmgReflectRatio = v; }
    void SetDoubleAttack(bool on, float v) { isDoubleAttack = on, doubleAttackProb = v; }
    void SetAdditionalCritMag(bool on, float v) { additionalCritMag = on, additionalCritRatio = v; }
    void SetAddDmg_CurHpRatio(bool on, float v) { addDmg_CurHpRatio = on, dmgCurHpRatio += v; }
    void SetIgnoreDefenceAttack(bool on, float v) { ignoreDefenceAttack = on, ignoreDefenceRatio += v; }
    void SetImmunePetrification(bool on) { immunePetrification = on; }
    void SetImmuneStun(bool on) { immuneStun = on; }
    void SetIgnorePetrificationAttack(bool on) { ignorePetrificationAttack = on; }
    void SetAwakeningAttack(bool on) { isAwakeningAttack = on; }
    void SetUsingSkillEveryThirdAttack(bool on) { usingSkillEveryThirdAttack = on; }
    void SetUsingRangeAttack(bool on) { usingRangeAttack = on; }
    void SetImmuneDaze(bool on) { immuneDaze = on; }
    void SetImmuneSleep(bool on) { immuneSleep = on; }
    void SetImmuneSilence(bool on) { immuneSilence = on; }
    void SetImmuneDebuff(bool on) { immuneDebuff = on; }
    void SetImmuneWound(bool on) { immuneWound = on; }
    void SetImmuneFrostbite(bool on) { immuneFrostbite = on; }
    bool IsIgnorePetrification() const { return ignorePetrificationAttack; }
    bool IsAwakeningAttack() const { return isAwakeningAttack; }
    int getAdditionalBuffTurn() const { return additionalBuffCount; }

    // ---- triggers and effects ----
    void RegisterTriggerAction(CheckTrigger trigger, CombatTriggerAction action);
    /// Runs the reactions of a trigger. Reactions may set off further triggers; past a fixed depth the chain is cut
    /// with a warning, so that a reaction that feeds itself cannot overflow the stack.
    void CheckTriggerAction(CheckTrigger trigger);
    void CheckTriggerAction(CombatUnit* sender, CheckTrigger trigger) { CheckTriggerAction(trigger); }
    void CheckBuffEndTrigger(BuffCategory category);
    void ApplyCombatEffect(CombatUnit& caster, const CombatEffectData& data);
    void ApplyCombatEffect_Aura(CombatUnit& owner, const CombatEffectAura& effect);
    void ApplyCombatEffect_BDC(CombatUnit& caster, const std::shared_ptr<CombatEffectData>& effect);
    void ApplyCombatEffect_SkillEffect(CombatUnit& caster, const std::shared_ptr<CombatEffectData>& effect);
    void ApplyCombatEffect_ToggleEffect(CombatUnit& owner, const CombatEffectToggleEffect& effect);
    void ApplyCombatEffect_AtkAmp(CombatUnit& owner, const std::shared_ptr<CombatEffectAtkAmp>& effect);
    void ApplyCombatEffect_DeferredDmg(CombatUnit& owner, const CombatEffectDeferredDmg& effect);
    virtual void ApplyCombatEffect_Custom(CombatUnit& owner, const CombatEffectData& data);
    void ProcCombatEffectBdc(const std::shared_ptr<CombatEffectData>& data);
    void ProcCombatEffectSkillEffect(const std::shared_ptr<CombatEffectData>& data);
    bool ShouldDeferAttackDamage(const CombatAttackInfo& info, CombatUnit& target);
    void AddDeferredDamage(CombatUnit& target, const BBNumber& amount);
    void UpdateDeferredDmg(float gameTick);
    void ReleaseDeferredDamage();
    void ClearDeferredDmgState();

    // ---- damage taken, buffs and states ----
    virtual bool TakeDmgAndCheckDie(CombatUnit* attacker, const BBNumber& damage, bool addHitCount);
    virtual void AfterTakeDamage(bool isDead, const BBNumber& damage);
    bool SimulateDmgAndCheckDie(const BBNumber& damage);
    void ApplyUndying() { stat->ApplyUndying(); }
    bool CheckUnitSalvation();
    void TakeHeal(const BBNumber& amount);
    void SetBossHp(const BBNumber& hp) { stat->SetLevelingBossHp(hp); }
    void ProcBuff(CombatUnit* caster, const CombatBuffModel& model);
    void CheckAndAddBuff(const CombatBuffInfo& instance);
    bool CheckBuffExecutable(BuffCategory category, BuffType type);
    /// In an islands duel a second crowd control of a kind within the window bounces off (with its text).
    bool ShouldBlockIslandsSameTypeControl(BuffCategory category, BuffType type);
    void RecordSuccessfulIslandsControl(BuffCategory category, BuffType type);
    /// The state effect of a buff kind that shows one (invincible, targeted, shielded, blinded, silenced, wounded).
    void PrintBdcFx(BuffType type);
    void DoRemoveBuff(BuffCategory category, int count);
    void DoRemoveShield() { stat->DoRemoveShield(); }
    void DoClearBDC();
    void CheckBuffTurn(CheckTurnType turn);
    void EndStealthState() { stat->EndStealthState(); }
    void EndSleepByHit();
    void ConsumeImmuneDamageStack();
    int GetBuffCount() const { return stat->GetBuffCount(); }
    int GetDebuffCount() const { return stat->GetDebuffCount(); }
    int GetBuffDebuffCount() const { return GetBuffCount() + GetDebuffCount(); }
    std::vector<BuffRef> GetTotalBDCTypeIdList() const { return stat->GetTotalBDCTypeIdList(); }
    bool IsDazeState() const { return stat->CheckNonStatBDCState(BuffType::Daze); }
    bool IsDarknessState() const { return stat->CheckNonStatBDCState(BuffType::Darkness); }
    bool IsSilenceState() const { return stat->CheckNonStatBDCState(BuffType::Silence); }
    bool IsCcState(BuffType t) const { return stat->CheckNonStatBDCState(t); }
    bool IsCcState() const { return stat->CheckCcState(); }
    bool IsPetrification() const { return IsCcState(BuffType::Petrification); }
    bool IsProvoke() const {
        return stat->CheckBDCState(BuffType::Provoke) || stat->CheckBDCState(BuffType::Targeting);
    }
    bool IsBurnState() const { return IsCcState(BuffType::Burn); }
    bool IsWoundState() const { return IsCcState(BuffType::Wound); }
    bool IsResonanceMark() const { return IsCcState(BuffType::ResonanceMark); }
    bool IsFrostbiteState() const { return IsCcState(BuffType::Frostbite); }
    /// These queue their text every time they answer yes; ask each once per decision.
    bool IsHealBan();
    bool IsInvincible();
    bool IsUndying();
    bool IsBuffBan();
    bool IsImmuneDebuff();
    bool IsImmuneCC();
    /// Also spends one stack of the immunity.
    bool IsImmuneDamage();
    int GetImmuneDamageRemainingCount() const { return stat->GetNonStatBuffRemainingCount(BuffType::Immune_Damage); }
    bool CheckInShield() const { return stat->curShield() > BBNumber::Zero; }
    void ReserveStatusFont(const std::string& text, StatusType type, bool ignoreOrder);
    void PrintStatusFonts();
    void PrintDmgFont(DmgTxtType type, const std::string& text, bool isCrit, bool ignoreOrder);

    // ---- queries ----
    void AddAtkCount(int n) { stat->AddAtkCount(n); }
    void AddHitCount(int n) { stat->AddHitCount(n); }
    int GetAtkCount() const { return stat->GetAtkCount(); }
    int GetHitCount() const { return stat->GetHitCount(); }
    virtual BBNumber GetStat(foundation::StatType t) { return stat->GetStat(t); }
    BBNumber GetBaseStat(foundation::StatType t) const { return stat->GetBaseStat(t); }
    std::string GetStatString(foundation::StatType t) { return GetStat(t).ToString(); }
    /// The side's aura total of a tier for this unit.
    BBNumber GetAuraBuffStat(foundation::StatType t, int tier);
    /// What raises a stat, for the developer panel: the buffs and the two tiers of auras, each shown when above 0.
    std::string GetBuffStatData(foundation::StatType t);
    /// Logs every stat that an aura of either tier raises for this unit.
    void PrintAllAuraStat();
    float GetCurAtkSpdRatio() const { return stat ? stat->curAtkSpdRatio : 0; }
    BBNumber GetCurHp(bool ignoreAlive = false) const;
    BBNumber GetCurShield() const { return stat->curShield(); }
    BBNumber GetCurHpAndShield() const { return stat->curHp() + stat->curShield(); }
    virtual float GetCurHpRatio();
    float GetCurHpBarRatio();
    float GetCurShieldRatio();
    CombatUnit* GetTargetUnit() const { return target_unit.tryGet(); }
    /// Where an effect at this unit goes: its ground (exact or scattered), its centre (exact or a random point of
    /// its body), otherwise its figure's place; the zero point without a figure.
    virtual engine::Vec3 GetFxPos(EffectPos posType) const;
    /// The cell's ground point, scattered by up to a quarter unit each way when asked; the figure's place without
    /// a cell.
    engine::Vec3 GetGroundPos(bool isRandom) const;
    /// The figure's overhead anchor, where the states that blind or silence it show.
    engine::Vec3 GetUiFxPos() const;
    void PlayFx(const std::string& key, EffectPos at = EffectPos::center, const FxLook& look = {}) {
        onEffect(*this, key, GetFxPos(at), look);
    }
    const CombatUnitInfo& info() const { return *unit_info; }
    std::string GetUnitLogData(const BBNumber& totalDeal, const BBNumber& totalDmg) const;
    void TestSetCurHpRatio(float ratio) { stat->TestSetCurHpRatio(ratio); }
    bool IsHeroOrCaptainClass() const { return heroOrCaptainClass; }

protected:
    /// Heroes (every kit) and captains; only they can be saved by the group's salvation.
    bool heroOrCaptainClass = false;

private:
    static inline int triggerDepth = 0;
};

}  // namespace features
