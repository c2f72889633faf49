#pragma once
#include <cstdint>
#include <string>

#include "features/events/framework/data/GameEvent.h"
#include "features/missions/data/MissionTables.h"

namespace features {

/// A seven-day mission event: which texts it shows.
struct PeriodMissionModel : Bean {
    int id = 0;
    int end_day = 0;
    int period_day = 0;
    std::string title_locale_key;
    std::string desc_locale_key;
    std::string icon_file_name;
    int64_t end_at = 0;
    BEAN_FIELDS(id, end_day, period_day, title_locale_key, desc_locale_key, icon_file_name, end_at)
};

/// One mission of one day of a period mission; its claim adds `reward_score` to the score track.
struct PeriodMissionDetailModel : Bean {
    int period_mission_id = 0;
    int day = 0;
    int id = 0;
    MissionObjective objective = MissionObjective::NONE;
    int objective_value = 0;
    int reward_score = 0;
    foundation::ResultItem::Target reward_type = foundation::ResultItem::Target::None;
    int reward_id = 0;
    int reward_value = 0;
    BEAN_FIELDS(period_mission_id, day, id, objective, objective_value, reward_score, reward_type, reward_id,
                reward_value)
};

/// One step of a period mission's score track; its reward is sent by mail.
struct PeriodMissionScoreModel : Bean {
    int period_mission_id = 0;
    int id = 0;
    int score = 0;
    foundation::ResultItem::Target reward_type = foundation::ResultItem::Target::None;
    int reward_id = 0;
    int reward_value = 0;
    BEAN_FIELDS(period_mission_id, id, score, reward_type, reward_id, reward_value)
};

/// The player's run of one period mission: its window, the score gained and the last score step claimed.
struct PlayerPeriodMission : PlayerEventContent {
    static constexpr const char* KEY = "player_period_mission";
    int period_mission_id = 0;
    int score = 0;
    int get_score_id = 0;
    BEAN_FIELDS(start_at, end_at, view_start_at, view_end_at, period_mission_id, score, get_score_id)
    /// The day reached, 1 to 7: whole 86400-second spans since this run's own start, not game days.
    int GetCurrentDay() const;
};

/// The player's state of one detail mission.
struct PlayerPeriodMissionDetail : Bean {
    static constexpr const char* KEY = "player_period_mission_detail";
    int period_mission_id = 0;
    int day = 0;
    int detail_id = 0;
    MissionState state = MissionState::Ready;
    BEAN_FIELDS(period_mission_id, day, detail_id, state)
};

/// The progress of one objective within a period mission.
struct PlayerPeriodMissionCount : Bean {
    static constexpr const char* KEY = "player_period_mission_count";
    int period_mission_id = 0;
    MissionObjective objective = MissionObjective::NONE;
    int64_t count = 0;
    BEAN_FIELDS(period_mission_id, objective, count)
};

}  // namespace features
