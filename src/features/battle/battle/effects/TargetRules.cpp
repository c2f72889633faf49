// How a target rule turns into a list of units.
#include <algorithm>

#include "engine/core/Random.h"
#include "features/battle/battle/field/CombatGroup.h"
#include "features/battle/battle/field/StageCell.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/data/BattleParse.h"
#include "features/battle/data/SkillTables.h"
#include "features/contents/starry_coast/data/RelicType.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Attribute;
using foundation::Log;
using foundation::Role;
using StatType = foundation::StatType;
using UnitList = CombatTargetModel::UnitList;

namespace {

/// Random orders use their own stream, so that they never shift the draws of crits and targets.
UnitList shuffled(UnitList list) {
    // Each unit gets one random key and the list is sorted by it, so the number of draws equals
    // the length of the list, even if the caller then keeps just a few units.
    auto& rnd = engine::Random::stream("battle_order");
    std::vector<std::pair<float, UnitRef>> keyed;
    for (auto& u : list) keyed.emplace_back(rnd.value(), u);
    stableSort(keyed, [](auto& a, auto& b) { return a.first < b.first; });
    UnitList out;
    for (auto& [k, u] : keyed) out.push_back(u);
    return out;
}

// Collects the units on the neighbouring cells in the order of m_nearCellList. A unit without a
// cell has no neighbours, so a null cell gives an empty list.
UnitList around(StageCell* cell) {
    UnitList out;
    if (!cell) return out;
    for (auto* n : cell->m_nearCellList)
        if (n && n->isValidCell()) out.push_back(n->unit);
    return out;
}

// Keeps the order of the list, which callers rely on when they cut it afterwards. The refs are
// dereferenced unchecked, so the list must hold no empty ones.
template <class Pred>
UnitList filter(const UnitList& list, Pred pred) {
    UnitList out;
    for (auto& u : list)
        if (pred(*u)) out.push_back(u);
    return out;
}

// Translates the rule to a relic type and compares it with the unit's. Other rules return false
// before the comparison, or they would match units whose type is NONE.
bool relicMatches(const CombatUnitInfo& info, TargetBase base) {
    RelicType want = RelicType::NONE;
    switch (base) {
        case TargetBase::RevealRelicType_Aquarius:
            want = RelicType::Aquarius;
            break;
        case TargetBase::RevealRelicType_Aries:
            want = RelicType::Aries;
            break;
        case TargetBase::RevealRelicType_Cancer:
            want = RelicType::Cancer;
            break;
        case TargetBase::RevealRelicType_Libra:
            want = RelicType::Libra;
            break;
        case TargetBase::RevealRelicType_Leo:
            want = RelicType::Leo;
            break;
        case TargetBase::RevealRelicType_Gemini:
            want = RelicType::Gemini;
            break;
        default:
            return false;
    }
    return info.m_relicType == static_cast<int>(want);
}

}  // namespace

// A name that can't be parsed becomes None and matches nobody, instead of falling back to a wider
// rule.
bool CombatTargetModel::CheckTargetBaseSatisfy(const CombatUnitInfo& info, std::string_view base) {
    auto target = engine::enumParse(base, TargetBase::None);
    return target != TargetBase::None && CheckTargetBaseSatisfy(info, target);
}

// Answers the rules that can be judged from a unit's own record. Rules that depend on the caster,
// the main target or their cells end in the default and match nobody here; FilterByTargetBase
// handles those itself.
bool CombatTargetModel::CheckTargetBaseSatisfy(const CombatUnitInfo& i, TargetBase base) {
    switch (base) {
        case TargetBase::All:
            return true;
        case TargetBase::Melee:
            return i.isMeleeUnit();
        case TargetBase::Range:
            return i.isRangeUnit();
        case TargetBase::FireAttribute:
            return i.m_unitAttribute == Attribute::Fire;
        case TargetBase::WindAttribute:
            return i.m_unitAttribute == Attribute::Wind;
        case TargetBase::WaterAttribute:
            return i.m_unitAttribute == Attribute::Water;
        case TargetBase::EarthAttribute:
            return i.m_unitAttribute == Attribute::Earth;
        case TargetBase::RoleMD:
            return i.m_unitRole == Role::MeleeDealer;
        case TargetBase::RoleRD:
            return i.m_unitRole == Role::RangeDealer;
        case TargetBase::RoleTK:
            return i.m_unitRole == Role::Tanker;
        case TargetBase::RoleSPT:
            return i.m_unitRole == Role::Supporter;
        case TargetBase::Captain:
            return i.isCaptain();
        case TargetBase::RevealRelicType_Aquarius:
        case TargetBase::RevealRelicType_Aries:
        case TargetBase::RevealRelicType_Cancer:
        case TargetBase::RevealRelicType_Libra:
        case TargetBase::RevealRelicType_Leo:
        case TargetBase::RevealRelicType_Gemini:
            return relicMatches(i, base);
        default:
            return false;
    }
}

