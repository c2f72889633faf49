// The arena's rules shared by its actions and the leaderboards.
#pragma once
#include <string>

#include "server/Sandbox.h"

namespace sandbox {

/// The arena's three ranking keys ("rank_arena_player", "rank_arena_all", "rank_arena_league") for the account.
void arenaRankings(Call& call, json::object& into);
/// The league a generated rival's score stands in; 0 for a player the arena does not rank.
int64_t rivalLeague(int64_t id);
/// The current arena season record.
json::object arenaSeason(int64_t now);

}  // namespace sandbox
