#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "features/battle/data/CombatEffectData.h"

namespace features {

struct HeroGradeEffectModel;

/// The descriptions of one grade effect row grouped by kind: kinds in the order each first appears, each kind's
/// descriptions in text order. Each call gives fresh copies, so every unit fires its own with their own counts.
class GradeEffects {
public:
    using Table = std::vector<std::pair<CombatEffectType, std::vector<std::shared_ptr<CombatEffectData>>>>;
    /// The islands text in an islands battle when the row has one, else the plain text; empty without either.
    static Table Of(const HeroGradeEffectModel& row);
    /// One description by kind and position, or none.
    static std::shared_ptr<CombatEffectData> Get(const HeroGradeEffectModel& row, CombatEffectType type, size_t index);
};

}  // namespace features