// Relies on the order of the enum: values before Melee select nobody, and those from Melee on are
// tested against each unit's record. All is answered first, so its own place in the enum doesn't
// matter. A new rule about the unit's record belongs after Melee.
UnitList CombatTargetModel::GetCombatGroupEffectTargetList(CombatGroup& group, TargetBase base) {
    if (base == TargetBase::All) return group.GetAllUnitList();
    if (base < TargetBase::Melee) return {};
    return filter(group.GetAllUnitList(), [&](CombatUnit& u) { return CheckTargetBaseSatisfy(u.info(), base); });
}

// Applies the first half of a target rule. The caster, target and neighbour rules build their list
// from cells and units and don't look at entry, so what they return need not belong to the side
// entry came from: Caster gives the caster even when the rule's group is the enemy. The remaining
// rules narrow entry and keep its order.
UnitList CombatTargetModel::FilterByTargetBase(CombatUnit& caster, CombatUnit* main, TargetBase base,
                                               const UnitList& entry) {
    UnitRef mainRef = main ? UnitRef(main->shared_from_this()) : UnitRef();
    auto self = UnitRef(caster.shared_from_this());
    switch (base) {
        case TargetBase::All:
            return entry;
        case TargetBase::Caster:
            return {self};
        case TargetBase::CasterAround:
            return around(caster.unit_cell);
        case TargetBase::CasterAndAround: {
            UnitList out{self};
            for (auto& u : around(caster.unit_cell)) out.push_back(u);
            return out;
        }
        case TargetBase::Target:
            // The main target may have died since it was chosen, so it is checked here before it
            // is returned.
            if (main && main->IsAlive()) return {mainRef};
            return {};
        case TargetBase::TargetAround:
            return main ? around(main->unit_cell) : UnitList{};
        case TargetBase::TargetAndAround: {
            // Without a cell even a living main target gives an empty list. A dead one that still
            // has its cell is left out itself, but its neighbours are returned.
            if (!main || !main->unit_cell) return {};
            UnitList out;
            if (main->IsAlive()) out.push_back(mainRef);
            for (auto& u : around(main->unit_cell)) out.push_back(u);
            return out;
        }
        case TargetBase::Captain:
            return filter(entry, [](CombatUnit& u) { return u.info().isCaptain(); });
        case TargetBase::None:
            return {};
        default:
            return filter(entry, [&](CombatUnit& u) { return CheckTargetBaseSatisfy(u.info(), base); });
    }
}

