#include "features/battle/battle/field/CombatAura.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/field/CombatManager.h"
#include "features/battle/battle/stats/HeldFullHealth.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/BattleParse.h"
#include "features/battle/data/CombatEffectData.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Attribute;
using foundation::Role;

namespace {
int gAnswering = 0;
}  // namespace

int aurasAnswering() { return gAnswering; }

CombatAura::CombatAura(CombatUnit& owner, const CombatEffectAura& e) : auraOwner(&owner) {
    auto& d = e.dataDict;
    if (auto* v = d.find("StatType"))
        statType = engine::enumTryParse<foundation::StatType>(*v).value_or(
            static_cast<foundation::StatType>(battle_parse::tryInt(*v).value_or(0)));
    if (auto* v = d.find("Value")) statAmount = BBNumber(battle_parse::tryFloat(*v).value_or(0));
    if (auto* v = d.find("CondType"))
        checkCond =
            engine::enumTryParse<CondType>(*v).value_or(static_cast<CondType>(battle_parse::tryInt(*v).value_or(0)));
    if (auto* v = d.find("TargetKey")) targetKey = *v;
    if (auto* v = d.find("MaxStack")) maxStack = battle_parse::tryInt(*v).value_or(1);
    if (auto* v = d.find("CheckTrigger"))
        stackTrigger = engine::enumTryParse<CheckTrigger>(*v).value_or(
            static_cast<CheckTrigger>(battle_parse::tryInt(*v).value_or(0)));
    if (auto* v = d.find("StackType"))
        stackType =
            engine::enumTryParse<StackType>(*v).value_or(static_cast<StackType>(battle_parse::tryInt(*v).value_or(0)));
    if (auto* v = d.find("Prob")) prob = battle_parse::tryFloat(*v).value_or(1);
    if (auto* v = d.find("BuffHeroId")) buffHeroId = battle_parse::tryInt(*v).value_or(0);
    InitStack();
    InitTarget();
}

CombatAura::CombatAura(CombatUnit& owner, foundation::StatType stat, const BBNumber& amount, CondType cond, int max)
    : auraOwner(&owner), statType(stat), statAmount(amount), maxStack(max), checkCond(cond) {
    InitStack();
    InitTarget();
}

CombatAura::CombatAura(CombatUnit& familiar, const std::string& key, foundation::StatType stat, float amount,
                       int stacks)
    : auraTier(2),
      auraOwner(&familiar),
      statType(stat),
      statAmount(BBNumber(amount)),
      curStack(stacks),
      maxStack(stacks),
      targetKey(key) {
    InitTarget();
}

void CombatAura::InitStack() {
    curStack = maxStack == 1 ? 1 : 0;
    auto* group = auraOwner ? auraOwner->unit_group : nullptr;
    auto others = [&](auto pred) {
        int n = 0;
        if (!group) return 0;
        for (auto& u : group->GetAllUnitList())
            if (u.tryGet() != auraOwner && pred(u->info())) ++n;
        return n;
    };
    auto attr = [&](Attribute a) { return others([a](const CombatUnitInfo& i) { return i.m_unitAttribute == a; }); };
    auto role = [&](Role r) { return others([r](const CombatUnitInfo& i) { return i.m_unitRole == r; }); };
    bool counted = true;
    switch (stackType) {
        case StackType::AllyCount:
            curStack = others([](auto&) { return true; });
            break;
        case StackType::AllyWaterCount:
            curStack = attr(Attribute::Water);
            break;
        case StackType::AllyFireCount:
            curStack = attr(Attribute::Fire);
            break;
        case StackType::AllyWindCount:
            curStack = attr(Attribute::Wind);
            break;
        case StackType::AllyEarthCount:
            curStack = attr(Attribute::Earth);
            break;
        case StackType::AllySameAttributeCount:
            curStack = attr(auraOwner->info().m_unitAttribute);
            break;
        case StackType::AllyMeleeDealerCount:
            curStack = role(Role::MeleeDealer);
            break;
        case StackType::AllyRangeDealerCount:
            curStack = role(Role::RangeDealer);
            break;
        case StackType::AllyTankerCount:
            curStack = role(Role::Tanker);
            break;
        case StackType::AllySupporterCount:
            curStack = role(Role::Supporter);
            break;
        case StackType::GradeAwakenCount:
            curStack = auraOwner->info().m_unitGrade + auraOwner->info().m_awake;
            break;
        case StackType::AliciaCustom:
            curStack = others([](const CombatUnitInfo& i) {
                return i.m_unitRole == Role::Supporter || i.m_unitRole == Role::Tanker;
            });
            break;
        case StackType::AllyAttributeCount: {
            std::set<Attribute> seen;
            if (group)
                for (auto& u : group->GetAllUnitList()) seen.insert(u->info().m_unitAttribute);
            curStack = static_cast<int>(seen.size());
            break;
        }
        case StackType::HeroExists: {
            int n = 0;
            if (group)
                for (auto& u : group->GetAllUnitList())
                    if (u->info().m_unitModelId == buffHeroId) ++n;
            curStack = n;
            break;
        }
        default:
            counted = false;
    }
    (void)counted;
    if (maxStack != -1) curStack = std::min(curStack, maxStack);
}

void CombatAura::InitTarget() {
    targetList.clear();
    if (!auraOwner) return;
    for (auto& u : CombatManager::getSkillTargetList(*auraOwner, targetKey)) targetList.push_back(u);
}

void CombatAura::AddTarget(CombatUnit& u) { targetList.emplace_back(u.shared_from_this()); }

void CombatAura::AddAuraStack() {
    if ((curStack < maxStack || maxStack == -1) && foundation::ZUtil::isHit(prob)) ++curStack;
}

BBNumber CombatAura::GetAuraStat(CombatUnit& unit) {
    if (_evaluating) return BBNumber::Zero;
    if (std::none_of(targetList.begin(), targetList.end(), [&](auto& u) { return u.tryGet() == &unit; }))
        return BBNumber::Zero;
    _evaluating = true;
    ++gAnswering;
    struct Done {
        bool& flag;
        ~Done() {
            flag = false;
            --gAnswering;
        }
    } done{_evaluating};
    if (!CombatManager::CheckConditionSatisfy(unit, checkCond)) return BBNumber::Zero;
    auto cap = [&](int n) { return maxStack == -1 ? n : std::min(n, maxStack); };
    double stacks = curStack;
    switch (stackType) {
        case StackType::BuffDebuffCount:
            stacks = cap(unit.stat->GetBuffCount() + unit.stat->GetDebuffCount());
            break;
        case StackType::BuffCount:
            stacks = cap(unit.stat->GetBuffCount());
            break;
        case StackType::DebuffCount:
            stacks = cap(unit.stat->GetDebuffCount());
            break;
        case StackType::LostHpRatio_2:
            stacks = std::min((1 - unit.GetCurHpRatio()) * 50.0f, 50.0f);
            break;
        case StackType::LeftHpRatio_2:
            stacks = std::min(static_cast<int>(std::floor(unit.GetCurHpRatio() * 100)) / 2, 50);
            break;
        default:
            if (!engine::enumDefined<StackType>(static_cast<long long>(stackType))) return BBNumber::Zero;
    }
    return statAmount * BBNumber(stacks);
}

std::string CombatAura::GetAuraData() const {
    return engine::enumName(statType) + ", " + statAmount.ToString() + ", " + engine::enumName(checkCond) + ", " +
           targetKey + ", " + engine::enumName(stackTrigger) + ", " + engine::enumName(stackType);
}

}  // namespace features
