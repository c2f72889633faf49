#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "features/battle/data/BattleEnums.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace features {

class CombatUnit;
class CombatEffectAura;

/// A stat bonus per stack that an owner spreads over a fixed set of units; the group keeps it per stat.
class CombatAura {
public:
    using StackType = AuraStackType;
    int auraTier = 1;
    CombatUnit* auraOwner = nullptr;
    foundation::StatType statType = foundation::StatType::None;
    BBNumber statAmount = BBNumber::Zero;
    StackType stackType = StackType::Stack;
    int curStack = 1;
    int maxStack = 1;
    std::vector<engine::Ref<CombatUnit>> targetList;
    CondType checkCond = CondType::NoCond;
    std::string targetKey = "CasterSelf";
    CheckTrigger stackTrigger = CheckTrigger::None;
    float prob = 1;
    int buffHeroId = 0;

    CombatAura(CombatUnit& owner, const CombatEffectAura& effect);
    /// From plain keys, or from their text form "StatType:Atk Value:0.5 ...": neither reads "Prob" or "BuffHeroId".
    CombatAura(CombatUnit& owner, const std::map<std::string, std::string>& keys);
    CombatAura(CombatUnit& owner, const std::string& text);
    CombatAura(CombatUnit& owner, foundation::StatType stat, const BBNumber& amount, CondType cond, int maxStack);
    /// A familiar's aura: a fixed number of stacks.
    CombatAura(CombatUnit& familiar, const std::string& targetKey, foundation::StatType stat, float amount, int stacks);

    void InitStack();
    void InitTarget();
    void AddTarget(CombatUnit& u);
    void AddAuraStack();
    void RemoveAuraStack() {
        if (curStack > 0) --curStack;
    }
    /// The bonus for one receiver. An aura whose condition or stack count reads the very stat it raises counts as
    /// nothing while it is being evaluated, instead of asking itself for ever.
    BBNumber GetAuraStat(CombatUnit& unit);
    std::string GetAuraData() const;

private:
    void readKeys(const std::function<const std::string*(const char*)>& find, bool withProbAndHero, bool exactNames);
    bool _evaluating = false;
};

}  // namespace features
