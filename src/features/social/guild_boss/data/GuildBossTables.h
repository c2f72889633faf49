#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Ref;
using foundation::Bean;
class MonsterResourceModel;
class Party;
class PartyHeroView;

/// The guild boss settings: tickets, the torch and the battle's time limit.
struct GuildBossConstModel : Bean {
    int max_ticket = 0;
    int ticket_tick = 0;
    float torch_power = 0;
    int torch_cost = 0;
    int torch_duration = 0;
    int join_member_count = 0;
    int battle_time = 0;
    int season_reward_pick_soul_id = 0;
    BEAN_FIELDS(max_ticket, ticket_tick, torch_power, torch_cost, torch_duration, join_member_count, battle_time,
                season_reward_pick_soul_id)
};

/// The boss of a season and the grade set it is fought in.
struct GuildBossModel : Bean {
    int id = 0;
    int monster_grade_id = 0;
    BEAN_FIELDS(id, monster_grade_id)
};

/// One grade of a grade set: the monster fought and the purifications the guild needs to clear it.
struct GuildBossMonsterGradeModel : Bean {
    int id = 0;
    int grade = 0;
    int monster_id = 0;
    int need_purify = 0;
    BEAN_FIELDS(id, grade, monster_id, need_purify)
};

/// The boss's fighting record at one grade.
struct GuildBossMonsterModel : Bean {
    int id = 0;
    int monster_id = 0;
    float def = 0, penetration = 0, atk_cooltime = 0, atk_spd = 0, crit_prob = 0, crit_mag = 0, crit_res = 0,
          skill_prob = 0;
    int combat_skill_id = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0, base_resist_wind = 0,
          base_resist_debuff = 0, base_resist_cc = 0;
    BEAN_FIELDS(id, monster_id, def, penetration, atk_cooltime, atk_spd, crit_prob, crit_mag, crit_res, skill_prob,
                combat_skill_id, base_resist_all, base_resist_fire, base_resist_water, base_resist_earth,
                base_resist_wind, base_resist_debuff, base_resist_cc)
    foundation::Attribute attribute = foundation::Attribute::Fire;
    BBNumber atk, maxHp;

    void setdata(const engine::Json& json) override;
    Ref<MonsterResourceModel> GetResourceModel();
    std::string GetName();

private:
    Ref<MonsterResourceModel> _resourceModel;
    bool _resourceLooked = false;
};

/// What a grade pays. The screens show the guild coin of a purification.
struct GuildBossRewardModel : Bean {
    int grade = 0;
    int battle_fame = 0;
    int battle_guild_coin = 0;
    int purify_guild_coin = 0;
    int purify_guild_contribution = 0;
    BEAN_FIELDS(grade, battle_fame, battle_guild_coin, purify_guild_coin, purify_guild_contribution)
};

/// What a rank range of guilds earns at the season's end; its id is a league id.
struct GuildBossSeasonRewardModel : Bean {
    int id = 0;
    int is_percent = 0;
    int start = 0, end = 0;
    int cash = 0;
    int random_hero_id = 0, random_hero_count = 0;
    int guild_frame_id = 0;
    int pick_familiar_soul_id = 0, pick_familiar_soul_amount = 0;
    BEAN_FIELDS(id, is_percent, start, end, cash, random_hero_id, random_hero_count, guild_frame_id,
                pick_familiar_soul_id, pick_familiar_soul_amount)
    bool IsPercent() const { return is_percent != 0; }
};

/// One seat of the members who joined the current fight; player 0 is a free seat.
struct GuildBossJoinMember : Bean {
    int player_id = 0;
    int64_t join_at = 0;
    BEAN_FIELDS(player_id, join_at)
};

/// The guild's boss for the season: its torch stock and light, the grade fought, the seats of those who joined.
struct GuildBoss : Bean {
    static constexpr const char* KEY = "guild_boss";
    int guild_id = 0, season_id = 0;
    int torch_count = 0;
    int recent_member_id = 0;
    int current_grade = 0;
    int64_t torch_end_at = 0;
    BEAN_FIELDS(guild_id, season_id, torch_count, recent_member_id, current_grade, torch_end_at)
    std::vector<Ref<GuildBossJoinMember>> joinMemberList;

