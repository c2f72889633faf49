#pragma once
#include <cstdint>
#include <string>

#include "features/missions/data/MissionTables.h"

namespace features {

ENUM(ContentsPassType, int, NONE = 0, StoryPass = 1, TowerPass = 2, RaidPass = 3, RelicPass = 4)
ENUM(SeasonPassType, int, NONE = 0, SeasonPass = 1, RaidPass = 2, SeasonalEventPass = 3, DungeonEventPass = 4,
     AbyssPass = 5)

/// A contents pass: which objective counts its progress.
struct PassContentsModel : Bean {
    using ContentsPassType = ::features::ContentsPassType;
    /// The raid pass counts the player's raid points, not an objective.
    static constexpr int PASS_RAID = 3;
    int id = 0;
    MissionObjective objective = MissionObjective::NONE;
    BEAN_FIELDS(id)
    void setdata(const engine::Json& json) override;
};

/// One level of a contents pass: the count it needs and the rewards of its two tracks.
struct PassContentsLevelModel : Bean {
    int pass_id = 0, level = 0, condition_value = 0, base_reward_id = 0, base_reward_value = 0, gold_reward_id = 0,
        gold_reward_value = 0;
    foundation::ResultItem::Target base_reward_type = foundation::ResultItem::Target::None;
    foundation::ResultItem::Target gold_reward_type = foundation::ResultItem::Target::None;
    BEAN_FIELDS(pass_id, level, condition_value, base_reward_id, base_reward_value, gold_reward_id, gold_reward_value,
                base_reward_type, gold_reward_type)
};

/// A season pass for one season or event: score per level, its banner, the shop chain offered with its gold track.
struct PassSeasonModel : Bean {
    int id = 0, content_id = 0, mail_id = 0, level_score = 0;
    std::string banner_url;
    int pass_chain_id = 0;
    BEAN_FIELDS(id, content_id, mail_id, level_score, banner_url, pass_chain_id)
    std::string getImgUrl() const;
};

/// One level of a season pass.
struct PassSeasonLevelModel : Bean {
    int pass_id = 0, content_id = 0, level = 0, base_reward_id = 0, base_reward_value = 0, gold_reward_id = 0,
        gold_reward_value = 0;
    /// The two tracks' reward kinds, read from "base_reward_type" and "gold_reward_type".
    foundation::ResultItem::Target baseRewardType = foundation::ResultItem::Target::None;
    foundation::ResultItem::Target goldRewardType = foundation::ResultItem::Target::None;
    BEAN_FIELDS(pass_id, content_id, level, base_reward_id, base_reward_value, gold_reward_id, gold_reward_value)
    void setdata(const engine::Json& json) override;
    /// The score this level is reached at.
    int64_t NeedScore() const;
};

/// The score a mission gives a season's pass.
struct PassSeasonMissionModel : Bean {
    int pass_season_id = 0, mission_id = 0, score = 0;
    BEAN_FIELDS(pass_season_id, mission_id, score)
};

/// The player's contents pass: the highest level claimed on each track, and whether the gold track is owned.
struct PlayerPassContents : Bean {
    static constexpr const char* KEY = "player_pass_contents";
    int pass_id = 0, base_level = 0, gold_level = 0;
    bool is_gold = false;
    BEAN_FIELDS(pass_id, base_level, gold_level, is_gold)
    Ref<PlayerMissionCount> CountData() const;
    int64_t Count() const;
    bool Reached(const PassContentsLevelModel& row) const { return Count() >= row.condition_value; }
    bool CanGetReward() const;
};

/// The player's season pass in one event; `event_id` 0 means it belongs to no running event and claims nothing.
struct PlayerPassSeason : Bean {
    using SeasonPassType = ::features::SeasonPassType;
    static constexpr const char* KEY = "player_pass_season";
    int pass_id = 0, content_id = 0, score = 0, base_level = 0, gold_level = 0;
    bool is_gold = false;
    int event_id = 0;
    BEAN_FIELDS(pass_id, content_id, score, base_level, gold_level, is_gold, event_id)
    Ref<PassSeasonModel> SeasonModel() const;
    int Level() const;
    bool Reached(const PassSeasonLevelModel& row) const { return score >= row.NeedScore(); }
    bool CanGetReward() const;
};

}  // namespace features