// Applies the second half of the rule: it orders or narrows the list and, for many conditions,
// cuts it to target_count. The plain conditions, ExceptCaster and the role conditions return their
// whole result and don't use the count.
UnitList CombatTargetModel::FilterByTargetCondition(CombatUnit& caster, TargetCondition cond,
                                                    const UnitList& entryIn) const {
    int len = static_cast<int>(entryIn.size());
    // A negative or too large count means the whole list. With five units, a count of 3 gives 3, 9
    // gives 5, -1 gives 5 and 0 gives none.
    int n = (target_count >= 0 && target_count < len) ? target_count : len;
    // Cuts from the end, so the order made before the call decides who stays.
    auto first = [&](UnitList l) {
        if (static_cast<int>(l.size()) > n) l.resize(n);
        return l;
    };
    // Puts the highest stat first. Each stat is read once before the sort, so the comparisons work
    // on fixed values; equal stats keep the order of the entry list.
    auto byStat = [&](StatType s) {
        UnitList l = entryIn;
        std::vector<std::pair<BBNumber, UnitRef>> keyed;
        for (auto& u : l) keyed.emplace_back(u->GetStat(s), u);
        stableSort(keyed, [](auto& a, auto& b) { return a.first > b.first; });
        UnitList out;
        for (auto& [k, u] : keyed) out.push_back(u);
        return first(out);
    };
    // Shuffles after filtering and before cutting, so a count of 2 among four matching units gives
    // a random two of them.
    auto attr = [&](Attribute a) {
        return first(shuffled(filter(entryIn, [a](CombatUnit& u) { return u.info().m_unitAttribute == a; })));
    };
    auto role = [&](Role r) { return filter(entryIn, [r](CombatUnit& u) { return u.info().m_unitRole == r; }); };
    switch (cond) {
        case TargetCondition::None:
        case TargetCondition::NoCond:
            return entryIn;
        case TargetCondition::Random:
            return first(shuffled(entryIn));
        // Goes by the share of health left, not the amount: 300 of 1000 (0.3) comes before 200 of
        // 400 (0.5).
        case TargetCondition::MinHpRatio: {
            std::vector<std::pair<float, UnitRef>> keyed;
            for (auto& u : entryIn) keyed.emplace_back(u->GetCurHpRatio(), u);
            stableSort(keyed, [](auto& a, auto& b) { return a.first < b.first; });
            UnitList out;
            for (auto& [k, u] : keyed) out.push_back(u);
            return first(out);
        }
        // Puts the wanted kind in front and fills up with the rest, each part in its own random
        // order. With two ranged units, three others and a count of 3, RangeFirst gives both
        // ranged units and one random other.
        case TargetCondition::RangeFirst:
        case TargetCondition::MeleeFirst: {
            bool wantRange = cond == TargetCondition::RangeFirst;
            auto front = shuffled(filter(
                entryIn, [&](CombatUnit& u) { return wantRange ? u.info().isRangeUnit() : u.info().isMeleeUnit(); }));
            // This is the negation of the first test, not a test for the opposite kind, so a unit
            // that is neither ranged nor melee still lands in the second part.
            auto back = shuffled(filter(entryIn, [&](CombatUnit& u) {
                return !(wantRange ? u.info().isRangeUnit() : u.info().isMeleeUnit());
            }));
            front.insert(front.end(), back.begin(), back.end());
            return first(front);
        }
        // Compares by address, so another unit with the same record stays in the list.
        case TargetCondition::ExceptCaster: {
            UnitList l = entryIn;
            auto it = std::find_if(l.begin(), l.end(), [&](auto& u) { return u.tryGet() == &caster; });
            if (it != l.end()) l.erase(it);
            return l;
        }
        // Units that are not in a CC state are dropped, not placed behind the others, so the
        // result may be shorter than the count or empty.
        case TargetCondition::CcStateFirst:
            return first(shuffled(filter(entryIn, [](CombatUnit& u) { return u.IsCcState(); })));
        case TargetCondition::AttributeFire:
            return attr(Attribute::Fire);
        case TargetCondition::AttributeWind:
            return attr(Attribute::Wind);
        case TargetCondition::AttributeWater:
            return attr(Attribute::Water);
        case TargetCondition::AttributeEarth:
            return attr(Attribute::Earth);
        case TargetCondition::CasterSameAttribute:
            return attr(caster.info().m_unitAttribute);
        case TargetCondition::BestAtk:
            return byStat(StatType::Atk);
        case TargetCondition::BestDef:
            return byStat(StatType::Def);
        case TargetCondition::BestAtkSpd:
            return byStat(StatType::AtkSpd);
        case TargetCondition::BestMaxHp:
            return byStat(StatType::MaxHp);
        case TargetCondition::RoleMDOnly:
            return role(Role::MeleeDealer);
        case TargetCondition::RoleRDOnly:
            return role(Role::RangeDealer);
        case TargetCondition::RoleTKOnly:
            return role(Role::Tanker);
        case TargetCondition::RoleSPTOnly:
            return role(Role::Supporter);
        default:
            return {};
    }
}

// Resolves a rule in three steps: pick the side, apply the base, apply the condition. The order
// matters, because the condition's count must cut a list that already holds nothing but units the
// base allows.
UnitList CombatTargetModel::GetTargetUnitList(CombatUnit& caster) const {
    if (target_group == TargetGroup::None) {
        Log::i("INVALID TARGET GROUP DATA. RETURN EMPTY TARGET");
        return {};
    }
    CombatGroup* group = caster.unit_group;
    // Any group other than Ally means the opposing side as seen from the caster, so the same rule
    // works for both sides. A caster without a group, or a group without an opponent, ends in an
    // empty list.
    if (group && target_group != TargetGroup::Ally) group = group->oppoGroup;
    if (!group) return {};
    CombatUnit* main = caster.GetTargetUnit();
    auto entry = group->GetAliveUnitList();
    auto based = FilterByTargetBase(caster, main, target_base, entry);
    auto list = FilterByTargetCondition(caster, condition, based);
    // A melee or ranged rule against the enemy falls back on the caster's current target when
    // nobody fits. Against a side with just melee units left, a skill aimed at ranged ones still
    // hits the living main target.
    if (list.empty() && target_group == TargetGroup::Enemy &&
        (target_base == TargetBase::Melee || target_base == TargetBase::Range) && main && main->IsAlive())
        list.push_back(UnitRef(main->shared_from_this()));
    return list;
}

}  // namespace features
