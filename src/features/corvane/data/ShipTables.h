#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "foundation/core/Bean.h"

namespace features {

using engine::Ref;
using foundation::Bean;

/// One ship of the fleet table: how it is acquired, its carrying effect (attack percent while owned) and when it is
/// released.
struct CorvaneModel : Bean {
    ENUM_NESTED(AcquireType, int, NONE = 0, CaptainLevel = 1, Store = 2, Event = 3)
    int id = 0;
    AcquireType acquireType = AcquireType::NONE;
    int acquire_value = 0;
    float stat_value = 0;
    bool is_active = false;
    int64_t active_time = 0;
    bool is_hide = false;
    BEAN_FIELDS(id, acquire_value, stat_value, is_active, active_time, is_hide)
    void setdata(const engine::Json& json) override;
    /// Released, and the server clock has passed its release time.
    bool isActive() const;
};

/// Constants of the ship tables that only the server acts on.
struct CorvaneConstModel : Bean {
    float research_division = 0, research_multiple = 0;
    int64_t steel_mill_time = 0;
    int familiar_fusion_count = 0;
    BEAN_FIELDS(research_division, research_multiple, steel_mill_time, familiar_fusion_count)
};

/// The player's fleet: the flown ship, the owned ones, and the laboratory and training research under way.
struct PlayerCorvane : Bean {
    static constexpr const char* KEY = "player_corvane";
    int corvane_id = 0;
    std::vector<int> have_corvane_id;
    int laboratory_id = 0;
    int64_t laboratory_level_up_at = 0;
    int training_id = 0;
    int64_t training_level_up_at = 0;
    /// Sum of the owned ships' carrying effects, in percent.
    float TotalEffectValue = 0;
    BEAN_FIELDS(corvane_id, laboratory_id, laboratory_level_up_at, training_id, training_level_up_at)
    void setdata(const engine::Json& json) override;

    bool IsLaboratoryLeveling() const { return laboratory_id != 0; }
    bool IsTrainingLeveling() const { return training_id != 0; }
    bool IsLaboratoryLevelingFinish() const;
    bool IsTrainingLevelingFinish() const;
    bool IsHaveCorvane(int id) const;
    /// Adds a won ship and its effect.
    void addCorvane(int id);
};

}  // namespace features
