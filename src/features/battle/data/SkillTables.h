#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "features/battle/data/BattleEnums.h"
#include "features/battle/data/CombatEffectData.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

class CombatUnit;
struct CombatUnitInfo;

/// One effect of a skill: what it does, to whom (a target rule key), its numbers (separate ones for the islands
/// duels), an optional condition on each target and what to do where it holds.
class CombatSkillEffectModel : public foundation::Bean {
public:
    using EffectType = SkillEffectType;
    using ActionType = SkillEffectAction;

    int id = 0;
    std::string target;
    std::string data;
    std::string islands_data;
    std::string fx_res;
    std::string cond_data;
    std::string action_data;
    BEAN_FIELDS(id, target, data, islands_data, fx_res, cond_data, action_data)

    EffectType effType = EffectType::None;
    EffectPos effPos = EffectPos::None;
    CondType check_cond = CondType::None;
    ActionType cond_action = ActionType::None;
    std::vector<int> buffViewList;
    int targetIdForPartyWith = 0;
    int conditionEffectId = 0;
    std::vector<int> buffIdList;

    void setdata(const engine::Json& json) override;

    /// The islands values in an islands battle when the row has them, else the normal ones.
    float effect_num() const { return UseIslandsData() ? _islands_effect_num : _effect_num; }
    float effect_num2() const { return UseIslandsData() ? _islands_effect_num2 : _effect_num2; }
    const std::vector<int>& entryList() const {
        return UseIslandsData() && !_islandsEntryList.empty() ? _islandsEntryList : _entryList;
    }
    void set_effect_num(float v) { _effect_num = v; }
    void set_effect_num2(float v) { _effect_num2 = v; }
    void set_entryList(std::vector<int> v) { _entryList = std::move(v); }
    bool UseIslandsData() const;
    /// A row built in code from a triggered skill effect description.
    void SetGradeEffectSkillEffect(const CombatEffectSkillEffect& effect);

private:
    /// Fills the numbers and entry lists of one data text.
    void parseData(const std::string& text, float& num, float& num2, std::vector<int>& entries) const;
    float _effect_num = 0, _islands_effect_num = 0;
    float _effect_num2 = 0, _islands_effect_num2 = 0;
    std::vector<int> _entryList, _islandsEntryList;
};

/// One skill of one unit in one form; its effects are resolved against the effect table when the row loads.
class CombatSkillModel : public foundation::Bean {
public:
    using Type = CombatSkillType;
    int id = 0;
    std::string name;
    std::string icon;
    std::string effect_list;
    std::string desc;
    BEAN_FIELDS(id, name, icon, effect_list, desc)

    Type type = Type::None;
    std::vector<int> effectList;
    std::vector<engine::Ref<CombatSkillEffectModel>> m_effectModelList;

    void setdata(const engine::Json& json) override;
    const std::vector<engine::Ref<CombatSkillEffectModel>>& effectModelList() const { return m_effectModelList; }
    /// The distinct buff text ids shown with the skill's description.
    std::vector<int> GetBuffIDList() const;
};

/// One buff, debuff, crowd control or shield.
class CombatBuffModel : public foundation::Bean {
public:
    using Category = BuffCategory;
    using Type = BuffType;
    int type_id = 0;
    int id = 0;
    std::string name;
    float effect_value = 0;
    int duration = 0;
    int removable = 0;
    BEAN_FIELDS(type_id, id, name, effect_value, duration, removable)

    BuffCategory buffCategory = BuffCategory::None;
    BuffType buffType = BuffType::None;
    CheckTurnType check_turn = CheckTurnType::None;
    foundation::StatType effStat = foundation::StatType::None;

    void setdata(const engine::Json& json) override;
    StatusType GetStatusType() const;
    std::string GetBuffStatusText() const;
    bool IsBuff() const { return buffCategory == BuffCategory::Buff; }
    bool IsDebuff() const { return buffCategory == BuffCategory::Debuff; }
    bool IsCC() const { return buffCategory == BuffCategory::CC; }
    bool IsShield() const { return buffCategory == BuffCategory::Shield; }
    void SetCustomBuffData(int id, int type, std::string name, BuffCategory category, BuffType buffType,
                           CheckTurnType turn, foundation::StatType stat, float value, int duration, int maxStack,
                           bool removable);
};

/// A target rule: which side, which units of it by position, kind or attribute, in what order, how many.
class CombatTargetModel : public foundation::Bean {
public:
    std::string key;
    int target_count = 0;
    BEAN_FIELDS(key, target_count)
    TargetGroup target_group = TargetGroup::None;
    TargetBase target_base = TargetBase::None;
    TargetCondition condition = TargetCondition::None;

    void setdata(const engine::Json& json) override;

    using UnitList = std::vector<engine::Ref<CombatUnit>>;
    UnitList GetTargetUnitList(CombatUnit& caster) const;
    static UnitList FilterByTargetBase(CombatUnit& caster, CombatUnit* mainTarget, TargetBase base,
                                       const UnitList& entry);
    UnitList FilterByTargetCondition(CombatUnit& caster, TargetCondition condition, const UnitList& entry) const;
    static bool CheckTargetBaseSatisfy(const CombatUnitInfo& info, TargetBase base);
    /// The same for a target kept by its member's name (a carrying effect's); a name of no member fits no unit.
    static bool CheckTargetBaseSatisfy(const CombatUnitInfo& info, std::string_view base);
    static UnitList GetCombatGroupEffectTargetList(class CombatGroup& group, TargetBase base);
};

/// An effect on a whole side for a battle: once at the start, or again every `interval` seconds.
class CombatGroupEffectModel : public foundation::Bean {
public:
    int id = 0;
    float interval = 0;
    std::string data;
    BEAN_FIELDS(id, interval, data)
    BaseGroup baseGroup = BaseGroup::None;
    TargetBase targetBase = TargetBase::None;
    std::vector<std::shared_ptr<CombatEffectData>> effectDataList;

    void setdata(const engine::Json& json) override;
    void SetTestData(BaseGroup group, TargetBase base, float interval, std::string data);
    const std::vector<std::shared_ptr<CombatEffectData>>& GetCombatEffectDataList() const { return effectDataList; }
};

}  // namespace features
