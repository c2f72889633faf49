/*
 * Builds stat auras for a unit and answers how much bonus an aura gives one receiver. The
 * constructors fill the fields, most of them through readKeys, then InitStack fixes the starting
 * stacks and InitTarget the receivers. Both take a snapshot, so units that join the group later
 * are neither counted nor served unless these run again or AddTarget is called. GetAuraStat then
 * multiplies the amount by the stored stacks, or by a count read live from the receiver for the
 * buff, debuff and health stack types. A file-wide counter tells how many auras are answering at
 * that moment.
 */
#include "features/battle/battle/field/CombatAura.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>

#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/field/CombatManager.h"
#include "features/battle/battle/stats/HeldFullHealth.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/BattleParse.h"
#include "features/battle/data/CombatEffectData.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Attribute;
using foundation::Role;

namespace {
// A count rather than a flag, because an aura that is answering may ask for a stat that makes
// another aura answer inside it.
int gAnswering = 0;
}  // namespace

int aurasAnswering() { return gAnswering; }

namespace {

/// An enumeration member by its name, or, where numbers are allowed, by its number.
template <class E>
std::optional<E> auraMember(const std::string& v, bool byNumber) {
    if (auto named = engine::enumTryParse<E>(v)) return named;
    if (!byNumber) return std::nullopt;
    // Text that is no number either becomes member 0, so with byNumber set the result is never
    // empty. The number is not checked against the enumeration; GetAuraStat turns away an
    // undefined stackType later.
    return static_cast<E>(battle_parse::tryInt(v).value_or(0));
}

}  // namespace

// A key that is absent leaves the field's default alone. A numeric key that is present but
// unreadable is different: it sets the fallback written on its line, for example 0 for Value and 1
// for MaxStack.
void CombatAura::readKeys(const std::function<const std::string*(const char*)>& find, bool withProbAndHero,
                          bool exactNames) {
    auto member = [&]<class E>(const char* key, E& field) {
        auto* v = find(key);
        if (!v) return;
        // The warning can only come up with exactNames, since otherwise auraMember falls back to a
        // number.
        if (auto m = auraMember<E>(*v, !exactNames))
            field = *m;
        else
            foundation::Log::w(std::string("[CombatAura] ") + key + " " + *v + " is no member; its default stays");
    };
    member("StatType", statType);
    if (auto* v = find("Value")) statAmount = BBNumber(battle_parse::tryFloat(*v).value_or(0));
    member("CondType", checkCond);
    if (auto* v = find("TargetKey")) targetKey = *v;
    if (auto* v = find("MaxStack")) maxStack = battle_parse::tryInt(*v).value_or(1);
    member("CheckTrigger", stackTrigger);
    member("StackType", stackType);
    if (!withProbAndHero) return;
    if (auto* v = find("Prob")) prob = battle_parse::tryFloat(*v).value_or(1);
    if (auto* v = find("BuffHeroId")) buffHeroId = battle_parse::tryInt(*v).value_or(0);
}

CombatAura::CombatAura(CombatUnit& owner, const CombatEffectAura& e) : auraOwner(&owner) {
    readKeys([&](const char* k) { return e.dataDict.find(k); }, true, false);
    // The keys must be read first: InitStack needs stackType, maxStack and buffHeroId, and
    // InitTarget needs targetKey.
    InitStack();
    InitTarget();
}

CombatAura::CombatAura(CombatUnit& owner, const std::map<std::string, std::string>& keys) : auraOwner(&owner) {
    readKeys(
        [&](const char* k) -> const std::string* {
            auto it = keys.find(k);
            return it == keys.end() ? nullptr : &it->second;
        },
        false, false);
    InitStack();
    InitTarget();
}

CombatAura::CombatAura(CombatUnit& owner, const std::string& text) : auraOwner(&owner) {
    // Items "Key:Value" between single blanks; the member names must be written out in full.
    std::map<std::string, std::string> keys;
    for (auto& item : battle_parse::split(text, ' ')) {
        auto colon = item.find(':');
        if (colon == std::string::npos) continue;
        // The item is cut at its first colon, so a value may hold further colons. When a key is
        // repeated, the last one counts.
        keys[item.substr(0, colon)] = item.substr(colon + 1);
    }
    readKeys(
        [&](const char* k) -> const std::string* {
            auto it = keys.find(k);
            return it == keys.end() ? nullptr : &it->second;
        },
        false, true);
    InitStack();
    InitTarget();
}

