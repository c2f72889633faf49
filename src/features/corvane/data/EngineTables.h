#pragma once
#include "engine/core/Ref.h"
#include "foundation/core/Bean.h"

namespace features {

using engine::Ref;
using foundation::Bean;

/// The engine's constants; the client acts only on the production period.
struct EngineConstModel : Bean {
    int get_mana_time = 0, metal_charge_max_count = 0, metal_charge_tick = 0, mana_twice_multiple = 0,
        mana_twice_count = 0, mana_twice_free_count = 0, mana_twice_time = 0;
    BEAN_FIELDS(get_mana_time, metal_charge_max_count, metal_charge_tick, mana_twice_multiple, mana_twice_count,
                mana_twice_free_count, mana_twice_time)
};

/// One engine grade and the number of reinforce steps before its upgrade.
struct EngineModel : Bean {
    int grade = 0, reinforce_count = 0;
    BEAN_FIELDS(grade, reinforce_count)
};

/// The player's engine: its grade and the reinforce steps taken in it. `TotalReinforce` counts every step since
/// the first grade, which is also the number of the next one.
struct PlayerEngine : Bean {
    static constexpr const char* KEY = "player_engine";
    int reinforce = 0, grade = 0;
    int TotalReinforce = 0;
    Ref<EngineModel> Model;
    BEAN_FIELDS(reinforce, grade)
    void setdata(const engine::Json& json) override;
    /// The next step is the upgrade to the next grade: the grade's reinforce steps are all taken.
    bool upgradeNext() const { return Model && reinforce == Model->reinforce_count; }
};

}  // namespace features
