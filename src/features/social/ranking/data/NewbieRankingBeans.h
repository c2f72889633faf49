#pragma once
#include <cstdint>

#include "engine/core/Enum.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

ENUM(NewbieRankingType, int, Stage = 0, Hero = 1, None = 2)

/// The player's state in the newcomers' ranking.
class PlayerNewbie : public foundation::Bean {
public:
    int player_id = 0;
    int64_t start_ranking_at = 0;
    int64_t end_ranking_at = 0;
    int is_start = 0;  // 0 until the player starts the window
    int is_end = 0;    // 1 once the window is ended
    int cur_stage_rank = 0;
    int cur_hero_rank = 0;
    int64_t stage_ranking_reward_at = 0;
    int64_t hero_ranking_reward_at = 0;
    bool available_receive_reward = false;
    BEAN_FIELDS(player_id, start_ranking_at, end_ranking_at, is_start, is_end, cur_stage_rank, cur_hero_rank,
                stage_ranking_reward_at, hero_ranking_reward_at, available_receive_reward)
};

/// The reward of one rank range of a newcomers' ranking; `max_rank` is the better end of the range.
class NewbieRankingRewardModel : public foundation::Bean {
public:
    using Target = foundation::ResultItemTarget;
    int id = 0;
    int max_rank = 0;
    int min_rank = 0;
    int reward_amount_1 = 0, reward_amount_2 = 0, reward_amount_3 = 0;
    NewbieRankingType type = NewbieRankingType::None;
    Target reward_target_1 = Target::Cash, reward_target_2 = Target::Essence, reward_target_3 = Target::GachaTicket;
    BEAN_FIELDS(id, max_rank, min_rank, reward_amount_1, reward_amount_2, reward_amount_3, type, reward_target_1,
                reward_target_2, reward_target_3)
    NewbieRankingType rankingType() const { return type; }
};

}  // namespace features
