#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Ref;
using foundation::Bean;
class MonsterResourceModel;
class Party;

/// The guild's standing against its cash boss. The client keeps it and shows none of it.
struct GuildCashBoss : Bean {
    static constexpr const char* Key = "guild_cash_boss";
    int guild_id = 0, season_id = 0, recent_member_id = 0, current_grade = 0;
    bool history_max_grade = false;
    int64_t score_change_at = 0;
    BEAN_FIELDS(guild_id, season_id, recent_member_id, current_grade, history_max_grade, score_change_at)
};

/// The boss the guild faces now: its level (-1 once every level has fallen), the member fighting it, and the health
/// left in the level and its full health as big-number texts (an empty one: the level is untouched).
struct GuildCashBossMonster : Bean {
    static constexpr const char* Key = "guild_cash_boss_monster";
    int guild_id = 0, season_id = 0, current_grade = 0, grade = 0, total_count = 0, battle_player_id = 0;
    std::string current_boss_hp, max_boss_hp;
    BEAN_FIELDS(guild_id, season_id, current_grade, grade, total_count, battle_player_id, current_boss_hp, max_boss_hp)
};

/// The cash boss's season; the page counts down to its end.
struct GuildCashBossSeason : Bean {
    static constexpr const char* Key = "guild_cash_boss_season";
    int id = 0, guild_cash_boss_id = 0;
    int64_t start_at = 0, battle_start_at = 0, close_at = 0, end_at = 0;
    std::string state;
    BEAN_FIELDS(id, guild_cash_boss_id, start_at, battle_start_at, close_at, end_at, state)
};

/// The player's tickets and the heroes that fought the cash boss already and may not fight it again.
struct PlayerGuildCashBoss : Bean {
    static constexpr const char* Key = "player_guild_cash_boss";
    int player_id = 0, season_id = 0, ticket = 0, battle_grade = 0, battle_count = 0;
    int64_t daily_refresh_at = 0;
    BEAN_FIELDS(player_id, season_id, ticket, battle_grade, battle_count, daily_refresh_at)
    std::vector<int> battleHeroList;

    /// Also splits "battle_hero", hero ids between single blanks.
    void setdata(const engine::Json& json) override;
    bool IsContainsBattleHero(const Party& party) const;
};

/// One fight of a guild member against the cash boss: the level, when, the damage shown and whether it killed.
struct PlayerGuildCashBossBattleInfo : Bean {
    static constexpr const char* Key = "player_guild_cash_boss_battle_info";
    int player_id = 0, season_id = 0, guild_id = 0, grade = 0;
    int64_t battle_time = 0;
    std::string current_boss_hp, max_atk_boss_hp;
    bool is_kill_boss = false;
    BEAN_FIELDS(player_id, season_id, guild_id, grade, battle_time, current_boss_hp, max_atk_boss_hp, is_kill_boss)
};

/// A member's part in the cash boss, as the servers count it.
struct PlayerGuildCashBossBattleInfoJoin : Bean {
    static constexpr const char* KEY = "player_guild_cash_boss_battle_info_join";
    int player_id = 0, season_id = 0, guild_id = 0, grade = 0, current_purify_count = 0, total_purify_count = 0;
    BEAN_FIELDS(player_id, season_id, guild_id, grade, current_purify_count, total_purify_count)
};

/// The cash boss settings; the client reads only the fight's length.
struct GuildCashBossConstModel : Bean {
    int id = 0, max_ticket = 0, ticket_tick = 0, battle_time = 0, daily_mail_id = 0, daily_reward = 0;
    BEAN_FIELDS(id, max_ticket, ticket_tick, battle_time, daily_mail_id, daily_reward)
};

/// The boss's attack and full health at one level.
struct GuildCashBossLevelModel : Bean {
    int id = 0, cash_boss_id = 0, level = 0;
    BEAN_FIELDS(id, cash_boss_id, level)
    BBNumber attack, hp;
    void setdata(const engine::Json& json) override;
};

/// The cash boss's fighting record; its element reads Normal when the row names none.
struct GuildCashBossMonsterModel : Bean {
    int id = 0, monster_id = 0;
    float base_def = 0, base_penetration = 0, atk_cooltime = 0;
    int base_atkspd = 0;
    float base_crit_prob = 0, base_crit_mag = 0, base_crit_res = 0, base_skill_prob = 0;
    int base_skill_id = 0;
    float base_resist_all = 0, base_resist_fire = 0, base_resist_water = 0, base_resist_earth = 0, base_resist_wind = 0,
          base_resist_debuff = 0, base_resist_cc = 0;
    BEAN_FIELDS(id, monster_id, base_def, base_penetration, atk_cooltime, base_atkspd, base_crit_prob, base_crit_mag,
                base_crit_res, base_skill_prob, base_skill_id, base_resist_all, base_resist_fire, base_resist_water,
                base_resist_earth, base_resist_wind, base_resist_debuff, base_resist_cc)
    foundation::Attribute attribute = foundation::Attribute::Normal;
    BBNumber base_atk, base_life;

    void setdata(const engine::Json& json) override;
    Ref<MonsterResourceModel> GetResourceModel();
    std::string GetName();

private:
    Ref<MonsterResourceModel> _resourceModel;
};

/// What killing a level pays, by mail: rows of the reward contents.
struct GuildCashBossRewardModel : Bean {
    int id = 0, level = 0, mail_id = 0;
    std::string reward_list;
    BEAN_FIELDS(id, level, mail_id, reward_list)
    /// The reward content ids, one a piece between single blanks, 0 for a piece that is no number.
    std::vector<int> GetRewardIdList() const;
};

/// One line of a level's reward.
struct GuildCashBossRewardContentModel : Bean {
    int id = 0;
    std::string reward_type;
    int reward_id = 0, reward_amount = 0;
    BEAN_FIELDS(id, reward_type, reward_id, reward_amount)
    /// The target the row names; None (-1) when it names none.
    foundation::ResultItem::Target GetRewardTarget() const;
};

/// Hero ids between single blanks; empty pieces and pieces that are no number are left out.
std::vector<int> ParseBattleHeroes(const std::string& text);

/// A cash boss record for reading in a debugger or a log: each field's name, a colon and its value, the fields
/// separated by commas.
std::string DebugText(const Bean& record);

}  // namespace features
