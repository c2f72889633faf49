#include "features/battle/battle/heroes/GradeEffects.h"

#include "features/heroes/data/HeroTables.h"

namespace features {

GradeEffects::Table GradeEffects::Of(const HeroGradeEffectModel& row) {
    // Fresh copies of the row's entries, read once when the table came.
    Table table;
    if (auto* dict = row.GetCombatEffectDataDict())
        for (auto& [type, list] : *dict) {
            std::vector<std::shared_ptr<CombatEffectData>> copies;
            for (auto& d : list) copies.push_back(d->Reparse());
            table.emplace_back(type, std::move(copies));
        }
    return table;
}

std::shared_ptr<CombatEffectData> GradeEffects::Get(const HeroGradeEffectModel& row, CombatEffectType type,
                                                    size_t index) {
    auto* dict = row.GetCombatEffectDataDict();
    auto* list = dict ? dict->find(type) : nullptr;
    if (!list || index >= list->size()) return nullptr;
    return (*list)[index]->Reparse();
}

}  // namespace features