CombatAura::CombatAura(CombatUnit& owner, foundation::StatType stat, const BBNumber& amount, CondType cond, int max)
    : auraOwner(&owner), statType(stat), statAmount(amount), maxStack(max), checkCond(cond) {
    // stackType and targetKey keep their defaults here, so a max of 1 starts with one stack, while
    // a max of 5 starts with none and has to earn them through AddAuraStack.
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
    // InitStack is left out on purpose: with stacks at 3 it would see a maxStack other than 1 and
    // set curStack back to 0.
    InitTarget();
}

void CombatAura::InitStack() {
    // This start value survives only for stack types without a case below. An aura limited to one
    // stack is on from the beginning; others begin empty.
    curStack = maxStack == 1 ? 1 : 0;
    auto* group = auraOwner ? auraOwner->unit_group : nullptr;
    auto others = [&](auto pred) {
        int n = 0;
        if (!group) return 0;
        // The owner is left out, and fallen units count like living ones. An owner without a group
        // gets 0.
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
            // Unlike the counts made through others, this one includes the owner: a group of Fire,
            // Fire and Water gives 2.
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
    // A maxStack of -1 means no limit. With four other allies and a maxStack of 3, AllyCount ends
    // at 3.
    if (maxStack != -1) curStack = std::min(curStack, maxStack);
}

void CombatAura::InitTarget() {
    targetList.clear();
    if (!auraOwner) return;
    for (auto& u : CombatManager::getSkillTargetList(*auraOwner, targetKey)) targetList.push_back(u);
}

// The unit must already be owned by a shared pointer, or shared_from_this throws. Adding a unit
// twice does not double its bonus, as GetAuraStat only asks whether the unit is in the list.
void CombatAura::AddTarget(CombatUnit& u) { targetList.emplace_back(u.shared_from_this()); }

void CombatAura::AddAuraStack() {
    // The limit is tested first, so a full aura makes no chance test.
    if ((curStack < maxStack || maxStack == -1) && foundation::ZUtil::isHit(prob)) ++curStack;
}

BBNumber CombatAura::GetAuraStat(CombatUnit& unit) {
    if (_evaluating) return BBNumber::Zero;
    // Tested before the aura is marked as answering, so a unit outside the target list costs
    // nothing more than this search.
    if (std::none_of(targetList.begin(), targetList.end(), [&](auto& u) { return u.tryGet() == &unit; }))
        return BBNumber::Zero;
    _evaluating = true;
    ++gAnswering;
    // Undoes the flag and the counter on each way out below. Without it, the early return for a
    // failed condition would leave _evaluating set and the aura would give zero from then on.
    struct Done {
        bool& flag;
        ~Done() {
            flag = false;
            --gAnswering;
        }
    } done{_evaluating};
    // The condition is checked on the receiver, not on the aura's owner, so one aura can help some
    // of its targets and not others at the same moment.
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
            // One stack per 2% of health lost, fractions kept and maxStack ignored: at a ratio of
            // 0.25 this is 0.75 * 50 = 37.5 stacks.
            stacks = std::min((1 - unit.GetCurHpRatio()) * 50.0f, 50.0f);
            break;
        case StackType::LeftHpRatio_2:
            // One stack per 2% of health left, but in whole stacks: a ratio of 0.75 gives 75 / 2 =
            // 37. maxStack plays no part here either.
            stacks = std::min(static_cast<int>(std::floor(unit.GetCurHpRatio() * 100)) / 2, 50);
            break;
        default:
            // The remaining defined types use curStack as InitStack, AddAuraStack and
            // RemoveAuraStack left it. A number that names no member gives no bonus.
            if (!engine::enumDefined<StackType>(static_cast<long long>(stackType))) return BBNumber::Zero;
    }
    return statAmount * BBNumber(stacks);
}

std::string CombatAura::GetAuraData() const {
    return engine::enumName(statType) + ", " + statAmount.ToString() + ", " + engine::enumName(checkCond) + ", " +
           targetKey + ", " + engine::enumName(stackTrigger) + ", " + engine::enumName(stackType);
}

}  // namespace features
