#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "foundation/core/Bean.h"

namespace features {

using engine::Ref;
using foundation::Bean;
class CaptainView;
class PartyView;

/// The arena's settings: the ticket clock and caps, the ticket price, the streak cap of the streak bonus and the
/// first top league.
struct ArenaConstModel : Bean {
    int ticket_tick = 0, max_ticket = 0, max_buy_ticket_count = 0, ticket_cost = 0, max_wargame_earn_coin = 0,
        attack_victory_point = 0, attack_defeat_point = 0, max_attack_victory_streak = 0, start_top_league = 6;
    BEAN_FIELDS(ticket_tick, max_ticket, max_buy_ticket_count, ticket_cost, max_wargame_earn_coin, attack_victory_point,
                attack_defeat_point, max_attack_victory_streak, start_top_league)
};

/// One league: its tier, the score from which it applies, the rank condition it shows and its season rewards.
struct ArenaLeagueModel : Bean {
    int id = 0;
    std::string league_name, locale_key, icon;
    int league = 0, type = 0, max_rank = 0, min_rank = 0, required_point = 0;
    std::string next_season_point;
    int win_coin_reward = 0, lose_coin_reward = 0, season_dia_reward = 0, season_coin_reward = 0;
    BEAN_FIELDS(id, league_name, locale_key, icon, league, type, max_rank, min_rank, required_point, next_season_point,
                win_coin_reward, lose_coin_reward, season_dia_reward, season_coin_reward)
};

/// One player's arena standing: the player's own (tickets, streak, refresh cool-down) or an opponent's (identity,
/// score, league, captain look).
class PlayerArena : public Bean {
public:
    int player_id = 0, season_id = 0, league_id = 0, score = 0, best_score = 0, best_league = 0, ticket_count = 0,
        buy_ticket_count = 0;
    int64_t refresh_at = 0, ticket_update_at = 0;
    int last_target = 0, atk_win = 0, atk_lose = 0, cur_streak_win = 0, target1 = 0, target2 = 0, target3 = 0;
    int64_t target_refresh_at = 0;
    std::string name;
    int level = 0, ranking = 0, percent = 0;
    BEAN_FIELDS(player_id, season_id, league_id, score, best_score, best_league, ticket_count, buy_ticket_count,
                refresh_at, ticket_update_at, last_target, atk_win, atk_lose, cur_streak_win, target1, target2, target3,
                target_refresh_at, name, level, ranking, percent)
    Ref<CaptainView> captainView;
    Ref<ArenaLeagueModel> CurrentLeagueModel, NextLeagueModel;

    PlayerArena();
    void setdata(const engine::Json& json) override;
    /// The score of the next league, or -1 in the highest league and in every top league.
    int NextLeagueRequiredPoint() const;
    bool IsMaxTicket() const;
    std::string getRankingStr() const;
};

/// The current arena season and its state as the server names it.
class ArenaSeason : public Bean {
public:
    ENUM_NESTED(SeasonState, int, notStarted = 0, running = 1, waiting = 2, calculating = 3, done = 4, undone = 5)
    int id = 0;
    int64_t start_at = 0, close_at = 0, end_at = 0;
    std::string state;
    BEAN_FIELDS(id, start_at, close_at, end_at, state)
    SeasonState cur_state = SeasonState::notStarted;

    void setdata(const engine::Json& json) override;
    /// Closed unless running; a running season closes at its end by the device's own clock.
    bool isSeasonClosed() const;
    /// Running, with less than a day to its close by the server's clock.
    bool isSeasonRemainDay() const;
};

/// One arena battle of the player, as attacker or defender, with both parties as they fought.
class ArenaBattleHistory : public Bean {
public:
    static constexpr const char* KEY = "arena_battle_history";
    int id = 0, season_id = 0, player_id = 0, player_league_id = 0;
    bool is_attacker = false;
    int opponent_id = 0;
    std::string opponent_name;
    int opponent_league_id = 0, opponent_score = 0;
    bool is_win = false;
    int pre_battle_score = 0, score_change = 0, after_battle_score = 0;
    int64_t battle_start_at = 0, battle_end_at = 0;
    BEAN_FIELDS(id, season_id, player_id, player_league_id, is_attacker, opponent_id, opponent_name, opponent_league_id,
                opponent_score, is_win, pre_battle_score, score_change, after_battle_score, battle_start_at,
                battle_end_at)
    Ref<PartyView> playerParty, opponentParty;

    ArenaBattleHistory();
    void setdata(const engine::Json& json) override;
};

/// One of the top players of the season that has ended.
class ArenaSeasonHistory : public Bean {
public:
    int season_id = 0, player_id = 0;
    std::string name, guild_name;
    int level = 0, tag = 0, rank = 0, score = 0, league_id = 0;
    BEAN_FIELDS(season_id, player_id, name, guild_name, level, tag, rank, score, league_id)
    Ref<CaptainView> captainView;
    Ref<ArenaLeagueModel> leagueModel;

    ArenaSeasonHistory();
    void setdata(const engine::Json& json) override;
};

/// Where the player stood when the previous season ended.
struct PlayerArenaSnapshot : Bean {
    int league_id = 0, score = 0;
    BEAN_FIELDS(league_id, score)
};

/// The summary of a season that has ended, kept until the player has seen its popups: the standing, the season
/// rewards of the league reached, and the season's top players.
class ArenaPrevSeasonData {
public:
    ArenaPrevSeasonData(Ref<PlayerArenaSnapshot> snapshot, std::vector<Ref<ArenaSeasonHistory>> history);
    Ref<PlayerArenaSnapshot> prevSnapshot;
    int prevSeasonCash = 0, prevSeasonHonorCoin = 0;
    std::vector<Ref<ArenaSeasonHistory>> seasonHistoryList;
};

}  // namespace features
