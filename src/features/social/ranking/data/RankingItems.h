#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"

namespace features {

class CaptainView;

/// One ranked player of a leaderboard, as the game server sends it. Only the concrete kinds below are ever made.
/// `captainView` is read by hand: none when the reply carries no look, and the row then shows no figure.
class RankingItem : public foundation::Bean {
public:
    int player_id = 0;
    std::optional<std::string> name;
    std::optional<std::string> guild_name;
    int level = 0;
    int rank = 0;  // 1 is first, 0 is not ranked
    int tag = 0;
    std::optional<std::string> player_frame;
    engine::Ref<CaptainView> captainView;
    BEAN_FIELDS(player_id, name, guild_name, level, rank, tag, player_frame)

    /// The keys every player row reads, followed by a kind's own keys, each once, the shared ones first.
    static std::vector<std::string> getInitBeanData(const std::vector<std::string>& extra = {});
    void setdata(const engine::Json& json) override;
};

/// Main stage progress; also the newcomers' stage ranking.
class RankingItemStage : public RankingItem {
public:
    int stage = 0;
    int64_t stage_change_at = 0;
    BEAN_FIELDS_EXTEND(RankingItem, stage, stage_change_at)
};

/// How many heroes the player has at promotion grades 3, 4 and 5, and awakened; also the newcomers' hero ranking.
class RankingItemHero : public RankingItem {
public:
    int grade3 = 0, grade4 = 0, grade5 = 0, grade8 = 0;
    BEAN_FIELDS_EXTEND(RankingItem, grade3, grade4, grade5, grade8)
};

/// The highest tower floor reached.
class RankingItemTower : public RankingItem {
public:
    int stage = 0;
    int64_t stage_change_at = 0;
    BEAN_FIELDS_EXTEND(RankingItem, stage, stage_change_at)
};

/// Arena points and league.
class RankingItemArena : public RankingItem {
public:
    int score = 0;
    int league_id = 0;
    BEAN_FIELDS_EXTEND(RankingItem, score, league_id)
};

/// The wasteland boss level reached this week and the damage dealt to it.
class RankingItemWasteland : public RankingItem {
public:
    int week_level = 0;
    BBNumber weekDamage;
    BEAN_FIELDS_EXTEND(RankingItem, week_level)
    void setdata(const engine::Json& json) override;
};

/// An event's score, all-time or of the day.
class RankingItemEvent : public RankingItem {
public:
    int score = 0;
    int64_t score_change_at = 0;
    BEAN_FIELDS_EXTEND(RankingItem, score, score_change_at)
};

/// The infinite tower, overall and within a league.
class RankingItemTowerInfinite : public RankingItem {
public:
    int score = 0;
    int league_id = 0;
    int best_floor = 0;
    int total_star = 0;
    int64_t best_score_at = 0;
    int league_rank = 0;
    float clear_time = 0;
    BEAN_FIELDS_EXTEND(RankingItem, score, league_id, best_floor, total_star, best_score_at, league_rank, clear_time)
};

/// The abyss, by season or by day: the best floor and when it was first cleared.
class RankingItemAbyss : public RankingItem {
public:
    int best_floor = 0;
    int64_t floor_first_battle_at = 0;
    BEAN_FIELDS_EXTEND(RankingItem, best_floor, floor_first_battle_at)
};

/// The level tower. Every key is read by hand: a missing or malformed number gives 0 rather than failing the row.
class RankingItemLevelTower : public RankingItem {
public:
    int64_t score = 0;
    int64_t time_score = 0;
    int max_cleared_floor = 0;
    int64_t max_floor_cleared_at = 0;
    int max_floor_clear_ms = 0;
    BEAN_FIELDS_EXTEND(RankingItem, score, time_score, max_cleared_floor, max_floor_cleared_at, max_floor_clear_ms)
    void setdata(const engine::Json& json) override;
};

/// One ranked guild. Guild rows have no captain figure.
class RankingItemGuild : public foundation::Bean {
public:
    int guild_id = 0;
    std::optional<std::string> name;
    int level = 0;
    int rank = 0;
    int frame_id = 0;
    int thumb_id = 0;
    int member = 0;
    BEAN_FIELDS(guild_id, name, level, rank, frame_id, thumb_id, member)

    static std::vector<std::string> getInitBeanData(const std::vector<std::string>& extra = {});
};

/// Guild fame.
class RankingItemGuildFame : public RankingItemGuild {
public:
    int fame = 0;
    int64_t fame_change_at = 0;
    BEAN_FIELDS_EXTEND(RankingItemGuild, fame, fame_change_at)
};

/// The guild boss: the grade reached and how often it was purified.
class RankingItemGuildBoss : public RankingItemGuild {
public:
    int grade = 0;
    int purify_count = 0;
    int64_t score_change_at = 0;
    BEAN_FIELDS_EXTEND(RankingItemGuild, grade, purify_count, score_change_at)
};

}  // namespace features
