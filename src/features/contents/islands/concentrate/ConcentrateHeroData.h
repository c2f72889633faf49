#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/contents/islands/data/ConcentrateTables.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"

namespace features {

using engine::Ref;
using foundation::Bean;

/// The server's record of the values that open a hero's stages, kept so that a value the client cannot see still
/// counts.
struct IslandsConcentrateUnlockSnapshot : Bean {
    int grade = 0, reveal_level = 0, equip_count = 0, next_stage_id = 0;
    BEAN_FIELDS(grade, reveal_level, equip_count, next_stage_id)
    bool can_open_next = false;
    void setdata(const engine::Json& json) override;
};

/// One star of a hero's mark.
struct IslandsConcentrateStarProgress : Bean {
    int star_id = 0, star_index = 0, belong_stage_id = 0, level = 0, max_level = 0;
    BEAN_FIELDS(star_id, star_index, belong_stage_id, level, max_level)
    bool IsMax() const { return max_level >= 1 && level >= max_level; }
};

/// One hero's mark as the server last described it.
struct IslandsConcentrateHeroData : Bean {
    int hero_id = 0, concentrate_type_id = 0, concentrate_stage_id = 0, opened_stage = 0;
    BEAN_FIELDS(hero_id, concentrate_type_id, concentrate_stage_id, opened_stage)
    bool has_unlock_snapshot = false;
    Ref<IslandsConcentrateUnlockSnapshot> unlock_snapshot = engine::makeRef<IslandsConcentrateUnlockSnapshot>();
    std::vector<Ref<IslandsConcentrateStarProgress>> star_progress;
    void setdata(const engine::Json& json) override;
    int GetStarLevel(int starId) const;
};

/// The short form of one hero's mark, for the swap picker.
struct IslandsConcentrateSummary : Bean {
    int hero_id = 0, opened_stage = 0, concentrate_type_id = 0, concentrate_stage_id = 0;
    BEAN_FIELDS(hero_id, opened_stage, concentrate_type_id, concentrate_stage_id)
};

/// One hero's collection card: the levels it holds, the levels it may claim now and what they give.
struct IslandsConcentrateCollectCard : Bean {
    int hero_id = 0, concentrate_type_id = 0, max_level = 0, level = 0, available_level = 0;
    bool max = false, can_collect = false;
    BEAN_FIELDS(hero_id, concentrate_type_id, max_level, level, available_level, max, can_collect)
    BBNumber hero_atk_bonus;
    float next_atk_value = 0;
    void setdata(const engine::Json& json) override;
    int CollectableCount() const { return std::max(0, available_level - level); }
};

/// The server's progress row of one card.
struct PlayerIslandsConcentrateCollect : Bean {
    int player_id = 0, hero_id = 0, level = 0, available_level = 0;
    int64_t update_at = 0;
    BEAN_FIELDS(player_id, hero_id, level, available_level, update_at)
};

/// The reply of a claim: the progress row, the card as it now stands and the collection's new bonus.
struct IslandsConcentrateCollectClaimResult : Bean {
    Ref<PlayerIslandsConcentrateCollect> progress;
    Ref<IslandsConcentrateCollectCard> collectCard;
    Ref<PlayerIslandsConcentrateCollectAtk> collectAtk;
    bool hasHeroList = false, hasPlayerCaptain = false;
    void setdata(const engine::Json& json) override;
};

}  // namespace features