    /// Reads the seats "join_member_0" up to the settings' seat count.
    void setdata(const engine::Json& json) override;
    bool IsTorchActive() const;
};

/// The monster the guild is fighting and the purifications of its grade so far.
struct GuildBossMonster : Bean {
    static constexpr const char* KEY = "guild_boss_monster";
    int guild_id = 0, season_id = 0, grade = 0, purify_count = 0;
    BEAN_FIELDS(guild_id, season_id, grade, purify_count)

    /// The grade row of the monster's grade, looked up again whenever the grade changed.
    Ref<GuildBossMonsterGradeModel> GetGradeModel();
    Ref<GuildBossMonsterModel> GetModel();

private:
    Ref<GuildBossMonsterGradeModel> _gradeModel;
};

/// A guild boss season and where it stands.
struct GuildBossSeason : Bean {
    static constexpr const char* KEY = "guild_boss_season";
    ENUM_NESTED(SeasonState, int, notStarted = 0, prepare = 1, running = 2, waiting = 3, calculating = 4, done = 5,
                undone = 6)
    int id = 0;
    int guild_boss_id = 0;
    int64_t start_at = 0, battle_start_at = 0, close_at = 0, end_at = 0;
    BEAN_FIELDS(id, guild_boss_id, start_at, battle_start_at, close_at, end_at)
    SeasonState state = SeasonState::notStarted;

    void setdata(const engine::Json& json) override;
    bool IsPrepare() const;
    bool IsRunning() const;
    bool IsClosed() const;
};

/// A member's guild boss line-up, for the other ships on the battlefield.
struct GuildBossPartyView : Bean {
    static constexpr const char* KEY = "guild_boss_party_view";
    int player_id = 0;
    BEAN_FIELDS(player_id)
    std::vector<Ref<PartyHeroView>> heroList;
    void setdata(const engine::Json& json) override;
};

/// One guild of a finished season's ranking.
struct GuildBossSeasonHistory : Bean {
    int season_id = 0, guild_id = 0;
    std::string name;
    int level = 0, frame_id = 0, thumb_id = 0, rank = 0, league_id = 0, grade = 0, purify_count = 0;
    BEAN_FIELDS(season_id, guild_id, name, level, frame_id, thumb_id, rank, league_id, grade, purify_count)
};

/// How the player's guild ended the previous season.
struct GuildBossSnapshot : Bean {
    int league_id = 0, rank = 0, grade = 0, purify_count = 0;
    BEAN_FIELDS(league_id, rank, grade, purify_count)
};

/// A player's guild boss tickets, battles and the heroes already used since the daily refill.
struct PlayerGuildBoss : Bean {
    static constexpr const char* KEY = "player_guild_boss";
    int player_id = 0, season_id = 0;
    int ticket = 0;
    int battle_grade = 0;
    int battle_count = 0;
    int64_t daily_refresh_at = 0;
    BEAN_FIELDS(player_id, season_id, ticket, battle_grade, battle_count, daily_refresh_at)
    std::vector<int> battleHeroList;

    /// Also splits the space-separated "battle_hero" into hero ids.
    void setdata(const engine::Json& json) override;
    bool IsMaxTicket() const;
    bool IsContainsBattleHero(const Party& party) const;
    /// The daily refill done on the client: full tickets, no used heroes, the next refill tomorrow.
    void RefreshDaily();
};

/// A member's purifications: of the current or last battle, and of the season.
struct PlayerGuildBossBattleInfo : Bean {
    static constexpr const char* KEY = "player_guild_boss_battle_info";
    static constexpr const char* KEY_JOIN = "player_guild_boss_battle_info_join";
    int player_id = 0, season_id = 0, guild_id = 0, grade = 0;
    int current_purify_count = 0;
    int total_purify_count = 0;
    BEAN_FIELDS(player_id, season_id, guild_id, grade, current_purify_count, total_purify_count)
};

}  // namespace features
