#include "features/battle/battle/heroes/GradeEffects.h"

#include <algorithm>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/heroes/data/HeroTables.h"

namespace features {

GradeEffects::Table GradeEffects::Of(const HeroGradeEffectModel& row) {
    Table table;
    const std::string& text = row.GetCombatEffectText(CombatMain::IsIslandsMode());
    if (text.empty()) return table;
    for (auto& d : CombatEffectData::MakeCombatEffectData(text)) {
        auto it = std::find_if(table.begin(), table.end(), [&](auto& e) { return e.first == d->dataType; });
        if (it == table.end())
            table.emplace_back(d->dataType, std::vector<std::shared_ptr<CombatEffectData>>{d});
        else
            it->second.push_back(d);
    }
    return table;
}

std::shared_ptr<CombatEffectData> GradeEffects::Get(const HeroGradeEffectModel& row, CombatEffectType type,
                                                    size_t index) {
    for (auto& [t, list] : Of(row))
        if (t == type) return index < list.size() ? list[index] : nullptr;
    return nullptr;
}

}  // namespace features
