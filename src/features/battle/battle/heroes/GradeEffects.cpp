#include "features/battle/battle/heroes/GradeEffects.h"

#include <typeinfo>

#include "features/heroes/data/HeroTables.h"

namespace features {

namespace {

/// A copy of an entry whose class is one of `T`, or none.
template <class... T>
std::shared_ptr<CombatEffectData> copyAsOneOf(const CombatEffectData& d) {
    std::shared_ptr<CombatEffectData> out;
    (void)((typeid(d) == typeid(T) && (out = std::make_shared<T>(static_cast<const T&>(d)))) || ...);
    return out;
}

/// A fresh copy of an entry the table read, with counts of its own. The table's entries are never fired, so a copy
/// is what parsing their text again would give, without the parse at every wave.
std::shared_ptr<CombatEffectData> copyOf(const CombatEffectData& d) {
    auto copy = copyAsOneOf<CombatEffectAura, CombatEffectToggleEffect, CombatEffectAtkAmp, CombatEffectDeferredDmg,
                            CombatEffectBdc, CombatEffectSkillEffect, CombatEffectPassiveStat, CombatEffectData>(d);
    return copy ? copy : d.Reparse();
}

}  // namespace

GradeEffects::Table GradeEffects::Of(const HeroGradeEffectModel& row) {
    // Fresh copies of the row's entries, read once when the table came.
    Table table;
    if (auto* dict = row.GetCombatEffectDataDict())
        for (auto& [type, list] : *dict) {
            std::vector<std::shared_ptr<CombatEffectData>> copies;
            for (auto& d : list) copies.push_back(copyOf(*d));
            table.emplace_back(type, std::move(copies));
        }
    return table;
}

std::shared_ptr<CombatEffectData> GradeEffects::Get(const HeroGradeEffectModel& row, CombatEffectType type,
                                                    size_t index) {
    auto* dict = row.GetCombatEffectDataDict();
    auto* list = dict ? dict->find(type) : nullptr;
    if (!list || index >= list->size()) return nullptr;
    return copyOf(*(*list)[index]);
}

}  // namespace features
