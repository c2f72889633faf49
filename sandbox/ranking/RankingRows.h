#pragma once
// The rows every leaderboard is made of, for the contents that send their rankings with their own pages.
#include "server/Server.h"

namespace sandbox {

/// A generated rival at a rank (player id 50000 + rank), whose profile "player/player_info" gives.
json::object rankingRival(int rank);
/// The player's own row at a rank; 0 is not ranked.
json::object rankingMine(Call& call, int64_t rank);
/// The sky tower's ranking under its reply keys: the rivals and the player's own row. The ranking and the tower's
/// own page both send it, so the page's top three show from its first visit.
void replySkyTowerRanking(Call& call);
/// The player's places as the leaderboards give them, under the keys of a profile: stage, arena (and its league),
/// heroes, tower and abyss; -1 where a ranking holds no place for the player.
json::object rankingPlaces(Call& call);

/// Another player's places as the leaderboards give them, under the keys of a profile, with the best stage the
/// stage ranking shows of them and, for a listed rival, the heroes the hero ranking counts; -1 where a ranking does
/// not list them.
json::object rankingPlacesOf(Call& call, int64_t id);

/// The guilds that the guild rankings list, ids 700 + rank, none of them one the player can meet in the world.
constexpr int64_t kRankedGuildIds = 700;
constexpr int kRankedGuilds = 15;
/// A ranked guild's row as the rankings list it (id, name, level, rank, banner, members); empty for any other id.
json::object rankingGuild(int64_t guildId);

}  // namespace sandbox
